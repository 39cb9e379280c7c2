#include "bank/row_texts.h"

#include <algorithm>
#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace sondrel {

QStringList columnHeaders() {
    return {u"Description"_s, u"Size"_s, u"Sample Rate"_s, u"Variation"_s, u"Loop Start"_s,
            u"Loop End"_s,    u"Bits"_s, u"Channels"_s,    u"Index"_s};
}

QLocale displayLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

namespace {

// Longer than any of these a number goes through the locale's own formatting.
constexpr qsizetype LongestSeparator = 4;
constexpr qsizetype MostDigits = 19; // of a qint64

} // namespace

NumberFormat::NumberFormat(const QLocale &locale)
    : locale(locale), separator(locale.groupSeparator()), westernDigits(locale.zeroDigit() == u"0"),
      // Every digit of a locale is as long as its zero, and the lowest value has the most digits
      // and a sign.
      longestNumber(std::max(MostDigits + 6 * LongestSeparator,
                             locale.toString(std::numeric_limits<qint64>::min()).size())) {}

namespace {

char16_t *write(char16_t *out, QStringView text) {
    return std::copy_n(text.utf16(), text.size(), out);
}

// The decimal digits of a value, the last at end[-1]; returns the first. Unsigned: dividing by ten
// takes fewer steps.
char16_t *writeDigits(char16_t *end, quint64 value) {
    do {
        *--end = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    return end;
}

// Written in place from the last digit back, once their count is known: no copy of a few
// digits through a call.
char16_t *writeNumber(char16_t *out, qint64 value) {
    int count = 1;
    for (qint64 power = 10; count < MostDigits && value >= power; power *= 10)
        ++count;
    writeDigits(out + count, quint64(value));
    return out + count;
}

} // namespace

QString NumberFormat::grouped(qint64 value, QStringView suffix) const {
    QString text(numberRoom() + suffix.size(), Qt::Uninitialized);
    auto *begin = reinterpret_cast<char16_t *>(text.data()); // NOLINT(*-reinterpret-cast)
    text.truncate(write(writeGrouped(begin, value), suffix) - begin);
    return text;
}

char16_t *NumberFormat::writeGrouped(char16_t *out, qint64 value) const {
    if (!westernDigits || value < 0 || separator.size() > LongestSeparator)
        return write(out, locale.toString(value));
    // Opening a large bank formats a few hundred thousand numbers: each is written in place.
    if (value < 1000)
        return writeNumber(out, value);
    char16_t digits[MostDigits];
    const char16_t *digit = writeDigits(std::end(digits), quint64(value));
    // The digits before the first separator, then three between each.
    for (auto untilSeparator = (std::end(digits) - digit - 1) % 3 + 1;;) {
        *out++ = *digit++;
        if (digit == std::end(digits))
            return out;
        if (--untilSeparator == 0) {
            out = separator.size() == 1 ? (*out = separator.front().unicode(), out + 1)
                                        : write(out, separator);
            untilSeparator = 3;
        }
    }
}

QString NumberFormat::decimal(double value, int places, QStringView suffix) const {
    return locale.toString(value, 'f', places) + suffix.toString();
}

namespace {

// Their lengths are known when the program is built, so writing them is no call.
constexpr QStringView Bytes = u" bytes";
constexpr QStringView Hertz = u" Hz";
constexpr QStringView PlusMinus = u"\u00B1 ";
constexpr QStringView EndOfSound = u"end of sound";
constexpr QStringView Stereo = u"stereo";
constexpr QStringView Mono = u"mono";

} // namespace

qsizetype cellRoom(const NumberFormat &format) {
    return format.numberRoom() +
           std::max({PlusMinus.size() + Hertz.size(), Bytes.size(), EndOfSound.size()});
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

RowParts rowParts(const SoundBank &bank, int index) {
    return {bank, index, bank.records[std::size_t(index)],
            SampleFormatOf(bank.kind, bank.sdtTitle, index)};
}

char16_t *writeCell(char16_t *out, const RowParts &row, Column column, const NumberFormat &format) {
    const GameKind kind = row.bank.kind;
    if (!isColumnShown(kind, column))
        return out;
    const auto field = [&](RecordField f) { return readField(row.record, kind, f); };
    switch (column) {
    case Column::Description:
        return write(out, row.bank.descriptions[row.index]);
    case Column::Size:
        return write(format.writeGrouped(out, field(RecordField::Length)), Bytes);
    case Column::SampleRate:
        return write(format.writeGrouped(out, field(RecordField::SampleRate)), Hertz);
    case Column::Variation:
        return write(format.writeGrouped(write(out, PlusMinus), field(RecordField::VariationRange)),
                     Hertz);
    case Column::LoopStart:
        return write(format.writeGrouped(out, field(RecordField::LoopStart)), Bytes);
    case Column::LoopEnd: {
        const int32_t end = field(RecordField::LoopEnd);
        return end == -1 ? write(out, EndOfSound) : write(format.writeGrouped(out, end), Bytes);
    }
    case Column::Bits:
        return writeNumber(out, row.sampleFormat.bits);
    case Column::Channels:
        return write(out, row.sampleFormat.channels == 2 ? Stereo : Mono);
    case Column::Index:
        return writeNumber(out, row.index + 1);
    }
    return out;
}

} // namespace

char16_t *writeCellText(char16_t *out, const SoundBank &bank, int index, Column column,
                        const NumberFormat &format) {
    return writeCell(out, rowParts(bank, index), column, format);
}

qsizetype rowRoom(const SoundBank &bank, int index, const NumberFormat &format) {
    return bank.descriptions[index].size() + (ColumnCount - 1) * (cellRoom(format) + 1) + 1;
}

char16_t *writeRowText(char16_t *out, const SoundBank &bank, int index,
                       const NumberFormat &format) {
    const RowParts row = rowParts(bank, index);
    for (int c = 0; c < ColumnCount; ++c) {
        if (c > 0)
            *out++ = u'\t';
        out = writeCell(out, row, static_cast<Column>(c), format);
    }
    *out++ = u'\n';
    return out;
}

QStringList RowTexts(const SoundBank &bank, int index, const NumberFormat &format) {
    QStringList texts;
    texts.reserve(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c)
        texts.append(cellText(bank, index, static_cast<Column>(c), format));
    return texts;
}

} // namespace sondrel
