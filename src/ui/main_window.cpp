#include "ui/main_window.h"

#include "backup/bank_backup.h"
#include "bank/bank_reader.h"
#include "bank/record_fields.h"
#include "bank/row_texts.h"
#include "bank/status_texts.h"
#include "common/messages.h"
#include "common/prompter.h"
#include "common/temp_folder.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "ui/file_chooser.h"
#include "ui/sound_list_model.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

const QString ProgramTitle = u"Sondrel"_s;

// Widths of the columns after Description, which takes the rest of the list.
constexpr std::array<int, ColumnCount> ColumnWidths{0, 85, 80, 75, 80, 90, 40, 60, 45};

} // namespace

MainWindow::MainWindow(Prompter &prompter, FileChooser &chooser, QString programFolder,
                       QWidget *parent)
    : QMainWindow(parent), prompter(prompter), chooser(chooser),
      programFolder(std::move(programFolder))
{
    setObjectName(u"frmSondrel"_s);
    setWindowTitle(ProgramTitle);
    setWindowIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    resize(736, 370);
    buildMenus();
    buildList();
    buildStatusBar();
    InitialiseMainWindow();
    CloseBank();
}

QAction *MainWindow::addCommand(QMenu *menu, const QString &name, const QString &caption,
                                const QKeySequence &shortcut)
{
    auto *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

void MainWindow::setCommandsEnabled(std::initializer_list<const char *> names, bool enabled)
{
    for (const char *name : names)
        findChild<QAction *>(QLatin1StringView(name))->setEnabled(enabled);
}

void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(u"&File"_s);
    file->setObjectName(u"mnuFile"_s);
    connect(addCommand(file, u"mnuFileOpen"_s, u"&Open..."_s, QKeySequence(u"Ctrl+O"_s)),
            &QAction::triggered, this, [this] { OpenBank(false); });
    connect(addCommand(file, u"mnuFileClose"_s, u"&Close"_s, QKeySequence(u"Ctrl+C"_s)),
            &QAction::triggered, this, &MainWindow::CloseBank);
    file->addSeparator()->setObjectName(u"mnuFileSeparator1"_s);
    connect(addCommand(file, u"mnuFileExit"_s, u"E&xit"_s), &QAction::triggered, this,
            &QWidget::close);
}

void MainWindow::buildList()
{
    model = new SoundListModel(appState.bank, style()->standardIcon(QStyle::SP_MediaVolume), this);
    list = new QTreeView(this);
    list->setObjectName(u"lvwSounds"_s);
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(int(Column::Description), QHeaderView::Stretch);
    for (int c = 1; c < ColumnCount; ++c)
        list->setColumnWidth(c, ColumnWidths[c]);
    setCentralWidget(list);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        UpdateSelectionPanel();
        UpdateTotalSize();
    });
}

void MainWindow::buildStatusBar()
{
    statusBar()->setObjectName(u"staStatus"_s);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        panels[i] = new QLabel(this);
        panels[i]->setObjectName(u"staPanel"_s + QString::number(i + 1));
        panels[i]->setMinimumWidth(150);
    }
    statusBar()->addWidget(panels[0], 1);
    statusBar()->addPermanentWidget(panels[1]);
    statusBar()->addPermanentWidget(panels[2]);
}

void MainWindow::InitialiseMainWindow()
{
    LoadSettings();
    appState.TempFolder = PrivateTempFolder();
    appState.PlayWavPath = appState.TempFolder + u"~Sondrel.tmp"_s;
    appState.EditWavPath = appState.TempFolder + u"~Sondrel.wav"_s;
    DeleteIfExists(appState.PlayWavPath);
    DeleteIfExists(appState.EditWavPath);
}

void MainWindow::LoadSettings()
{
    const SettingsStore settings;
    openStartFolder = settings.get(Settings::Directories, Settings::Open);
}

QString MainWindow::openChooserFolder() const
{
    return openStartFolder.isEmpty() ? FolderOf(openLastFile) : openStartFolder;
}

void MainWindow::OpenBank(bool reopen)
{
    QString path = appState.bank.sdtPath;
    if (!reopen) {
        const auto chosen =
            chooser.chooseExistingFile(openChooserFolder(), u"GTA Sounds (*.sdt)"_s);
        if (!chosen)
            return;
        path = *chosen;
        openLastFile = path;
        openStartFolder.clear();
    }

    const SettingsStore settings;
    if (IsInBackupFolder(path, settings)) {
        prompter.message(MessageIcon::Critical, BackupRefusalMessage());
        return;
    }

    BankReadResult result;
    {
        BusyPointer busy(prompter);
        result = ReadBank(path, programFolder);
    }
    if (!result.bank) {
        prompter.message(MessageIcon::Critical, result.error);
        CloseBank();
        return;
    }

    appState.bank = std::move(*result.bank);
    model->reload();
    for (int c = 0; c < ColumnCount; ++c)
        list->setColumnHidden(c, !IsColumnShown(appState.bank.kind, static_cast<Column>(c)));
    setWindowTitle(WithoutExtension(appState.bank.sdtTitle) + u" - "_s + ProgramTitle);
    setCommandsEnabled({"mnuFileClose"}, true);
    list->setEnabled(true);
    statusBar()->setEnabled(true);
    UpdateSelectionPanel();
    UpdateTotalSize();
    UpdateLimitStatus();
    appState.BackupWarningGiven = false;
    FindBankBackup(appState, settings);
}

void MainWindow::CloseBank()
{
    setWindowTitle(ProgramTitle);
    appState.bank = SoundBank();
    model->reload();
    list->setEnabled(false);
    setCommandsEnabled({"mnuFileClose"}, false);
    statusBar()->setEnabled(false);
    for (QLabel *panel : panels)
        panel->clear();
}

void MainWindow::UpdateSelectionPanel()
{
    if (!appState.bank.isOpen())
        return;
    panels[0]->setText(SelectionPanelText(model->rowCount(),
                                          list->selectionModel()->selectedRows().size()));
}

void MainWindow::UpdateTotalSize()
{
    if (!appState.bank.isOpen())
        return;
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    qint64 total = 0;
    if (selected.isEmpty()) {
        total = QFileInfo(appState.bank.rawPath).size();
    } else {
        for (const QModelIndex &row : selected)
            total += ReadField(appState.bank.records[model->soundIndexAt(row.row())],
                               appState.bank.kind, RecordField::Length);
    }
    panels[1]->setText(TotalSizeText(total, NumberFormat()));
}

void MainWindow::UpdateLimitStatus()
{
    const SoundBank &bank = appState.bank;
    panels[2]->setText(
        LimitStatusText(bank.kind, bank.sdtTitle, QFileInfo(bank.rawPath).size(), NumberFormat()));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    ShutDown();
    event->accept();
}

void MainWindow::ShutDown()
{
    DeleteIfExists(appState.PlayWavPath);
    DeleteIfExists(appState.EditWavPath);
    SettingsStore settings;
    const QString openFolder = FolderOf(openLastFile);
    settings.save(Settings::Directories, Settings::Open,
                  QDir::toNativeSeparators(openFolder.isEmpty() ? openStartFolder : openFolder));
}
