#pragma once

#include "bank/game_rules.h"
#include "common/result.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace sondrel {

// One index record held as its raw bytes, so fields are read and replaced in place.
using SdtRecord = QByteArray;

enum class RecordField { Offset, Length, SampleRate, VariationRange, LoopStart, LoopEnd };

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
    }
    return std::nullopt;
}

// Whether every field of the game's records decodes; the reader refuses a bank where one does not.
bool fieldsDecode(const SdtRecord &record, GameKind kind);

// The field's value; the field must exist for the game. A record of an open bank always decodes:
// the reader checked it, and writeField stores only values that do.
int32_t readField(const SdtRecord &record, GameKind kind, RecordField field);
// Fails (Invalid) for a value below -1; the field must exist for the game.
Result writeField(SdtRecord &record, GameKind kind, RecordField field, int32_t value);

} // namespace sondrel
