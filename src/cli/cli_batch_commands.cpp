/*
 * Moves a whole bank's sounds out to a folder and back in. Both handlers read the folder and the
 * options from the invocation, do the work inside a lambda that owns the progress display, then
 * print either the failure on run.err or a one-line summary on run.out.
 */
#include "cli/cli_batch_commands.h"

#include "backup/bank_backup.h"
#include "backup/mod_export.h"
#include "bank/sound_bank.h"
#include "bank/user_descriptions.h"
#include "cli/cli_backup_commands.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"
#include "cli/terminal_progress.h"
#include "edit/export_all.h"
#include "edit/import_folder.h"
#include "settings/settings_store.h"

using namespace Qt::StringLiterals;

namespace sondrel {

int runExportAll(CommandRun &run) {
    const QString folder = run.invocation.argument(u"FOLDER"_s);
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    const bool loopChunks = run.invocation.has(u"--smpl"_s);
    // The lambda bounds the life of the progress display: it is destroyed on return, before the
    // summary or the failure is written to the terminal.
    const ResultOf<int> written = [&] {
        TerminalProgress progress(run.err);
        if (run.invocation.has(u"--changed"_s)) {
            // Only --changed needs a backup to compare with, so a plain export never fails for
            // want of one. An empty base is passed on as it is.
            const ResultOf<QString> backupBase = backupBaseOf(run);
            if (!backupBase)
                return ResultOf<int>(backupBase.failure());
            return exportChangedSounds(*run.bank, *backupBase, prompter, folder, progress,
                                       loopChunks);
        }
        return exportAll(*run.bank, prompter, folder, progress, loopChunks);
    }();
    if (!written)
        return reportFailure(run.err, written.failure());
    writeText(run.out, exportAllSummary(*written, folder) + u'\n');
    return ExitSuccess;
}

// Like every change, it keeps the backups as they are, and warns when there are none.
int runImportAll(CommandRun &run) {
    SoundBank &bank = *run.bank;
    const QString folder = run.invocation.argument(u"FOLDER"_s);
    ChangeSession session;
    session.BankBackupBase = FindBankBackup(bank, SettingsStore());
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    const ResultOf<FolderPlan> imported = [&] {
        TerminalProgress progress(run.err);
        // The session outlives the progress object it points to, so nothing may use
        // session.progress after this lambda.
        session.progress = &progress;
        return importFolder(bank, session, prompter, folder,
                            descriptionFilesOf(bank, run.programFolder, userDescriptionFolder()));
    }();
    if (!imported)
        return reportFailure(run.err, imported.failure());
    writeText(run.out, folderImportSummary(*imported) + u'\n');
    return ExitSuccess;
}

} // namespace sondrel
