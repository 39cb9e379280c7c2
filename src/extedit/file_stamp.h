#pragma once

#include <QDateTime>
#include <QString>

namespace sondrel {

// What tells one save of a file from the next: times finer than a second (two saves within one
// second must not look alike) and its size.
struct FileStamp {
    bool exists = false;
    QDateTime modified;
    QDateTime changed;
    qint64 size = -1;

    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path);

} // namespace sondrel
