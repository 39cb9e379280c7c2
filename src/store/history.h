#pragma once

#include "bank/sound_bank.h"
#include "common/progress.h"
#include "common/result.h"
#include "store/bank_change.h"
#include "store/file_ops.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace sondrel {

// How an identity's records are hashed. Histories written before hashed them with BLAKE2b; an
// identity of theirs is compared with the bank's hashed the same way.
enum class IdentityHash { Xxh3, Blake2b };

// What a bank looks like to the history: an entry applies only to the bank it was made on.
struct BankIdentity {
    qint64 sdtSize = -1;
    QByteArray recordsHash; // XXH3-128's 16 bytes, or BLAKE2b-256's 32
    qint64 rawSize = -1;

    IdentityHash hash() const {
        return recordsHash.size() == 32 ? IdentityHash::Blake2b : IdentityHash::Xxh3;
    }
    bool operator==(const BankIdentity &) const = default;
};

// One change in a bank's history, with what it replaced kept (or, once undone, what it made).
struct HistoryEntry {
    enum class Pending { None, Change, Undo, Redo };

    QString id; // names its kept files
    QString name;
    QDateTime time;
    bool undone = false;
    // A step begun and perhaps not ended; settled on the next read by the bank's identity.
    Pending pending = Pending::None;
    BankIdentity before;
    BankIdentity after;
    bool wholeBank = false; // both files kept whole (Restore All)
    // What a change of a San Andreas folder's journal replaced, kept as it was (store/detail/
    // kept_image.h); sounds then names the changed sounds of its bank.
    bool image = false;
    std::vector<int> sounds;    // the changed sounds; empty for a whole-bank change
    std::vector<bool> withData; // per sound, whether its data is kept beside its record
    QString kept;               // the stem of the kept files
    QString pendingKept;        // the stem of those a pending undo or redo writes
    qint64 bytesKept = 0;

    bool operator==(const HistoryEntry &) const = default;
};

// What a history belongs to: a bank, or a San Andreas folder.
struct HistorySubject {
    QString keyPath; // the index file, whose canonical path names the history
    QString noun;    // "bank": what a change made outside changed
    // Its identity as its files are now, taken with the hash given.
    std::function<ResultOf<BankIdentity>(IdentityHash)> identity;
};

HistorySubject historySubjectOf(const SoundBank &bank);

// The history, oldest first, with steps a killed program left settled.
ResultOf<std::vector<HistoryEntry>> readHistory(const HistorySubject &subject);
inline ResultOf<std::vector<HistoryEntry>> readHistory(const SoundBank &bank) {
    return readHistory(historySubjectOf(bank));
}

// How many of the oldest changes the size limit has dropped since the history began.
ResultOf<int> droppedChanges(const HistorySubject &subject);
inline ResultOf<int> droppedChanges(const SoundBank &bank) {
    return droppedChanges(historySubjectOf(bank));
}

// The newest change not undone / the oldest undone; empty when there is none.
std::optional<HistoryEntry> undoableChange(const std::vector<HistoryEntry> &entries);
std::optional<HistoryEntry> redoableChange(const std::vector<HistoryEntry> &entries);

// The message of an undo or redo refused because the bank (or what noun names) no longer matches.
QString changedOutsideMessage(const QString &noun = QStringLiteral("bank"));

// Why the change cannot be undone or redone now, or empty when it can.
QString undoRefusal(const HistorySubject &subject, const std::optional<HistoryEntry> &entry,
                    bool redo);
inline QString undoRefusal(const SoundBank &bank, const std::optional<HistoryEntry> &entry,
                           bool redo) {
    return undoRefusal(historySubjectOf(bank), entry, redo);
}

// Applies the inverse of the newest change (or the undone change again), as one engine change.
// Refused, with changedOutsideMessage(), when the bank no longer is as that change left it.
ResultOf<ChangeOutcome> undoChange(SoundBank &bank, FileOps &ops, Progress *progress = nullptr);
ResultOf<ChangeOutcome> redoChange(SoundBank &bank, FileOps &ops, Progress *progress = nullptr);

// Undoes the change with entryId and every later one not undone, in one engine change, so the bank
// is as it was before that change; refused as undoChange is. A change of the whole bank (Restore
// All) is undone only on its own.
ResultOf<ChangeOutcome> undoBackTo(SoundBank &bank, FileOps &ops, const QString &entryId,
                                   Progress *progress = nullptr);

// Forgets the history.
Result clearHistory(const HistorySubject &subject);
inline Result clearHistory(const SoundBank &bank) {
    return clearHistory(historySubjectOf(bank));
}

// The most the kept bytes of one bank's history may take (the Options' setting); the oldest
// entries go beyond it.
inline constexpr qint64 DefaultHistoryLimit = qint64(2) << 30;
inline constexpr auto HistoryLimitKey = "History/SizeLimit";
qint64 historyLimit();
// The limit the setting's text gives: a whole number of bytes, or the default.
qint64 historyLimitOf(const QString &text);

} // namespace sondrel
