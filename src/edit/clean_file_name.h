#pragma once

#include <QString>

namespace sondrel {

// The text with each character a file name cannot hold replaced one for one.
QString CleanFileName(const QString &text);

} // namespace sondrel
