#pragma once

#include "store/bank_change.h"
#include "store/detail/change_plan.h"
#include "store/detail/history_log.h"

#include <optional>

namespace sondrel {

// The engine's changes, each kept in the bank's history as the given step; planned, when given,
// is the change's plan on the records in memory.
ResultOf<ChangeOutcome> writeRecordedChange(SoundBank &bank,
                                            const std::vector<SoundChange> &changes, FileOps &ops,
                                            WriteMethod method, Progress *progress,
                                            const HistoryStep &step,
                                            std::optional<ChangePlan> planned = std::nullopt);
Result replaceRecordedBankFiles(const SoundBank &bank, QIODevice &sdt, QIODevice &raw, FileOps &ops,
                                Progress *progress, const HistoryStep &step);

} // namespace sondrel
