#include "audio/wav_layout.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

uint32_t littleEndian(const char *bytes, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    return value;
}

Failure invalid(const QString &why) {
    return Failure{FailureKind::Invalid, why};
}

// Reads exactly count bytes at pos, or nothing when the file of this size does not hold them.
QByteArray readAt(QIODevice &file, qint64 size, qint64 pos, qint64 count) {
    if (pos + count > size || !file.seek(pos))
        return {};
    QByteArray bytes = file.read(count);
    return bytes.size() == count ? bytes : QByteArray();
}

// The first "RIFF" at a multiple of 4, searched block by block.
std::optional<qint64> findRiff(QIODevice &file, qint64 size) {
    constexpr qint64 BlockSize = 1 << 20;
    QByteArray block;
    for (qint64 start = 0; start + 4 <= size; start += BlockSize) {
        if (!file.seek(start))
            return std::nullopt;
        block = file.read(std::min(BlockSize, size - start));
        // Blocks start at multiples of 4, so an aligned header never spans two of them.
        for (qsizetype i = block.indexOf("RIFF"); i >= 0; i = block.indexOf("RIFF", i + 1)) {
            if (i % 4 == 0)
                return start + i;
        }
        if (block.size() < std::min(BlockSize, size - start))
            return std::nullopt;
    }
    return std::nullopt;
}

// The PCM, float and other sub-formats share this GUID after their first two bytes.
constexpr char SubFormatTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";

void readFormat(WavLayout &wav, const QByteArray &body) {
    const char *b = body.constData();
    wav.formatTag = static_cast<int>(littleEndian(b, 2));
    wav.channels = static_cast<int>(littleEndian(b + 2, 2));
    wav.rateField = body.mid(4, 4);
    wav.rate = littleEndian(b + 4, 4);
    wav.bits = static_cast<int>(littleEndian(b + 14, 2));
    if (wav.formatTag != WaveFormatExtensible)
        return;
    wav.extensible = true;
    const int validBits = static_cast<int>(littleEndian(b + 18, 2));
    const bool knownGuid = std::memcmp(b + 26, SubFormatTail, 14) == 0;
    const int subFormat = knownGuid ? static_cast<int>(littleEndian(b + 24, 2)) : 0;
    // Fewer valid bits than the container holds would need the samples shifted: not plain PCM.
    wav.formatTag = subFormat == WaveFormatPcm && validBits != wav.bits ? 0 : subFormat;
}

} // namespace

int WavLayout::frameBytes() const {
    return channels * ((bits + 7) / 8);
}

qint64 WavLayout::frames() const {
    return frameBytes() > 0 ? dataLength / frameBytes() : 0;
}

ResultOf<WavLayout> walkWav(QIODevice &file, qint64 size) {
    const std::optional<qint64> riff = findRiff(file, size);
    if (!riff)
        return Failure{FailureKind::NotFound, u"no RIFF header"_s};
    WavLayout wav;
    wav.riffOffset = *riff;
    const QByteArray header = readAt(file, size, *riff + 8, 4);
    if (header.isEmpty())
        return invalid(u"RIFF header cut short"_s);
    wav.formType = header;

    bool haveFormat = false;
    qint64 pos = *riff + 12;
    // Real files hold a handful of chunks; a file of millions of empty ones is not walked to its
    // end.
    constexpr std::size_t MostChunks = 10000;
    while (wav.chunks.size() < MostChunks) {
        const QByteArray chunk = readAt(file, size, pos, 8);
        if (chunk.isEmpty())
            return invalid(haveFormat ? u"no \"data\" chunk"_s : u"no \"fmt \" chunk"_s);
        const QByteArray id = chunk.left(4);
        const uint32_t chunkSize = littleEndian(chunk.constData() + 4, 4);
        wav.chunks.push_back({id, pos, chunkSize});
        const qint64 body = pos + 8;
        const qint64 available = size - body;

        if (id == "fmt ") {
            if (chunkSize < 16 || chunkSize > available)
                return invalid(u"\"fmt \" chunk cut short"_s);
            const QByteArray format = readAt(file, size, body, std::min<qint64>(chunkSize, 40));
            if (format.isEmpty())
                return invalid(u"\"fmt \" chunk cut short"_s);
            if (littleEndian(format.constData(), 2) == WaveFormatExtensible && format.size() < 40)
                return invalid(u"\"fmt \" chunk cut short"_s);
            readFormat(wav, format);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return invalid(u"\"data\" chunk before the \"fmt \" chunk"_s);
            if (wav.frameBytes() <= 0)
                return invalid(u"no channels or no bits"_s);
            wav.dataOffset = body;
            wav.declaredDataLength = chunkSize;
            wav.dataLength = chunkSize;
            // Streaming tools declare more than they wrote: take the whole frames that are there.
            if (chunkSize > available)
                wav.dataLength = available - available % wav.frameBytes();
            return wav;
        }
        pos = body + chunkSize;
        // Chunks of odd size are followed by a pad byte, which some writers leave out; an id never
        // starts with a zero byte, so one there is the pad.
        if (chunkSize % 2 == 1 && readAt(file, size, pos, 1) == QByteArray(1, '\0'))
            ++pos;
    }
    return invalid(u"too many chunks"_s);
}

} // namespace sondrel
