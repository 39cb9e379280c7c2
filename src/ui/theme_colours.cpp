#include "ui/theme_colours.h"

#include <algorithm>
#include <cmath>

namespace sondrel {

namespace {

// What the web's accessibility rules ask of marks and large text against their background.
constexpr double leastMarkContrast = 3.0;

// Relative luminance, the channels weighed as the eye weighs them.
double luminance(const QColor &colour) {
    const auto linear = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrast(const QColor &a, const QColor &b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

} // namespace

bool isDark(const QPalette &palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor warningColour(const QPalette &palette) {
    return isDark(palette) ? QColor(0xff, 0x7a, 0x70) : QColor(0xc8, 0x3a, 0x32);
}

QColor markColour(const QPalette &palette) {
    const QColor base = palette.color(QPalette::Base);
    QColor mark = palette.color(QPalette::Highlight);
    // Lighter on a dark base, darker on a light one, a step at a time, keeping the hue.
    const int step = base.lightness() < 128 ? 8 : -8;
    for (int lightness = mark.lightness(); contrast(mark, base) < leastMarkContrast;) {
        lightness += step;
        if (lightness < 0 || lightness > 255)
            break;
        mark = QColor::fromHsl(mark.hslHue(), mark.hslSaturation(), lightness);
    }
    return mark.toRgb();
}

} // namespace sondrel
