#include "bank/row_texts.h"

#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace sondrel {

QStringList columnHeaders() {
    return {u"Description"_s, u"Size"_s, u"Sample Rate"_s, u"Variation"_s, u"Loop Start"_s,
            u"Loop End"_s,    u"Bits"_s, u"Channels"_s,    u"Index"_s};
}

QLocale displayLocale() {
    QLocale locale;
    // Clears the option so that toString groups digits even where the locale would leave the
    // separators out.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

namespace {

constexpr qsizetype MostDigits = 19; // of a qint64

// The separator a number's groups are written with in place; none when the locale's own
// formatting writes them, for digits other than 0 to 9 or a separator of more than one unit.
char16_t plainSeparatorOf(const QLocale &locale) {
    const QString separator = locale.groupSeparator();
    return locale.zeroDigit() == u"0" && separator.size() == 1 ? separator.front().unicode() : 0;
}

} // namespace

NumberFormat::NumberFormat(const QLocale &locale)
    : locale(locale), separator(plainSeparatorOf(locale)),
      separatorUtf8(QStringView(&separator, 1).toUtf8()),
      // The lowest value has the most digits and a sign.
      longestNumber(std::max(MostDigits + (MostDigits - 1) / 3,
                             locale.toString(std::numeric_limits<qint64>::min()).size())) {}

namespace {

// Texts are written as UTF-16 for the window's cells and as UTF-8 for a listing, which the command
// line prints as it is.
char16_t *write(char16_t *out, QStringView text) {
    return std::copy_n(text.utf16(), text.size(), out);
}

// Mostly ASCII, a byte a unit; from the first other unit on through Qt's encoder.
inline char *write(char *out, QStringView text) {
    const char16_t *unit = text.utf16();
    const char16_t *const end = unit + text.size();
    for (; unit != end && *unit < 0x80; ++unit)
        *out++ = char(*unit);
    if (unit == end)
        return out;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    return utf8.appendToBuffer(out, QStringView(unit, end));
}

// "00" to "99": a pair of digits is written with one lookup.
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = char('0' + i / 10);
        pairs[2 * i + 1] = char('0' + i % 10);
    }
    return pairs;
}();

// The two digits of a value below 100 written before end; returns where they start.
template <typename Char> Char *writePair(Char *end, unsigned value) {
    end -= 2;
    end[0] = Char(DigitPairs[2 * std::size_t(value)]);
    end[1] = Char(DigitPairs[2 * std::size_t(value) + 1]);
    return end;
}

// The decimal digits of a value, the last at end[-1]; returns the first. Unsigned: dividing by a
// constant takes fewer steps. Inline, as writeNumber and the UTF-8 write: a listing calls them for
// every number and text of tens of thousands of rows.
template <typename Char> inline Char *writeDigits(Char *end, quint64 value) {
    for (; value >= 100; value /= 100)
        end = writePair(end, unsigned(value % 100));
    if (value >= 10)
        return writePair(end, unsigned(value));
    *--end = Char('0' + value);
    return end;
}

constexpr auto PowersOfTen = [] {
    std::array<quint64, MostDigits + 1> powers{};
    quint64 power = 1;
    for (quint64 &each : powers) {
        each = power;
        power *= 10;
    }
    return powers;
}();

// How many decimal digits a value has, from its count of bits (log10 2 is about 1233 / 4096)
// and one comparison. With its lowest bit set it has as many, and 0 has one.
int digitCount(quint64 value) {
    const quint64 odd = value | 1;
    const auto guess = std::size_t(std::bit_width(odd)) * 1233 >> 12;
    return int(guess) + int(odd >= PowersOfTen[guess]);
}

// The digits of a value at out; returns their end. Most numbers of a bank are short.
template <typename Char> inline Char *writeNumber(Char *out, quint64 value) {
    if (value < 10) {
        *out = Char('0' + value);
        return out + 1;
    }
    Char *const end = out + (value < 100 ? 2 : digitCount(value));
    writeDigits(end, value);
    return end;
}

} // namespace

QString NumberFormat::grouped(qint64 value, QStringView suffix) const {
    QString text(numberRoom() + suffix.size(), Qt::Uninitialized);
    auto *begin = reinterpret_cast<char16_t *>(text.data()); // NOLINT(*-reinterpret-cast)
    text.truncate(write(writeGrouped(begin, value), suffix) - begin);
    return text;
}

template <typename Char> Char *NumberFormat::writeGroupedAs(Char *out, qint64 value) const {
    if (separator == 0 || value < 0)
        return write(out, locale.toString(value));
    // Opening a large bank formats a few hundred thousand numbers: each is written in place, from
    // its last digit back, once its length with the separators is known.
    auto rest = quint64(value);
    if (rest < 1000)
        return writeNumber(out, rest);
    constexpr bool Utf8 = std::is_same_v<Char, char>;
    const qsizetype separatorSize = Utf8 ? separatorUtf8.size() : 1;
    const int digits = digitCount(rest);
    Char *const end = out + digits + (digits - 1) / 3 * separatorSize;
    Char *at = end;
    do {
        const auto group = unsigned(rest % 1000);
        rest /= 1000;
        at = writePair(at, group % 100);
        *--at = Char('0' + group / 100);
        at -= separatorSize;
        if (!Utf8 || separatorSize == 1)
            *at = Char(Utf8 ? separatorUtf8.front() : separator);
        else
            std::copy_n(separatorUtf8.constData(), separatorSize, at);
    } while (rest >= 1000);
    writeDigits(at, rest);
    return end;
}

char16_t *NumberFormat::writeGrouped(char16_t *out, qint64 value) const {
    return writeGroupedAs(out, value);
}

char *NumberFormat::writeGrouped(char *out, qint64 value) const {
    return writeGroupedAs(out, value);
}

QString NumberFormat::decimal(double value, int places, QStringView suffix) const {
    return locale.toString(value, 'f', places) + suffix.toString();
}

namespace {

// The cells' fixed texts in both forms. Their lengths are known when the program is built, so
// writing them is no call.
struct FixedText {
    QStringView utf16;
    std::string_view utf8;
};
constexpr FixedText Bytes{u" bytes", " bytes"};
constexpr FixedText Hertz{u" Hz", " Hz"};
constexpr FixedText PlusMinus{u"\u00B1 ", "\u00B1 "};
constexpr FixedText EndOfSound{u"end of sound", "end of sound"};
constexpr FixedText Stereo{u"stereo", "stereo"};
constexpr FixedText Mono{u"mono", "mono"};

char16_t *write(char16_t *out, const FixedText &text) {
    return write(out, text.utf16);
}

char *write(char *out, const FixedText &text) {
    return std::copy_n(text.utf8.data(), text.utf8.size(), out);
}

} // namespace

qsizetype cellRoom(const NumberFormat &format) {
    return format.numberRoom() + std::max({PlusMinus.utf16.size() + Hertz.utf16.size(),
                                           Bytes.utf16.size(), EndOfSound.utf16.size()});
}

QString cellText(const SoundBank &bank, int index, Column column, const NumberFormat &format) {
    QString text(std::max(cellRoom(format), bank.descriptions[index].size()), Qt::Uninitialized);
    auto *begin = reinterpret_cast<char16_t *>(text.data()); // NOLINT(*-reinterpret-cast)
    text.truncate(writeCellText(begin, bank, index, column, format) - begin);
    return text;
}

namespace {

// A cell of a row whose record and sample format are looked up once for all its cells.
struct RowParts {
    const SoundBank &bank;
    int index;
    const SdtRecord &record;
    SampleFormat sampleFormat;
};

using Columns = std::make_integer_sequence<int, ColumnCount>;

RowParts rowParts(const SoundBank &bank, int index) {
    return {bank, index, bank.records[std::size_t(index)],
            SampleFormatOf(bank.kind, bank.sdtTitle, index)};
}

// A cell of a game's rows, whose columns and field positions are known when the program is built:
// a listing writes every cell of tens of thousands of rows.
template <GameKind Kind, Column C, typename Char>
Char *writeCellOf(Char *out, const RowParts &row, const NumberFormat &format) {
    const auto field = [&row](RecordField f) { return readField(row.record, Kind, f); };
    if constexpr (!isColumnShown(Kind, C))
        return out;
    else if constexpr (C == Column::Description)
        return write(out, row.bank.descriptions[row.index]);
    else if constexpr (C == Column::Size)
        return write(format.writeGrouped(out, field(RecordField::Length)), Bytes);
    else if constexpr (C == Column::SampleRate)
        return write(format.writeGrouped(out, field(RecordField::SampleRate)), Hertz);
    else if constexpr (C == Column::Variation)
        return write(format.writeGrouped(write(out, PlusMinus), field(RecordField::VariationRange)),
                     Hertz);
    else if constexpr (C == Column::LoopStart)
        return write(format.writeGrouped(out, field(RecordField::LoopStart)), Bytes);
    else if constexpr (C == Column::LoopEnd) {
        const int32_t end = field(RecordField::LoopEnd);
        return end == -1 ? write(out, EndOfSound) : write(format.writeGrouped(out, end), Bytes);
    } else if constexpr (C == Column::Bits)
        return writeNumber(out, quint64(row.sampleFormat.bits));
    else if constexpr (C == Column::Channels)
        return write(out, row.sampleFormat.channels == 2 ? Stereo : Mono);
    else
        return writeNumber(out, quint64(row.index) + 1);
}

using CellWriter = char16_t *(*)(char16_t *, const RowParts &, const NumberFormat &);

template <GameKind Kind, int... C>
constexpr std::array<CellWriter, ColumnCount> cellWritersOf(std::integer_sequence<int, C...>) {
    return {&writeCellOf<Kind, Column(C), char16_t>...};
}

template <GameKind Kind> constexpr auto CellWriters = cellWritersOf<Kind>(Columns{});

char16_t *writeCell(char16_t *out, const RowParts &row, Column column, const NumberFormat &format) {
    return withGame(row.bank.kind, [&]<GameKind Kind> {
        return CellWriters<Kind>[std::size_t(column)](out, row, format);
    });
}

// The cells TAB-separated, each written in line.
template <GameKind Kind, int... C>
char *writeCellsOf(char *out, const RowParts &row, const NumberFormat &format,
                   std::integer_sequence<int, C...>) {
    ((out = writeCellOf<Kind, Column(C)>(C == 0 ? out : (*out = '\t', out + 1), row, format)), ...);
    *out++ = '\n';
    return out;
}

} // namespace

char16_t *writeCellText(char16_t *out, const SoundBank &bank, int index, Column column,
                        const NumberFormat &format) {
    return writeCell(out, rowParts(bank, index), column, format);
}

qsizetype rowRoom(const SoundBank &bank, int index, const NumberFormat &format) {
    // A UTF-16 unit takes at most three bytes of UTF-8.
    return 3 * (bank.descriptions[index].size() + (ColumnCount - 1) * (cellRoom(format) + 1)) + 1;
}

char *writeRowText(char *out, const SoundBank &bank, int index, const NumberFormat &format) {
    const RowParts row = rowParts(bank, index);
    return withGame(bank.kind,
                    [&]<GameKind Kind> { return writeCellsOf<Kind>(out, row, format, Columns{}); });
}

QStringList RowTexts(const SoundBank &bank, int index, const NumberFormat &format) {
    QStringList texts;
    texts.reserve(ColumnCount);
    // Hidden columns add an empty string, so a text's place in the list still equals its column
    // number.
    for (int c = 0; c < ColumnCount; ++c)
        texts.append(cellText(bank, index, static_cast<Column>(c), format));
    return texts;
}

} // namespace sondrel
