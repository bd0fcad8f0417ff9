#pragma once
// Presses as a screen reader makes them (Orca's "press", an accessibility test's doAction):
// through a control's accessibility interface, which reaches controls the mouse cannot, a
// hidden one or one in a window behind a modal dialog.

#include <QStringList>
#include <vector>

class QDialog;
class QObject;
class QString;
class QWidget;

namespace platform {
class ScriptedHost;
} // namespace platform

namespace testsupport {

// Presses a button or a menu entry through its accessibility interface, with the
// accessibility active, and returns once the press has run its course (a button's press is
// an animated click).
void PressAccessibly(QObject* control);

// Presses as PressAccessibly does; a modal dialog that opens meanwhile is closed at once.
// Returns the classes of those that opened.
QStringList PressClosingWhatOpens(QObject* control);

// The visible, enabled push buttons and menu entries of the windows behind `front`, which a
// screen reader can press too.
std::vector<QObject*> CommandsBehind(const QWidget* front);

// Changes a control as a screen reader does, through its accessibility interface: a box or
// button toggled, a bar's value set to `value` (kept in its range), a line edit's text set to
// `text` (which its rule may refuse). False when the control offers none of these.
bool SetAccessibly(QWidget* control, int value, const QString& text);

// A press that must come to nothing: `control` pressed while `behind` is open modally. With
// no dialog behind, the control is one hidden for good, and it must be disabled as well.
struct QuietPress {
    const char* name;
    QObject* control;
    QDialog* behind;
};

// Each press comes to nothing: no modal dialog opens (one that does is closed at once), no
// message is shown and Qt warns of nothing (such as "QDialog::exec: Recursive call detected").
void ExpectPressesComeToNothing(const std::vector<QuietPress>& presses,
                                const platform::ScriptedHost& host);

} // namespace testsupport
