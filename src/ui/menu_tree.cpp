#include "ui/menu_tree.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

enum Flags { Enabled = 1, Disabled = 0, Checkable = 2, Checked = 4 };

struct MenuEntry {
    const char *name;
    const char *caption; // nullptr for a separator
    const char *shortcut;
    int flags;
};

struct Menu {
    const char *name;
    const char *caption;
    std::initializer_list<MenuEntry> entries;
};

const Menu MenuTree[] = {
    {"mnuFile",
     "&File",
     {{"mnuFileOpen", "&Open...", "Ctrl+O", Enabled},
      {"mnuFileClose", "&Close", "Ctrl+C", Disabled},
      {"mnuFileSeparator1", nullptr, nullptr, 0},
      {"mnuFileBackup", "GTA &Backup Wizard...", nullptr, Enabled},
      {"mnuFileBackup2", "GTA2 B&ackup Wizard...", nullptr, Enabled},
      {"mnuFileBackup3", "GTA&3 Backup Wizard...", nullptr, Enabled},
      {"mnuFileSeparator2", nullptr, nullptr, 0},
      {"mnuFileExit", "E&xit", nullptr, Enabled}}},
    {"mnuEdit",
     "&Edit",
     {{"mnuEditRunGTA", "&Run GTA", nullptr, Enabled},
      {"mnuEditRunGTA2", "R&un GTA2", nullptr, Enabled},
      {"mnuEditSeparator1", nullptr, nullptr, 0},
      {"mnuEditSelectAll", "Select &All", "Ctrl+A", Disabled},
      {"mnuEditInvert", "&Invert Selection", nullptr, Disabled},
      {"mnuEditSeparator2", nullptr, nullptr, 0},
      {"mnuEditToolbar", "&Toolbar", nullptr, Enabled | Checkable | Checked},
      {"mnuEditOptions", "&Options...", nullptr, Enabled}}},
    {"mnuSound",
     "&Sound",
     {{"mnuSoundOpen", "&Open", nullptr, Disabled},
      {"mnuSoundPlay", "&Play", nullptr, Disabled},
      {"mnuSoundPlayLoop", "Play &Loop", nullptr, Disabled},
      {"mnuSoundSeparator3", nullptr, nullptr, 0},
      {"mnuSoundClear", "&Clear", nullptr, Disabled},
      {"mnuSoundPitch", "Pi&tch...", nullptr, Disabled},
      {"mnuSoundVariation", "Pitch &Variation Range...", nullptr, Disabled},
      {"mnuSoundLoopPos", "Loop Start/End Poi&nts...", nullptr, Disabled},
      {"mnuSoundSeparator2", nullptr, nullptr, 0},
      {"mnuSoundImport", "&Import...", nullptr, Disabled},
      {"mnuSoundExport", "&Export...", nullptr, Disabled},
      {"mnuSoundSeparator1", nullptr, nullptr, 0},
      {"mnuSoundRestore", "&Restore", nullptr, Disabled},
      {"mnuSoundRestoreAll", "Restore &All", nullptr, Disabled}}},
    {"mnuPlay",
     "&Play",
     {{"mnuPlayAutoPlay", "&Auto Play", nullptr, Enabled | Checkable | Checked},
      {"mnuPlayRandom", "&Random Pitch Variation", nullptr, Enabled | Checkable | Checked},
      {"mnuPlaySeparator1", nullptr, nullptr, 0},
      {"mnuPlaySynchronous", "&Synchronous", nullptr, Enabled | Checkable},
      {"mnuPlayCutOff", "&Cut Off", nullptr, Enabled | Checkable | Checked},
      {"mnuPlaySeparator2", nullptr, nullptr, 0},
      {"mnuPlayStop", "S&top Playing", nullptr, Enabled}}},
    {"mnuHelp",
     "&Help",
     {{"mnuHelpReadme", "&View ReadMe.txt", nullptr, Enabled},
      {"mnuHelpSeparator1", nullptr, nullptr, 0},
      {"mnuHelpAbout", "&About...", nullptr, Enabled}}},
};

struct ToolbarButton {
    const char *key; // nullptr for a separator
    const char *command;
    const char *description;
    const char *tooltip;
    QStyle::StandardPixmap image;
};

const ToolbarButton Toolbar[] = {
    {"open", "mnuFileOpen", "Open File", "Open GTA Sound File", QStyle::SP_DialogOpenButton},
    {"rungta", "mnuEditRunGTA", "Run GTA", "Run GTA", QStyle::SP_ComputerIcon},
    {"rungta2", "mnuEditRunGTA2", "Run GTA2", "Run GTA2", QStyle::SP_DesktopIcon},
    {nullptr, nullptr, nullptr, nullptr, {}},
    {"edit", "mnuSoundOpen", "Open Sound", "Open Sound", QStyle::SP_FileDialogContentsView},
    {"play", "mnuSoundPlay", "Play", "Play Sound", QStyle::SP_MediaPlay},
    {"playloop", "mnuSoundPlayLoop", "Play Loop", "Play Loop", QStyle::SP_BrowserReload},
    {nullptr, nullptr, nullptr, nullptr, {}},
    {"clear", "mnuSoundClear", "Clear", "Clear Sound", QStyle::SP_DialogDiscardButton},
    {"pitch", "mnuSoundPitch", "Pitch", "Change Pitch", QStyle::SP_ArrowUp},
    {"variation", "mnuSoundVariation", "Pitch Variation",
     "Change Pitch Variation Range - GTA2 only", QStyle::SP_TitleBarUnshadeButton},
    {"looppos", "mnuSoundLoopPos", "Loop Start/End Points",
     "Change Loop Start/End Points - GTA2 only", QStyle::SP_MediaSeekBackward},
    {nullptr, nullptr, nullptr, nullptr, {}},
    {"import", "mnuSoundImport", "Import", "Import Sound", QStyle::SP_ArrowDown},
    {"export", "mnuSoundExport", "Export", "Export Sound", QStyle::SP_DialogSaveButton},
    {nullptr, nullptr, nullptr, nullptr, {}},
    {"restore", "mnuSoundRestore", "Restore", "Restore Sound", QStyle::SP_DialogResetButton},
    {"restoreall", "mnuSoundRestoreAll", "Restore All", "Restore All Sounds",
     QStyle::SP_DialogApplyButton},
    {nullptr, nullptr, nullptr, nullptr, {}},
    {"autoplay", "mnuPlayAutoPlay", "Auto Play", "Auto Play - Play sounds when selected",
     QStyle::SP_MediaSkipForward},
    {"random", "mnuPlayRandom", "Random Variation", "Random Pitch Variation - GTA2 only",
     QStyle::SP_MessageBoxQuestion},
    {"synchronous", "mnuPlaySynchronous", "Synchronous", "Synchronous - Pause while playing sounds",
     QStyle::SP_MediaPause},
    {"cutoff", "mnuPlayCutOff", "Cut Off", "Cut Off - Don't wait for current sound to finish",
     QStyle::SP_MediaSeekForward},
    {nullptr, nullptr, nullptr, nullptr, {}},
    {"stop", "mnuPlayStop", "Stop Playing", "Stop Playing", QStyle::SP_MediaStop},
};

} // namespace

CommandSet BuildMenus(QMainWindow &window) {
    CommandSet commands;
    for (const Menu &menuSpec : MenuTree) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(menuSpec.caption));
        menu->setObjectName(QString::fromLatin1(menuSpec.name));
        commands.menus.insert(menu->objectName(), menu);
        for (const MenuEntry &entry : menuSpec.entries) {
            QAction *action = entry.caption ? menu->addAction(QString::fromLatin1(entry.caption))
                                            : menu->addSeparator();
            action->setObjectName(QString::fromLatin1(entry.name));
            if (!entry.caption)
                continue;
            if (entry.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
            action->setEnabled(entry.flags & Enabled);
            action->setCheckable(entry.flags & Checkable);
            action->setChecked(entry.flags & Checked);
            commands.actions.insert(action->objectName(), action);
        }
    }
    return commands;
}

QToolBar *BuildToolbar(QMainWindow &window, const CommandSet &commands) {
    auto *toolbar = new QToolBar(&window);
    toolbar->setObjectName(u"tlbToolbar"_s);
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->toggleViewAction()->setVisible(false);
    for (const ToolbarButton &button : Toolbar) {
        if (!button.key) {
            toolbar->addSeparator();
            continue;
        }
        QAction *action = commands[QString::fromLatin1(button.command)];
        const QString key = QString::fromLatin1(button.key);
        action->setProperty("toolbarKey", key);
        action->setIconText(QString::fromLatin1(button.description));
        action->setToolTip(QString::fromLatin1(button.tooltip));
        action->setIcon(window.style()->standardIcon(button.image));
        toolbar->addAction(action);
        toolbar->widgetForAction(action)->setObjectName(key);
    }
    window.addToolBar(Qt::TopToolBarArea, toolbar);
    return toolbar;
}

} // namespace sondrel
