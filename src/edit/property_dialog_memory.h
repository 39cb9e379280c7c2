#pragma once

namespace sondrel {

// What the pitch and variation dialogs remember from their last accepted run, for one run of the
// program.
struct PropertyDialogMemory {
    bool ConstantMode = true;
    // Kept in single precision: a typed 33.3 is remembered as 33.2999992.
    float ScalePercent = 100;
    bool ScaleVariation = true;
};

} // namespace sondrel
