#pragma once

#include "common/message_icon.h"

#include <QString>

#include <optional>

namespace sondrel {

enum class Answer { Yes, No, Ok, Cancel };
enum class QuestionButtons { YesNo, OkCancel, YesNoCancel };

// Whether a sound file of another format is to be converted; the window also offers rates to
// resample to, the sound's own first.
struct ConvertQuestion {
    QString text;
    int soundRate = 0;
    int fileRate = 0;
    std::optional<int> requestedRate; // asked for beforehand (the command line's --rate)
};

struct ConvertAnswer {
    Answer answer = Answer::No;
    int rate = 0; // the file's rate keeps it
};

// How the core asks the user: message boxes in the window, standard error in the CLI, a script
// in tests. Failures and notes are returned, and each front end shows them.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                            Answer defaultAnswer) = 0;
    virtual void setBusy(bool busy) = 0;
    // A Yes/No question that keeps the rate asked for beforehand, or the file's.
    virtual ConvertAnswer askConvert(const ConvertQuestion &convert) {
        return {question(MessageIcon::Question, convert.text, QuestionButtons::YesNo, Answer::Yes),
                convert.requestedRate.value_or(convert.fileRate)};
    }
};

// Shows the busy pointer for a scope; end() removes it early, before a message or question on the
// way, and start() shows it again.
class BusyPointer {
public:
    explicit BusyPointer(Prompter &prompter) : prompter(prompter) { start(); }
    ~BusyPointer() { end(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

    void start() {
        if (!active)
            prompter.setBusy(true);
        active = true;
    }
    void end() {
        if (active)
            prompter.setBusy(false);
        active = false;
    }

private:
    Prompter &prompter;
    bool active = false;
};

} // namespace sondrel
