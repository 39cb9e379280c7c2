#pragma once

#include "settings/settings_store.h"

#include <QList>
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
// The place moved, and if need be shrunk, to lie wholly on the screen nearest to it: a place saved
// on a lost monitor or at another scale comes back in view.
QRect keptOnScreens(const QRect &place, const QList<QRect> &screens);
// Stores the window's normal placement without its frame, or removes the four keys when the window
// is minimized or maximized.
void saveWindowPlacement(SettingsStore &settings, const QRect &place, bool minimizedOrMaximized);

} // namespace sondrel
