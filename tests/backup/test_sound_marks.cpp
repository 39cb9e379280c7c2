/*
 * Checks how marks on differing sounds follow partial comparisons, and when a stored comparison
 * may be used again. The first test sets marks with replace, applies a comparison with update and
 * reads them back through all and isMarked. The second stores a result under the files compared,
 * then describes those files afresh before looking it up, so that a change on disk shows.
 */
#include "backup/sound_marks.h"

#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {
namespace {

std::vector<SoundDifference> differing(const std::vector<int> &indexes) {
    std::vector<SoundDifference> found;
    for (const int index : indexes) {
        SoundDifference difference;
        difference.index = index;
        difference.data = true;
        found.push_back(difference);
    }
    return found;
}

std::vector<int> markedIn(const SoundMarks &marks) {
    std::vector<int> indexes;
    for (const SoundDifference &difference : marks.all())
        indexes.push_back(difference.index);
    return indexes;
}

TEST(SoundMarks, AComparisonOfSomeSoundsReplacesOnlyTheirMarks) {
    // In the first row sounds 3 and 4 are compared and only 4 differs: 3 loses its mark, 4 gains
    // one, and 1 and 5 keep theirs because they were not compared.
    const struct {
        std::vector<int> before, compared, found, after;
    } cases[] = {
        {{1, 3, 5}, {3, 4}, {4}, {1, 4, 5}},
        {{1, 3, 5}, {0, 6}, {0, 6}, {0, 1, 3, 5, 6}},
        {{1, 3, 5}, {1, 3, 5}, {}, {}},
        {{}, {2}, {2}, {2}},
        {{2}, {}, {}, {2}},
    };
    for (const auto &c : cases) {
        SoundMarks marks;
        marks.replace(differing(c.before));
        marks.update(c.compared, differing(c.found));
        EXPECT_EQ(markedIn(marks), c.after);
        // The marks run from 0 to 6 at most, so -1 and 7 ask about an index on either side of
        // them.
        for (int index = -1; index < 8; ++index)
            EXPECT_EQ(marks.isMarked(index),
                      std::find(c.after.begin(), c.after.end(), index) != c.after.end())
                << index;
    }
}

TEST(SoundMarks, TheCacheKnowsTheSameFilesUnchangedOnly) {
    BankFolder games;
    BankFolder backups;
    const SoundBank bank =
        openBankOrFail(games.writeBank(u"ste.sdt"_s, backToBack({10, 10})), games.folder());
    backups.writeBank(u"STE.SDT"_s, backToBack({10, 10}));
    const QString base = backups.path(u"STE"_s);

    ComparisonCache cache;
    const ComparedFiles files = comparedFilesOf(bank, base);
    cache.store(files, differing({1}));
    ASSERT_TRUE(cache.find(comparedFilesOf(bank, base)));
    EXPECT_EQ(cache.find(files)->front().index, 1);

    // Another size of the data file is another comparison.
    QFile raw(games.path(u"ste.raw"_s));
    ASSERT_TRUE(raw.open(QIODevice::Append));
    raw.write("more");
    // Written bytes may wait in the buffer until the file is closed, and the lookup below depends
    // on the new size on disk.
    raw.close();
    EXPECT_FALSE(cache.find(comparedFilesOf(bank, base)));
    // A backup that is not there names nothing to keep.
    const ComparedFiles missing = comparedFilesOf(bank, backups.path(u"gone"_s));
    // An empty result kept here would later read as a bank that equals its backup.
    cache.store(missing, {});
    EXPECT_FALSE(cache.find(missing));
}

} // namespace
} // namespace sondrel
