#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// Little-endian fields of index records and WAV headers. -1 is stored as all 0xFF bytes.

namespace sondrel {

// Throws std::overflow_error for a value above 2,147,483,647 that is not all 0xFF.
int32_t BytesToLong(QByteArrayView bytes);

// Throws std::invalid_argument for a negative value other than -1. Bits above the width are
// dropped.
QByteArray LongToBytes(int32_t value, int16_t width);

// The folder part of a path, including its last separator; empty when there is none.
QString FolderOf(const QString &path);

// Removes a plain file if it is there; never fails and reports nothing.
void DeleteIfExists(const QString &path);

} // namespace sondrel
