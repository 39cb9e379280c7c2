#pragma once

#include "bank/game_rules.h"
#include "bank/row_texts.h"

#include <QString>

namespace sondrel {

// Panel 1: the selection, or the number of rows when nothing is selected.
QString selectionPanelText(int rowCount, int selectedCount);
// Panel 1 while the filter hides sounds and nothing is selected: "12 of 9,941 sounds".
QString filteredPanelText(int shownCount, int soundCount, const NumberFormat &format);
// Panel 2: the data file's size or the selected sounds' total length.
QString totalSizeText(qint64 bytes, const NumberFormat &format);
// Panel 3: how far the data file is from its game's limit.
QString limitStatusText(GameKind kind, const QString &sdtTitle, qint64 rawSize,
                        const NumberFormat &format);

} // namespace sondrel
