/*
 * Calls a palette dark when its window colour's lightness is below 128, halfway through 0 to 255,
 * and picks the warning red to match.
 */
#include "ui/theme_colours.h"

namespace sondrel {

bool isDark(const QPalette &palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor warningColour(const QPalette &palette) {
    return isDark(palette) ? QColor(0xff, 0x7a, 0x70) : QColor(0xc8, 0x3a, 0x32);
}

} // namespace sondrel
