#pragma once

#include "backup/backup_comparison.h"
#include "backup/sound_marks.h"
#include "bank/san_andreas/sa_folder.h"
#include "common/progress.h"
#include "common/result.h"

#include <vector>

namespace sondrel {

// How the sounds of one bank of a San Andreas folder differ from the same bank of its backup.
struct SaBankDifferences {
    int bank = 0;
    std::vector<SoundDifference> sounds; // in index order
};

// For each of the folder's banks given (numbers, in the order given), every sound whose samples,
// rate, loop start or headroom differ from the same sound of the same bank of backup, or which
// the backup lacks. The paks are read in pieces, so memory stays small whatever their size. Stops,
// cancelled, when progress asks.
ResultOf<std::vector<SaBankDifferences>> compareSaBanks(const SaFolder &folder,
                                                        const SaFolder &backup,
                                                        const std::vector<int> &banks,
                                                        const Progress *progress = nullptr);

// The files a comparison of the folder with the backup folder reads, as they are now: the
// folder's, and the backup's of the same names.
ComparedFiles comparedSaFilesOf(const SaFolder &folder, const QString &backupFolder);

} // namespace sondrel
