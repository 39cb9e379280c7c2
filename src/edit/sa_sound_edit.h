#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "common/prompter.h"
#include "common/result.h"
#include "edit/pitch_rules.h"
#include "edit/sound_file_import.h"
#include "store/change_session.h"
#include "store/sa_change.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace sondrel {

// The sound commands of a San Andreas folder, over the store's engine, with the questions the
// other games ask. Every failure carries its message; nothing is written on a No.

// "sound 3 of bank 12", as questions name a sound.
QString saSoundName(int bank, int index);

// Before the first change of a folder without a backup, the other games' warning about missing
// backups, naming San Andreas's wizard; Cancelled on Cancel.
Result acceptSaBackupWarning(ChangeSession &session, Prompter &prompter);

// Asks before the change takes any of the banks past a limit of the game it was within, once for
// them all, then writes them in one pass.
// The change enters the folder's history under name.
ResultOf<std::vector<SaChangeOutcome>> changeSaBanks(SaFolder &folder, Prompter &prompter,
                                                     const std::vector<SaBankChanges> &banks,
                                                     FileOps &ops, Progress *progress = nullptr,
                                                     const QString &name = {});

// Asks before the change takes the bank past a limit of the game it was within (a bank no slot
// holds among them), then writes it in one pass, named in the history for verb and its sounds
// ("Pitch 'Bank 12, sound 3'").
ResultOf<SaChangeOutcome> changeSaSounds(SaFolder &folder, int bank, Prompter &prompter,
                                         const std::vector<SaSoundChange> &changes, FileOps &ops,
                                         Progress *progress = nullptr, const QString &verb = {});

// After the question, replaces the sound with the sound file: 16-bit mono at the file's rate as
// it stands, other audio converted at the sound's rate or the one chosen once the user agrees.
ResultOf<SaChangeOutcome> importSaSound(SaFolder &folder, int bank, int index, Prompter &prompter,
                                        const QString &path, const ImportRequest &request,
                                        FileOps &ops, Progress *progress = nullptr);

// After the question, empties the sounds in one pass: no samples and no loop.
ResultOf<SaChangeOutcome> clearSaSounds(SaFolder &folder, int bank, Prompter &prompter,
                                        const std::vector<int> &indexes, FileOps &ops);

// After the question, brings back each sound's samples, rate, loop start and headroom from the
// same sound of the backup folder (NotFound when there is none), in one change; a sound the
// backup lacks refuses the change.
ResultOf<SaChangeOutcome> restoreSaSounds(SaFolder &folder, int bank, Prompter &prompter,
                                          const std::vector<int> &indexes,
                                          const QString &backupFolder, FileOps &ops);

// After the question, brings back every sound of the banks (in the order given) as restoreSaSounds
// does, all in one change.
ResultOf<std::vector<SaChangeOutcome>>
restoreAllSaSounds(SaFolder &folder, const std::vector<int> &banks, Prompter &prompter,
                   const QString &backupFolder, FileOps &ops, Progress *progress = nullptr);

// A rate San Andreas can hold: the rules of every game's rates, and 16 bits.
Result checkSaRate(int64_t rate);

// The changes Pitch makes: the one rate, or each sound's own scaled; a rate the game cannot hold
// refuses them all, naming its sound.
ResultOf<std::vector<SaSoundChange>>
saPitchChanges(const SaBank &bank, const std::vector<int> &indexes, const PitchChange &pitch);

// The same change (a loop start, a headroom) of each of the sounds.
std::vector<SaSoundChange> saSameChanges(const std::vector<int> &indexes,
                                         const SaSoundChange &change);

// A headroom typed in dB ("-1.5"), in the hundredths the header holds.
ResultOf<int16_t> saHeadroomOf(const QString &text);

// A loop start typed in bytes, as the list shows loop starts, in samples: a whole sample within
// every one of the sounds.
ResultOf<int32_t> saLoopStartOf(const QString &text, const SaBank &bank,
                                const std::vector<int> &indexes);

} // namespace sondrel
