/*
 * Keeps the main window's place between runs, stored in twips and used in pixels. Loading yields
 * each value separately, empty when missing or unusable; keptOnScreens then fits a rectangle to
 * the screens present.
 */
#include "settings/window_placement.h"

#include <algorithm>

namespace sondrel {

namespace {

std::optional<int> pixelsOf(const SettingsStore &settings, const settings::Key &key) {
    bool ok = false;
    const qlonglong twips = settings.get(key).trimmed().toLongLong(&ok);
    // Beyond what a window can be, a hand-edited value is ignored like text.
    constexpr qlonglong Limit = qlonglong(1) << 28;
    if (!ok || twips < -Limit || twips > Limit)
        return std::nullopt;
    // The limit checked above makes the narrowing to int lossless; the division drops any fraction
    // of a pixel.
    return static_cast<int>(twips / TwipsPerPixel);
}

} // namespace

WindowPlacement loadWindowPlacement(const SettingsStore &settings) {
    return {pixelsOf(settings, settings::WindowLeft), pixelsOf(settings, settings::WindowTop),
            pixelsOf(settings, settings::WindowWidth), pixelsOf(settings, settings::WindowHeight)};
}

QRect keptOnScreens(const QRect &place, const QList<QRect> &screens) {
    if (screens.isEmpty())
        return place;
    const auto distance = [&place](const QRect &screen) {
        // Squared distance between centres is enough for comparing; 64 bits keep the squares from
        // overflowing.
        const QPoint apart = screen.center() - place.center();
        return qint64(apart.x()) * apart.x() + qint64(apart.y()) * apart.y();
    };
    QRect nearest = screens.first();
    for (const QRect &screen : screens) {
        if (screen.contains(place))
            return place;
        // On a tie the earlier screen in the list stays chosen.
        if (distance(screen) < distance(nearest))
            nearest = screen;
    }
    // Shrinking to the screen first keeps each clamp's upper bound from falling below its lower
    // one.
    QRect kept(place.topLeft(), place.size().boundedTo(nearest.size()));
    // QRect's right edge is the last pixel inside, hence the + 1: on a screen from 0 to 1919, a
    // window 800 wide can start at 1120 at most.
    kept.moveLeft(std::clamp(kept.left(), nearest.left(), nearest.right() - kept.width() + 1));
    kept.moveTop(std::clamp(kept.top(), nearest.top(), nearest.bottom() - kept.height() + 1));
    return kept;
}

void saveWindowPlacement(SettingsStore &settings, const QRect &place, bool minimizedOrMaximized) {
    const settings::Key *keys[] = {&settings::WindowLeft, &settings::WindowTop,
                                   &settings::WindowWidth, &settings::WindowHeight};
    // A minimized or maximized window's rectangle is not worth restoring, so the keys are removed
    // and the next load finds no placement.
    if (minimizedOrMaximized) {
        for (const settings::Key *key : keys)
            settings.remove(*key);
        return;
    }
    const int values[] = {place.left(), place.top(), place.width(), place.height()};
    // Widened before multiplying, so the twips cannot overflow an int. The values must stay in the
    // order of the keys.
    for (int i = 0; i < 4; ++i)
        settings.save(*keys[i], QString::number(qlonglong(values[i]) * TwipsPerPixel));
}

} // namespace sondrel
