/*
 * Answers the list, check, export and export-all commands for a San Andreas folder, and turns
 * typed bank numbers, sound numbers and pak names into checked positions. saBankNumber and
 * saPakIndex do that checking for the commands that change the folder as well, and chosenBanks
 * builds on both to apply --bank and --pak. Banks are counted from 0 and sounds from 1, so only a
 * sound number is lowered by one. Results go to run.out or into WAV files, refusals to run.err.
 */
#include "cli/cli_sa_commands.h"

#include "audio/sa_sound_wav.h"
#include "bank/san_andreas/sa_limits.h"
#include "bank/san_andreas/sa_texts.h"
#include "cli/cli_bank_commands.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"
#include "cli/terminal_progress.h"
#include "common/messages.h"
#include "edit/export_all.h"
#include "edit/sa_export_all.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// Named once so that has() and value() in chosenBanks ask for the same spelling, which must match
// the option's name in the command table.
const QString PakOption = u"--pak"_s;
const QString BankOption = u"--bank"_s;

// The sound BANK and N name.
ResultOf<std::pair<int, int>> chosenSound(const CommandRun &run) {
    const SaFolder &folder = *run.saFolder;
    const ResultOf<int> bank = saBankNumber(folder, run.invocation.argument(u"BANK"_s));
    if (!bank)
        return bank.failure();
    const QString text = run.invocation.argument(u"N"_s);
    bool ok = false;
    const int shown = text.toInt(&ok);
    const int count = int(folder.banks[*bank].sounds.size());
    // In a bank of 5 sounds, 5 gives index 4, while 0, 6 and text that is no number fall through
    // to the refusal.
    if (ok && shown >= 1 && shown <= count)
        return std::pair{*bank, shown - 1};
    return refusal(u"There is no sound "_s + text + u" in bank "_s + QString::number(*bank) +
                   (count == 0
                        ? u"; it holds no sound."_s
                        : u"; its sounds are numbered 1 to "_s + QString::number(count) + u"."_s));
}

} // namespace

ResultOf<int> saBankNumber(const SaFolder &folder, const QString &text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    // A bank number is a position already: with 3 banks, 0 to 2 pass unchanged. ok must be tested
    // because toInt gives 0 for text it cannot read, which would otherwise name bank 0.
    if (ok && number >= 0 && number < int(folder.banks.size()))
        return number;
    // A folder without banks gets wording of its own, since size() - 1 of an empty vector would
    // wrap round to a huge number.
    const QString numbers = folder.banks.empty() ? u"it places no bank"_s
                                                 : u"its banks are numbered 0 to "_s +
                                                       QString::number(folder.banks.size() - 1);
    return refusal(u"There is no bank "_s + text + u" in '"_s +
                   QDir::toNativeSeparators(folder.lookupPath) + u"'; "_s + numbers + u"."_s);
}

ResultOf<int> saPakIndex(const SaFolder &folder, const QString &name) {
    QStringList names;
    for (int i = 0; i < int(folder.paks.size()); ++i) {
        // Case is ignored and the first match wins. Names passed over are collected on the way, so
        // a loop that ends without a match has them all for the refusal.
        if (folder.paks[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
        names << folder.paks[i].name;
    }
    return refusal(u"There is no pak '"_s + name + u"' in '"_s +
                   QDir::toNativeSeparators(folder.pakNamesPath) + u"'; it names "_s +
                   names.join(u", "_s) + u"."_s);
}

ResultOf<std::vector<int>> chosenBanks(const CommandRun &run) {
    const SaFolder &folder = *run.saFolder;
    std::vector<int> banks;
    if (run.invocation.has(BankOption)) {
        const ResultOf<int> number = saBankNumber(folder, run.invocation.value(BankOption));
        if (!number)
            return number.failure();
        banks.push_back(*number);
    } else {
        // A bank's number serves below and in runSaList as its position in folder.banks, so the
        // two must agree.
        for (const SaBank &bank : folder.banks)
            banks.push_back(bank.number);
    }
    if (!run.invocation.has(PakOption))
        return banks;
    const ResultOf<int> pak = saPakIndex(folder, run.invocation.value(PakOption));
    if (!pak)
        return pak.failure();
    // Both options together give their overlap. If --bank names a bank of another pak, the list
    // becomes empty and still counts as a success: runSaList then writes no line.
    std::erase_if(banks, [&](int number) { return folder.banks[number].place.pak != *pak; });
    return banks;
}

int runSaList(CommandRun &run) {
    const ResultOf<std::vector<int>> banks = chosenBanks(run);
    if (!banks)
        return reportFailure(run.err, banks.failure());
    const NumberFormat format;
    for (int number : *banks) {
        const SaBank &bank = run.saFolder->banks[number];
        // The start shared by all lines of the bank; the sound number that follows is counted from
        // 1, as the N argument expects it.
        const QString lead =
            pakNameOf(*run.saFolder, bank) + u'\t' + QString::number(number) + u'\t';
        QString lines;
        for (int i = 0; i < int(bank.sounds.size()); ++i)
            lines += lead + QString::number(i + 1) + u'\t' +
                     saRowTexts(bank, i, format).join(u'\t') + u'\n';
        writeText(run.out, lines);
    }
    return outputWritten(run.out, run.err);
}

int runSaCheck(CommandRun &run) {
    const NumberFormat format;
    return writeFindings(run, checkSaFolder(*run.saFolder, format), format);
}

int runSaExport(CommandRun &run) {
    const ResultOf<std::pair<int, int>> sound = chosenSound(run);
    if (!sound)
        return reportFailure(run.err, sound.failure());
    const auto [bank, index] = *sound;
    // The table puts --loop and --smpl in one choice, so at most one of these two flags is set.
    return exitStatus(run.err, writeSaSoundWav(*run.saFolder, run.saFolder->banks[bank], index,
                                               run.invocation.argument(u"OUT.wav"_s),
                                               run.invocation.has(u"--loop"_s),
                                               run.invocation.has(u"--smpl"_s)));
}

int runSaExportAll(CommandRun &run) {
    // The table requires --pak or --bank for this form, so the every-bank case of chosenBanks does
    // not arise here.
    const ResultOf<std::vector<int>> banks = chosenBanks(run);
    if (!banks)
        return reportFailure(run.err, banks.failure());
    const QString folder = run.invocation.argument(u"FOLDER"_s);
    // mkpath also makes missing parent folders, and succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return reportFailure(run.err, {FailureKind::NotFound, cannotFindMessage(folder)});
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    // The lambda ends the life of the progress display before a failure or the summary is written.
    const ResultOf<int> written = [&] {
        TerminalProgress progress(run.err);
        return exportSaBanks(*run.saFolder, *banks, prompter, folder, progress,
                             run.invocation.has(u"--smpl"_s));
    }();
    if (!written)
        return reportFailure(run.err, written.failure());
    writeText(run.out, exportAllSummary(*written, folder) + u'\n');
    return ExitSuccess;
}

} // namespace sondrel
