#include "ui/command_state.h"

namespace sondrel {

SoundCommandState commandStateFor(int selectedCount, GameKind kind, bool externalEditing) {
    SoundCommandState state;
    if (selectedCount == 0)
        return state;
    const bool one = selectedCount == 1;
    state.play = true;
    state.exportSound = one;
    state.importSound = one && mayImport(kind, externalEditing);
    if (externalEditing)
        return state;
    state.clear = true;
    state.variation = kind == GameKind::Gta2;
    state.loopPoints = kind == GameKind::Gta2 || kind == GameKind::Gta3;
    state.restore = true;
    return state;
}

bool mayImport(GameKind kind, bool externalEditing) {
    // Every game's sounds take a file one at a time, GTA3's as GTA2's.
    return kind != GameKind::None && !externalEditing;
}

} // namespace sondrel
