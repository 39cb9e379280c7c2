/*
 * Shows the pages of a BackupWizardFlow in one dialog, with a single set of widgets that
 * showPage() fills, shows and hides for each page. The buttons pass the chosen folder and the
 * typed destination to the flow, which does the work and answers with notes and perhaps a page to
 * show. Finish ends the dialog through accept(), Cancel and Esc through reject(). Large copies
 * report back through a callback that drives a separate progress dialog.
 */
#include "ui/backup_wizard.h"

#include "backup/backup_texts.h"
#include "ui/app_icon.h"
#include "ui/folder_browser.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Copies of files at least this large show their progress.
constexpr qint64 LargeFile = 16 << 20;

} // namespace

BackupWizard::BackupWizard(WizardGame game, SettingsStore &settings, WindowPrompter &prompter,
                           QWidget *parent)
    : QDialog(parent), prompter(prompter), wizard(game, settings, prompter) {
    setObjectName(u"frmBackupWizard"_s);
    setWindowTitle(wizardCaption(game));
    // CustomizeWindowHint drops the default title bar buttons, so the title stands without a close
    // button and the wizard is left through its own buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *picture = new QLabel(this);
    // The program's own icon comes in large sizes; a style's drive icon may be only 16 pixels.
    picture->setPixmap(appIcon().pixmap(96, 96));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setFrameShape(QFrame::StyledPanel);
    picture->setFixedWidth(120);

    messageLabel = new QLabel(this);
    messageLabel->setObjectName(u"lblMessage"_s);
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The window's size is fixed below, so the message gets room for seven lines from the start.
    messageLabel->setMinimumHeight(messageLabel->fontMetrics().lineSpacing() * 7);
    option1 = new QRadioButton(this);
    option1->setObjectName(u"optOption1"_s);
    option2 = new QRadioButton(this);
    option2->setObjectName(u"optOption2"_s);
    pathLine = new QLabel(this);
    pathLine->setObjectName(u"lblFolder"_s);
    folders = new FolderList(this);
    folders->setObjectName(u"dirFolder"_s);
    drives = new DriveList(this);
    drives->setObjectName(u"drvDrive"_s);
    destination = new QLineEdit(this);
    destination->setObjectName(u"txtFolder"_s);

    backButton = new QPushButton(u"< &Back"_s, this);
    backButton->setObjectName(u"cmdBack"_s);
    nextButton = new QPushButton(this);
    nextButton->setObjectName(u"cmdNext"_s);
    nextButton->setDefault(true);
    cancelButton = new QPushButton(u"Cancel"_s, this);
    cancelButton->setObjectName(u"cmdCancel"_s);
    connect(backButton, &QPushButton::clicked, this, &BackupWizard::back);
    connect(nextButton, &QPushButton::clicked, this, &BackupWizard::next);
    connect(cancelButton, &QPushButton::clicked, this, &BackupWizard::reject);
    // The two radio buttons share a parent and exclude each other, so the first one's signal tells
    // both answers. They serve two pages, and the page decides which answer is stored. showPage()
    // sets them off as well, which only writes back the value it has just read as long as the flow
    // is already on the page shown.
    connect(option1, &QRadioButton::toggled, this, [this](bool first) {
        if (wizard.page() == BackupWizardFlow::Question)
            wizard.HaveBackups = first;
        else if (wizard.page() == BackupWizardFlow::ReadOnlyChoice)
            wizard.MakeReadOnly = first;
    });

    auto *inputs = new QVBoxLayout;
    inputs->addWidget(messageLabel);
    inputs->addWidget(option1);
    inputs->addWidget(option2);
    inputs->addWidget(pathLine);
    inputs->addWidget(folders, 1);
    inputs->addWidget(drives);
    inputs->addWidget(destination);
    // Takes up the spare height on pages where the folder list is hidden, keeping the inputs at
    // the top.
    inputs->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(inputs, 1);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(backButton);
    buttons->addWidget(nextButton);
    buttons->addSpacing(8);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    browser = new FolderBrowser(pathLine, folders, drives, prompter, this);
    browser->start(QDir::currentPath());
    showPage(BackupWizardFlow::Question);
    resize(560, 400);
    setFixedSize(size());
}

// Defined here because the unique_ptr needs the complete QProgressDialog to delete it, and the
// header only declares that class.
BackupWizard::~BackupWizard() = default;

void BackupWizard::showPage(BackupWizardFlow::Page page) {
    using Flow = BackupWizardFlow;
    if (page == Flow::BackupsFolder) {
        const QString stored = wizard.storedBackupFolder();
        // With no stored folder the browser stays where it was.
        if (!stored.isEmpty())
            browser->moveTo(stored);
    } else if (page == Flow::Destination) {
        // Worked out anew each time the page is shown, so a destination typed earlier is replaced
        // after going back and forth.
        destination->setText(Flow::defaultDestination(browser->path()));
    }
    messageLabel->setText(wizard.message());

    const bool choices = page == Flow::Question || page == Flow::ReadOnlyChoice;
    const bool folderPage = page == Flow::BackupsFolder || page == Flow::GameFolder;
    if (page == Flow::Question) {
        option1->setText(u"Yes, I have"_s);
        option2->setText(u"No, I haven't"_s);
    } else if (page == Flow::ReadOnlyChoice) {
        option1->setText(u"Yes, make them read-only"_s);
        option2->setText(u"No, leave them alone"_s);
    }
    if (choices) {
        const bool first = page == Flow::Question ? wizard.HaveBackups : wizard.MakeReadOnly;
        (first ? option1 : option2)->setChecked(true);
    }
    option1->setVisible(choices);
    option2->setVisible(choices);
    pathLine->setVisible(folderPage);
    folders->setVisible(folderPage);
    drives->setVisible(folderPage);
    destination->setVisible(page == Flow::Destination);

    // There is nothing before the first page, and nothing to undo or cancel on the last. reject()
    // reads the Cancel button's state, so disabling it blocks Esc too.
    backButton->setEnabled(page != Flow::Question && page != Flow::Finished);
    cancelButton->setEnabled(page != Flow::Finished);
    nextButton->setText(page == Flow::Finished ? u"&Finish"_s : u"&Next >"_s);
    // Pressing Back leaves the focus on Back; moving it here makes Enter go forward on the new
    // page.
    nextButton->setFocus();
}

void BackupWizard::next() {
    if (wizard.page() == BackupWizardFlow::Finished) {
        wizard.finish(browser->path(), destination->text());
        accept();
        return;
    }
    // Copying happens inside this call, on the window's thread, with the callback run as it goes.
    const BackupWizardFlow::Step step = wizard.next(
        browser->path(), destination->text(), [this](const QString &to, qint64 done, qint64 total) {
            showCopyProgress(to, done, total);
        });
    // The progress dialog is window-modal, so it goes away before any notes are shown.
    progress.reset();
    prompter.showNotes(step.notes);
    // Without a page in the answer the wizard stays where it is.
    if (step.page)
        showPage(*step.page);
}

void BackupWizard::back() {
    // Back is disabled on the first and last pages, so the flow is not asked to go back from
    // either.
    showPage(wizard.back());
}

void BackupWizard::reject() {
    // QDialog turns a request to close the window into reject() as well, so this guard also keeps
    // the last page open until Finish.
    if (!cancelButton->isEnabled())
        return;
    prompter.showNotes(wizard.cancel());
    QDialog::reject();
}

void BackupWizard::showCopyProgress(const QString &to, qint64 done, qint64 total) {
    // Also keeps a total of zero away from the division below.
    if (total < LargeFile)
        return;
    // The label doubles as the record of which file is being copied: another target gets a new
    // dialog, the same one reuses it.
    if (!progress || progress->labelText() != QDir::toNativeSeparators(to)) {
        progress = std::make_unique<QProgressDialog>(QDir::toNativeSeparators(to), QString(), 0,
                                                     1000, this);
        progress->setWindowTitle(wizardCaption(wizard.game()));
        progress->setWindowModality(Qt::WindowModal);
        // Shown at once instead of after Qt's usual delay.
        progress->setMinimumDuration(0);
        // Without these two the dialog would hide or reset itself on reaching 1000; next() is what
        // ends it.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
    }
    // Scaled in 64 bits before the cast, since file sizes may exceed an int: 24 MiB of 32 MiB
    // gives 750. For a modal dialog setValue() also processes events, so the window repaints
    // during the copy.
    progress->setValue(static_cast<int>(done * 1000 / total));
}

void runBackupWizard(WizardGame game, WindowPrompter &prompter, QWidget *parent) {
    // Declared before the wizard, which is given a reference to it, and so destroyed after it.
    SettingsStore settings;
    BackupWizard wizard(game, settings, prompter, parent);
    wizard.exec();
}

} // namespace sondrel
