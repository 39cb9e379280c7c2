#pragma once

#include <QString>
#include <QStringList>

namespace sondrel {

// Description files are a few kilobytes; anything past this is not one.
constexpr qint64 MaxDescriptionFileSize = qint64(16) << 20;

// The lines of a description file as they stand, at most count of them; none when it is missing.
QStringList readDescriptionLines(const QString &path, int count);

// count descriptions from the file, one line per sound; a missing file, a missing line or an
// empty line gives the default.
QStringList readDescriptions(const QString &path, int count);

} // namespace sondrel
