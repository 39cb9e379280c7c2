#pragma once

#include "common/result.h"

#include <QSaveFile>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

class QIODevice;
struct ZSTD_CCtx_s;

namespace sondrel {

// A zstd-compressed file written in pieces; it appears, whole, only when finished.
class ZstdFileWriter {
public:
    // Where the compressed bytes go, when not into a file of their own.
    using Sink = std::function<Result(const char *bytes, qint64 count)>;

    explicit ZstdFileWriter(const QString &path);
    // Into sink, as they are made; finishing writes the last of them and nothing else.
    explicit ZstdFileWriter(Sink sink);
    ~ZstdFileWriter();
    ZstdFileWriter(const ZstdFileWriter &) = delete;
    ZstdFileWriter &operator=(const ZstdFileWriter &) = delete;

    // Bytes a decompressor skips, readable with readZstdHeader(); before anything is added.
    Result addHeader(const QByteArray &bytes);
    Result add(const char *bytes, qint64 count);
    Result finish();
    // The compressed size, once finished.
    qint64 size() const { return written; }

private:
    Result pump(const char *bytes, qint64 count, bool last);
    Result put(const char *bytes, qint64 count);

    QSaveFile file;
    Sink sink;
    std::unique_ptr<ZSTD_CCtx_s, void (*)(ZSTD_CCtx_s *)> own; // when the thread's is lent
    ZSTD_CCtx_s *context = nullptr;
    // Not cleared: zstd gives back only bytes it wrote.
    std::size_t bufferSize;
    std::unique_ptr<char[]> buffer;
    qint64 written = 0;
    bool opened = false;
};

// The bytes addHeader() put at the start of the zstd file at path; empty when it has none.
ResultOf<QByteArray> readZstdHeader(const QString &path);

// Writes the decompressed content of the zstd file at path into out; a damaged file fails.
Result decompressFile(const QString &path, QIODevice &out);

} // namespace sondrel
