#pragma once

#include "bank/sound_bank.h"
#include "common/progress.h"
#include "common/prompter.h"
#include "common/result.h"

#include <QString>

namespace sondrel {

// Writes, as Export All does, only the sounds that differ from the backup pair at backupBase, with
// only their rows in the manifest: a mod another player applies with Import Folder. Nothing is
// written when the bank has no backup or nothing differs. Returns the number of sounds written.
ResultOf<int> exportChangedSounds(const SoundBank &bank, const QString &backupBase,
                                  Prompter &prompter, const QString &folder, Progress &progress,
                                  bool loopChunks = false);

} // namespace sondrel
