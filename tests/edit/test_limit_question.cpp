/*
 * Replaces sounds so that a bank crosses one of the limits in a shared table of cases, and checks
 * the question this raises. Each case is a pair of banks, one inside the limit and one outside;
 * those that differ by a sound's length are used, since a replacement can turn one into the other.
 * The same bank is then taken through four steps: staying inside, crossing with No, crossing with
 * Yes, and growing further.
 */
#include "edit/replace_sound.h"

#include "support/bank_opener.h"
#include "support/limit_cases.h"
#include "support/scripted_prompter.h"

#include <QBuffer>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The question a change to the outside bank asks: the sentence as "makes" reads it.
QString questionFor(QString sentence) {
    // "The file is too big." becomes "the file too big" and then "This change makes the file too
    // big. Change it anyway?" The sentence must contain " is " and end in one character of
    // punctuation; only the first " is " is taken out.
    sentence[0] = sentence[0].toLower();
    sentence.replace(sentence.indexOf(u" is "_s), 4, u" "_s);
    sentence.chop(1);
    return u"This change makes "_s + sentence + u". Change it anyway?"_s;
}

// The sound whose length the outside bank changes, or -1 when the change is of another kind.
int changedLength(const LimitCase &c) {
    // A different number of sounds cannot come from replacing one.
    if (c.inside.size() != c.outside.size())
        return -1;
    int changed = -1;
    for (std::size_t i = 0; i < c.inside.size(); ++i) {
        const TestRecord &a = c.inside[i];
        const TestRecord &b = c.outside[i];
        // A record whose length differs is taken whatever its loop does; a loop that differs on
        // its own rules the case out. If several lengths differ, the last one counts.
        if (a.length != b.length)
            changed = int(i);
        else if (a.loopStart != b.loopStart || a.loopEnd != b.loopEnd)
            return -1;
    }
    return changed;
}

// Pairs the result with the data file's size after the call, which is read after a refusal too, so
// a test can see that No left the file alone.
struct Change {
    ResultOf<ChangeOutcome> outcome;
    qint64 rawSize;
};

Change replaceLength(SoundBank &bank, RecordingPrompter &prompter, int index, qint64 length) {
    QByteArray bytes(length, '\x11');
    // The buffer reads from the byte array without copying it, so both have to live until the
    // replacement is done.
    QBuffer data(&bytes);
    data.open(QIODevice::ReadOnly);
    ChangeSession session;
    // Marks the backup warning as already given, so that the limit's question is the only one
    // expected.
    session.BackupWarningGiven = true;
    auto outcome = ReplaceSound(bank, session, prompter, index, {&data, 0, length}, {});
    // A QFileInfo caches what it has read, so a new one is made for each size.
    return {std::move(outcome), QFileInfo(bank.rawPath).size()};
}

TEST(LimitQuestion, AChangeCrossingALimitAsksOnceAndANoChangesNothing) {
    // Counts the cases used, so the test cannot pass by skipping the whole table.
    int asked = 0;
    for (const LimitCase &c : limitCases()) {
        const int index = changedLength(c);
        if (index < 0)
            continue;
        SCOPED_TRACE(c.name);
        ++asked;
        BankFolder folder;
        SoundBank bank = openBankOrFail(folder.writeBank(c.title, c.inside), folder.folder());
        const qint64 insideSize = QFileInfo(bank.rawPath).size();
        RecordingPrompter prompter;

        // Staying inside asks nothing.
        const int32_t insideLength = c.inside[index].length;
        // The new sound is as long as the old one, so the size taken above stays the baseline for
        // the checks below.
        EXPECT_TRUE(replaceLength(bank, prompter, index, insideLength).outcome.ok());
        EXPECT_TRUE(prompter.questions.empty());

        const int32_t outsideLength = c.outside[index].length;
        const Change refused = replaceLength(bank, prompter, index, outsideLength);
        EXPECT_EQ(refused.outcome.failure().kind, FailureKind::Cancelled);
        EXPECT_EQ(refused.rawSize, insideSize);
        // No answer is scripted here, and the change must then count as refused.
        ASSERT_EQ(prompter.questions.size(), 1u);
        const auto &question = prompter.questions[0];
        EXPECT_EQ(question.text, questionFor(c.sentence));
        EXPECT_EQ(question.icon, MessageIcon::Exclamation);
        EXPECT_EQ(question.buttons, QuestionButtons::YesNo);
        EXPECT_EQ(question.defaultAnswer, Answer::No);
        EXPECT_FALSE(question.whileBusy);

        prompter.answers.push_back(Answer::Yes);
        const Change made = replaceLength(bank, prompter, index, outsideLength);
        EXPECT_TRUE(made.outcome.ok());
        // The growth is measured from the inside size, which also shows that the refused attempt
        // added nothing.
        EXPECT_EQ(made.rawSize, insideSize + outsideLength - insideLength);
        EXPECT_EQ(prompter.questions.size(), 2u);

        // Already over, the bank is not asked about that limit again.
        EXPECT_TRUE(replaceLength(bank, prompter, index, outsideLength + 2).outcome.ok());
        EXPECT_EQ(prompter.questions.size(), 2u);
    }
    EXPECT_GT(asked, 0);
}

} // namespace

} // namespace sondrel
