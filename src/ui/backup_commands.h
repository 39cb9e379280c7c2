#pragma once

#include "backup/backup_texts.h"
#include "store/bank_change.h"

#include <functional>

class QWidget;

namespace sondrel {

class BankWorkRunner;
class Playback;
class SoundListView;
class WindowPrompter;
struct AppState;

// The commands that copy a game's sounds to its backup and back: the backup wizards, Restore
// and Restore All.
class BackupCommands {
public:
    struct Parts {
        AppState &state;
        WindowPrompter &prompter;
        BankWorkRunner &work;
        SoundListView &list;
        Playback &playback;
        QWidget *window;
    };

    // soundsChanged refreshes the rows and panels a change touched; reopen reads the whole bank
    // again after Restore All replaced it.
    BackupCommands(Parts parts, std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged,
                   std::function<void()> reopen);

    void runWizard(WizardGame game);
    void restoreSelected();
    void restoreAllSounds();

private:
    Parts parts;
    std::function<void(const ResultOf<ChangeOutcome> &)> soundsChanged;
    std::function<void()> reopen;
};

} // namespace sondrel
