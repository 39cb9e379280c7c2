#pragma once

#include "edit/loop_rules.h"
#include "edit/property_dialog_memory.h"
#include "ui/property_commands.h"

#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace sondrel {

class PlayCommands;
class SoundListModel;
class SoundListView;

// Runs Pitch, Pitch Variation Range and Loop Points over the list's selection, and writes the loop
// points dragged on the waveform as the Loop Points dialog's OK would; the rows written are
// refreshed as each returns.
class PropertyCommandRunner {
public:
    struct Parts {
        AppState &state;
        PropertyDialogMemory &memory;
        Playback &playback;
        WindowPrompter &prompter;
        QWidget *window;
        SoundListView &list;
        SoundListModel &model;
        // Loop Points, whose state says whether a drag may write.
        const QAction &loopCommand;
        PlayCommands &plays;
    };

    // refreshed follows the rows of the sounds a command wrote.
    PropertyCommandRunner(Parts parts, std::function<void(const std::vector<int> &)> refreshed);

    void run(void (*command)(const PropertyCommandContext &));
    // A looping sound plays on with the points written.
    void writeDraggedLoop(int index, const LoopChange &change);

private:
    PropertyCommandContext context();

    Parts parts;
    std::function<void(const std::vector<int> &)> refreshed;
    // The sounds the running command changed so far.
    std::vector<int> changed;
};

} // namespace sondrel
