#include "bank/row_texts.h"

using namespace Qt::StringLiterals;

QStringList ColumnHeaders()
{
    return {u"Description"_s, u"Size"_s, u"Sample Rate"_s, u"Variation"_s, u"Loop Start"_s,
            u"Loop End"_s, u"Bits"_s, u"Channels"_s, u"Index"_s};
}

bool IsColumnShown(GameKind kind, Column column)
{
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

QLocale DisplayLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

QString GroupedNumber(qint64 value, const QLocale &locale) { return locale.toString(value); }

QString CellText(const SoundBank &bank, int index, Column column, const QLocale &locale)
{
    if (!IsColumnShown(bank.kind, column))
        return {};
    const SdtRecord &record = bank.records[index];
    const auto field = [&](RecordField f) { return ReadField(record, bank.kind, f); };
    switch (column) {
    case Column::Description:
        return bank.descriptions[index];
    case Column::Size:
        return GroupedNumber(field(RecordField::Length), locale) + u" bytes"_s;
    case Column::SampleRate:
        return GroupedNumber(field(RecordField::SampleRate), locale) + u" Hz"_s;
    case Column::Variation:
        return u"\u00B1 "_s + GroupedNumber(field(RecordField::VariationRange), locale) + u" Hz"_s;
    case Column::LoopStart:
        return GroupedNumber(field(RecordField::LoopStart), locale) + u" bytes"_s;
    case Column::LoopEnd: {
        const int32_t end = field(RecordField::LoopEnd);
        return end == -1 ? u"end of sound"_s : GroupedNumber(end, locale) + u" bytes"_s;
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

QStringList RowTexts(const SoundBank &bank, int index, const QLocale &locale)
{
    QStringList texts;
    texts.reserve(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c)
        texts.append(CellText(bank, index, static_cast<Column>(c), locale));
    return texts;
}
