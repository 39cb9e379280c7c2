#pragma once

#include "bank/row_texts.h"

#include <QString>

#include <array>

namespace sondrel {

// The sound list's columns as the user left them: the widths the user dragged (0 where a column
// fits its contents) and the column shown at each position, from the left.
struct ColumnLayout {
    std::array<int, ColumnCount> widths{};
    std::array<int, ColumnCount> order{0, 1, 2, 3, 4, 5, 6, 7, 8};

    bool operator==(const ColumnLayout &) const = default;
};

// Widest a column may be kept, in pixels.
constexpr int MaxColumnWidth = 4000;

// From the settings' texts: comma-separated numbers. A text that is not a full list of widths in
// range, or not an order of every column once, leaves that part at its default.
ColumnLayout parseColumnLayout(const QString &widths, const QString &order);
QString columnWidthsText(const ColumnLayout &layout);
QString columnOrderText(const ColumnLayout &layout);

} // namespace sondrel
