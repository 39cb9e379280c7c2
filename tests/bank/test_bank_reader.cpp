/*
 * Writes small banks to disk and checks what readBank makes of them: the game kind, the paths, the
 * records and the descriptions, or the exact message of a refusal. A bank is an .sdt index of
 * records beside a .raw data file, while the descriptions come from an .sdf file in a second
 * folder passed to readBank. Most tests change one thing in otherwise good files, so the outcome
 * can be put down to that change.
 */
#include "bank/bank_reader.h"

#include "bank/record_fields.h"
#include "bank/record_rules.h"
#include "bank/row_texts.h"
#include "store/bank_open.h"
#include "support/bank_fixture.h"
#include "support/english_numbers.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class BankReader : public testing::Test {
protected:
    BankFolder bank;
    // Holds the .sdf files with the descriptions. Where a test writes none, the sounds get default
    // names such as "Sound 1".
    BankFolder program;
};

TEST_F(BankReader, ReadsRecordsDescriptionsAndRowTextsOfEachGame) {
    // The blank second line gives sound 2 its default name, and the two kinds of line ending must
    // both be stripped.
    program.write(u"level.sdf"_s, "Engine\r\n\r\nHorn\n");
    const QString gta = bank.writeBank(u"level001.sdt"_s, backToBack({1000, 2500, 10}));
    auto gta2Records = backToBack({900, 1234567});
    // In order: offset, length, rate, variation range, loop start and loop end. A loop end of -1
    // is shown as "end of sound".
    gta2Records[0] = {0, 900, 22050, 1000, 100, -1};
    gta2Records[1].loopEnd = 1234;
    const QString gta2 = bank.writeBank(u"bil.sdt"_s, gta2Records);
    const QString gta3 = bank.writeBank(u"sfx.sdt"_s, {{0, 48000, 44100, 0, 512, -1}});

    // An empty cell is a value not shown for that game: the Gta row has no variation or loop cells
    // filled, and the Gta3 row lacks only the variation.
    const struct {
        QString path;
        GameKind kind;
        std::vector<QStringList> rows;
    } cases[] = {
        {gta,
         GameKind::Gta,
         {{u"Engine"_s, u"1,000 bytes"_s, u"22,050 Hz"_s, {}, {}, {}, u"8"_s, u"mono"_s, u"1"_s},
          {u"Sound 2"_s, u"2,500 bytes"_s, u"22,050 Hz"_s, {}, {}, {}, u"8"_s, u"mono"_s, u"2"_s},
          {u"Horn"_s, u"10 bytes"_s, u"22,050 Hz"_s, {}, {}, {}, u"8"_s, u"mono"_s, u"3"_s}}},
        {gta2,
         GameKind::Gta2,
         {{u"Sound 1"_s, u"900 bytes"_s, u"22,050 Hz"_s, u"\u00B1 1,000 Hz"_s, u"100 bytes"_s,
           u"end of sound"_s, u"16"_s, u"mono"_s, u"1"_s},
          {u"Sound 2"_s, u"1,234,567 bytes"_s, u"22,050 Hz"_s, u"\u00B1 0 Hz"_s, u"0 bytes"_s,
           u"1,234 bytes"_s, u"16"_s, u"mono"_s, u"2"_s}}},
        {gta3,
         GameKind::Gta3,
         {{u"Sound 1"_s,
           u"48,000 bytes"_s,
           u"44,100 Hz"_s,
           {},
           u"512 bytes"_s,
           u"end of sound"_s,
           u"16"_s,
           u"mono"_s,
           u"1"_s}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ResultOf<SoundBank> result = readBank(c.path, program.folder());
        ASSERT_TRUE(result.ok()) << (result ? "" : result.failure().message.toStdString());
        EXPECT_EQ(result->kind, c.kind);
        EXPECT_EQ(result->sdtPath, c.path);
        EXPECT_EQ(result->rawPath, c.path.chopped(4) + u".raw"_s);
        // The loop below indexes c.rows by the bank's count, so a different count has to stop the
        // test here.
        ASSERT_EQ(result->count(), int(c.rows.size()));
        for (int i = 0; i < result->count(); ++i)
            EXPECT_EQ(RowTexts(*result, i, English), c.rows[i]) << i;
    }
}

TEST_F(BankReader, RefusesBrokenBanksWithTheirMessages) {
    const QByteArray oneGta2Record = encodeRecords(GameKind::Gta2, backToBack({10}));
    QByteArray overflowing = oneGta2Record;
    // The length sits in bytes 4 to 7, after the offset, and is stored lowest byte first, so FE
    // precedes the three FF bytes.
    overflowing.replace(4, 4, "\xFE\xFF\xFF\xFF"); // a length of -2: 0x80000000 or more
    // One record more than the 32,767 that a later test shows to be accepted. Their lengths of 0
    // keep the data file out of the matter.
    const QByteArray tooMany =
        encodeRecords(GameKind::Gta, backToBack(std::vector<int32_t>(32768, 0)));

    // The 23 bytes of short.sdt are one less than a single 24-byte record, so the index holds no
    // sound at all. After at least one whole record, a piece like that is dropped instead, as
    // OpensTheLargestBankAndDropsATrailingPiece shows.
    const struct {
        const char *name;
        QByteArray sdt;
        bool withRaw;
        QString expected; // %1 stands for the folder
    } cases[] = {
        {"empty.sdt", {}, true, u"Cannot read '%1empty.sdt'"_s},
        {"short.sdt", oneGta2Record.left(23), true, u"Cannot read '%1short.sdt'"_s},
        {"overflow.sdt", overflowing, true,
         u"Cannot read '%1overflow.sdt': sound 1's size is -2, below -1, the only negative value "
         u"a field may hold."_s},
        {"misbrief.sdt", tooMany, true, u"File error"_s},
        {"noraw.sdt", oneGta2Record, false, u"Cannot find '%1noraw.raw'"_s},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QString sdt = bank.write(name, c.sdt);
        // The data file is there for each case but the last, so that a missing one cannot be the
        // reason for the other refusals.
        if (c.withRaw)
            bank.write(name.chopped(4) + u".raw"_s, QByteArray(10, 0));
        const ResultOf<SoundBank> result = readBank(sdt, program.folder());
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.failure().message,
                  c.expected.arg(QDir::toNativeSeparators(bank.folder() + u'/')))
            << c.name;
    }
}

// A field below -1 refuses the bank naming its sound and field, in each game's layout; the check
// alone reads such a bank, to name them all.
TEST_F(BankReader, AFieldBelowMinusOneIsNamedWithItsSound) {
    const struct {
        const char *title;
        RecordField field;
        const char *name;
    } cases[] = {
        {"level001.sdt", RecordField::Offset, "place in the data file"},
        {"level001.sdt", RecordField::SampleRate, "sample rate"},
        {"wil.sdt", RecordField::Length, "size"},
        {"wil.sdt", RecordField::VariationRange, "pitch variation range"},
        {"wil.sdt", RecordField::LoopStart, "loop start"},
        {"sfx.sdt", RecordField::LoopEnd, "loop end"},
    };
    for (const auto &c : cases) {
        const QString title = QString::fromLatin1(c.title);
        SCOPED_TRACE(title.toStdString() + " " + c.name);
        // The title alone decides the record layout, which is why each field is paired with a
        // title whose records contain it. The dereference of fieldPositionOf below relies on that
        // pairing.
        const GameKind kind = GameKindOf(title);
        QByteArray sdt = encodeRecords(kind, backToBack({10, 20, 30}));
        // Skipping one record size lands in the second record, hence "sound 2" in the message.
        // With 24-byte records and the length at byte 4, bytes 28 to 31 are overwritten. FB FF FF
        // FF, lowest byte first, is -5.
        sdt.replace(RecordSizeOf(kind) + *fieldPositionOf(kind, c.field), 4, "\xFB\xFF\xFF\xFF");
        const QString path = bank.write(title, sdt);
        // The 60 bytes match the lengths 10 + 20 + 30, which leaves the patched field as the one
        // thing wrong.
        bank.write(title.chopped(4) + u".raw"_s, QByteArray(60, 0));

        const ResultOf<SoundBank> refused = readBank(path, program.folder());
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.failure().message,
                  u"Cannot read '"_s + QDir::toNativeSeparators(path) + u"': sound 2's "_s +
                      QString::fromLatin1(c.name) +
                      u" is -5, below -1, the only negative value a field may hold."_s);

        // With Keep the same file loads with its three sounds, and undecodedFields names just the
        // patched field of the second record.
        const ResultOf<SoundBank> kept = readBank(path, program.folder(), UndecodedFields::Keep);
        ASSERT_TRUE(kept.ok());
        EXPECT_EQ(kept->count(), 3);
        EXPECT_EQ(undecodedFields(kept->records[1], kind), std::vector<RecordField>{c.field});
    }
}

TEST_F(BankReader, RefusesAnIndexThatIsAFolder) {
    // The path exists but cannot be read as a file, so the refusal is a file error and not a
    // missing file.
    QDir().mkpath(bank.path(u"x.sdt"_s));
    bank.write(u"x.raw"_s, "data");
    const ResultOf<SoundBank> result = readBank(bank.path(u"x.sdt"_s), program.folder());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.failure().message, u"File error"_s);
}

TEST_F(BankReader, OpensTheLargestBankAndDropsATrailingPiece) {
    QByteArray sdt = encodeRecords(GameKind::Gta, backToBack(std::vector<int32_t>(32767, 0)));
    sdt += "12345678901"; // shorter than one record
    const QString path = bank.write(u"misbrief.sdt"_s, sdt);
    // Sounds of length 0 need no samples, so an empty data file is enough for all the records.
    bank.write(u"misbrief.raw"_s, {});
    const ResultOf<SoundBank> result = readBank(path, program.folder());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->count(), 32767);
    // Every default name, on both sides of each block of them the reader makes at a time.
    for (int i = 0; i < 32767; ++i)
        ASSERT_EQ(result->descriptions[i], u"Sound "_s + QString::number(i + 1)) << i;
    // A default name changed is a string of its own; the next bank's default is as it was.
    SoundBank renamed = *result;
    renamed.descriptions[1023].append(u" (door)"_s);
    EXPECT_EQ(renamed.descriptions[1023], u"Sound 1024 (door)"_s);
    EXPECT_EQ(readBank(path, program.folder())->descriptions[1023], u"Sound 1024"_s);
}

TEST_F(BankReader, FindsSiblingsInAnyLetterCase) {
    // The index and the description file are in upper case and the data file in lower case, so a
    // plain change of extension would not find it where file names are case-sensitive.
    bank.write(u"LEVEL002.SDT"_s, encodeRecords(GameKind::Gta, backToBack({4, 4})));
    bank.write(u"level002.raw"_s, "12345678");
    program.write(u"LEVEL.SDF"_s, "First\n");
    const ResultOf<SoundBank> result = readBank(bank.path(u"LEVEL002.SDT"_s), program.folder());
    ASSERT_TRUE(result.ok()) << (result ? "" : result.failure().message.toStdString());
    EXPECT_EQ(result->kind, GameKind::Gta);
    // The path must carry the name as it is on disk, not one built from the upper-case index.
    EXPECT_EQ(result->rawPath, bank.path(u"level002.raw"_s));
    EXPECT_EQ(result->descriptions, (QStringList{u"First"_s, u"Sound 2"_s}));
}

TEST_F(BankReader, ReadsDescriptionsAsUtf8OrElseWindows1252) {
    const QString sdt = bank.writeBank(u"ste.sdt"_s, backToBack({1, 1}));
    // E9 before a line end is not valid UTF-8, so the text is read as Windows-1252, where 93 and
    // 94 are curly quotes and 80 is the euro sign.
    program.write(u"ste.sdf"_s, "Caf\xE9\n\x93Quoted\x94 \x80\n");
    ResultOf<SoundBank> result = readBank(sdt, program.folder());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->descriptions, (QStringList{u"Caf\u00E9"_s, u"\u201CQuoted\u201D \u20AC"_s}));

    // C3 A9 is valid UTF-8 for a single letter. Read as Windows-1252 it would come out as two
    // characters.
    program.write(u"ste.sdf"_s, "Caf\xC3\xA9\n");
    result = readBank(sdt, program.folder());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->descriptions.first(), u"Caf\u00E9"_s);
}

TEST_F(BankReader, ReadsTheDemoDescriptionsForTheDemoSizedBil) {
    program.write(u"bildemo.sdf"_s, "Demo\n");
    program.write(u"bil.sdf"_s, "Full\n");
    // Both description files are present and the title is the same for either, so the count of 214
    // sounds is what selects bildemo.sdf.
    const QString sdt = bank.writeBank(u"bil.sdt"_s, backToBack(std::vector<int32_t>(214, 1)));
    const ResultOf<SoundBank> result = readBank(sdt, program.folder());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->count(), 214);
    EXPECT_EQ(result->descriptions.first(), u"Demo"_s);
}

} // namespace

} // namespace sondrel
