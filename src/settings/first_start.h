#pragma once

#include "bank/game_rules.h"
#include "settings/settings_store.h"

#include <functional>

namespace sondrel {

// At the first start, runs the GTA and then the GTA2 backup wizard command, each while its
// first-start flag is exactly 1.
void runFirstStartCheck(const SettingsStore &settings,
                        const std::function<void(GameKind)> &runWizardCommand);

} // namespace sondrel
