#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <vector>

namespace sondrel {

// A sound's bytes in its data file.
struct Span {
    qint64 offset = 0;
    qint64 length = 0;
};

// A data file read a piece at a time, the piece holding the bytes last asked for.
class PieceReader {
public:
    explicit PieceReader(const QString &path);

    bool open();
    qint64 size() const { return fileSize; }

    // The bytes from offset on that the piece holds, at most wanted of them; none when the file
    // cannot be read there.
    QByteArrayView at(qint64 offset, qint64 wanted);

private:
    QFile file;
    std::vector<char> piece;
    qint64 fileSize = 0;
    qint64 start = 0;
    qint64 filled = 0;
};

// Two data files, read side by side in pieces: sounds lie back to back, so one read of a piece
// serves many of them, and memory stays small whatever the files' sizes.
class DataFiles {
public:
    DataFiles(const QString &bankPath, const QString &backupPath)
        : bank(bankPath), backup(backupPath) {}

    bool open() { return bank.open() && backup.open(); }
    qint64 bankSize() const { return bank.size(); }
    qint64 backupSize() const { return backup.size(); }

    // Whether the two spans hold other bytes; a read that fails counts as a difference.
    bool differ(Span bankSpan, Span backupSpan);

private:
    PieceReader bank;
    PieceReader backup;
};

} // namespace sondrel
