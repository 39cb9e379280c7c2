#pragma once

#include "store/bank_change.h"

#include <functional>

class QWidget;

namespace sondrel {

class BankWorkRunner;
class WindowPrompter;
struct AppState;

// The History dialog's commands: going back to before any change of the open bank in one change,
// and clearing the bank's history.
class HistoryCommands {
public:
    struct Parts {
        AppState &state;
        WindowPrompter &prompter;
        BankWorkRunner &work;
        QWidget *window;
    };

    // soundsChanged refreshes the rows and panels a change touched.
    HistoryCommands(Parts parts,
                    std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged);

    void showHistory();

private:
    Parts parts;
    std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged;
};

} // namespace sondrel
