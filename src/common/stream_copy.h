#pragma once

#include <QtGlobal>

class QIODevice;

namespace sondrel {

// Copies count bytes from the current position of one device to another in bounded pieces, so
// memory does not grow with the data. False when a read comes up short or a write fails.
bool copyBytes(QIODevice &from, QIODevice &to, qint64 count);

} // namespace sondrel
