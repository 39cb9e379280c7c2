/*
 * Builds the status panels' texts from counts and sizes the caller passes in, with no state
 * between calls. Only the limit text looks anything up: the rule for the game and bank title
 * decides whether there is a figure to show.
 */
#include "bank/status_texts.h"

#include "bank/row_texts.h"

using namespace Qt::StringLiterals;

namespace sondrel {

QString selectionPanelText(int rowCount, int selectedCount) {
    if (selectedCount > 0)
        return QString::number(selectedCount) + u" sound(s) selected"_s;
    return QString::number(rowCount) + u" sound(s)"_s;
}

QString filteredPanelText(int shownCount, int soundCount, const NumberFormat &format) {
    return format.grouped(shownCount) + u" of "_s + format.grouped(soundCount, u" sounds");
}

QString totalSizeText(qint64 bytes, const NumberFormat &format) {
    return format.grouped(bytes, u" bytes");
}

QString limitStatusText(GameKind kind, const QString &sdtTitle, qint64 rawSize,
                        const NumberFormat &format) {
    const RawSizeLimit limit = RawSizeLimitOf(kind, sdtTitle);
    switch (limit.kind) {
    case RawSizeLimit::Kind::NoLimit:
        return u"no limit"_s;
    case RawSizeLimit::Kind::NotShown:
        return {};
    // Only this kind goes on to compare limit.bytes; a size equal to it reads as 0 bytes under
    // limit.
    case RawSizeLimit::Kind::Bytes:
        break;
    }
    if (rawSize > limit.bytes)
        return format.grouped(rawSize - limit.bytes, u" bytes over limit");
    return format.grouped(limit.bytes - rawSize, u" bytes under limit");
}

} // namespace sondrel
