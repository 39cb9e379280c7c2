#pragma once

#include <QString>

namespace sondrel {

enum class MessageIcon { Critical, Exclamation, Question, Information };
enum class Answer { Yes, No, Ok, Cancel };
enum class QuestionButtons { YesNo, OkCancel };

// How the core talks to the user: message boxes in the window, standard error in the CLI, a
// script in tests.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void message(MessageIcon icon, const QString &text) = 0;
    virtual Answer question(MessageIcon icon, const QString &text, QuestionButtons buttons,
                            Answer defaultAnswer) = 0;
    virtual void setBusy(bool busy) = 0;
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
