#include "bank/row_texts.h"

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

void NumberFormat::appendGrouped(QString &text, qint64 value, QStringView suffix) const {
    if (!westernDigits || value < 0) {
        text += locale.toString(value);
        text += suffix;
        return;
    }
    // Opening a large bank formats a few hundred thousand numbers: no allocation of their own.
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    text.reserve(text.size() + count + (count - 1) / 3 * separator.size() + suffix.size());
    for (int i = count - 1; i >= 0; --i) {
        text += QChar(digits[i]);
        if (i > 0 && i % 3 == 0)
            text += separator;
    }
    text += suffix;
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
        text += bank.descriptions[index];
        return;
    case Column::Size:
        return format.appendGrouped(text, field(RecordField::Length), u" bytes");
    case Column::SampleRate:
        return format.appendGrouped(text, field(RecordField::SampleRate), u" Hz");
    case Column::Variation:
        text += u"\u00B1 ";
        return format.appendGrouped(text, field(RecordField::VariationRange), u" Hz");
    case Column::LoopStart:
        return format.appendGrouped(text, field(RecordField::LoopStart), u" bytes");
    case Column::LoopEnd: {
        const int32_t end = field(RecordField::LoopEnd);
        if (end == -1)
            text += u"end of sound";
        else
            format.appendGrouped(text, end, u" bytes");
        return;
    }
    case Column::Bits:
        text += QString::number(SampleFormatOf(bank.kind, bank.sdtTitle, index).bits);
        return;
    case Column::Channels:
        text += SampleFormatOf(bank.kind, bank.sdtTitle, index).channels == 2 ? u"stereo" : u"mono";
        return;
    case Column::Index:
        text += QString::number(index + 1);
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
