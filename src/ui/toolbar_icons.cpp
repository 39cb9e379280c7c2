/*
 * Makes an icon from an SVG resource by replacing colour names in its text. toolbarIcon() reads
 * the file and has coloured() produce a normal and a disabled copy; the engine keeps both and
 * renders one whenever a button paints. The colours are fixed at that moment, so a changed palette
 * needs a new icon.
 */
#include "ui/toolbar_icons.h"

#include "ui/theme_colours.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

// The colours the pictures are drawn with, replaced by the palette's.
constexpr auto InkToken = "currentColor"_L1;
// Matched letter for letter, case included; a picture that writes the colour another way keeps it.
constexpr auto AccentToken = "#2f80ed"_L1;
constexpr auto WarningToken = "#d9534f"_L1;

// Faded as well as grey, so a disabled button cannot be taken for an enabled one.
constexpr qreal DisabledOpacity = 0.45;

// The text comes by value, so the replacements work on a copy. QColor::name() gives #rrggbb, which
// leaves out alpha.
QByteArray coloured(QString svg, const QColor &ink, const QColor &accent, const QColor &warning) {
    svg.replace(InkToken, ink.name()).replace(AccentToken, accent.name());
    svg.replace(WarningToken, warning.name());
    return svg.toUtf8();
}

// Draws the pictures at whatever size and scale a button asks for, so they stay sharp.
class ToolbarIconEngine : public QIconEngine {
public:
    ToolbarIconEngine(const QByteArray &normal, const QByteArray &disabled)
        : normalSvg(normal), disabledSvg(disabled) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override {
        QSvgRenderer renderer(mode == QIcon::Disabled ? disabledSvg : normalSvg);
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(painter->opacity() * DisabledOpacity);
        renderer.render(painter, QRectF(rect));
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // A size of 24 by 24 at scale 2 gives 48 by 48 pixels, which the ratio set below makes
        // cover 24 by 24 when drawn.
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is changed and returned.
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(), pixmap.size()), mode, state);
        }
        // Set only after painting: with the ratio in place earlier, a rectangle of pixmap.size()
        // would reach beyond the pixmap.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QIconEngine *clone() const override { return new ToolbarIconEngine(normalSvg, disabledSvg); }

private:
    QByteArray normalSvg;
    QByteArray disabledSvg;
};

} // namespace

QIcon toolbarIcon(const QString &imageKey, const QPalette &palette) {
    QFile file(u":/icons/"_s + imageKey + u".svg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString svg = QString::fromUtf8(file.readAll());
    const bool dark = isDark(palette);
    const QColor ink = palette.color(QPalette::Active, QPalette::ButtonText);
    const QColor accent = dark ? QColor(0x6f, 0xb1, 0xff) : QColor(0x1f, 0x6f, 0xd1);
    const QColor warning = warningColour(palette);
    const QColor grey = palette.color(QPalette::Disabled, QPalette::ButtonText);
    // QIcon takes ownership of the engine. Passing grey for all three colours leaves the disabled
    // picture without accents.
    return QIcon(new ToolbarIconEngine(coloured(svg, ink, accent, warning),
                                       coloured(svg, grey, grey, grey)));
}

} // namespace sondrel
