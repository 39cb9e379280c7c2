/*
 * Runs the property commands with a context built from the window's parts and the list's
 * selection. While a command works, it reports each written sound through the context's callback,
 * which updates the list model and notes the index in changed; after the command returns, the
 * noted indexes go to refreshed in one call.
 */
#include "ui/property_command_runner.h"

#include "ui/play_commands.h"
#include "ui/sound_list_model.h"
#include "ui/sound_list_view.h"

#include <QAction>

#include <utility>

namespace sondrel {

PropertyCommandRunner::PropertyCommandRunner(
    Parts parts, std::function<void(const std::vector<int> &)> refreshed)
    : parts(parts), refreshed(std::move(refreshed)) {}

void PropertyCommandRunner::run(void (*command)(const PropertyCommandContext &)) {
    command(context());
    // The exchange empties changed before refreshed runs, so the next command starts with no
    // indexes left from this one.
    refreshed(std::exchange(changed, {}));
}

void PropertyCommandRunner::writeDraggedLoop(int index, const LoopChange &change) {
    // Holding the bank disables the commands, so ask first whether the command is offered.
    const bool offered =
        parts.loopCommand.isEnabled() && parts.list.selectedSounds() == std::vector<int>{index};
    // The hold lasts to the end of this block, so it covers the write, the refresh and the
    // restarted loop. Without it nothing is written.
    if (const auto hold = offered ? parts.state.session.tryHold() : std::nullopt) {
        writeLoopPoints(context(), change);
        refreshed(std::exchange(changed, {}));
        if (parts.state.LoopPlaying)
            parts.prompter.showFailure(parts.playback.playLoop(index, parts.plays.switches()));
    }
}

PropertyCommandContext PropertyCommandRunner::context() {
    return {parts.state,
            parts.memory,
            parts.playback,
            parts.prompter,
            parts.window,
            parts.list.selectedSounds(),
            [this](int index) {
                parts.model.soundChanged(index);
                changed.push_back(index);
            }};
}

} // namespace sondrel
