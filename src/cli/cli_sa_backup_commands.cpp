/*
 * Compares chosen banks of an opened San Andreas folder with a backup, or replaces their sounds
 * from it. Both handlers first settle the banks, then the backup folder through saBackupFolderOf,
 * and stop at the first failure. Restoring leaves the questions and the work to
 * restoreAllSaSounds, while the comparison opens the backup as a second SaFolder and only reads.
 */
#include "cli/cli_sa_backup_commands.h"

#include "backup/sa_backup.h"
#include "backup/sa_backup_comparison.h"
#include "bank/row_texts.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/cli_sa_commands.h"
#include "cli/invocation.h"
#include "cli/terminal_progress.h"
#include "edit/restore_sounds.h"
#include "edit/sa_sound_edit.h"
#include "settings/settings_store.h"
#include "store/sa_open.h"

using namespace Qt::StringLiterals;

namespace sondrel {

ResultOf<QString> saBackupFolderOf(const CommandRun &run) {
    if (run.invocation.has(u"--backup"_s))
        return saBackupInNamedFolder(run.invocation.value(u"--backup"_s));
    // The setting is returned unchecked and may be empty, so callers must cope with that; a folder
    // named with --backup is checked here.
    return SettingsStore().get(settings::BackupDirSA);
}

int runSaRestoreAll(CommandRun &run) {
    const ResultOf<std::vector<int>> banks = chosenBanks(run);
    if (!banks)
        return reportFailure(run.err, banks.failure());
    const ResultOf<QString> backup = saBackupFolderOf(run);
    if (!backup)
        return reportFailure(run.err, backup.failure());
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    TerminalProgress progress(run.err);
    FileOps ops;
    return exitStatus(
        run.err,
        restoreAllSaSounds(*run.saFolder, *banks, prompter, *backup, ops, &progress).result());
}

int runSaDiff(CommandRun &run) {
    const ResultOf<std::vector<int>> banks = chosenBanks(run);
    if (!banks)
        return reportFailure(run.err, banks.failure());
    const ResultOf<QString> folder = saBackupFolderOf(run);
    if (!folder)
        return reportFailure(run.err, folder.failure());
    // Tested before opening, so that an unset or unsuitable folder gets the message about missing
    // backups instead of an error from openSaFolder.
    if (folder->isEmpty() || !saAudioFolderOf(*folder))
        return reportFailure(run.err, {FailureKind::NotFound, missingBackupsMessage()});
    const ResultOf<SaFolder> backup = openSaFolder(*folder);
    if (!backup)
        return reportFailure(run.err, backup.failure());
    const ResultOf<std::vector<SaBankDifferences>> found =
        compareSaBanks(*run.saFolder, *backup, *banks);
    if (!found)
        return reportFailure(run.err, found.failure());
    QString lines;
    qint64 differing = 0;
    qint64 sounds = 0;
    for (const SaBankDifferences &bank : *found) {
        // bank.bank is an index into the opened folder's banks and is printed as it is, whereas a
        // sound's index is printed from 1: index 0 in bank 12 gives 12 and 1 after the pak name.
        const QString lead = pakNameOf(*run.saFolder, run.saFolder->banks[bank.bank]) + u'\t' +
                             QString::number(bank.bank) + u'\t';
        for (const SoundDifference &sound : bank.sounds)
            lines +=
                lead + QString::number(sound.index + 1) + u'\t' + differenceText(sound) + u'\n';
        differing += qint64(bank.sounds.size());
        // The total counts all sounds of the banks in the result, not just the differing ones.
        sounds += qint64(run.saFolder->banks[bank.bank].sounds.size());
    }
    writeText(run.out, lines);
    const NumberFormat format;
    // The count goes to run.err, so run.out holds nothing but rows and can be piped on.
    writeText(run.err, format.grouped(differing) + u" of "_s +
                           format.grouped(sounds, u" sounds differ") + u'\n');
    return ExitSuccess;
}

} // namespace sondrel
