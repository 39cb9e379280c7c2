#pragma once

#include "store/bank_change.h"
#include "store/detail/history_log.h"

namespace sondrel {

// The engine's changes, each kept in the bank's history as the given step.
ResultOf<ChangeOutcome> writeRecordedChange(SoundBank &bank,
                                            const std::vector<SoundChange> &changes, FileOps &ops,
                                            WriteMethod method, Progress *progress,
                                            const HistoryStep &step);
Result replaceRecordedBankFiles(const SoundBank &bank, QIODevice &sdt, QIODevice &raw, FileOps &ops,
                                Progress *progress, const HistoryStep &step);

} // namespace sondrel
