/*
 * Decodes sound files through libsndfile, which fetches its bytes by calling back into the object
 * that opened it. Both open functions build a source and let attach record the byte window and
 * open the library handle; if that fails, the reason left in failure becomes the result. Later
 * reads pull bytes through seek and readBytes, which share position, counted from start. The
 * library keeps the object's address, so a source stays on the heap and cannot be copied.
 */
#include "audio/sound_file_source.h"

#include "audio/sndfile_library.h"
#include "common/messages.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

SoundFileSource &sourceOf(void *user) {
    return *static_cast<SoundFileSource *>(user);
}

sf_count_t lengthOf(void *user) {
    return sourceOf(user).length();
}

sf_count_t seekIn(sf_count_t offset, int whence, void *user) {
    return sourceOf(user).seek(offset, whence);
}

sf_count_t readFrom(void *into, sf_count_t count, void *user) {
    return sourceOf(user).readBytes(into, count);
}

sf_count_t writeNothing(const void *, sf_count_t, void *) {
    return 0;
}

sf_count_t tellIn(void *user) {
    return sourceOf(user).tell();
}

Failure notAudio(const QString &why) {
    return Failure{FailureKind::Invalid, why};
}

struct FormatName {
    int format;
    const char16_t *name;
};

// Short names for what users know; the library names the rest.
constexpr FormatName ContainerNames[] = {
    {SF_FORMAT_WAV, u"WAV"},    {SF_FORMAT_WAVEX, u"WAVEX"}, {SF_FORMAT_RF64, u"RF64"},
    {SF_FORMAT_W64, u"Wave64"}, {SF_FORMAT_AIFF, u"AIFF"},   {SF_FORMAT_FLAC, u"FLAC"},
    {SF_FORMAT_OGG, u"Ogg"},    {SF_FORMAT_MPEG, u"MP3"},
};
constexpr FormatName EncodingNames[] = {
    {SF_FORMAT_VORBIS, u"Vorbis"},
    {SF_FORMAT_OPUS, u"Opus"},
    {SF_FORMAT_MPEG_LAYER_I, u"MPEG layer I"},
    {SF_FORMAT_MPEG_LAYER_II, u"MPEG layer II"},
    {SF_FORMAT_MPEG_LAYER_III, u"MPEG layer III"},
    {SF_FORMAT_FLOAT, u"float"},
    {SF_FORMAT_DOUBLE, u"float"},
};

// The table wins; a format it lacks is put to the library, whose command returns 0 on success.
// Without the library such a format is "unknown".
template <std::size_t N> QString nameOf(int format, const FormatName (&names)[N]) {
    for (const FormatName &known : names) {
        if (known.format == format)
            return QString::fromUtf16(known.name);
    }
    SF_FORMAT_INFO about{};
    about.format = format;
    const SndfileLibrary *sndfile = sndfileLibrary();
    if (sndfile && sndfile->command(nullptr, SFC_GET_FORMAT_INFO, &about, sizeof about) == 0 &&
        about.name)
        return QString::fromUtf8(about.name);
    return u"unknown"_s;
}

// The library's reason, without the "Error : " some of its texts start with or a full stop.
QString reasonOf(const char *text) {
    // Trimmed first, so that a closing full stop is the last character: "Error : bad header."
    // becomes "bad header".
    QString reason = QString::fromUtf8(text).trimmed();
    static const QRegularExpression decoration(u"^Error\\s*:\\s*|\\.$"_s);
    return reason.remove(decoration);
}

} // namespace

int SoundFileFormat::bits() const {
    switch (encoding) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 32;
    case SF_FORMAT_DOUBLE:
        return 64;
    default:
        return 0;
    }
}

bool SoundFileFormat::isFloat() const {
    return encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE;
}

// A 16-bit FLAC has the encoding SF_FORMAT_PCM_16 and counts, while Vorbis has 0 bits and does
// not.
bool SoundFileFormat::isIntegerPcm() const {
    return bits() > 0 && !isFloat();
}

QString SoundFileFormat::containerName() const {
    return nameOf(container, ContainerNames);
}

QString SoundFileFormat::encodingName() const {
    return isIntegerPcm() ? u"PCM"_s : nameOf(encoding, EncodingNames);
}

ResultOf<std::unique_ptr<SoundFileSource>> SoundFileSource::open(QIODevice &device, qint64 start) {
    std::unique_ptr<SoundFileSource> source(new SoundFileSource);
    return source->attach(device, start) ? ResultOf(std::move(source)) : source->failure;
}

ResultOf<std::unique_ptr<SoundFileSource>> SoundFileSource::open(const QString &path,
                                                                 qint64 start) {
    std::unique_ptr<SoundFileSource> source(new SoundFileSource);
    source->ownFile.setFileName(path);
    // isFile is asked before opening, since opening a pipe can block until something writes to it.
    if (!QFileInfo(path).isFile() || !source->ownFile.open(QIODevice::ReadOnly))
        return Failure{FailureKind::NotFound, u"cannot open the file"_s};
    return source->attach(source->ownFile, start) ? ResultOf(std::move(source)) : source->failure;
}

bool SoundFileSource::attach(QIODevice &device, qint64 start) {
    if (!device.isOpen() || device.isSequential()) {
        failure = {FailureKind::NotFound, u"cannot open the file"_s};
        return false;
    }
    // Set before open_virtual, which already calls back for the length and bytes while it parses
    // the header. For a device of 1000 bytes and start 200, size is 800; a start past the end
    // gives 0.
    file = &device;
    this->start = start;
    size = std::max<qint64>(0, device.size() - start);

    const SndfileLibrary *sndfile = sndfileLibrary();
    if (!sndfile) {
        failure = {FailureKind::NotFound,
                   cannotFindMessage(QString::fromUtf8(sndfileLibraryName()))};
        return false;
    }
    SF_VIRTUAL_IO io{lengthOf, seekIn, readFrom, writeNothing, tellIn};
    SF_INFO sfInfo{};
    handle = sndfile->open_virtual(&io, SFM_READ, &sfInfo, this);
    if (!handle) {
        failure = notAudio(reasonOf(sndfile->strerror(nullptr)));
        return false;
    }
    // The format packs both parts: 0x010002, a 16-bit WAV, splits into container 0x010000 and
    // encoding 0x0002.
    info = {sfInfo.format & SF_FORMAT_TYPEMASK, sfInfo.format & SF_FORMAT_SUBMASK,
            sfInfo.samplerate, sfInfo.channels, sfInfo.frames};
    if (sfInfo.channels <= 0 || sfInfo.samplerate <= 0) {
        failure = notAudio(u"no channels or no sample rate"_s);
        return false;
    }
    return true;
}

// The body runs before ownFile is destroyed, so the callbacks still have their device while the
// handle closes.
SoundFileSource::~SoundFileSource() {
    // A handle was opened through the library, so it is loaded.
    if (handle)
        sndfileLibrary()->close(handle);
}

ResultOf<qint64> SoundFileSource::read(float *frames, qint64 count) {
    const SndfileLibrary &sndfile = *sndfileLibrary();
    // Counts are in frames, so the buffer must hold count times channels floats.
    const sf_count_t got = sndfile.readf_float(handle, frames, count);
    if (sndfile.error(handle) != SF_ERR_NO_ERROR)
        return Failure{FailureKind::Invalid, reasonOf(sndfile.strerror(handle))};
    return qint64(got);
}

// Moves only position; readBytes moves the device. With size 800, offset -100 from SEEK_END gives
// 700. A target past the end is accepted, a negative one leaves position as it was.
qint64 SoundFileSource::seek(qint64 offset, int whence) {
    const qint64 base = whence == SEEK_CUR ? position : whence == SEEK_END ? size : 0;
    const qint64 wanted = base + offset;
    if (wanted < 0)
        return -1;
    position = wanted;
    return position;
}

qint64 SoundFileSource::readBytes(void *into, qint64 count) {
    // With size 800 and position 790, a request for 100 bytes is cut to 10; at or past the end
    // nothing is read.
    const qint64 wanted = std::min(count, size - position);
    if (wanted <= 0 || !file->seek(start + position))
        return 0;
    const qint64 got = file->read(static_cast<char *>(into), wanted);
    // A device error (-1) reaches the library as 0 bytes, and position stays put.
    if (got <= 0)
        return 0;
    position += got;
    return got;
}

} // namespace sondrel
