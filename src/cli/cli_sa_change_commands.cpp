/*
 * Carries out the commands that change the sounds of a San Andreas folder or rewrite its paks.
 * Each body resolves the typed bank, sounds or pak first and reports a refusal at once, so a wrong
 * one ends the run before a question is asked or an edit function is called. Pitch, loop and
 * headroom build a list of changes and meet in applyChanges; the others call an edit function of
 * their own. The bodies dereference run.saFolder, so the folder must have been read before they
 * run.
 */
#include "cli/cli_sa_change_commands.h"

#include "backup/sa_backup.h"
#include "bank/row_texts.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/cli_sa_backup_commands.h"
#include "cli/cli_sa_commands.h"
#include "cli/invocation.h"
#include "cli/terminal_progress.h"
#include "edit/field_numbers.h"
#include "edit/pitch_rules.h"
#include "edit/sa_import_folder.h"
#include "edit/sa_sound_edit.h"
#include "settings/settings_store.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// One bank and some of its sounds, as positions counted from 0. When chosenSounds succeeds, bank
// lies within folder.banks and each index within that bank's sounds, so the bodies below use them
// without checking again.
struct ChosenSounds {
    int bank = 0;
    std::vector<int> indexes; // each once, in the order given
};

// The sounds N... of bank BANK.
ResultOf<ChosenSounds> chosenSounds(const CommandRun &run) {
    const SaFolder &folder = *run.saFolder;
    const ResultOf<int> bank = saBankNumber(folder, run.invocation.argument(u"BANK"_s));
    if (!bank)
        return bank.failure();
    ChosenSounds chosen{*bank, {}};
    const int count = int(folder.banks[*bank].sounds.size());
    // Sounds are typed from 1 and kept from 0: in a bank of 5 sounds, 3 3 1 becomes the indexes 2
    // and 0. A single bad number, such as 0 or 6, refuses the whole command.
    for (const QString &text : run.invocation.arguments(u"N"_s)) {
        bool ok = false;
        const int shown = text.toInt(&ok);
        if (!ok || shown < 1 || shown > count)
            return refusal(
                u"There is no sound "_s + text + u" in bank "_s + QString::number(*bank) +
                (count == 0
                     ? u"; it holds no sound."_s
                     : u"; its sounds are numbered 1 to "_s + QString::number(count) + u"."_s));
        // A number typed twice counts once, at its first place. Searching the vector keeps the
        // order given, which a sorted set would lose.
        if (std::find(chosen.indexes.begin(), chosen.indexes.end(), shown - 1) ==
            chosen.indexes.end())
            chosen.indexes.push_back(shown - 1);
    }
    return chosen;
}

// As in the window, a change of a folder without a registered backup asks the warning first.
Result backupWarningAccepted(Prompter &prompter) {
    // The question takes a session, so one is made just for it, with only the registered backup
    // filled in.
    ChangeSession session;
    session.BankBackupBase = findSaBackup(SettingsStore());
    return acceptSaBackupWarning(session, prompter);
}

// Drops the outcome's value and keeps only whether it succeeded, which exitStatus turns into the
// program's exit status.
int statusOf(FILE *err, const ResultOf<SaChangeOutcome> &outcome) {
    return exitStatus(err, outcome.result());
}

// The changes of the chosen sounds, after the limits question, named for verb in the history.
int applyChanges(CommandRun &run, const ChosenSounds &chosen,
                 const ResultOf<std::vector<SaSoundChange>> &changes, const QString &verb) {
    // The changes arrive unchecked, so that callers can pass on what the edit rules returned; a
    // failure there ends the run before any question.
    if (!changes)
        return reportFailure(run.err, changes.failure());
    // One prompter serves the backup warning and the questions of changeSaSounds, so a single
    // --yes covers both.
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    if (const Result accepted = backupWarningAccepted(prompter); !accepted)
        return reportFailure(run.err, accepted.failure());
    FileOps ops;
    return statusOf(run.err, changeSaSounds(*run.saFolder, chosen.bank, prompter, *changes, ops,
                                            nullptr, verb));
}

} // namespace

int runSaImport(CommandRun &run) {
    const ResultOf<ChosenSounds> chosen = chosenSounds(run);
    if (!chosen)
        return reportFailure(run.err, chosen.failure());
    ImportRequest request;
    // Without --rate the request keeps the rate it was made with. The table declares the option a
    // PositiveNumber, so its value is checked before the body runs.
    if (run.invocation.has(u"--rate"_s))
        request.rate = run.invocation.number(u"--rate"_s);
    request.allowConversion = !run.invocation.has(u"--no-convert"_s);
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    if (const Result accepted = backupWarningAccepted(prompter); !accepted)
        return reportFailure(run.err, accepted.failure());
    TerminalProgress progress(run.err);
    FileOps ops;
    // The table's import form takes N exactly once, and chosenSounds fails on a bad number, so
    // there is one index here and front() exists.
    return statusOf(run.err,
                    importSaSound(*run.saFolder, chosen->bank, chosen->indexes.front(), prompter,
                                  run.invocation.argument(u"IN.wav"_s), request, ops, &progress));
}

int runSaClear(CommandRun &run) {
    const ResultOf<ChosenSounds> chosen = chosenSounds(run);
    if (!chosen)
        return reportFailure(run.err, chosen.failure());
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    if (const Result accepted = backupWarningAccepted(prompter); !accepted)
        return reportFailure(run.err, accepted.failure());
    FileOps ops;
    // The indexes go over in one call, in the order typed, so several sounds are not cleared by an
    // edit each.
    return statusOf(run.err,
                    clearSaSounds(*run.saFolder, chosen->bank, prompter, chosen->indexes, ops));
}

int runSaPitch(CommandRun &run) {
    const ResultOf<ChosenSounds> chosen = chosenSounds(run);
    if (!chosen)
        return reportFailure(run.err, chosen.failure());
    const Invocation &given = run.invocation;
    PropertyDialogMemory memory;
    // The table has one form that needs --rate and one that needs --scale, so when the first
    // member is false the scale text is the one given.
    const ResultOf<PitchChange> accepted = acceptPitch(
        {given.has(u"--rate"_s), given.value(u"--rate"_s), given.value(u"--scale"_s), false},
        memory, {16, 1});
    if (!accepted)
        return reportFailure(run.err, accepted.failure());
    // The change of each sound is worked out from the bank as it was read; a failure of that step
    // is left to applyChanges to report.
    return applyChanges(
        run, *chosen, saPitchChanges(run.saFolder->banks[chosen->bank], chosen->indexes, *accepted),
        u"Pitch"_s);
}

int runSaLoop(CommandRun &run) {
    const ResultOf<ChosenSounds> chosen = chosenSounds(run);
    if (!chosen)
        return reportFailure(run.err, chosen.failure());
    // -1 is the loop start of a sound without a loop. It stays when --no-loop is given; otherwise
    // the table's other form makes --start required, and the typed value takes its place.
    int32_t start = -1;
    if (!run.invocation.has(u"--no-loop"_s)) {
        const ResultOf<int32_t> typed = saLoopStartOf(
            run.invocation.value(u"--start"_s), run.saFolder->banks[chosen->bank], chosen->indexes);
        if (!typed)
            return reportFailure(run.err, typed.failure());
        start = *typed;
    }
    // Every chosen sound gets the same change, in which only the loop start holds a value; the
    // other optional fields stay empty.
    return applyChanges(
        run, *chosen,
        saSameChanges(chosen->indexes, {0, std::nullopt, std::nullopt, start, std::nullopt}),
        u"Loop start"_s);
}

int runSaHeadroom(CommandRun &run) {
    const ResultOf<ChosenSounds> chosen = chosenSounds(run);
    if (!chosen)
        return reportFailure(run.err, chosen.failure());
    const ResultOf<int16_t> headroom = saHeadroomOf(run.invocation.value(u"--db"_s));
    if (!headroom)
        return reportFailure(run.err, headroom.failure());
    // Here the last field carries the value and the loop start stays empty. The fields are told
    // apart by position alone, so this list must follow the order of SaSoundChange's members.
    return applyChanges(
        run, *chosen,
        saSameChanges(chosen->indexes, {0, std::nullopt, std::nullopt, std::nullopt, *headroom}),
        u"Headroom"_s);
}

int runSaRestore(CommandRun &run) {
    const ResultOf<ChosenSounds> chosen = chosenSounds(run);
    if (!chosen)
        return reportFailure(run.err, chosen.failure());
    // The backup warning is not asked here: without a backup to restore from, the command already
    // fails at this step.
    const ResultOf<QString> backup = saBackupFolderOf(run);
    if (!backup)
        return reportFailure(run.err, backup.failure());
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    FileOps ops;
    return statusOf(run.err, restoreSaSounds(*run.saFolder, chosen->bank, prompter, chosen->indexes,
                                             *backup, ops));
}

int runSaImportAll(CommandRun &run) {
    const Invocation &given = run.invocation;
    const QString folder = given.argument(u"FOLDER"_s);
    const bool wholePak = given.has(u"--pak"_s);
    // The table requires one of --pak and --bank, so without --pak the bank number has been given.
    const ResultOf<int> chosen = wholePak ? saPakIndex(*run.saFolder, given.value(u"--pak"_s))
                                          : saBankNumber(*run.saFolder, given.value(u"--bank"_s));
    if (!chosen)
        return reportFailure(run.err, chosen.failure());
    CliPrompter prompter(run.err, given.has(u"--yes"_s));
    if (const Result accepted = backupWarningAccepted(prompter); !accepted)
        return reportFailure(run.err, accepted.failure());
    TerminalProgress progress(run.err);
    FileOps ops;
    // The flag that chose the lookup must choose the function too: *chosen is a pak's index in one
    // case and a bank's number in the other, and mixing them would address the wrong banks.
    const ResultOf<SaFolderImported> outcome =
        wholePak ? importSaPakFolder(*run.saFolder, *chosen, prompter, folder, ops, &progress)
                 : importSaFolder(*run.saFolder, *chosen, prompter, folder, ops, &progress);
    if (!outcome)
        return reportFailure(run.err, outcome.failure());
    writeText(run.out, saFolderImportSummary(*outcome, folder) + u'\n');
    return outputWritten(run.out, run.err);
}

// Asks no question and takes no --yes. With no pak named, the paks are rewritten one after another
// in the folder's order.
int runSaCompact(CommandRun &run) {
    SaFolder &folder = *run.saFolder;
    std::vector<int> paks;
    if (run.invocation.has(u"--pak"_s)) {
        const ResultOf<int> pak = saPakIndex(folder, run.invocation.value(u"--pak"_s));
        if (!pak)
            return reportFailure(run.err, pak.failure());
        paks.push_back(*pak);
    } else {
        for (int pak = 0; pak < int(folder.paks.size()); ++pak)
            paks.push_back(pak);
    }
    const NumberFormat format;
    FileOps ops;
    // A failure stops the loop, but the paks before it have already been rewritten and their lines
    // written.
    for (const int pak : paks) {
        TerminalProgress progress(run.err);
        progress.setItem(folder.paks[pak].name);
        const ResultOf<qint64> reclaimed = compactSaPak(folder, pak, ops, &progress);
        if (!reclaimed)
            return reportFailure(run.err, reclaimed.failure());
        writeText(run.out, folder.paks[pak].name + u'\t' +
                               format.grouped(*reclaimed, u" bytes reclaimed") + u'\n');
    }
    return outputWritten(run.out, run.err);
}

} // namespace sondrel
