#include "store/detail/journal_format.h"

#include "common/messages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace sondrel {

namespace journal_format {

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
// Version 1 held absolute paths; from 2 on they are relative to the bank's folder. From 3 on the
// checksum is XXH3's rather than FNV-1a's, which took a byte at a time.
constexpr char StartMark[] = "SONDRELJ";
constexpr char EndMark[] = "JOURNEND";
constexpr uint32_t Version = 4;
constexpr qint64 KeptTrailerSize = 24;
constexpr qint64 FrameHeadSize = 8;
constexpr qint64 HeadSize = qint64(sizeof StartMark) - 1 + 4;
constexpr uint32_t FrameMagic = 0x184D2A5E; // one of zstd's skippable frames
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

ResultOf<Journal> parseJournal(JournalReader &reader, const BankPlace &place,
                               const Layout &layout) {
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

} // namespace

ResultOf<Layout> layoutOf(FileOps &ops, const FileHandle &file, qint64 size) {
    if (size < HeadSize + TrailerSize)
        return brokenJournal();
    QByteArray head(HeadSize, Qt::Uninitialized);
    if (Result r = ops.readAt(file, 0, head.data(), HeadSize); !r)
        return r.failure();
    Layout layout;
    if (head.startsWith(StartMark)) {
        layout.version = uint32_t(fromLittleEndian(head.mid(HeadSize - 4)));
        return layout.version < 4 ? ResultOf<Layout>(layout) : brokenJournal();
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

Result checkSeal(FileOps &ops, const FileHandle &file, qint64 size, const Layout &layout) {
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

ResultOf<Journal> parse(FileOps &ops, const FileHandle &file, qint64 size, const Layout &layout,
                        const BankPlace &place) {
    JournalReader reader(ops, file, layout.start, size);
    return parseJournal(reader, place, layout);
}

} // namespace journal_format

using journal_format::AwaitedBit;
using journal_format::encodedText;
using journal_format::EndMark;
using journal_format::FrameHeadSize;
using journal_format::FrameMagic;
using journal_format::littleEndian;
using journal_format::PieceSize;
using journal_format::relativeTo;
using journal_format::StartMark;
using journal_format::TrailerSize;
using journal_format::Version;

JournalWriter::JournalWriter(FileOps &ops, QString path, QString bankFolder)
    : ops(ops), path(std::move(path)), bankFolder(std::move(bankFolder)),
      checksum(std::make_unique<JournalChecksum>(Version)) {}

JournalWriter::~JournalWriter() = default;

Result JournalWriter::open() {
    // The user's own journal folder is made when it is first needed.
    QDir().mkpath(QFileInfo(path).path());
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
    return ops.syncFolder(QFileInfo(path).path());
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

} // namespace sondrel
