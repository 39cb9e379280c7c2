#include "ui/bank_work_runner.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// A rewrite of a data file larger than this runs off the window's thread, with a progress dialog.
constexpr qint64 LongRewriteBytes = 50LL * 1000 * 1000;

} // namespace

bool BankWorkRunner::runLongWork(const BackgroundWork &work) {
    Q_ASSERT(session.busy());
    return runInBackground(window, prompter, work);
}

void BankWorkRunner::noteCancel(bool cancelRequested, const Result &outcome) {
    // A Cancel pressed as the work passed the point of no return lets it finish.
    if (cancelRequested && !outcome && outcome.failure().kind == FailureKind::Cancelled)
        showStatus(u"Cancelled: nothing was changed."_s);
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
