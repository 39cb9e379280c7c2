#pragma once

#include "common/result.h"

#include <QFile>
#include <QString>

#include <memory>

struct sf_private_tag;

namespace sondrel {

// What the sound library makes of a file.
struct SoundFileFormat {
    int container = 0; // the library's major format
    int encoding = 0;  // its subtype
    int rate = 0;
    int channels = 0;
    qint64 frames = 0;

    // Bits per sample of plain integer or float samples; 0 for compressed encodings.
    int bits() const;
    bool isFloat() const;
    // Integer samples stored as they are, or losslessly packed (FLAC).
    bool isIntegerPcm() const;
    QString containerName() const;
    QString encodingName() const;
};

// A sound file decoded block by block through libsndfile. Reads never go past the size the file
// had when it was opened, so a growing file or a lying header cannot make it read on.
class SoundFileSource {
public:
    // Decodes an open random-access device (which must outlive the source), taking the file as
    // starting at byte start.
    static ResultOf<std::unique_ptr<SoundFileSource>> open(QIODevice &device, qint64 start = 0);
    // Opens a plain file; devices and pipes, which have no size to stop at, are refused.
    static ResultOf<std::unique_ptr<SoundFileSource>> open(const QString &path, qint64 start = 0);
    ~SoundFileSource();
    SoundFileSource(const SoundFileSource &) = delete;
    SoundFileSource &operator=(const SoundFileSource &) = delete;

    const SoundFileFormat &format() const { return info; }
    // Reads up to count interleaved frames as floats, full scale at 1.0. Returns the frames read,
    // 0 at the end, or a failure when the file cannot be decoded.
    ResultOf<qint64> read(float *frames, qint64 count);

    // Used by the library's callbacks.
    qint64 length() const { return size; }
    qint64 seek(qint64 offset, int whence);
    qint64 readBytes(void *into, qint64 count);
    qint64 tell() const { return position; }

private:
    SoundFileSource() = default;
    bool attach(QIODevice &device, qint64 start);

    QFile ownFile;
    QIODevice *file = nullptr;
    qint64 start = 0;
    qint64 size = 0;
    qint64 position = 0;
    sf_private_tag *handle = nullptr;
    SoundFileFormat info;
    Failure failure;
};

} // namespace sondrel
