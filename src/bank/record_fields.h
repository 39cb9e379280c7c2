#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace sondrel {

// Little-endian fields of index records and WAV headers. -1 is stored as all 0xFF bytes.

// Fails (Invalid) for a value above 2,147,483,647 that is not all 0xFF.
ResultOf<int32_t> BytesToLong(QByteArrayView bytes);

// Fails (Invalid) for a negative value other than -1. Bits above the width are dropped.
ResultOf<QByteArray> LongToBytes(int32_t value, int16_t width);

} // namespace sondrel
