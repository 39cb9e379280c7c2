#include "ui/history_commands.h"

#include "edit/history_steps.h"
#include "store/history.h"
#include "ui/app_state.h"
#include "ui/bank_work_runner.h"
#include "ui/history_dialog.h"
#include "ui/window_prompter.h"

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

QString clearQuestion(const QString &sdtTitle) {
    return u"Do you want to clear the history of '"_s + sdtTitle +
           u"'? Its changes can then no longer be undone."_s;
}

} // namespace

HistoryCommands::HistoryCommands(Parts parts,
                                 std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged)
    : parts(parts), soundsChanged(std::move(soundsChanged)) {}

void HistoryCommands::showHistory() {
    HistoryDialog dialog(parts.window);
    const auto refresh = [&] {
        const SoundBank &bank = parts.state.session.bank;
        auto entries = readHistory(bank);
        if (!entries) {
            parts.prompter.showFailure(entries.failure());
            return false;
        }
        auto dropped = droppedChanges(bank);
        dialog.showHistory(*entries, dropped ? *dropped : 0, historyLimit(),
                           undoRefusal(bank, undoableChange(*entries), false));
        return true;
    };
    if (!refresh())
        return;
    dialog.goBack = [&](const QString &entryId) {
        soundsChanged(
            parts.work.change([&](SoundBank &bank, ChangeSession &session, Prompter &asker) {
                return undoBackToStep(bank, session, asker, entryId);
            }));
        if (!refresh())
            dialog.reject();
    };
    dialog.clear = [&] {
        const SoundBank &bank = parts.state.session.bank;
        if (parts.prompter.question(MessageIcon::Question, clearQuestion(bank.sdtTitle),
                                    QuestionButtons::YesNo, Answer::No) != Answer::Yes)
            return;
        parts.prompter.showFailure(clearHistory(bank));
        if (!refresh())
            dialog.reject();
    };
    dialog.exec();
}

} // namespace sondrel
