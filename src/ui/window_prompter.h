#pragma once

#include "common/prompter.h"
#include "common/result.h"

namespace sondrel {

// The window's side of talking to the user: the core's questions, and the messages the window
// shows from what the core returned.
class WindowPrompter : public Prompter {
public:
    virtual void showMessage(MessageIcon icon, const QString &text) = 0;

    // The one place a failure reaches the user: once, with its icon; a No or a silent end shows
    // nothing, and a failure without a text shows "File error" rather than an empty box.
    void showFailure(const Failure &failure);
    void showFailure(const Result &result) {
        if (!result)
            showFailure(result.failure());
    }
    template <typename T> void showFailure(const ResultOf<T> &result) {
        if (!result)
            showFailure(result.failure());
    }
    void showNotes(const Notes &notes);
    // The notes of work that succeeded, or its failure.
    void showOutcome(const ResultOf<Notes> &outcome) {
        if (outcome)
            showNotes(*outcome);
        else
            showFailure(outcome.failure());
    }
};

} // namespace sondrel
