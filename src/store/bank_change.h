#pragma once

// The bank engine: the one way every command changes a bank's files.
//
// Promise: a change happens whole, to both files, or not at all, whatever fails and whenever the
// program dies or the power goes. How it is kept:
// - Every change is decided by sealing a journal (store/detail/bank_journal.h) that holds all it
//   needs, what the history keeps of it first;
//   it is carried out only after that, and both programs finish or discard a journal they find
//   before they read the bank.
// - The cheaper of two ways is taken: a full rewrite stages a new data file beside the old one
//   (flushed, with the old one's owner, group and mode) and renames it over it; an in-place change
//   puts the changed bytes (the new data and any later data that moves) into the journal and then
//   into the bank. A same-length replacement or a change of fields writes only the changed bytes;
//   a change near the end writes from the changed sound on. The index file is always patched in
//   place, record by record, since its length never changes.
// - Folders are flushed after renames; staged files of ours left by a killed change are removed
//   on the next open.
// - Each flush protects one order the promise needs, and no file is flushed twice: a staged data
//   file (its bytes before the journal may rename it into place); the journal (its bytes, the
//   history's kept ones among them, before the seal decides the change) and its folder (its new
//   name, and a staged file's beside it); each bank file the journal writes (its new bytes before
//   the journal's removal can be); the folder of a rename (the new name before the journal's
//   removal can be). The journal's removal, or its rename into the history as the kept file,
//   and the history's log are not flushed: a journal back after a power cut is carried out
//   again harmlessly, and a log lost is settled again from the kept files.
// - The system's lock on the index file serialises programs; the index file is read again under
//   the lock, and every change is planned and checked on the records as they are then.
// - Symbolic links are followed: the target changes, the link stays.
// - Memory stays bounded: data are streamed in pieces, never held whole.

#include "bank/game_limits.h"
#include "bank/sdt_record.h"
#include "bank/sound_bank.h"
#include "common/progress.h"
#include "common/result.h"
#include "store/file_ops.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace sondrel {

// New sample data for a sound: length bytes of device from position on. The device stays the
// caller's and is only read during the change; it may be null when length is 0.
struct SampleData {
    QIODevice *device = nullptr;
    qint64 position = 0;
    qint64 length = 0;

    bool operator==(const SampleData &) const = default;
};

struct FieldValue {
    RecordField field;
    int32_t value;

    bool operator==(const FieldValue &) const = default;
};

// What changes about one sound. A sound named twice by equal changes is changed once; by
// different ones, the change is refused.
struct SoundChange {
    int index = 0;
    // Record fields set as given, before anything else (not offset or length: those follow the
    // data).
    std::vector<FieldValue> fields;
    // New sample data: the sound's length follows it, its variation range (GTA2) and loop points
    // (GTA2, GTA3) are brought back within the new sound, and every later sound moves by the
    // change in length.
    std::optional<SampleData> data;
    // Empty, or the 4 stored bytes of the new sampleRate, set before those rules apply.
    QByteArray rateField;
    // Decides fields from the record as it is on the disk under the bank's lock, with the
    // fields, data length and rate above already in it: checks and values that depend on the
    // sound's own (a scaled rate, loop points against the length) belong here, so a change
    // another program made in between is not overwritten with stale values. A failure (with its
    // message) refuses the whole change.
    std::function<Result(SdtRecord &record)> decide = {};

    bool sameAs(const SoundChange &other) const;
};

enum class WriteMethod { Cheapest, FullRewrite, InPlace };

// Asked once before a change with the bank as it is and as the change would make it, before the
// bank is locked (so no other program waits on the answer); a failure (Cancelled for a No)
// refuses the change with nothing written.
using ChangeApproval = std::function<Result(const BankShape &before, const BankShape &after)>;

struct ChangeOutcome {
    std::vector<int> changed; // the sounds changed, in the order of the changes
    // Another program had changed the index file since it was read: the records were read again
    // before the change, so any row may show something new.
    bool reread = false;
    WriteMethod method = WriteMethod::Cheapest; // how it was written: FullRewrite or InPlace
    Notes notes; // what the command that made the change has to tell beside it
};

// Applies every change to the bank's files in one pass, and to bank.records when it succeeds.
// Asks nothing and shows nothing: a change that cannot be made (a sound that does not exist, a
// field the game lacks, sounds that do not lie where later records say) is refused before
// anything is written, and any failure leaves the files and records as they were. Through ops the
// tests make any step fail. Cheapest picks the way that writes fewer bytes; a data file in a
// folder the user may not write is always changed in place.
//
// Progress, when given, counts the bytes written into the bank and names the sound whose data
// they are; a cancel is heeded up to the moment the change is decided and then changes nothing
// (Cancelled, without a message).
//
// The change enters the bank's history (store/history.h) under name, or a name made of the
// sounds changed when it is empty.
ResultOf<ChangeOutcome> writeBankChange(SoundBank &bank, const std::vector<SoundChange> &changes,
                                        FileOps &ops, WriteMethod method = WriteMethod::Cheapest,
                                        Progress *progress = nullptr, const QString &name = {},
                                        const ChangeApproval &approve = {});

// Replaces both bank files by the rest of the two devices, all or nothing: the data file by a
// new file renamed over it (in place when it has other names), the index file in place;
// progress as for writeBankChange.
Result replaceBankFiles(const SoundBank &bank, QIODevice &sdt, QIODevice &raw, FileOps &ops,
                        Progress *progress = nullptr, const QString &name = {});

} // namespace sondrel
