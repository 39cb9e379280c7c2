#pragma once

#include "audio/sound_file_source.h"
#include "audio/wav_layout.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sondrel {

// What a sound file is, as far as the WAV walk and the sound library can tell.
struct SoundFileInfo {
    // Set for a WAV file the walk could read to its sample data.
    std::optional<WavLayout> wav;
    // Set when the file is no plain PCM WAV and the sound library can decode it.
    std::optional<SoundFileFormat> decoded;
    // Where the library is to read the file from: a WAV's "RIFF".
    qint64 decodeStart = 0;
    // Why the file is no sound, when neither is set.
    QString problem;

    bool isAudio() const { return isPcmWav() || decoded; }
    // Plain PCM WAV whose data can be taken as they stand.
    bool isPcmWav() const { return wav && wav->isPcm(); }
    int rate() const;
    int channels() const;
    // Bits per sample, or 0 for a compressed encoding.
    int bits() const;
    qint64 frames() const;
};

// Reads an open random-access device from its start.
SoundFileInfo inspectSoundFile(QIODevice &file);
// Only plain files: devices and pipes have no end to stop at.
SoundFileInfo inspectSoundFile(const QString &path);

// The file name extensions of the sound files the import reads: the two of WAV, then the others.
QStringList soundFileExtensions();
// Whether a file of this name claims to be audio in a format other than WAV.
bool namedAsOtherAudio(const QString &name);
// Older packaged versions of libsndfile have no MP3 decoder.
bool libraryReadsMp3();

// Texts naming what a file holds: "44,100 Hz", "stereo", and "24-bit", "32-bit float",
// "16-bit FLAC" or "Ogg Vorbis".
QString rateText(int rate);
QString channelsText(int channels);
QString sampleText(const SoundFileInfo &info);

} // namespace sondrel
