#include "support/bank_fixture.h"
#include "support/cli_runner.h"
#include "support/limit_cases.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class CliCheck : public testing::Test {
protected:
    void SetUp() override { clearSettings(); }
};

TEST_F(CliCheck, EachLimitPassesJustInsideAndFailsJustOutsideWithItsLine) {
    for (const LimitCase &c : limitCases()) {
        SCOPED_TRACE(c.name);
        BankFolder inside;
        CliRun run = runSondrelCli({u"check"_s, inside.writeBank(c.title, c.inside)});
        // Inside the block's limit, sounds after it may still be out of order: only strange.
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(c.sentence));

        BankFolder outside;
        run = runSondrelCli({u"check"_s, outside.writeBank(c.title, c.outside)});
        EXPECT_EQ(run.exitCode, 1);
        // The block's unordered sound is strange as well as over the limit.
        EXPECT_TRUE(run.out.startsWith(c.sentence + u'\n')) << run.out.toStdString();
        EXPECT_TRUE(QRegularExpression(u"\\n(1 problem|[0-9,]+ problems) found\\.\\n$"_s)
                        .match(run.out)
                        .hasMatch())
            << run.out.toStdString();
    }
}

TEST_F(CliCheck, ReportsWhatMakesBanksOfEveryGameUnreadableOrStrange) {
    BankFolder folder;
    // GTA: a stereo sound of half a frame, a sound past the end of the data file.
    auto gta = backToBack({1002, 400, 100});
    const QString level = folder.writeBank(u"level000.sdt"_s, gta);
    QFile::resize(folder.path(u"level000.raw"_s), 1402 + 50);

    // GTA2: a rate of 0, a range up to the rate, loop points outside and out of order, sounds
    // overlapping and out of order, bytes after the last sound.
    auto gta2 = backToBack({100, 100, 100, 100, 100, 100});
    gta2[0].sampleRate = 0;
    gta2[1].variationRange = 22050;
    gta2[2].loopStart = 102;
    gta2[2].loopEnd = 104;
    gta2[3].loopStart = 60;
    gta2[3].loopEnd = 40;
    gta2[4].offset = 350;
    gta2[5].offset = 100;
    const QString wil = folder.writeBank(u"wil.sdt"_s, gta2);
    QFile::resize(folder.path(u"wil.raw"_s), 460);

    // GTA3: only strange: the data file holds unused bytes.
    const QString sfx = folder.writeBank(u"sfx.sdt"_s, sounds(3032, 2));
    QFile::resize(folder.path(u"sfx.raw"_s), 3032 * 2 + 6);

    CliRun run = runSondrelCli({u"check"_s, level});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, u"Sound 1 is 1,002 bytes long, not whole 4-byte frames of a stereo sound: "
                       u"readers of the bank stop at it.\n"
                       u"Sound 3 ends at byte 1,502, past the end of 'level000.raw' (1,452 bytes): "
                       u"the game reads bytes that are not there.\n"
                       u"2 problems found.\n"_s);

    run = runSondrelCli({u"check"_s, wil});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              u"'wil.raw' holds 10 bytes after the end of the last sound: no sound plays them.\n"
              u"Sound 1's sample rate is 0 Hz: the game cannot play it.\n"
              u"Sound 2's pitch variation range is \u00B1 22,050 Hz, not below its sample rate of "
              u"22,050 Hz: the game plays it at rates below 0 Hz.\n"
              u"Sound 3's loop start is 102 bytes, past the sound's end at 100 bytes: the game "
              u"loops over other sounds' bytes.\n"
              u"Sound 3's loop end is 104 bytes, past the sound's end at 100 bytes: the game loops "
              u"over other sounds' bytes.\n"
              u"Sound 4's loop start is 60 bytes, above its loop end of 40 bytes: the game cannot "
              u"play the loop.\n"
              u"Sound 5 starts at byte 350, inside sound 4 (which ends at byte 400): the two "
              u"sounds share bytes.\n"
              u"Sound 6 starts at byte 100, before sound 5 (at byte 350): the sounds are out of "
              u"order.\n"
              u"8 problems found.\n"_s);

    run = runSondrelCli({u"check"_s, sfx});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, u"'sfx.raw' holds 6 bytes after the end of the last sound: no sound plays "
                       u"them.\n1 problem found.\n"_s);
}

// Such a bank no command opens: list says which sound and field, check names every one of them.
TEST_F(CliCheck, FieldsBelowMinusOneAreNamedWithTheirSounds) {
    BankFolder folder;
    QByteArray sdt = encodeRecords(GameKind::Gta2, backToBack({100, 100, 100}));
    sdt.replace(24 + 16, 4, "\xFB\xFF\xFF\xFF"); // sound 2's loop start: -5
    sdt.replace(48 + 20, 4, "\xF9\xFF\xFF\xFF"); // sound 3's loop end: -7
    const QString wil = folder.write(u"wil.sdt"_s, sdt);
    folder.write(u"wil.raw"_s, QByteArray(300, 0));

    CliRun run = runSondrelCli({u"check"_s, wil});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, u"Sound 2's loop start is -5, below -1, the only negative value a field may "
                       u"hold: the bank cannot be opened.\n"
                       u"Sound 3's loop end is -7, below -1, the only negative value a field may "
                       u"hold: the bank cannot be opened.\n"
                       u"2 problems found.\n"_s);

    for (const QString &command : {u"list"_s, u"info"_s}) {
        run = runSondrelCli({command, wil});
        EXPECT_EQ(run.exitCode, 1) << command.toStdString();
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(run.err, u"Cannot read '"_s + QDir::toNativeSeparators(wil) +
                               u"': sound 2's loop start is -5, below -1, the only negative value "
                               u"a field may hold.\n"_s);
    }
}

} // namespace

} // namespace sondrel
