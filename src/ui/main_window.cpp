/*
 * Builds the main window around one shared state, appState, and routes menu actions and list
 * events to the classes that carry them out. Actions that work on the bank run under a hold on the
 * session, and many choose at the click between the open San Andreas folder and the ordinary list.
 * loadBank() and closeBank() swap the bank's contents through the model, then bring title,
 * columns, marks and commands into line. Settings are read while the window is built and written
 * back in shutDown().
 */
#include "ui/main_window.h"

#include "backup/bank_backup.h"
#include "bank/bank_reader.h"
#include "bank/row_texts.h"
#include "bank/san_andreas/sa_folder.h"
#include "bank/user_descriptions.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/temp_folder.h"
#include "settings/settings_store.h"
#include "settings/window_placement.h"
#include "store/bank_open.h"
#include "ui/app_icon.h"
#include "ui/backup_commands.h"
#include "ui/backup_marks.h"
#include "ui/batch_commands.h"
#include "ui/file_chooser.h"
#include "ui/history_commands.h"
#include "ui/list_click_commands.h"
#include "ui/list_filter.h"
#include "ui/list_sort.h"
#include "ui/play_commands.h"
#include "ui/playing_status.h"
#include "ui/property_command_runner.h"
#include "ui/property_commands.h"
#include "ui/sa_commands.h"
#include "ui/sa_folder_view.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"
#include "ui/waveform_panel.h"
#include "ui/window_prompter.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

const QString ProgramTitle = u"Sondrel"_s;

// The lowest the list may be: 1,005 twips of the window besides the toolbar.
constexpr int SmallestHeightBesidesToolbar = 67;

// The first size shows only a few rows above the waveform panel; a first start makes room for
// this many more.
constexpr int FirstStartExtraRows = 12;

} // namespace

// The order matters: the actions come first because the toolbar and command classes take them, and
// the list comes before the panels and commands that are given it. connectCommands() hands on
// *sounds, so it follows them. initialise() comes after the connections because the switches it
// flips must reach their handlers, and closeBank() then sets the state of a window with no bank.
MainWindow::MainWindow(WindowPrompter &prompter, FileChooser &chooser, QString programFolder,
                       QWidget *parent)
    : QMainWindow(parent), prompter(prompter), chooser(chooser),
      programFolder(std::move(programFolder)), descriptionFolder(userDescriptionFolder()) {
    setObjectName(u"frmSondrel"_s);
    setWindowTitle(ProgramTitle);
    setWindowIcon(appIcon());
    // Qt's own context menu of a main window could hide the toolbar without mnuEditToolbar
    // following.
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(736, 370);
    actions = buildMenus(*this);
    toolbar = buildToolbar(*this, actions);
    buildList();
    buildWaveform();
    buildSaView();
    panels = std::make_unique<StatusPanels>(*statusBar(), appState.session.bank, *model);
    playing = new PlayingStatus(player, *statusBar(), *actions.mnuPlayStop);
    plays = std::make_unique<PlayCommands>(
        PlayCommands::Parts{actions, appState, prompter, playback, *list, *playing, *waveform});
    properties = std::make_unique<PropertyCommandRunner>(
        PropertyCommandRunner::Parts{appState, propertyMemory, playback, prompter, this, *list,
                                     *model, *actions.mnuSoundLoopPos, *plays},
        [this](const std::vector<int> &changed) { soundsRefreshed(changed, false); });
    sounds = std::make_unique<SoundCommands>(
        appState, prompter, chooser, work, *list,
        [this](const ResultOf<ChangeOutcome> &outcome) { soundsChanged(outcome); });
    connectCommands();
    connectExternalEdit();
    connectLaunchCommands();
    initialise();
    closeBank();
    applySmallestHeight();
}

MainWindow::~MainWindow() {
    // The view would read the model, and the model the bank, while the widgets are torn down
    // after the state is gone.
    list->setSoundModel(nullptr);
}

// Each part is made after those it takes: the view before the columns, the marks before the
// sorting. The model, columns, filter and sorting get the session's bank by reference, so opening
// another bank changes its contents and none of them is built again.
void MainWindow::buildList() {
    model = new SoundListModel(appState.session.bank, style()->standardIcon(QStyle::SP_MediaVolume),
                               this);
    list = new SoundListView(this);
    list->setSoundModel(model);
    columns = new ListColumns(*list, appState.session.bank);
    columns->fit();
    marks = new BackupMarks(appState.session, this);
    model->setMarks(&marks->marks());
    filter = new ListFilter(*this, *list, *model, appState.session.bank,
                            [this](int index) { return marks->isMarked(index); });
    sorting = std::make_unique<ListSort>(appState.session.bank, *model, *list, *marks);
    clicks = std::make_unique<ListClickCommands>(actions, *list);
}

// Wraps a command so that it runs only with the bank held. The hold is declared in the if
// statement, so it lasts until command() has returned and is then let go. When it is not granted,
// the click does nothing and no message appears.
void MainWindow::connectBankCommand(QAction *action, std::function<void()> command) {
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
        if (const auto hold = appState.session.tryHold())
            command();
    });
}

void MainWindow::connectCommands() {
    const Commands &c = actions;
    // Whatever holds the bank disables every command until it lets go.
    connect(&appState.session, &BankSession::busyChanged, this, &MainWindow::updateCommandState);
    connectBankCommand(c.mnuFileOpen, [this] { openBank(false); });
    // saFolderOpen() is asked at each click, not while connecting, so one menu item can serve both
    // kinds of list, here and in the commands below.
    connectBankCommand(c.mnuFileClose, [this] { saFolderOpen() ? closeSaFolder() : closeBank(); });
    // Must be made before sa, which is given *batch. Handlers connected earlier are unaffected, as
    // they look both up only when triggered.
    batch = std::make_unique<BatchCommands>(
        BatchCommands::Parts{appState, prompter, chooser, work, playback, *list, *filter, this,
                             programFolder, descriptionFolder},
        [this](const ResultOf<ChangeOutcome> &outcome) { soundsChanged(outcome); });
    sa = std::make_unique<SaCommands>(
        SaCommands::Parts{*saView, appState, prompter, chooser, work, player, playback, *playing,
                          *panels, actions, propertyMemory, *saMarks, *sounds, *batch, this},
        [this] { updateCommandState(); });
    connectBankCommand(c.mnuFileExportAll,
                       [this] { saFolderOpen() ? sa->exportAll() : batch->exportAllSounds(); });
    connectBankCommand(c.mnuFileImportFolder, [this] {
        saFolderOpen() ? sa->importFolder() : batch->importFolderSounds();
    });
    connectBankCommand(c.mnuFileRemoveMod, [this] { batch->removeModSounds(); });
    connectBankCommand(c.mnuFileCheck,
                       [this] { saFolderOpen() ? sa->check() : batch->checkBank(); });
    connect(c.mnuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(c.mnuEditSelectAll, &QAction::triggered, this,
            [this] { saFolderOpen() ? saView->soundList()->selectAll() : list->selectAll(); });
    connect(c.mnuEditInvert, &QAction::triggered, this,
            [this] { saFolderOpen() ? saView->invertSelection() : list->invertSelection(); });
    connect(c.mnuEditToolbar, &QAction::toggled, this, [this](bool shown) {
        toolbar->setVisible(shown);
        applySmallestHeight();
    });
    connectBankCommand(c.mnuSoundPlay,
                       [this] { saFolderOpen() ? sa->play(false) : plays->play(); });
    connectBankCommand(c.mnuSoundPlayLoop,
                       [this] { saFolderOpen() ? sa->play(true) : plays->playLoop(); });
    connectBankCommand(c.mnuSoundPlayOriginal, [this] { plays->playOriginal(); });
    connectBankCommand(c.mnuSoundDescribe, [this] { describeSound(); });
    connectBankCommand(c.mnuSoundImport,
                       [this] { saFolderOpen() ? sa->importSound() : sounds->importSound(); });
    connectBankCommand(c.mnuSoundExport,
                       [this] { saFolderOpen() ? sa->exportSound() : sounds->exportSound(); });
    connectBankCommand(c.mnuSoundClear,
                       [this] { saFolderOpen() ? sa->clearSounds() : sounds->clearSound(); });
    // The argument gives the direction: false undoes, true redoes.
    connectBankCommand(c.mnuEditUndo, [this] {
        saFolderOpen() ? sa->undoLastChange(false) : sounds->undoLastChange(false);
    });
    connectBankCommand(c.mnuEditRedo, [this] {
        saFolderOpen() ? sa->undoLastChange(true) : sounds->undoLastChange(true);
    });
    history = std::make_unique<HistoryCommands>(
        HistoryCommands::Parts{appState, prompter, work, this},
        [this](const ResultOf<ChangeOutcome> &outcome) { soundsChanged(outcome); });
    connectBankCommand(c.mnuEditHistory, [this] {
        if (saFolderOpen())
            history->showSaHistory(saView->folderToChange(), [this] { sa->showRewrittenFolder(); });
        else
            history->showHistory();
    });
    connectBankCommand(c.mnuFileCompact, [this] { sa->compactPak(); });
    connectBankCommand(c.mnuSoundPitch, [this] {
        saFolderOpen() ? sa->changePitch() : properties->run(changePitch);
    });
    connectBankCommand(c.mnuSoundVariation, [this] { properties->run(changeVariation); });
    connectBankCommand(c.mnuSoundLoopPos, [this] {
        saFolderOpen() ? sa->changeLoopStart() : properties->run(changeLoopPoints);
    });
    connectBankCommand(c.mnuSoundHeadroom, [this] { sa->changeHeadroom(); });
    connect(c.mnuPlayStop, &QAction::triggered, this, [this] { playback.stopSound(); });
    connect(c.mnuPlaySynchronous, &QAction::toggled, this, [this](bool on) {
        if (on)
            playback.stopSound();
        updateCommandState();
    });

    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateCommandState);
    connect(marks, &BackupMarks::marksChanged, this, [this] {
        model->marksChanged();
        // The choice of rows depends on the marks only when the filter's text asks for changed
        // sounds; with other text the same rows would come out again.
        if (filter->usesChanged())
            filter->apply();
    });
    connect(c.mnuEditSelectChanged, &QAction::triggered, this, &MainWindow::selectChanged);
    // Rows filtered away leave the selection without a selectionChanged signal: the panels and
    // the commands follow what is still selected.
    connect(filter, &ListFilter::applied, this, &MainWindow::updateCommandState);
    connect(list, &QAbstractItemView::clicked, this, &MainWindow::listItemClick);
    connect(list, &QAbstractItemView::doubleClicked, this, [this] { clicks->doubleClick(); });
    connect(list, &SoundListView::popupRequested, this,
            [this](const QPoint &position) { clicks->popup(position); });
    connect(list, &SoundListView::enterPressed, this, [this] { clicks->doubleClick(); });
    // With Auto Play, moving to a row by key plays it as clicking it would.
    connect(list, &SoundListView::currentMovedByKeyboard, this, &MainWindow::listItemClick);
    connect(list, &SoundListView::dragOutRequested, this, [this] { sounds->dragOut(); });
    connect(list, &SoundListView::fileDropped, this,
            [this](const QString &path, int row) { sounds->drop(path, row); });
    list->acceptsDrop = [this](const QMimeData *data) { return sounds->acceptsDrop(data); };
    // While an external edit runs, Esc in the list is the edit's.
    list->keepsEscape = [this] { return appState.ExternalEditing; };
    connectBackupCommands();
    // Header sections count from 0 but sortBy() from 1, because ListSort keeps 0 for an unsorted
    // list: section 2 is sorted as column 3.
    connect(list->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { sorting->sortBy(section + 1); });
}

// Settings are loaded first so that they apply even when no temp folder can be had. The paths are
// then left unset, but the window still opens.
void MainWindow::initialise() {
    loadSettings();
    const ResultOf<QString> tempFolder = privateTempFolder();
    if (!tempFolder) {
        // Nothing is written to a folder others could use; playing and dragging then do nothing.
        prompter.showFailure(tempFolder.failure());
        return;
    }
    appState.TempFolder = *tempFolder;
    appState.PlayWavPath = appState.TempFolder + u"~Sondrel.tmp"_s;
    appState.EditWavPath = appState.TempFolder + u"~Sondrel.wav"_s;
    // Files left by a run that ended without shutDown() go before anything is played or edited.
    DeleteIfExists(appState.PlayWavPath);
    DeleteIfExists(appState.EditWavPath);
    ExternalEdit::removeDocuments(appState.EditWavPath);
}

void MainWindow::loadSettings() {
    const SettingsStore settings;
    openChooser.startFolder = settings.get(settings::OpenFolder);
    sounds->importChooser.startFolder = settings.get(settings::ImportFolder);
    sounds->exportChooser.startFolder = settings.get(settings::ExportFolder);

    const bool toolbarShown = settings.getNumber(settings::Toolbar) != 0;
    // setChecked() sends toggled only when the state changes, so setVisible() is called as well
    // for a setting the action already matches.
    actions.mnuEditToolbar->setChecked(toolbarShown);
    toolbar->setVisible(toolbarShown);

    // Read all four first, then flip each switch that differs, in menu order, with its effects.
    const std::pair<QAction *, bool> switches[] = {
        {actions.mnuPlayAutoPlay, settings.getNumber(settings::AutoPlay) != 0},
        {actions.mnuPlaySynchronous, settings.getNumber(settings::Synchronous) != 0},
        {actions.mnuPlayRandom, settings.getNumber(settings::Random) != 0},
        {actions.mnuPlayCutOff, settings.getNumber(settings::CutOff) != 0},
    };
    for (const auto &[action, on] : switches) {
        if (action->isChecked() != on)
            action->toggle();
    }
    waveform->load(settings);

    // Each stored edge or size applies on its own, in this order; off the screen is allowed.
    // The window without its frame, as it was saved, so it keeps its size from run to run.
    const WindowPlacement placement = loadWindowPlacement(settings);
    QRect place = geometry();
    if (placement.width)
        place.setWidth(*placement.width);
    // Without a stored height the window is made taller at once; without a stored width it is
    // widened later, when the first bank's texts show how wide the columns must be.
    place.setHeight(placement.height ? *placement.height : firstStartHeight());
    widenAtFirstOpen = !placement.width;
    if (!placement.left && !placement.top) {
        resize(place.size()); // where the platform places new windows
        return;
    }
    // One stored edge is enough to get here: with left 40 and no top, the window moves to 40 and
    // keeps its present top.
    place.moveTo(placement.left.value_or(place.left()), placement.top.value_or(place.top()));
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    setGeometry(keptOnScreens(place, screens));
}

// Adds the extra rows to the present height, up to nine tenths of the screen's free height. With a
// font height of 15 and icons of 16 a row is 20, so a height of 370 becomes 370 + 12 * 20 = 610;
// on a screen with 600 free it is held to 540.
int MainWindow::firstStartHeight() const {
    // A row is as tall as its text or its icon, with the style's margins.
    const int row = std::max(list->fontMetrics().height(),
                             style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list)) +
                    4;
    const int wanted = height() + FirstStartExtraRows * row;
    return std::min(wanted, screen()->availableGeometry().height() * 9 / 10);
}

// Call after the columns are hidden and fitted, as the width comes from the shown ones. With a
// window of 736, a viewport of 700 and a hidden scroll bar of 16, 36 + 16 = 52 goes besides the
// columns, so columns of 900 give a window of 952. The window gets narrower only if it is already
// beyond nine tenths of the screen's free width.
void MainWindow::widenToShowAllColumns() {
    // The list's frame, the window's margins and a vertical scroll bar that rows may bring.
    int besidesColumns = width() - list->viewport()->width();
    if (!list->verticalScrollBar()->isVisible())
        besidesColumns += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int widest = screen()->availableGeometry().width() * 9 / 10;
    resize(std::min(std::max(width(), columns->widthShowingAll() + besidesColumns), widest),
           height());
}

// Switches are written as 1 or 0, and loadSettings() takes any number but 0 as on.
// normalGeometry() gives the size the window returns to, so a maximized window does not store the
// full screen as its own size.
void MainWindow::saveSettings() {
    SettingsStore settings;
    settings.save(settings::OpenFolder, openChooser.folderToSave());
    settings.save(settings::ImportFolder, sounds->importChooser.folderToSave());
    settings.save(settings::ExportFolder, sounds->exportChooser.folderToSave());
    const auto flag = [](const QAction *action) { return action->isChecked() ? u"1"_s : u"0"_s; };
    settings.save(settings::Toolbar, flag(actions.mnuEditToolbar));
    settings.save(settings::AutoPlay, flag(actions.mnuPlayAutoPlay));
    settings.save(settings::Synchronous, flag(actions.mnuPlaySynchronous));
    settings.save(settings::Random, flag(actions.mnuPlayRandom));
    settings.save(settings::CutOff, flag(actions.mnuPlayCutOff));
    waveform->save(settings);
    saveWindowPlacement(settings, normalGeometry(), isMinimized() || isMaximized());
    columns->store();
}

// With reopen set, the path of the bank now open is loaded again without asking. The path is a
// copy because loadBank() takes a reference and replaces the bank the original belongs to.
// Cancelling the chooser leaves the open bank alone.
void MainWindow::openBank(bool reopen) {
    QString path = appState.session.bank.sdtPath;
    if (!reopen) {
        const auto chosen =
            chooser.chooseExistingFile(u"Open"_s, openChooser.folder(),
                                       u"GTA Sounds (*.sdt);;San Andreas audio (BankLkup.dat)"_s);
        if (!chosen)
            return;
        path = *chosen;
        openChooser.chosen(path);
    }
    loadBank(path);
}

// For callers that do not hold the bank yet; openBank() runs under its command's hold and calls
// loadBank() directly. While something else holds the bank, the path is dropped.
void MainWindow::openBankFile(const QString &path) {
    if (const auto hold = appState.session.tryHold())
        loadBank(path);
}

// The caller must hold the bank. A San Andreas path goes its own way, and a bank in the backup
// folder is refused with the open one left as it is. The new bank is read into a value of its own,
// so the old one stays whole until the read has succeeded; a failed read closes it. After the
// swap, columns are hidden before they are fitted, since only shown ones are sized.
void MainWindow::loadBank(const QString &path) {
    if (saAudioFolderOf(path)) {
        loadSaFolder(path);
        return;
    }
    const SettingsStore settings;
    if (isInBackupFolder(path, settings)) {
        prompter.showMessage(MessageIcon::Critical, backupRefusalMessage());
        return;
    }

    BusyPointer busy(prompter);
    ResultOf<SoundBank> read = readBankWithUserNames(path, programFolder, descriptionFolder);
    // Ended before a failure is shown, so the message does not open under the busy pointer.
    busy.end();
    if (!read) {
        prompter.showFailure(read.failure());
        closeBank();
        return;
    }

    if (saFolderOpen())
        closeSaFolder();
    model->replaceBank(std::move(*read));
    // The filter's text outlasts the bank it was typed for, so the new rows have to be filtered by
    // it too.
    filter->apply();
    for (int c = 0; c < ColumnCount; ++c)
        list->setColumnHidden(c,
                              !isColumnShown(appState.session.bank.kind, static_cast<Column>(c)));
    columns->fit();
    // The exchange clears the flag, so later banks leave the window at the width the user gave it.
    if (std::exchange(widenAtFirstOpen, false))
        widenToShowAllColumns();
    setWindowTitle(withoutExtension(appState.session.bank.sdtTitle) + u" - "_s + ProgramTitle);
    list->setEnabled(true);
    statusBar()->setEnabled(true);
    updateCommandState();
    updateLimitStatus();
    appState.session.changes.BackupWarningGiven = false;
    // The new rows stand in the bank's own order, so the old indicator would be wrong.
    sorting->forget();
    // Must be set before followBackup(), which takes an empty base to mean that there is no backup
    // and hides the marks.
    appState.session.changes.BankBackupBase = FindBankBackup(appState.session.bank, settings);
    followBackup();
    list->setFocus();
}

void MainWindow::followBackup() {
    const bool found = !appState.session.changes.BankBackupBase.isEmpty();
    columns->showMarks(found);
    // Marks of the bank open before, or of another backup, would mark the wrong sounds meanwhile.
    marks->clear();
    marks->compareAll();
}

// Also gives the window its first state and cleans up after a failed read, so it must work with no
// bank open. An empty bank takes the old one's place because the model, columns and filter go on
// referring to the same object.
void MainWindow::closeBank() {
    // A looping sound of the bank must not outlive it.
    playback.stopSound();
    setWindowTitle(ProgramTitle);
    model->replaceBank(SoundBank());
    marks->clear();
    columns->showMarks(false);
    list->setEnabled(false);
    statusBar()->setEnabled(false);
    panels->clear();
    updateCommandState();
}

// Runs again whenever the toolbar is switched. Bars of 22, 22, 24 and 24 with a frame of 1 on both
// sides need 94, which beats the fixed 67; a toolbar of 30 makes the minimum 124, a hidden one
// leaves it at 94.
void MainWindow::applySmallestHeight() {
    // Hidden, not invisible: before the window is first shown every child is invisible.
    const int toolbarHeight = toolbar->isHidden() ? 0 : toolbar->sizeHint().height();
    // The bars and the list's header must never overlap, whatever the style's sizes.
    const int bars = menuBar()->sizeHint().height() + statusBar()->sizeHint().height() +
                     filter->field()->sizeHint().height() + list->header()->sizeHint().height() +
                     2 * list->frameWidth();
    setMinimumHeight(toolbarHeight + std::max(SmallestHeightBesidesToolbar, bars));
}

void MainWindow::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange)
        paintToolbarIcons(*toolbar, palette());
    QMainWindow::changeEvent(event);
}

// File Exit comes through here too, by way of close(). A refused close is not remembered: once the
// work has ended, the user has to close the window again.
void MainWindow::closeEvent(QCloseEvent *event) {
    // Work on the bank (long work above all) ends by itself or by its Cancel; the window waits.
    if (appState.session.busy()) {
        event->ignore();
        return;
    }
    shutDown();
    event->accept();
}

// Playback stops before its file is deleted, so the sound is not still being read. Settings are
// saved here, while the widgets they are taken from still exist.
void MainWindow::shutDown() {
    playback.stopSound();
    DeleteIfExists(appState.PlayWavPath);
    DeleteIfExists(appState.EditWavPath);
    ExternalEdit::removeDocuments(appState.EditWavPath);
    sounds->drag.removeAll();
    saveSettings();
}

} // namespace sondrel
