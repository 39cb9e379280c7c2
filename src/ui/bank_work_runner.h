#pragma once

#include "store/bank_change.h"
#include "store/bank_session.h"
#include "ui/long_work.h"
#include "ui/window_prompter.h"

#include <functional>
#include <optional>

class QWidget;

namespace sondrel {

// Runs the window's work on the open bank: a small change in place, a rewrite of a large data
// file and whole-bank work off the window's thread with the progress dialog. The command that
// asks holds the bank, so the commands stay disabled and the watches wait meanwhile.
class BankWorkRunner {
public:
    template <typename Outcome>
    using Work = std::function<Outcome(SoundBank &, ChangeSession &, Prompter &)>;

    // showStatus puts a short note into the window's status bar.
    BankWorkRunner(BankSession &session, WindowPrompter &prompter, QWidget *window,
                   std::function<void(const QString &)> showStatus)
        : session(session), prompter(prompter), window(window), showStatus(std::move(showStatus)) {}

    // A change of the bank: off the window's thread when it rewrites a large data file. Its notes
    // and failure are shown.
    ResultOf<ChangeOutcome> change(const Work<ResultOf<ChangeOutcome>> &work);
    // A rewrite of the open bank's data file would take long enough to run as long work.
    bool isLongRewrite() const;
    // The work changes copies, so the list paints from records that stay put until it has ended.
    template <typename Outcome> Outcome inBackground(const Work<Outcome> &work);
    // True when the user cancelled it.
    bool runLongWork(const BackgroundWork &work);
    // Says so when the user's Cancel stopped the work before it changed anything.
    void noteCancel(bool cancelRequested, const Result &outcome);

private:
    BankSession &session;
    WindowPrompter &prompter;
    QWidget *window;
    std::function<void(const QString &)> showStatus;
};

template <typename Outcome> Outcome BankWorkRunner::inBackground(const Work<Outcome> &work) {
    SoundBank bank = session.bank;
    ChangeSession changes = session.changes;
    std::optional<Outcome> outcome;
    const bool cancelRequested = runLongWork([&](Prompter &workPrompter, Progress &progress) {
        changes.progress = &progress;
        outcome = work(bank, changes, workPrompter);
    });
    changes.progress = nullptr;
    session.bank = std::move(bank);
    session.changes = changes;
    noteCancel(cancelRequested, outcome->result());
    return std::move(*outcome);
}

} // namespace sondrel
