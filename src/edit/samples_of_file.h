#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

namespace sondrel {

// A WAV file's samples, with the file open only while they are read, so a batch of thousands of
// sounds never holds thousands of files open. Positions are those of the file; it ends at end.
class SamplesOfFile : public QIODevice {
public:
    SamplesOfFile(const QString &path, qint64 end);
    bool isSequential() const override { return false; }
    qint64 size() const override { return end; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile file;
    qint64 end;
};

} // namespace sondrel
