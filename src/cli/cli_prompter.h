#pragma once

#include "common/prompter.h"

#include <cstdio>

namespace sondrel {

// Messages and questions go to standard error. Questions are answered Yes (or OK) with --yes, else
// No (or Cancel).
class CliPrompter : public Prompter {
public:
    CliPrompter(FILE *err, bool answerYes) : err(err), answerYes(answerYes) {}

    void message(MessageIcon icon, const QString &text) override;
    Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                    Answer defaultAnswer) override;
    void setBusy(bool) override {}

private:
    FILE *err;
    bool answerYes;
};

} // namespace sondrel
