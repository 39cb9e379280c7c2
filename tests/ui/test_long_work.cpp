/*
 * Checks that runInBackground runs a callable off the calling thread and returns when it has
 * ended, and how the ProgressDialog behaves meanwhile. The work reports through a Progress and
 * asks through a Prompter handed to it, while a RecordingPrompter on the window's side gives
 * scripted answers. The call blocks its test, so what must happen during the work is arranged
 * beforehand, by a timer or the prompter's hook, or is queued from the work to the application's
 * thread. Results land in locals that are checked after the return.
 */
#include "ui/long_work.h"

#include "support/scripted_prompter.h"
#include "ui/progress_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

// A dialog that exists but is hidden counts as none, since the tests ask what the user sees.
ProgressDialog *openDialog() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<ProgressDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Counts bytes until it is cancelled, as a long rewrite would.
void countUntilCancelled(Progress &progress, std::atomic<bool> &sawCancel) {
    progress.setItem(u"Door open"_s);
    // A million rounds of at least 100 microseconds take 100 seconds or more, so the loop does not
    // run out before a cancel arrives. sawCancel is set on the cancel path alone.
    for (qint64 done = 0; done < 1'000'000'000; done += 1000) {
        progress.setBytes(done, 1'000'000'000);
        if (progress.cancelled()) {
            sawCancel = true;
            return;
        }
        QThread::usleep(100);
    }
}

TEST(LongWork, DialogShowsTheSoundAndBytesAndCancelStopsTheWork) {
    QWidget window;
    window.show();
    RecordingPrompter prompter;
    std::atomic<bool> sawCancel{false};
    QString itemText;
    QString bytesText;
    int windowTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++windowTicks; });
    ticker.start(10);
    // Fires once runInBackground lets events through, as nothing after that call runs before the
    // work has ended.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(openDialog() != nullptr);
        ProgressDialog *dialog = openDialog();
        // Waits for a count above zero, so the texts saved next come from the work's own reports.
        QTRY_VERIFY(!dialog->findChild<QLabel *>(u"lblBytes"_s)->text().startsWith(u"0 of"_s));
        itemText = dialog->findChild<QLabel *>(u"lblItem"_s)->text();
        bytesText = dialog->findChild<QLabel *>(u"lblBytes"_s)->text();
        // Cancelled only once the window's timer has had time to tick while the work runs, so a
        // fast machine's work cannot end before the window's events are seen going on.
        QTRY_VERIFY(windowTicks > 2);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cmdCancel"_s), Qt::LeftButton);
    });
    runInBackground(&window, prompter, [&](Prompter &, Progress &progress) {
        countUntilCancelled(progress, sawCancel);
    });
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(itemText, u"Door open"_s);
    EXPECT_TRUE(bytesText.endsWith(u" of 1,000,000,000 bytes"_s)) << bytesText.toStdString();
    EXPECT_GT(windowTicks, 2); // the window's own events went on meanwhile
    EXPECT_EQ(openDialog(), nullptr);
}

TEST(LongWork, QuestionsOpenOnTheWindowsThreadBeforeTheDialog) {
    QWidget window;
    RecordingPrompter prompter;
    prompter.answers = {Answer::Yes};
    // Starts as the opposite of the scripted answer, so a question that went unanswered would fail
    // the test.
    Answer answer = Answer::No;
    ConvertAnswer convert{};
    bool dialogDuringQuestion = true;
    QThread *workThread = nullptr;
    runInBackground(&window, prompter, [&](Prompter &workPrompter, Progress &) {
        workThread = QThread::currentThread();
        answer = workPrompter.question(MessageIcon::Question, u"Sure?"_s, QuestionButtons::YesNo,
                                       Answer::Yes);
        dialogDuringQuestion = openDialog() != nullptr;
        convert = workPrompter.askConvert({u"Convert it?"_s, 22050, 44100, std::nullopt});
    });
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_FALSE(dialogDuringQuestion);
    ASSERT_EQ(prompter.questions.size(), 2u); // the convert question reaches the window too
    EXPECT_EQ(prompter.questions[1].text, u"Convert it?"_s);
    EXPECT_EQ(convert.rate, 44100);
}

TEST(LongWork, TheDialogStaysOutOfTheWayOfABoxAskedMidWork) {
    QWidget window;
    window.show();
    RecordingPrompter prompter;
    bool dialogShownBefore = false;
    bool dialogDuringQuestion = true;
    prompter.whileAsking = [&] {
        // Long enough for the dialog's own timer to have come round several times.
        QTest::qWait(100);
        dialogDuringQuestion = openDialog() != nullptr;
    };
    runInBackground(&window, prompter, [&](Prompter &workPrompter, Progress &progress) {
        progress.setBytes(1, 10);
        // Waits up to 100 rounds of 10 ms for the dialog. The blocking call looks it up on the
        // application's thread and has written the flag before the loop reads it again.
        for (int i = 0; i < 100 && !dialogShownBefore; ++i) {
            QThread::msleep(10);
            QMetaObject::invokeMethod(
                qApp, [&] { dialogShownBefore = openDialog() != nullptr; },
                Qt::BlockingQueuedConnection);
        }
        (void)workPrompter.question(MessageIcon::Question, u"Sure?"_s, QuestionButtons::YesNo,
                                    Answer::Yes);
    });
    EXPECT_TRUE(dialogShownBefore);
    EXPECT_FALSE(dialogDuringQuestion);
}

TEST(LongWork, CancelIsRefusedOnceTheWorkCannotBeUndone) {
    SharedProgress progress;
    ProgressDialog dialog(progress);
    progress.setCancellable(false);
    dialog.refresh();
    EXPECT_FALSE(dialog.findChild<QPushButton *>(u"cmdCancel"_s)->isEnabled());
    // Escape reaches the dialog without the button, so disabling the button alone would not be
    // enough.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(progress.cancelled());
}

} // namespace
