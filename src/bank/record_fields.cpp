/*
 * Converts between int32_t values and little-endian byte fields of a given width, with -1 as the
 * all-0xFF pattern in both directions.
 */
#include "bank/record_fields.h"

#include "common/messages.h"

namespace sondrel {

ResultOf<int32_t> BytesToLong(QByteArrayView bytes) {
    bool allFF = true;
    uint64_t sum = 0;
    // Starts at the last, most significant byte: E8 03 gives 0x03, then 0x03E8, which is 1,000. An
    // empty field leaves allFF true and reads as -1.
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        const auto byte = static_cast<uint8_t>(bytes[i]);
        allFF = allFF && byte == 0xFF;
        sum = (sum << 8) | byte;
    }
    if (allFF)
        return -1;
    if (sum > INT32_MAX)
        return Failure{FailureKind::Invalid, fileErrorMessage()};
    return static_cast<int32_t>(sum);
}

ResultOf<QByteArray> LongToBytes(int32_t value, int16_t width) {
    if (value < -1 || width < 0)
        return Failure{FailureKind::Invalid, fileErrorMessage()};
    if (value == -1)
        return QByteArray(width, char(0xFF));
    QByteArray bytes(width, 0);
    auto rest = static_cast<uint32_t>(value);
    for (int16_t i = 0; i < width; ++i) {
        bytes[i] = static_cast<char>(rest & 0xFF);
        rest >>= 8;
    }
    return bytes;
}

} // namespace sondrel
