/*
 * Runs the backup wizard command for each game still flagged. Each flag is read when its game's
 * turn comes, and nothing here clears it.
 */
#include "settings/first_start.h"

namespace sondrel {

void runFirstStartCheck(const SettingsStore &settings,
                        const std::function<void(GameKind)> &runWizardCommand) {
    for (const GameKind game : {GameKind::Gta, GameKind::Gta2}) {
        if (settings.getNumber(settings::runWizardOf(game)) == 1)
            runWizardCommand(game);
    }
}

} // namespace sondrel
