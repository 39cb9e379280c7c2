/*
 * Shows a modal folder picker whose prompt names the game. chooseBackupFolder creates the dialog,
 * sets the game, runs it and reads the chosen path back. FolderBrowser ties the path line, folder
 * list and drive list together and supplies the path.
 */
#include "ui/backup_folder_dialog.h"

#include "backup/backup_texts.h"
#include "ui/folder_browser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sondrel {

BackupFolderDialog::BackupFolderDialog(WindowPrompter &prompter, QWidget *parent)
    : QDialog(parent) {
    setObjectName(u"frmBackupFolder"_s);
    setWindowTitle(u"Backup Folder"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    prompt = new QLabel(this);
    prompt->setObjectName(u"lblBackup"_s);
    prompt->setWordWrap(true);
    // Room for two lines, so a one-line prompt takes as much height as a two-line one.
    prompt->setMinimumHeight(prompt->fontMetrics().lineSpacing() * 2);
    auto *pathLine = new QLabel(this);
    pathLine->setObjectName(u"lblFolder"_s);
    pathLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *folders = new FolderList(this);
    folders->setObjectName(u"dirBackup"_s);
    auto *drives = new DriveList(this);
    drives->setObjectName(u"drvBackup"_s);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"cmdOK"_s);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"cmdCancel"_s);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(pathLine);
    layout->addWidget(folders, 1);
    layout->addWidget(drives);
    layout->addWidget(buttons);

    // The browser works on the widgets made above, so it comes after them.
    browser = new FolderBrowser(pathLine, folders, drives, prompter, this);
    browser->start(QDir::currentPath());
    // Gives the prompt a text from the start; chooseBackupFolder then sets the game asked for.
    setBackupFolderGame(GameKind::Gta);
    // Fixed at this size, so a later change of prompt cannot resize the dialog.
    resize(360, 380);
    setFixedSize(size());
}

void BackupFolderDialog::setBackupFolderGame(GameKind game) {
    prompt->setText(backupFolderPrompt(game));
}

QString BackupFolderDialog::chosenFolder() const {
    return browser->path();
}

std::optional<QString> chooseBackupFolder(WindowPrompter &prompter, GameKind game,
                                          QWidget *parent) {
    BackupFolderDialog dialog(prompter, parent);
    dialog.setBackupFolderGame(game);
    // Cancel, Esc and the close box all end in a rejection, which gives nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenFolder();
}

} // namespace sondrel
