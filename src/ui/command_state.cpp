#include "ui/command_state.h"

namespace sondrel {

SoundCommandState commandStateFor(int selectedCount, GameKind kind, bool externalEditing) {
    SoundCommandState state;
    if (selectedCount == 0)
        return state;
    const bool one = selectedCount == 1;
    state.play = true;
    state.exportSound = one;
    if (externalEditing)
        return state;
    // GTA3 sounds are not imported or edited one by one, but can be cleared, repitched,
    // given loop points and restored like several.
    state.importSound = one && kind != GameKind::Gta3;
    state.clear = true;
    state.variation = kind == GameKind::Gta2;
    state.loopPoints = kind == GameKind::Gta2 || kind == GameKind::Gta3;
    state.restore = true;
    return state;
}

} // namespace sondrel
