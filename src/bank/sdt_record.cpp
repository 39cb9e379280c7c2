/*
 * Checks and writes index record fields at the positions each game gives them.
 */
#include "bank/sdt_record.h"

#include "bank/record_fields.h"

namespace sondrel {

bool fieldsDecode(const SdtRecord &record, GameKind kind) {
    return withGame(kind, [&]<GameKind Kind> { return fieldsDecodeIn<Kind>(record); });
}

Result writeField(SdtRecord &record, GameKind kind, RecordField field, int32_t value) {
    const std::optional<int> position = fieldPositionOf(kind, field);
    Q_ASSERT(position);
    // Converted before the record is touched, so a failed value leaves it unchanged.
    ResultOf<QByteArray> bytes = LongToBytes(value, 4);
    if (!bytes)
        return bytes.result();
    std::copy_n(bytes->constData(), 4, record.data() + position.value_or(0));
    return {};
}

} // namespace sondrel
