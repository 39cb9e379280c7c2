/*
 * Reads and writes the 4-byte numbers inside a raw index record, at the positions fieldPositionOf
 * gives for the game. fieldsDecode tests a whole record up front, so that readField can later
 * count on a value.
 */
#include "bank/sdt_record.h"

#include "bank/record_fields.h"

namespace sondrel {

namespace {

constexpr RecordField AllFields[] = {RecordField::Offset,     RecordField::Length,
                                     RecordField::SampleRate, RecordField::VariationRange,
                                     RecordField::LoopStart,  RecordField::LoopEnd};

ResultOf<int32_t> decode(const SdtRecord &record, int position) {
    return BytesToLong(QByteArrayView(record).sliced(position, 4));
}

} // namespace

bool fieldsDecode(const SdtRecord &record, GameKind kind) {
    for (const RecordField field : AllFields) {
        // A field the game lacks has no position and is passed over: outside Gta2 and Gta3 only
        // the first three are tested.
        const std::optional<int> position = fieldPositionOf(kind, field);
        if (position && !decode(record, *position))
            return false;
    }
    return true;
}

int32_t readField(const SdtRecord &record, GameKind kind, RecordField field) {
    const std::optional<int> position = fieldPositionOf(kind, field);
    Q_ASSERT(position);
    const ResultOf<int32_t> value = decode(record, position.value_or(0));
    Q_ASSERT(value);
    // Where Q_ASSERT is compiled out, a value that does not decode comes back as -1.
    return value ? *value : -1;
}

Result writeField(SdtRecord &record, GameKind kind, RecordField field, int32_t value) {
    const std::optional<int> position = fieldPositionOf(kind, field);
    Q_ASSERT(position);
    // Encoded before the record is touched, so a refused value leaves it unchanged.
    ResultOf<QByteArray> bytes = LongToBytes(value, 4);
    if (!bytes)
        return bytes.result();
    record.replace(position.value_or(0), 4, *bytes);
    return {};
}

} // namespace sondrel
