#pragma once

// The bank engine for San Andreas folders, with the promise of store/bank_change.h: a change
// happens whole or not at all, whatever fails and whenever the program dies, and both programs
// finish or discard a journal they find before they read the folder (openSaFolder). How:
// - BankLkup.dat is the folder's lock; it and the bank's header are read again under it, and the
//   change is planned on them as they are then.
// - A change that keeps every sound's length writes only the header entries and samples it
//   changes, in place through the journal.
// - A change of length writes the rebuilt bank (header and samples) at the end of its pak and
//   then the bank's record of BankLkup.dat, both through one journal: the old bank's place
//   becomes unused space, which compactSaPak reclaims.
// - A change of several banks writes all of them, of either kind, through one journal. BankLkup.dat
// is written in place, never
//   renamed over, since a new file would not carry the lock another program is waiting on.

#include "bank/san_andreas/sa_folder.h"
#include "common/progress.h"
#include "common/result.h"
#include "store/bank_change.h"
#include "store/file_ops.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sondrel {

// What changes about one sound of a bank; what is not given stays.
struct SaSoundChange {
    int index = 0;
    // New samples, 16-bit mono. A loop start then past the sound's end becomes 0 (the sound
    // loops whole), or -1 when the sound is empty: a cleared sound never loops, since the game
    // divides by the length of a looped sound.
    std::optional<SampleData> data;
    std::optional<uint16_t> sampleRate;
    std::optional<int32_t> loopStart; // in samples, -1 for none
    std::optional<int16_t> headroom;  // hundredths of a dB

    bool operator==(const SaSoundChange &) const = default;
};

// The change that empties a sound.
SaSoundChange saClearChange(int index);

// Asked once with the bank as it is and as the change would make it, before the folder is locked;
// a failure (Cancelled for a No) refuses the change with nothing written.
using SaChangeApproval = std::function<Result(const SaBank &before, const SaBank &after)>;

struct SaChangeOutcome {
    std::vector<int> changed; // the sounds changed, in the order of the changes
    // The bank on the disk was not the one in memory: it was read again before the change.
    bool reread = false;
    // The bank was written anew at the end of its pak.
    bool moved = false;
};

// The bank as the changes would make it from bank, or why they cannot be made: a sound that does
// not exist, one named twice by different changes, a loop start below -1 or past its sound, a
// bank too large for the game's 32-bit sizes.
ResultOf<SaBank> plannedSaBank(const SaBank &bank, const std::vector<SaSoundChange> &changes);

// The changes of one bank's sounds, in a change of several banks.
struct SaBankChanges {
    int bank = 0;
    std::vector<SaSoundChange> changes;
};

// Asked once with every bank as it is and as the change would make it, in the order given.
using SaBanksApproval =
    std::function<Result(const std::vector<SaBank> &before, const std::vector<SaBank> &after)>;

// Applies the changes of every bank in one pass, as writeSaBankChange does one bank's: all of
// them or none, whatever fails. A bank named twice refuses the change. One outcome for each bank,
// in the order given; a bank without changes is left alone.
ResultOf<std::vector<SaChangeOutcome>>
writeSaBanksChange(SaFolder &folder, const std::vector<SaBankChanges> &banks, FileOps &ops,
                   Progress *progress = nullptr, const SaBanksApproval &approve = {},
                   const QString &name = {});

// Applies the changes to the bank's sounds in one pass, and to folder when it succeeds; any
// failure leaves the files and folder as they were. Through ops the tests make any step fail.
// A cancel through progress is heeded until the change is decided.
//
// The change enters the folder's history (store/sa_history.h) under name, or a name made of the
// sounds changed when it is empty; so does a compaction.
ResultOf<SaChangeOutcome> writeSaBankChange(SaFolder &folder, int bankNumber,
                                            const std::vector<SaSoundChange> &changes, FileOps &ops,
                                            Progress *progress = nullptr,
                                            const SaChangeApproval &approve = {},
                                            const QString &name = {});

// Rewrites the pak with its banks back to back in the order they lie, without the space no bank
// uses, and BankLkup.dat with their new places: one staged pak renamed over the old through the
// journal, all or nothing; a pak with other names (hard links) is written back in place through
// the journal, so every name has the compacted pak. Returns the bytes reclaimed, nothing written
// when there are none.
ResultOf<qint64> compactSaPak(SaFolder &folder, int pak, FileOps &ops,
                              Progress *progress = nullptr);

// The bytes of the pak that no bank uses.
qint64 unusedSaPakBytes(const SaFolder &folder, int pak);

} // namespace sondrel
