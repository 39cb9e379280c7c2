/*
 * Prints a bank's history and steps it back or forward. Undo and redo share one path: read the
 * entries, pick one, stop on a refusal, ask, then call undoStep. A refusal or a No returns before
 * that last call.
 */
#include "cli/cli_history_commands.h"

#include "bank/sound_bank.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"
#include "edit/history_steps.h"
#include "store/history.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

int runStep(CommandRun &run, bool redo) {
    auto entries = readHistory(*run.bank);
    if (!entries)
        return exitStatus(run.err, entries.result());
    const auto entry = redo ? redoableChange(*entries) : undoableChange(*entries);
    // This test must stay ahead of the question, which dereferences entry: only an empty refusal
    // lets the code go on to entry->name.
    if (const QString refusal = undoRefusal(*run.bank, entry, redo); !refusal.isEmpty())
        return exitStatus(run.err, Result(sondrel::refusal(refusal)));
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    const QString question =
        (redo ? u"Do you want to redo "_s : u"Do you want to undo "_s) + entry->name + u'?';
    if (prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::No) !=
        Answer::Yes)
        return ExitFailure;
    ChangeSession session;
    return exitStatus(run.err, undoStep(*run.bank, session, prompter, redo));
}

} // namespace

int runHistory(CommandRun &run) {
    auto entries = readHistory(*run.bank);
    if (!entries)
        return exitStatus(run.err, entries.result());
    // The index is tested before it is decremented, so the unsigned value never wraps inside the
    // loop. Three entries are numbered 3, 2, 1; an empty history prints nothing and still
    // succeeds.
    for (size_t i = entries->size(); i-- > 0;) {
        const HistoryEntry &entry = (*entries)[i];
        writeText(run.out, QString::number(i + 1) + u'\t' +
                               entry.time.toUTC().toString(Qt::ISODate) + u'\t' + entry.name +
                               (entry.undone ? u"\t(undone)"_s : QString()) + u'\n');
    }
    return ExitSuccess;
}

int runUndo(CommandRun &run) {
    return runStep(run, false);
}

int runRedo(CommandRun &run) {
    return runStep(run, true);
}

} // namespace sondrel
