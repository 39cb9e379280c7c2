#include "ui/waveform_view.h"

#include "ui/theme_colours.h"
#include "ui/waveform_painting.h"

#include "support/bank_fixture.h"
#include "support/bank_opener.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int ViewFrames = 4000;
constexpr int WaveY = 40; // a row of the wave band

// A 16-bit square wave of 10,000 Hz: falling to -8,000 at frames 100, 300, ..., rising at 200,
// 400, ... Snapping looks 100 frames either way.
QByteArray squareWave() {
    QByteArray raw;
    for (int f = 0; f < ViewFrames; ++f) {
        const int16_t value = (f / 100) % 2 == 0 ? 8000 : -8000;
        raw.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    }
    return raw;
}

class WaveformViewTest : public testing::Test {
protected:
    void SetUp() override {
        QByteArray raw = squareWave();
        // A second sound, silent, after the first.
        raw += QByteArray(2000, '\0');
        folder.write(u"wil.raw"_s, raw);
        std::vector<TestRecord> records{{0, ViewFrames * 2, 10000}, {ViewFrames * 2, 2000, 10000}};
        folder.write(u"wil.sdt"_s, encodeRecords(GameKind::Gta2, records));
        bank = openBankOrFail(folder.path(u"wil.sdt"_s), folder.folder());
        view.resize(400, 240);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void showAndWait(int index) {
        QSignalSpy shown(&view, &WaveformView::soundShown);
        view.showSound(bank, index);
        ASSERT_TRUE(shown.wait(5000));
    }
    void send(QEvent::Type type, int x, Qt::KeyboardModifiers modifiers = {}) {
        const QPointF at(x, WaveY);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, held, modifiers);
        QApplication::sendEvent(&view, &event);
    }
    // Drags from one point to another and lets go, the loop points chosen, if any.
    std::optional<LoopChange> drag(int from, int to, Qt::KeyboardModifiers modifiers = {}) {
        QSignalSpy chosen(&view, &WaveformView::loopChosen);
        send(QEvent::MouseButtonPress, from, modifiers);
        send(QEvent::MouseMove, to, modifiers);
        send(QEvent::MouseButtonRelease, to, modifiers);
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen.first().at(1).value<LoopChange>();
    }

    BankFolder folder;
    SoundBank bank;
    WaveformView view;
};

TEST_F(WaveformViewTest, ShowsTextWithoutOneSoundAndTheLastSoundAskedFor) {
    EXPECT_EQ(view.text(), WaveformView::noSoundText());
    view.showSelection(3);
    EXPECT_EQ(view.text(), WaveformView::severalSoundsText());
    EXPECT_FALSE(view.hasPicture());

    // The second selection does not wait for the first read; only it reaches the screen.
    QSignalSpy shown(&view, &WaveformView::soundShown);
    view.showSound(bank, 0);
    view.showSound(bank, 1);
    ASSERT_TRUE(shown.wait(5000));
    QTest::qWait(50);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().at(0).toInt(), 1);
    ASSERT_TRUE(view.hasPicture());
    EXPECT_EQ(view.samples()->frames(), 1000);

    showAndWait(0);
    EXPECT_EQ(view.samples()->bytes, squareWave());
    EXPECT_EQ(view.loopFrames(), (SampleLoop{0, ViewFrames}));
    // A column of one level is a dot; the column where the wave rises spans both levels (at 410
    // pixels, column 102 holds frames 995 to 1,004).
    view.resize(410, 240);
    const QImage picture = view.grab().toImage();
    const QColor wave = themeWaveColours(view.palette()).wave;
    const auto wavePixels = [&](int x) {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            count += picture.pixelColor(x, y) == wave;
        return count;
    };
    EXPECT_GE(wavePixels(105), 1);
    EXPECT_LE(wavePixels(105), 3);
    EXPECT_GT(wavePixels(102), 30);
}

TEST_F(WaveformViewTest, SaysWhetherASoundIsEmptyOrLiesPastTheEndOfTheDataFile) {
    // An empty sound, less than a frame, and a sound whose bytes a cut data file lost.
    const std::vector<TestRecord> records{
        {0, 0, 10000}, {0, 1, 10000}, {ViewFrames * 2 + 2000, 500, 10000}};
    folder.write(u"wil.sdt"_s, encodeRecords(GameKind::Gta2, records));
    bank = openBankOrFail(folder.path(u"wil.sdt"_s), folder.folder());
    for (int index : {0, 1}) {
        showAndWait(index);
        EXPECT_EQ(view.text(), u"The sound is empty."_s) << index;
    }
    showAndWait(2);
    EXPECT_EQ(view.text(), u"The sound lies past the end of 'wil.raw': its bytes are missing."_s);
}

// WCAG's contrast ratio of two colours, 1 to 21.
double contrast(const QColor &a, const QColor &b) {
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(WaveformViewTest, TheLoopPointsStandOutFromTheWavesBackgroundInLightAndDarkThemes) {
    const struct {
        const char *name;
        QColor window, base, text, highlight;
    } themes[] = {
        {"light", QColor(0xef, 0xef, 0xef), Qt::white, Qt::black, QColor(0x30, 0x8c, 0xc6)},
        // A dark theme whose highlight is nearly as dark as its base.
        {"darker", QColor(0x22, 0x20, 0x20), QColor(0x3d, 0x3d, 0x3d), Qt::white,
         QColor(0x12, 0x60, 0x8a)},
        {"dark, light highlight", QColor(0x2a, 0x2e, 0x32), QColor(0x1b, 0x1e, 0x20), Qt::white,
         QColor(0x3d, 0xae, 0xe9)},
    };
    showAndWait(0);
    for (const auto &theme : themes) {
        SCOPED_TRACE(theme.name);
        QPalette palette;
        palette.setColor(QPalette::Window, theme.window);
        palette.setColor(QPalette::Base, theme.base);
        palette.setColor(QPalette::Text, theme.text);
        palette.setColor(QPalette::Highlight, theme.highlight);
        view.setPalette(palette);
        const QColor mark = markColour(palette);
        EXPECT_GE(contrast(mark, theme.base), 3.0);
        // A highlight that already stands out stays the theme's own.
        if (contrast(theme.highlight, theme.base) >= 3.0) {
            EXPECT_EQ(mark, theme.highlight);
        }
        // The loop's end, at the right edge, is drawn in it.
        const QImage picture = view.grab().toImage();
        EXPECT_EQ(picture.pixelColor(view.width() - 1, WaveY).name(), mark.name());
    }
}

TEST_F(WaveformViewTest, ZoomKeepsTheFrameUnderThePointerDownToSingleSamples) {
    showAndWait(0);
    ASSERT_TRUE(view.viewport().isFitted());
    const double under = view.frameAt(300);
    QWheelEvent zoom(QPointF(300, WaveY), view.mapToGlobal(QPointF(300, WaveY)), {}, {0, 120},
                     Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &zoom);
    EXPECT_LT(view.viewport().framesPerPixel(), 10);
    EXPECT_NEAR(view.frameAt(300), under, 1e-6);

    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&view, Qt::Key_Plus);
    EXPECT_EQ(view.viewport().framesPerPixel(), WaveformViewport::ClosestFramesPerPixel);
    (void)view.grab(); // samples drawn as points joined by lines

    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_DOUBLE_EQ(view.viewport().firstFrame() + view.viewport().span(), ViewFrames);
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.viewport().firstFrame(), 0);
    QWheelEvent scroll(QPointF(300, WaveY), view.mapToGlobal(QPointF(300, WaveY)), {}, {0, -120},
                       Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &scroll);
    EXPECT_GT(view.viewport().firstFrame(), 0);
    QTest::keyClick(&view, Qt::Key_0);
    EXPECT_TRUE(view.viewport().isFitted());
}

TEST_F(WaveformViewTest, MarkersSnapToCrossingsOfTheOtherMarkersDirection) {
    showAndWait(0); // 10 frames a pixel; start marker at 0, end at 4,000
    const struct {
        const char *what;
        int from, to;
        Qt::KeyboardModifiers modifiers;
        LoopChange expected; // bytes
    } cases[] = {
        {"start with Shift", 0, 45, Qt::ShiftModifier, {900, -1}},
        // The end of sound crosses nowhere, so rising is taken: 420 snaps to 400.
        {"start snapped", 45, 42, {}, {800, -1}},
        // Now the start sits on a rising crossing: the end snaps to 2,400 (a tie with 2,600 goes
        // to the earlier).
        {"end snapped", 399, 250, {}, {800, 4800}},
        {"end back to the end of sound", 240, 500, {}, {800, -1}},
    };
    view.showSound(bank, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<LoopChange> change = drag(c.from, c.to, c.modifiers);
        ASSERT_TRUE(change.has_value());
        EXPECT_EQ(change->start, c.expected.start);
        EXPECT_EQ(change->end, c.expected.end);
        // The window writes what was chosen; the record then says so.
        writeField(bank.records[0], bank.kind, RecordField::LoopStart, change->start).ok();
        writeField(bank.records[0], bank.kind, RecordField::LoopEnd, change->end).ok();
        view.showSound(bank, 0);
    }
}

TEST_F(WaveformViewTest, EscapePutsTheMarkerBackAndAClickPlaysFromThere) {
    showAndWait(0);
    QSignalSpy status(&view, &WaveformView::loopDragged);
    QSignalSpy chosen(&view, &WaveformView::loopChosen);
    send(QEvent::MouseButtonPress, 0);
    send(QEvent::MouseMove, 150, Qt::ShiftModifier);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(
        status.last().at(0).toString(),
        u"Loop start: 3,000 bytes (150.0 ms); loop end: end of sound, 8,000 bytes (400.0 ms)"_s);
    QTest::keyClick(&view, Qt::Key_Escape);
    send(QEvent::MouseButtonRelease, 150);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(view.loopFrames(), (SampleLoop{0, ViewFrames}));

    QSignalSpy play(&view, &WaveformView::playFromRequested);
    send(QEvent::MouseButtonPress, 200);
    send(QEvent::MouseButtonRelease, 200);
    ASSERT_EQ(play.size(), 1);
    EXPECT_EQ(play.first().at(1).toLongLong(), 2000);
}

TEST_F(WaveformViewTest, TheCursorFollowsThePlayersPosition) {
    showAndWait(0);
    std::optional<int64_t> playing = 250;
    view.setPlayPosition([&] { return playing; });
    view.followPlay(0, 1000);
    QTRY_COMPARE(view.cursorFrame(), std::optional<int64_t>(1250));
    playing = std::nullopt;
    QTRY_COMPARE(view.cursorFrame(), std::optional<int64_t>());
}

} // namespace

} // namespace sondrel
