#pragma once

#include "edit/replace_sound.h"

#include <QString>

#include <vector>

namespace sondrel {

// The failure's message when there is no backup.
QString missingBackupsMessage();
// The question before count sounds are restored, the first of them named.
QString restoreQuestion(const QString &first, int count);
// The question before all the sounds are restored.
QString restoreAllQuestion();

// Fails with its message when the bank has no backup; else asks whether the sounds (in list
// order) are to be restored.
Result confirmRestore(const SoundBank &bank, const QString &backupBase,
                      const std::vector<int> &indexes, Prompter &prompter);

// Brings back each sound's data, rate, and for GTA2 and GTA3 its variation range and loop points
// from the backup pair at BankBackupBase (".sdt" and ".raw" in any letter case), all in one
// change. A sound the backup has no whole record for ends the list with a "File error" note; the
// sounds before it are still restored, and the outcome names them. A refusal or failure of the
// change leaves the files and records as they were. The change enters the history under name,
// else as a Restore of the sounds.
ResultOf<ChangeOutcome> restoreSounds(SoundBank &bank, ChangeSession &session, Prompter &prompter,
                                      const std::vector<int> &indexes, const QString &name = {});

// Fails with its message when the bank has no backup; else asks whether all sounds are to be
// restored.
Result confirmRestoreAll(const QString &backupBase, Prompter &prompter);

// Replaces both bank files by the backup's, as one change: a failure leaves both as they were.
// Offers to make read-only bank files writable first. The caller reads the bank again. Reports
// through progress, when given, and heeds its cancel until the change is decided.
Result restoreAll(const SoundBank &bank, const QString &backupBase, Prompter &prompter,
                  FileOps &ops, Progress *progress = nullptr);

} // namespace sondrel
