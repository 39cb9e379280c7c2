#pragma once

#include "bank/sound_bank.h"
#include "common/prompter.h"
#include "common/result.h"
#include "store/bank_change.h"
#include "store/change_session.h"

#include <QString>

namespace sondrel {

// Takes a mod folder (the WAV files and sounds.csv Import Folder applies) out of the bank: the
// sounds its manifest lists whose data and fields are still what the folder would make them (read
// with Import Folder's rules, in pieces) come back from the backup at the session's
// BankBackupBase in one change, after one question. Sounds changed since are named in a note and
// left as they are. A folder Import Folder would refuse, or a bank with no backup, is refused
// with nothing changed; with nothing to restore the outcome holds only its notes. It reports
// through the session's progress.
ResultOf<ChangeOutcome> removeMod(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                  const QString &folder);

} // namespace sondrel
