/*
 * Compares the bank with its backup and hands the indexes of the sounds that differ to the
 * ordinary export. A missing backup, a failed comparison or an empty result returns before the
 * export is called, so nothing is written in those cases.
 */
#include "backup/mod_export.h"

#include "backup/backup_comparison.h"
#include "common/messages.h"
#include "edit/export_all.h"

using namespace Qt::StringLiterals;

namespace sondrel {

ResultOf<int> exportChangedSounds(const SoundBank &bank, const QString &backupBase,
                                  Prompter &prompter, const QString &folder, Progress &progress,
                                  bool loopChunks) {
    if (backupBase.isEmpty())
        return Failure{FailureKind::NotFound, backupsNotFoundMessage()};
    const auto differences = compareWithBackup(bank, backupBase);
    if (!differences)
        return differences.failure();
    std::vector<int> changed;
    changed.reserve(differences->size());
    for (const SoundDifference &difference : *differences)
        changed.push_back(difference.index);
    // Stopping here means exportSounds is given at least one index, and the user gets a reason
    // instead of an empty export.
    if (changed.empty())
        return refusal(u"No sound of this file differs from its backup, so there is nothing to "
                       u"export."_s);
    return exportSounds(bank, changed, prompter, folder, progress, loopChunks);
}

} // namespace sondrel
