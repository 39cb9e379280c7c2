/*
 * Checks the modal dialog that asks for a backup folder, through chooseBackupFolder() and the
 * dialog's own widgets. Each test hands runDialog a function that works the open dialog and closes
 * it, then checks the folder returned. The fixture makes a small folder tree and the current
 * folder inside it, which is where the dialog starts.
 */
#include "ui/backup_folder_dialog.h"

#include "support/scripted_prompter.h"
#include "ui/folder_browser.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sondrel {
namespace {

// Runs the dialog modally; act() is called once it is shown and must close it.
template <typename Act>
std::optional<QString> runDialog(WindowPrompter &prompter, GameKind game, Act act) {
    // Set before the call below, which blocks until the dialog closes; the timer fires inside the
    // dialog's own event loop. The captures by reference hold because this function is still
    // waiting then.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<BackupFolderDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    return chooseBackupFolder(prompter, game, nullptr);
}

// Opens the entry whose text, less its indent, is the name.
void openEntry(FolderList &list, const QString &name) {
    // Matching on the end skips the indent, but it also matches a longer name with the same
    // ending. The first match is opened, so the name must not end an entry higher up.
    const auto items = list.findItems(name, Qt::MatchEndsWith);
    ASSERT_FALSE(items.isEmpty()) << name.toStdString();
    list.setCurrentItem(items.first());
    QTest::keyClick(&list, Qt::Key_Return);
}

class BackupFolderDialogTest : public testing::Test {
protected:
    void SetUp() override {
        QDir(root.path()).mkpath(u"games/gta2/backup"_s);
        QDir(root.path()).mkpath(u"games/other"_s);
        // Kept so that TearDown can leave the temporary folder before root deletes it.
        previous = QDir::currentPath();
        QDir::setCurrent(root.filePath(u"games"_s));
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QString native(const QString &relative) const {
        return QDir::toNativeSeparators(root.filePath(relative));
    }

    QTemporaryDir root;
    QString previous;
    RecordingPrompter prompter;
};

TEST_F(BackupFolderDialogTest, PromptNamesTheGame) {
    for (const auto &[game, text] :
         {std::pair{GameKind::Gta,
                    u"Select the folder which contains the original GTA sound files:"_s},
          std::pair{GameKind::Gta2,
                    u"Select the folder which contains the original GTA2 sound files:"_s}}) {
        QString shown;
        runDialog(prompter, game, [&](BackupFolderDialog &dialog) {
            // Copied while the dialog is open, since it is out of reach once runDialog returns.
            shown = dialog.findChild<QLabel *>(u"lblBackup"_s)->text();
            dialog.reject();
        });
        EXPECT_EQ(shown, text);
    }
}

TEST_F(BackupFolderDialogTest, StartsAtTheCurrentFolderAndOkGivesTheOpenedFolder) {
    QString startLine;
    QString afterOpening;
    const auto chosen = runDialog(prompter, GameKind::Gta2, [&](BackupFolderDialog &dialog) {
        auto *line = dialog.findChild<QLabel *>(u"lblFolder"_s);
        auto *list = dialog.findChild<FolderList *>(u"dirBackup"_s);
        // Read before any entry is opened, so it shows the start folder.
        startLine = line->text();
        openEntry(*list, u"gta2"_s);
        openEntry(*list, u"backup"_s);
        afterOpening = line->text();
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
    });
    EXPECT_EQ(startLine, native(u"games"_s));
    EXPECT_EQ(afterOpening, native(u"games/gta2/backup"_s));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, native(u"games/gta2/backup"_s));
    // A folder's path comes back without a closing separator, so a caller adding a file name must
    // add one.
    EXPECT_FALSE(chosen->endsWith(QDir::separator()));
}

TEST_F(BackupFolderDialogTest, ParentsAreListedAboveAndCanBeOpened) {
    const auto chosen = runDialog(prompter, GameKind::Gta, [&](BackupFolderDialog &dialog) {
        auto *list = dialog.findChild<FolderList *>(u"dirBackup"_s);
        openEntry(*list, u"other"_s);
        // From games/other, the entry with the temporary folder's own name is two levels up, so
        // opening it leads out of the start folder to root.
        openEntry(*list, QDir(root.path()).dirName());
        dialog.accept();
    });
    EXPECT_EQ(chosen, std::optional(QDir::toNativeSeparators(root.path())));
}

// The button, Escape and closing the window must each give an empty optional, not an empty path.
TEST_F(BackupFolderDialogTest, CancelAndEscapeGiveNothing) {
    EXPECT_FALSE(runDialog(prompter, GameKind::Gta, [](BackupFolderDialog &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdCancel"_s), Qt::LeftButton);
    }));
    EXPECT_FALSE(runDialog(prompter, GameKind::Gta, [](BackupFolderDialog &dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    EXPECT_FALSE(
        runDialog(prompter, GameKind::Gta, [](BackupFolderDialog &dialog) { dialog.close(); }));
}

TEST_F(BackupFolderDialogTest, AnUnreadableDriveSaysSoAndGoesBackToTheStartDrive) {
    QString lineAfter;
    QString driveAfter;
    const auto chosen = runDialog(prompter, GameKind::Gta, [&](BackupFolderDialog &dialog) {
        auto *drives = dialog.findChild<DriveList *>(u"drvBackup"_s);
        auto *list = dialog.findChild<FolderList *>(u"dirBackup"_s);
        // The start folder's volume, a readable one, and one that is gone.
        drives->setVolumes(
            {{root.path(), {}}, {QDir::rootPath(), {}}, {root.filePath(u"gone"_s), {}}});
        drives->selectVolumeOf(list->path());
        auto *browser = dialog.findChild<FolderBrowser *>();
        // Started again once the new volumes are in, so that the first of them is the start drive.
        browser->start(QDir::currentPath());
        // The first two volumes both hold the start folder. The key presses below count from index
        // 0, so the test stops here if another one is selected.
        ASSERT_EQ(drives->currentIndex(), 0);
        QTest::keyClick(drives, Qt::Key_Down); // the readable root
        EXPECT_EQ(list->path(), QDir::toNativeSeparators(QDir::rootPath()));
        QTest::keyClick(drives, Qt::Key_Down); // the missing one
        lineAfter = dialog.findChild<QLabel *>(u"lblFolder"_s)->text();
        driveAfter = drives->selectedRoot();
        dialog.accept();
    });
    // Stops the test before messages[0] is read from an empty list.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].first, MessageIcon::Exclamation);
    EXPECT_EQ(prompter.messages[0].second, u"Drive is unavailable"_s);
    // The return is to the first volume and to games within it, not to the readable root selected
    // just before the failure.
    EXPECT_EQ(driveAfter, root.path());
    EXPECT_EQ(lineAfter, native(u"games"_s));
    EXPECT_EQ(chosen, std::optional(native(u"games"_s)));
}

} // namespace
} // namespace sondrel
