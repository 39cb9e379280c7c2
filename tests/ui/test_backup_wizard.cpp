/*
 * Walks the backup wizard as a user would, with clicks, typed text and folder moves over real
 * files, and checks the page reached, the texts shown, the settings stored and the files left
 * behind. The first answer picks one of two routes: with backups, the wizard asks for their folder
 * (page 1) and whether to make them read-only (page 2); without, it asks for the game's folder
 * (page 3) and a destination (page 4), then copies. Both routes end on a finished page whose
 * button closes the wizard. A table covers the turns and refusals, and the later tests cover
 * control states, copying, progress and San Andreas. Questions and messages go to a
 * RecordingPrompter, so the answers must be queued before the click that asks.
 */
#include "ui/backup_wizard.h"

#include "common/read_only.h"
#include "settings/settings_store.h"
#include "support/bank_fixture.h"
#include "support/sa_fixture.h"
#include "support/scripted_prompter.h"
#include "ui/folder_browser.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {
namespace {

// On the choice's circle: a click beside its caption misses it.
void clickChoice(QWidget &wizard, const QString &name) {
    auto *choice = wizard.findChild<QRadioButton *>(name);
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
}

// The wizard shows and stores paths with the platform's separators, so expected paths are
// converted the same way; where the separator is already a slash, the path comes back unchanged.
QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// One user action on the wizard.
struct Step {
    // Second picks the second choice on the page without leaving it, so a Next has to follow.
    // Folder and Type use the argument, in which "{}" becomes the test's folder; the other kinds
    // ignore it.
    enum Kind { Next, Back, Cancel, Second, Folder, Type } kind;
    QString argument = {};
};

// One row of the table: the files to start from, the steps to take and what must be seen
// afterwards. Empty messages, questions or storedFolder are checked as none, while an empty
// lineEdit leaves the destination unchecked.
struct WizardCase {
    const char *name;
    GameKind game;
    QStringList files; // made under the test's folder
    std::vector<Step> steps;
    // Taken in order, one for each question. A question beyond the last gets No or Cancel from the
    // prompter.
    std::deque<Answer> answers;
    int page;              // the page shown at the end; -1: the wizard has closed
    QStringList messages;  // shown, in order; "{}" stands for the test's folder
    QStringList questions; // the first line of each question asked
    QString storedFolder;  // under the game's backup key afterwards
    QString lineEdit = {}; // the destination shown at the end
};

class BackupWizardTest : public testing::Test {
protected:
    // The current folder belongs to the whole process, so the old one is kept and TearDown() puts
    // it back before dir is destroyed.
    void SetUp() override {
        clearSettings();
        previous = QDir::currentPath();
        QDir::setCurrent(dir.folder());
    }
    void TearDown() override { QDir::setCurrent(previous); }

    // Works on its own copy of the text. Only the folder put in for "{}" has native separators;
    // what follows it stays as written, so "{}/Backup" may need native() again before it is
    // compared with a path.
    QString expand(QString text) const { return text.replace(u"{}"_s, native(dir.folder())); }

    // Performs one step and returns when the wizard has handled it. Questions and messages are
    // answered or recorded by the prompter on the way, so no step has to wait for a box.
    void perform(BackupWizard &wizard, const Step &step) {
        const auto button = [&](const QString &name) {
            return wizard.findChild<QPushButton *>(name);
        };
        switch (step.kind) {
        case Step::Next:
            QTest::mouseClick(button(u"cmdNext"_s), Qt::LeftButton);
            break;
        case Step::Back:
            QTest::mouseClick(button(u"cmdBack"_s), Qt::LeftButton);
            break;
        case Step::Cancel:
            QTest::mouseClick(button(u"cmdCancel"_s), Qt::LeftButton);
            break;
        case Step::Second:
            clickChoice(wizard, u"optOption2"_s);
            break;
        case Step::Folder:
            // Moves the browser directly, without clicking through its folders one by one.
            wizard.findChild<FolderBrowser *>()->moveTo(expand(step.argument));
            break;
        case Step::Type: {
            auto *edit = wizard.findChild<QLineEdit *>(u"txtFolder"_s);
            // The field may hold a proposed default, which the typed text has to replace and not
            // extend.
            edit->clear();
            QTest::keyClicks(edit, expand(step.argument));
            break;
        }
        }
    }

    BankFolder dir;
    QString previous;
};

// How the read-only page begins when a.sdt and a.raw are the one pair found: the pair is listed
// once, without its extension.
const QString FoundA = u"SDT and RAW files were found for the following:\n\na\n\n"_s;

// Each row starts from cleared settings, an emptied folder and a new prompter and wizard, so rows
// can be added or moved without affecting one another.
TEST_F(BackupWizardTest, PagesFollowTheAnswersAndFolders) {
    // A backup counts only as a whole pair: with a.sdt, a.raw, b.sdt and c.raw the wizard finds a
    // and goes on to page 2, while b.sdt alone keeps it on page 1. A folder that looks like the
    // game's own raises a question, where No stays on page 1 and Yes goes on to 2. A refused
    // destination keeps page 4 and puts the default back in the field, so "{}/one/two" ends as
    // "{}/Backup". An accepted one is stored as typed, even with its last slash.
    const WizardCase cases[] = {
        {"have backups, one whole pair among strays",
         GameKind::Gta2,
         {u"a.sdt"_s, u"a.raw"_s, u"b.sdt"_s, u"c.raw"_s},
         {{Step::Next}, {Step::Folder, u"{}"_s}, {Step::Next}},
         {},
         2,
         {},
         {},
         {}},
        {"have backups, nothing in the folder",
         GameKind::Gta,
         {u"b.sdt"_s},
         {{Step::Next}, {Step::Folder, u"{}"_s}, {Step::Next}},
         {},
         1,
         {u"No backups were found in this folder. Make sure you have backed up both the SDT and "
          "the RAW files, and that they have not been renamed.\n\nTo have this Wizard backup the "
          "files for you, click OK now, then click Back, and answer 'No' to the question."_s},
         {},
         {}},
        {"have backups in the game's own audio folder, answer No",
         GameKind::Gta,
         {u"GTADATA/Audio/a.sdt"_s, u"GTADATA/Audio/a.raw"_s},
         {{Step::Next}, {Step::Folder, u"{}/GTADATA/Audio"_s}, {Step::Next}},
         {Answer::No},
         1,
         {},
         {u"This folder appears to be the one which contains the sound files actually used by "
          "GTA. The backup folder must be different from the GTA audio folder. Are you sure this "
          "is the folder which contains your backups?"_s},
         {}},
        {"GTA3 compares only the last folder, answer Yes",
         GameKind::Gta3,
         {u"backup/audio/a.sdt"_s, u"backup/audio/a.raw"_s},
         {{Step::Next}, {Step::Folder, u"{}/backup/audio"_s}, {Step::Next}},
         {Answer::Yes},
         2,
         {},
         {u"This folder appears to be the one which contains the sound files actually used by "
          "GTA3. The backup folder must be different from the GTA3 audio folder. Are you sure "
          "this is the folder which contains your backups?"_s},
         {}},
        {"have backups, read-only, finish stores the folder",
         GameKind::Gta2,
         {u"a.sdt"_s, u"a.raw"_s},
         {{Step::Next}, {Step::Folder, u"{}"_s}, {Step::Next}, {Step::Next}, {Step::Next}},
         {},
         -1,
         {},
         {},
         u"{}"_s},
        {"no backups, the game folder holds none",
         GameKind::Gta2,
         {},
         {{Step::Second}, {Step::Next}, {Step::Folder, u"{}"_s}, {Step::Next}},
         {},
         3,
         {u"The GTA2 sound files were not found in this folder. Make sure you select the AUDIO "
          "folder inside the DATA folder."_s},
         {},
         {}},
        {"no backups, the default destination is proposed",
         GameKind::Gta2,
         {u"a.sdt"_s, u"a.raw"_s},
         {{Step::Second}, {Step::Next}, {Step::Folder, u"{}"_s}, {Step::Next}},
         {},
         4,
         {},
         {},
         {},
         u"{}/Backup"_s},
        {"no backups, destination the same as the source",
         GameKind::Gta,
         {u"a.sdt"_s, u"a.raw"_s},
         {{Step::Second},
          {Step::Next},
          {Step::Folder, u"{}"_s},
          {Step::Next},
          {Step::Type, u"{}/"_s},
          {Step::Next}},
         {},
         4,
         {u"The backup folder must be different to your GTA audio folder. If you accept the "
          "default and click Next, the folder will automatically be created for you."_s},
         {},
         {},
         u"{}/Backup"_s},
        {"no backups, a destination two levels deep",
         GameKind::Gta,
         {u"a.sdt"_s, u"a.raw"_s},
         {{Step::Second},
          {Step::Next},
          {Step::Folder, u"{}"_s},
          {Step::Next},
          {Step::Type, u"{}/one/two"_s},
          {Step::Next}},
         {},
         4,
         {u"Cannot create more than one folder at once. Please create this folder yourself or "
          "accept the default."_s},
         {},
         {},
         u"{}/Backup"_s},
        {"no backups, copied and finished with the text as typed",
         GameKind::Gta3,
         {u"a.sdt"_s, u"a.raw"_s},
         {{Step::Second},
          {Step::Next},
          {Step::Folder, u"{}"_s},
          {Step::Next},
          {Step::Type, u"{}/copies/"_s},
          {Step::Next},
          {Step::Next}},
         {},
         -1,
         {},
         {},
         u"{}/copies/"_s},
        {"back from the destination rescans and proposes the default again",
         GameKind::Gta2,
         {u"a.sdt"_s, u"a.raw"_s, u"sub/x.sdt"_s, u"sub/x.raw"_s},
         {{Step::Second},
          {Step::Next},
          {Step::Folder, u"{}"_s},
          {Step::Next},
          {Step::Back},
          {Step::Folder, u"{}/sub"_s},
          {Step::Next}},
         {},
         4,
         {},
         {},
         {},
         u"{}/sub/Backup"_s},
        {"cancel on first start",
         GameKind::Gta2,
         {},
         {{Step::Next}, {Step::Cancel}},
         {},
         -1,
         {u"You can complete this Wizard later by selecting GTA2 Backup Wizard from the File "
          "menu."_s},
         {},
         {}},
    };
    for (const WizardCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The settings and the folder are shared by the whole table, so both are emptied before
        // each row. An earlier row may have left folders as well as files, and the two need
        // different calls.
        clearSettings();
        for (const QString &entry :
             QDir(dir.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            const QString path = dir.path(entry);
            QFileInfo(path).isDir() ? void(QDir(path).removeRecursively())
                                    : void(QFile::remove(path));
        }
        // Called once for each file because the folders can differ: "GTADATA/Audio/a.sdt" is split
        // into its folder and the name a.sdt.
        for (const QString &file : c.files)
            writeFilesHoldingTheirNames(QFileInfo(dir.path(file)).path(),
                                        {QFileInfo(file).fileName()});

        RecordingPrompter prompter;
        prompter.answers = c.answers;
        SettingsStore settings;
        BackupWizard wizard(wizardGameOf(c.game), settings, prompter);
        wizard.show();
        for (const Step &step : c.steps)
            perform(wizard, step);

        // A closed wizard counts as -1 whether it was finished or cancelled; the messages and the
        // stored folder tell the two apart.
        EXPECT_EQ(wizard.isVisible() ? int(wizard.flow().page()) : -1, c.page);
        QStringList shown;
        // The wizard's texts break lines with a carriage return and a line feed, the table's with
        // a line feed alone.
        for (const auto &[icon, text] : prompter.messages)
            shown.append(QString(text).replace(u"\r\n"_s, u"\n"_s));
        QStringList expected;
        for (const QString &text : c.messages)
            expected.append(expand(text));
        EXPECT_EQ(shown, expected);
        QStringList asked;
        // Cutting at the line feed leaves the carriage return at the end of the first line, which
        // trimmed() takes off. The lines after the first are not compared.
        for (const auto &question : prompter.questions)
            asked.append(question.text.split(u'\n').first().trimmed());
        EXPECT_EQ(asked, c.questions);
        // Rows that stop on a page or cancel have an empty storedFolder, so this also checks that
        // nothing is stored before the wizard is finished.
        EXPECT_EQ(settings.get(settings::backupDirOf(c.game)), expand(c.storedFolder));
        if (!c.lineEdit.isEmpty()) {
            EXPECT_EQ(wizard.findChild<QLineEdit *>(u"txtFolder"_s)->text(),
                      native(expand(c.lineEdit)));
        }
        // Finishing and cancelling both turn the first-start flag off, so every row that closes
        // the wizard must leave it at 0.
        if (c.page == -1) {
            EXPECT_EQ(settings.get(settings::runWizardOf(c.game)), u"0"_s);
        }
    }
}

// Follows the route of a user who already has backups through one wizard, from the first page to
// the last. Each click depends on the page the previous one reached, so the order of the blocks
// matters.
TEST_F(BackupWizardTest, PagesShowTheirControlsAndTexts) {
    writeFilesHoldingTheirNames(dir.folder(), {u"a.sdt"_s, u"a.raw"_s});
    RecordingPrompter prompter;
    SettingsStore settings;
    BackupWizard wizard(WizardGame::Gta2, settings, prompter);
    wizard.show();
    EXPECT_EQ(wizard.windowTitle(), u"GTA2 Backup Wizard"_s);
    // The picture down the left fills its side, whatever sizes the style's icons come in.
    for (const QLabel *label : wizard.findChildren<QLabel *>()) {
        if (!label->pixmap().isNull()) {
            // Measured in device-independent pixels, as the label's width is, so the screen's
            // scale does not matter. At least three quarters of the width must be covered: 75 for
            // a label 100 wide.
            EXPECT_GE(label->pixmap().deviceIndependentSize().width(), 0.75 * label->width());
        }
    }
    const auto visible = [&](const char *name) {
        return wizard.findChild<QWidget *>(QLatin1StringView(name))->isVisible();
    };
    // Looks for a label first and then for a button of that name, so one helper reads captions and
    // choices alike. One of the two must exist.
    const auto text = [&](const char *name) {
        auto *label = wizard.findChild<QLabel *>(QLatin1StringView(name));
        return label ? label->text().replace(u"\r\n"_s, u"\n"_s)
                     : wizard.findChild<QAbstractButton *>(QLatin1StringView(name))->text();
    };
    auto *back = wizard.findChild<QPushButton *>(u"cmdBack"_s);
    auto *next = wizard.findChild<QPushButton *>(u"cmdNext"_s);
    auto *cancel = wizard.findChild<QPushButton *>(u"cmdCancel"_s);

    EXPECT_EQ(text("lblMessage"),
              u"This Wizard will enable you to use the Restore commands in Sondrel. You will be "
              "able to restore the original GTA2 sounds individually or all at once.\n\nHave you "
              "already made backups of the original GTA2 sound files?"_s);
    EXPECT_EQ(text("optOption1"), u"Yes, I have"_s);
    EXPECT_TRUE(wizard.findChild<QRadioButton *>(u"optOption1"_s)->isChecked());
    EXPECT_FALSE(visible("dirFolder"));
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(next->isDefault());

    // The stored folder and the current folder are made different, so the folder shown on the next
    // page can only have come from the setting. It is saved after the wizard was made, which shows
    // that the setting is read on entering the page and not at the start.
    settings.save(settings::BackupDir2, native(dir.folder()));
    QDir::setCurrent(QDir::rootPath());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(text("lblMessage"), u"Select the folder in which these backups are stored."_s);
    EXPECT_TRUE(visible("dirFolder") && visible("drvDrive") && visible("lblFolder"));
    EXPECT_FALSE(visible("txtFolder") || visible("optOption1"));
    EXPECT_EQ(text("lblFolder"), native(dir.folder()));

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(text("lblMessage"), FoundA +
                                      u"These backups can be made read-only to prevent them from "
                                      "being modified. Do you want to make them read-only?"_s);
    EXPECT_EQ(text("optOption2"), u"No, leave them alone"_s);
    // Back returns to the stored folder, not the one chosen before.
    wizard.findChild<FolderBrowser *>()->moveTo(QDir::rootPath());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(text("lblFolder"), native(dir.folder()));

    // Back has put the browser on the stored folder again, so this Next finds the same pair and
    // returns to the read-only question, where the second choice leaves the files alone.
    QTest::mouseClick(next, Qt::LeftButton);
    clickChoice(wizard, u"optOption2"_s);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(text("lblMessage"), u"The Restore and Restore All commands can now be used to "
                                  "restore the original GTA2 sounds."_s);
    // The same button goes on and finishes; its caption changes but its name stays cmdNext.
    EXPECT_EQ(next->text(), u"&Finish"_s);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    // The backup stays writable because the second choice was taken.
    EXPECT_FALSE(isReadOnly(dir.path(u"a.sdt"_s)));
    // Esc does nothing once Cancel is disabled.
    QTest::keyClick(&wizard, Qt::Key_Escape);
    EXPECT_TRUE(wizard.isVisible());
    // Closing through Finish stores the flag, even though the read-only offer was declined.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(settings.get(settings::RunWizard2), u"0"_s);
}

// Takes the copying route with the proposed destination, then opens a second wizard on the same
// settings to cancel it.
TEST_F(BackupWizardTest, CopiedBanksAreReadOnlyAndTheFinishedPageSaysSo) {
    writeFilesHoldingTheirNames(dir.path(u"audio"_s), {u"bil.sdt"_s, u"bil.raw"_s});
    RecordingPrompter prompter;
    SettingsStore settings;
    // Turned off before the first wizard starts, as if an earlier run had completed it; the silent
    // Cancel at the end relies on it.
    settings.save(settings::RunWizard, u"0"_s);
    BackupWizard wizard(WizardGame::Gta, settings, prompter);
    wizard.show();
    clickChoice(wizard, u"optOption2"_s);
    auto *next = wizard.findChild<QPushButton *>(u"cmdNext"_s);
    QTest::mouseClick(next, Qt::LeftButton);
    wizard.findChild<FolderBrowser *>()->moveTo(dir.path(u"audio"_s));
    // The first of these clicks accepts the game's folder and proposes audio/Backup; the second
    // accepts that default and has copied the files by the time it returns.
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_TRUE(wizard.findChild<QLabel *>(u"lblMessage"_s)
                    ->text()
                    .startsWith(u"The GTA sound files have been backed up and made read-only. The "
                                "Restore"_s));
    // Each file was written with its own name as content, so reading "bil.raw" back shows that the
    // bytes were copied and not just the file made.
    EXPECT_EQ(readFileBytes(dir.path(u"audio/Backup/bil.raw"_s)), "bil.raw");
    EXPECT_TRUE(isReadOnly(dir.path(u"audio/Backup/bil.sdt"_s)));
    EXPECT_TRUE(isReadOnly(dir.path(u"audio/Backup/bil.raw"_s)));
    // The copies become read-only; the game's own files must stay writable, or the game's banks
    // could no longer be changed.
    EXPECT_FALSE(isReadOnly(dir.path(u"audio/bil.raw"_s)));
    // A later Cancel, with the first-start flag already 0, says nothing.
    BackupWizard again(WizardGame::Gta, settings, prompter);
    again.show();
    // Esc acts as Cancel while that button is enabled. With the flag unset, the same step shows
    // the message in the last row of the table above.
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(BackupWizardTest, ALargeCopyShowsItsProgressWithTheFilesName) {
    writeFilesHoldingTheirNames(dir.path(u"audio"_s), {u"sfx.sdt"_s});
    QFile raw(dir.path(u"audio/sfx.raw"_s));
    // resize() gives the file its length without writing any data: 40 << 20 is 41,943,040 bytes,
    // enough for the copy to show its progress. The .sdt beside it holds just a few bytes.
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly) && raw.resize(40 << 20));
    raw.close();
    RecordingPrompter prompter;
    SettingsStore settings;
    BackupWizard wizard(WizardGame::Gta3, settings, prompter);
    wizard.show();
    clickChoice(wizard, u"optOption2"_s);
    auto *next = wizard.findChild<QPushButton *>(u"cmdNext"_s);
    QTest::mouseClick(next, Qt::LeftButton);
    wizard.findChild<FolderBrowser *>()->moveTo(dir.path(u"audio"_s));
    QTest::mouseClick(next, Qt::LeftButton);

    QStringList labels;
    QTimer watch;
    // The copy runs inside the mouse click below, so the dialog can be seen only from an event
    // handled meanwhile. A timer of 0 ms fires whenever the copy lets events run, and a label
    // already in the list is not added again.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (const auto *progress : wizard.findChildren<QProgressDialog *>()) {
            if (progress->isVisible() && !labels.contains(progress->labelText()))
                labels.append(progress->labelText());
        }
    });
    watch.start(0);
    QTest::mouseClick(next, Qt::LeftButton);
    watch.stop();
    // One label is expected, the destination path of the large file; the small .sdt must not
    // appear.
    EXPECT_EQ(labels, QStringList{native(dir.path(u"audio/Backup/sfx.raw"_s))});
    EXPECT_EQ(QFileInfo(dir.path(u"audio/Backup/sfx.raw"_s)).size(), 40 << 20);
    // The dialog must be deleted after the copy, not just hidden, or it would still be found as a
    // child of the wizard.
    EXPECT_TRUE(wizard.findChildren<QProgressDialog *>().isEmpty());
}

// San Andreas's wizard takes the whole audio folder, or a backup laid out as one.
TEST_F(BackupWizardTest, SanAndreasCopiesTheAudioFolderWholeOrRegistersABackupOfIt) {
    // The blocks below share this source folder, the settings and the prompter, and run in order:
    // the first makes the backup in saved, the second tries to overwrite it and the third
    // registers it. Messages and questions add up across them unless cleared.
    SaFolderFixture sa;
    const QString audio =
        sa.write({u"FEET"_s, u"GENRL"_s}, {{1, {{300, -1, 22050, 0}}}, {0, {{50}, {60}}}}, {1000});
    const QString saved = dir.path(u"saved"_s);
    RecordingPrompter prompter;
    SettingsStore settings;
    const auto text = [](BackupWizard &wizard) {
        return wizard.findChild<QLabel *>(u"lblMessage"_s)->text().replace(u"\r\n"_s, u"\n"_s);
    };
    const auto walk = [&](BackupWizard &wizard, const std::vector<Step> &steps) {
        for (const Step &step : steps)
            perform(wizard, step);
    };
    {
        BackupWizard wizard(WizardGame::SanAndreas, settings, prompter);
        wizard.show();
        EXPECT_EQ(wizard.windowTitle(), u"San Andreas Backup Wizard"_s);
        // A folder of other files is not the game's.
        walk(wizard, {{Step::Second}, {Step::Next}, {Step::Folder, u"{}"_s}, {Step::Next}});
        // The refused folder leaves the wizard on the same page, so the next move and Next try
        // again without going back.
        EXPECT_EQ(wizard.flow().page(), BackupWizardFlow::GameFolder);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].second,
                  u"The San Andreas sound files were not found in this folder. Make sure you "
                  "select the AUDIO folder."_s);
        wizard.findChild<FolderBrowser *>()->moveTo(audio);
        walk(wizard, {{Step::Next}});
        EXPECT_EQ(text(wizard), u"The paks and the three .dat files of a San Andreas audio folder "
                                "were found:\n\nBankLkup.dat, FEET, GENRL, PakFiles.dat, "
                                "BankSlot.dat\n\nEnter a folder to backup these files to. If you "
                                "don't know where to backup to, just accept the default below and "
                                "click Next."_s);
        EXPECT_EQ(wizard.findChild<QLineEdit *>(u"txtFolder"_s)->text(),
                  native(audio + u"/Backup"_s));
        // Replaces the proposed Backup folder inside the audio folder with one outside it, then
        // copies on Next.
        walk(wizard, {{Step::Type, saved}, {Step::Next}});
        ASSERT_EQ(wizard.flow().page(), BackupWizardFlow::Finished);
        EXPECT_TRUE(text(wizard).startsWith(
            u"The San Andreas sound files have been backed up and made read-only. The Restore"_s));
        // Both trees must list the same, so the SFX and CONFIG folders have to be kept and not
        // flattened into one.
        EXPECT_EQ(filesBelow(saved), filesBelow(audio));
        EXPECT_TRUE(isReadOnly(saved + u"/SFX/GENRL"_s));
        EXPECT_TRUE(isReadOnly(saved + u"/CONFIG/BankLkup.dat"_s));
        walk(wizard, {{Step::Next}});
        // Checked after the finishing click, which is when the folder is stored.
        EXPECT_EQ(settings.get(settings::BackupDirSA), saved);
    }
    {
        // The same copy again: one question, and a read-only backup is left whole, on the page.
        BackupWizard wizard(WizardGame::SanAndreas, settings, prompter);
        wizard.show();
        // Yes to overwriting gets past the question, so the refusal that follows comes from the
        // read-only file itself.
        prompter.answers = {Answer::Yes};
        walk(wizard, {{Step::Second},
                      {Step::Next},
                      {Step::Folder, audio},
                      {Step::Next},
                      {Step::Type, saved},
                      {Step::Next}});
        EXPECT_EQ(wizard.flow().page(), BackupWizardFlow::Destination);
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_TRUE(prompter.questions[0].text.startsWith(u"The file '"_s));
        // Takes the last message because the one from the first block is still recorded.
        EXPECT_EQ(prompter.messages.back().second, u"The file '"_s +
                                                       native(saved + u"/CONFIG/BankLkup.dat"_s) +
                                                       u"' is read-only."_s);
        // The typed folder stays in the field after a failed copy, unlike a destination refused
        // beforehand, which is replaced with the default.
        EXPECT_EQ(wizard.findChild<QLineEdit *>(u"txtFolder"_s)->text(), saved);
        EXPECT_EQ(filesBelow(saved), filesBelow(audio));
    }
    {
        // A backup made before is found as a folder, and one that does not fit the layout says
        // which file is wrong (this one named as the game's own folder is, after a question);
        // San Andreas's wizard has no first start, so Cancel says nothing.
        SaFolderFixture broken;
        broken.write({u"GENRL"_s}, {{0, {{50}}}});
        QFile lookup(broken.config(u"BankLkup.dat"_s));
        // Cuts the lookup file to 5 bytes, so the folder still has the right files but one of them
        // no longer fits the layout.
        ASSERT_TRUE(lookup.resize(5));
        // Emptied so that the check after Cancel can tell that nothing was stored; the first block
        // left saved here.
        settings.save(settings::BackupDirSA, QString());
        prompter.messages.clear();
        // Answers the question about the game's own folder. With No the wizard would stay on the
        // page without reading the files, and the message about BankLkup.dat would not come.
        prompter.answers = {Answer::Yes};
        BackupWizard wizard(WizardGame::SanAndreas, settings, prompter);
        wizard.show();
        walk(wizard, {{Step::Next}, {Step::Folder, broken.audio()}, {Step::Next}});
        EXPECT_EQ(wizard.flow().page(), BackupWizardFlow::BackupsFolder);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.messages[0].second.contains(u"BankLkup.dat"_s))
            << prompter.messages[0].second.toStdString();
        // The good backup is accepted from the page the broken one was refused on. The scripted
        // answer is used up, so a question about this folder would get No and keep the wizard
        // there.
        walk(wizard, {{Step::Folder, saved}, {Step::Next}});
        EXPECT_EQ(wizard.flow().page(), BackupWizardFlow::ReadOnlyChoice);
        walk(wizard, {{Step::Cancel}});
        EXPECT_FALSE(wizard.isVisible());
        // Still the one message about the broken file: Cancel added none.
        EXPECT_EQ(prompter.messages.size(), 1u);
        // Cancelling on the read-only page drops the folder just accepted, and the flag read below
        // keeps its 1.
        EXPECT_EQ(settings.get(settings::BackupDirSA), QString());
        EXPECT_EQ(settings.get(settings::RunWizard3), u"1"_s);
    }
}

} // namespace
} // namespace sondrel
