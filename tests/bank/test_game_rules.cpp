/*
 * Pins what follows from a bank's title, the size of its .sdt file and a sound's index, with no
 * bank on disk. The title gives the game, and the game gives the record size. Title and game
 * together give the size limit and, with the index, the sample format.
 */
#include "bank/game_rules.h"

#include <gtest/gtest.h>

namespace sondrel {

namespace {

// Matching ignores case, yet a description name taken from the title keeps its spelling, as
// SFX.sdf shows. The .sdt size matters for bil.sdt: 5136 bytes, or 214 records of 24, select
// bildemo.sdf, while 7680 bytes, or 320 records, select bil.sdf.
TEST(GameRules, DecideGameRecordsDescriptionsAndLimitsFromTheTitle) {
    using K = RawSizeLimit::Kind;
    const struct {
        const char *title;
        int64_t sdtSize;
        GameKind kind;
        int recordSize;
        const char *descriptionFile;
        K limit;
        int64_t limitBytes;
    } cases[] = {
        {"LEVEL002.SDT", 1200, GameKind::Gta, 12, "/prog/level.sdf", K::Bytes, 1048576},
        {"level000.sdt", 192, GameKind::Gta, 12, "/prog/level000.sdf", K::Bytes, 1048576},
        {"misbrief.sdt", 12, GameKind::Gta, 12, "/prog/misbrief.sdf", K::NoLimit, 0},
        {"VocalCom.sdt", 12, GameKind::Gta, 12, "/prog/VocalCom.sdf", K::NoLimit, 0},
        {"sfx.sdt", 20, GameKind::Gta3, 20, "/prog/sfx.sdf", K::NotShown, 0},
        {"SFX.SDT", 20, GameKind::Gta3, 20, "/prog/SFX.sdf", K::NotShown, 0},
        {"sfx2.sdt", 24, GameKind::Gta2, 24, "/prog/sfx2.sdf", K::Bytes, 6100000},
        {"bil.sdt", 5136, GameKind::Gta2, 24, "/prog/bildemo.sdf", K::Bytes, 6100000},
        {"bil.sdt", 7680, GameKind::Gta2, 24, "/prog/bil.sdf", K::Bytes, 6100000},
        {"level004.sdt", 24, GameKind::Gta2, 24, "/prog/level.sdf", K::Bytes, 6100000},
    };
    for (const auto &c : cases) {
        const QString title = QString::fromLatin1(c.title);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(GameKindOf(title), c.kind);
        EXPECT_EQ(RecordSizeOf(c.kind), c.recordSize);
        EXPECT_EQ(DescriptionFileFor(QStringLiteral("/prog"), title, c.sdtSize),
                  QString::fromLatin1(c.descriptionFile));
        const RawSizeLimit limit = RawSizeLimitOf(c.kind, title);
        EXPECT_EQ(limit.kind, c.limit);
        // A byte count is compared only for a limit in bytes; the 0 in the other rows is filler.
        if (c.limit == K::Bytes) {
            EXPECT_EQ(limit.bytes, c.limitBytes);
        }
    }
}

// The rows sit on both sides of each change of format: level000 turns from stereo to mono between
// indices 2 and 3, and GTA2 uses 8 bits from index 69 to 136 inclusive. A format is written as
// bits, then channels.
TEST(GameRules, SampleFormatFollowsGameTitleAndIndex) {
    const struct {
        GameKind kind;
        const char *title;
        int index;
        SampleFormat format;
    } cases[] = {
        {GameKind::Gta, "level000.sdt", 0, {16, 2}}, {GameKind::Gta, "LEVEL000.SDT", 2, {16, 2}},
        {GameKind::Gta, "level000.sdt", 3, {16, 1}}, {GameKind::Gta, "level001.sdt", 0, {8, 1}},
        {GameKind::Gta, "misbrief.sdt", 5, {8, 1}},  {GameKind::Gta2, "bil.sdt", 68, {16, 1}},
        {GameKind::Gta2, "bil.sdt", 69, {8, 1}},     {GameKind::Gta2, "bil.sdt", 136, {8, 1}},
        {GameKind::Gta2, "bil.sdt", 137, {16, 1}},   {GameKind::Gta3, "sfx.sdt", 0, {16, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SampleFormatOf(c.kind, QString::fromLatin1(c.title), c.index), c.format)
            << c.title << " " << c.index;
}

} // namespace

} // namespace sondrel
