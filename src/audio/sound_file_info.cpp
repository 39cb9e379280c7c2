/*
 * Finds out whether a file holds sound and describes it in numbers and short texts.
 * inspectSoundFile combines two readers: the WAV walk, whose layout is enough for plain PCM, and
 * libsndfile for other files. The accessors of SoundFileInfo read from wav for plain PCM and from
 * decoded otherwise, so they and sampleText need isAudio() to hold.
 */
#include "audio/sound_file_info.h"

#include "audio/sndfile_library.h"
#include "bank/row_texts.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {} // namespace

bool libraryReadsMp3() {
    const SndfileLibrary *sndfile = sndfileLibrary();
    if (!sndfile)
        return false;
    int count = 0;
    // These commands ask about the library itself, so they take a null file handle.
    sndfile->command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO major{};
        // Holds the index going in; the command puts the format's code in its place.
        major.format = i;
        if (sndfile->command(nullptr, SFC_GET_FORMAT_MAJOR, &major, sizeof major) == 0 &&
            major.format == SF_FORMAT_MPEG)
            return true;
    }
    return false;
}

namespace {

std::optional<SoundFileFormat> decodable(QIODevice &file, qint64 start, QString &problem) {
    auto source = SoundFileSource::open(file, start);
    if (!source) {
        problem = source.failure().message;
        return std::nullopt;
    }
    return (*source)->format();
}

bool isWavContainer(int container) {
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX ||
           container == SF_FORMAT_RF64 || container == SF_FORMAT_W64;
}

} // namespace

// Only for a file that isAudio().
int SoundFileInfo::rate() const {
    return isPcmWav() ? int(wav->rate) : decoded->rate;
}

int SoundFileInfo::channels() const {
    return isPcmWav() ? wav->channels : decoded->channels;
}

int SoundFileInfo::bits() const {
    return isPcmWav() ? wav->bits : decoded->bits();
}

qint64 SoundFileInfo::frames() const {
    return isPcmWav() ? wav->frames() : decoded->frames;
}

SoundFileInfo inspectSoundFile(QIODevice &file) {
    SoundFileInfo info;
    // Devices and pipes would be read without end.
    if (!file.isOpen() || file.isSequential()) {
        info.problem = u"cannot open the file"_s;
        return info;
    }
    const qint64 size = file.size();
    // Other formats may hold "RIFF" somewhere in their data; the walk is only for files that are
    // no other format the library knows, or that start as RIFF.
    if (!file.seek(0) || file.peek(4) != "RIFF") {
        // When the library can decode the file, the walk is skipped and wav stays empty.
        info.decoded = decodable(file, 0, info.problem);
        if (info.decoded)
            return info;
    }
    ResultOf<WavLayout> walked = walkWav(file, size);
    if (!walked) {
        // A walk that ends in NotFound keeps the library's reason if there is one; other walk
        // failures replace it. A file that starts with RIFF has no earlier reason, so it gets the
        // walk's.
        if (walked.failure().kind != FailureKind::NotFound || info.problem.isEmpty())
            info.problem = walked.failure().message;
        return info;
    }
    info.wav = std::move(*walked);
    // The library may have refused the file above, before the walk found a WAV in it; that reason
    // no longer counts.
    info.problem.clear();
    info.decodeStart = info.wav->riffOffset;
    // Decoding starts at the RIFF, which need not be at byte 0. If it fails, wav stays set but
    // isAudio() is false, and problem says why.
    if (!info.wav->isPcm())
        info.decoded = decodable(file, info.decodeStart, info.problem);
    return info;
}

SoundFileInfo inspectSoundFile(const QString &path) {
    QFile file(path);
    // The kind of file is tested before the open, since merely opening a named pipe can block.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        SoundFileInfo info;
        info.problem = u"cannot open the file"_s;
        return info;
    }
    return inspectSoundFile(file);
}

QStringList soundFileExtensions() {
    return {u"wav"_s, u"wave"_s, u"flac"_s, u"ogg"_s, u"oga"_s,
            u"mp3"_s, u"aif"_s,  u"aiff"_s, u"aifc"_s};
}

bool namedAsOtherAudio(const QString &name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    // Skips "wav" and "wave", so those two must stay first in the list. "Song.FLAC" gives true,
    // "song.wav" false.
    return soundFileExtensions().mid(2).contains(suffix);
}

QString rateText(int rate) {
    return NumberFormat().grouped(rate, u" Hz");
}

QString channelsText(int channels) {
    if (channels == 1)
        return u"mono"_s;
    if (channels == 2)
        return u"stereo"_s;
    return QString::number(channels) + u" channels"_s;
}

QString sampleText(const SoundFileInfo &info) {
    const int bits = info.bits();
    if (info.isPcmWav())
        return QString::number(bits) + u"-bit"_s;
    const SoundFileFormat &format = *info.decoded;
    // For the WAV family the container goes unnamed: integer PCM in a W64 file reads "16-bit",
    // while the same in FLAC reads "16-bit FLAC".
    if (isWavContainer(format.container)) {
        if (format.isFloat())
            return QString::number(bits) + u"-bit float"_s;
        return format.isIntegerPcm() ? QString::number(bits) + u"-bit"_s : format.encodingName();
    }
    if (format.isIntegerPcm())
        return QString::number(bits) + u"-bit "_s + format.containerName();
    if (format.isFloat())
        return QString::number(bits) + u"-bit float "_s + format.containerName();
    // MPEG is named by its container alone; other compressed formats get the encoding after it, as
    // in "Ogg Vorbis".
    if (format.container == SF_FORMAT_MPEG)
        return format.containerName();
    return format.containerName() + u' ' + format.encodingName();
}

} // namespace sondrel
