/*
 * Renames sounds through the Describe dialog and follows the new name to the list, the user's
 * description file, the export's proposed file name and a reopened bank. Shipped names come from a
 * file in the program folder, while the user's names go to userDescriptionFolder() and are laid
 * over them. The fixture's describe() queues its answer before it opens the dialog, since the
 * command does not return until the dialog is closed.
 */
#include "bank/user_descriptions.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class DescribeCommand : public WindowTest {
protected:
    // The user's folder is not one of the fixture's temporary ones, so it is cleared before and
    // after each test; otherwise a saved name would show up in the next bil.sdt.
    DescribeCommand() { QDir(userDescriptionFolder()).removeRecursively(); }
    ~DescribeCommand() override { QDir(userDescriptionFolder()).removeRecursively(); }

    void openBank() {
        program.write(u"bil.sdf"_s, "Engine\r\nHorn\r\nSiren\r\n");
        open(games.writeBank(u"bil.sdt"_s, backToBack({100, 200, 300})));
        // Auto Play starts switched on; this turns it off so that clicking a row plays nothing.
        trigger(commands().mnuPlayAutoPlay);
    }
    // Answers the Describe dialog with text, or cancels it when there is none.
    void describe(const std::optional<QString> &text, bool byKey = false) {
        // Stays null when no dialog opened, which lets a test tell that from a dialog showing a
        // name.
        QString shown;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->textValue();
            if (text) {
                dialog->findChild<QLineEdit *>()->setText(*text);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        if (byKey) {
            list()->setFocus();
            QTest::keyClick(list(), Qt::Key_F2);
        } else {
            trigger(commands().mnuSoundDescribe);
        }
        lastShown = shown;
    }
    QString lastShown;
};

TEST_F(DescribeCommand, F2NamesTheSoundInTheListTheFileAndTheExport) {
    openBank();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // Describe needs a selected sound, and none is selected right after opening.
    EXPECT_FALSE(commands().mnuSoundDescribe->isEnabled());
    clickRow(1);
    describe(u"Car horn, long"_s, true);
    EXPECT_EQ(lastShown, u"Horn"_s);
    EXPECT_EQ(cell(1, 0), u"Car horn, long"_s);
    const QString userFile = QDir(userDescriptionFolder()).filePath(u"bil.sdf"_s);
    // Line n names sound n. Sound 1 has no user name, so its line is empty and keeps the place for
    // sound 2; nothing is written for sound 3.
    EXPECT_EQ(readFileBytes(userFile), "\r\nCar horn, long\r\n");

    chooser.files.push_back(games.path(u"out.wav"_s));
    trigger(commands().mnuSoundExport);
    EXPECT_EQ(chooser.proposedNames.constLast(), u"Car horn, long"_s);

    // Cancelled: nothing changes.
    describe(std::nullopt);
    EXPECT_EQ(cell(1, 0), u"Car horn, long"_s);

    // Read over the shipped names the next time the bank opens.
    trigger(commands().mnuFileClose);
    open(games.path(u"bil.sdt"_s));
    EXPECT_EQ(cell(0, 0), u"Engine"_s);
    EXPECT_EQ(cell(1, 0), u"Car horn, long"_s);

    // An empty name gives the shipped one back.
    clickRow(1);
    // This is an optional holding an empty string, so the dialog is accepted with no text.
    // std::nullopt would cancel it instead.
    describe(QString());
    EXPECT_EQ(cell(1, 0), u"Horn"_s);
}

TEST_F(DescribeCommand, AFileThatCannotBeWrittenIsReportedAndNothingChanges) {
    openBank();
    // A file where the user's folder should be.
    QDir().mkpath(QFileInfo(userDescriptionFolder()).path());
    // With a plain file at that path the folder cannot be created, so saving must fail. Its parent
    // has to exist first for the file to be opened.
    QFile blocker(userDescriptionFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    clickRow(0);
    describe(u"Motor"_s);
    EXPECT_EQ(cell(0, 0), u"Engine"_s);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"File error"_s);
    // The destructor's removeRecursively deals with a folder and would leave this file behind.
    QFile::remove(userDescriptionFolder());
}

} // namespace

} // namespace sondrel
