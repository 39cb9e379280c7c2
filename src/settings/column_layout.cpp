/*
 * Converts the column widths and order between settings text and ColumnLayout. Each text is
 * accepted whole or not at all, and independently of the other, so a bad order does not lose good
 * widths.
 */
#include "settings/column_layout.h"

#include <QStringList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

std::optional<std::array<int, ColumnCount>> numbers(const QString &text, int highest) {
    const QStringList parts = text.split(u',');
    // An empty text splits into one empty part, so a setting never saved ends here or at the
    // failed number below and the default stays.
    if (parts.size() != ColumnCount)
        return std::nullopt;
    std::array<int, ColumnCount> values{};
    for (int i = 0; i < ColumnCount; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > highest)
            return std::nullopt;
    }
    return values;
}

QString joined(const std::array<int, ColumnCount> &values) {
    QStringList parts;
    for (int value : values)
        parts.append(QString::number(value));
    return parts.join(u',');
}

} // namespace

ColumnLayout parseColumnLayout(const QString &widths, const QString &order) {
    ColumnLayout layout;
    if (const auto w = numbers(widths, MaxColumnWidth))
        layout.widths = *w;
    if (auto o = numbers(order, ColumnCount - 1)) {
        auto sorted = *o;
        std::sort(sorted.begin(), sorted.end());
        // The values are already within 0 to ColumnCount - 1, so without duplicates they must name
        // every column once. With three columns 2,0,1 passes and 2,0,2 does not. Sorting a copy
        // keeps the user's order intact.
        if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
            layout.order = *o;
    }
    return layout;
}

QString columnWidthsText(const ColumnLayout &layout) {
    return joined(layout.widths);
}

QString columnOrderText(const ColumnLayout &layout) {
    return joined(layout.order);
}

} // namespace sondrel
