#pragma once

#include <QHash>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace sondrel {

// The window's commands: one action per command, shared by its menu item and toolbar button.
struct CommandSet {
    QHash<QString, QAction *> actions;
    QHash<QString, QMenu *> menus;

    QAction *operator[](const QString &name) const { return actions.value(name); }
};

// Builds the menu bar's menus with every item in its start state.
CommandSet BuildMenus(QMainWindow &window);
// Builds the toolbar's buttons over the commands' actions; each button is named by its key.
QToolBar *BuildToolbar(QMainWindow &window, const CommandSet &commands);

} // namespace sondrel
