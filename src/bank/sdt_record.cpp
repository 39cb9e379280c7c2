#include "bank/sdt_record.h"

#include "bank/record_fields.h"

#include <stdexcept>

namespace sondrel {

namespace {

int positionOrThrow(GameKind kind, RecordField field) {
    const auto position = FieldPositionOf(kind, field);
    if (!position)
        throw std::logic_error("the game's records have no such field");
    return *position;
}

} // namespace

int32_t ReadField(const SdtRecord &record, GameKind kind, RecordField field) {
    return BytesToLong(QByteArrayView(record).sliced(positionOrThrow(kind, field), 4));
}

void WriteField(SdtRecord &record, GameKind kind, RecordField field, int32_t value) {
    record.replace(positionOrThrow(kind, field), 4, LongToBytes(value, 4));
}

} // namespace sondrel
