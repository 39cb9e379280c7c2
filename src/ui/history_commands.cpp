/*
 * Joins the history store to the history dialog for both a bank and a San Andreas folder. Each
 * public method hands show a subject, a title and a function that undoes back to an entry; show
 * reads the history, fills the dialog and refills it after each action. The dialog runs modally
 * inside show, so its callbacks can refer to locals and arguments by reference.
 */
#include "ui/history_commands.h"

#include "edit/history_steps.h"
#include "store/history.h"
#include "store/sa_history.h"
#include "ui/app_state.h"
#include "ui/bank_work_runner.h"
#include "ui/history_dialog.h"
#include "ui/window_prompter.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString clearQuestion(const QString &title) {
    return u"Do you want to clear the history of '"_s + title +
           u"'? Its changes can then no longer be undone."_s;
}

} // namespace

HistoryCommands::HistoryCommands(Parts parts,
                                 std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged)
    : parts(parts), soundsChanged(std::move(soundsChanged)) {}

void HistoryCommands::showHistory() {
    const SoundBank &bank = parts.state.session.bank;
    show(historySubjectOf(bank), bank.sdtTitle, [this](const QString &entryId) {
        soundsChanged(
            parts.work.change([&](SoundBank &open, ChangeSession &session, Prompter &asker) {
                return undoBackToStep(open, session, asker, entryId);
            }));
    });
}

void HistoryCommands::showSaHistory(SaFolder &folder, const std::function<void()> &changed) {
    show(saHistorySubject(folder), QFileInfo(folder.audioPath).fileName(),
         [&](const QString &entryId) {
             // Stays empty unless the work sets it, and then there is no result to report.
             std::optional<Result> undone;
             parts.work.runLongWork([&](Prompter &asker, Progress &progress) {
                 undone = undoSaBackToStep(folder, asker, entryId, &progress);
             });
             if (undone)
                 parts.prompter.showFailure(*undone);
             // Runs whatever the undo returned, so the caller refreshes after a failure too.
             changed();
         });
}

void HistoryCommands::show(const HistorySubject &subject, const QString &title,
                           const std::function<void(const QString &)> &goBack) {
    HistoryDialog dialog(parts.window);
    // Returns false once a failed read has been reported. The first call then keeps the dialog
    // from opening; later calls close it rather than leave outdated rows on show.
    const auto refresh = [&] {
        auto entries = readHistory(subject);
        if (!entries) {
            parts.prompter.showFailure(entries.failure());
            return false;
        }
        // A failure to count the dropped changes is not reported: the count becomes 0 and the
        // history is still shown.
        auto dropped = droppedChanges(subject);
        dialog.showHistory(*entries, dropped ? *dropped : 0, historyLimit(),
                           undoRefusal(subject, undoableChange(*entries), false));
        return true;
    };
    if (!refresh())
        return;
    dialog.goBack = [&](const QString &entryId) {
        goBack(entryId);
        if (!refresh())
            dialog.reject();
    };
    dialog.clear = [&] {
        // Any answer but Yes leaves the history as it is.
        if (parts.prompter.question(MessageIcon::Question, clearQuestion(title),
                                    QuestionButtons::YesNo, Answer::No) != Answer::Yes)
            return;
        parts.prompter.showFailure(clearHistory(subject));
        if (!refresh())
            dialog.reject();
    };
    dialog.exec();
}

} // namespace sondrel
