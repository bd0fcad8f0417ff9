/*
 * Presses buttons and menu entries through Qt's accessibility interfaces, as a screen reader does,
 * and checks what the presses lead to. PressableOf finds the interface to press. PressWatch wraps
 * a press, recording each modal dialog that shows (closing it) and each Qt warning.
 * ExpectPressesComeToNothing combines these, running the press directly for a disabled control or
 * from inside the exec loop of the dialog behind it.
 */
#include "support/AccessiblePress.h"

#include "platform/ScriptedHost.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// The accessibility interface that presses `control`: a button's own, or a menu entry's
// within its menu.
QAccessibleInterface* PressableOf(QObject* control) {
    // An entry is looked up as a child of the interface of a QMenu it belongs to. Any other object
    // is queried directly.
    auto* entry = qobject_cast<QAction*>(control);
    if (!entry)
        return QAccessible::queryAccessibleInterface(control);
    for (QObject* holder : entry->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder)) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; list && i < list->childCount(); ++i)
                if (list->child(i)->object() == entry)
                    return list->child(i);
        }
    // This is null when the entry is in no menu or no menu's interface lists it. PressAccessibly
    // turns that into a failed assertion.
    return nullptr;
}

// What came of a press: the modal dialogs that opened (each closed at once) and Qt's warnings.
class PressWatch : public QObject {
public:
    PressWatch() {
        qApp->installEventFilter(this);
        watch = this;
        // A message handler is a plain function with no context, so the static pointer is how
        // Record reaches this watch.
        previousHandler = qInstallMessageHandler(&PressWatch::Record);
    }
    ~PressWatch() override {
        // The old handler is restored before the pointer is cleared, so Record never runs with a
        // null watch.
        qInstallMessageHandler(previousHandler);
        watch = nullptr;
    }

    QStringList opened;
    QStringList warnings;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(object);
        if (event->type() == QEvent::Show && dialog && dialog->isModal()) {
            opened.append(QString::fromLatin1(dialog->metaObject()->className()));
            // done(0) is queued so that it runs from the event loop after the Show event is
            // handled. Returning false lets Show reach the dialog.
            QMetaObject::invokeMethod(
                dialog, [dialog] { dialog->done(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Warnings, critical and fatal messages are kept and not passed to the previous handler.
        // Debug and info messages are dropped.
        if (type != QtDebugMsg && type != QtInfoMsg)
            watch->warnings.append(text);
    }

    static inline PressWatch* watch = nullptr;
    QtMessageHandler previousHandler = nullptr;
};

} // namespace

QStringList PressClosingWhatOpens(QObject* control) {
    PressWatch watch;
    PressAccessibly(control);
    return watch.opened;
}

namespace {

void ExpectComesToNothing(const QuietPress& press, const platform::ScriptedHost& host) {
    // The host's message count is taken before the press, so only messages the press adds are
    // counted.
    const qsizetype messages = host.messages.size();
    PressWatch watch;
    PressAccessibly(press.control);
    EXPECT_TRUE(watch.opened.isEmpty()) << watch.opened.join(", ").toStdString();
    EXPECT_TRUE(watch.warnings.isEmpty()) << watch.warnings.join("\n").toStdString();
    EXPECT_EQ(host.messages.size(), messages);
}

} // namespace

void PressAccessibly(QObject* control) {
    QAccessible::setActive(true);
    QAccessibleInterface* pressable = PressableOf(control);
    // The ASSERT returns from this function at once when there is nothing to press.
    ASSERT_TRUE(pressable && pressable->actionInterface()) << "nothing to press";
    pressable->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    const auto* button = qobject_cast<QAbstractButton*>(control);
    // A button's press is an animated click that stays down for a while, so the function waits
    // until it is released. Anything that is not a button passes at once.
    EXPECT_TRUE(QTest::qWaitFor([button] { return !button || !button->isDown(); }, WAIT_LIMIT_MS));
}

std::vector<QObject*> CommandsBehind(const QWidget* front) {
    std::vector<QObject*> behind;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Popup menus appear as top-level windows and are skipped here. Menus owned by a window
        // are searched below instead.
        if (window == front || !window->isVisible() || qobject_cast<QMenu*>(window))
            continue;
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled())
                behind.push_back(button);
        for (QMenu* menu : window->findChildren<QMenu*>())
            for (QAction* entry : menu->actions())
                if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator() &&
                    !entry->menu())
                    behind.push_back(entry);
    }
    return behind;
}

bool SetAccessibly(QWidget* control, int value, const QString& text) {
    QAccessible::setActive(true);
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(control);
    if (!readable)
        return false;
    // A line edit is handled by text before the value interface is tried.
    if (qobject_cast<QLineEdit*>(control)) {
        readable->setText(QAccessible::Value, text);
        return true;
    }
    if (QAccessibleValueInterface* values = readable->valueInterface()) {
        const int least = values->minimumValue().toInt(), most = values->maximumValue().toInt();
        // The value wraps into the range. For 0 to 255, a value of 300 becomes 0 + 300 % 256 = 44.
        values->setCurrentValue(least + value % (most - least + 1));
        return true;
    }
    QAccessibleActionInterface* actions = readable->actionInterface();
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}

void ExpectPressesComeToNothing(const std::vector<QuietPress>& presses,
                                const platform::ScriptedHost& host) {
    for (const QuietPress& press : presses) {
        SCOPED_TRACE(press.name);
        if (!press.behind) {
            const auto* entry = qobject_cast<QAction*>(press.control);
            // An entry's own enabled flag is read. Anything else is taken to be a widget.
            EXPECT_FALSE(entry ? entry->isEnabled()
                               : static_cast<QWidget*>(press.control)->isEnabled());
            ExpectComesToNothing(press, host);
            continue;
        }
        bool pressed = false;
        // exec blocks, so the check is queued to run inside the dialog's modal loop, and done(0)
        // ends that loop. Afterwards, pressed shows that the check actually ran.
        QTimer::singleShot(0, press.behind, [&] {
            ExpectComesToNothing(press, host);
            pressed = true;
            press.behind->done(0);
        });
        press.behind->exec();
        EXPECT_TRUE(pressed);
    }
}

} // namespace testsupport
