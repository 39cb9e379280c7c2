#include "bank/status_texts.h"

#include "bank/row_texts.h"

using namespace Qt::StringLiterals;

QString SelectionPanelText(int rowCount, int selectedCount)
{
    if (selectedCount > 0)
        return QString::number(selectedCount) + u" sound(s) selected"_s;
    return QString::number(rowCount) + u" sound(s)"_s;
}

QString TotalSizeText(qint64 bytes, const QLocale &locale)
{
    return GroupedNumber(bytes, locale) + u" bytes"_s;
}

QString LimitStatusText(GameKind kind, const QString &sdtTitle, qint64 rawSize,
                        const QLocale &locale)
{
    const RawSizeLimit limit = RawSizeLimitOf(kind, sdtTitle);
    switch (limit.kind) {
    case RawSizeLimit::Kind::NoLimit:
        return u"no limit"_s;
    case RawSizeLimit::Kind::NotShown:
        return {};
    case RawSizeLimit::Kind::Bytes:
        break;
    }
    if (rawSize > limit.bytes)
        return GroupedNumber(rawSize - limit.bytes, locale) + u" bytes over limit"_s;
    return GroupedNumber(limit.bytes - rawSize, locale) + u" bytes under limit"_s;
}
