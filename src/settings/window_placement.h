#pragma once

#include "settings/settings_store.h"

#include <QRect>

#include <optional>

namespace sondrel {

// The main window's stored edges and size, in device-independent pixels; each one that is
// missing (or not a number) is not applied.
struct WindowPlacement {
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
};

// Placement keys hold twips: 15 to a device-independent pixel.
constexpr int TwipsPerPixel = 15;

WindowPlacement loadWindowPlacement(const SettingsStore &settings);
// Stores the frame's placement, or removes the four keys when the window is minimized or
// maximized.
void saveWindowPlacement(SettingsStore &settings, const QRect &frame, bool minimizedOrMaximized);

} // namespace sondrel
