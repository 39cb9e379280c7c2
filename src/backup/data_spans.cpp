/*
 * Compares stretches of two data files through a buffer of 1 MiB for each file. differ() walks
 * both spans in step and asks each reader for the bytes at its place; a reader goes to the disk
 * only when that place is outside its buffer. Both files must be open before the first comparison.
 */
#include "backup/data_spans.h"

#include <algorithm>

namespace sondrel {

namespace {

constexpr qint64 PieceSize = qint64(1) << 20;

} // namespace

PieceReader::PieceReader(const QString &path) : file(path), piece(PieceSize) {}

bool PieceReader::open() {
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // Asked for each sound: the system is asked once.
    fileSize = file.size();
    return true;
}

QByteArrayView PieceReader::at(qint64 offset, qint64 wanted) {
    if (offset < start || offset >= start + filled) {
        // Emptied before the seek, so that a failed seek leaves no stale bytes to be served later.
        filled = 0;
        if (!file.seek(offset))
            return {};
        start = offset;
        filled = std::max<qint64>(file.read(piece.data(), PieceSize), 0);
    }
    // The view points into the buffer and holds until the next refill. It may be shorter than
    // asked: with a full piece from 0, offset 1048000 and 1000 wanted give 576 bytes.
    return QByteArrayView(piece.data() + (offset - start),
                          std::min(wanted, start + filled - offset));
}

bool DataFiles::differ(Span bankSpan, Span backupSpan) {
    if (bankSpan.length != backupSpan.length)
        return true;
    for (qint64 done = 0; done < bankSpan.length;) {
        const qint64 left = bankSpan.length - done;
        const QByteArrayView ours = bank.at(bankSpan.offset + done, left);
        const QByteArrayView theirs = backup.at(backupSpan.offset + done, left);
        // The two buffers may end at different places, so the shorter view sets the step. An empty
        // one means a failed read or the file's end, and returning there also keeps the loop from
        // standing still.
        const qsizetype both = std::min(ours.size(), theirs.size());
        if (both == 0 || ours.first(both) != theirs.first(both))
            return true;
        done += both;
    }
    return false;
}

} // namespace sondrel
