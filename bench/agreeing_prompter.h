#pragma once

#include "common/prompter.h"

namespace sondrel {

// Answers every question Yes or OK and shows nothing, so a benchmark measures only the work.
class AgreeingPrompter : public Prompter {
public:
    Answer question(MessageIcon, const QString &, QuestionButtons buttons, Answer) override {
        return buttons == QuestionButtons::YesNo ? Answer::Yes : Answer::Ok;
    }
    void setBusy(bool) override {}
};

} // namespace sondrel
