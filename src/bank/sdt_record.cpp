#include "bank/sdt_record.h"

#include "bank/record_fields.h"

#include <algorithm>

namespace sondrel {

namespace {

constexpr RecordField AllFields[] = {RecordField::Offset,     RecordField::Length,
                                     RecordField::SampleRate, RecordField::VariationRange,
                                     RecordField::LoopStart,  RecordField::LoopEnd};

} // namespace

bool fieldsDecode(const SdtRecord &record, GameKind kind) {
    for (const RecordField field : AllFields) {
        const std::optional<int> position = fieldPositionOf(kind, field);
        if (position && (record.size() < *position + 4 || fieldValueAt(record, *position) < -1))
            return false;
    }
    return true;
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
