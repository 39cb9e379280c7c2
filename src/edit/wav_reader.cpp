/*
 * Finds the samples of a PCM WAV by reading the device forward: the RIFF tag, the fmt chunk, then
 * chunk after chunk until data. Each helper takes its bytes from the current position, so the
 * order of the calls is the layout of the file. A short read comes back as nullopt, which
 * readWavData turns into the same Invalid failure as a wrong value.
 */
#include "edit/wav_reader.h"

#include "bank/record_fields.h"

#include <QIODevice>

#include <optional>

namespace sondrel {

namespace {

Failure notPcmWav() {
    return {FailureKind::Invalid, {}};
}

std::optional<QByteArray> readExactly(QIODevice &file, qint64 count) {
    QByteArray bytes = file.read(count);
    // QIODevice::read hands back what it could get, so a smaller count means the end of the file
    // or a read error.
    if (bytes.size() != count)
        return std::nullopt;
    return bytes;
}

std::optional<int32_t> readNumber(QIODevice &file, qint64 width) {
    const std::optional<QByteArray> bytes = readExactly(file, width);
    if (!bytes)
        return std::nullopt;
    const ResultOf<int32_t> number = BytesToLong(*bytes);
    return number ? std::optional(*number) : std::nullopt;
}

// Whether the next four bytes are id; nothing at the end of the file.
std::optional<bool> nextIdIs(QIODevice &file, const char *id) {
    const std::optional<QByteArray> bytes = readExactly(file, 4);
    if (!bytes)
        return std::nullopt;
    return *bytes == id;
}

} // namespace

ResultOf<WavData> readWavData(QIODevice &wav) {
    for (;;) {
        // Moves on four bytes at a time, so a header before RIFF is passed over only when its
        // length is a multiple of 4.
        const std::optional<bool> riff = nextIdIs(wav, "RIFF");
        if (!riff)
            return notPcmWav();
        if (*riff)
            break;
    }
    // RIFF size and form type, not compared
    if (!readExactly(wav, 8) || nextIdIs(wav, "fmt ") != true)
        return notPcmWav();
    const std::optional<int32_t> formatSize = readNumber(wav, 4);
    if (!formatSize || *formatSize < 16)
        return notPcmWav();
    const std::optional<QByteArray> format = readExactly(wav, 16);
    // Skips what a longer fmt chunk holds after its first 16 bytes: a size of 18 moves 2 further,
    // a size of 16 stays put.
    if (!format || !wav.seek(wav.pos() + *formatSize - 16))
        return notPcmWav();
    const auto formatField = [&](qsizetype at, qsizetype width) {
        return BytesToLong(format->mid(at, width));
    };
    const ResultOf<int32_t> tag = formatField(0, 2);
    const ResultOf<int32_t> channels = formatField(2, 2);
    const ResultOf<int32_t> bits = formatField(14, 2);
    if (!tag || *tag != 1 || !channels || !bits)
        return notPcmWav();
    WavData data{*channels, *bits, format->mid(4, 4), 0};

    for (;;) {
        const std::optional<bool> isData = nextIdIs(wav, "data");
        if (!isData)
            return notPcmWav();
        if (*isData)
            break;
        const std::optional<int32_t> size = readNumber(wav, 4);
        // A negative size would move the device back over chunks already read.
        if (!size || *size < 0 || !wav.seek(wav.pos() + *size))
            return notPcmWav();
    }
    const std::optional<int32_t> length = readNumber(wav, 4);
    // Data declared beyond the end of the file would have to be made up.
    if (!length || *length < 0 || *length > wav.size() - wav.pos())
        return notPcmWav();
    data.length = *length;
    return data;
}

} // namespace sondrel
