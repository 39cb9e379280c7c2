#pragma once

#include <QFile>
#include <QString>

#include <unistd.h>

namespace sondrel {

inline bool flushed(QFile &file) {
    return file.flush() && fsync(file.handle()) == 0;
}

// A plain copy flushed to the disk: what a change of a whole data file is measured against.
inline bool durableCopy(const QString &from, const QString &to) {
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (qint64 got; (got = in.read(piece.data(), piece.size())) > 0;)
        out.write(piece.constData(), got);
    return flushed(out);
}

} // namespace sondrel
