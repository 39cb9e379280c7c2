#pragma once

#include "bank/game_limits.h"
#include "bank/sound_bank.h"
#include "common/prompter.h"
#include "store/bank_change.h"
#include "store/change_session.h"

#include <QString>

namespace sondrel {

// Asks before a change takes a bank past a limit of its game it was within (No the default),
// naming every limit before does not break; Cancelled on No.
Result confirmNewBreaches(Prompter &prompter, BusyPointer &busy,
                          const std::vector<LimitBreach> &before,
                          const std::vector<LimitBreach> &after);

// Asks the warning about missing backups unless there is a backup or it was accepted for this
// bank; ok when the change may go on (and then the warning counts as given), else Cancelled.
Result acceptBackupWarning(const SoundBank &bank, ChangeSession &session, Prompter &prompter);
// The same before a change of the game's sounds, game named as the program shows it.
Result acceptBackupWarning(const QString &game, ChangeSession &session, Prompter &prompter);

// Asks to make read-only bank files writable and makes both so on Yes (or neither: the failure
// "The file is read-only"). Cancelled on No.
Result confirmBankWritable(const SoundBank &bank, Prompter &prompter);

// The command side of the engine: the backup warning, the question about read-only files, the
// busy pointer, then every change written in one pass (writeBankChange); every failure carries
// its message. Cancelled when the warning or the
// question was declined (only the question sets ReplaceAborted), NotFound for a missing data
// file; any other failure sets ReplaceAborted. On failure the bank's files and records are as
// they were. The change enters the bank's history under name.
ResultOf<ChangeOutcome> changeSounds(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                     const std::vector<SoundChange> &changes,
                                     const QString &name = {});

// A change's name in the history: "Clear 'Door open'", "Clear 3 sounds".
QString changeNameOf(const QString &verb, const SoundBank &bank, const std::vector<int> &indexes);

// One sound's new data and, when rateField holds 4 bytes, its rate, with fields of the record
// set in the same change.
ResultOf<ChangeOutcome> ReplaceSound(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                     int index, SampleData data, const QByteArray &rateField,
                                     const QString &name = {}, std::vector<FieldValue> fields = {});

} // namespace sondrel
