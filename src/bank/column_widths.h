#pragma once

#include "bank/row_texts.h"
#include "bank/sound_bank.h"

#include <QStringList>

#include <array>

namespace sondrel {

// For each column after Description, the cells that may be its widest: those of the rows with
// the smallest and the largest value. One pass over the records, no text per row, so it stays
// cheap for the largest banks. Empty for Description and for hidden columns.
std::array<QStringList, ColumnCount> widestCellTexts(const SoundBank &bank,
                                                     const NumberFormat &format);

} // namespace sondrel
