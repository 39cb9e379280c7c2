/*
 * Undoes and redoes changes of a San Andreas folder by writing the images its history keeps back
 * through the journal. The calls at the end settle an unfinished change, choose the entries and
 * pass them with a HistoryStep to writeBack. Under the folder's lock, writeBack compares the files
 * with the identity the step expects, writes, and then settles or abandons the history record.
 * When the write succeeded, readAgain brings the SaFolder in memory up to the files, so a refused
 * or failed write leaves that object as it was.
 */
#include "store/sa_history.h"

#include "common/messages.h"
#include "store/detail/bank_journal.h"
#include "store/detail/history_log.h"
#include "store/detail/kept_image.h"
#include "store/detail/sa_identity.h"
#include "store/detail/sa_known_state.h"
#include "store/detail/sa_place.h"
#include "store/detail/staged_change.h"

#include <QFile>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The list keeps the order of folder.paks, because readAgain takes pakSizes[n] as the size of pak
// n.
QStringList pakPathsOf(const SaFolder &folder) {
    QStringList paks;
    for (const SaPak &pak : folder.paks)
        paks.append(pak.path);
    return paks;
}

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// What the entries keep, the oldest first.
ResultOf<std::vector<UnpackedImage>> unpacked(const QString &historyFolder,
                                              const std::vector<HistoryEntry> &entries) {
    // One entry without an image, or one that cannot be unpacked, fails the whole step; writeBack
    // calls this before it locks or writes, so nothing needs taking back.
    std::vector<UnpackedImage> images;
    for (const HistoryEntry &entry : entries) {
        if (!entry.image)
            return fileError();
        auto kept = unpackImage(historyFolder, entry.kept);
        if (!kept)
            return kept.failure();
        images.push_back(std::move(*kept));
    }
    return images;
}

// Reads again the banks whose records or headers differ from was, as the engine's changes update
// only the banks they write; the others stay where they are in memory, for whoever points at one.
// A folder that no longer reads so is read whole.
Result readAgain(SaFolder &folder, const SaFolderState &was) {
    const SaFolderState now = saFolderStateOf(folder.lookupPath, pakPathsOf(folder));
    const auto places = decodeBankPlaces(now.lookup, int(folder.paks.size()));
    const auto readWhole = [&]() -> Result {
        auto reread = readSaFolder(folder.audioPath);
        if (!reread)
            return reread.result();
        // This replaces folder.banks, so pointers to its banks do not survive a whole reading.
        folder = std::move(*reread);
        return {};
    };
    // One bank number indexes places, folder.banks and both header lists below, and both lookups
    // are sliced at the same offset, so differing sizes rule out a comparison bank by bank.
    if (!places || places->size() != folder.banks.size() ||
        now.headers.size() != was.headers.size() || now.lookup.size() != was.lookup.size())
        return readWhole();
    for (size_t bank = 0; bank < places->size(); ++bank) {
        // Records lie back to back: bank 3's begins at 3 * SaLookupRecordSize. Both record and
        // header are compared, since a change in place can alter the header alone and a move can
        // alter the record alone.
        const qsizetype at = qsizetype(bank) * SaLookupRecordSize;
        if (QByteArrayView(now.lookup).sliced(at, SaLookupRecordSize) ==
                QByteArrayView(was.lookup).sliced(at, SaLookupRecordSize) &&
            now.headers[bank] == was.headers[bank])
            continue;
        const SaBankPlace &place = (*places)[bank];
        QFile pak(folder.paks[size_t(place.pak)].path);
        const QByteArray header = pak.open(QIODevice::ReadOnly) && pak.seek(place.offset)
                                      ? pak.read(SaBankHeaderSize)
                                      : QByteArray();
        // A pak that does not open, a short header or a bank reaching past its pak's end becomes a
        // failure here, and the decoder is given only a complete header.
        auto sounds =
            header.size() == SaBankHeaderSize && place.end() <= now.pakSizes[size_t(place.pak)]
                ? decodeBankHeader(header, place.dataSize)
                : ResultOf<std::vector<SaSound>>(fileError());
        if (!sounds)
            return readWhole();
        folder.banks[bank].place = place;
        folder.banks[bank].sounds = std::move(*sounds);
    }
    for (size_t pak = 0; pak < folder.paks.size(); ++pak)
        folder.paks[pak].size = now.pakSizes[pak];
    return {};
}

// Brings back what the entries keep (an undo of several, or one entry undone or redone), as
// step, the folder then as after says, and reads the folder again.
Result writeBack(SaFolder &folder, FileOps &ops, Progress *progress,
                 const std::vector<HistoryEntry> &entries, HistoryStep step,
                 const BankIdentity &after) {
    const BankPlace place = locateSaFiles(folder.lookupPath, saDataFiles(folder));
    const QString historyFolder = historyFolderOf(place.sdtFile);
    const HistorySubject subject = saHistorySubject(folder);
    auto images = unpacked(historyFolder, entries);
    if (!images)
        return images.result();
    if (images->size() > 1 &&
        std::any_of(images->begin(), images->end(),
                    [](const UnpackedImage &kept) { return bool(kept.whole); }))
        return refusal(u"A compaction is undone only on its own: undo the changes after it "
                       u"first."_s);
    Result written;
    SaFolderState was;
    {
        auto lock = lockAndRecover(ops, place);
        if (!lock)
            return lock.result();
        // Read whole: an outside change is caught here, whatever a change took from memory.
        forgetSaFolderState();
        // One snapshot under the lock serves twice: its identity decides whether the step may go
        // on, and readAgain finds by it which banks the write altered.
        was = saFolderStateOf(folder.lookupPath, pakPathsOf(folder));
        const BankIdentity now = identityOf(was, step.expected->hash());
        if (now != *step.expected)
            return refusal(changedOutsideMessage(subject.noun));
        // Each entry undone together keeps what redoes it, read before anything is written.
        if (entries.size() > 1)
            step.prepare = [&]() -> ResultOf<std::vector<std::pair<QString, QString>>> {
                std::vector<std::pair<QString, QString>> prepared;
                for (size_t k = 0; k < entries.size(); ++k) {
                    const QString stem = QUuid::createUuid().toString(QUuid::WithoutBraces);
                    // Listed before the file is written, so the clean-up below also covers the one
                    // that failed: with k = 2 it goes through three stems.
                    prepared.emplace_back(entries[k].id, stem);
                    auto kept = writeRedoImage(
                        *images, k, place.folder, historyFolder + u'/' + stem,
                        pendingHeader(HistoryEntry::Pending::Undo, entries[k].id, stem));
                    if (!kept) {
                        for (const auto &[id, redo] : prepared)
                            removeKept(historyFolder, redo);
                        return kept.failure();
                    }
                }
                return prepared;
            };
        HistoryRecorder history(subject, step);
        // The callback gets the journal, files and extents of this write, which lets the recorder
        // keep what they replace, with now and after as the identities on the two sides of the
        // step.
        written =
            writeImagesBack(ops, place, place.folder, *images, progress,
                            [&](JournalWriter &journal, const std::vector<JournalFile> &files,
                                const std::vector<JournalExtent> &extents) {
                                return history.keepImage(journal, ops, place.folder, files, extents,
                                                         entries.front().sounds, now, after);
                            });
        // The entries' files are removed as they settle; a system that cannot remove a file
        // still open would keep them.
        images->clear();
        if (written)
            history.settle(ops);
        else
            history.abandon();
    }
    if (!written)
        return written;
    return readAgain(folder, was);
}

Result apply(SaFolder &folder, FileOps &ops, Progress *progress, bool redo) {
    // The engine finishes a change left unfinished; the identity must be read after it.
    if (Result r = prepareBankForReading(locateSaFiles(folder.lookupPath, saDataFiles(folder))); !r)
        return r;
    auto next = nextStep(saHistorySubject(folder), redo);
    if (!next)
        return next.result();
    const auto &[entry, step] = *next;
    // For an entry that took the folder from A to B, an undo ends at A (before) and a redo at B
    // (after).
    return writeBack(folder, ops, progress, {entry}, step, redo ? entry.after : entry.before);
}

} // namespace

// The function holds copies of the paths, not the folder, so it stays valid after readAgain has
// replaced folder, and it computes the identity when it is called.
HistorySubject saHistorySubject(const SaFolder &folder) {
    return {folder.lookupPath, u"folder"_s,
            [lookup = folder.lookupPath,
             paks = pakPathsOf(folder)](IdentityHash hash) -> ResultOf<BankIdentity> {
                return identityOf(saFolderStateOf(lookup, paks), hash);
            }};
}

Result undoSaChange(SaFolder &folder, FileOps &ops, Progress *progress) {
    return apply(folder, ops, progress, false);
}

Result redoSaChange(SaFolder &folder, FileOps &ops, Progress *progress) {
    return apply(folder, ops, progress, true);
}

Result undoSaBackTo(SaFolder &folder, FileOps &ops, const QString &entryId, Progress *progress) {
    if (Result r = prepareBankForReading(locateSaFiles(folder.lookupPath, saDataFiles(folder))); !r)
        return r;
    auto log = settledHistory(saHistorySubject(folder));
    if (!log)
        return log.result();
    const std::vector<HistoryEntry> &all = log->entries;
    const auto first = std::find_if(all.begin(), all.end(),
                                    [&](const HistoryEntry &entry) { return entry.id == entryId; });
    if (first == all.end())
        return refusal(u"This change is no longer in the folder's history."_s);
    if (first->undone)
        return refusal(u"This change is undone already."_s);
    // The range is not empty, as first itself is not undone, so entries.back() exists. With
    // entries A, B, C and an undone D, going back to B takes B and C: the files must match C's
    // after, and the result is B's before.
    const auto end = std::find_if(first, all.end(), [](const HistoryEntry &e) { return e.undone; });
    const std::vector<HistoryEntry> entries(first, end);
    const HistoryStep step{HistoryEntry::Pending::Undo, {}, first->id, entries.back().after, {}};
    return writeBack(folder, ops, progress, entries, step, first->before);
}

} // namespace sondrel
