/*
 * Hands out a file's bytes up to end, opening the file on demand and closing it after a failed,
 * empty or final read.
 */
#include "edit/samples_of_file.h"

#include <algorithm>

namespace sondrel {

SamplesOfFile::SamplesOfFile(const QString &path, qint64 end) : file(path), end(end) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SamplesOfFile::readData(char *data, qint64 maxSize) {
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
        return -1;
    // A reopened file starts at 0.
    if (!file.seek(pos()))
        return -1;
    const qint64 got = file.read(data, std::min(maxSize, end - pos()));
    if (got <= 0 || pos() + got >= end)
        file.close();
    return got;
}

} // namespace sondrel
