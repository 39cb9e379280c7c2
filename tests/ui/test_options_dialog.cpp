/*
 * Drives OptionsDialog as a user would, by clicking, typing and pressing keys on widgets looked up
 * by object name, and then reads the outcome from the widgets, values() and result(). The fixture
 * hands the dialog a scripted file chooser and a callback for backup folders, so a test decides
 * what each browse returns. Its tests load an OptionsValues with setValues() before they act. The
 * About box test at the end builds its own box and shares nothing with them.
 */
#include "ui/options_dialog.h"

#include "support/scripted_prompter.h"
#include "ui/about_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {

namespace {

class OptionsDialogTest : public testing::Test {
protected:
    // The callback notes the game number it is asked for and returns whatever backupAnswer holds
    // at that moment, so a test can change the answer between two clicks.
    OptionsDialogTest()
        : dialog(chooser, [this](int game) -> std::optional<QString> {
              backupGames.push_back(game);
              return backupAnswer;
          }) {}

    // A name or type that matches no widget records a failure and gives null. EXPECT is used
    // because ASSERT cannot leave a function that returns a value.
    template <typename T> T *child(const QString &name) {
        T *widget = dialog.findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QLineEdit *text(const QString &name) { return child<QLineEdit>(name); }
    QRadioButton *choice(const QString &name) { return child<QRadioButton>(name); }
    void click(const QString &button) { child<QPushButton>(button)->click(); }

    ScriptedChooser chooser;
    std::vector<int> backupGames;
    // Empty stands for a cancelled browse, and each test starts with it empty.
    std::optional<QString> backupAnswer;
    // Declared last because members are built in order and destroyed in reverse: the chooser and
    // the backup members exist before the dialog and outlive it.
    OptionsDialog dialog;
};

TEST_F(OptionsDialogTest, ShowsTheValuesGivenAndEnablesTheEditorTextOnlyForAnExternalEditor) {
    EXPECT_EQ(dialog.windowTitle(), u"Options"_s);
    OptionsValues values;
    dialog.setValues(values);
    EXPECT_TRUE(choice(u"optDefault"_s)->isChecked());
    EXPECT_TRUE(choice(u"optOpen"_s)->isChecked());
    EXPECT_FALSE(text(u"txtEditor"_s)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"cmdEditor"_s)->isEnabled());

    EXPECT_FALSE(child<QCheckBox>(u"chkWriteLoopPoints"_s)->isChecked());
    // Filled by position, so the order of the fields in OptionsValues matters here. The texts all
    // differ, so two swapped fields would fail the comparison with values() below.
    values = {u"/b1"_s, u"/b2"_s, u"/b3"_s, u"/g1"_s,
              u"/g2"_s, true,     u"/ed"_s, DoubleClickChoice::PlayLoop,
              true};
    dialog.setValues(values);
    EXPECT_EQ(child<QCheckBox>(u"chkWriteLoopPoints"_s)->text(),
              u"Write loop points into exported WAV files"_s);
    EXPECT_TRUE(child<QCheckBox>(u"chkWriteLoopPoints"_s)->isChecked());
    EXPECT_EQ(text(u"txtBackup(0)"_s)->text(), u"/b1"_s);
    EXPECT_EQ(text(u"txtProgram(1)"_s)->text(), u"/g2"_s);
    EXPECT_TRUE(choice(u"optExternal"_s)->isChecked());
    EXPECT_TRUE(choice(u"optPlayLoop"_s)->isChecked());
    EXPECT_TRUE(text(u"txtEditor"_s)->isEnabled());
    EXPECT_EQ(dialog.values(), values);

    choice(u"optDefault"_s)->click();
    EXPECT_FALSE(text(u"txtEditor"_s)->isEnabled());
    // The editor's path is kept even when the default program is chosen.
    EXPECT_EQ(dialog.values().EditorProgram, u"/ed"_s);
    choice(u"optExternal"_s)->click();
    EXPECT_TRUE(child<QPushButton>(u"cmdEditor"_s)->isEnabled());
}

TEST_F(OptionsDialogTest, TypedTextsComeBackExactly) {
    dialog.setValues({});
    // Neither the backslash nor the forward slashes of the next path may be converted on the way
    // through values().
    QTest::keyClicks(text(u"txtBackup(0)"_s), uR"(D:\Backups)"_s);
    QTest::keyClicks(text(u"txtProgram(0)"_s), u"/games/GTA/gta.exe"_s);
    choice(u"optPlay"_s)->click();
    const OptionsValues values = dialog.values();
    EXPECT_EQ(values.BackupDir, uR"(D:\Backups)"_s);
    EXPECT_EQ(values.GTAProgFile, u"/games/GTA/gta.exe"_s);
    EXPECT_EQ(values.doubleClick, DoubleClickChoice::PlaySound);
}

TEST_F(OptionsDialogTest, ProgramBrowseStartsAtTheTextAndKeepsItOnCancel) {
    // The fourth value fills txtProgram(0), the fifth txtProgram(1) and the seventh txtEditor. One
    // file is scripted for three browses, so the second and third end as cancelled.
    dialog.setValues({{}, {}, {}, u"/games/gta/old.exe"_s, {}, true, u"/usr/bin/ed"_s, {}});
    chooser.files = {u"/games/gta/new.exe"_s};
    click(u"cmdProgram(0)"_s);
    EXPECT_EQ(chooser.folders.value(0), u"/games/gta/old.exe"_s);
    EXPECT_TRUE(chooser.filters.value(0).startsWith(u"Programs ("_s));
    // Two semicolons separate the filters in a Qt file dialog, so this checks that a second filter
    // follows the one for programs.
    EXPECT_TRUE(chooser.filters.value(0).contains(u";;All files ("_s));
    EXPECT_EQ(text(u"txtProgram(0)"_s)->text(), u"/games/gta/new.exe"_s);

    click(u"cmdProgram(1)"_s); // cancelled
    click(u"cmdEditor"_s);     // cancelled
    EXPECT_EQ(text(u"txtProgram(1)"_s)->text(), QString());
    EXPECT_EQ(text(u"txtEditor"_s)->text(), u"/usr/bin/ed"_s);
    // Index 2 is the third browse, the editor's: it too starts at the path already in its field.
    EXPECT_EQ(chooser.folders.value(2), u"/usr/bin/ed"_s);
}

TEST_F(OptionsDialogTest, BackupBrowseAsksForTheFramesGame) {
    dialog.setValues({u"/old"_s, {}, u"/old3"_s, {}, {}, false, {}, {}});
    click(u"cmdBackup(0)"_s); // cancelled
    EXPECT_EQ(text(u"txtBackup(0)"_s)->text(), u"/old"_s);
    EXPECT_EQ(text(u"txtBackup(2)"_s)->text(), u"/old3"_s);
    backupAnswer = u"/backups/gta2/"_s;
    click(u"cmdBackup(1)"_s);
    EXPECT_EQ(text(u"txtBackup(1)"_s)->text(), u"/backups/gta2/"_s);
    backupAnswer = u"/backups/gta3/"_s;
    click(u"cmdBackup(2)"_s);
    EXPECT_EQ(dialog.values().BackupDir3, u"/backups/gta3/"_s);
    // The buttons count from 0 but the games from 1, so cmdBackup(0) asks for game 1. The
    // cancelled browse is in the list as well, since the callback notes the game before it
    // answers.
    EXPECT_EQ(backupGames, (std::vector<int>{1, 2, 3}));
}

TEST_F(OptionsDialogTest, LockedSoundEditorCannotChange) {
    // The external editor is chosen on purpose: without the lock that choice would enable the text
    // and its button.
    const OptionsValues values{{}, {}, {}, {}, {}, true, u"/ed"_s, DoubleClickChoice::Nothing};
    dialog.setValues(values);
    dialog.setSoundEditorLocked(true);
    for (const QString &name : {u"optDefault"_s, u"optExternal"_s})
        EXPECT_FALSE(choice(name)->isEnabled());
    EXPECT_FALSE(text(u"txtEditor"_s)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"cmdEditor"_s)->isEnabled());
    EXPECT_TRUE(choice(u"optPlay"_s)->isEnabled());
    // A double click on a free choice would pick it and accept the dialog. On the locked one it
    // must do neither, so the result stays at Rejected, the value a new QDialog starts with.
    QTest::mouseDClick(choice(u"optDefault"_s), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.values(), values);
}

TEST_F(OptionsDialogTest, DoubleClickOnAChoicePicksItAndConfirms) {
    dialog.setValues({});
    // Shown first, or the check that the dialog is no longer visible would pass without the double
    // click doing anything.
    dialog.show();
    QTest::mouseDClick(choice(u"optPlay"_s), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.values().doubleClick, DoubleClickChoice::PlaySound);
}

TEST_F(OptionsDialogTest, EnterConfirmsAndEscCancels) {
    dialog.setValues({});
    dialog.show();
    QTest::keyClick(text(u"txtBackup(0)"_s), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting hid the dialog, so it is shown again before Escape is tried.
    dialog.show();
    QTest::keyClick(text(u"txtBackup(0)"_s), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(OptionsDialogTest, TheHistoryLimitShowsInMegabytesAndKeepsItsBytesUntilChanged) {
    auto *limit = child<QSpinBox>(u"updHistoryLimit"_s);
    dialog.setValues({});
    EXPECT_EQ(limit->value(), 2048) << "2 GB by default";
    EXPECT_EQ(limit->suffix(), u" MB"_s);
    OptionsValues values;
    values.historyLimit = 1000; // a hand-edited limit below 1 MB
    dialog.setValues(values);
    EXPECT_EQ(limit->value(), 1);
    // The box can show whole megabytes only, so 1,000 bytes appear as 1 MB. Reading the values
    // back must not turn them into 1,048,576 bytes while the user has left the box alone.
    EXPECT_EQ(dialog.values().historyLimit, 1000);
    limit->setFocus();
    // With the old number selected, the typed digits replace it instead of joining it.
    limit->selectAll();
    QTest::keyClicks(limit, u"300"_s);
    // 300 MB is 314,572,800 bytes. The limit needs 64 bits: the default of 2,048 MB is
    // 2,147,483,648 bytes, one more than a signed 32-bit number holds.
    EXPECT_EQ(dialog.values().historyLimit, qint64(300) << 20);
}

TEST(AboutBoxTest, ShowsNameVersionDescriptionProjectAndLicence) {
    AboutBox box;
    EXPECT_EQ(box.windowTitle(), u"About Sondrel"_s);
    EXPECT_EQ(box.findChild<QLabel *>(u"lblTitle"_s)->text(), u"Sondrel"_s);
    EXPECT_EQ(box.findChild<QLabel *>(u"lblVersion"_s)->text(), u"Version 4.0"_s);
    EXPECT_FALSE(box.findChild<QLabel *>(u"lblDescription"_s)->text().isEmpty());
    EXPECT_FALSE(box.findChild<QLabel *>(u"picIcon"_s)->pixmap().isNull());
    EXPECT_EQ(box.findChild<QLabel *>(u"lblProject"_s)->text(), u"The Sondrel project"_s);
    auto *licence = box.findChild<QLineEdit *>(u"txtLicence"_s);
    EXPECT_TRUE(licence->isReadOnly());
    EXPECT_TRUE(licence->text().contains(u"General Public License"_s));
    // No address that cannot be written to.
    for (const QLineEdit *line : box.findChildren<QLineEdit *>())
        EXPECT_FALSE(line->text().contains(u'@'));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // The first key closes the box, so it is shown anew for the second.
        box.show();
        QTest::keyClick(&box, key);
        EXPECT_FALSE(box.isVisible()) << key;
    }
}

} // namespace

} // namespace sondrel
