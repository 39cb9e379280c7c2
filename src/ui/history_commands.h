#pragma once

#include "bank/san_andreas/sa_folder.h"
#include "store/bank_change.h"
#include "store/history.h"

#include <functional>

class QWidget;

namespace sondrel {

class BankWorkRunner;
class WindowPrompter;
struct AppState;

// The History dialog's commands: going back to before any change of the open bank (or San Andreas
// folder) in one change, and clearing its history.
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
    // The same for the open San Andreas folder; changed shows what going back changed.
    void showSaHistory(SaFolder &folder, const std::function<void()> &changed);

private:
    // The dialog of the subject's history, named title; goBack undoes back to an entry.
    void show(const HistorySubject &subject, const QString &title,
              const std::function<void(const QString &)> &goBack);

    Parts parts;
    std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged;
};

} // namespace sondrel
