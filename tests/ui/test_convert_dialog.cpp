/*
 * Runs the real convert dialog through QtPrompter::askConvert and checks what comes back for each
 * way of closing it. Because askConvert blocks until the dialog closes, the test's clicks are
 * queued beforehand and run inside the dialog's own event loop. The answer carries both the button
 * and the rate chosen in the combo box.
 */
#include "ui/convert_dialog.h"
#include "ui/qt_prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Asks the window's convert question; act() is called once the dialog is shown and must close it.
template <typename Act> ConvertAnswer ask(Act act) {
    // The zero timer cannot fire until an event loop runs, which first happens inside askConvert.
    // Capturing act by reference works because askConvert is still on the stack then.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ConvertDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    QtPrompter prompter;
    return prompter.askConvert({u"'x.wav' is 44,100 Hz, stereo, 24-bit. This sound must be 16-bit "
                                u"mono. Convert it?"_s,
                                22050, 44100, std::nullopt});
}

QPushButton *button(ConvertDialog &dialog, QDialogButtonBox::StandardButton which) {
    return dialog.findChild<QDialogButtonBox *>()->button(which);
}

TEST(ConvertDialog, OffersTheSoundsRateFirstAndTheFilesToKeepIt) {
    QStringList offered;
    QString question;
    ConvertAnswer answer = ask([&](ConvertDialog &dialog) {
        question = dialog.findChild<QLabel *>(u"lblQuestion"_s)->text();
        auto *rates = dialog.findChild<QComboBox *>(u"cboResampleTo"_s);
        for (int i = 0; i < rates->count(); ++i)
            offered.append(rates->itemText(i));
        // Yes is the default button, so Enter accepts the conversion at the rate offered first.
        EXPECT_TRUE(button(dialog, QDialogButtonBox::Yes)->isDefault());
        button(dialog, QDialogButtonBox::Yes)->click();
    });
    EXPECT_TRUE(question.endsWith(u"Convert it?"_s));
    ASSERT_GE(offered.size(), 3);
    EXPECT_EQ(offered[0], u"22,050 Hz (the sound's rate)"_s);
    EXPECT_EQ(offered[1], u"44,100 Hz (the file's rate)"_s);
    // QStringList::count compares whole strings, so the labelled first entry does not match; a
    // plain second entry for 22,050 would.
    EXPECT_EQ(offered.count(u"22,050 Hz"_s), 0); // offered once
    EXPECT_EQ(answer.answer, Answer::Yes);
    EXPECT_EQ(answer.rate, 22050);

    answer = ask([](ConvertDialog &dialog) {
        // Index 1 is the file's own rate, hence 44100 in the answer below.
        dialog.findChild<QComboBox *>(u"cboResampleTo"_s)->setCurrentIndex(1);
        button(dialog, QDialogButtonBox::Yes)->click();
    });
    EXPECT_EQ(answer.answer, Answer::Yes);
    EXPECT_EQ(answer.rate, 44100);

    answer = ask([](ConvertDialog &dialog) { button(dialog, QDialogButtonBox::No)->click(); });
    EXPECT_EQ(answer.answer, Answer::No);
    // Closing the dialog without pressing a button counts as No.
    answer = ask([](ConvertDialog &dialog) { dialog.reject(); });
    EXPECT_EQ(answer.answer, Answer::No);
}

} // namespace

} // namespace sondrel
