/*
 * Shows a change history and steps back or forth in it, for a bank and a San Andreas folder alike.
 * targetOf hides which of the two is open, so the rest of the code works on a HistoryTarget alone.
 * Undo and redo follow one path: read the history, ask undoRefusal whether the step is possible,
 * put the question, then let the target do the work. A No ends with ExitFailure and leaves
 * everything unchanged.
 */
#include "cli/cli_history_commands.h"

#include "bank/sound_bank.h"
#include "cli/cli_output.h"
#include "cli/cli_prompter.h"
#include "cli/invocation.h"
#include "edit/history_steps.h"
#include "store/history.h"
#include "store/sa_history.h"

#include <functional>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// What the commands work on: a bank, or a San Andreas folder.
struct HistoryTarget {
    // subject finds the history to read, step undoes or redoes one change, and backTo undoes from
    // the given entry on.
    HistorySubject subject;
    std::function<Result(Prompter &, bool redo)> step;
    std::function<Result(Prompter &, const QString &entryId)> backTo;
};

// The functions returned capture run by reference, so the target must not outlive it. Without a
// San Andreas folder, run.bank must be set.
HistoryTarget targetOf(CommandRun &run) {
    if (run.saFolder)
        return {saHistorySubject(*run.saFolder),
                [&run](Prompter &prompter, bool redo) {
                    return undoSaStep(*run.saFolder, prompter, redo);
                },
                [&run](Prompter &prompter, const QString &entryId) {
                    return undoSaBackToStep(*run.saFolder, prompter, entryId);
                }};
    return {historySubjectOf(*run.bank),
            [&run](Prompter &prompter, bool redo) {
                // Each call gets a fresh session, and result() reduces the outcome to the plain
                // Result that both kinds of target return.
                ChangeSession session;
                return undoStep(*run.bank, session, prompter, redo).result();
            },
            [&run](Prompter &prompter, const QString &entryId) {
                ChangeSession session;
                return undoBackToStep(*run.bank, session, prompter, entryId).result();
            }};
}

// No is the default answer, and anything but Yes counts as a refusal.
bool confirmed(Prompter &prompter, const QString &question) {
    return prompter.question(MessageIcon::Question, question, QuestionButtons::YesNo, Answer::No) ==
           Answer::Yes;
}

int runStep(CommandRun &run, bool redo) {
    const HistoryTarget target = targetOf(run);
    auto entries = readHistory(target.subject);
    if (!entries)
        return exitStatus(run.err, entries.result());
    const auto entry = redo ? redoableChange(*entries) : undoableChange(*entries);
    // This check must come before entry->name is read below, since there may be no change to undo
    // or redo. The local refusal hides the function of that name, hence the qualified call.
    if (const QString refusal = undoRefusal(target.subject, entry, redo); !refusal.isEmpty())
        return exitStatus(run.err, Result(sondrel::refusal(refusal)));
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    if (!confirmed(prompter, (redo ? u"Do you want to redo "_s : u"Do you want to undo "_s) +
                                 entry->name + u'?'))
        return ExitFailure;
    return exitStatus(run.err, target.step(prompter, redo));
}

// Undoes change N of the history and every later one.
int runUndoTo(CommandRun &run, int number) {
    const HistoryTarget target = targetOf(run);
    auto entries = readHistory(target.subject);
    if (!entries)
        return exitStatus(run.err, entries.result());
    // Numbers count from 1, as runHistory prints them, so change 3 is entries[2]. The code relies
    // on number being at least 1, because number - 1 becomes an unsigned index.
    if (number > int(entries->size()))
        return exitStatus(run.err, Result(refusal(u"The "_s + target.subject.noun +
                                                  u"'s history has no change "_s +
                                                  QString::number(number) + u'.')));
    const HistoryEntry &entry = (*entries)[size_t(number - 1)];
    // The refusal is asked about the change that can be undone now, not about change N, because
    // undoing back to N has to start there.
    if (const QString refused = undoRefusal(target.subject, undoableChange(*entries), false);
        !refused.isEmpty())
        return exitStatus(run.err, Result(refusal(refused)));
    // Counts what else the answer will undo. With 5 entries and number 3, the search covers
    // entries[3] and entries[4]; if one of them is already undone, the question speaks of one
    // change after it.
    const auto later = std::count_if(entries->begin() + number, entries->end(),
                                     [](const HistoryEntry &e) { return !e.undone; });
    const QString question =
        u"Do you want to undo "_s + entry.name +
        (later == 0   ? QString()
         : later == 1 ? u" and the change after it"_s
                      : u" and the "_s + QString::number(later) + u" changes after it"_s) +
        u'?';
    CliPrompter prompter(run.err, run.invocation.has(u"--yes"_s));
    // An entry that is already undone skips the question, and backTo alone decides the result.
    if (!entry.undone && !confirmed(prompter, question))
        return ExitFailure;
    return exitStatus(run.err, target.backTo(prompter, entry.id));
}

} // namespace

int runHistory(CommandRun &run) {
    auto entries = readHistory(targetOf(run).subject);
    if (!entries)
        return exitStatus(run.err, entries.result());
    // The test compares before it decrements, so the unsigned index stops at 0 instead of
    // wrapping. Three entries are printed as 3, 2, 1.
    for (size_t i = entries->size(); i-- > 0;) {
        const HistoryEntry &entry = (*entries)[i];
        writeText(run.out, QString::number(i + 1) + u'\t' +
                               entry.time.toUTC().toString(Qt::ISODate) + u'\t' + entry.name +
                               (entry.undone ? u"\t(undone)"_s : QString()) + u'\n');
    }
    return ExitSuccess;
}

int runUndo(CommandRun &run) {
    if (run.invocation.has(u"--to"_s))
        return runUndoTo(run, run.invocation.number(u"--to"_s));
    return runStep(run, false);
}

int runRedo(CommandRun &run) {
    return runStep(run, true);
}

} // namespace sondrel
