#pragma once

#include <cstdint>

namespace sondrel {

// Values a property dialog is previewing; neutral when nothing is overridden.
struct PreviewOverrides {
    int32_t rateOverride = 0;       // below 1: the record's rate
    int32_t variationOffset = 0;    // added to the record's rate while rateOverride is neutral
    int32_t loopStartOverride = -1; // negative: the record's loop points
    int32_t loopEndOverride = -1;   // -1: the end of the sound; read only with loopStartOverride
};

} // namespace sondrel
