#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "bank/sound_bank.h"
#include "common/prompter.h"
#include "store/bank_change.h"
#include "store/change_session.h"

namespace sondrel {

// Undoes the bank's newest change, or redoes the undone one, as the commands that change sounds
// do: read-only files are asked about, the backup warning is not asked again.
ResultOf<ChangeOutcome> undoStep(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                 bool redo);
// The same for the change with entryId and every later one, undone together.
ResultOf<ChangeOutcome> undoBackToStep(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                       const QString &entryId);

// The same for a San Andreas folder, which is read again after.
Result undoSaStep(SaFolder &folder, Prompter &prompter, bool redo, Progress *progress = nullptr);
Result undoSaBackToStep(SaFolder &folder, Prompter &prompter, const QString &entryId,
                        Progress *progress = nullptr);

} // namespace sondrel
