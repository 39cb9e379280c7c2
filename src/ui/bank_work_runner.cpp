#include "ui/bank_work_runner.h"

#include <QFileInfo>

namespace sondrel {

namespace {

// A rewrite of a data file larger than this runs off the window's thread, with a progress dialog.
constexpr qint64 LongRewriteBytes = 50LL * 1000 * 1000;

} // namespace

void BankWorkRunner::runLongWork(const BackgroundWork &work) {
    Q_ASSERT(session.busy());
    runInBackground(window, prompter, work);
}

bool BankWorkRunner::isLongRewrite() const {
    return QFileInfo(session.bank.rawPath).size() > LongRewriteBytes;
}

ResultOf<ChangeOutcome> BankWorkRunner::change(const Work<ResultOf<ChangeOutcome>> &work) {
    ResultOf<ChangeOutcome> outcome =
        isLongRewrite() ? inBackground(work) : work(session.bank, session.changes, prompter);
    if (outcome)
        prompter.showNotes(outcome->notes);
    prompter.showFailure(outcome);
    return outcome;
}

} // namespace sondrel
