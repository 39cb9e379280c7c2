#pragma once

#include "bank/game_rules.h"

namespace sondrel {

// Which sound commands the selection, the game and an external edit allow.
struct SoundCommandState {
    bool play = false; // Play and Play Loop
    bool exportSound = false;
    bool importSound = false; // Import and Open (the external edit)
    bool clear = false;       // Clear and Pitch
    bool variation = false;
    bool loopPoints = false;
    bool restore = false;
    bool operator==(const SoundCommandState &) const = default;
};

SoundCommandState commandStateFor(int selectedCount, GameKind kind, bool externalEditing);

// Whether a file may replace one sound of the bank, by Import or by a drop.
bool mayImport(GameKind kind, bool externalEditing);

} // namespace sondrel
