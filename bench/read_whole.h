#pragma once

#include <QFile>
#include <QString>

#include <vector>

namespace sondrel {

// The floor of the comparisons: a file read once from start to end, a buffer's size at a time;
// the bytes read, 0 for a file that cannot be opened.
inline qint64 readWhole(const QString &path, std::vector<char> &buffer) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 total = 0;
    for (qint64 got = 0; (got = file.read(buffer.data(), qint64(buffer.size()))) > 0;)
        total += got;
    return total;
}

} // namespace sondrel
