/*
 * Tests the pitch, variation and loop point dialogs from the menu command to the bytes on disk.
 * Each test selects rows, opens a dialog through inDialog() and works on its widgets inside the
 * lambda; what the dialog wrote is checked after inDialog() returns. Results are read from the
 * bank file, the list's cells, the prompter's messages and the WAV file written for previews.
 * Several tests end with overridesNeutral(), which proves that the values tried out in a preview
 * did not stay behind in the window's state.
 */
#include "audio/sound_player.h"
#include "bank/record_fields.h"
#include "bank/row_texts.h"
#include "bank/sdt_record.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

// Opens a bank of four sounds for each test and adds helpers that look past the dialogs: field()
// reads the bank file, played() the preview file and overridesNeutral() the window's state.
class PropertyDialogs : public WindowTest {
protected:
    void SetUp() override {
        // The lines name the sounds in order, so index 1 is Engine, which a refusal later quotes
        // as "sound 2 (Engine)". The names are in place before the bank is opened.
        program.write(u"ste.sdf"_s, "Door\nEngine\nHorn\nSiren\n");
        trigger(commands().mnuPlayAutoPlay);
        // The numbers are the sounds' sizes in bytes, and the previews are checked against them.
        std::vector<TestRecord> records = backToBack({10000, 8000, 4000, 2000});
        // A lower rate than the 22,050 Hz of the others, so that one variation range can be too
        // large for this sound and still fit its neighbours.
        records[1].sampleRate = 11025;
        for (TestRecord &r : records)
            r.variationRange = 1000;
        // Both points are even and lie inside the sound's 4,000 bytes, as 16-bit samples need.
        records[2].loopStart = 100;
        records[2].loopEnd = 3000;
        open(games.writeBank(u"ste.sdt"_s, records));
    }
    // This name hides the base class's cell(), so the call has to be qualified.
    QString cell(int row, Column column) { return WindowTest::cell(row, int(column)); }
    void select(std::initializer_list<int> rows) {
        list()->clearSelection();
        for (int row : rows)
            list()->selectionModel()->select(list()->model()->index(row, 0),
                                             QItemSelectionModel::Select |
                                                 QItemSelectionModel::Rows);
    }
    // Reads the record from the file and not from the bank in memory, so a change that was never
    // saved fails the test. Records have a fixed size for each kind of bank: record 2 starts at
    // twice that size.
    int32_t field(int index, RecordField f) {
        const SoundBank &bank = window().state().session.bank;
        const int size = RecordSizeOf(bank.kind);
        return readField(readFileBytes(bank.sdtPath).mid(qsizetype(index) * size, size), bank.kind,
                         f);
    }
    // The rate in the play file's header and the number of sample bytes it holds.
    std::pair<int32_t, qint64> played() {
        const QByteArray wav = readFileBytes(window().state().PlayWavPath);
        // A plain WAV header takes 44 bytes. A shorter or missing file gives a size of -1, which
        // no real preview can have.
        if (wav.size() < 44)
            return {0, -1};
        // Borrows the bank's field reader for the WAV header: the slice starts at byte 16, so the
        // record's rate field falls on byte 24, where a WAV file keeps its sample rate.
        return {readField(wav.mid(16, 12), GameKind::Gta, RecordField::SampleRate),
                wav.size() - 44};
    }
    bool overridesNeutral() {
        const PreviewOverrides &o = window().state().previewOverrides;
        // The loop start uses -1 for "no override" because 0 is a real position, the first byte of
        // the sound.
        return o.rateOverride == 0 && o.variationOffset == 0 && o.loopStartOverride == -1;
    }
};

TEST_F(PropertyDialogs, PitchOfOneSoundPreviewsAndWritesTheTypedRate) {
    select({1});
    inDialog(u"mnuSoundPitch"_s, u"frmPitch"_s, [&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Change Pitch"_s);
        EXPECT_EQ(child(dialog, u"txtConstant"_s)->text(), u"11025"_s);
        EXPECT_EQ(child(dialog, u"txtScale"_s)->text(), u"100"_s);
        EXPECT_TRUE(child<QRadioButton>(dialog, u"optConstant"_s)->isChecked());
        auto *variation = child<QCheckBox>(dialog, u"chkVariation"_s);
        EXPECT_TRUE(variation->isChecked());
        // Ticked but not open to change while a constant rate is chosen; choosing a percentage
        // enables it, as the next test shows.
        EXPECT_FALSE(variation->isEnabled());
        EXPECT_TRUE(child<QAbstractButton>(dialog, u"cmdPlay"_s)->isEnabled());
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";

        type(dialog, u"txtConstant"_s, u"8000.5"_s);
        press(dialog, u"cmdPlay"_s);
        // The typed 8000.5 is taken as 8,000 Hz. The 8,000 bytes are the sound's own size: a
        // preview changes the rate and leaves the samples alone.
        EXPECT_EQ(played(), std::pair(8000, qint64(8000)));
        EXPECT_TRUE(window().soundPlayer().isPlaying());
        press(dialog, u"cmdOK"_s);
    });
    EXPECT_FALSE(window().soundPlayer().isPlaying()) << "closing stops the preview";
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(field(1, RecordField::SampleRate), 8000);
    EXPECT_EQ(cell(1, Column::SampleRate), u"8,000 Hz"_s);
    // The sound that was not selected keeps its rate.
    EXPECT_EQ(field(0, RecordField::SampleRate), 22050);
    EXPECT_TRUE(overridesNeutral());
}

TEST_F(PropertyDialogs, PitchScalesSeveralSoundsAndRemembersThePercentage) {
    select({0, 3});
    inDialog(u"mnuSoundPitch"_s, u"frmPitch"_s, [&](QDialog &dialog) {
        EXPECT_EQ(child(dialog, u"txtConstant"_s)->text(), u"22050"_s);
        EXPECT_FALSE(child<QAbstractButton>(dialog, u"cmdPlay"_s)->isEnabled());
        type(dialog, u"txtScale"_s, u"50"_s);
        // Typing a percentage is enough to switch from the constant to the scale.
        EXPECT_TRUE(child<QRadioButton>(dialog, u"optScale"_s)->isChecked());
        EXPECT_TRUE(child<QCheckBox>(dialog, u"chkVariation"_s)->isEnabled());
        press(dialog, u"cmdOK"_s);
    });
    for (int i : {0, 3}) {
        EXPECT_EQ(field(i, RecordField::SampleRate), 11025);
        // The ticked variation box scales the range along with the rate: 22,050 Hz becomes 11,025
        // and 1,000 Hz becomes 500.
        EXPECT_EQ(field(i, RecordField::VariationRange), 500);
    }
    EXPECT_EQ(cell(3, Column::Variation), u"\u00B1 500 Hz"_s);
    // This sound had 11,025 Hz from the start and was not selected; scaled by mistake, it would be
    // near 5,512.
    EXPECT_EQ(field(1, RecordField::SampleRate), 11025);

    // The variation dialog shares the percentage and the mode.
    select({1});
    inDialog(u"mnuSoundVariation"_s, u"frmVariation"_s, [&](QDialog &dialog) {
        EXPECT_EQ(child(dialog, u"txtScale"_s)->text(), u"50"_s);
        EXPECT_TRUE(child<QRadioButton>(dialog, u"optScale"_s)->isChecked());
        EXPECT_EQ(child(dialog, u"txtConstant"_s)->text(), u"1000"_s);
        press(dialog, u"cmdCancel"_s);
    });
    // Cancel must not apply the remembered 50 percent, which would have made this 500.
    EXPECT_EQ(field(1, RecordField::VariationRange), 1000);
}

TEST_F(PropertyDialogs, RefusedInputKeepsTheDialogOpen) {
    select({0});
    inDialog(u"mnuSoundPitch"_s, u"frmPitch"_s, [&](QDialog &dialog) {
        // The first two are numbers but no valid rates. The other three get the message about the
        // number's range: no text, no number, and a number above 2,147,483,647.
        for (const QString &text : {u"0"_s, u"-5"_s, u""_s, u"lots"_s, u"3000000000"_s}) {
            type(dialog, u"txtConstant"_s, text);
            // Clears the field outright, so that OK meets an empty text whatever type() does with
            // an empty string.
            if (text.isEmpty())
                child(dialog, u"txtConstant"_s)->clear();
            press(dialog, u"cmdOK"_s);
            EXPECT_TRUE(dialog.isVisible()) << text.toStdString();
        }
        press(dialog, u"cmdCancel"_s);
    });
    // One message for each of the five texts. ASSERT stops the test here if some are missing,
    // since the lines below index into them.
    ASSERT_EQ(prompter.messages.size(), 5u);
    EXPECT_EQ(prompter.messages[0], std::pair(MessageIcon::Exclamation, u"Invalid sample rate"_s));
    EXPECT_EQ(prompter.messages[1].second, u"Invalid sample rate"_s);
    for (int i : {2, 3, 4})
        EXPECT_EQ(prompter.messages[i].second,
                  u"The constant sample rate must be a number from -2147483648 to 2147483647."_s);
    EXPECT_EQ(field(0, RecordField::SampleRate), 22050);
    EXPECT_TRUE(overridesNeutral());
}

TEST_F(PropertyDialogs, VariationPreviewsLowestMeanAndHighest) {
    select({0});
    inDialog(u"mnuSoundVariation"_s, u"frmVariation"_s, [&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Change Pitch Variation Range"_s);
        EXPECT_EQ(child(dialog, u"txtConstant"_s)->text(), u"1000"_s);
        // The three buttons play the rate less the range, the rate itself and the rate plus the
        // range: 22,050 - 1,000, 22,050 and 22,050 + 1,000.
        const std::pair<const char *, int32_t> previews[] = {
            {"cmdPlay0", 21050}, {"cmdPlay1", 22050}, {"cmdPlay2", 23050}};
        for (const auto &[button, rate] : previews) {
            press(dialog, QLatin1StringView(button));
            EXPECT_EQ(played().first, rate) << button;
        }
        // A range as large as the rate is already refused, as the lowest pitch would be 0 Hz.
        type(dialog, u"txtConstant"_s, u"22050"_s);
        press(dialog, u"cmdOK"_s);
        EXPECT_TRUE(dialog.isVisible());
        type(dialog, u"txtConstant"_s, u"500"_s);
        press(dialog, u"cmdOK"_s);
    });
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"Pitch variation range is too large for sound"_s);
    EXPECT_EQ(field(0, RecordField::VariationRange), 500);
    EXPECT_EQ(cell(0, Column::Variation), u"\u00B1 500 Hz"_s);
    EXPECT_TRUE(overridesNeutral());
}

TEST_F(PropertyDialogs, VariationNamesEachSoundItRefuses) {
    select({0, 1, 2});
    inDialog(u"mnuSoundVariation"_s, u"frmVariation"_s, [&](QDialog &dialog) {
        EXPECT_FALSE(child<QAbstractButton>(dialog, u"cmdPlay1"_s)->isEnabled());
        // 12,000 fits below the 22,050 Hz of sounds 0 and 2 but not below the 11,025 Hz of sound
        // 1. The refusal concerns that sound alone; the others are still written.
        type(dialog, u"txtConstant"_s, u"12000"_s);
        press(dialog, u"cmdOK"_s);
    });
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"The new pitch variation range is too large for sound "
                                           u"2 (Engine). Value not changed."_s);
    EXPECT_EQ(field(0, RecordField::VariationRange), 12000);
    EXPECT_EQ(field(1, RecordField::VariationRange), 1000);
    EXPECT_EQ(field(2, RecordField::VariationRange), 12000);
}

TEST_F(PropertyDialogs, LoopPointsPreviewTheLoopUntilStopped) {
    select({2});
    inDialog(u"mnuSoundLoopPos"_s, u"frmLoopPos"_s, [&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Change Loop Start/End Points"_s);
        QLineEdit *start = child(dialog, u"txtLoopStart"_s);
        EXPECT_EQ(start->text(), u"100"_s);
        // The text is selected on opening, so typing replaces it at once.
        EXPECT_EQ(start->selectedText(), u"100"_s);
        EXPECT_EQ(child(dialog, u"txtLoopEnd"_s)->text(), u"3000"_s);
        EXPECT_TRUE(child<QRadioButton>(dialog, u"optSetPos"_s)->isChecked());

        // With the loop running to the end of the sound, the 3000 in the end field no longer
        // counts: from byte 1,000 there are 4,000 - 1,000 = 3,000 bytes, where an end at 3,000
        // would give 2,000.
        child<QRadioButton>(dialog, u"optSetEnd"_s)->setChecked(true);
        type(dialog, u"txtLoopStart"_s, u"1000"_s);
        press(dialog, u"cmdPlay1"_s);
        EXPECT_EQ(played().second, 3000) << "bytes 1,000 to the end of the sound";
        EXPECT_TRUE(window().soundPlayer().isPlaying());
        press(dialog, u"cmdStop"_s);
        EXPECT_FALSE(window().soundPlayer().isPlaying());
        press(dialog, u"cmdPlay0"_s);
        EXPECT_EQ(played().second, 4000) << "the whole sound";

        // Typing an end point switches back to the set position. 999 is both before the start and
        // odd; the message shows that the order of the points is checked first.
        type(dialog, u"txtLoopEnd"_s, u"999"_s);
        EXPECT_TRUE(child<QRadioButton>(dialog, u"optSetPos"_s)->isChecked());
        press(dialog, u"cmdOK"_s);
        EXPECT_TRUE(dialog.isVisible());
        // The preview refuses the same points as OK does, which accounts for the second message.
        press(dialog, u"cmdPlay1"_s);
        // An end equal to the sound's size of 4,000 bytes is allowed.
        type(dialog, u"txtLoopEnd"_s, u"4000"_s);
        press(dialog, u"cmdOK"_s);
    });
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].second,
              u"Loop end point cannot be less than loop start point"_s);
    EXPECT_EQ(prompter.messages[1].second,
              u"Loop end point cannot be less than loop start point"_s);
    EXPECT_EQ(field(2, RecordField::LoopStart), 1000);
    EXPECT_EQ(field(2, RecordField::LoopEnd), 4000);
    EXPECT_EQ(cell(2, Column::LoopStart), u"1,000 bytes"_s);
    EXPECT_EQ(cell(2, Column::LoopEnd), u"4,000 bytes"_s);
    EXPECT_TRUE(overridesNeutral());
}

TEST_F(PropertyDialogs, LoopPointsAndRatesTheGamesCannotPlayAreRefused) {
    select({2});
    inDialog(u"mnuSoundLoopPos"_s, u"frmLoopPos"_s, [&](QDialog &dialog) {
        // 16-bit samples: whole 2-byte frames only.
        type(dialog, u"txtLoopStart"_s, u"1001"_s);
        press(dialog, u"cmdOK"_s);
        press(dialog, u"cmdPlay1"_s);
        EXPECT_FALSE(window().soundPlayer().isPlaying());
        type(dialog, u"txtLoopStart"_s, u"1000"_s);
        // The start is valid again, so this refusal can come from the end point only.
        type(dialog, u"txtLoopEnd"_s, u"2999"_s);
        press(dialog, u"cmdOK"_s);
        EXPECT_TRUE(dialog.isVisible());
        type(dialog, u"txtLoopEnd"_s, u"3000"_s);
        press(dialog, u"cmdOK"_s);
    });
    ASSERT_EQ(prompter.messages.size(), 3u);
    const auto startRefusal =
        std::pair(MessageIcon::Exclamation,
                  u"The loop start must be a multiple of 2 bytes (1,000 or 1,002)."_s);
    EXPECT_EQ(prompter.messages[0], startRefusal);
    EXPECT_EQ(prompter.messages[1], startRefusal) << "the preview is refused alike";
    EXPECT_EQ(prompter.messages[2].second,
              u"The loop end must be a multiple of 2 bytes (2,998 or 3,000)."_s);
    EXPECT_EQ(field(2, RecordField::LoopStart), 1000);
    EXPECT_EQ(field(2, RecordField::LoopEnd), 3000);

    // Emptied so that the pitch dialog's message is counted by itself. The selection is still
    // sound 2.
    prompter.messages.clear();
    inDialog(u"mnuSoundPitch"_s, u"frmPitch"_s, [&](QDialog &dialog) {
        // At 2 bytes a sample this rate means 2,147,483,648 bytes a second, one more than a signed
        // 32-bit number holds. The limit of 1,073,741,823 Hz gives 2,147,483,646.
        type(dialog, u"txtConstant"_s, u"1073741824"_s);
        press(dialog, u"cmdOK"_s);
        EXPECT_TRUE(dialog.isVisible());
        press(dialog, u"cmdCancel"_s);
    });
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second,
              u"The sample rate must be at most 1,073,741,823 Hz for a 16-bit mono sound."_s);
    EXPECT_EQ(field(2, RecordField::SampleRate), 22050);
}

TEST_F(PropertyDialogs, ClosingTheLoopDialogStopsItsLoop) {
    select({0});
    inDialog(u"mnuSoundLoopPos"_s, u"frmLoopPos"_s, [&](QDialog &dialog) {
        press(dialog, u"cmdPlay1"_s);
        EXPECT_TRUE(window().soundPlayer().isPlaying());
        // Closes the window without Stop, OK or Cancel, so the closing itself has to end the loop
        // and drop the preview's values.
        dialog.close();
    });
    EXPECT_FALSE(window().soundPlayer().isPlaying());
    // -1 means that the loop runs to the end of the sound; the preview must not replace it with a
    // real position.
    EXPECT_EQ(field(0, RecordField::LoopEnd), -1);
    EXPECT_TRUE(overridesNeutral());
}

TEST_F(PropertyDialogs, LoopPointsOfSeveralGta3SoundsUseGta3Fields) {
    std::vector<TestRecord> records = backToBack({10000, 8000});
    // Replaces the bank from SetUp(). No names are written for this one, so its second sound is
    // called "Sound 2" in the message below.
    open(games.writeBank(u"sfx.sdt"_s, records));
    select({0, 1});
    inDialog(u"mnuSoundLoopPos"_s, u"frmLoopPos"_s, [&](QDialog &dialog) {
        EXPECT_EQ(child(dialog, u"txtLoopStart"_s)->text(), u"0"_s);
        // These records have no loop end set, so the dialog opens on the end of the sound.
        EXPECT_TRUE(child<QRadioButton>(dialog, u"optSetEnd"_s)->isChecked());
        EXPECT_FALSE(child<QAbstractButton>(dialog, u"cmdStop"_s)->isEnabled());
        // 9,000 lies inside the first sound's 10,000 bytes but past the second's 8,000, so one
        // record is written and the other is refused by name.
        type(dialog, u"txtLoopStart"_s, u"9000"_s);
        press(dialog, u"cmdOK"_s);
    });
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].second, u"The new loop start point is too large for sound 2 "
                                           u"(Sound 2). Value not changed."_s);
    EXPECT_EQ(field(0, RecordField::LoopStart), 9000);
    EXPECT_EQ(cell(0, Column::LoopStart), u"9,000 bytes"_s);
    EXPECT_EQ(field(1, RecordField::LoopStart), 0);
}

TEST_F(PropertyDialogs, AReadOnlyBankIsLeftAloneOnNo) {
    QFile::setPermissions(window().state().session.bank.sdtPath, QFileDevice::ReadOwner);
    // Taken before the dialog opens, to prove that the refusal leaves each byte of the file as it
    // was.
    const QByteArray before = readFileBytes(window().state().session.bank.sdtPath);
    select({0});
    // OK is pressed with no answer scripted, and the question then counts as answered No.
    inDialog(u"mnuSoundPitch"_s, u"frmPitch"_s,
             [&](QDialog &dialog) { press(dialog, u"cmdOK"_s); });
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text,
              u"'ste.sdt' is read-only. To continue, it must be made writable.\n\n"
              u"Do you want to make it writable?"_s);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(readFileBytes(window().state().session.bank.sdtPath), before);
    EXPECT_TRUE(overridesNeutral());

    // The same command again, now with a Yes: the file is made writable and the new rate reaches
    // it.
    prompter.answers = {Answer::Yes};
    inDialog(u"mnuSoundPitch"_s, u"frmPitch"_s, [&](QDialog &dialog) {
        type(dialog, u"txtConstant"_s, u"16000"_s);
        press(dialog, u"cmdOK"_s);
    });
    EXPECT_EQ(field(0, RecordField::SampleRate), 16000);
}

TEST_F(PropertyDialogs, SpinnersStepFromTypedTextAndDoubleClicksPressOk) {
    select({0});
    inDialog(u"mnuSoundPitch"_s, u"frmPitch"_s, [&](QDialog &dialog) {
        type(dialog, u"txtConstant"_s, u"11025"_s);
        // A step starts from the typed text and adds 1,000: 11,025 becomes 12,025. Starting from
        // the record's 22,050 Hz would give 23,050.
        child<QAbstractSpinBox>(dialog, u"updConstant"_s)->stepUp();
        EXPECT_EQ(child(dialog, u"txtConstant"_s)->text(), u"12025"_s);
        // The percentage moves in steps of 10, and using its arrows chooses the scale, as typing
        // does.
        child<QAbstractSpinBox>(dialog, u"updScale"_s)->stepDown();
        EXPECT_EQ(child(dialog, u"txtScale"_s)->text(), u"90"_s);
        EXPECT_TRUE(child<QRadioButton>(dialog, u"optScale"_s)->isChecked());
        QRadioButton *constant = child<QRadioButton>(dialog, u"optConstant"_s);
        // Back to the constant rate, so that the double click applies 12,025 Hz and not 90
        // percent.
        constant->setChecked(true);
        QTest::mouseDClick(constant, Qt::LeftButton);
    });
    EXPECT_EQ(field(0, RecordField::SampleRate), 12025);
}

// Enter after a preview presses OK, and Enter on a bad value gives OK's message.
TEST_F(PropertyDialogs, EnterPressesOkAfterAPreviewAndOnBadValues) {
    // One row for each dialog: the menu command, the dialog's name, its preview button, the field
    // to spoil and the message expected for a text that is no number.
    struct Case {
        const char *command;
        const char *dialog;
        const char *preview;
        const char *field;
        const char *message;
    };
    const Case cases[] = {
        {"mnuSoundPitch", "frmPitch", "cmdPlay", "txtConstant",
         "The constant sample rate must be a number from -2147483648 to 2147483647."},
        {"mnuSoundVariation", "frmVariation", "cmdPlay2", "txtConstant",
         "The constant pitch variation range must be a number from -2147483648 to 2147483647."},
        {"mnuSoundLoopPos", "frmLoopPos", "cmdPlay1", "txtLoopStart",
         "The loop start point must be a number from -2147483648 to 2147483647."},
    };
    // Sound 2 has loop points as well as a rate and a range, so all three dialogs open with a
    // value that can be typed back.
    select({2});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        prompter.messages.clear();
        // A hidden dialog might also have been cancelled; the accepted signal tells the two apart.
        bool accepted = false;
        inDialog(QString::fromLatin1(c.command), QString::fromLatin1(c.dialog),
                 [&](QDialog &dialog) {
                     QObject::connect(&dialog, &QDialog::accepted, [&] { accepted = true; });
                     const QString field = QString::fromLatin1(c.field);
                     // Kept because the field is about to be spoiled and the preview needs a valid
                     // value again.
                     const QString text = child(dialog, field)->text();
                     dialog.activateWindow();
                     // Widgets get the keyboard focus only in an active window. ASSERT leaves the
                     // lambda here, not the whole test.
                     ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                     type(dialog, field, u"abc"_s);
                     child(dialog, field)->setFocus();
                     // Sent to whatever has the focus, as a real key press would be, and not to
                     // the field by name.
                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                     EXPECT_TRUE(dialog.isVisible());
                     ASSERT_EQ(prompter.messages.size(), 1u);
                     EXPECT_EQ(prompter.messages[0].second, QString::fromUtf8(c.message));

                     type(dialog, field, text);
                     auto *preview = child<QAbstractButton>(dialog, QString::fromLatin1(c.preview));
                     // A real mouse click instead of press(), because the focus has to move to the
                     // preview button: the case tested is Enter pressed while that button has it.
                     QTest::mouseClick(preview, Qt::LeftButton);
                     EXPECT_TRUE(window().soundPlayer().isPlaying());
                     ASSERT_EQ(QApplication::focusWidget(), preview);
                     QTest::keyClick(preview, Qt::Key_Return);
                     EXPECT_FALSE(dialog.isVisible()) << "Enter pressed OK";
                 });
        EXPECT_TRUE(accepted);
        // Still the one message from the bad text: neither the preview nor the final Enter added
        // another.
        EXPECT_EQ(prompter.messages.size(), 1u);
    }
}

} // namespace
