/*
 * Puts the same failures through both front ends, the message box of QtPrompter and the text
 * printed by reportFailure, and compares the results with one table. A failure without text is
 * shown as "File error", while a cancelled or silent one shows and prints nothing. Either way the
 * command's status is 1.
 */
#include "cli/cli_prompter.h"
#include "ui/qt_prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

struct Box {
    QMessageBox::Icon icon;
    QString text;
};

// The box the window shows for a failure, read and closed as the user would; nothing when none.
std::optional<Box> boxFor(const Failure &failure) {
    std::optional<Box> seen;
    // A local timer stops when this function returns. When no box appears, a static singleShot
    // would stay queued and later write to a variable that is gone.
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Icon and text are copied before accept(), because the box may not outlive
            // showFailure.
            seen = Box{box->icon(), box->text()};
            box->accept();
        }
    });
    timer.start();
    QtPrompter prompter;
    prompter.showFailure(failure);
    return seen;
}

QString printedFor(const Failure &failure, int &status) {
    FILE *err = std::tmpfile();
    status = reportFailure(err, failure);
    // C requires a reposition between writing a stream and reading it back; this also returns to
    // the start of the text.
    std::rewind(err);
    // Up to 255 bytes are read, so a longer message would be cut and fail the comparison.
    char buffer[256] = {};
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, err);
    std::fclose(err);
    return QString::fromUtf8(buffer, qsizetype(read));
}

struct DisplayCase {
    const char *name;
    Failure failure;
    std::optional<QMessageBox::Icon> icon; // none: nothing is shown
    QString text;
};

TEST(FailureDisplay, EachFrontEndShowsAFailureOnceWithItsIconAndNeverEmpty) {
    const DisplayCase cases[] = {
        {"file error",
         {FailureKind::Failed, u"File error"_s},
         QMessageBox::Critical,
         u"File error"_s},
        {"refusal", refusal(u"Invalid sample rate"_s), QMessageBox::Warning,
         u"Invalid sample rate"_s},
        {"no text", {FailureKind::Invalid, {}}, QMessageBox::Critical, u"File error"_s},
        {"a No", cancelled(), std::nullopt, {}},
        {"silent preview", silentEnd(), std::nullopt, {}},
    };
    for (const DisplayCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Box> box = boxFor(c.failure);
        // Stops the test on a mismatch, so that the icon read below exists whenever a box was
        // seen.
        ASSERT_EQ(box.has_value(), c.icon.has_value());
        if (box) {
            EXPECT_EQ(box->icon, *c.icon);
            EXPECT_EQ(box->text, c.text);
        }
        int status = 0;
        // A shown failure prints its text and one newline, for example "Invalid sample rate\n".
        EXPECT_EQ(printedFor(c.failure, status), c.icon ? c.text + u'\n' : QString());
        EXPECT_EQ(status, 1) << "a failure, shown or not, fails the command";
    }
}

} // namespace

} // namespace sondrel
