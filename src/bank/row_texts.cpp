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
    if (!westernDigits || value < 0)
        return locale.toString(value).append(suffix);
    // Opening a large bank formats a few hundred thousand numbers: build each in one allocation.
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    QString text;
    text.reserve(count + (count - 1) / 3 * separator.size() + suffix.size());
    for (int i = count - 1; i >= 0; --i) {
        text += QChar(digits[i]);
        if (i > 0 && i % 3 == 0)
            text += separator;
    }
    text += suffix;
    return text;
}

QString cellText(const SoundBank &bank, int index, Column column, const NumberFormat &format) {
    if (!isColumnShown(bank.kind, column))
        return {};
    const SdtRecord &record = bank.records[index];
    const auto field = [&](RecordField f) { return readField(record, bank.kind, f); };
    switch (column) {
    case Column::Description:
        return bank.descriptions[index];
    case Column::Size:
        return format.grouped(field(RecordField::Length), u" bytes");
    case Column::SampleRate:
        return format.grouped(field(RecordField::SampleRate), u" Hz");
    case Column::Variation:
        return u"\u00B1 "_s + format.grouped(field(RecordField::VariationRange), u" Hz");
    case Column::LoopStart:
        return format.grouped(field(RecordField::LoopStart), u" bytes");
    case Column::LoopEnd: {
        const int32_t end = field(RecordField::LoopEnd);
        return end == -1 ? u"end of sound"_s : format.grouped(end, u" bytes");
    }
    case Column::Bits:
        return QString::number(SampleFormatOf(bank.kind, bank.sdtTitle, index).bits);
    case Column::Channels:
        return SampleFormatOf(bank.kind, bank.sdtTitle, index).channels == 2 ? u"stereo"_s
                                                                             : u"mono"_s;
    case Column::Index:
        return QString::number(index + 1);
    }
    return {};
}

QStringList RowTexts(const SoundBank &bank, int index, const NumberFormat &format) {
    QStringList texts;
    texts.reserve(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c)
        texts.append(cellText(bank, index, static_cast<Column>(c), format));
    return texts;
}

} // namespace sondrel
