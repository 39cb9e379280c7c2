#pragma once

class QAction;
class QMainWindow;
class QMenu;
class QPalette;
class QToolBar;

namespace sondrel {

// The window's commands: one action per command, shared by its menu item and toolbar button, each
// named as its menu item's objectName.
struct Commands {
    QMenu *mnuFile = nullptr;
    QAction *mnuFileOpen = nullptr;
    QAction *mnuFileClose = nullptr;
    QAction *mnuFileExportAll = nullptr;
    QAction *mnuFileImportFolder = nullptr;
    QAction *mnuFileRemoveMod = nullptr;
    QAction *mnuFileCheck = nullptr;
    QAction *mnuFileCompact = nullptr;
    QAction *mnuFileBackup = nullptr;
    QAction *mnuFileBackup2 = nullptr;
    QAction *mnuFileBackup3 = nullptr;
    QAction *mnuFileBackupSA = nullptr;
    QAction *mnuFileExit = nullptr;

    QMenu *mnuEdit = nullptr;
    QAction *mnuEditRunGTA = nullptr;
    QAction *mnuEditRunGTA2 = nullptr;
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;
    QAction *mnuEditHistory = nullptr;
    QAction *mnuEditSelectAll = nullptr;
    QAction *mnuEditInvert = nullptr;
    QAction *mnuEditSelectChanged = nullptr;
    QAction *mnuEditToolbar = nullptr;
    QAction *mnuEditOptions = nullptr;

    QMenu *mnuSound = nullptr;
    QAction *mnuSoundOpen = nullptr;
    QAction *mnuSoundPlay = nullptr;
    QAction *mnuSoundPlayLoop = nullptr;
    QAction *mnuSoundPlayOriginal = nullptr;
    QAction *mnuSoundDescribe = nullptr;
    QAction *mnuSoundClear = nullptr;
    QAction *mnuSoundPitch = nullptr;
    QAction *mnuSoundVariation = nullptr;
    QAction *mnuSoundLoopPos = nullptr;
    QAction *mnuSoundHeadroom = nullptr;
    QAction *mnuSoundImport = nullptr;
    QAction *mnuSoundExport = nullptr;
    QAction *mnuSoundRestore = nullptr;
    QAction *mnuSoundRestoreAll = nullptr;

    QMenu *mnuPlay = nullptr;
    QAction *mnuPlayAutoPlay = nullptr;
    QAction *mnuPlayRandom = nullptr;
    QAction *mnuPlaySynchronous = nullptr;
    QAction *mnuPlayCutOff = nullptr;
    QAction *mnuPlayWaveform = nullptr;
    QAction *mnuPlayStop = nullptr;

    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpReadme = nullptr;
    QAction *mnuHelpAbout = nullptr;
};

// Builds the menu bar's menus with every item's caption, shortcut and start tick; enabled states
// are the window's to set.
Commands buildMenus(QMainWindow &window);
// Builds the toolbar's buttons over the commands' actions; each button is named by its key.
QToolBar *buildToolbar(QMainWindow &window, const Commands &commands);
// Draws the toolbar's pictures for its current palette (again after the theme changes).
void paintToolbarIcons(QToolBar &toolbar, const QPalette &palette);

} // namespace sondrel
