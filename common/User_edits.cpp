/*
 * Keeps, for each UserEdits record, which watched controls and grid cells the user changed. watch
 * links each control's user-only signals to mark and records what the control shows. changed is
 * true when a control was marked or when its current text differs from that record. clear and
 * formOpened take the records again; formOpened does it for every live record with a control in
 * the given form, found through a set that each record joins when built and leaves when destroyed.
 */
#include "User_edits.h"

#include "Up_down.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

namespace {

std::set<UserEdits*>& liveRecords() {
    // A function-local static, so the set exists before the first record is built.
    static std::set<UserEdits*> records;
    return records;
}

QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// What a control shows, as one text to compare.
QString shownBy(const QWidget* control) {
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    // Index and text together, so choosing another item with the same text counts as a difference,
    // and so does typing into an editable box at the same index.
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return QString::number(combo->currentIndex()) + QLatin1Char('\n') + combo->currentText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Checked before the generic slider case because UpDown is itself a QAbstractSlider; watch
    // keeps the same order.
    if (const auto* arrows = qobject_cast<const UpDown*>(control)) {
        const QLineEdit* box = arrows->associate();
        return QString::number(arrows->value()) + QLatin1Char('\n') +
               (box ? box->text() : QString());
    }
    if (const auto* bar = qobject_cast<const QAbstractSlider*>(control))
        return QString::number(bar->value());
    return QString();
}

} // namespace

UserEdits::UserEdits() {
    liveRecords().insert(this);
}

UserEdits::~UserEdits() {
    liveRecords().erase(this);
}

void UserEdits::watch(QWidget* control) {
    const auto markControl = [this, control] { mark(control); };
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        // textEdited fires for the user's typing but not for setText, so loading text marks
        // nothing.
        QObject::connect(box, &QLineEdit::textEdited, &context, markControl);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QObject::connect(combo, &QComboBox::activated, &context, markControl);
        if (QLineEdit* text = combo->lineEdit())
            QObject::connect(text, &QLineEdit::textEdited, &context, markControl);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(button, &QAbstractButton::clicked, &context, markControl);
    } else if (auto* arrows = qobject_cast<UpDown*>(control)) {
        QObject::connect(arrows, &UpDown::Click, &context, markControl);
        if (QLineEdit* box = arrows->associate())
            QObject::connect(box, &QLineEdit::textEdited, &context, markControl);
    } else if (auto* bar = qobject_cast<QAbstractSlider*>(control)) {
        // actionTriggered comes from user actions on the bar, not from setValue.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, &context, markControl);
    }
    // A destroyed control leaves watched, so later records never read it.
    QObject::connect(control, &QObject::destroyed, &context, [this, control] {
        watched.erase(std::remove(watched.begin(), watched.end(), control), watched.end());
    });
    watched.push_back(control);
    takeShown(control);
}

void UserEdits::mark(const QWidget* control) {
    edited.insert(control);
}

void UserEdits::mark(const QWidget* grid, int row, int column) {
    editedCells.insert({grid, row, column});
}

void UserEdits::clear() {
    edited.clear();
    editedCells.clear();
    takeShown();
}

void UserEdits::takeShown() {
    shownAtLoad.clear();
    cellsAtLoad.clear();
    for (const QWidget* control : watched)
        takeShown(control);
}

void UserEdits::takeShown(const QWidget* control) {
    shownAtLoad[control] = shownBy(control);
    // A grid's cells are recorded one by one. watch has no signal branch for a grid, so its cell
    // changes come only from mark or from a text difference.
    if (const auto* grid = qobject_cast<const QTableWidget*>(control))
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                cellsAtLoad[{grid, row, column}] = cellText(grid, row, column);
}

bool UserEdits::changed(const QWidget* control) const {
    if (edited.count(control) != 0)
        return true;
    const auto loaded = shownAtLoad.find(control);
    return loaded != shownAtLoad.end() && loaded->second != shownBy(control);
}

bool UserEdits::changed(const QWidget* grid, int row, int column) const {
    if (editedCells.count({grid, row, column}) != 0)
        return true;
    // A cell with no record, such as one in a row added after loading, counts as changed only if
    // it was marked.
    const auto loaded = cellsAtLoad.find({grid, row, column});
    const auto* table = qobject_cast<const QTableWidget*>(grid);
    return loaded != cellsAtLoad.end() && table && loaded->second != cellText(table, row, column);
}

bool UserEdits::anyChanged(const std::vector<QWidget*>& controls) const {
    // An empty list gives false.
    return std::any_of(controls.begin(), controls.end(),
                       [this](const QWidget* control) { return changed(control); });
}

void UserEdits::formOpened(const QWidget* form) {
    for (UserEdits* record : liveRecords()) {
        const bool inForm =
            std::any_of(record->watched.begin(), record->watched.end(),
                        [form](const QWidget* control) { return control->window() == form; });
        if (inForm)
            record->takeShown();
    }
}
