/*
 * Carries a planned change, or a whole new pair of files, into a bank through one journal.
 * writeBankChange plans and asks for approval before locking, then hands the plan to
 * writeRecordedChange, which locks, reads the index file, plans again if its records differ, and
 * picks writeFields, writeInPlace or writeFullRewrite. Those feed the journal with data from
 * PieceReader and with the plan's changed records, while the history's callback goes into the same
 * journalled call. The history is then settled or abandoned, and after success the records in
 * memory follow. replaceRecordedBankFiles works in a similar order, but takes its bytes from two
 * devices.
 */
#include "store/bank_change.h"

#include "bank/game_rules.h"
#include "bank/row_texts.h"
#include "common/messages.h"
#include "store/detail/bank_journal.h"
#include "store/detail/bank_place.h"
#include "store/detail/change_plan.h"
#include "store/detail/index_read.h"
#include "store/detail/recorded_change.h"
#include "store/detail/staged_change.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

Failure fileError() {
    return {FailureKind::Failed, fileErrorMessage()};
}

// The data file ends before its sounds do: the missing bytes can be neither moved nor kept.
Failure dataFileTooShort(const QString &rawPath, qint64 size, qint64 soundsEnd) {
    const NumberFormat format;
    return {FailureKind::Invalid, cannotReadMessage(rawPath) + u": it is "_s +
                                      format.grouped(size, u" bytes") +
                                      u" long, shorter than its index file says (its sounds end "
                                      u"at byte "_s +
                                      format.grouped(soundsEnd) + u")."_s};
}

// Reads a change's new data or the old data file's bytes, piece after piece, counting them for
// the progress and stopping when it is cancelled.
class PieceReader {
public:
    // Only references and a pointer are kept, and the sources handed out refer back to this
    // object, so the reader and everything passed in must outlive the write that uses them.
    PieceReader(FileOps &ops, const FileHandle &raw, const std::vector<SoundChange> &changes,
                const SoundBank &bank, Progress *progress, qint64 total)
        : ops(ops), raw(raw), changes(changes), bank(bank), progress(progress), total(total) {}

    // The source of one piece; its reads must come in order.
    ExtentSource sourceOf(const RawPiece &piece) {
        if (!progress)
            return plainSourceOf(piece);
        // A negative change number marks bytes taken from the old data file; the item shown then
        // stays the one named last.
        if (piece.change >= 0)
            progress->setItem(bank.descriptions.value(changes[piece.change].index));
        // The plain source is made here, at once, and cancelling is looked at before each read, so
        // a cancel takes effect between two blocks of a long sound rather than at its end.
        return [this, source = plainSourceOf(piece)](char *bytes, qint64 count) {
            if (progress->cancelled())
                return Result::fail(FailureKind::Cancelled);
            Result r = source(bytes, count);
            done += count;
            progress->setBytes(done, total);
            return r;
        };
    }

private:
    ExtentSource plainSourceOf(const RawPiece &piece) {
        if (piece.change >= 0) {
            // A piece that names a change relies on that change carrying data; changes of fields
            // alone must not have pieces.
            const SampleData &data = *changes[piece.change].data;
            // The seek happens when the source is made, not when it is read. Two changes may share
            // one device, so each source must be read to its end before the next is made. A
            // missing device or failed seek becomes a source that fails on reading, and so leaves
            // by the writer's usual error path.
            if (!data.device || !data.device->seek(data.position))
                return [](char *, qint64) { return Result(fileError()); };
            return [&data](char *bytes, qint64 count) {
                // A short read is a failure too, since the plan has already fixed the length of
                // the piece.
                return data.device->read(bytes, count) == count ? Result() : Result(fileError());
            };
        }
        // The position lives in the source itself and goes with each readAt, so unlike the device
        // above this does not depend on where another source left off.
        qint64 at = piece.oldPosition;
        return [this, at](char *bytes, qint64 count) mutable {
            Result read = ops.readAt(raw, at, bytes, count);
            at += count;
            return read;
        };
    }

    FileOps &ops;
    const FileHandle &raw;
    const std::vector<SoundChange> &changes;
    const SoundBank &bank;
    Progress *progress;
    qint64 total;
    // Shared by the sources of one reader, so progress runs on across pieces: with pieces of 300
    // and 200 bytes, the second one counts from 300 to 500.
    qint64 done = 0;
};

// Holds the array by reference and does not check for its end: the array must outlive the source,
// and the reads together must not ask for more than its size.
ExtentSource bytesOf(const QByteArray &bytes) {
    qint64 at = 0;
    return [&bytes, at](char *out, qint64 count) mutable {
        std::copy_n(bytes.constData() + at, count, out);
        at += count;
        return Result();
    };
}

// Adds one extent for each run of neighbouring changed records. sdtFile is the index file's
// position in the caller's list of journal files, not a handle.
Result addRecordRuns(JournalWriter &journal, int sdtFile, const ChangePlan &plan, int recordSize,
                     std::vector<QByteArray> &runBytes) {
    // The bytes go into the caller's vector because the sources refer to them; the caller declares
    // it outside the journalled call, so they last until that returns.
    runBytes = runBytesOf(plan);
    for (size_t k = 0; k < runBytes.size(); ++k) {
        // Records lie back to back from byte 0, so a run that starts at record 5 with records of
        // 20 bytes goes to byte 100.
        if (Result r = journal.addExtent(sdtFile, qint64(plan.changedRecords[k].first) * recordSize,
                                         runBytes[k].size(), bytesOf(runBytes[k]));
            !r)
            return r;
    }
    return {};
}

// Moved bytes of the old file are read into the journal before the bank is written, so a sound
// sliding over its neighbour's old place cannot destroy bytes still to be read.
Result writeInPlace(FileOps &ops, const BankPlace &place, const ChangePlan &plan,
                    PieceReader &reader, int recordSize, Progress *progress,
                    const KeepFirst &keep) {
    // The order sets the numbers used in addExtent: 0 is the data file, 1 the index file. The last
    // value is a new length, with -1 where the change gives none.
    const std::vector<JournalFile> files{{place.rawFile, {}, plan.newLength},
                                         {place.sdtFile, {}, -1}};
    // Must agree with the addExtent calls below: one for each run of records and one for each
    // piece that moves or is new. Two runs and five pieces, three of them in place, make 4.
    int extents = int(plan.changedRecords.size());
    for (const RawPiece &piece : plan.pieces)
        extents += piece.inPlace() ? 0 : 1;
    std::vector<QByteArray> runBytes;
    runBytes.reserve(plan.changedRecords.size());
    return journalled(
        ops, place, files, extents, progress,
        [&](JournalWriter &journal) {
            for (const RawPiece &piece : plan.pieces) {
                if (piece.inPlace())
                    continue;
                if (Result r = journal.addExtent(0, piece.newPosition, piece.length,
                                                 reader.sourceOf(piece));
                    !r)
                    return r;
            }
            return addRecordRuns(journal, 1, plan, recordSize, runBytes);
        },
        keep);
}

// The index file is the only file in this journal, so its number is 0 here and not 1 as in the
// other two writers.
Result writeFields(FileOps &ops, const BankPlace &place, const ChangePlan &plan, int recordSize,
                   const KeepFirst &keep) {
    const std::vector<JournalFile> files{{place.sdtFile, {}, -1}};
    std::vector<QByteArray> runBytes;
    runBytes.reserve(plan.changedRecords.size());
    // A few records only: too quick to be worth a cancel.
    return journalled(
        ops, place, files, int(plan.changedRecords.size()), nullptr,
        [&](JournalWriter &journal) {
            return addRecordRuns(journal, 0, plan, recordSize, runBytes);
        },
        keep);
}

// The whole data file is built under a staged name first; the journal then holds just the changed
// records and the name to put in place.
Result writeFullRewrite(FileOps &ops, const BankPlace &place, const ChangePlan &plan,
                        PieceReader &reader, int recordSize, Progress *progress,
                        const KeepFirst &keep) {
    auto staged = createStaged(ops, place.rawFile);
    if (!staged)
        return staged.failure();
    const std::vector<JournalFile> files{{place.rawFile, staged->first, -1},
                                         {place.sdtFile, {}, -1}};
    qint64 at = 0;
    // Pieces that keep their place are written as well, because the staged file has to hold the
    // complete data.
    for (const RawPiece &piece : plan.pieces) {
        if (Result r = writeWhole(ops, staged->second, at, piece.length, reader.sourceOf(piece));
            !r) {
            (void)ops.remove(staged->first);
            return r;
        }
    }
    if (Result r = finishStaged(ops, staged->second, place.rawFile); !r) {
        (void)ops.remove(staged->first);
        return r;
    }
    std::vector<QByteArray> runBytes;
    runBytes.reserve(plan.changedRecords.size());
    // From here on this function no longer removes the staged file on failure: a sealed journal
    // still needs it for the rename.
    return journalled(
        ops, place, files, int(plan.changedRecords.size()), progress,
        [&](JournalWriter &journal) {
            return addRecordRuns(journal, 1, plan, recordSize, runBytes);
        },
        keep);
}

// Staging and renaming add and replace names in the folder, so the folder's permission counts
// here, not the file's.
bool folderWritable(const QString &file) {
    return QFileInfo(QFileInfo(file).path()).isWritable();
}

// The change as planned on the records in memory.
Result approveChange(const SoundBank &bank, const std::vector<SoundChange> &changes,
                     const ChangePlan &plan, const ChangeApproval &approve) {
    // With fields alone the data file is not written, so its present size stands on both sides of
    // the question; plan.newLength counts only when some change brings data.
    const qint64 rawSize = QFileInfo(bank.rawPath).size();
    const bool data = std::any_of(changes.begin(), changes.end(), [](const SoundChange &change) {
        return change.data.has_value();
    });
    // Applied to a copy, so a refusal leaves the bank's records untouched.
    std::vector<SdtRecord> after = bank.records;
    applyPlan(plan, after);
    return approve({bank.kind, bank.sdtTitle, bank.records, rawSize},
                   {bank.kind, bank.sdtTitle, after, data ? plan.newLength : rawSize});
}

} // namespace

// A change with a decide function equals nothing, not even itself, since functions cannot be
// compared. Data are equal when device, position and length are; the bytes are not read.
bool SoundChange::sameAs(const SoundChange &other) const {
    return index == other.index && fields == other.fields && data == other.data &&
           rateField == other.rateField && !decide && !other.decide;
}

namespace {

// The name of a change whose caller gave none.
QString changeName(const SoundBank &bank, const std::vector<int> &changed) {
    // Expects each sound once, or the count in the name would be too high.
    if (changed.size() == 1)
        return u"Change '"_s + bank.descriptions.value(changed.front()) + u"'"_s;
    return u"Change "_s + QString::number(changed.size()) + u" sounds"_s;
}

} // namespace

ResultOf<ChangeOutcome> writeBankChange(SoundBank &bank, const std::vector<SoundChange> &changes,
                                        FileOps &ops, WriteMethod method, Progress *progress,
                                        const QString &name, const ChangeApproval &approve) {
    std::optional<ChangePlan> planned;
    // An empty list is not put to approve; it falls through to writeRecordedChange, which returns
    // at once.
    if (approve && !changes.empty()) {
        // One the plan refuses is refused again, with its message, under the lock.
        ResultOf<ChangePlan> plan = planned ? ResultOf<ChangePlan>(std::move(*planned))
                                            : planChange(bank.kind, bank.records, changes);
        if (plan) {
            if (Result approved = approveChange(bank, changes, *plan, approve); !approved)
                return approved.failure();
            // The approved plan is passed on so it need not be made twice. It is dropped under the
            // lock if the index file turns out to hold other records.
            planned = std::move(*plan);
        }
    }
    return writeRecordedChange(bank, changes, ops, method, progress, newChange(name),
                               std::move(planned));
}

Result replaceBankFiles(const SoundBank &bank, QIODevice &sdt, QIODevice &raw, FileOps &ops,
                        Progress *progress, const QString &name) {
    // The default name has to be filled in here, because the one made from the changed sounds is
    // added only in writeRecordedChange.
    return replaceRecordedBankFiles(bank, sdt, raw, ops, progress,
                                    newChange(name.isEmpty() ? u"Restore all sounds"_s : name));
}

ResultOf<ChangeOutcome> writeRecordedChange(SoundBank &bank,
                                            const std::vector<SoundChange> &changes, FileOps &ops,
                                            WriteMethod method, Progress *progress,
                                            const HistoryStep &step,
                                            std::optional<ChangePlan> planned) {
    ChangeOutcome outcome;
    // Returns before the lock is taken, so an empty change neither waits for another program nor
    // touches a file.
    if (changes.empty())
        return outcome;
    const BankPlace place = locateBank(bank.sdtPath, bank.rawPath);
    // Kept in a local until the function returns, so reading, planning and writing all happen
    // under one hold of the lock.
    auto lock = lockAndRecover(ops, place);
    if (!lock)
        return lock.failure();

    // Planned on the records in memory, which the index file is read against; records another
    // program changed are planned on instead.
    ResultOf<ChangePlan> plan = planned ? ResultOf<ChangePlan>(std::move(*planned))
                                        : planChange(bank.kind, bank.records, changes);
    // An undo or redo of an entry an older history wrote is compared in that entry's hash.
    auto onFile = readIndex(ops, place.sdtFile, bank, plan ? &*plan : nullptr,
                            step.expected ? step.expected->hash() : IdentityHash::Xxh3);
    if (!onFile)
        return onFile.failure();
    outcome.reread = onFile->changed.has_value();
    std::vector<SdtRecord> reread;
    if (outcome.reread) {
        auto decoded = decodedRecords(*onFile->changed, bank.kind);
        if (!decoded)
            return decoded.failure();
        reread = std::move(*decoded);
        plan = planChange(bank.kind, reread, changes);
    }
    // Refers to whichever records the plan was made on. adopt moves or alters them, so nothing may
    // use this name after adopt has run; the history callbacks use it before.
    const std::vector<SdtRecord> &onDisk = outcome.reread ? reread : bank.records;
    const qint64 sdtSize = QFileInfo(place.sdtFile).size();
    const qint64 oldRawSize = QFileInfo(place.rawFile).size();
    const BankIdentity before{sdtSize, onFile->before, oldRawSize};
    // Only a step that states the files it expects, such as an undo, is refused here; a plain
    // change goes on with the records read again.
    if (step.expected && *step.expected != before)
        return refusal(changedOutsideMessage());
    // Looked at only now, because a plan refused on the records in memory may succeed on those
    // read again.
    if (!plan)
        return plan.failure();
    const int recordSize = RecordSizeOf(bank.kind);
    // The digest that came with the index read belongs to the first plan; a plan made anew needs
    // its own, worked out from the bytes found in the file.
    const QByteArray afterDigest =
        outcome.reread ? digestAfter(*onFile->changed, *plan, recordSize) : onFile->after;
    // The records in memory become those the change leaves.
    const auto adopt = [&] {
        // The plan was made on these records, so they must be in place before it is applied.
        if (outcome.reread)
            bank.records = std::move(reread);
        applyPlan(*plan, bank.records);
    };

    // Keeps the first mention of each sound and its order: changes to 7, 3 and 7 give 7, 3.
    outcome.changed.reserve(changes.size());
    for (const SoundChange &change : changes) {
        if (std::find(outcome.changed.begin(), outcome.changed.end(), change.index) ==
            outcome.changed.end())
            outcome.changed.push_back(change.index);
    }
    // Runs parallel to outcome.changed: entry k says whether any change to that sound brings new
    // data, even if another change to it sets only fields.
    std::vector<bool> withData;
    for (const int index : outcome.changed)
        withData.push_back(std::any_of(changes.begin(), changes.end(), [&](const SoundChange &c) {
            return c.index == index && c.data.has_value();
        }));
    HistoryStep named = step;
    if (named.kind == HistoryEntry::Pending::Change && named.name.isEmpty())
        named.name = changeName(bank, outcome.changed);
    HistoryRecorder history(historySubjectOf(bank), named);
    // Fields alone touch only their records: the data file is not even opened.
    if (std::none_of(withData.begin(), withData.end(), [](bool data) { return data; })) {
        outcome.method = WriteMethod::InPlace;
        // Records set to what they hold already: nothing to write, flush or undo. An undo or redo
        // goes on, to settle its entry.
        if (plan->changedRecords.empty() && (step.kind == HistoryEntry::Pending::Change ||
                                             step.kind == HistoryEntry::Pending::None))
            return outcome;
        const BankIdentity after{sdtSize, afterDigest, oldRawSize};
        // Called from within the journalled write, while the old records are still in memory. No
        // data file handle is passed, as this branch never opens one.
        const KeepFirst keep = [&](JournalWriter &journal) {
            return history.keepSounds(journal, ops, nullptr, bank.kind, onDisk, outcome.changed,
                                      withData, before, after);
        };
        if (Result r = writeFields(ops, place, *plan, recordSize, keep); !r) {
            history.abandon();
            return r.failure();
        }
        history.settle(ops);
        adopt();
        return outcome;
    }

    auto raw = ops.open(place.rawFile, FileOps::Access::Read);
    if (!raw)
        return raw.failure();
    auto rawSize = ops.size(*raw);
    if (!rawSize)
        return rawSize.failure();
    // Only a file that is too short is refused. If the sounds end at byte 5,000, a file of 4,800
    // bytes stops here and one of 5,200 goes on.
    if (*rawSize < plan->oldEnd)
        return dataFileTooShort(bank.rawPath, *rawSize, plan->oldEnd);

    auto links = ops.links(*raw);
    if (!links)
        return links.failure();
    // A new file renamed over a name would leave the file's other names with the old data.
    if (*links > 1)
        method = WriteMethod::InPlace;
    // In-place bytes are written twice, to the journal and to the bank, hence the factor 2. For a
    // new length of 1,000, 500 bytes in place still win (1,000 against 1,000), while 501 lead to a
    // full rewrite if the folder can be written.
    if (method == WriteMethod::Cheapest)
        method = 2 * plan->inPlaceBytes <= plan->newLength || !folderWritable(place.rawFile)
                     ? WriteMethod::InPlace
                     : WriteMethod::FullRewrite;
    outcome.method = method;
    // Counts what passes through the reader, where each byte is read once, so the in-place total
    // is not doubled.
    const qint64 total = method == WriteMethod::InPlace ? plan->inPlaceBytes : plan->newLength;
    const BankIdentity after{sdtSize, afterDigest, plan->newLength};
    // Gets the open data file as well, so that the old sound data can be kept before they are
    // overwritten.
    const KeepFirst keep = [&](JournalWriter &journal) {
        return history.keepSounds(journal, ops, &*raw, bank.kind, onDisk, outcome.changed, withData,
                                  before, after);
    };
    PieceReader reader(ops, *raw, changes, bank, progress, total);
    const Result written =
        method == WriteMethod::InPlace
            ? writeInPlace(ops, place, *plan, reader, recordSize, progress, keep)
            : writeFullRewrite(ops, place, *plan, reader, recordSize, progress, keep);
    if (!written) {
        history.abandon();
        return written.failure();
    }
    history.settle(ops);
    // Memory changes last, so a failed write leaves bank.records as they were.
    adopt();
    return outcome;
}

Result replaceRecordedBankFiles(const SoundBank &bank, QIODevice &sdt, QIODevice &raw, FileOps &ops,
                                Progress *progress, const HistoryStep &step) {
    const BankPlace place = locateBank(bank.sdtPath, bank.rawPath);
    // Counted from where each device stands now: a device of 1,000 bytes at position 200 supplies
    // 800.
    const qint64 sdtLength = sdt.size() - sdt.pos();
    const qint64 rawLength = raw.size() - raw.pos();
    qint64 done = 0;
    if (progress)
        progress->setItem(bank.sdtTitle);
    auto lock = lockAndRecover(ops, place);
    if (!lock)
        return lock.result();
    // Reads on from the device's current position without seeking, so each device can be used for
    // one pass. Both sources add to the same done, measured against the two lengths together.
    const auto sourceOf = [&](QIODevice &device) -> ExtentSource {
        return [&, from = &device](char *bytes, qint64 count) {
            if (progress && progress->cancelled())
                return Result::fail(FailureKind::Cancelled);
            if (from->read(bytes, count) != count)
                return Result(fileError());
            done += count;
            if (progress)
                progress->setBytes(done, sdtLength + rawLength);
            return Result();
        };
    };
    auto oldRaw = ops.open(place.rawFile, FileOps::Access::Read);
    if (!oldRaw)
        return oldRaw.result();
    auto links = ops.links(*oldRaw);
    if (!links)
        return links.result();
    auto oldSdt = ops.open(place.sdtFile, FileOps::Access::Read);
    if (!oldSdt)
        return oldSdt.result();
    auto before = identityOfFiles(place.sdtFile, place.rawFile, bank.kind,
                                  step.expected ? step.expected->hash() : IdentityHash::Xxh3);
    if (!before)
        return before.result();
    if (step.expected && *step.expected != *before)
        return refusal(changedOutsideMessage());
    // The new index file is small: its identity is read before it is written.
    const qint64 sdtStart = sdt.pos();
    // Peeking leaves the bytes to be read again by the journal; the seek makes sure the device
    // stands at its start for that.
    const QByteArray newSdt = sdt.peek(sdtLength);
    if (newSdt.size() != sdtLength || !sdt.seek(sdtStart))
        return fileError();
    const int recordSize = RecordSizeOf(bank.kind);
    // Only whole records, up to MaxSounds of them, go into the digest: with records of 20 bytes,
    // 1,010 bytes count as 1,000. The full length is still written and is part of the identity.
    const qsizetype wholeRecords =
        std::min<qsizetype>(newSdt.size() / recordSize, MaxSounds) * recordSize;
    // The index file is the bank's lock and is written in place; so is a data file with other
    // names, which a rename would leave with the old data.
    const bool rawInPlace = *links > 1;
    HistoryRecorder history(historySubjectOf(bank), step);
    // The old pair goes into the history before either bank file is touched. The data file's path
    // is given only when a new file will replace it.
    if (Result r = history.keepPair(
            ops, *oldSdt, *oldRaw, rawInPlace ? QString() : place.rawFile, *before,
            identityOf(sdtLength, QByteArrayView(newSdt).first(wholeRecords), rawLength));
        !r)
        return r;
    *oldRaw = FileHandle();
    *oldSdt = FileHandle();
    // Unlike in a change of sounds, the index file may get another length here, so it is stated.
    // The data file's is stated only when it is written in place.
    std::vector<JournalFile> files{{place.rawFile, {}, rawInPlace ? rawLength : -1},
                                   {place.sdtFile, {}, sdtLength}};
    if (!rawInPlace) {
        auto staged = createStaged(ops, place.rawFile);
        if (!staged)
            return staged.failure();
        files[0].staged = staged->first;
        qint64 at = 0;
        // Writing and finishing share one failure path, which removes the staged file and abandons
        // the history.
        Result r = writeWhole(ops, staged->second, at, rawLength, sourceOf(raw));
        if (r)
            r = finishStaged(ops, staged->second, place.rawFile);
        if (!r) {
            (void)ops.remove(staged->first);
            history.abandon();
            return r;
        }
    }
    // Empty files get no extent, under the same conditions as in the callback below. A staged data
    // file with a non-empty index makes 1, an in-place pair with bytes in both makes 2.
    const int extents = (rawInPlace && rawLength > 0 ? 1 : 0) + (sdtLength > 0 ? 1 : 0);
    // No history callback is passed, since keepPair has already done that part.
    Result written = journalled(ops, place, files, extents, progress, [&](JournalWriter &journal) {
        if (rawInPlace && rawLength > 0) {
            if (Result r = journal.addExtent(0, 0, rawLength, sourceOf(raw)); !r)
                return r;
        }
        return sdtLength > 0 ? journal.addExtent(1, 0, sdtLength, sourceOf(sdt)) : Result();
    });
    if (written)
        history.settle(ops);
    else
        history.abandon();
    return written;
}

} // namespace sondrel
