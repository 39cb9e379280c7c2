/*
 * Checks the CSV manifest that lists a bank's sounds, in both directions: rows written by
 * writeManifest() must come back from readManifest() unchanged, and input in the styles
 * spreadsheets produce must be understood. Bad input must yield refusals that name the file and,
 * where there is one, the line. Reading takes the game kind, which decides which columns count,
 * and the number of sounds in the bank, which bounds the index. Indexes count from 0 in the rows
 * but from 1 in the text.
 */
#include "edit/sound_manifest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

// The nine columns in the order they are written, with the line end included, so tests build a
// file by appending rows directly.
const QByteArray Header = "Index,File,Description,Sample Rate,Variation,Loop Start,Loop End,Bits,"
                          "Channels\r\n";

// Comparing the full list of texts checks the number, wording and order of the refusals at once.
std::vector<QString> refusalTexts(const ManifestReading &reading) {
    std::vector<QString> texts;
    for (const Refusal &refusal : reading.refusals)
        texts.push_back(refusal.text());
    return texts;
}

TEST(SoundManifest, RoundTripKeepsEveryFieldAndAwkwardText) {
    std::vector<ManifestRow> rows(3);
    // The first member is the line number, left at 0 here because only reading fills it in. The
    // rows carry what CSV makes awkward: commas and quotes, a line break inside a field, letters
    // outside ASCII and a leading blank.
    rows[0] = {0, 0, u"0001 Door open.wav"_s, u"Door, \"open\""_s, 22050, 500, 100, 5000, 16, 1};
    rows[1] = {0, 1, u"0002.wav"_s, u"two\r\nlines"_s, 11025, 0, 0, -1, 8, 1};
    rows[2] = {0, 2, u"0003 Grüße.wav"_s, u" leading blank"_s, 44100, 10, 0, 0, 16, 1};
    const QByteArray bytes = writeManifest(GameKind::Gta2, rows);
    // The file opens with the UTF-8 byte order mark, followed directly by the header.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" + Header));

    const ManifestReading reading = readManifest(bytes, GameKind::Gta2, 3);
    ASSERT_TRUE(reading.refusals.empty()) << reading.refusals.front().text().toStdString();
    ASSERT_EQ(reading.rows.size(), 3u);
    const std::vector<int> lines = {2, 3, 5};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ManifestRow &got = reading.rows[i];
        EXPECT_EQ(got.line, lines[i]);
        EXPECT_EQ(got.index, rows[i].index);
        EXPECT_EQ(got.fileName, rows[i].fileName);
        EXPECT_EQ(got.description, rows[i].description);
        EXPECT_EQ(got.sampleRate, rows[i].sampleRate);
        EXPECT_EQ(got.variationRange, rows[i].variationRange);
        EXPECT_EQ(got.loopStart, rows[i].loopStart);
        EXPECT_EQ(got.loopEnd, rows[i].loopEnd);
    }
}

TEST(SoundManifest, GtaRowsLeaveTheFieldsItLacksEmpty) {
    // The three 7s are values a GTA row has no use for. They are not zero, so the empty cells
    // below can only come from the game kind.
    const ManifestRow row{0, 0, u"0001.wav"_s, u""_s, 8000, 7, 7, 7, 8, 1};
    EXPECT_EQ(writeManifest(GameKind::Gta, {row}),
              "\xEF\xBB\xBF" + Header + "1,0001.wav,,8000,,,,8,1\r\n");
}

TEST(SoundManifest, AcceptsWhatSpreadsheetsWrite) {
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // Every case spells the same row: sound 2, b.wav, 8000 Hz and an empty loop end. Column order,
    // letter case, line ends, blank or comma-only lines and blanks around numbers must make no
    // difference to it.
    const std::vector<Case> cases = {
        {"LF line ends, no BOM",
         "Index,File,Description,Sample Rate,Variation,Loop Start,Loop End,Bits,Channels\n"
         "2,b.wav,x,8000,0,0,,16,1\n"},
        {"columns in another order, names in other case",
         "file,INDEX,Channels,Bits,Loop End,Loop Start,Variation,Sample Rate,Description\r\n"
         "b.wav,2,1,16,,0,0,8000,x\r\n"},
        {"no final line end, blank and comma-only lines",
         "\xEF\xBB\xBF" + Header + "\r\n,,,,,,,,\r\n2,b.wav,x,8000,0,0,,16,1"},
        {"quoted numbers and blanks around them",
         Header + "\" 2 \",b.wav,x,8000 ,0,0,\"\",16,1\r\n"},
        {"old Mac line ends", "Index,File,Description,Sample Rate,Variation,Loop Start,Loop End,"
                              "Bits,Channels\r2,b.wav,x,8000,0,0,,16,1\r"},
    };
    for (const Case &c : cases) {
        const ManifestReading reading = readManifest(c.bytes, GameKind::Gta2, 3);
        ASSERT_TRUE(reading.refusals.empty())
            << c.name << ": " << reading.refusals.front().text().toStdString();
        ASSERT_EQ(reading.rows.size(), 1u) << c.name;
        // The file says 2, which is index 1 in the bank.
        EXPECT_EQ(reading.rows[0].index, 1) << c.name;
        EXPECT_EQ(reading.rows[0].fileName, u"b.wav"_s) << c.name;
        EXPECT_EQ(reading.rows[0].sampleRate, 8000) << c.name;
        // An empty loop end is read as -1, also when it is written as a pair of quotes.
        EXPECT_EQ(reading.rows[0].loopEnd, -1) << c.name;
    }
}

TEST(SoundManifest, RefusesBadInputNamingEachLine) {
    struct Case {
        const char *name;
        QByteArray bytes;
        // The exact texts expected, in file order.
        std::vector<QString> refusals;
    };
    const QByteArray good = "1,a.wav,x,8000,0,0,,16,1\r\n";
    // Some inputs sit right at a limit. With three sounds, 0 and 4 are the nearest indexes
    // outside. 2147483648 is one more than the largest field value, and 4294967296 would turn into
    // 0 if it were cut to 32 bits. In sub/../../x.wav the first step up only undoes sub and the
    // second leaves the folder. Backslashes and drive letters count as path syntax on every
    // platform. The byte E9 followed by a comma is not a valid UTF-8 sequence.
    const std::vector<Case> cases = {
        {"a missing column",
         "Index,File,Description,Sample Rate,Variation,Loop Start,Bits,Channels\r\n",
         {u"sounds.csv, line 1: the column 'Loop End' is missing"_s}},
        {"an extra column",
         Header.chopped(2) + ",Volume\r\n",
         {u"sounds.csv, line 1: the column 'Volume' is not one of the manifest's"_s}},
        {"a row with extra fields",
         Header + good + "2,b.wav,x,8000,0,0,,16,1,9\r\n",
         {u"sounds.csv, line 3: 10 fields where the header has 9"_s}},
        {"a row with too few fields",
         Header + "2,b.wav,x,8000\r\n",
         {u"sounds.csv, line 2: 4 fields where the header has 9"_s}},
        {"an index outside the bank",
         Header + "4,d.wav,x,8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: there is no sound 4 in this bank (it holds sounds 1 to 3)"_s}},
        {"index 0",
         Header + "0,d.wav,x,8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: there is no sound 0 in this bank (it holds sounds 1 to 3)"_s}},
        {"the same index twice, lines counted through a quoted line break",
         Header + "1,a.wav,\"two\r\nlines\",8000,0,0,,16,1\r\n" + good,
         {u"sounds.csv, line 4: sound 1 is listed twice (first on line 2)"_s}},
        {"a fraction",
         Header + "1,a.wav,x,8000.5,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: Sample Rate '8000.5' is not a whole number from 0 to "
          u"2147483647"_s}},
        {"beyond 32 bits",
         Header + "1,a.wav,x,8000,0,4294967296,,16,1\r\n",
         {u"sounds.csv, line 2: Loop Start '4294967296' is not a whole number from 0 to "
          u"2147483647"_s}},
        {"just beyond the largest field",
         Header + "1,a.wav,x,2147483648,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: Sample Rate '2147483648' is not a whole number from 0 to "
          u"2147483647"_s}},
        {"a negative number",
         Header + "1,a.wav,x,8000,-1,0,,16,1\r\n",
         {u"sounds.csv, line 2: Variation '-1' is not a whole number from 0 to 2147483647"_s}},
        {"digit grouping",
         Header + "1,a.wav,x,\"8,000\",0,0,,16,1\r\n",
         {u"sounds.csv, line 2: Sample Rate '8,000' is not a whole number from 0 to "
          u"2147483647"_s}},
        {"a name that climbs out",
         Header + "1,../x.wav,x,8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: the file '../x.wav' lies outside the folder"_s}},
        {"a name that climbs out through a folder",
         Header + "1,sub/../../x.wav,x,8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: the file 'sub/../../x.wav' lies outside the folder"_s}},
        {"a Windows name that climbs out",
         Header + "1,..\\x.wav,x,8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: the file '..\\x.wav' lies outside the folder"_s}},
        {"an absolute name",
         Header + "1,/etc/x.wav,x,8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: the file '/etc/x.wav' lies outside the folder"_s}},
        {"a drive name",
         Header + "1,C:x.wav,x,8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: the file 'C:x.wav' lies outside the folder"_s}},
        {"no file name",
         Header + "1,,x,8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: the file name is missing"_s}},
        {"a quote inside a plain field",
         Header + "1,a.wav,say \"hi\",8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: a quote inside a field that does not start with one"_s}},
        {"text after a closing quote",
         Header + "1,a.wav,\"hi\" there,8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: text follows a closing quote"_s}},
        {"a quoted field never closed",
         Header + good + "2,b.wav,\"open,8000,0,0,,16,1\r\n",
         {u"sounds.csv, line 3: a quoted field is never closed"_s}},
        {"not UTF-8",
         Header + "1,a.wav,caf\xE9,8000,0,0,,16,1\r\n",
         {u"sounds.csv: the file is not UTF-8 text"_s}},
        {"empty", "", {u"sounds.csv: the header row is missing"_s}},
        {"every fault listed, in file order",
         Header + "9,a.wav,x,8000,0,0,,16,1\r\n1,a.wav,x,1.5,0,0,,16,1\r\n",
         {u"sounds.csv, line 2: there is no sound 9 in this bank (it holds sounds 1 to 3)"_s,
          u"sounds.csv, line 3: Sample Rate '1.5' is not a whole number from 0 to "
          u"2147483647"_s}},
    };
    for (const Case &c : cases) {
        // All cases read as a GTA2 bank of three sounds, so every column is in use and valid
        // indexes run from 1 to 3.
        const ManifestReading reading = readManifest(c.bytes, GameKind::Gta2, 3);
        // A plain expectation lets the remaining cases run after one fails. The last case needs
        // two entries, so reading has to go on past a bad row.
        EXPECT_EQ(refusalTexts(reading), c.refusals) << c.name;
    }
}

// Words in the variation and loop columns would be refused as numbers in a GTA2 manifest. Here
// those cells must not even be parsed, so a sheet filled in for another game's columns still
// reads.
TEST(SoundManifest, GtaIgnoresTheCellsOfFieldsItLacks) {
    const ManifestReading reading =
        readManifest(Header + "1,a.wav,x,8000,what,ever,here,8,1\r\n", GameKind::Gta, 1);
    EXPECT_TRUE(reading.refusals.empty());
    ASSERT_EQ(reading.rows.size(), 1u);
}

} // namespace
