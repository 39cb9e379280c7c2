/*
 * Runs the real modal choosers and answers them from inside their own event loops. A choose call
 * blocks until its dialog closes, so each test queues a zero-delay timer first; it fires once the
 * dialog is up, fills it in and accepts it. What the timers see comes back through locals captured
 * by reference, which outlive them because the call returns last.
 */
#include "ui/file_chooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Types a name into the open save chooser and accepts it.
void answerChooser(const QString &name) {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    dialog->selectFile(name);
    QMetaObject::invokeMethod(dialog, "accept"); // as the Save button does
}

TEST(SaveChooser, InsistsOnAFolderThatExists) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"no/such/folder/x.wav"_s);
    const QString good = dir.filePath(u"x.wav"_s);
    QString warning;
    // The chooser, then the warning, then the chooser again.
    QTimer::singleShot(0, [&] {
        answerChooser(missing);
        // Queued after accept has returned, so it fires in the loop of the next dialog, the
        // warning. The innermost timer reaches the second chooser the same way.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            warning = box->text();
            box->accept();
            QTimer::singleShot(0, [&] { answerChooser(good); });
        });
    });
    QtFileChooser chooser;
    const auto chosen =
        chooser.chooseSaveFile(u"Export"_s, dir.path(), u"x.wav"_s, u"Wave Files (*.wav)"_s);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, good);
    EXPECT_EQ(warning, noSuchFolderMessage(missing));
    EXPECT_TRUE(warning.contains(QDir::toNativeSeparators(dir.filePath(u"no/such/folder"_s))));
}

TEST(FolderChooserWithTick, ShowsTheTickAsGivenAndGivesBackWhatTheUserLeft) {
    QTemporaryDir dir;
    for (const bool given : {false, true}) {
        QString shownText;
        // Starts as the opposite of the expected value, so the check below fails if the timer
        // never read the box.
        bool shownTicked = !given;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto *box = dialog->findChild<QCheckBox *>(u"chooserTick"_s);
            ASSERT_TRUE(box);
            shownText = box->text();
            shownTicked = box->isChecked();
            EXPECT_TRUE(box->isVisible());
            // Flips the tick, so a result that merely echoed the given value would fail: given
            // false must come back true.
            box->click();
            dialog->selectFile(dir.path());
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QtFileChooser chooser;
        const auto chosen =
            chooser.chooseFolderWithTick(u"Export All"_s, dir.path(), u"&Only"_s, given);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(shownText, u"&Only"_s);
        EXPECT_EQ(shownTicked, given);
        EXPECT_EQ(QDir(chosen->folder), QDir(dir.path()));
        EXPECT_EQ(chosen->ticked, !given);
    }
}

} // namespace

} // namespace sondrel
