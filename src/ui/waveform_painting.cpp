/*
 * Draws sound samples and their time scale into bands of a widget. The viewport says which frame
 * is at the left and how many frames a pixel covers; the ruler and the wave both read it, so they
 * line up when given the same one. Zoomed in below one frame per pixel, the wave is a line through
 * single samples; otherwise it is built of columns. The loop seam has its own fixed scale and uses
 * the sample line for both its halves.
 */
#include "ui/waveform_painting.h"

#include "ui/theme_colours.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace sondrel {

namespace {

// Shown on each side of the seam, so the picture covers twice this.
constexpr int SeamMilliseconds = 20;
// Ruler labels stay at least this far apart.
constexpr int LeastTickSpacing = 90;

// 1, 2 or 5 times a power of ten milliseconds, the smallest that keeps labels apart.
double tickMilliseconds(double millisecondsPerPixel) {
    const double least = millisecondsPerPixel * LeastTickSpacing;
    double step = std::pow(10.0, std::floor(std::log10(least)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (step * factor >= least)
            return step * factor;
    }
    // Reached only if rounding in the logarithm leaves even the factor 10 just short.
    return step * 10;
}

QString millisecondsText(double milliseconds, double step) {
    // Just enough decimals to tell neighbouring ticks apart, three at most: a step of 50 needs
    // none, 0.5 one and 0.02 two.
    const int decimals = step >= 1 ? 0 : std::min(3, int(std::ceil(-std::log10(step))));
    return QLocale().toString(milliseconds, 'f', decimals) + QStringLiteral(" ms");
}

// The samples of frames [first, first + count) as one summed line across the band's width.
void paintSampleLine(QPainter &painter, const QRectF &band, const SoundSamples &samples,
                     double first, double framesPerPixel, const QColor &colour) {
    // The range is cut to the frames that exist, so first may be negative or the band may run past
    // the sound's end. The extra frame carries the line over the right edge instead of stopping
    // short of it.
    const auto from = std::max<int64_t>(0, int64_t(std::floor(first)));
    const int64_t to = std::min<int64_t>(
        samples.frames(), int64_t(std::ceil(first + band.width() * framesPerPixel)) + 1);
    if (from >= to)
        return;
    QPainterPath line;
    const double pixelsPerFrame = 1 / framesPerPixel;
    for (int64_t frame = from; frame < to; ++frame) {
        int value = 0;
        for (int channel = 0; channel < samples.format.channels; ++channel)
            value += sampleAt(samples, frame, channel);
        // The mean of the channels keeps the value within one sample's range: 100 and -50 give 25.
        value /= samples.format.channels;
        // The half puts a point in the middle of its frame's width: at 4 pixels per frame the
        // first frame lies at 2 and the next at 6.
        const QPointF point(band.left() + (double(frame) - first + 0.5) * pixelsPerFrame,
                            band.top() + waveRow(value, int(band.height())));
        if (frame == from)
            line.moveTo(point);
        else
            line.lineTo(point);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1));
    painter.drawPath(line);
    // Each sample is a point of its own once there is room to see it.
    if (pixelsPerFrame >= 6) {
        painter.setBrush(colour);
        for (int i = 0; i < line.elementCount(); ++i)
            painter.drawEllipse(QPointF(line.elementAt(i)), 2, 2);
    }
    painter.restore();
}

} // namespace

WaveColours themeWaveColours(const QPalette &palette) {
    QColor loop = markColour(palette);
    // Translucent, so what the loop colour is laid over still shows through.
    loop.setAlpha(60);
    return {palette.color(QPalette::Base), palette.color(QPalette::Text),
            palette.color(QPalette::Mid), loop};
}

void paintTimeRuler(QPainter &painter, const QRect &band, const WaveformViewport &viewport,
                    int32_t sampleRate, const QPalette &palette) {
    // The rate is a divisor below.
    if (sampleRate <= 0)
        return;
    painter.fillRect(band, palette.color(QPalette::Window));
    painter.setPen(palette.color(QPalette::WindowText));
    const double msPerFrame = 1000.0 / sampleRate;
    const double step = tickMilliseconds(viewport.framesPerPixel() * msPerFrame);
    const bool showFrames = viewport.framesPerPixel() < 0.25;
    const double firstMs = viewport.firstFrame() * msPerFrame;
    // Starts at the first multiple of the step that is not left of the view, so ticks keep to
    // round times while scrolling: a view from 130 ms with a step of 50 starts at 150.
    for (double ms = std::ceil(firstMs / step) * step;; ms += step) {
        const double x = viewport.xOf(ms / msPerFrame);
        if (x > band.width())
            break;
        const int left = band.left() + int(std::lround(x));
        painter.drawLine(left, band.bottom() - 4, left, band.bottom());
        QString label = millisecondsText(ms, step);
        if (showFrames)
            label +=
                QStringLiteral(" · ") + QLocale().toString(qint64(std::lround(ms / msPerFrame)));
        painter.drawText(QRect(left + 3, band.top(), LeastTickSpacing * 2, band.height() - 2),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
    }
}

void paintWave(QPainter &painter, const QRect &band, const SoundSamples &samples,
               const std::vector<PeakRange> &summary, const WaveformViewport &viewport,
               const QColor &colour) {
    if (viewport.framesPerPixel() < 1) {
        paintSampleLine(painter, band, samples, viewport.firstFrame(), viewport.framesPerPixel(),
                        colour);
        return;
    }
    // Painted in device pixels, so a column is one pixel wide on any scale.
    const double ratio = painter.device()->devicePixelRatioF();
    // With a ratio of 2, a band 300 wide becomes 600 device pixels, and halving the frames per
    // pixel below keeps the same stretch of sound in it. The painter's inverse scale puts the
    // columns back over the band.
    const QRect device(int(band.left() * ratio), int(band.top() * ratio), int(band.width() * ratio),
                       int(band.height() * ratio));
    painter.save();
    painter.scale(1 / ratio, 1 / ratio);
    paintWaveColumns(painter, device,
                     waveColumns(samples, summary, viewport.firstFrame(),
                                 viewport.framesPerPixel() / ratio, device.width()),
                     colour);
    painter.restore();
}

// The left half ends with the last frames before end and the right half begins at start, so the
// middle shows the jump as it is heard when the loop repeats.
void paintLoopSeam(QPainter &painter, const QRect &band, const SoundSamples &samples, int64_t start,
                   int64_t end, const WaveColours &colours) {
    painter.fillRect(band, colours.background);
    // At 44100 Hz this is 882 frames a side. Multiplying in 64 bits avoids overflow, and the
    // minimum of one keeps the scale above zero at very low rates.
    const int64_t seamFrames =
        std::max<int64_t>(1, int64_t(samples.sampleRate) * SeamMilliseconds / 1000);
    const double framesPerPixel = double(2 * seamFrames) / std::max(1, band.width());
    const int middle = band.left() + band.width() / 2;
    painter.fillRect(QRect(band.left(), band.top() + waveRow(0, band.height()), band.width(), 1),
                     colours.centre);
    const QRectF left(band.left(), band.top(), middle - band.left(), band.height());
    // QRect's right() is the last pixel inside, so one is added to reach the edge; an odd width
    // gives this half the extra pixel.
    const QRectF right(middle, band.top(), band.right() + 1 - middle, band.height());
    painter.save();
    // The sample line runs past its band by a frame, so without the clip each half could draw over
    // the other.
    painter.setClipRect(left);
    paintSampleLine(painter, left, samples, double(end - seamFrames), framesPerPixel, colours.wave);
    painter.setClipRect(right);
    paintSampleLine(painter, right, samples, double(start), framesPerPixel, colours.wave);
    painter.restore();
    painter.fillRect(QRect(middle, band.top(), 1, band.height()), colours.loop);
}

} // namespace sondrel
