/*
 * Keeps the bytes a journalled change is about to replace, and later writes them back or makes
 * from them an image that redoes the change. A kept image is a length, a description of files and
 * runs, then the runs' bytes in that order; writeKeptImage and writeRedoImage write this layout
 * and unpackImage checks it. writeImagesBack merges a chain of unpacked images, the oldest first,
 * into one journal. writeRedoImage must read the files before they are brought back, since
 * ImageChain takes from them whatever no later image holds.
 */
#include "store/detail/kept_image.h"

#include "common/messages.h"
#include "store/detail/history_log.h"
#include "store/detail/kept_files.h"
#include "store/detail/zstd_file.h"

#include <QDataStream>
#include <QDir>
#include <QtEndian>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// The description is small; a larger one is not ours.
constexpr quint32 MostDescription = 1 << 20;

// The lengths carry no count of their own, since there is one per file name, and each run takes 20
// bytes: a 4-byte file index and two 8-byte numbers. described reads the same fields in the same
// order, so the two must change together.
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

// Gives nothing for bytes that describe would not have written, an empty array among them, so that
// later code can use the file indexes and positions unchecked.
std::optional<KeptImage> described(const QByteArray &bytes) {
    QDataStream in(bytes);
    KeptImage image;
    qint32 whole = 0;
    qint32 runs = 0;
    in >> image.files >> whole >> runs;
    const qint32 files = qint32(image.files.size());
    // A run takes 20 bytes, so a count of 3 needs at least 60 bytes here; a larger count is
    // refused before the loop below can grow the vector by it.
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
        // The file kept whole has no runs: its bytes lie in a file of their own, not among those
        // after the description.
        if (file < 0 || file >= files || file == whole || run.position < 0 || run.length < 0)
            return std::nullopt;
    }
    // Reads past the end give zeros rather than stop the loops, so the status is looked at once
    // more here; bytes left over refuse the description too.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return image;
}

} // namespace

ResultOf<qint64> writeKeptImage(FileOps &ops, const ZstdFileWriter::Sink &sink,
                                const QString &stemPath, const QByteArray &header,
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
        // A length is kept only for a file the change cuts or grows in place. One with no new
        // length, or one replaced whole, gets -1 and is not resized when the image is brought
        // back.
        image.lengths.push_back(file.length >= 0 && file.staged.isEmpty() ? *size : -1);
        if (!file.staged.isEmpty()) {
            if (image.wholeFile >= 0)
                return fileError();
            image.wholeFile = i;
            // The whole file is kept under stemPath at once, before any run is written to sink;
            // only its size is carried on, for the total returned.
            auto kept = keepWholeFile(ops, *opened, *size, file.path, stemPath);
            if (!kept)
                return kept.failure();
            wholeBytes = *kept;
        } else {
            for (const JournalExtent &extent : extents) {
                // Bytes past the file's end do not exist yet, so nothing is kept of them: an
                // extent at 900 of 200 bytes in a file of 1000 keeps 100, and one starting at 1000
                // keeps none.
                const qint64 end = std::min(extent.position + extent.length, *size);
                if (extent.file == i && end > extent.position)
                    image.runs.push_back({i, extent.position, end - extent.position});
            }
            // What a shortened file loses is kept as one more run: from 1000 bytes to 700, the run
            // starts at 700 and is 300 long.
            if (file.length >= 0 && file.length < *size)
                image.runs.push_back({i, file.length, *size - file.length});
        }
        // One handle per file in the order of files, so that a run's file index finds its handle
        // below.
        handles.push_back(std::move(*opened));
    }
    const QByteArray description = describe(image);
    QByteArray head(4, Qt::Uninitialized);
    // The description's length goes first, little-endian in 4 bytes, so that unpackImage knows
    // where the runs' bytes start.
    qToLittleEndian(quint32(description.size()), head.data());
    head += description;
    ZstdFileWriter kept(sink);
    if (Result r = kept.addHeader(header); !r)
        return r.failure();
    if (Result r = kept.add(head.constData(), head.size()); !r)
        return r.failure();
    // The bytes follow in the order the description lists the runs. No offsets are stored, so
    // runData depends on this order.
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

// Checks the layout from front to back before anything is returned: the 4-byte length, the
// description, then the total size. The whole file is looked for last, and only when the
// description names one.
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
    // A length over the limit reads nothing, and the empty description then fails in described, so
    // a damaged length never makes a huge read.
    const QByteArray description = size <= MostDescription ? kept.bytes->read(size) : QByteArray();
    auto image = described(description);
    if (!image || description.size() != qsizetype(size))
        return fileError();
    kept.image = std::move(*image);
    kept.dataAt = 4 + size;
    qint64 data = 0;
    for (const JournalExtent &run : kept.image.runs)
        data += run.length;
    // The size must match to the byte: with a description of 100 bytes and runs of 300 and 50, the
    // unpacked file has to hold 454. A cut file is thus refused here rather than halfway through
    // writing it back.
    if (kept.dataAt + data != kept.bytes->size())
        return fileError();
    if (kept.image.wholeFile >= 0) {
        const QString stemPath = folder + u'/' + stem;
        // The whole file may be kept plain or compressed; the plain one is tried first, and the
        // compressed one is unpacked only when that does not open.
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

namespace {

// Bytes of a device from a position on, read in order, counted.
ExtentSource sourceAt(QIODevice &from, qint64 position, ProgressCounter &counter) {
    // The position is the lambda's own and moves on with each call, while the device and counter
    // are only referred to and must outlive it. Seeking at every call lets several sources share
    // one device.
    return [&from, &counter, at = position](char *bytes, qint64 count) mutable {
        if (counter.cancelled())
            return Result::fail(FailureKind::Cancelled);
        // A short read is an error too: the runs' lengths were checked against the file, so fewer
        // bytes mean it cannot be read properly.
        if (!from.seek(at) || from.read(bytes, count) != count)
            return Result(fileError());
        at += count;
        counter.add(count);
        return Result();
    };
}

// Where each run's kept bytes start in the image's bytes.
std::vector<qint64> runData(const UnpackedImage &kept) {
    std::vector<qint64> at;
    qint64 next = kept.dataAt;
    for (const JournalExtent &run : kept.image.runs) {
        at.push_back(next);
        // With dataAt 104 and runs of 300 and 50 bytes, the starts are 104 and 404.
        next += run.length;
    }
    return at;
}

} // namespace

Result writeImagesBack(FileOps &ops, const BankPlace &place, const QString &base,
                       std::vector<UnpackedImage> &images, Progress *progress,
                       const KeepImageFirst &keep) {
    // The only paths that may be written: a name in an image comes from a file on disk, so it is
    // resolved and compared with these before use.
    const QStringList ours = QStringList{place.sdtFile, place.rawFile} + place.moreDataFiles;
    // Every image's files once; each takes back the length the oldest image that sets one gives.
    QStringList names;
    std::vector<JournalFile> files;
    for (const UnpackedImage &kept : images) {
        for (qsizetype i = 0; i < kept.image.files.size(); ++i) {
            const QString &name = kept.image.files[i];
            if (names.contains(name)) {
                qint64 &length = files[size_t(names.indexOf(name))].length;
                // Images come oldest first, so the first length that is not -1 stays: 800 then 900
                // gives 800, and -1 then 900 gives 900.
                length = length >= 0 ? length : kept.image.lengths[size_t(i)];
                continue;
            }
            const QString path = followLinks(QDir(base).filePath(name));
            if (!ours.contains(path))
                return fileError();
            names.append(name);
            files.push_back({path, {}, kept.image.lengths[size_t(i)]});
        }
    }
    // An image with a whole file is taken only when it is alone, since its file is replaced by a
    // rename, which has no place in the overlapping of runs below.
    UnpackedImage *whole = images.size() == 1 && images.front().whole ? &images.front() : nullptr;
    if (!whole && std::any_of(images.begin(), images.end(),
                              [](const UnpackedImage &kept) { return bool(kept.whole); }))
        return fileError();
    // A later image's bytes past the length the files go back to are not written: the journal
    // would make the file that long again.
    std::vector<std::vector<JournalExtent>> runs;
    qint64 total = whole ? whole->whole->size() : 0;
    int extentCount = 0;
    for (const UnpackedImage &kept : images) {
        std::vector<JournalExtent> &written = runs.emplace_back();
        for (const JournalExtent &run : kept.image.runs) {
            const int file = int(names.indexOf(kept.image.files[run.file]));
            const qint64 length = files[size_t(file)].length;
            // With a file going back to 800 bytes, a run at 750 of 100 bytes writes only its first
            // 50.
            const qint64 end = length >= 0 ? std::min(run.position + run.length, length)
                                           : run.position + run.length;
            // A run cut to nothing stays in the list with length 0, so that runs[i] keeps the same
            // indexes as runData(images[i]); the loops below skip it.
            written.push_back({file, run.position, std::max(end - run.position, qint64(0))});
            total += written.back().length;
            extentCount += written.back().length > 0 ? 1 : 0;
        }
    }
    NoProgress unwatched;
    ProgressCounter counter(progress ? *progress : unwatched, total);
    // The whole file is written beside its target before the journal starts, and its staged path
    // handed over in files. A failure up to that point removes the staged file and leaves the
    // bank's files as they were.
    if (whole) {
        JournalFile &file =
            files[size_t(names.indexOf(whole->image.files[whole->image.wholeFile]))];
        auto staged = createStaged(ops, file.path);
        if (!staged)
            return staged.failure();
        file.staged = staged->first;
        qint64 at = 0;
        Result r = writeWhole(ops, staged->second, at, whole->whole->size(),
                              sourceAt(*whole->whole, 0, counter));
        if (r)
            r = finishStaged(ops, staged->second, file.path);
        if (!r) {
            (void)ops.remove(staged->first);
            return r;
        }
    }
    // The newest image first: where images overlap, the older one's bytes are written last.
    return journalled(
        ops, place, files, extentCount, progress,
        [&](JournalWriter &journal) {
            for (size_t i = images.size(); i-- > 0;) {
                const std::vector<qint64> at = runData(images[i]);
                for (size_t r = 0; r < runs[i].size(); ++r) {
                    const JournalExtent &run = runs[i][r];
                    if (run.length == 0)
                        continue;
                    if (Result written =
                            journal.addExtent(run.file, run.position, run.length,
                                              sourceAt(*images[i].bytes, at[r], counter));
                        !written)
                        return written;
                }
            }
            return Result();
        },
        [&](JournalWriter &journal) {
            // The extents in the order the journal takes them.
            std::vector<JournalExtent> written;
            // Has to walk the images and skip empty runs just as the writing above does, or keep
            // would be told of other extents than the journal holds.
            for (size_t i = images.size(); i-- > 0;) {
                for (const JournalExtent &run : runs[i]) {
                    if (run.length > 0)
                        written.push_back(run);
                }
            }
            return keep(journal, files, written);
        });
}

namespace {

// The files as they are just before each image of a chain, the oldest first, was kept, seen
// through the images from the newest files on.
class ImageChain {
public:
    ImageChain(const std::vector<UnpackedImage> &images, QString base)
        : images(images), base(std::move(base)) {}

    // Some bytes of a file and the device they lie in. The device belongs to an image or to the
    // chain, so a piece must be used while both live.
    struct Piece {
        QIODevice *device;
        qint64 position;
        qint64 length;
    };

    // The length of the file just before image m (images.size(): as it is now).
    qint64 lengthBefore(size_t m, const QString &name) {
        // The first image from m on that sets a length tells it, since images with -1 left the
        // length alone. When none does, the file has the length it has now, or -1 if it cannot be
        // opened.
        for (size_t j = m; j < images.size(); ++j) {
            const qsizetype f = images[j].image.files.indexOf(name);
            if (f >= 0 && images[j].image.lengths[size_t(f)] >= 0)
                return images[j].image.lengths[size_t(f)];
        }
        QFile *file = current(name);
        return file ? file->size() : -1;
    }

    // Where the bytes of the file from position on lie just before image m.
    Result piecesBefore(size_t m, const QString &name, qint64 position, qint64 length,
                        std::vector<Piece> &pieces) {
        // Splits the range between image m's runs and what lies between them. Bytes a run covers
        // were replaced by change m, so the image has them; the rest was the same before and after
        // it, and is looked for in image m + 1, down to the files as they are now.
        if (length <= 0)
            return {};
        if (m == images.size()) {
            QFile *file = current(name);
            if (!file)
                return fileError();
            pieces.push_back({file, position, length});
            return {};
        }
        const UnpackedImage &kept = images[m];
        const qsizetype f = kept.image.files.indexOf(name);
        const std::vector<qint64> at = runData(kept);
        std::vector<size_t> overlapping;
        const qint64 end = position + length;
        for (size_t r = 0; r < kept.image.runs.size(); ++r) {
            const JournalExtent &run = kept.image.runs[r];
            // When the image does not name the file, f is -1 and no run matches, so the whole
            // range passes on to the next image.
            if (run.file == f && run.position < end && run.position + run.length > position)
                overlapping.push_back(r);
        }
        // Runs are kept in the order of the change's extents, not by position, while the cursor
        // below only moves forward.
        std::sort(overlapping.begin(), overlapping.end(), [&](size_t a, size_t b) {
            return kept.image.runs[a].position < kept.image.runs[b].position;
        });
        qint64 cursor = position;
        for (const size_t r : overlapping) {
            const JournalExtent &run = kept.image.runs[r];
            // A run that ends at or before the cursor lies wholly under ones already taken, so its
            // bytes must not be given twice.
            if (run.position + run.length <= cursor)
                continue;
            // For the range 100 to 200 and a run at 120 of 30 bytes, 100 to 120 comes from image m
            // + 1, 120 to 150 from this one, and 150 to 200 from m + 1 again by the last call.
            if (run.position > cursor) {
                if (Result got = piecesBefore(m + 1, name, cursor, run.position - cursor, pieces);
                    !got)
                    return got;
                cursor = run.position;
            }
            const qint64 take = std::min(end, run.position + run.length) - cursor;
            // The cursor may stand inside the run, when the range or an overlapping run reaches
            // into it, so the same distance is skipped in the kept bytes.
            pieces.push_back({kept.bytes.get(), at[r] + (cursor - run.position), take});
            cursor += take;
        }
        return piecesBefore(m + 1, name, cursor, end - cursor, pieces);
    }

private:
    QFile *current(const QString &name) {
        // Each file is opened once and stays open for the pieces that point to it. One that fails
        // to open stays in the map closed, and later calls give null without trying again.
        auto &file = files[name];
        if (!file) {
            file = std::make_unique<QFile>(followLinks(QDir(base).filePath(name)));
            if (!file->open(QIODevice::ReadOnly))
                return nullptr;
        }
        return file->isOpen() ? file.get() : nullptr;
    }

    // Referred to, not copied: the images must outlive the chain and keep their order.
    const std::vector<UnpackedImage> &images;
    QString base;
    std::map<QString, std::unique_ptr<QFile>> files;
};

Result addPieces(ZstdFileWriter &out, const std::vector<ImageChain::Piece> &pieces) {
    // At most 1 MiB is held in memory at a time, however long a piece is.
    constexpr qint64 PieceSize = qint64(1) << 20;
    QByteArray buffer;
    for (const ImageChain::Piece &piece : pieces) {
        for (qint64 done = 0; done < piece.length;) {
            const qint64 count = std::min(PieceSize, piece.length - done);
            buffer.resize(qsizetype(count));
            if (!piece.device->seek(piece.position + done) ||
                piece.device->read(buffer.data(), count) != count)
                return fileError();
            if (Result r = out.add(buffer.constData(), count); !r)
                return r;
            done += count;
        }
    }
    return {};
}

} // namespace

ResultOf<qint64> writeRedoImage(const std::vector<UnpackedImage> &images, size_t k,
                                const QString &base, const QString &stemPath,
                                const QByteArray &header) {
    ImageChain chain(images, base);
    const KeptImage &undone = images[k].image;
    KeptImage redo;
    redo.files = undone.files;
    std::vector<ImageChain::Piece> pieces;
    // The image's runs as they are just after it, and what it cut from a file's end.
    for (qsizetype f = 0; f < undone.files.size(); ++f) {
        // The state just after change k is the one just before image k + 1; for the last image
        // that is the files as they are now.
        const qint64 after = chain.lengthBefore(k + 1, undone.files[f]);
        const qint64 length = undone.lengths[size_t(f)];
        redo.lengths.push_back(length >= 0 ? after : -1);
        for (const JournalExtent &run : undone.runs) {
            const qint64 end = std::min(run.position + run.length, after);
            if (run.file == int(f) && end > run.position)
                redo.runs.push_back({int(f), run.position, end - run.position});
        }
        // Undoing a change that made a file longer cuts the end off again, so redoing needs those
        // bytes: from 700 before to 1000 after, the run is 300 bytes from 700 on.
        if (length >= 0 && after > length)
            redo.runs.push_back({int(f), length, after - length});
    }
    // The pieces are gathered run by run in the order of redo.runs, which is the order unpackImage
    // will expect the bytes in.
    for (const JournalExtent &run : redo.runs) {
        if (Result r =
                chain.piecesBefore(k + 1, redo.files[run.file], run.position, run.length, pieces);
            !r)
            return r.failure();
    }
    const QByteArray description = describe(redo);
    QByteArray head(4, Qt::Uninitialized);
    qToLittleEndian(quint32(description.size()), head.data());
    head += description;
    ZstdFileWriter kept(stemPath + u".zst"_s);
    Result r = kept.addHeader(header);
    // Each step runs only when the one before it succeeded, and the first failure is the one
    // returned.
    if (r)
        r = kept.add(head.constData(), head.size());
    if (r)
        r = addPieces(kept, pieces);
    if (r)
        r = kept.finish();
    if (!r)
        return r.failure();
    return kept.size();
}

} // namespace sondrel
