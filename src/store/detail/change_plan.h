#pragma once

#include "store/bank_change.h"

#include <vector>

namespace sondrel {

// A stretch of the new data file: either bytes of the old one or a change's new data.
struct RawPiece {
    int change = -1; // the change whose data this is; -1 for old bytes
    qint64 oldPosition = 0;
    qint64 newPosition = 0;
    qint64 length = 0;

    bool inPlace() const { return change < 0 && oldPosition == newPosition; }
};

// A run of records that differ from the old ones.
struct RecordRun {
    int first = 0;
    int count = 0;
};

// What a change makes of the bank, worked out before anything is written.
struct ChangePlan {
    std::vector<RawPiece> pieces; // the new data file from its start, in order
    std::vector<RecordRun> changedRecords;
    // The new records of the runs, one after another: a change of a few sounds holds theirs only.
    std::vector<SdtRecord> newRecords;
    qint64 oldEnd = 0; // where the old last sound ends; the old data file is read up to here
    qint64 newLength = 0;
    qint64 inPlaceBytes = 0; // bytes an in-place change writes into the data file
};

// Refuses, with the file-error message, changes of sounds or fields that do not exist, and
// changes that would leave any sound pointing at bytes other than its own. Every record decodes,
// as a bank's do: the reader refuses any other, and so does the engine on records read again.
ResultOf<ChangePlan> planChange(GameKind kind, const std::vector<SdtRecord> &records,
                                const std::vector<SoundChange> &changes);

// The bytes of each run's new records.
std::vector<QByteArray> runBytesOf(const ChangePlan &plan);
// Writes the plan's new records over records, those it was made on.
void applyPlan(const ChangePlan &plan, std::vector<SdtRecord> &records);

} // namespace sondrel
