#pragma once

#include "audio/playback.h"
#include "audio/sound_player.h"
#include "edit/property_dialog_memory.h"
#include "extedit/external_edit.h"
#include "store/bank_change.h"
#include "ui/app_state.h"
#include "ui/bank_work_runner.h"
#include "ui/file_chooser.h"
#include "ui/list_columns.h"
#include "ui/menu_tree.h"
#include "ui/sound_commands.h"
#include "ui/status_panels.h"
#include "ui/window_prompter.h"

#include <QMainWindow>
#include <QModelIndexList>
#include <QStatusBar>

#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;
class QToolBar;

namespace sondrel {

class BackupCommands;
class BackupMarks;
class BatchCommands;
class HistoryCommands;
class ListClickCommands;
class ListFilter;
class ListSort;
class PlayCommands;
class PlayingStatus;
class PropertyCommandRunner;
class SaBackupMarks;
class SaCommands;
class SaFolderView;
struct SaBank;
struct SaSoundChange;
class SoundListModel;
class SoundListView;
class WaveformPanel;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(WindowPrompter &prompter, FileChooser &chooser, QString programFolder,
               QWidget *parent = nullptr);

    ~MainWindow() override;
    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;

    const AppState &state() const { return appState; }
    const Commands &commands() const { return actions; }
    const SoundPlayer &soundPlayer() const { return player; }

    // Opens the bank file as Open does after its chooser: `sondrel BANK.sdt`.
    void openBankFile(const QString &path);
    // Shows the GTA and then the GTA2 backup wizard at the first start; before the window shows.
    void runFirstStartCheck();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initialise();
    void widenToShowAllColumns();
    int firstStartHeight() const;
    void loadSettings();
    void saveSettings();
    void shutDown();

    void openBank(bool reopen);
    void loadBank(const QString &path);
    void closeBank();
    // Connects a command that reads or changes the bank: it runs only while nothing else holds
    // the bank, and holds it until it returns.
    void connectBankCommand(QAction *action, std::function<void()> command);
    void buildList();
    void connectCommands();
    void connectBackupCommands();
    void connectExternalEdit();
    void connectLaunchCommands();

    void listItemClick(const QModelIndex &index);
    // Refreshes the rows and panels a change touched.
    void soundsChanged(const ResultOf<ChangeOutcome> &outcome);
    // What follows the rows of changed sounds (all of them after a read again): the filter.
    void soundsRefreshed(const std::vector<int> &changed, bool all);
    // The marks follow the bank's backup, found again after an open, a wizard or the options.
    void followBackup();
    void selectChanged();
    void applySmallestHeight();

    // A San Andreas audio folder takes the list's place while it is open.
    void buildSaView();
    bool saFolderOpen() const;
    void loadSaFolder(const QString &path);
    void closeSaFolder();
    // The folder's backup, found again after an open or a wizard.
    void followSaBackup();

    void buildWaveform();
    void describeSound();
    void showOptions();
    // In the desktop's text viewer, or in the window's own when that cannot show it.
    void viewReadMe();

    void updateCommandState();
    // Undo and Redo name the change they would make, or say why there is none.
    void updateHistoryCommands();
    void updateLimitStatus();

    WindowPrompter &prompter;
    FileChooser &chooser;
    const QString programFolder;
    const QString descriptionFolder;
    AppState appState;
    BankWorkRunner work{appState.session, prompter, this,
                        [this](const QString &text) { statusBar()->showMessage(text, 10000); }};
    SoundPlayer player;
    Playback playback{{appState.session.bank, appState.previewOverrides, appState.random,
                       appState.PlayWavPath, appState.LoopPlaying},
                      player,
                      prompter};
    std::unique_ptr<ExternalEdit> externalEdit;

    Commands actions;
    QToolBar *toolbar = nullptr;
    SoundListModel *model = nullptr;
    SoundListView *list = nullptr;
    ListColumns *columns = nullptr;
    ListFilter *filter = nullptr;
    BackupMarks *marks = nullptr;
    std::unique_ptr<SoundCommands> sounds;
    std::unique_ptr<PlayCommands> plays;
    std::unique_ptr<PropertyCommandRunner> properties;
    std::unique_ptr<ListSort> sorting;
    std::unique_ptr<ListClickCommands> clicks;
    std::unique_ptr<BackupCommands> backups;
    std::unique_ptr<BatchCommands> batch;
    std::unique_ptr<HistoryCommands> history;
    std::unique_ptr<SaCommands> sa;
    std::unique_ptr<StatusPanels> panels;
    PlayingStatus *playing = nullptr;
    WaveformPanel *waveform = nullptr;
    QStackedWidget *pages = nullptr;
    SaFolderView *saView = nullptr;
    SaBackupMarks *saMarks = nullptr;

    // With no saved width, the first bank opened widens the window to show its columns.
    bool widenAtFirstOpen = false;

    PropertyDialogMemory propertyMemory;

    ChooserMemory openChooser;
};

} // namespace sondrel
