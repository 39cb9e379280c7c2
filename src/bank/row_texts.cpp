#include "bank/row_texts.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace sondrel {

QStringList columnHeaders() {
    return {u"Description"_s, u"Size"_s, u"Sample Rate"_s, u"Variation"_s, u"Loop Start"_s,
            u"Loop End"_s,    u"Bits"_s, u"Channels"_s,    u"Index"_s};
}

bool isColumnShown(GameKind kind, Column column) {
    switch (column) {
    case Column::Variation:
        return kind == GameKind::Gta2;
    case Column::LoopStart:
    case Column::LoopEnd:
        return kind == GameKind::Gta2 || kind == GameKind::Gta3;
    default:
        return true;
    }
}

QLocale displayLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

NumberFormat::NumberFormat(const QLocale &locale)
    : locale(locale), separator(locale.groupSeparator()),
      westernDigits(locale.zeroDigit() == u"0") {}

QString NumberFormat::grouped(qint64 value, QStringView suffix) const {
    QString text;
    appendGrouped(text, value, suffix);
    return text;
}

namespace {

// The decimal digits of a value that is not negative, the last at end[-1]; returns the first.
char16_t *writeDigits(char16_t *end, qint64 value) {
    do {
        *--end = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    return end;
}

void appendNumber(QString &text, qint64 value) {
    char16_t digits[20];
    const char16_t *first = writeDigits(std::end(digits), value);
    text.append(QStringView(first, std::end(digits)));
}

} // namespace

void NumberFormat::appendGrouped(QString &text, qint64 value, QStringView suffix) const {
    constexpr qsizetype LongestSeparator = 4;
    constexpr qsizetype LongestSuffix = 16;
    if (!westernDigits || value < 0 || separator.size() > LongestSeparator ||
        suffix.size() > LongestSuffix) {
        text.append(QStringView(locale.toString(value)));
        text.append(suffix);
        return;
    }
    // Opening a large bank formats a few hundred thousand numbers: each is put together here and
    // added to the text in one piece.
    char16_t digits[20];
    const char16_t *first = writeDigits(std::end(digits), value);
    const auto count = int(std::end(digits) - first);
    char16_t piece[20 + 6 * LongestSeparator + LongestSuffix];
    char16_t *out = piece;
    for (int i = count; i > 0; --i) {
        *out++ = *first++;
        if (i > 1 && (i - 1) % 3 == 0)
            out = std::copy_n(separator.utf16(), separator.size(), out);
    }
    out = std::copy_n(suffix.utf16(), suffix.size(), out);
    text.append(QStringView(piece, out));
}

QString NumberFormat::decimal(double value, int places, QStringView suffix) const {
    return locale.toString(value, 'f', places) + suffix.toString();
}

QString cellText(const SoundBank &bank, int index, Column column, const NumberFormat &format) {
    QString text;
    appendCellText(text, bank, index, column, format);
    return text;
}

void appendCellText(QString &text, const SoundBank &bank, int index, Column column,
                    const NumberFormat &format) {
    if (!isColumnShown(bank.kind, column))
        return;
    const SdtRecord &record = bank.records[index];
    const auto field = [&](RecordField f) { return readField(record, bank.kind, f); };
    switch (column) {
    case Column::Description:
        text.append(QStringView(bank.descriptions[index]));
        return;
    case Column::Size:
        return format.appendGrouped(text, field(RecordField::Length), u" bytes");
    case Column::SampleRate:
        return format.appendGrouped(text, field(RecordField::SampleRate), u" Hz");
    case Column::Variation:
        text.append(QStringView(u"\u00B1 "));
        return format.appendGrouped(text, field(RecordField::VariationRange), u" Hz");
    case Column::LoopStart:
        return format.appendGrouped(text, field(RecordField::LoopStart), u" bytes");
    case Column::LoopEnd: {
        const int32_t end = field(RecordField::LoopEnd);
        if (end == -1)
            text.append(QStringView(u"end of sound"));
        else
            format.appendGrouped(text, end, u" bytes");
        return;
    }
    case Column::Bits:
        appendNumber(text, SampleFormatOf(bank.kind, bank.sdtTitle, index).bits);
        return;
    case Column::Channels:
        text.append(SampleFormatOf(bank.kind, bank.sdtTitle, index).channels == 2
                        ? QStringView(u"stereo")
                        : QStringView(u"mono"));
        return;
    case Column::Index:
        appendNumber(text, index + 1);
        return;
    }
}

QStringList RowTexts(const SoundBank &bank, int index, const NumberFormat &format) {
    QStringList texts;
    texts.reserve(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c)
        texts.append(cellText(bank, index, static_cast<Column>(c), format));
    return texts;
}

} // namespace sondrel
