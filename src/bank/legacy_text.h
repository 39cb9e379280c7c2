#pragma once

#include <QByteArray>
#include <QString>

namespace sondrel {

// Text as UTF-8 when it is valid UTF-8, else as Windows-1252 (the older description files).
QString decodeLegacyText(const QByteArray &bytes);

} // namespace sondrel
