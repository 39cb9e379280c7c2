/*
 * Compresses bytes piece by piece into a file or a sink, and reads such files back. Both
 * constructors set up a zstd context, borrowed from the process or made for the writer; add() and
 * finish() go through pump(), which hands each filled buffer to put(), and put() picks the sink or
 * the file. An optional header goes out uncompressed ahead of the data, and readZstdHeader() gets
 * it back without decompressing anything.
 */
#include "store/detail/zstd_file.h"

#include "common/messages.h"

#include <QFile>
#include <QtEndian>

#include <cstdint>
#include <mutex>
#include <vector>

#include <zstd.h>

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// ZSTD_freeCCtx returns a size_t, while the deleter type the header declares returns nothing.
void freeContext(ZSTD_CCtx_s *context) {
    ZSTD_freeCCtx(context);
}

// Making a context's tables anew cost as much as compressing a sound: the process keeps one, lent
// to one writer at a time; a writer while it is lent makes its own.
class KeptContext {
public:
    ZSTD_CCtx_s *borrow() {
        const std::lock_guard locked(mutex);
        // Null means either that another writer has the context or that zstd could not create it;
        // the borrower makes its own in both cases.
        if (lent || !context)
            return nullptr;
        lent = true;
        return context.get();
    }
    void giveBack() {
        const std::lock_guard locked(mutex);
        lent = false;
    }

private:
    std::mutex mutex;
    std::unique_ptr<ZSTD_CCtx_s, void (*)(ZSTD_CCtx_s *)> context{ZSTD_createCCtx(), freeContext};
    bool lent = false;
};

KeptContext &keptContext() {
    static KeptContext kept;
    return kept;
}

// A skippable frame: its magic number, its length and its bytes, all skipped when decompressing.
constexpr uint32_t HeaderMagic = ZSTD_MAGIC_SKIPPABLE_START;
// The same limit of 1 MiB holds when a header is written and when its length is read back.
constexpr qint64 HeaderLimit = qint64(1) << 20;

} // namespace

// Delegating with an empty sink makes put() write to the file. The file is opened only if the
// delegated constructor got a context.
ZstdFileWriter::ZstdFileWriter(const QString &path) : ZstdFileWriter(Sink()) {
    file.setFileName(path);
    opened = opened && file.open(QIODevice::WriteOnly);
}

ZstdFileWriter::ZstdFileWriter(Sink sink)
    : sink(std::move(sink)), own(nullptr, freeContext), bufferSize(ZSTD_CStreamOutSize()),
      buffer(std::make_unique_for_overwrite<char[]>(bufferSize)) {
    context = keptContext().borrow();
    if (context) {
        // The last borrower may have stopped in the middle of a frame, so its session is dropped
        // along with its parameters.
        ZSTD_CCtx_reset(context, ZSTD_reset_session_and_parameters);
    } else {
        own.reset(ZSTD_createCCtx());
        context = own.get();
    }
    opened = context != nullptr;
    // Zstd's fastest levels: the history must not make a change much slower. Level 1 took five
    // times as long over samples that hardly compress, as most sounds' do.
    if (opened)
        ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, -1);
}

ZstdFileWriter::~ZstdFileWriter() {
    // An empty own beside a set context means the context was borrowed; one made here is freed by
    // own itself.
    if (context && !own)
        keptContext().giveBack();
}

Result ZstdFileWriter::pump(const char *bytes, qint64 count, bool last) {
    if (!opened)
        return fileError();
    ZSTD_inBuffer in{bytes, size_t(count), 0};
    for (;;) {
        ZSTD_outBuffer out{buffer.get(), bufferSize, 0};
        const size_t left =
            ZSTD_compressStream2(context, &out, &in, last ? ZSTD_e_end : ZSTD_e_continue);
        if (ZSTD_isError(left))
            return fileError();
        if (Result r = put(buffer.get(), qint64(out.pos)); !r)
            return r;
        written += qint64(out.pos);
        // When ending, zstd returns the bytes it still has to flush, so only 0 completes the
        // frame. Otherwise it is enough that the input is taken: compressed bytes may stay in the
        // context until a later call.
        if (last ? left == 0 : in.pos == in.size)
            return {};
    }
}

Result ZstdFileWriter::put(const char *bytes, qint64 count) {
    if (sink)
        return sink(bytes, count);
    return file.write(bytes, count) == count ? Result() : Result(fileError());
}

Result ZstdFileWriter::addHeader(const QByteArray &bytes) {
    // Four bytes of magic and four of length, both little-endian, come before the content: a
    // header of 5 bytes makes a frame of 13, and all 13 count in written.
    QByteArray frame(8, Qt::Uninitialized);
    qToLittleEndian<quint32>(HeaderMagic, frame.data());
    qToLittleEndian<quint32>(quint32(bytes.size()), frame.data() + 4);
    frame += bytes;
    if (!opened || written != 0 || bytes.size() > HeaderLimit)
        return fileError();
    if (Result r = put(frame.constData(), frame.size()); !r)
        return r;
    written += frame.size();
    return {};
}

Result ZstdFileWriter::add(const char *bytes, qint64 count) {
    return pump(bytes, count, false);
}

Result ZstdFileWriter::finish() {
    if (Result r = pump(nullptr, 0, true); !r)
        return r;
    if (sink)
        return {};
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit; a
    // writer destroyed before this leaves the target as it was.
    return file.commit() ? Result() : Result(fileError());
}

ResultOf<QByteArray> readZstdHeader(const QString &path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return fileError();
    const QByteArray start = in.read(8);
    // A file too short for a frame's start, or starting with another magic number, simply has no
    // header, which is no failure.
    if (start.size() < 8 || qFromLittleEndian<quint32>(start.constData()) != HeaderMagic)
        return QByteArray();
    const qint64 size = qFromLittleEndian<quint32>(start.constData() + 4);
    // The length comes from the file, so it is checked before that many bytes are asked for.
    if (size > HeaderLimit)
        return fileError();
    QByteArray bytes = in.read(size);
    if (bytes.size() != size)
        return fileError();
    return bytes;
}

Result decompressFile(const QString &path, QIODevice &out) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return fileError();
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx *)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    std::vector<char> input(ZSTD_DStreamInSize());
    std::vector<char> output(ZSTD_DStreamOutSize());
    size_t pending = 0;
    for (;;) {
        const qint64 got = in.read(input.data(), qint64(input.size()));
        if (got < 0 || !context)
            return fileError();
        // Zstd returns 0 once a frame is decoded and flushed whole; input that ends while pending
        // is anything else is treated as cut short.
        if (got == 0)
            return pending == 0 ? Result() : Result(fileError());
        ZSTD_inBuffer chunk{input.data(), size_t(got), 0};
        // A full output may leave more behind, even with the input all taken.
        for (bool full = true; chunk.pos < chunk.size || full;) {
            ZSTD_outBuffer piece{output.data(), output.size(), 0};
            pending = ZSTD_decompressStream(context.get(), &piece, &chunk);
            if (ZSTD_isError(pending) ||
                out.write(output.data(), qint64(piece.pos)) != qint64(piece.pos))
                return fileError();
            full = piece.pos == piece.size;
        }
    }
}

} // namespace sondrel
