#include "audio/waveform_picture.h"

#include <QPainter>

#include <algorithm>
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

namespace {

// A column's pixel rows from first to last; none when first is above last.
struct RowSpan {
    int first = 0;
    int last = -1;
    bool isEmpty() const { return first > last; }
};

// Calls each(from, to) for the rows of a that b leaves out: two ranges at most.
template <typename Each> void rowsOutside(RowSpan a, RowSpan b, Each each) {
    if (a.isEmpty())
        return;
    if (b.isEmpty()) {
        each(a.first, a.last);
        return;
    }
    if (a.first < b.first)
        each(a.first, std::min(a.last, b.first - 1));
    if (a.last > b.last)
        each(std::max(a.first, b.last + 1), a.last);
}

// The columns' pixels as rectangles, each pixel in one: a row's run across neighbouring columns
// is one rectangle, and so are neighbouring rows whose runs begin and end together. The columns
// are walked once; only rows that start or end a run at a column are visited there.
std::vector<QRect> rowRuns(const std::vector<RowSpan> &columns, QPoint origin, int height) {
    std::vector<QRect> runs;
    std::vector<int> runStart(std::size_t(std::max(0, height)));
    const auto endRuns = [&](int from, int to, int column) {
        for (int row = from; row <= to;) {
            const int start = runStart[std::size_t(row)];
            int last = row;
            while (last < to && runStart[std::size_t(last) + 1] == start)
                ++last;
            runs.emplace_back(origin.x() + start, origin.y() + row, column - start, last - row + 1);
            row = last + 1;
        }
    };
    RowSpan previous;
    for (std::size_t c = 0; c <= columns.size(); ++c) {
        const RowSpan current = c < columns.size() ? columns[c] : RowSpan();
        const int column = int(c);
        rowsOutside(previous, current, [&](int from, int to) { endRuns(from, to, column); });
        rowsOutside(current, previous, [&](int from, int to) {
            std::fill(runStart.begin() + from, runStart.begin() + to + 1, column);
        });
        previous = current;
    }
    return runs;
}

} // namespace

void paintWaveColumns(QPainter &painter, const QRect &band, const std::vector<PeakRange> &columns,
                      const QColor &colour) {
    std::vector<RowSpan> rows(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].isEmpty())
            rows[c] = {waveRow(columns[c].max, band.height()),
                       waveRow(columns[c].min, band.height())};
    }
    // The painter's cost is by the rows of each rectangle, and a loud sound's columns share
    // most of theirs: one call for all the runs.
    const std::vector<QRect> runs = rowRuns(rows, band.topLeft(), band.height());
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRects(runs.data(), int(runs.size()));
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
