#include "settings/window_placement.h"

namespace sondrel {

namespace {

std::optional<int> pixelsOf(const SettingsStore &settings, const settings::Key &key) {
    bool ok = false;
    const qlonglong twips = settings.get(key).trimmed().toLongLong(&ok);
    // Beyond what a window can be, a hand-edited value is ignored like text.
    constexpr qlonglong Limit = qlonglong(1) << 28;
    if (!ok || twips < -Limit || twips > Limit)
        return std::nullopt;
    return static_cast<int>(twips / TwipsPerPixel);
}

} // namespace

WindowPlacement loadWindowPlacement(const SettingsStore &settings) {
    return {pixelsOf(settings, settings::WindowLeft), pixelsOf(settings, settings::WindowTop),
            pixelsOf(settings, settings::WindowWidth), pixelsOf(settings, settings::WindowHeight)};
}

void saveWindowPlacement(SettingsStore &settings, const QRect &frame, bool minimizedOrMaximized) {
    const settings::Key *keys[] = {&settings::WindowLeft, &settings::WindowTop,
                                   &settings::WindowWidth, &settings::WindowHeight};
    if (minimizedOrMaximized) {
        for (const settings::Key *key : keys)
            settings.remove(*key);
        return;
    }
    const int values[] = {frame.left(), frame.top(), frame.width(), frame.height()};
    for (int i = 0; i < 4; ++i)
        settings.save(*keys[i], QString::number(qlonglong(values[i]) * TwipsPerPixel));
}

} // namespace sondrel
