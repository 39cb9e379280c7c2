/*
 * Draws a sound's outline as one vertical bar per pixel column. drawWaveform scales the whole
 * sound to the picture's width, gets the ranges from waveColumns and hands them to
 * paintWaveColumns, which turns them into rows with waveRow. Later layers cover earlier ones, so
 * the order of painting matters.
 */
#include "audio/waveform_picture.h"

#include <QPainter>

#include <cmath>

namespace sondrel {

WaveColours plainWaveColours() {
    return {QColor(0xfa, 0xfa, 0xfa), QColor(0x1f, 0x4e, 0x8c), QColor(0xb0, 0xb0, 0xb0),
            QColor(0xd6, 0xe6, 0xf5)};
}

int waveRow(int value, int height) {
    // Adding INT16_MAX, half the divisor, rounds to the nearest row: in a height of 101, value 0
    // gives 3309467 / 65535 = 50. The product is 64-bit because a tall band would overflow an int.
    return static_cast<int>((int64_t(INT16_MAX - value) * (height - 1) + INT16_MAX) / UINT16_MAX);
}

void paintWaveColumns(QPainter &painter, const QRect &band, const std::vector<PeakRange> &columns,
                      const QColor &colour) {
    // One call for all columns: a call per column would cost more than the columns themselves.
    std::vector<QRect> rects;
    rects.reserve(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].isEmpty())
            continue;
        const int top = waveRow(columns[c].max, band.height());
        const int bottom = waveRow(columns[c].min, band.height());
        // The + 1 counts both end rows, so a stretch of equal samples still shows as one pixel.
        rects.emplace_back(band.left() + int(c), band.top() + top, 1, bottom - top + 1);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRects(rects.data(), int(rects.size()));
    painter.restore();
}

QImage drawWaveform(const SoundSamples &samples, const std::vector<PeakRange> &summary,
                    std::optional<SampleLoop> loop, QSize size, const WaveColours &colours) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colours.background);
    QPainter painter(&picture);
    const double framesPerColumn = double(samples.frames()) / size.width();
    // Without frames, framesPerColumn is 0 and column would divide by it.
    if (loop && samples.frames() > 0) {
        const auto column = [&](int64_t frame) {
            return static_cast<int>(std::floor(double(frame) / framesPerColumn));
        };
        const int left = column(loop->start);
        // A loop narrower than a column still gets one pixel of shading.
        painter.fillRect(QRect(left, 0, std::max(1, column(loop->end) - left), size.height()),
                         colours.loop);
    }
    painter.fillRect(QRect(0, waveRow(0, size.height()), size.width(), 1), colours.centre);
    paintWaveColumns(painter, picture.rect(),
                     waveColumns(samples, summary, 0, framesPerColumn, size.width()), colours.wave);
    return picture;
}

} // namespace sondrel
