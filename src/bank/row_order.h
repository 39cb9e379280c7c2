#pragma once

#include "bank/row_texts.h"
#include "bank/sound_bank.h"

#include <vector>

namespace sondrel {

// The value a numeric column sorts by (the index for Description); hidden columns sort as equal.
int64_t numericSortKey(const SoundBank &bank, int index, Column column);

// The rows (sound indexes) ordered by a column: numbers by value, descriptions by the locale's
// collation without regard to case and with numbers by value. Equal keys keep their order.
std::vector<int> sortedRows(const SoundBank &bank, std::vector<int> rows, Column column,
                            bool ascending);

} // namespace sondrel
