#include "bank/sdt_record.h"

#include "bank/record_fields.h"

#include <QtEndian>

#include <algorithm>

namespace sondrel {

namespace {

constexpr RecordField AllFields[] = {RecordField::Offset,     RecordField::Length,
                                     RecordField::SampleRate, RecordField::VariationRange,
                                     RecordField::LoopStart,  RecordField::LoopEnd};

// A field's little-endian value. A field decodes when it is -1 (all 0xFF) or above: a bank's
// listing reads hundreds of thousands of them.
int32_t valueAt(const SdtRecord &record, int position) {
    return qFromLittleEndian<int32_t>(record.constData() + position);
}

} // namespace

bool fieldsDecode(const SdtRecord &record, GameKind kind) {
    for (const RecordField field : AllFields) {
        const std::optional<int> position = fieldPositionOf(kind, field);
        if (position && (record.size() < *position + 4 || valueAt(record, *position) < -1))
            return false;
    }
    return true;
}

int32_t readField(const SdtRecord &record, GameKind kind, RecordField field) {
    const std::optional<int> position = fieldPositionOf(kind, field);
    Q_ASSERT(position && record.size() >= *position + 4);
    const int32_t value = valueAt(record, position.value_or(0));
    Q_ASSERT(value >= -1);
    return std::max(value, -1);
}

Result writeField(SdtRecord &record, GameKind kind, RecordField field, int32_t value) {
    const std::optional<int> position = fieldPositionOf(kind, field);
    Q_ASSERT(position);
    ResultOf<QByteArray> bytes = LongToBytes(value, 4);
    if (!bytes)
        return bytes.result();
    std::copy_n(bytes->constData(), 4, record.data() + position.value_or(0));
    return {};
}

} // namespace sondrel
