#pragma once

#include "bank/game_rules.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

// One index record held as its raw bytes, so fields are read and replaced in place.
using SdtRecord = QByteArray;

enum class RecordField { Offset, Length, SampleRate, VariationRange, LoopStart, LoopEnd };

// Byte position of a field in a record of the game, or nothing when the game has no such field.
std::optional<int> FieldPositionOf(GameKind kind, RecordField field);

// The field's value; the field must exist for the game. Throws std::overflow_error as BytesToLong.
int32_t ReadField(const SdtRecord &record, GameKind kind, RecordField field);
void WriteField(SdtRecord &record, GameKind kind, RecordField field, int32_t value);
