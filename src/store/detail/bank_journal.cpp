#include "store/detail/bank_journal.h"

#include "common/filesystem_path.h"
#include "common/messages.h"
#include "store/detail/fast_xxhash.h"
#include "store/detail/history_log.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

// A journal's checksum, summed as its bytes go by: XXH3's 64 bits from version 3 on, FNV-1a's
// before.
class JournalChecksum {
public:
    explicit JournalChecksum(uint32_t version)
        : state(version >= 3 ? XXH3_createState() : nullptr, &XXH3_freeState) {
        if (state)
            XXH3_64bits_reset(state.get());
    }

    void add(const char *bytes, qint64 count) {
        if (state) {
            XXH3_64bits_update(state.get(), bytes, size_t(count));
            return;
        }
        for (qint64 i = 0; i < count; ++i)
            fnv = (fnv ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    }
    uint64_t value() const { return state ? XXH3_64bits_digest(state.get()) : fnv; }

private:
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t *)> state;
    uint64_t fnv = 14695981039346656037ull;
};

namespace {

// Layout, all numbers little-endian:
//   kept[keptLength]: what the history keeps of the change, a zstd file's frames; may be empty
//   zstd skippable frame head: magic:u32 frameLength:u32 (the rest of the file, its low 32 bits)
//   "SONDRELJ" version:u32 fileCount:u32
//   per file:   path:str staged:str length:i64 grownFrom:i64 (str = byteCount:u32 then UTF-8)
//   keptStem:str
//   extentCount:u32
//   per extent: file:u32 position:i64 length:i64 bytes[length], or for one awaited (file with
//               AwaitedBit) file:u32 position:i64 length:i64 digest:u64
//   keptLength:i64
//   checksum:u64 (of everything before it but the frame head) "JOURNEND"
// Versions before 4 start at "SONDRELJ", keep nothing, grow no file and end at the checksum.
// Version 1 held
// absolute paths; from 2 on they are relative to the bank's folder. From 3 on the checksum is
// XXH3's rather than FNV-1a's, which took a byte at a time.
constexpr char StartMark[] = "SONDRELJ";
constexpr char EndMark[] = "JOURNEND";
constexpr uint32_t Version = 4;
constexpr qint64 TrailerSize = 16;
constexpr qint64 KeptTrailerSize = 24;
constexpr qint64 FrameHeadSize = 8;
constexpr qint64 HeadSize = qint64(sizeof StartMark) - 1 + 4;
constexpr uint32_t FrameMagic = 0x184D2A5E; // one of zstd's skippable frames
constexpr qint64 PieceSize = 1 << 20;
constexpr uint64_t AwaitedBit = 0x80000000U;

QByteArray littleEndian(uint64_t value, int width) {
    QByteArray bytes(width, Qt::Uninitialized);
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

uint64_t fromLittleEndian(const QByteArray &bytes) {
    uint64_t value = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

QByteArray encodedText(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    return littleEndian(uint64_t(utf8.size()), 4) + utf8;
}

Failure brokenJournal() {
    return {FailureKind::Invalid, fileErrorMessage()};
}

// Reads a journal from the start, piece by piece.
class JournalReader {
public:
    JournalReader(FileOps &ops, const FileHandle &file, qint64 start, qint64 size)
        : ops(ops), file(file), size(size), at(start) {}

    qint64 position() const { return at; }
    qint64 remaining() const { return size - at; }

    ResultOf<QByteArray> bytes(qint64 count) {
        if (count < 0 || count > remaining())
            return brokenJournal();
        QByteArray read(count, Qt::Uninitialized);
        if (Result r = ops.readAt(file, at, read.data(), count); !r) {
            failed = r.failure();
            return r.failure();
        }
        at += count;
        return read;
    }
    ResultOf<uint64_t> number(int width) {
        auto read = bytes(width);
        if (!read)
            return read.failure();
        return fromLittleEndian(*read);
    }
    ResultOf<QString> text() {
        auto count = number(4);
        if (!count)
            return count.failure();
        // Paths only; anything longer is not a journal of ours.
        if (*count > 65536)
            return brokenJournal();
        auto read = bytes(qint64(*count));
        if (!read)
            return read.failure();
        return QString::fromUtf8(*read);
    }
    Result skip(qint64 count) {
        if (count < 0 || count > remaining())
            return brokenJournal();
        at += count;
        return {};
    }

    // Why reading stopped: a failed read, or else a journal that is not ours.
    Failure failure() const { return failed.value_or(brokenJournal()); }

private:
    FileOps &ops;
    const FileHandle &file;
    qint64 size;
    qint64 at;
    std::optional<Failure> failed;
};

struct Extent {
    int file;
    qint64 position;
    qint64 length;
    qint64 journalPosition;          // where its bytes lie in the journal
    std::optional<uint64_t> awaited; // the digest of bytes the change writes itself
};

struct Journal {
    std::vector<JournalFile> files;
    std::vector<Extent> extents;
    QString keptStem;
    qint64 keptLength = 0;
};

// Where the journal itself lies in its file, and what comes before it.
struct JournalLayout {
    uint32_t version = 0;
    qint64 start = 0;      // of "SONDRELJ"
    qint64 keptLength = 0; // the history's bytes before it
    qint64 trailerSize = TrailerSize;
};

ResultOf<JournalLayout> layoutOf(FileOps &ops, const FileHandle &file, qint64 size) {
    if (size < HeadSize + TrailerSize)
        return brokenJournal();
    QByteArray head(HeadSize, Qt::Uninitialized);
    if (Result r = ops.readAt(file, 0, head.data(), HeadSize); !r)
        return r.failure();
    JournalLayout layout;
    if (head.startsWith(StartMark)) {
        layout.version = uint32_t(fromLittleEndian(head.mid(HeadSize - 4)));
        return layout.version < 4 ? ResultOf<JournalLayout>(layout) : brokenJournal();
    }
    if (size < FrameHeadSize + HeadSize + KeptTrailerSize)
        return brokenJournal();
    QByteArray kept(8, Qt::Uninitialized);
    if (Result r = ops.readAt(file, size - KeptTrailerSize, kept.data(), 8); !r)
        return r.failure();
    layout.keptLength = qint64(fromLittleEndian(kept));
    layout.start = layout.keptLength + FrameHeadSize;
    layout.trailerSize = KeptTrailerSize;
    if (layout.keptLength < 0 || layout.start + HeadSize + KeptTrailerSize > size)
        return brokenJournal();
    QByteArray frame(FrameHeadSize + HeadSize, Qt::Uninitialized);
    if (Result r = ops.readAt(file, layout.keptLength, frame.data(), frame.size()); !r)
        return r.failure();
    layout.version = uint32_t(fromLittleEndian(frame.mid(FrameHeadSize + HeadSize - 4)));
    if (fromLittleEndian(frame.first(4)) != FrameMagic ||
        fromLittleEndian(frame.sliced(4, 4)) != uint32_t(size - layout.start) ||
        frame.sliced(FrameHeadSize, HeadSize - 4) != QByteArrayView(StartMark) ||
        layout.version != Version)
        return brokenJournal();
    return layout;
}

// Adds the file's bytes from at to end to checksum.
Result addToChecksum(FileOps &ops, const FileHandle &file, qint64 at, qint64 end,
                     JournalChecksum &checksum) {
    std::vector<char> piece(std::min(PieceSize, std::max<qint64>(end - at, 0)));
    while (at < end) {
        const qint64 count = std::min(PieceSize, end - at);
        if (Result r = ops.readAt(file, at, piece.data(), count); !r)
            return r;
        checksum.add(piece.data(), count);
        at += count;
    }
    return {};
}

// Whether the whole journal is there as it was sealed.
Result checkSeal(FileOps &ops, const FileHandle &file, qint64 size, const JournalLayout &layout) {
    QByteArray trailer(TrailerSize, Qt::Uninitialized);
    if (Result r = ops.readAt(file, size - TrailerSize, trailer.data(), TrailerSize); !r)
        return r;
    if (trailer.mid(8) != QByteArrayView(EndMark))
        return brokenJournal();
    // The frame's head, made as the journal is sealed, is left out.
    JournalChecksum checksum(layout.version);
    if (Result r = addToChecksum(ops, file, 0, layout.keptLength, checksum); !r)
        return r;
    const qint64 from = layout.version >= 4 ? layout.start : 0;
    if (Result r = addToChecksum(ops, file, from, size - TrailerSize, checksum); !r)
        return r;
    return checksum.value() == fromLittleEndian(trailer.left(8)) ? Result()
                                                                 : Result(brokenJournal());
}

// A stem the history makes: a UUID's letters, digits and dashes, and nothing that leads elsewhere.
bool isKeptStem(const QString &stem) {
    return stem.size() <= 64 && std::all_of(stem.begin(), stem.end(), [](QChar c) {
               return c.isDigit() || (c >= u'a' && c <= u'f') || c == u'-';
           });
}

// A journal may name only this bank's files and staged files of ours beside them.
bool namesOnlyTheBank(const Journal &journal, const BankPlace &place) {
    for (const JournalFile &f : journal.files) {
        if (f.path != place.sdtFile && f.path != place.rawFile &&
            !place.moreDataFiles.contains(f.path))
            return false;
        const QString prefix = stagedPrefixFor(f.path);
        if (!f.staged.isEmpty() &&
            (!f.staged.startsWith(prefix) || f.staged.mid(prefix.size()).contains(u'/')))
            return false;
    }
    for (const Extent &e : journal.extents) {
        if (e.file < 0 || e.file >= int(journal.files.size()) || e.position < 0)
            return false;
        // Bytes the change writes itself lie past the end the file had, which a journal never
        // carried out cuts it back to.
        const qint64 grownFrom = journal.files[size_t(e.file)].grownFrom;
        if (e.awaited && (grownFrom < 0 || e.position < grownFrom || e.length < 0))
            return false;
    }
    return true;
}

// A journal's path made whole again; an absolute one (an older journal's) stays as it is.
QString resolved(const BankPlace &place, const QString &path) {
    return path.isEmpty() ? path : QDir::cleanPath(QDir(place.folder).absoluteFilePath(path));
}

QString relativeTo(const QString &folder, const QString &path) {
    return path.isEmpty() ? path : QDir(folder).relativeFilePath(path);
}

ResultOf<Journal> parse(JournalReader &reader, const BankPlace &place,
                        const JournalLayout &layout) {
    Journal journal;
    journal.keptLength = layout.keptLength;
    auto start = reader.bytes(qint64(sizeof StartMark) - 1);
    auto version = reader.number(4);
    auto fileCount = reader.number(4);
    if (!start || !version || !fileCount)
        return reader.failure();
    if (*start != QByteArrayView(StartMark) || *version < 1 || *version != layout.version ||
        *fileCount > uint64_t(2 + place.moreDataFiles.size()))
        return reader.failure();
    for (uint64_t i = 0; i < *fileCount; ++i) {
        auto path = reader.text();
        auto staged = reader.text();
        auto length = reader.number(8);
        auto grownFrom = *version >= 4 ? reader.number(8) : ResultOf<uint64_t>(uint64_t(-1));
        if (!path || !staged || !length || !grownFrom)
            return reader.failure();
        journal.files.push_back({resolved(place, *path), resolved(place, *staged), qint64(*length),
                                 qint64(*grownFrom)});
    }
    if (*version >= 4) {
        auto stem = reader.text();
        if (!stem || !isKeptStem(*stem))
            return reader.failure();
        journal.keptStem = *stem;
    }
    auto extentCount = reader.number(4);
    if (!extentCount)
        return reader.failure();
    for (uint64_t i = 0; i < *extentCount; ++i) {
        auto file = reader.number(4);
        auto position = reader.number(8);
        auto length = reader.number(8);
        if (!file || !position || !length)
            return reader.failure();
        Extent extent{int(*file & ~AwaitedBit), qint64(*position), qint64(*length),
                      reader.position(), std::nullopt};
        if (*file & AwaitedBit) {
            auto digest = reader.number(8);
            if (!digest)
                return reader.failure();
            extent.awaited = *digest;
        } else if (extent.length < 0 || !reader.skip(extent.length)) {
            return reader.failure();
        }
        journal.extents.push_back(extent);
    }
    if (reader.remaining() != layout.trailerSize || !namesOnlyTheBank(journal, place))
        return reader.failure();
    return journal;
}

// Anything by the name, a link to nothing too: one look at the entry itself.
bool exists(const QString &path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(toFilesystemPath(path), error));
}

QString folderOf(const QString &path) {
    return QFileInfo(path).path();
}

// The removal need not be flushed: a journal that comes back after a power cut is carried out
// again harmlessly, and the next change's journal is flushed with its folder, removal and all,
// before that change touches the bank.
Result removeJournal(FileOps &ops, const QString &journalPath) {
    return ops.remove(journalPath);
}

// The kept bytes of a carried-out journal, copied into a file of their own and flushed: for a
// journal that cannot be renamed into the history (another file system).
Result copyKept(FileOps &ops, const FileHandle &journal, qint64 length, const QString &keptPath) {
    QSaveFile out(keptPath);
    if (!out.open(QIODevice::WriteOnly))
        return Result::fail(FailureKind::Failed, fileErrorMessage());
    std::vector<char> piece(std::min(PieceSize, length));
    for (qint64 at = 0; at < length;) {
        const qint64 count = std::min(PieceSize, length - at);
        if (Result r = ops.readAt(journal, at, piece.data(), count); !r)
            return r;
        if (out.write(piece.data(), count) != count)
            return Result::fail(FailureKind::Failed, fileErrorMessage());
        at += count;
    }
    return out.commit() ? Result() : Result::fail(FailureKind::Failed, fileErrorMessage());
}

// A carried-out journal that keeps bytes for the history becomes its kept file, renamed into the
// bank's history and cut to the kept bytes (the cut need not last: zstd skips the journal's
// frame). One of another user's folders goes as it came: its history is not ours.
void retireJournal(FileOps &ops, const BankPlace &place, const QString &journalPath,
                   const Journal &journal) {
    const qsizetype at = place.journalFiles.indexOf(journalPath);
    const bool ours = at == 0 || at == 1;
    if (!journal.keptStem.isEmpty() && journal.keptLength > 0 && ours) {
        const QString folder = historyFolderOf(place.sdtFile);
        const QString keptPath = keptSoundsFile(folder, journal.keptStem);
        QDir().mkpath(folder);
        if (ops.rename(journalPath, keptPath)) {
            QFile::resize(keptPath, journal.keptLength);
            return;
        }
        if (auto file = ops.open(journalPath, FileOps::Access::Read))
            (void)copyKept(ops, *file, journal.keptLength, keptPath);
    }
    (void)removeJournal(ops, journalPath);
}

// A file the change grew, cut back to where it ended, and flushed: a journal that stays after
// cuts it back again.
Result cutBack(FileOps &ops, const JournalFile &file) {
    auto opened = ops.open(file.path, FileOps::Access::ReadWrite);
    if (!opened)
        return opened.result();
    auto size = ops.size(*opened);
    if (!size)
        return size.result();
    if (*size <= file.grownFrom)
        return {};
    if (Result r = ops.truncate(*opened, file.grownFrom); !r)
        return r;
    if (Result r = ops.sync(*opened); !r)
        return r;
    return ops.close(*opened);
}

// Whether every byte the change writes itself is there as digested; those that are are flushed,
// since carrying the change out may make them reachable.
ResultOf<bool> awaitedBytesThere(FileOps &ops, const Journal &journal) {
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        FileHandle file;
        for (const Extent &e : journal.extents) {
            if (!e.awaited || e.file != int(i))
                continue;
            if (!file.isOpen()) {
                auto opened = ops.open(journal.files[i].path, FileOps::Access::ReadWrite);
                if (!opened)
                    return opened.failure();
                file = std::move(*opened);
            }
            auto size = ops.size(file);
            if (!size)
                return size.failure();
            if (*size < e.position + e.length)
                return false;
            qint64 at = e.position;
            auto digest = digestOf(e.length, [&](char *bytes, qint64 count) {
                Result read = ops.readAt(file, at, bytes, count);
                at += count;
                return read;
            });
            if (!digest)
                return digest.failure();
            if (*digest != *e.awaited)
                return false;
        }
        if (file.isOpen()) {
            if (Result r = ops.sync(file); !r)
                return r.failure();
        }
    }
    return true;
}

// Carries out the change; the journal is known whole.
JournalOutcome apply(FileOps &ops, const Journal &journal, const FileHandle &journalFile) {
    JournalOutcome outcome;
    std::vector<FileHandle> handles(journal.files.size());
    std::vector<qint64> oldSizes(journal.files.size(), -1);
    std::vector<bool> written(journal.files.size(), false);
    for (const Extent &e : journal.extents)
        written[e.file] = written[e.file] || !e.awaited;
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        const JournalFile &f = journal.files[i];
        // A file renamed into place, or one the change leaves alone, is not opened.
        if (!f.staged.isEmpty() || (!written[i] && f.length < 0))
            continue;
        auto opened = ops.open(f.path, FileOps::Access::ReadWrite);
        if (!opened)
            return {opened.failure(), false};
        handles[i] = std::move(*opened);
        auto size = ops.size(handles[i]);
        if (!size)
            return {size.failure(), false};
        oldSizes[i] = *size;
    }
    // Room for a file that grows is taken first; until the first byte is written, giving it back
    // undoes everything.
    const auto untouched = [&](const Result &failure) -> JournalOutcome {
        for (std::size_t j = 0; j < handles.size(); ++j) {
            if (handles[j].isOpen() && !ops.truncate(handles[j], oldSizes[j]))
                return {failure, true};
        }
        return {failure, false};
    };
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        const qint64 length = journal.files[i].length;
        if (handles[i].isOpen() && length > oldSizes[i]) {
            if (Result r = ops.reserve(handles[i], length); !r)
                return untouched(r);
        }
    }
    QSet<QString> renamedFolders;
    for (const JournalFile &f : journal.files) {
        if (f.staged.isEmpty() || !exists(f.staged))
            continue;
        if (Result r = ops.rename(f.staged, f.path); !r)
            return outcome.bankTouched ? JournalOutcome{r, true} : untouched(r);
        outcome.bankTouched = true;
        renamedFolders.insert(folderOf(f.path));
    }
    // No larger than the largest extent: most changes write a few small ones.
    qint64 largest = 0;
    for (const Extent &e : journal.extents)
        largest = std::max(largest, e.awaited ? 0 : e.length);
    QByteArray piece(std::min(PieceSize, largest), Qt::Uninitialized);
    for (const Extent &e : journal.extents) {
        for (qint64 done = 0; !e.awaited && done < e.length;) {
            const qint64 count = std::min(PieceSize, e.length - done);
            if (Result r = ops.readAt(journalFile, e.journalPosition + done, piece.data(), count);
                !r)
                return outcome.bankTouched ? JournalOutcome{r, true} : untouched(r);
            outcome.bankTouched = true;
            if (Result r = ops.writeAt(handles[e.file], e.position + done, piece.data(), count); !r)
                return {r, true};
            done += count;
        }
    }
    for (std::size_t i = 0; i < journal.files.size(); ++i) {
        if (!handles[i].isOpen())
            continue;
        const qint64 length = journal.files[i].length;
        const bool cut = length >= 0 && length != oldSizes[i];
        if (cut) {
            outcome.bankTouched = true;
            if (Result r = ops.truncate(handles[i], length); !r)
                return {r, true};
        }
        // A file that only grew by the change's own bytes was flushed before.
        if (written[i] || cut) {
            if (Result r = ops.sync(handles[i]); !r)
                return {r, outcome.bankTouched};
        }
        if (Result r = ops.close(handles[i]); !r)
            return {r, outcome.bankTouched};
    }
    for (const QString &folder : renamedFolders) {
        if (Result r = ops.syncFolder(folder); !r)
            return {r, true};
    }
    return outcome;
}

struct OpenedJournal {
    FileHandle file;
    qint64 size = 0;
};

ResultOf<OpenedJournal> openJournal(FileOps &ops, const QString &journalPath) {
    auto file = ops.open(journalPath, FileOps::Access::Read);
    if (!file)
        return file.failure();
    auto size = ops.size(*file);
    if (!size)
        return size.failure();
    return OpenedJournal{std::move(*file), *size};
}

} // namespace

JournalWriter::JournalWriter(FileOps &ops, QString path, QString bankFolder)
    : ops(ops), path(std::move(path)), bankFolder(std::move(bankFolder)),
      checksum(std::make_unique<JournalChecksum>(Version)) {}

JournalWriter::~JournalWriter() = default;

Result JournalWriter::open() {
    // The user's own journal folder is made when it is first needed.
    QDir().mkpath(folderOf(path));
    auto opened = ops.open(path, FileOps::Access::CreateNew);
    if (!opened)
        return opened.failure();
    file = std::move(*opened);
    return {};
}

Result JournalWriter::keep(const QString &stem, const char *bytes, qint64 count) {
    keptStem = stem;
    return put(bytes, count);
}

Result JournalWriter::begin(const std::vector<JournalFile> &files, int extentCount) {
    if (!file.isOpen()) {
        if (Result r = open(); !r)
            return r;
    }
    // The frame's head, which needs the journal's length, is made when it is sealed; it is left
    // out of the checksum.
    keptLength = written + pending.size();
    pending.append(FrameHeadSize, '\0');
    QByteArray header =
        QByteArray(StartMark) + littleEndian(Version, 4) + littleEndian(uint64_t(files.size()), 4);
    for (const JournalFile &f : files)
        header += encodedText(relativeTo(bankFolder, f.path)) +
                  encodedText(relativeTo(bankFolder, f.staged)) +
                  littleEndian(uint64_t(f.length), 8) + littleEndian(uint64_t(f.grownFrom), 8);
    header += encodedText(keptStem) + littleEndian(uint64_t(extentCount), 4);
    return put(header.constData(), header.size());
}

Result JournalWriter::addExtent(int fileIndex, qint64 position, qint64 length,
                                const ExtentSource &source) {
    const QByteArray head = littleEndian(uint64_t(fileIndex), 4) +
                            littleEndian(uint64_t(position), 8) + littleEndian(uint64_t(length), 8);
    if (Result r = put(head.constData(), head.size()); !r)
        return r;
    // One piece for all the extents, grown as they need it and never cleared: the source fills
    // what is written.
    if (piece.size() < std::min(PieceSize, length))
        piece.resize(std::min(PieceSize, length));
    for (qint64 done = 0; done < length;) {
        const qint64 count = std::min(PieceSize, length - done);
        if (Result r = source(piece.data(), count); !r)
            return r;
        if (Result r = put(piece.data(), count); !r)
            return r;
        done += count;
    }
    return {};
}

Result JournalWriter::addAwaited(int fileIndex, qint64 position, qint64 length, uint64_t digest) {
    const QByteArray head = littleEndian(uint64_t(fileIndex) | AwaitedBit, 4) +
                            littleEndian(uint64_t(position), 8) +
                            littleEndian(uint64_t(length), 8) + littleEndian(digest, 8);
    return put(head.constData(), head.size());
}

Result JournalWriter::seal() {
    const QByteArray kept = littleEndian(uint64_t(keptLength), 8);
    if (Result r = put(kept.constData(), kept.size()); !r)
        return r;
    const qint64 end = written + pending.size() + TrailerSize;
    const QByteArray frameHead =
        littleEndian(FrameMagic, 4) + littleEndian(uint32_t(end - keptLength - FrameHeadSize), 4);
    // Before the trailer: a journal that ends in its mark is whole.
    if (keptLength >= written) {
        pending.replace(keptLength - written, FrameHeadSize, frameHead);
    } else if (Result r = ops.writeAt(file, keptLength, frameHead.constData(), FrameHeadSize); !r) {
        return r;
    }
    pending += littleEndian(checksum->value(), 8) + QByteArray(EndMark);
    if (Result r = flush(); !r)
        return r;
    if (Result r = ops.sync(file); !r)
        return r;
    if (Result r = ops.close(file); !r)
        return r;
    return ops.syncFolder(folderOf(path));
}

Result JournalWriter::put(const char *bytes, qint64 count) {
    checksum->add(bytes, count);
    // A large piece goes straight to the file, after what is pending: copying it cost more than
    // the write.
    constexpr qint64 StraightSize = qint64(64) << 10;
    if (count >= StraightSize) {
        if (!pending.isEmpty()) {
            if (Result r = flush(); !r)
                return r;
        }
        if (Result r = ops.writeAt(file, written, bytes, count); !r)
            return r;
        written += count;
        return {};
    }
    pending.append(bytes, count);
    return pending.size() >= PieceSize ? flush() : Result();
}

Result JournalWriter::flush() {
    if (Result r = ops.writeAt(file, written, pending.constData(), pending.size()); !r)
        return r;
    written += pending.size();
    pending.clear();
    return {};
}

JournalOutcome finishJournal(FileOps &ops, const BankPlace &place, const QString &journalPath,
                             Seal seal) {
    auto opened = openJournal(ops, journalPath);
    if (!opened)
        return {opened.failure(), false};
    auto layout = layoutOf(ops, opened->file, opened->size);
    Result sealed = layout ? Result() : Result(layout.failure());
    if (sealed && seal == Seal::Unknown)
        sealed = checkSeal(ops, opened->file, opened->size, *layout);
    if (!sealed) {
        if (sealed.failure().kind != FailureKind::Invalid)
            return {sealed, false};
        // Never decided: the bank was not touched. Its staged files go with the leftovers.
        return {removeJournal(ops, journalPath), false};
    }
    JournalReader reader(ops, opened->file, layout->start, opened->size);
    auto journal = parse(reader, place, *layout);
    if (!journal)
        return {journal.failure(), false, true};
    if (seal == Seal::Unknown) {
        // The bytes the change writes itself come after the seal: the change was carried out
        // only if they are all there.
        auto there = awaitedBytesThere(ops, *journal);
        if (!there)
            return {there.failure(), false, true};
        if (!*there) {
            opened->file = FileHandle();
            return {discardJournal(ops, journalPath, journal->files), false};
        }
    }
    JournalOutcome outcome = apply(ops, *journal, opened->file);
    outcome.decided = true;
    if (!outcome.result)
        return outcome;
    opened->file = FileHandle();
    // The change is whole; a journal that stays is carried out again, harmlessly, next time.
    retireJournal(ops, place, journalPath, *journal);
    return outcome;
}

Result discardJournal(FileOps &ops, const QString &journalPath,
                      const std::vector<JournalFile> &files) {
    for (const JournalFile &f : files) {
        if (!f.staged.isEmpty()) {
            if (Result r = ops.remove(f.staged); !r)
                return r;
        }
        if (f.grownFrom >= 0) {
            if (Result r = cutBack(ops, f); !r)
                return r;
        }
    }
    return removeJournal(ops, journalPath);
}

ResultOf<uint64_t> digestOf(qint64 length, const ExtentSource &source) {
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t *)> state(XXH3_createState(),
                                                                           &XXH3_freeState);
    XXH3_64bits_reset(state.get());
    std::vector<char> piece(std::min(PieceSize, length));
    for (qint64 done = 0; done < length;) {
        const qint64 count = std::min(PieceSize, length - done);
        if (Result r = source(piece.data(), count); !r)
            return r.failure();
        XXH3_64bits_update(state.get(), piece.data(), size_t(count));
        done += count;
    }
    return uint64_t(XXH3_64bits_digest(state.get()));
}

namespace {

bool anyExists(const QStringList &paths) {
    return std::any_of(paths.begin(), paths.end(),
                       [](const QString &path) { return exists(path); });
}

// The staged files of ours that a killed change left beside the bank files.
QStringList leftovers(const BankPlace &place) {
    // Each folder is listed once, however many of the files lie in it (a San Andreas folder's
    // nine paks).
    QMap<QString, QStringList> prefixesByFolder;
    for (const QString &file : QStringList{place.sdtFile, place.rawFile} + place.moreDataFiles) {
        const QFileInfo prefix(stagedPrefixFor(file));
        prefixesByFolder[prefix.path()].append(prefix.fileName());
    }
    // Listed by the standard library: each change lists them, and the entries' types come with
    // the names.
    QStringList found;
    for (auto it = prefixesByFolder.cbegin(); it != prefixesByFolder.cend(); ++it) {
        const QDir folder(it.key());
        std::error_code error;
        for (std::filesystem::directory_iterator entry(toFilesystemPath(it.key()), error), end;
             !error && entry != end; entry.increment(error)) {
            const QString name = fromFilesystemPath(entry->path().filename());
            std::error_code unknown;
            if (std::any_of(it->begin(), it->end(),
                            [&](const QString &prefix) { return name.startsWith(prefix); }) &&
                !entry->is_directory(unknown))
                found.append(folder.filePath(name));
        }
    }
    return found;
}

} // namespace

Result recoverBank(FileOps &ops, const BankPlace &place, Recovery purpose) {
    for (const QString &journalPath : place.journalFiles) {
        if (!exists(journalPath))
            continue;
        const JournalOutcome outcome = finishJournal(ops, place, journalPath);
        // Another user's undecided journal may be readable and yet not ours to remove; it is
        // never carried out.
        if (!outcome.result && (outcome.decided || journalPath == place.journalFile))
            return outcome.result;
        // A decided journal that stays would be carried out again over the next change.
        if (outcome.decided && purpose == Recovery::BeforeChange && exists(journalPath))
            return Result::fail(FailureKind::AccessDenied, readOnlyMessage());
    }
    for (const QString &file : leftovers(place)) {
        if (Result r = ops.remove(file); !r)
            return r;
    }
    return {};
}

Result prepareBankForReading(const QString &sdtPath, const QString &rawPath) {
    return prepareBankForReading(locateBank(sdtPath, rawPath));
}

Result prepareBankForReading(const BankPlace &place) {
    FileOps ops;
    if (!anyExists(place.journalFiles)) {
        // Nothing to finish: the bank is read as it is, writing nothing, so a full disk or a
        // read-only medium still lists and plays. Leftovers go when nobody is changing the bank.
        const QStringList found = leftovers(place);
        if (!found.isEmpty()) {
            if (auto lock = BankLock::acquire(place, 0); lock) {
                for (const QString &file : found)
                    (void)ops.remove(file);
            }
        }
        return {};
    }
    auto lock = BankLock::acquire(place, BankLockWaitMs);
    if (!lock)
        return lock.result();
    return recoverBank(ops, place, Recovery::BeforeReading);
}

} // namespace sondrel
