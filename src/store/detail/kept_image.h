#pragma once

#include "common/progress.h"
#include "common/result.h"
#include "store/detail/bank_journal.h"
#include "store/detail/bank_place.h"
#include "store/detail/staged_change.h"
#include "store/detail/zstd_file.h"
#include "store/file_ops.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace sondrel {

// What a change through one journal replaced, as it was, so that a journal of the same files
// brings it back: a history entry of a San Andreas folder keeps it.
struct KeptImage {
    QStringList files;               // the journal's files, named from the base folder
    std::vector<qint64> lengths;     // per file: the length to give it back, -1 to keep its own
    std::vector<JournalExtent> runs; // the kept bytes of the files changed in place, in order
    int wholeFile = -1;              // the file a new version is renamed over, kept whole
};

// Keeps, as they are now, what the journal's files and extents replace: the bytes of each extent
// up to its file's end, and those past the new end of a file the change shortens, written to sink
// as the zstd file STEM.zst holds them, after header (the step's, skipped when unpacked) and a
// description of them; first the file a staged one replaces whole, by keepWholeFile as
// stemPath.raw. Only one file may be replaced whole. Returns the bytes kept.
ResultOf<qint64> writeKeptImage(FileOps &ops, const ZstdFileWriter::Sink &sink,
                                const QString &stemPath, const QByteArray &header,
                                const QString &base, const std::vector<JournalFile> &files,
                                const std::vector<JournalExtent> &extents);

// A kept image unpacked: the bytes of its runs one after another from dataAt of bytes on, and
// the file kept whole.
struct UnpackedImage {
    KeptImage image;
    std::unique_ptr<QIODevice> bytes;
    qint64 dataAt = 0;
    std::unique_ptr<QIODevice> whole;
};

// A kept file that does not hold what its description says is a file error.
ResultOf<UnpackedImage> unpackImage(const QString &folder, const QString &stem);

// What keeps, first in a journal, what its files and extents replace.
using KeepImageFirst =
    std::function<Result(JournalWriter &journal, const std::vector<JournalFile> &files,
                         const std::vector<JournalExtent> &extents)>;

// Brings back, through one journal of place's files (the caller holding their lock), the files
// as they were before the oldest of images, those of consecutive changes, the oldest first; keep
// and a failure as for journalled. A file an image names that is not one of place's refuses them,
// as does an image of a whole file among others.
Result writeImagesBack(FileOps &ops, const BankPlace &place, const QString &base,
                       std::vector<UnpackedImage> &images, Progress *progress,
                       const KeepImageFirst &keep);

// Keeps, in stemPath.zst after header, what redoes image k of images (as writeImagesBack takes
// them) once they are all brought back: its files as they are just after its change, read from
// the later images and the files now.
ResultOf<qint64> writeRedoImage(const std::vector<UnpackedImage> &images, size_t k,
                                const QString &base, const QString &stemPath,
                                const QByteArray &header);

} // namespace sondrel
