#pragma once
// Which controls the user changed since they were loaded. A control counts as changed when
// the user acted on it (typing, paste or drop into a box, an item chosen, a bar moved, an
// arrow or a box clicked, even away and back) or when what it shows differs from what it
// showed once its form had finished opening, whatever road the change took: a bar's own
// menu, a screen reader, the program's own rule following another edit. Qt's focus-out fixup
// of a value the box's rule accepts, the focus passing through and what the program shows
// while the form opens change nothing here.

#include <QObject>
#include <QString>
#include <map>
#include <set>
#include <tuple>
#include <vector>

class QWidget;

class UserEdits {
public:
    UserEdits();
    ~UserEdits();
    UserEdits(const UserEdits&) = delete;
    UserEdits& operator=(const UserEdits&) = delete;

    // Records from now on the user's changes to a line edit, combo box, button, bar, arrow
    // pair (for an arrow pair, also its box's typing) or grid (its cells), and what it shows.
    void watch(QWidget* control);
    // A change the user made where no signal of the control tells it.
    void mark(const QWidget* control);
    // A grid cell the user changed (row and column counted from 0).
    void mark(const QWidget* grid, int row, int column);
    // The controls were just loaded: nothing is the user's yet, and what they show now is
    // what they showed as loaded.
    void clear();
    bool changed(const QWidget* control) const;
    bool changed(const QWidget* grid, int row, int column) const;
    bool anyChanged(const std::vector<QWidget*>& controls) const;

    // The form has finished opening: what the controls of every record in it show now is
    // what they showed as loaded.
    static void formOpened(const QWidget* form);

private:
    using Cell = std::tuple<const QWidget*, int, int>;
    // What every watched control shows now, or what one shows.
    void takeShown();
    void takeShown(const QWidget* control);

    QObject context; // ends the connections with this record
    std::vector<QWidget*> watched;
    std::set<const QWidget*> edited;
    std::set<Cell> editedCells;
    std::map<const QWidget*, QString> shownAtLoad;
    std::map<Cell, QString> cellsAtLoad;
};
