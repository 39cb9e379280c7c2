#pragma once

#include "common/prompter.h"
#include "common/result.h"

#include <cstdio>

namespace sondrel {

// Questions go to standard error. Questions are answered Yes (or OK) with --yes, else
// No (or Cancel).
class CliPrompter : public Prompter {
public:
    CliPrompter(FILE *err, bool answerYes) : err(err), answerYes(answerYes) {}

    Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                    Answer defaultAnswer) override;
    void setBusy(bool) override {}

private:
    FILE *err;
    bool answerYes;
};

// The one place a failure reaches the command line's user: its text on standard error (nothing
// for a No), and the exit status 1 of a failure.
int reportFailure(FILE *err, const Failure &failure);
void printNotes(FILE *err, const Notes &notes);

} // namespace sondrel
