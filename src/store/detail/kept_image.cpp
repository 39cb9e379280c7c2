#include "store/detail/kept_image.h"

#include "common/messages.h"
#include "store/detail/history_log.h"
#include "store/detail/kept_files.h"
#include "store/detail/zstd_file.h"

#include <QDataStream>
#include <QDir>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// The description is small; a larger one is not ours.
constexpr quint32 MostDescription = 1 << 20;

QByteArray describe(const KeptImage &image) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << image.files << qint32(image.wholeFile) << qint32(image.runs.size());
    for (const qint64 length : image.lengths)
        out << length;
    for (const JournalExtent &run : image.runs)
        out << qint32(run.file) << run.position << run.length;
    return bytes;
}

std::optional<KeptImage> described(const QByteArray &bytes) {
    QDataStream in(bytes);
    KeptImage image;
    qint32 whole = 0;
    qint32 runs = 0;
    in >> image.files >> whole >> runs;
    const qint32 files = qint32(image.files.size());
    if (in.status() != QDataStream::Ok || whole < -1 || whole >= files || runs < 0 ||
        qint64(runs) * 20 > bytes.size())
        return std::nullopt;
    image.wholeFile = whole;
    image.lengths.resize(size_t(files));
    for (qint64 &length : image.lengths)
        in >> length;
    for (qint32 i = 0; i < runs; ++i) {
        qint32 file = 0;
        JournalExtent &run = image.runs.emplace_back();
        in >> file >> run.position >> run.length;
        run.file = file;
        if (file < 0 || file >= files || file == whole || run.position < 0 || run.length < 0)
            return std::nullopt;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return image;
}

} // namespace

ResultOf<qint64> writeKeptImage(FileOps &ops, const QString &stemPath, const QByteArray &header,
                                const QString &base, const std::vector<JournalFile> &files,
                                const std::vector<JournalExtent> &extents) {
    KeptImage image;
    std::vector<FileHandle> handles;
    qint64 wholeBytes = 0;
    for (int i = 0; i < int(files.size()); ++i) {
        const JournalFile &file = files[size_t(i)];
        image.files.append(QDir(base).relativeFilePath(file.path));
        auto opened = ops.open(file.path, FileOps::Access::Read);
        if (!opened)
            return opened.failure();
        auto size = ops.size(*opened);
        if (!size)
            return size.failure();
        image.lengths.push_back(file.length >= 0 && file.staged.isEmpty() ? *size : -1);
        if (!file.staged.isEmpty()) {
            if (image.wholeFile >= 0)
                return fileError();
            image.wholeFile = i;
            auto kept = keepWholeFile(ops, *opened, *size, file.path, stemPath);
            if (!kept)
                return kept.failure();
            wholeBytes = *kept;
        } else {
            for (const JournalExtent &extent : extents) {
                const qint64 end = std::min(extent.position + extent.length, *size);
                if (extent.file == i && end > extent.position)
                    image.runs.push_back({i, extent.position, end - extent.position});
            }
            if (file.length >= 0 && file.length < *size)
                image.runs.push_back({i, file.length, *size - file.length});
        }
        handles.push_back(std::move(*opened));
    }
    const QByteArray description = describe(image);
    QByteArray head(4, Qt::Uninitialized);
    qToLittleEndian(quint32(description.size()), head.data());
    head += description;
    // One file, flushed once: the change waits for it.
    ZstdFileWriter kept(stemPath + u".zst"_s);
    if (Result r = kept.addHeader(header); !r)
        return r.failure();
    if (Result r = kept.add(head.constData(), head.size()); !r)
        return r.failure();
    for (const JournalExtent &run : image.runs) {
        if (Result r =
                addExtents(ops, handles[size_t(run.file)], {{run.position, run.length}}, kept);
            !r)
            return r.failure();
    }
    if (Result r = kept.finish(); !r)
        return r.failure();
    return kept.size() + wholeBytes;
}

ResultOf<UnpackedImage> unpackImage(const QString &folder, const QString &stem) {
    auto bytes = unpackedFile(folder, keptSoundsFile(folder, stem));
    if (!bytes)
        return bytes.failure();
    UnpackedImage kept;
    kept.bytes = std::move(*bytes);
    const QByteArray head = kept.bytes->read(4);
    if (head.size() != 4)
        return fileError();
    const quint32 size = qFromLittleEndian<quint32>(head.constData());
    const QByteArray description = size <= MostDescription ? kept.bytes->read(size) : QByteArray();
    auto image = described(description);
    if (!image || description.size() != qsizetype(size))
        return fileError();
    kept.image = std::move(*image);
    kept.dataAt = 4 + size;
    qint64 data = 0;
    for (const JournalExtent &run : kept.image.runs)
        data += run.length;
    if (kept.dataAt + data != kept.bytes->size())
        return fileError();
    if (kept.image.wholeFile >= 0) {
        const QString stemPath = folder + u'/' + stem;
        kept.whole = std::make_unique<QFile>(stemPath + u".raw"_s);
        if (!kept.whole->open(QIODevice::ReadOnly)) {
            auto packed = unpackedFile(folder, stemPath + u".raw.zst"_s);
            if (!packed)
                return packed.failure();
            kept.whole = std::move(*packed);
        }
    }
    return kept;
}

Result writeImageBack(FileOps &ops, const BankPlace &place, const QString &base,
                      UnpackedImage &kept, Progress *progress, const BeforeSeal &beforeSeal) {
    const KeptImage &image = kept.image;
    const QStringList ours = QStringList{place.sdtFile, place.rawFile} + place.moreDataFiles;
    std::vector<JournalFile> files;
    for (qsizetype i = 0; i < image.files.size(); ++i) {
        const QString path = followLinks(QDir(base).filePath(image.files[i]));
        if (!ours.contains(path))
            return fileError();
        files.push_back({path, {}, image.lengths[size_t(i)]});
    }
    qint64 total = 0;
    for (const JournalExtent &run : image.runs)
        total += run.length;
    if (kept.whole)
        total += kept.whole->size();
    NoProgress unwatched;
    ProgressCounter counter(progress ? *progress : unwatched, total);
    const auto sourceOf = [&counter](QFile &from) -> ExtentSource {
        return [&counter, &from](char *bytes, qint64 count) {
            if (counter.cancelled())
                return Result::fail(FailureKind::Cancelled);
            if (from.read(bytes, count) != count)
                return Result(fileError());
            counter.add(count);
            return Result();
        };
    };
    if (kept.whole) {
        JournalFile &whole = files[size_t(image.wholeFile)];
        auto staged = createStaged(ops, whole.path);
        if (!staged)
            return staged.failure();
        whole.staged = staged->first;
        qint64 at = 0;
        Result r = kept.whole->seek(0) ? Result() : Result(fileError());
        if (r)
            r = writeWhole(ops, staged->second, at, kept.whole->size(), sourceOf(*kept.whole));
        if (r)
            r = finishStaged(ops, staged->second, whole.path);
        if (!r) {
            (void)ops.remove(staged->first);
            return r;
        }
    }
    if (!kept.bytes->seek(kept.dataAt))
        return fileError();
    const ExtentSource keptBytes = sourceOf(*kept.bytes);
    return journalled(
        ops, place, files, int(image.runs.size()), progress,
        [&](JournalWriter &journal) {
            for (const JournalExtent &run : image.runs) {
                if (Result r = journal.addExtent(run.file, run.position, run.length, keptBytes); !r)
                    return r;
            }
            return Result();
        },
        beforeSeal);
}

} // namespace sondrel
