#include "bank/sdt_record.h"

#include "bank/record_fields.h"

#include <algorithm>
#include <iterator>

namespace sondrel {

namespace {

constexpr RecordField AllFields[] = {RecordField::Offset,     RecordField::Length,
                                     RecordField::SampleRate, RecordField::VariationRange,
                                     RecordField::LoopStart,  RecordField::LoopEnd};

// For one game the field positions are known when the program is built: opening a large bank
// checks every record.
template <GameKind Kind> bool fieldsOfGameDecode(const SdtRecord &record) {
    return std::all_of(std::begin(AllFields), std::end(AllFields), [&](RecordField field) {
        const std::optional<int> position = fieldPositionOf(Kind, field);
        return !position ||
               (record.size() >= *position + 4 && fieldValueAt(record, *position) >= -1);
    });
}

} // namespace

bool fieldsDecode(const SdtRecord &record, GameKind kind) {
    switch (kind) {
    case GameKind::Gta:
        return fieldsOfGameDecode<GameKind::Gta>(record);
    case GameKind::Gta2:
        return fieldsOfGameDecode<GameKind::Gta2>(record);
    case GameKind::Gta3:
        return fieldsOfGameDecode<GameKind::Gta3>(record);
    case GameKind::None:
        break;
    }
    return fieldsOfGameDecode<GameKind::None>(record);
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
