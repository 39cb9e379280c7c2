/*
 * Covers the descriptions a user gives to sounds, which lie over the shipped ones. Line i of a
 * description file belongs to sound i, and an empty line means no name at that level, so the
 * lookup goes from the user's file to the shipped file to a default such as "Sound 3".
 * describeSound updates both the bank and the user's file, and later reads apply that file again.
 * The remaining tests cover encodings, refused writes and long lines.
 */
#include "bank/user_descriptions.h"

#include "bank/bank_reader.h"
#include "bank/descriptions.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

class UserDescriptionsTest : public testing::Test {
protected:
    // Returns the full path, so callers can pass it on. The folder named must already exist, as
    // QFile does not create one.
    QString write(const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    // A six-sound GTA2 bank beside its shipped description file.
    SoundBank bankWithShippedNames() {
        // Four lines for six sounds, the third empty: sounds 3, 5 and 6 fall back to their default
        // names.
        write(u"bil.sdf"_s, "Engine\r\nHorn\r\n\r\nSiren\r\n");
        ResultOf<SoundBank> read =
            readBank(banks.writeBank(u"bil.sdt"_s, backToBack({2, 2, 2, 2, 2, 2})), dir.path());
        EXPECT_TRUE(read.ok());
        return read.ok() ? std::move(*read) : SoundBank();
    }

    QTemporaryDir dir;
    BankFolder banks;
};

TEST_F(UserDescriptionsTest, TheUsersLinesOverTheShippedOnesOverTheDefault) {
    SoundBank bank = bankWithShippedNames();
    const DescriptionFiles files = descriptionFilesOf(bank, dir.path(), dir.filePath(u"own"_s));
    EXPECT_EQ(QFileInfo(files.shipped).fileName(), u"bil.sdf"_s);
    EXPECT_EQ(files.user, dir.filePath(u"own/bil.sdf"_s));

    // The paths above are worked out without the folder being there; it is made here just so that
    // the test can write into it.
    QDir(dir.path()).mkdir(u"own"_s);
    // The first, third and fourth lines are empty and let the name below show through. The seventh
    // has no sound and is ignored.
    write(u"own/bil.sdf"_s, "\r\nMy horn\r\n\r\n\r\nMy fifth\r\nsixth\r\nbeyond the last\r\n");
    applyUserDescriptions(bank, files.user);
    EXPECT_EQ(bank.descriptions, (QStringList{u"Engine"_s, u"My horn"_s, u"Sound 3"_s, u"Siren"_s,
                                              u"My fifth"_s, u"sixth"_s}));
}

TEST_F(UserDescriptionsTest, DescribeRoundTripsThroughTheUsersFile) {
    SoundBank bank = bankWithShippedNames();
    const DescriptionFiles files =
        descriptionFilesOf(bank, dir.path(), dir.filePath(u"new/folder"_s));
    // The folder does not exist yet, so saving has to create it. The text is cut to one line,
    // since a line break inside it would shift the names of the sounds after it.
    ASSERT_TRUE(describeSound(bank, files, 4, u"  Door\r\nslam \u00e9  "_s).ok());
    // Writing sound 2 after sound 5 must keep the fifth line; the empty lines between them hold
    // the positions.
    ASSERT_TRUE(describeSound(bank, files, 1, u"Gun"_s).ok());
    EXPECT_EQ(bank.descriptions[4], u"Door slam \u00e9"_s);
    EXPECT_EQ(readFileBytes(files.user), "\r\nGun\r\n\r\n\r\nDoor slam \xc3\xa9\r\n");

    SoundBank reread = bankWithShippedNames();
    applyUserDescriptions(reread, files.user);
    EXPECT_EQ(reread.descriptions, bank.descriptions);

    // An empty text gives the shipped name back, and trailing empty lines are not kept.
    ASSERT_TRUE(describeSound(bank, files, 4, u"   "_s).ok());
    ASSERT_TRUE(describeSound(bank, files, 1, QString()).ok());
    EXPECT_EQ(bank.descriptions[1], u"Horn"_s);
    // No shipped line exists for the fifth sound, so it returns to the default.
    EXPECT_EQ(bank.descriptions[4], u"Sound 5"_s);
    EXPECT_EQ(readFileBytes(files.user), "");
}

TEST_F(UserDescriptionsTest, AnOlderUsersFileInWindows1252IsKeptAndRewrittenAsUtf8) {
    // E9 on its own is not valid UTF-8, so the line is read as Windows-1252 and the é is written
    // back as C3 A9.
    const QString own = write(u"level.sdf"_s, "Caf\xe9\r\n");
    ASSERT_TRUE(saveUserDescriptions(own, {{1, u"Bar"_s}}).ok());
    EXPECT_EQ(readFileBytes(own), "Caf\xc3\xa9\r\nBar\r\n");
}

TEST_F(UserDescriptionsTest, RefusesWhatItCannotWriteAndChangesNothing) {
    SoundBank bank = bankWithShippedNames();
    // The folder would have to be made where a file lies.
    const QString blocker = write(u"blocker"_s, "x");
    // The parent of the target is a plain file, so the save fails. The bank's text must stay as it
    // was, or it would differ from what is on disk.
    const Result blocked = describeSound(bank, {QString(), blocker + u"/bil.sdf"_s}, 0, u"Gun"_s);
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.failure().message, u"File error"_s);
    EXPECT_EQ(bank.descriptions[0], u"Engine"_s);

    // Too large to be a description file: rewriting it would drop what was not read.
    const QByteArray huge(qsizetype(17) << 20, 'a');
    const QString big = write(u"big.sdf"_s, huge);
    EXPECT_FALSE(saveUserDescriptions(big, {{0, u"Gun"_s}}).ok());
    EXPECT_EQ(QFileInfo(big).size(), huge.size());
}

TEST(DescriptionLines, LinesLongerThanAReadComeWholeAndOnlyTheLinesAsked) {
    BankFolder folder;
    const QString longLines = folder.write(
        u"long.sdf"_s, QByteArray(100'000, 'a') + "\r\nshort\r\n" + QByteArray(70'000, 'b'));
    EXPECT_EQ(readDescriptionLines(longLines, 2),
              (QStringList{QString(100'000, u'a'), u"short"_s}));
    // Asking for five lines gives the three that exist, without padding; the last one counts
    // although no line break ends it.
    EXPECT_EQ(readDescriptionLines(longLines, 5),
              (QStringList{QString(100'000, u'a'), u"short"_s, QString(70'000, u'b')}));
    // A line that ends where a read ends.
    const QString edge = folder.write(u"edge.sdf"_s, QByteArray(65'535, 'c') + "\nnext\n");
    EXPECT_EQ(readDescriptionLines(edge, 1), QStringList{QString(65'535, u'c')});
}

} // namespace
