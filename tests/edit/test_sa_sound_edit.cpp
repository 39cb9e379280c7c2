#include "edit/sa_sound_edit.h"

#include "store/sa_open.h"
#include "support/bank_fixture.h"
#include "support/sa_fixture.h"
#include "support/scripted_prompter.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A bank that grows to the size of its slot asks nothing; one sample more asks, naming the slot
// and both sizes, and a No writes nothing. The slot is the one BankSlot.dat names the bank in,
// where it names one, or else the largest.
TEST(SaSlotQuestion, IsAskedJustOutsideTheBanksSlotAndNotJustInside) {
    const QString largest =
        u"This change makes bank 1 ('GENRL') 2,002 bytes, 2 bytes larger than the largest slot of "
        u"'BankSlot.dat', slot 1 of 2,000 bytes: no slot holds it, and the game overwrites the "
        u"slots after the one it loads it into. Change it anyway?"_s;
    const QString own =
        u"This change makes bank 1 ('GENRL') 1,202 bytes, 2 bytes larger than its own slot in "
        u"'BankSlot.dat', slot 2 of 1,200 bytes: the game loads it there and overwrites the slots "
        u"after it. Change it anyway?"_s;
    const struct {
        const char *name;
        bool named;
        int newLength;
        QString question; // empty when nothing is asked
    } cases[] = {{"just inside the largest", false, 1900, {}},
                 {"just outside the largest", false, 1902, largest},
                 {"just inside its own", true, 1100, {}},
                 {"just outside its own", true, 1102, own}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SaFolderFixture fixture;
        // Bank 1 holds 100 + 1,000 bytes; the largest slot 2,000, slot 2 1,200.
        const QString audio =
            fixture.write({u"GENRL"_s}, {{0, {{50}}}, {0, {{100}, {1000}}}}, {500, 2000, 1200});
        if (c.named)
            fixture.nameSlotBank(2, 1);
        const QByteArray lookup = readFileBytes(fixture.config(u"BankLkup.dat"_s));
        const QByteArray pak = readFileBytes(fixture.pak(u"GENRL"_s));
        SaFolder folder = openSaFolder(audio).value();
        QBuffer samples;
        samples.setData(QByteArray(c.newLength, 'x'));
        samples.open(QIODevice::ReadOnly);
        const SaSoundChange change{1, SampleData{&samples, 0, c.newLength}, {}, {}, {}};
        FileOps ops;
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            RecordingPrompter prompter;
            prompter.answers = {answer};
            const auto outcome = changeSaSounds(folder, 1, prompter, {change}, ops);
            if (c.question.isEmpty()) {
                EXPECT_TRUE(prompter.questions.empty());
                EXPECT_TRUE(outcome.ok());
                break;
            }
            ASSERT_EQ(prompter.questions.size(), 1u);
            EXPECT_EQ(prompter.questions[0].text, c.question);
            EXPECT_EQ(prompter.questions[0].defaultAnswer, Answer::No);
            EXPECT_EQ(outcome.ok(), answer == Answer::Yes);
            if (answer == Answer::No) {
                EXPECT_EQ(readFileBytes(fixture.config(u"BankLkup.dat"_s)), lookup);
                EXPECT_EQ(readFileBytes(fixture.pak(u"GENRL"_s)), pak);
            }
        }
        EXPECT_EQ(openSaFolder(audio).value().banks[1].place.dataSize, 100u + c.newLength);
    }
}

// A bank already past its slot is not asked about again.
TEST(SaSlotQuestion, ABankAlreadyTooLargeIsNotAskedAboutAgain) {
    SaFolderFixture fixture;
    const QString audio = fixture.write({u"GENRL"_s}, {{0, {{3000}}}}, {2000});
    SaFolder folder = openSaFolder(audio).value();
    QBuffer samples;
    samples.setData(QByteArray(3100, 'x'));
    samples.open(QIODevice::ReadOnly);
    RecordingPrompter prompter;
    FileOps ops;
    EXPECT_TRUE(
        changeSaSounds(folder, 0, prompter, {{0, SampleData{&samples, 0, 3100}, {}, {}, {}}}, ops)
            .ok());
    EXPECT_TRUE(prompter.questions.empty());
}

} // namespace

} // namespace sondrel
