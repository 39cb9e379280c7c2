/*
 * Declares the dialog that puts a BackupWizardFlow on screen, and the function that runs it
 * modally. The flow holds the current page and the answers, while the dialog holds one set of
 * widgets reused by the pages.
 */
#pragma once

#include "backup/backup_wizard_flow.h"
#include "ui/window_prompter.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QRadioButton;

namespace sondrel {

class DriveList;
class FolderBrowser;
class FolderList;

// The six-page backup wizard of one game.
class BackupWizard : public QDialog {
    Q_OBJECT

public:
    BackupWizard(WizardGame game, SettingsStore &settings, WindowPrompter &prompter,
                 QWidget *parent = nullptr);
    ~BackupWizard() override;

    const BackupWizardFlow &flow() const { return wizard; }

    // Esc is Cancel, and does nothing where Cancel is disabled.
    void reject() override;

private:
    void showPage(BackupWizardFlow::Page page);
    void next();
    void back();
    void showCopyProgress(const QString &to, qint64 done, qint64 total);

    // Not owned; it must outlive the dialog.
    WindowPrompter &prompter;
    BackupWizardFlow wizard;
    // This and the widgets below are children of the dialog, which deletes them.
    QLabel *messageLabel = nullptr;
    QRadioButton *option1 = nullptr;
    QRadioButton *option2 = nullptr;
    QLabel *pathLine = nullptr;
    FolderList *folders = nullptr;
    DriveList *drives = nullptr;
    FolderBrowser *browser = nullptr;
    QLineEdit *destination = nullptr;
    QPushButton *backButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *cancelButton = nullptr;
    // Empty until a large file is copied, and again after the step. It is a child of the dialog
    // too, but members are destroyed before QDialog deletes its children, so it is deleted once.
    std::unique_ptr<QProgressDialog> progress;
};

// Shows the game's wizard modally.
void runBackupWizard(WizardGame game, WindowPrompter &prompter, QWidget *parent);

} // namespace sondrel
