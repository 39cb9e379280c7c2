/*
 * Runs the command line's backup, restore, restore-all, diff and mod removal commands. Results go
 * to run.out, while notes and failures go to run.err, so the output can be piped on its own.
 * Commands that work on an open bank first settle the backup through backupBaseOf, and those that
 * change the bank then pass it on with a prompter. runBackup needs no open bank: it walks the
 * wizard's flow with answers taken from the arguments, and sends San Andreas down a separate path.
 */
#include "cli/cli_backup_commands.h"

#include "backup/backup_comparison.h"
#include "backup/backup_wizard_flow.h"
#include "backup/bank_backup.h"
#include "backup/mod_removal.h"
#include "backup/sa_backup.h"
#include "bank/row_texts.h"
#include "bank/sound_bank.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"
#include "cli/terminal_progress.h"
#include "common/messages.h"
#include "edit/restore_sounds.h"
#include "settings/settings_store.h"
#include "store/sa_open.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Passes everything on, and remembers whether the command fell short of doing all its work: a
// question declined.
class TallyingPrompter : public Prompter {
public:
    explicit TallyingPrompter(Prompter &inner) : inner(inner) {}
    Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                    Answer defaultAnswer) override {
        const Answer answer = inner.question(icon, text, buttons, defaultAnswer);
        // Sticks once set: a later Yes doesn't clear it, and runBackup reads it after the last
        // step to fail a finished run in which a question was declined.
        fellShort = fellShort || answer == Answer::No || answer == Answer::Cancel;
        return answer;
    }
    void setBusy(bool busy) override { inner.setBusy(busy); }

    bool fellShort = false;

private:
    // Held by reference, so the wrapped prompter must outlive this one.
    Prompter &inner;
};

// The folder as the wizard's path line shows it: absolute, in the platform's form.
QString shownFolder(const QString &folder) {
    // A relative path is resolved against the current folder before it is cleaned: ../mods given
    // in /games/audio becomes /games/mods.
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

// A line for each bank the wizard's last step backed up or registered, the bank's name first.
QString backupLines(const BackupWizardFlow &wizard, const QString &folder) {
    QString lines;
    const QString where = u" '"_s + folder + u"'"_s;
    // Copied banks are listed whatever page the wizard ended on, so a copy that stopped halfway
    // still reports those it did.
    if (!wizard.HaveBackups) {
        for (const QString &name : wizard.doneNames())
            lines += name + u" backed up into"_s + where + u".\n"_s;
        return lines;
    }
    // A wizard that did not finish registered nothing.
    if (wizard.page() != BackupWizardFlow::Finished)
        return lines;
    for (const QString &name : wizard.foundNames())
        lines += name + u" in"_s + where + u" registered as a backup"_s +
                 (wizard.doneNames().contains(name) ? u" and made read-only.\n"_s : u".\n"_s);
    return lines;
}

} // namespace

ResultOf<QString> backupBaseOf(const CommandRun &run) {
    // A folder named on the command line wins over what the settings know. Success may still carry
    // an empty path, which runDiff turns into a failure itself.
    if (run.invocation.has(u"--backup"_s))
        return backupInNamedFolder(run.invocation.value(u"--backup"_s), *run.bank);
    return FindBankBackup(*run.bank, SettingsStore());
}

namespace {

// A San Andreas folder copied whole into a backup laid out as its audio folder, or a backup made
// before registered.
int runSaBackup(CommandRun &run) {
    const Invocation &given = run.invocation;
    CliPrompter prompter(run.err, given.has(u"--yes"_s));
    SettingsStore settings;
    if (given.has(u"--existing"_s)) {
        // Opened first, so a folder that fails to open is never registered.
        const ResultOf<SaFolder> backup = openSaFolder(given.value(u"--existing"_s));
        if (!backup)
            return reportFailure(run.err, backup.failure());
        const Notes notes = given.has(u"--read-only"_s) ? makeSaBackupReadOnly(*backup) : Notes();
        printNotes(run.err, notes);
        // Registered even when making it read-only left notes; those only change the exit status.
        settings.save(settings::BackupDirSA, shownFolder(backup->audioPath));
        return notes.empty() ? ExitSuccess : ExitFailure;
    }
    const ResultOf<SaFolder> folder = openSaFolder(given.argument(u"AUDIO_FOLDER"_s));
    if (!folder)
        return reportFailure(run.err, folder.failure());
    const QStringList chosen = given.arguments(u"BACKUP_FOLDER"_s);
    // Made absolute because this path is also saved in the settings, where a relative one would
    // depend on the folder the program is later started in.
    const QString destination =
        shownFolder(chosen.isEmpty() ? BackupWizardFlow::defaultDestination(folder->audioPath)
                                     : chosen.front());
    Notes notes;
    FileOps ops;
    const ResultOf<QStringList> copied = backupSaFolder(*folder, destination, prompter, ops, notes);
    if (!copied)
        return reportFailure(run.err, copied.failure());
    QString lines;
    for (const QString &name : *copied)
        lines += name + u" backed up into '"_s + destination + u"'.\n"_s;
    writeText(run.out, lines);
    printNotes(run.err, notes);
    // Reached only after a successful copy, so a failed one leaves the registered folder as it
    // was.
    settings.save(settings::BackupDirSA, destination);
    return notes.empty() ? ExitSuccess : ExitFailure;
}

} // namespace

// The wizard's pages walked with the given answers: Yes, I have / No, I haven't.
int runBackup(CommandRun &run) {
    const Invocation &given = run.invocation;
    if (given.argument(u"GAME"_s) == u"sa")
        return runSaBackup(run);
    const bool existing = given.has(u"--existing"_s);
    CliPrompter cli(run.err, given.has(u"--yes"_s));
    TallyingPrompter prompter(cli);
    SettingsStore settings;
    BackupWizardFlow wizard(wizardGameOf(given.game(u"GAME"_s)), settings, prompter);
    wizard.HaveBackups = existing;
    wizard.MakeReadOnly = given.has(u"--read-only"_s);
    const QString folder =
        shownFolder(existing ? given.value(u"--existing"_s) : given.argument(u"AUDIO_FOLDER"_s));
    const QStringList chosen = given.arguments(u"BACKUP_FOLDER"_s);
    const QString destination =
        chosen.isEmpty() ? BackupWizardFlow::defaultDestination(folder) : chosen.front();

    (void)wizard.next(folder, destination);
    // The second of three steps. Its page shows whether the walk can go on: ReadOnlyChoice for an
    // existing backup, Destination for a new one. Anything else ends the run before the third
    // step.
    const BackupWizardFlow::Step found = wizard.next(folder, destination);
    printNotes(run.err, found.notes);
    if (found.page != (existing ? BackupWizardFlow::ReadOnlyChoice : BackupWizardFlow::Destination))
        return ExitFailure;
    const BackupWizardFlow::Step done = wizard.next(folder, destination);
    if (done.page == BackupWizardFlow::Finished)
        wizard.finish(folder, destination);
    // Written before the exit status is settled, so banks already copied are reported even when
    // the step did not finish.
    writeText(run.out, backupLines(wizard, existing ? folder : shownFolder(destination)));
    printNotes(run.err, done.notes);
    if (done.page != BackupWizardFlow::Finished)
        return ExitFailure;
    // A finished wizard still fails the command if a question was declined or the last step left
    // notes.
    return prompter.fellShort || !done.notes.empty() ? ExitFailure : ExitSuccess;
}

int runRestore(CommandRun &run) {
    const ResultOf<QString> backupBase = backupBaseOf(run);
    if (!backupBase)
        return reportFailure(run.err, backupBase.failure());
    ChangeSession session;
    session.BankBackupBase = *backupBase;
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    // Asked before anything is restored; a failed Result ends the command here with the bank
    // untouched.
    if (const Result confirmed =
            confirmRestore(*run.bank, session.BankBackupBase, run.sounds, prompter);
        !confirmed)
        return reportFailure(run.err, confirmed.failure());
    const ResultOf<ChangeOutcome> restored =
        restoreSounds(*run.bank, session, prompter, run.sounds);
    if (!restored)
        return reportFailure(run.err, restored.failure());
    // A sound beyond the backup's records fails the command, though those before are restored.
    printNotes(run.err, restored->notes);
    return restored->notes.empty() ? ExitSuccess : ExitFailure;
}

int runRestoreAll(CommandRun &run) {
    const ResultOf<QString> backupBase = backupBaseOf(run);
    if (!backupBase)
        return reportFailure(run.err, backupBase.failure());
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    if (const Result confirmed = confirmRestoreAll(*backupBase, prompter); !confirmed)
        return reportFailure(run.err, confirmed.failure());
    FileOps ops;
    return exitStatus(run.err, restoreAll(*run.bank, *backupBase, prompter, ops));
}

int runDiff(CommandRun &run) {
    const ResultOf<QString> backupBase = backupBaseOf(run);
    if (!backupBase)
        return reportFailure(run.err, backupBase.failure());
    // An empty base means no backup is known, and comparing needs one.
    if (backupBase->isEmpty())
        return reportFailure(run.err, {FailureKind::NotFound, backupsNotFoundMessage()});
    const auto differences = compareWithBackup(*run.bank, *backupBase);
    if (!differences)
        return reportFailure(run.err, differences.failure());
    QString lines;
    // Each row is the sound's number from 1, a tab and the difference, so index 0 is printed as 1.
    for (const SoundDifference &difference : *differences)
        lines += QString::number(difference.index + 1) + u'\t' + differenceText(difference) + u'\n';
    writeText(run.out, lines);
    const NumberFormat format;
    // The tally goes to run.err, which leaves run.out with nothing but the rows. Differences are a
    // result, not a failure, so the status stays success.
    writeText(run.err, format.grouped(qint64(differences->size())) + u" of "_s +
                           format.grouped(run.bank->count(), u" sounds differ") + u'\n');
    return ExitSuccess;
}

int runRemoveMod(CommandRun &run) {
    const ResultOf<QString> backupBase = backupBaseOf(run);
    if (!backupBase)
        return reportFailure(run.err, backupBase.failure());
    ChangeSession session;
    session.BankBackupBase = *backupBase;
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    // The progress lives only inside the lambda while session keeps its address, so session must
    // not be used for another change afterwards.
    const ResultOf<ChangeOutcome> removed = [&] {
        TerminalProgress progress(run.err);
        session.progress = &progress;
        return removeMod(*run.bank, session, prompter, run.invocation.argument(u"FOLDER"_s));
    }();
    if (!removed)
        return reportFailure(run.err, removed.failure());
    printNotes(run.err, removed->notes);
    // Nothing is printed for a removal that restored no sound. Notes don't alter the status here,
    // unlike in runRestore.
    if (const qsizetype restored = qsizetype(removed->changed.size()); restored > 0)
        writeText(run.out, QString::number(restored) +
                               (restored == 1 ? u" sound"_s : u" sounds"_s) +
                               u" restored from the backup.\n"_s);
    return ExitSuccess;
}

} // namespace sondrel
