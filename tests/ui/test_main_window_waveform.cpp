/*
 * Drives the waveform pane inside a real main window and checks what a dragged loop marker, the
 * selection, the menu tick and an export leave in memory, on screen and on disk. SetUp writes a
 * two-sound GTA2 bank to the games folder and opens it. A drag test then picks a row, waits for
 * the pane's soundShown signal and sends mouse events straight to the view. Positions in the view
 * count 16-bit frames while records count bytes, so expected byte values are frame numbers times
 * two.
 */
#include "bank/row_texts.h"
#include "bank/sdt_record.h"
#include "settings/settings_store.h"
#include "support/window_fixture.h"
#include "ui/waveform_view.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int Frames = 4000;

class MainWindowWaveform : public WindowTest {
protected:
    void SetUp() override {
        // Two 16-bit GTA2 sounds: a square wave of 100-frame halves, then silence.
        QByteArray raw;
        for (int f = 0; f < Frames; ++f) {
            const int16_t value = (f / 100) % 2 == 0 ? 8000 : -8000;
            // Low byte first: 8000 is 0x1F40 and goes in as 40 1F, and -8000 goes in as C0 E0.
            raw.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
        }
        raw += QByteArray(1000, '\0');
        games.write(u"ste.raw"_s, raw);
        // The records give offset, length and rate, so the silent sound starts at byte 8,000,
        // right where the wave ends.
        games.write(u"ste.sdt"_s, encodeRecords(GameKind::Gta2, {{0, Frames * 2, 10000},
                                                                 {Frames * 2, 1000, 10000}}));
        trigger(commands().mnuPlayAutoPlay); // nothing plays on a click
        open(games.path(u"ste.sdt"_s));
    }
    WaveformView &view() { return *window().findChild<WaveformView *>(u"wavSound"_s); }
    void selectAndWait(int row) {
        // The spy is connected before the click so that the signal cannot come before anyone
        // listens.
        QSignalSpy shown(&view(), &WaveformView::soundShown);
        clickRow(row);
        ASSERT_TRUE(shown.wait(5000));
    }
    // Sends one left-button event at x and returns once the view has handled it. A release reports
    // no button as still held, as Qt does for a real one.
    void send(QEvent::Type type, int x, Qt::KeyboardModifiers modifiers = Qt::ShiftModifier) {
        const QPointF at(x, view().height() / 3);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view().mapToGlobal(at), Qt::LeftButton, held, modifiers);
        QApplication::sendEvent(&view(), &event);
    }
    // Drags the start marker to x without snapping; returns the status shown while dragging.
    QString dragStartTo(int x) {
        send(QEvent::MouseButtonPress, view().xOf(double(view().loopFrames()->start)));
        send(QEvent::MouseMove, x);
        // Read before the release, since the message is gone once the drag ends.
        const QString status = window().statusBar()->currentMessage();
        send(QEvent::MouseButtonRelease, x);
        return status;
    }
    int32_t loopStart() {
        const SoundBank &bank = window().state().session.bank;
        return readField(bank.records[0], bank.kind, RecordField::LoopStart);
    }
};

TEST_F(MainWindowWaveform, ADraggedMarkerIsWrittenThroughTheEngine) {
    selectAndWait(0);
    ASSERT_EQ(view().soundIndex(), 0);
    const int x = view().xOf(1500.4);
    // A pixel may cover several frames, so the expected frame is worked out from the pixel and not
    // taken as 1500.
    const auto frame = int32_t(std::lround(view().frameAt(x)));
    const QString status = dragStartTo(x);
    EXPECT_TRUE(status.startsWith(u"Loop start: "_s + QLocale().toString(frame * 2) + u" bytes"_s))
        << status.toStdString();
    EXPECT_TRUE(window().statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(prompter.messages.empty());

    EXPECT_EQ(loopStart(), frame * 2);
    EXPECT_EQ(cell(0, int(Column::LoopStart)), QLocale().toString(frame * 2) + u" bytes"_s);
    // The file holds what the list shows.
    const QByteArray sdt = readFileBytes(games.path(u"ste.sdt"_s));
    EXPECT_EQ(readField(sdt.left(24), GameKind::Gta2, RecordField::LoopStart), frame * 2);
    EXPECT_EQ(view().loopFrames()->start, frame);
}

TEST_F(MainWindowWaveform, AReadOnlyBankAskedNoKeepsThePointsAndTheMarker) {
    selectAndWait(0);
    QFile::setPermissions(games.path(u"ste.sdt"_s), QFileDevice::ReadOwner);
    const QByteArray before = readFileBytes(games.path(u"ste.sdt"_s));
    dragStartTo(view().xOf(2000));
    // No answer was scripted for this question; the outcome below is that of a No.
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_TRUE(prompter.questions[0].text.startsWith(u"'ste.sdt' is read-only."_s));
    EXPECT_EQ(readFileBytes(games.path(u"ste.sdt"_s)), before);
    EXPECT_EQ(loopStart(), 0);
    EXPECT_EQ(view().loopFrames()->start, 0);
    QFile::setPermissions(games.path(u"ste.sdt"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(MainWindowWaveform, FollowsTheSelectionAndItsTickAndHeightAreKept) {
    selectAndWait(1);
    EXPECT_EQ(view().soundIndex(), 1);
    clickRow(0, Qt::ControlModifier);
    EXPECT_EQ(view().text(), WaveformView::severalSoundsText());

    ASSERT_TRUE(view().isVisible());
    auto *splitter = window().findChild<QSplitter *>(u"splWaveform"_s);
    splitter->setSizes({splitter->height() - 150, 150});
    // Read back because the splitter may adjust what it is asked for, and before the pane is
    // hidden, because a hidden pane has size 0.
    const int height = splitter->sizes()[1];
    trigger(commands().mnuPlayWaveform);
    EXPECT_FALSE(view().isVisible());
    window().close();
    const SettingsStore store;
    EXPECT_EQ(store.get(u"Play"_s, u"Waveform"_s), u"0"_s);
    // Stored as 15 units a pixel: a height of 150 is saved as 2250.
    EXPECT_EQ(store.get(u"Window"_s, u"WaveformHeight"_s), QString::number(height * 15));
}

TEST_F(MainWindowWaveform, ExportWritesTheLoopOnlyWithTheOptionsTick) {
    clickRow(0);
    for (const bool tick : {false, true}) {
        SettingsStore().save(u"Options"_s, u"WriteLoopPoints"_s, tick ? u"1"_s : u"0"_s);
        const QString path = games.path(tick ? u"looped.wav"_s : u"plain.wav"_s);
        chooser.files.push_back(path);
        trigger(commands().mnuSoundExport);
        const QByteArray file = readFileBytes(path);
        // 44 header bytes and 8,000 sample bytes make 8,044; the smpl chunk adds 68 for 8,112.
        // Past the end mid() gives an empty array, which is what the file without a loop must
        // show.
        EXPECT_EQ(file.size(), tick ? 44 + Frames * 2 + 68 : 44 + Frames * 2) << tick;
        EXPECT_EQ(file.mid(44 + Frames * 2, 4), tick ? QByteArray("smpl") : QByteArray()) << tick;
    }
}

} // namespace

} // namespace sondrel
