/*
 * Exports single sounds of a bank with WriteSoundWav and compares the resulting files byte for
 * byte with expected WAVs. A test first calls open, which writes the records as a bank, opens it
 * and keeps a copy of its data file; write then exports one sound and returns what the output file
 * holds. Expected files are cut from that copy, so a wrong offset or length shows as different
 * bytes. The result of each export goes through the recording prompter, whose messages tell
 * success from failure. Overrides stay set until a test replaces them.
 */
#include "audio/sound_wav.h"

#include "support/bank_fixture.h"
#include "support/bank_opener.h"
#include "support/scripted_prompter.h"
#include "support/wav_bytes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

class SoundWav : public testing::Test {
protected:
    // Opens a bank of these records; the data file holds byte i * 7 at position i.
    void open(const QString &name, const std::vector<TestRecord> &records) {
        bank = openBankOrFail(folder.writeBank(name, records), folder.folder());
        raw = readFileBytes(bank.rawPath);
    }
    QByteArray write(int index, bool loop = false, bool randomPitch = false) {
        (void)prompter.shown(WriteSoundWav(bank, previewOverrides, random, out, index, bank.sdtPath,
                                           loop, randomPitch));
        return readFileBytes(out);
    }

    BankFolder folder;
    SoundBank bank;
    PreviewOverrides previewOverrides;
    // The seed differs from run to run, so checks on random pitch must hold for whatever numbers
    // are drawn.
    std::mt19937 random{std::random_device{}()};
    RecordingPrompter prompter;
    QByteArray raw;
    // This initializer uses folder, which therefore has to be declared before it.
    QString out = folder.path(u"out.wav"_s);
};

TEST_F(SoundWav, WritesTheCanonicalHeaderAndTheSectionForEachGameAndOverride) {
    // Loop positions in a record count from the start of its sound, and an end of -1 means the end
    // of the sound. With start 10, length 5000 and loop start 1000, the section begins at byte
    // 1010 and is 4000 bytes long; a loop end of 3000 makes it 2000.
    const struct {
        const char *bank;
        std::vector<TestRecord> records;
        int index;
        bool loop;
        PreviewOverrides overrides;
        uint32_t rate;
        int channels, bits;
        int start, length; // in the data file
    } cases[] = {
        // GTA writes the whole sound even when the loop section is asked for.
        {"level001.sdt", {{0, 300, 11025}}, 0, true, {}, 11025, 1, 8, 0, 300},
        {"level000.sdt", backToBack({100, 200, 40}), 1, false, {}, 22050, 2, 16, 100, 200},
        {"level000.sdt", backToBack({100, 200, 40, 60}), 3, false, {}, 22050, 1, 16, 340, 60},
        {"wil.sdt",
         std::vector<TestRecord>(101, {0, 64, 11025}),
         100,
         false,
         {},
         11025,
         1,
         8,
         0,
         64},
        {"wil.sdt", {{10, 5000, 22050, 0, 1000, -1}}, 0, true, {}, 22050, 1, 16, 1010, 4000},
        {"wil.sdt", {{10, 5000, 22050, 0, 1000, 3000}}, 0, true, {}, 22050, 1, 16, 1010, 2000},
        {"wil.sdt", {{10, 5000, 22050, 0, 1000, 3000}}, 0, false, {}, 22050, 1, 16, 10, 5000},
        {"sfx.sdt", {{0, 800, 32000, 0, 100, 500}}, 0, true, {}, 32000, 1, 16, 100, 400},
        // A loop start override of 0 to the end is the whole sound, whatever the record says.
        {"wil.sdt", {{0, 900, 22050, 0, 100, 200}}, 0, true, {0, 0, 0, -1}, 22050, 1, 16, 0, 900},
        {"wil.sdt",
         {{0, 900, 22050, 0, 100, 200}},
         0,
         true,
         {0, 0, 300, 700},
         22050,
         1,
         16,
         300,
         400},
        {"wil.sdt", {{0, 100, 22050, 500}}, 0, false, {22050, 700, -1, -1}, 22050, 1, 16, 0, 100},
        {"wil.sdt", {{0, 100, 22050, 500}}, 0, false, {0, -500, -1, -1}, 21550, 1, 16, 0, 100},
        {"wil.sdt", {{0, 1001, 8000}}, 0, false, {}, 8000, 1, 16, 0, 1001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bank) + " index " + std::to_string(c.index));
        open(QString::fromLatin1(c.bank), c.records);
        // The first two overrides act on the rate: -500 turns 22050 into 21550, while a given rate
        // of 22050 stands and the 700 beside it has no effect.
        previewOverrides = c.overrides;
        // Random pitch is asked for in every case, yet the rate must be exact. The two records
        // with a range of 500 therefore show that these overrides take the place of the variation.
        EXPECT_EQ(write(c.index, c.loop, true),
                  expectedWav(c.rate, c.channels, c.bits, raw.mid(c.start, c.length)));
        EXPECT_TRUE(prompter.messages.empty());
    }
}

TEST_F(SoundWav, A1001ByteSoundHasNoPadByte) {
    open(u"wil.sdt"_s, {{0, 1001, 8000}});
    const QByteArray wav = write(0);
    // The header takes 44 bytes and the sound 1001; a pad byte would make it 1046. The RIFF size
    // leaves out the first 8 bytes, hence 1037.
    EXPECT_EQ(wav.size(), 1045);
    EXPECT_EQ(wav.mid(4, 4), littleEndian(1037, 4));
}

TEST_F(SoundWav, ReplacesAnExistingFile) {
    open(u"wil.sdt"_s, {{0, 10, 8000}});
    folder.write(u"out.wav"_s, QByteArray(5000, 'x'));
    // The result is 44 header bytes plus 10 of sound, so nothing of the longer old file may remain
    // after it.
    EXPECT_EQ(write(0).size(), 54);
}

TEST_F(SoundWav, VariesGta2PitchWithinTheRangeOnly) {
    open(u"wil.sdt"_s, {{0, 10, 22050, 1000}, {10, 10, 22050, 0}});
    std::set<uint32_t> rates;
    for (int i = 0; i < 200; ++i) {
        const QByteArray wav = write(0, false, true);
        // The sample rate starts at byte 24 of the header. Its two low bytes are enough here, as
        // the highest rate allowed is 23050.
        rates.insert(uint8_t(wav[24]) | uint8_t(wav[25]) << 8);
    }
    // The set is sorted, so its first and last entries are the lowest and highest rates: 22050
    // less and plus 1000.
    EXPECT_GE(*rates.begin(), 21050u);
    EXPECT_LE(*rates.rbegin(), 23050u);
    EXPECT_GT(rates.size(), 20u);
    EXPECT_EQ(write(1, false, true).mid(24, 4), littleEndian(22050, 4)); // no range, no variation

    open(u"sfx.sdt"_s, {{0, 10, 22050}});
    EXPECT_EQ(write(0, false, true).mid(24, 4), littleEndian(22050, 4)); // GTA3 never varies
}

TEST_F(SoundWav, WritesOnlyTheBytesThatExistPastTheEndOfTheData) {
    open(u"wil.sdt"_s, {{0, 100, 8000}});
    // The data file is shortened after the bank was opened, so the record still claims 100 bytes.
    // The header must state the 60 that could be read.
    folder.write(u"wil.raw"_s, raw.left(60));
    EXPECT_EQ(write(0), expectedWav(8000, 1, 16, raw.left(60)));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(SoundWav, ReportsFailuresAndLeavesTheOutputAlone) {
    const struct {
        std::vector<TestRecord> records;
        bool loop;
        PreviewOverrides overrides;
        bool removeRaw;
        // The last case leaves this empty because its message contains the folder's path, which is
        // put together in the loop.
        QString message;
    } cases[] = {
        {{{0, 100, 8000, 0, 50, 20}}, true, {}, false, u"File error"_s}, // loop end below start
        {{{0, 100, 8000}}, false, {0, -9000, -1, -1}, false, u"File error"_s}, // negative rate
        {{{0, 100, 8000}}, false, {}, true, {}},                               // missing data file
    };
    for (const auto &c : cases) {
        open(u"wil.sdt"_s, c.records);
        // Set anew for each case, so the -9000 of the second does not carry over into the third.
        previewOverrides = c.overrides;
        if (c.removeRaw)
            QFile::remove(bank.rawPath);
        // Known contents are put in place before each attempt, so a failed export that had opened
        // or emptied the file would be noticed.
        folder.write(u"out.wav"_s, "previous");
        prompter.messages.clear();
        write(0, c.loop);
        // Stops the test before the first message is read if there is none.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].first, MessageIcon::Critical);
        EXPECT_EQ(prompter.messages[0].second,
                  c.removeRaw ? u"Cannot find '"_s + folder.path(u"wil.raw"_s) + u"'"_s
                              : c.message);
        EXPECT_EQ(readFileBytes(out), "previous");
    }
}

} // namespace

} // namespace sondrel
