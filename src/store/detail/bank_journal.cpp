#include "store/detail/bank_journal.h"

#include "common/filesystem_path.h"
#include "common/messages.h"
#include "store/detail/history_log.h"
#include "store/detail/journal_format.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

using journal_format::Extent;
using journal_format::Journal;
using journal_format::PieceSize;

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

JournalOutcome finishJournal(FileOps &ops, const BankPlace &place, const QString &journalPath,
                             Seal seal) {
    auto opened = openJournal(ops, journalPath);
    if (!opened)
        return {opened.failure(), false};
    auto layout = journal_format::layoutOf(ops, opened->file, opened->size);
    Result sealed = layout ? Result() : Result(layout.failure());
    if (sealed && seal == Seal::Unknown)
        sealed = journal_format::checkSeal(ops, opened->file, opened->size, *layout);
    if (!sealed) {
        if (sealed.failure().kind != FailureKind::Invalid)
            return {sealed, false};
        // Never decided: the bank was not touched. Its staged files go with the leftovers.
        return {removeJournal(ops, journalPath), false};
    }
    auto journal = journal_format::parse(ops, opened->file, opened->size, *layout, place);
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
