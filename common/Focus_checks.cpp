/*
 * Runs a control's check once the focus has left it and settled on another control of the same
 * form. Qt's focusChanged signal drives FocusMoved, which finds the entry that owes a check and
 * either defers it or waits on a zero-interval timer plus an application-wide event filter, so a
 * click that moved the focus can run the check before the clicked control acts. passOnClosing runs
 * whatever is still pending. Entries are referred to by index and none is ever removed, so an
 * index stays valid as the vector grows.
 */
#include "Focus_checks.h"

#include "Key_filter.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

namespace {

bool Inside(const QWidget* control, const QWidget* widget) {
    return widget && (widget == control || control->isAncestorOf(widget));
}

bool IsClick(const QEvent* event) {
    return event->type() == QEvent::MouseButtonPress ||
           event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

FocusChecks::FocusChecks(QWidget* form) : QObject(form), form(form) {
    settled.setSingleShot(true);
    settled.setInterval(0);
    connect(&settled, &QTimer::timeout, this, [this] {
        if (const Entry* entry = StopWaiting())
            WaitedOut(*entry);
    });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* from, QWidget* to) { FocusMoved(from, to); });
    form->installEventFilter(this);
}

void FocusChecks::add(QWidget* control, Check check) {
    entries.push_back({control, std::move(check)});
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        const size_t index = entries.size() - 1;
        connect(box, &QLineEdit::textChanged, this, [this, box, index] {
            // A change made while the modified flag is clear (setText clears it), or one that
            // keys::takesOutsideText reports, marks the box for a check on closing.
            if (!box->isModified() || keys::takesOutsideText(box))
                unvisited.insert(index);
        });
    }
}

void FocusChecks::formOpened() {
    unvisited.clear();
}

void FocusChecks::exempt(QWidget* control) {
    exempted.push_back(control);
}

const FocusChecks::Entry* FocusChecks::EntryOf(const QWidget* widget) const {
    for (const Entry& entry : entries)
        if (Inside(entry.control, widget))
            return &entry;
    return nullptr;
}

bool FocusChecks::IsExempt(const QWidget* widget) const {
    return std::find(exempted.begin(), exempted.end(), widget) != exempted.end();
}

void FocusChecks::FocusMoved(QWidget* from, QWidget* to) {
    const bool fromForm = from && from->window() == form;
    const bool toForm = to && to->window() == form;
    if (fromForm && !toForm) { // the control left waits for the focus to come back
        if (const Entry* entry = EntryOf(from); entry && !checking)
            outside = size_t(entry - entries.data());
        return;
    }
    if (checking || waiting || !form->isVisible() || !toForm)
        return;
    // Takes a deferred check first, else the control just left inside the form, else the entry
    // held since the focus left the window. Coming back from another window into box B therefore
    // checks box A.
    const Entry* entry = deferred ? Take(deferred) : fromForm ? EntryOf(from) : Take(outside);
    if (!entry)
        return;
    // An exempt target holds the check. A move that stays within the entry's own control drops it,
    // since there is nothing to check.
    if (IsExempt(to))
        Defer(*entry);
    else if (!Inside(entry->control, to))
        Wait(*entry);
}

// The click that moved the focus comes through here right after the move.
void FocusChecks::Wait(const Entry& entry) {
    waiting = size_t(&entry - entries.data());
    settled.start();
    qApp->installEventFilter(this);
}

const FocusChecks::Entry* FocusChecks::StopWaiting() {
    if (!waiting)
        return nullptr;
    const Entry* entry = &entries[*waiting];
    waiting.reset();
    settled.stop();
    qApp->removeEventFilter(this);
    return entry;
}

void FocusChecks::Defer(const Entry& entry) {
    deferred = size_t(&entry - entries.data());
}

const FocusChecks::Entry* FocusChecks::Take(std::optional<size_t>& held) {
    if (!held)
        return nullptr;
    const Entry* entry = &entries[*held];
    held.reset();
    return entry;
}

// The focus has settled where it moved.
void FocusChecks::WaitedOut(const Entry& entry) {
    // The focus may have moved again before the timer fires, so exemption is judged on where it is
    // now.
    if (IsExempt(QApplication::focusWidget()))
        Defer(entry);
    else
        Settle(entry);
}

bool FocusChecks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form && event->type() == QEvent::Hide && !event->spontaneous()) {
        StopWaiting(); // closed: nothing the form showed is kept or checked
        deferred.reset();
        outside.reset();
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only presses and double clicks on this form's widgets end a wait. Returning true at the end
    // swallows the click when the check failed.
    if (!IsClick(event) || !widget || widget->window() != form)
        return false;
    const Entry* entry = StopWaiting();
    if (!entry)
        return false;
    if (IsExempt(widget)) {
        Defer(*entry);
        return false;
    }
    return !Settle(*entry);
}

// The check of a control the focus has left, unless the focus came back to it.
bool FocusChecks::Settle(const Entry& entry) {
    // A hidden form, or the focus back in the control, counts as passed without running the check.
    if (!form->isVisible() || Inside(entry.control, QApplication::focusWidget()))
        return true;
    return Run(entry);
}

// While checking is set, FocusMoved ignores the focus moves caused by the check's message and by
// setFocus, so one move runs at most one check.
bool FocusChecks::Run(const Entry& entry) {
    checking = true;
    QWidget* back = entry.check();
    if (back)
        back->setFocus();
    checking = false;
    return !back;
}

bool FocusChecks::passOnClosing() {
    if (checking || !form->isVisible())
        return true;
    return PassLeftControl() && PassUnvisited();
}

// Stops at the first failure and keeps the set, so the next attempt to close runs every unvisited
// check again.
bool FocusChecks::PassUnvisited() {
    for (const size_t index : unvisited)
        if (!Run(entries[index]))
            return false;
    unvisited.clear();
    return true;
}

// A waiting or deferred check decides on its own. Otherwise the check held since the window lost
// the focus runs, unless the focus is back in that control, and then the focused control's check
// runs. A form with no focused control passes.
bool FocusChecks::PassLeftControl() {
    if (const Entry* left = StopWaiting())
        return Settle(*left);
    if (const Entry* left = Take(deferred))
        return Settle(*left);
    if (const Entry* left = Take(outside);
        left && !Inside(left->control, form->focusWidget()) && !Run(*left))
        return false;
    const Entry* focused = EntryOf(form->focusWidget());
    return !focused || Run(*focused);
}
