/*
 * Checks the texts made from numbers and records: grouped digits, the status panels and the rows
 * of a listing. Known results are written out, and the wider sweeps compare NumberFormat with what
 * QLocale gives for the same value. The row test holds two ways of making a row to the same bytes:
 * writeRowText fills a buffer sized by rowRoom, and RowTexts gives the cells to be joined and
 * converted.
 */
#include "bank/row_texts.h"
#include "bank/sdt_record.h"
#include "bank/status_texts.h"
#include "support/bank_fixture.h"
#include "support/english_numbers.h"
#include "support/scoped_globals.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

TEST(StatusTexts, LimitPanelByGameAndSize) {
    // A size exactly at the limit counts as under it: 6,100,000 of 6,100,000 leaves 0. For
    // level000.sdt the limit is 1,048,576, so 1,048,577 is 1 over. LEVEL003.SDT shows that the
    // title's letter case does not matter. A bank without a limit says so, while the Gta3 title
    // gets an empty text.
    const struct {
        GameKind kind;
        const char *title;
        qint64 size;
        QString expected;
    } cases[] = {
        {GameKind::Gta2, "bil.sdt", 6100000, u"0 bytes under limit"_s},
        {GameKind::Gta2, "bil.sdt", 6100001, u"1 bytes over limit"_s},
        {GameKind::Gta2, "bil.sdt", 0, u"6,100,000 bytes under limit"_s},
        {GameKind::Gta, "level000.sdt", 1048577, u"1 bytes over limit"_s},
        {GameKind::Gta, "LEVEL003.SDT", 48576, u"1,000,000 bytes under limit"_s},
        {GameKind::Gta, "misbrief.sdt", 99999999, u"no limit"_s},
        {GameKind::Gta3, "sfx.sdt", 5, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(limitStatusText(c.kind, QString::fromLatin1(c.title), c.size, English),
                  c.expected)
            << c.title << " " << c.size;
}

TEST(StatusTexts, SelectionAndSizePanels) {
    // With nothing selected the panel counts the whole bank. Its numbers are left ungrouped,
    // unlike those of the filtered and size panels.
    EXPECT_EQ(selectionPanelText(32767, 0), u"32767 sound(s)"_s);
    EXPECT_EQ(selectionPanelText(320, 2), u"2 sound(s) selected"_s);
    EXPECT_EQ(filteredPanelText(12, 9941, English), u"12 of 9,941 sounds"_s);
    EXPECT_EQ(totalSizeText(3500, English), u"3,500 bytes"_s);
    EXPECT_EQ(totalSizeText(0, English), u"0 bytes"_s);
}

TEST(NumberFormatTest, GroupsByThousandsInTheLocale) {
    const struct {
        QLocale locale;
        qint64 value;
        QString expected;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 0, u"0"_s},
        {QLocale(QLocale::English, QLocale::UnitedStates), 999, u"999"_s},
        {QLocale(QLocale::English, QLocale::UnitedStates), 1000, u"1,000"_s},
        {QLocale(QLocale::English, QLocale::UnitedStates), 2147483647, u"2,147,483,647"_s},
        {QLocale(QLocale::German, QLocale::Germany), 6096500, u"6.096.500"_s},
        {QLocale(QLocale::English, QLocale::UnitedStates), -1, u"-1"_s},
        {QLocale(QLocale::English, QLocale::UnitedStates), std::numeric_limits<qint64>::max(),
         u"9,223,372,036,854,775,807"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberFormat(c.locale).grouped(c.value, u" bytes"), c.expected + u" bytes"_s);
    // Each side of every length a number may have, as Qt itself groups it.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The bound keeps power * 10 inside qint64: the last round has 10^17 and tries values up to
    // 10^18 - 1. For a power of 1,000 the values are 999, 1,000 and 9,999, the last number of
    // three digits and both ends of those with four.
    for (qint64 power = 1; power <= std::numeric_limits<qint64>::max() / 10; power *= 10) {
        for (const qint64 value : {power - 1, power, power * 10 - 1})
            EXPECT_EQ(NumberFormat(english).grouped(value), english.toString(value)) << value;
    }

    // Locales with their own digits are left to Qt.
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    EXPECT_EQ(NumberFormat(arabic).grouped(1234567), arabic.toString(1234567));
    // The longest number of such a locale fits the room a cell keeps for it.
    const qint64 lowest = std::numeric_limits<qint64>::min();
    // The lowest qint64 has 19 digits and, with its sign and separators, is the longest text a
    // value can give before the unit is added.
    EXPECT_EQ(NumberFormat(arabic).grouped(lowest, u" Hz"), arabic.toString(lowest) + u" Hz"_s);
    // A separator beyond ASCII is the locale's own.
    const QLocale french(QLocale::French, QLocale::France);
    EXPECT_EQ(NumberFormat(french).grouped(1234567), french.toString(1234567));
}

// A listing's rows are the window's cells as UTF-8, whatever the locale's digits and separator
// and the descriptions' characters.
TEST(RowTextsTest, AListingsRowIsTheCellsAsUtf8) {
    // The bank is put together in memory, with no files behind it: the kind, title, records and
    // descriptions are what the rows are made from here.
    SoundBank bank;
    bank.kind = GameKind::Gta2;
    bank.sdtTitle = u"bil.sdt"_s;
    const std::vector<TestRecord> records = {{0, 1234567, 22050, 1500, 0, -1},
                                             {1234567, 999, 44100, 0, 12, 998}};
    const QByteArray bytes = encodeRecords(bank.kind, records);
    const int size = RecordSizeOf(bank.kind);
    // The encoded bytes are a whole number of records, so stepping by the record size never slices
    // past the end.
    for (qsizetype at = 0; at < bytes.size(); at += size)
        bank.records.push_back(SdtRecord(QByteArrayView(bytes).sliced(at, size)));
    // In UTF-8 the accented letter takes two bytes and the emoji four, while in a QString the
    // emoji is a surrogate pair, so counting characters would give too little room.
    bank.descriptions = {u"Caf\u00E9 \U0001F600 horn"_s, u"Sound 2"_s};
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        const NumberFormat format(locale);
        for (int i = 0; i < bank.count(); ++i) {
            // writeRowText gets a pointer but no size, so rowRoom must be at least as long as the
            // row it writes, in each of these locales.
            std::vector<char> row(std::size_t(rowRoom(bank, i, format)));
            const char *end = writeRowText(row.data(), bank, i, format);
            // The returned end gives the row's length, since the buffer may be larger than the
            // text. Cells are parted by tabs and the row ends with a line feed.
            EXPECT_EQ(QByteArray(row.data(), end - row.data()),
                      (RowTexts(bank, i, format).join(u'\t') + u'\n').toUtf8())
                << locale.name().toStdString() << " " << i;
        }
    }
}

TEST(StatusTexts, GroupsDigitsEvenInTheCLocale) {
    // Qt's C locale writes numbers without group separators, so the commas have to come from
    // NumberFormat. The scope must be open before the format is built without a locale of its own.
    const ScopedLocale c(QLocale::c());
    EXPECT_EQ(totalSizeText(1048576, NumberFormat()), u"1,048,576 bytes"_s);
}

} // namespace

} // namespace sondrel
