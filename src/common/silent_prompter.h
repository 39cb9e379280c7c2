#pragma once

#include "common/prompter.h"

namespace sondrel {

// For work that fails without a word, such as the dialogs' previews: says nothing and answers
// every question No (or Cancel).
class SilentPrompter : public Prompter {
public:
    Answer question(MessageIcon, const QString &, QuestionButtons buttons, Answer) override {
        return buttons == QuestionButtons::YesNo ? Answer::No : Answer::Cancel;
    }
    void setBusy(bool) override {}
};

} // namespace sondrel
