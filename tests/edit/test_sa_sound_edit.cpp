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

// A bank that grows to its largest slot's size asks nothing; one sample more asks, naming the
// slot and both sizes, and a No writes nothing.
TEST(SaSlotQuestion, IsAskedJustOutsideTheLargestSlotAndNotJustInside) {
    const struct {
        const char *name;
        int newLength;
        bool asked;
    } cases[] = {{"just inside", 1900, false}, {"just outside", 1902, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SaFolderFixture fixture;
        // Bank 1 holds 100 + 1,000 bytes; the largest slot 2,000.
        const QString audio =
            fixture.write({u"GENRL"_s}, {{0, {{50}}}, {0, {{100}, {1000}}}}, {500, 2000, 1200});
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
            if (!c.asked) {
                EXPECT_TRUE(prompter.questions.empty());
                EXPECT_TRUE(outcome.ok());
                break;
            }
            ASSERT_EQ(prompter.questions.size(), 1u);
            EXPECT_EQ(prompter.questions[0].text,
                      u"This change makes bank 1 ('GENRL') 2,002 bytes, 2 bytes larger than the "
                      u"largest slot of 'BankSlot.dat', slot 1 of 2,000 bytes: no slot holds it, "
                      u"and the game overwrites the slots after the one it loads it into. Change "
                      u"it anyway?"_s);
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
