/*
 * Renders toolbar icons to small images and judges them by measured ink rather than by stored
 * reference pictures, so the checks are on relations between coverage, colour and lightness. The
 * drawing tests build a palette with paletteOf, hand it to toolbarIcon and measure the result with
 * inkOf; the unknown-key test only asks whether the icon is null.
 */
#include "ui/toolbar_icons.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sondrel;

namespace {

struct Ink {
    double alpha = 0;     // total coverage
    int saturated = 0;    // pixels in colour rather than grey
    double lightness = 0; // mean lightness of the drawn pixels
};

Ink inkOf(const QIcon &icon, QIcon::Mode mode) {
    const QImage image = icon.pixmap(QSize(32, 32), mode).toImage();
    Ink ink;
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Empty background must stay out of the lightness mean, or a sparse icon would measure
            // as its background.
            if (colour.alpha() == 0)
                continue;
            ink.alpha += colour.alphaF();
            // Adds 1 or 0. Both values run from 0 to 255, so a pure grey, whose saturation is 0,
            // and a mostly transparent edge pixel do not count.
            ink.saturated += colour.hslSaturation() > 100 && colour.alpha() > 128;
            ink.lightness += colour.lightness();
            ++drawn;
        }
    }
    // An image with nothing drawn keeps a lightness of 0 instead of dividing by zero.
    if (drawn > 0)
        ink.lightness /= drawn;
    return ink;
}

QPalette paletteOf(QColor window, QColor text, QColor disabledText) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::ButtonText, text);
    // The call without a group sets the colour for every group, Disabled included, so this one has
    // to come after it.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return palette;
}

TEST(ToolbarIcons, DisabledPicturesAreGreyAndFaded) {
    const QPalette light = paletteOf(Qt::white, Qt::black, QColor(150, 150, 150));
    for (const QString &key : {u"clear"_s, u"variation"_s, u"looppos"_s, u"play"_s}) {
        const QIcon icon = toolbarIcon(key, light);
        ASSERT_FALSE(icon.isNull()) << key.toStdString();
        const Ink normal = inkOf(icon, QIcon::Normal);
        const Ink disabled = inkOf(icon, QIcon::Disabled);
        EXPECT_GT(normal.saturated, 0) << key.toStdString();
        EXPECT_EQ(disabled.saturated, 0) << key.toStdString();
        // A normal coverage of 200, for example, requires a disabled coverage below 120.
        EXPECT_LT(disabled.alpha, normal.alpha * 0.6) << key.toStdString();
    }
}

TEST(ToolbarIcons, TheInkFollowsALightOrDarkTheme) {
    const QPalette light = paletteOf(Qt::white, Qt::black, Qt::gray);
    const QPalette dark = paletteOf(QColor(30, 30, 30), QColor(235, 235, 235), Qt::gray);
    const Ink onLight = inkOf(toolbarIcon(u"open"_s, light), QIcon::Normal);
    const Ink onDark = inkOf(toolbarIcon(u"open"_s, dark), QIcon::Normal);
    EXPECT_LT(onLight.lightness, 110);
    EXPECT_GT(onDark.lightness, 150);
}

TEST(ToolbarIcons, AnUnknownKeyHasNoPicture) {
    EXPECT_TRUE(toolbarIcon(u"nothing"_s, QPalette()).isNull());
}

} // namespace
