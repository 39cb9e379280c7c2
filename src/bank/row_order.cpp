/*
 * Sorts sound indexes by a column without touching the bank. sortedRows first computes one key per
 * sound, then sorts the rows by looking those keys up, so the costly part is not repeated for each
 * comparison. Descriptions get collation keys, and the other columns get numbers from
 * numericSortKey.
 */
#include "bank/row_order.h"

#include <QCollator>

#include <algorithm>

namespace sondrel {

int64_t numericSortKey(const SoundBank &bank, int index, Column column) {
    const auto field = [&](RecordField f) -> int64_t {
        // A field the bank's kind lacks must not be read; the shared 0 makes all rows equal, so
        // they keep their order.
        return fieldPositionOf(bank.kind, f) ? readField(bank.records[index], bank.kind, f) : 0;
    };
    switch (column) {
    case Column::Size:
        return field(RecordField::Length);
    case Column::SampleRate:
        return field(RecordField::SampleRate);
    case Column::Variation:
        return field(RecordField::VariationRange);
    case Column::LoopStart:
        return field(RecordField::LoopStart);
    // A loop to the end of the sound is stored as -1 and so sorts before every real position.
    case Column::LoopEnd:
        return field(RecordField::LoopEnd);
    case Column::Bits:
        return SampleFormatOf(bank.kind, bank.sdtTitle, index).bits;
    case Column::Channels:
        return SampleFormatOf(bank.kind, bank.sdtTitle, index).channels;
    default:
        return index;
    }
}

namespace {

// Descending order swaps the arguments rather than reversing the result, so ties keep their order:
// keys 5, 7, 5 in rows a, b, c give b, a, c.
template <typename Less> void stableSort(std::vector<int> &rows, bool ascending, Less less) {
    if (ascending)
        std::stable_sort(rows.begin(), rows.end(), less);
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return less(b, a); });
}

} // namespace

std::vector<int> sortedRows(const SoundBank &bank, std::vector<int> rows, Column column,
                            bool ascending) {
    if (column == Column::Description) {
        // Qt compares code points in the C locale, which ignores case and numeric mode.
        const QLocale locale =
            QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(bank.descriptions.size());
        for (const QString &description : bank.descriptions)
            keys.push_back(collator.sortKey(description));
        stableSort(rows, ascending, [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
        return rows;
    }
    // Keys are indexed by sound, not by place in rows, so rows may be a subset in any order.
    std::vector<int64_t> keys(bank.records.size());
    for (int i = 0; i < bank.count(); ++i)
        keys[i] = numericSortKey(bank, i, column);
    stableSort(rows, ascending, [&](int a, int b) { return keys[a] < keys[b]; });
    return rows;
}

} // namespace sondrel
