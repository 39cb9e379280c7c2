#include "bank/sdt_record.h"

#include "bank/record_fields.h"

#include <stdexcept>

std::optional<int> FieldPositionOf(GameKind kind, RecordField field)
{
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
        return kind == GameKind::Gta2 ? std::optional(16)
               : kind == GameKind::Gta3 ? std::optional(12)
                                        : std::nullopt;
    case RecordField::LoopEnd:
        return kind == GameKind::Gta2 ? std::optional(20)
               : kind == GameKind::Gta3 ? std::optional(16)
                                        : std::nullopt;
    }
    return std::nullopt;
}

namespace {

int positionOrThrow(GameKind kind, RecordField field)
{
    const auto position = FieldPositionOf(kind, field);
    if (!position)
        throw std::logic_error("the game's records have no such field");
    return *position;
}

} // namespace

int32_t ReadField(const SdtRecord &record, GameKind kind, RecordField field)
{
    return BytesToLong(QByteArrayView(record).sliced(positionOrThrow(kind, field), 4));
}

void WriteField(SdtRecord &record, GameKind kind, RecordField field, int32_t value)
{
    record.replace(positionOrThrow(kind, field), 4, LongToBytes(value, 4));
}
