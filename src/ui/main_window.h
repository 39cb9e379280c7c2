#pragma once

#include "audio/playback.h"
#include "audio/sound_player.h"
#include "edit/property_dialog_memory.h"
#include "extedit/external_edit.h"
#include "settings/column_layout.h"
#include "store/bank_change.h"
#include "ui/app_state.h"
#include "ui/file_chooser.h"
#include "ui/long_work.h"
#include "ui/menu_tree.h"
#include "ui/window_prompter.h"

#include <QMainWindow>
#include <QModelIndexList>

#include <array>
#include <functional>

class QMimeData;
class QLabel;
class QToolBar;

namespace sondrel {

struct PropertyCommandContext;
class SoundListModel;
class SoundListView;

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
    void InitialiseMainWindow();
    void LoadSettings();
    void SaveSettings();
    void ShutDown();

    void OpenBank(bool reopen);
    void loadBank(const QString &path);
    void CloseBank();
    // Connects a command that reads or changes the bank: it runs only while nothing else holds
    // the bank, and holds it until it returns.
    void connectBankCommand(QAction *action, std::function<void()> command);
    void buildList();
    void buildStatusBar();
    void connectCommands();
    void connectBackupCommands();
    void runBackupWizardCommand(GameKind game);
    void restoreSelected();
    void restoreAllSounds();

    int CountSelected() const;
    int currentSound() const;
    PlaySwitches playSwitches() const;
    void playCurrentSound();
    void loopCurrentSound();
    void selectAll();
    void invertSelection();
    void sortByColumn(int column);
    void listItemClick(const QModelIndex &index);
    void ListDoubleClick();
    void listPopup(const QPoint &globalPosition);
    std::vector<int> selectedSounds() const;
    int FirstSelectedItem() const;
    void importSound();
    void exportSound();
    void clearSound();
    void dragSoundsOut();
    bool acceptsDrop(const QMimeData *data) const;
    void dropFile(const QString &path, int row);
    PropertyCommandContext propertyCommandContext();
    void exportAllSounds();
    void importFolderSounds();
    // A change of the bank: a rewrite of a large data file runs off the window's thread.
    template <typename Outcome>
    using BankWork = std::function<Outcome(SoundBank &, ChangeSession &, Prompter &)>;
    ResultOf<ChangeOutcome> changeBank(const BankWork<ResultOf<ChangeOutcome>> &change);
    // A rewrite of the open bank's data file would take long enough to run as long work.
    bool isLongRewrite() const;
    template <typename Outcome> Outcome changeInBackground(const BankWork<Outcome> &work);
    // Runs work off the window's thread, every command disabled until it has ended.
    void runLongWork(const BackgroundWork &work);
    // Refreshes the rows and panels a change touched.
    void soundsChanged(const ResultOf<ChangeOutcome> &outcome);
    void applySmallestHeight();
    void describeSound();

    // The list's columns: fitted to the open bank's texts unless the user set a width.
    void fitColumns();
    void widenColumnsFor(int index);
    void setColumnWidthFitted(int column, int width);
    void makeRoomForSortArrow(int column);
    void columnResized(int column, int oldWidth, int newWidth);
    void applyColumnLayout();
    void storeColumnLayout();

    void connectExternalEdit();
    void openSound();
    void listEscape();
    void connectLaunchCommands();
    void showOptions();

    void UpdateCommandState();
    void UpdateTotalSize();
    void UpdateTotalSize(const QModelIndexList &selected);
    void UpdateLimitStatus();

    WindowPrompter &prompter;
    FileChooser &chooser;
    const QString programFolder;
    const QString descriptionFolder;
    AppState appState;
    SoundPlayer player;
    Playback playback{{appState.session.bank, appState.previewOverrides, appState.random,
                       appState.PlayWavPath, appState.LoopPlaying},
                      player,
                      prompter};

    ExternalEdit externalEdit{
        appState.session, appState.ExternalEditing, appState.EditWavPath, prompter,
        SoundTransfer{
            [this](const QString &path, int index) { return writeEditedSound(path, index); },
            [this](const QString &path, int index) { return importEditedSound(path, index); }}};
    bool writeEditedSound(const QString &path, int index);
    bool importEditedSound(const QString &path, int index);

    Commands actions;
    QToolBar *toolbar = nullptr;
    SoundListModel *model = nullptr;
    SoundListView *list = nullptr;
    std::array<QLabel *, 3> panels{};

    // The column (1 to 9) the list was last sorted by, 0 for none, and that sort's direction.
    int SortColumn = 0;
    bool sortedAscending = true;

    PropertyDialogMemory propertyMemory;
    ColumnLayout columnLayout;
    // Set while the program sizes columns, so only the user's drags count as the user's widths.
    bool fittingColumns = false;

    ChooserMemory openChooser;
    ChooserMemory importChooser;
    ChooserMemory exportChooser;
    ChooserMemory exportAllChooser;
    ChooserMemory importFolderChooser;
    // Files dragged out that the drop target may have copied rather than moved.
    QStringList dragFiles;
};

} // namespace sondrel
