#pragma once

#include "bank/game_rules.h"
#include "common/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <iterator>

#include <cstdint>
#include <optional>

namespace sondrel {

// One index record held as its raw bytes, so fields are read and replaced in place. The bytes live
// in the record itself: a bank of tens of thousands of sounds opens without an allocation each.
class SdtRecord {
public:
    // The largest record of any game.
    static constexpr qsizetype Capacity = 24;

    SdtRecord() = default;
    // The first Capacity bytes at most; a record is never longer.
    SdtRecord(QByteArrayView bytes) : length(quint8(std::min(bytes.size(), Capacity))) {
        std::copy_n(bytes.data(), length, stored.data());
    }
    SdtRecord(const QByteArray &bytes) : SdtRecord(QByteArrayView(bytes)) {}

    qsizetype size() const { return length; }
    const char *constData() const { return stored.data(); }
    char *data() { return stored.data(); }
    QByteArrayView view() const { return {stored.data(), length}; }
    operator QByteArrayView() const { return view(); }
    QByteArray mid(qsizetype position, qsizetype count) const {
        return view().sliced(position, count).toByteArray();
    }

    bool operator==(const SdtRecord &other) const { return view() == other.view(); }

private:
    std::array<char, Capacity> stored{};
    // A byte: a large bank's records are a megabyte less to fill and copy.
    quint8 length = 0;
};

// Headroom is a field of San Andreas's sound headers only; no record of these games holds it.
enum class RecordField { Offset, Length, SampleRate, VariationRange, LoopStart, LoopEnd, Headroom };

// Byte position of a field in a record of the game, or nothing when the game has no such field.
constexpr std::optional<int> fieldPositionOf(GameKind kind, RecordField field) {
    switch (field) {
    case RecordField::Offset:
        return 0;
    case RecordField::Length:
        return 4;
    case RecordField::SampleRate:
        return 8;
    case RecordField::VariationRange:
        return kind == GameKind::Gta2 ? std::optional(12) : std::nullopt;
    case RecordField::LoopStart:
        return kind == GameKind::Gta2   ? std::optional(16)
               : kind == GameKind::Gta3 ? std::optional(12)
                                        : std::nullopt;
    case RecordField::LoopEnd:
        return kind == GameKind::Gta2   ? std::optional(20)
               : kind == GameKind::Gta3 ? std::optional(16)
                                        : std::nullopt;
    case RecordField::Headroom:
        return std::nullopt;
    }
    return std::nullopt;
}

// A field's little-endian value at a byte position; all 0xFF is -1. A field decodes when it is -1
// or above.
inline int32_t fieldValueAt(const SdtRecord &record, int position) {
    return qFromLittleEndian<int32_t>(record.constData() + position);
}

// Whether every field of the game's records decodes; the reader refuses a bank where one does not.
bool fieldsDecode(const SdtRecord &record, GameKind kind);
// The same for one game, whose field positions are known when the program is built: opening a
// large bank checks every record.
template <GameKind Kind> bool fieldsDecodeIn(const SdtRecord &record) {
    constexpr RecordField AllFields[] = {RecordField::Offset,     RecordField::Length,
                                         RecordField::SampleRate, RecordField::VariationRange,
                                         RecordField::LoopStart,  RecordField::LoopEnd};
    return std::all_of(std::begin(AllFields), std::end(AllFields), [&](RecordField field) {
        const std::optional<int> position = fieldPositionOf(Kind, field);
        return !position ||
               (record.size() >= *position + 4 && fieldValueAt(record, *position) >= -1);
    });
}

// The field's value; the field must exist for the game. A record of an open bank always decodes:
// the reader checked it, and writeField stores only values that do. Inline: listing, fitting and
// sorting a large bank read hundreds of thousands of fields.
inline int32_t readField(const SdtRecord &record, GameKind kind, RecordField field) {
    const std::optional<int> position = fieldPositionOf(kind, field);
    Q_ASSERT(position && record.size() >= *position + 4);
    const int32_t value = fieldValueAt(record, position.value_or(0));
    Q_ASSERT(value >= -1);
    return std::max(value, -1);
}
// Fails (Invalid) for a value below -1; the field must exist for the game.
Result writeField(SdtRecord &record, GameKind kind, RecordField field, int32_t value);

} // namespace sondrel
