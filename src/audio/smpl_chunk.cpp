/*
 * Writes and reads the loop kept in a WAV file's "smpl" chunk. writeLoopChunk takes loop and rate
 * from the bank, appendSmplChunk puts the chunk behind the data, and smplChunk builds its bytes;
 * readSmplLoop finds a chunk and has loopOfBody decode it. In memory a loop ends at the frame
 * after its last one, while the chunk stores the last frame, so writing takes one off and reading
 * adds it back.
 */
#include "audio/smpl_chunk.h"

#include "common/messages.h"

#include <QFile>
#include <QtEndian>

namespace sondrel {

namespace {

constexpr int SmplHeaderBytes = 36;
constexpr int SmplLoopBytes = 24;
constexpr uint32_t MiddleC = 60;

void put32(QByteArray &bytes, uint32_t value) {
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

uint32_t get32(const QByteArray &bytes, int at) {
    return qFromLittleEndian<uint32_t>(bytes.constData() + at);
}

// The body begins after the chunk's id and size. The loop count is at byte 28 and the first loop's
// start and last frame are at 44 and 48; a body under 60 bytes is refused before anything is read
// from it.
std::optional<SampleLoop> loopOfBody(const QByteArray &body) {
    if (body.size() < SmplHeaderBytes + SmplLoopBytes || get32(body, 28) < 1)
        return std::nullopt;
    const uint32_t start = get32(body, SmplHeaderBytes + 8);
    const uint32_t last = get32(body, SmplHeaderBytes + 12);
    // Widened before adding, as a last frame of 0xFFFFFFFF would wrap to 0 in 32 bits.
    return SampleLoop{start, int64_t(last) + 1};
}

} // namespace

QByteArray smplChunk(uint32_t sampleRate, SampleLoop loop) {
    QByteArray chunk("smpl");
    // The size counts only the body, 36 + 24 = 60 bytes; the whole chunk takes 68.
    put32(chunk, SmplHeaderBytes + SmplLoopBytes);
    put32(chunk, 0); // manufacturer
    put32(chunk, 0); // product
    // The time of one sample in whole nanoseconds: 22050 Hz gives 45351. A rate of 0 is written as
    // 0 to avoid dividing by it.
    put32(chunk, sampleRate > 0 ? static_cast<uint32_t>(1000000000ULL / sampleRate) : 0);
    put32(chunk, MiddleC);
    for (int field = 0; field < 3; ++field) // pitch fraction, SMPTE format and offset
        put32(chunk, 0);
    put32(chunk, 1); // loops
    put32(chunk, 0); // sampler data
    put32(chunk, 0); // cue point
    put32(chunk, 0); // forward
    put32(chunk, static_cast<uint32_t>(loop.start));
    put32(chunk, static_cast<uint32_t>(loop.end - 1));
    put32(chunk, 0); // fraction
    put32(chunk, 0); // for ever
    return chunk;
}

Result appendSmplChunk(const QString &wavPath, uint32_t sampleRate, SampleLoop loop) {
    const Failure fileError{FailureKind::Failed, fileErrorMessage()};
    QFile file(wavPath);
    if (!file.open(QIODevice::ReadWrite))
        return fileError;
    const ResultOf<WavLayout> wav = walkWav(file, file.size());
    if (!wav)
        return fileError;
    const qint64 dataEnd = wav->dataOffset + wav->dataLength;
    QByteArray tail = wav->dataLength % 2 == 1 ? QByteArray(1, '\0') : QByteArray();
    tail += smplChunk(sampleRate, loop);
    QByteArray riffSize(4, '\0');
    // The RIFF size leaves out its own 8-byte header: with the RIFF at 0 and 1000 data bytes
    // ending at 1044, it is 1044 + 68 - 8 = 1104.
    qToLittleEndian(static_cast<uint32_t>(dataEnd + tail.size() - wav->riffOffset - 8),
                    riffSize.data());
    // Cutting the file at the end of the data drops whatever followed it, so the new chunk comes
    // directly after the data and its pad byte.
    if (!file.resize(dataEnd) || !file.seek(dataEnd) || file.write(tail) != tail.size() ||
        !file.seek(wav->riffOffset + 4) || file.write(riffSize) != 4 || !file.flush())
        return fileError;
    return {};
}

Result writeLoopChunk(const SoundBank &bank, int index, const QString &wavPath) {
    const std::optional<SampleLoop> loop = loopFramesOf(bank, index);
    // A sound without a loop is a success that leaves the file untouched.
    if (!loop)
        return {};
    const int32_t rate = readField(bank.records[index], bank.kind, RecordField::SampleRate);
    return appendSmplChunk(wavPath, static_cast<uint32_t>(std::max(rate, 0)), *loop);
}

std::optional<SampleLoop> readSmplLoop(QIODevice &file, qint64 size, const WavLayout &wav) {
    const auto bodyAt = [&](qint64 body, uint32_t declared) -> std::optional<SampleLoop> {
        // At most 60 bytes are read, whatever size the chunk declares.
        const qint64 count = std::min<qint64>(declared, SmplHeaderBytes + SmplLoopBytes);
        if (body + count > size || !file.seek(body))
            return std::nullopt;
        return loopOfBody(file.read(count));
    };
    for (const RiffChunk &chunk : wav.chunks) {
        if (chunk.id == "smpl")
            return bodyAt(chunk.offset + 8, chunk.declaredSize);
    }
    // After the data: the chunks up to the end of the file, each after its pad byte.
    qint64 pos = wav.dataOffset + wav.declaredDataLength;
    while (pos + 8 <= size && file.seek(pos)) {
        // At an odd position a zero byte is taken as padding and skipped; any other byte is taken
        // as the start of the next id, so files written without padding are read too.
        if (pos % 2 == 1 && file.peek(1) == QByteArray(1, '\0'))
            ++pos;
        if (!file.seek(pos))
            break;
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            break;
        const uint32_t declared = qFromLittleEndian<uint32_t>(header.constData() + 4);
        if (header.startsWith("smpl"))
            return bodyAt(pos + 8, declared);
        // Moves on by at least 8 bytes, so the walk ends even when chunks declare a size of 0.
        pos += 8 + qint64(declared);
    }
    return std::nullopt;
}

} // namespace sondrel
