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

QString NumberFormat::grouped(qint64 value, QStringView suffix) const {
    QString text(numberRoom() + suffix.size(), Qt::Uninitialized);
    auto *begin = reinterpret_cast<char16_t *>(text.data()); // NOLINT(*-reinterpret-cast)
    text.truncate(writeGrouped(begin, value, suffix) - begin);
    return text;
}

namespace {

char16_t *write(char16_t *out, QStringView text) {
    return std::copy_n(text.utf16(), text.size(), out);
}

// The decimal digits of a value that is not negative, the last at end[-1]; returns the first.
char16_t *writeDigits(char16_t *end, qint64 value) {
    do {
        *--end = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    return end;
}

char16_t *writeNumber(char16_t *out, qint64 value) {
    char16_t digits[MostDigits];
    const char16_t *first = writeDigits(std::end(digits), value);
    return std::copy(first, static_cast<const char16_t *>(std::end(digits)), out);
}

} // namespace

char16_t *NumberFormat::writeGrouped(char16_t *out, qint64 value, QStringView suffix) const {
    if (!westernDigits || value < 0 || separator.size() > LongestSeparator)
        return write(write(out, locale.toString(value)), suffix);
    // Opening a large bank formats a few hundred thousand numbers: each is written in place.
    char16_t digits[MostDigits];
    const char16_t *first = writeDigits(std::end(digits), value);
    const bool oneUnit = separator.size() == 1;
    for (auto left = std::end(digits) - first; left > 0; --left) {
        *out++ = *first++;
        if (left > 1 && (left - 1) % 3 == 0)
            out = oneUnit ? (*out = separator.front().unicode(), out + 1) : write(out, separator);
    }
    return write(out, suffix);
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

char16_t *writeCellText(char16_t *out, const SoundBank &bank, int index, Column column,
                        const NumberFormat &format) {
    if (!isColumnShown(bank.kind, column))
        return out;
    const SdtRecord &record = bank.records[index];
    const auto field = [&](RecordField f) { return readField(record, bank.kind, f); };
    switch (column) {
    case Column::Description:
        return write(out, bank.descriptions[index]);
    case Column::Size:
        return format.writeGrouped(out, field(RecordField::Length), Bytes);
    case Column::SampleRate:
        return format.writeGrouped(out, field(RecordField::SampleRate), Hertz);
    case Column::Variation:
        return format.writeGrouped(write(out, PlusMinus), field(RecordField::VariationRange),
                                   Hertz);
    case Column::LoopStart:
        return format.writeGrouped(out, field(RecordField::LoopStart), Bytes);
    case Column::LoopEnd: {
        const int32_t end = field(RecordField::LoopEnd);
        return end == -1 ? write(out, EndOfSound) : format.writeGrouped(out, end, Bytes);
    }
    case Column::Bits:
        return writeNumber(out, SampleFormatOf(bank.kind, bank.sdtTitle, index).bits);
    case Column::Channels:
        return write(out,
                     SampleFormatOf(bank.kind, bank.sdtTitle, index).channels == 2 ? Stereo : Mono);
    case Column::Index:
        return writeNumber(out, index + 1);
    }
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
