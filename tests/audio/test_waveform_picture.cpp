/*
 * Checks paintWaveColumns pixel by pixel against a picture put together one pixel at a time. Each
 * ColumnCase runs through the one test, which paints its columns into a bordered image, fills a
 * second image from waveRow and a single blended pixel, and compares the two in full.
 */
#include "audio/waveform_picture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

namespace sondrel {

namespace {

struct ColumnCase {
    const char *name;
    std::vector<PeakRange> columns;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColumnCase; failures then show the case's name and not its raw bytes.
void PrintTo(const ColumnCase &c, std::ostream *out) {
    *out << c.name;
}

// Columns of random heights, each within the one before or apart from it.
std::vector<PeakRange> randomColumns(int count) {
    // A fixed seed, so that a failing picture comes out again on the next run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(INT16_MIN, INT16_MAX);
    std::vector<PeakRange> columns(static_cast<std::size_t>(count));
    for (PeakRange &column : columns) {
        if (random() % 9 == 0)
            continue; // no frames
        // The two draws go in through include because the first may be the larger one.
        column.include(int16_t(value(random)));
        column.include(int16_t(value(random)));
    }
    return columns;
}

PeakRange range(int16_t min, int16_t max) {
    return {min, max};
}

class WaveColumns : public testing::TestWithParam<ColumnCase> {};

// Every pixel of a column painted once, with a see-through colour so that a pixel painted twice
// shows, and nothing outside the columns or the band.
TEST_P(WaveColumns, PaintEachColumnsRowsOnce) {
    const std::vector<PeakRange> &columns = GetParam().columns;
    // The image leaves 3 columns free on each side, 2 rows above and 4 below, where stray paint
    // would show.
    const QRect band(3, 2, int(columns.size()), 24);
    const QColor background(Qt::white);
    // Over white, red goes from 255 to about 126 after one coat and to about 68 after two.
    const QColor colour(20, 60, 200, 140);
    QImage painted(band.width() + 6, 30, QImage::Format_RGB32);
    painted.fill(background);
    {
        QPainter painter(&painted);
        paintWaveColumns(painter, band, columns, colour);
    }

    // Qt blends this pixel too, so the test needs no blending sums of its own.
    QImage once(1, 1, QImage::Format_RGB32);
    once.fill(background);
    QPainter(&once).fillRect(0, 0, 1, 1, colour);
    QImage expected(painted.size(), QImage::Format_RGB32);
    expected.fill(background);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].isEmpty())
            continue;
        // Rows count downwards, so max gives the first row and min the last; both are included,
        // and a column with min equal to max still has one row.
        for (int row = waveRow(columns[c].max, band.height());
             row <= waveRow(columns[c].min, band.height()); ++row)
            expected.setPixel(band.left() + int(c), band.top() + row, once.pixel(0, 0));
    }
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x)
            ASSERT_EQ(painted.pixel(x, y), expected.pixel(x, y)) << "x " << x << " y " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WaveColumns,
    testing::Values(ColumnCase{"none", {}}, ColumnCase{"all_empty", {PeakRange(), PeakRange()}},
                    ColumnCase{"one_row", {range(0, 0)}},
                    ColumnCase{"full_and_equal",
                               std::vector<PeakRange>(12, range(INT16_MIN, INT16_MAX))},
                    ColumnCase{"apart_above_and_below",
                               {range(20000, 30000), range(-30000, -20000), range(20000, 30000)}},
                    ColumnCase{"nested_and_overlapping",
                               {range(-30000, 30000), range(-100, 100), range(-30000, 30000),
                                range(0, 32767), range(-32768, 0)}},
                    ColumnCase{"gaps_between",
                               {range(-5000, 5000), PeakRange(), range(-5000, 5000), PeakRange(),
                                PeakRange(), range(-6000, 4000)}},
                    ColumnCase{"staircase",
                               {range(-1000, 1000), range(-3000, 3000), range(-6000, 6000),
                                range(-9000, 9000), range(-6000, 6000), range(-3000, 3000)}},
                    ColumnCase{"random", randomColumns(300)}),
    [](const testing::TestParamInfo<ColumnCase> &tested) {
        return std::string(tested.param.name);
    });

} // namespace

} // namespace sondrel
