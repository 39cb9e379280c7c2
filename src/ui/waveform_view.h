#pragma once

#include "audio/sound_loop.h"
#include "audio/sound_samples.h"
#include "audio/wave_summary.h"
#include "audio/zero_crossing.h"
#include "bank/sound_bank.h"
#include "edit/loop_rules.h"
#include "ui/waveform_viewport.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollBar;

namespace sondrel {

// A sound of no SoundBank (a San Andreas pak's): where its bytes lie, and its loop start in bytes
// (-1 for none). Its game has no loop end: the loop runs to the sound's end, so only the start
// marker is drawn and dragged.
struct WaveformSource {
    QString path;
    int index = -1;
    int64_t offset = 0;
    int64_t length = 0;
    SampleFormat format{16, 1};
    int32_t sampleRate = 0;
    int32_t loopStartBytes = -1;
};

// The selected sound's waveform under the list: read and summarised off the window's thread,
// zoomed and scrolled, with loop markers to drag and a cursor that follows the player.
class WaveformView : public QWidget {
    Q_OBJECT

public:
    explicit WaveformView(QWidget *parent = nullptr);
    ~WaveformView() override;
    WaveformView(const WaveformView &) = delete;
    WaveformView &operator=(const WaveformView &) = delete;

    // Shows the bank's sound. The same sound with its bytes where they were keeps its picture and
    // view and takes the record's loop points; any other is read anew, and a read still running
    // for an earlier one is left to finish unseen.
    void showSound(const SoundBank &bank, int index);
    void showSamples(const WaveformSource &source);
    // No sound, or several: a short text in place of a picture.
    void showSelection(int selectedCount);

    // Where the player is in the file it plays, asked while a cursor is shown.
    void setPlayPosition(std::function<std::optional<int64_t>()> position);
    // The shown sound started playing from this frame: the cursor follows the player from there.
    void followPlay(int index, int64_t startFrame);

    int soundIndex() const { return index; }
    bool hasPicture() const { return loaded != nullptr; }
    const SoundSamples *samples() const;
    const WaveformViewport &viewport() const { return view; }
    std::optional<SampleLoop> loopFrames() const { return loop; }
    // The frame at a point of the panel, and the point of a frame, in widget coordinates.
    double frameAt(int x) const { return view.frameAt(x); }
    int xOf(double frame) const;
    bool isDragging() const { return dragging != Marker::None; }
    std::optional<int64_t> cursorFrame() const { return cursor; }
    QString text() const { return message; }

    static QString noSoundText();
    static QString severalSoundsText();

signals:
    // A picture is on screen for the sound.
    void soundShown(int index);
    // A marker moves: the points as the status bar shows them.
    void loopDragged(const QString &status);
    void loopDragStarted(int index);
    // A marker was let go: the points to write, in bytes of the sound (an end of -1 is its end).
    void loopChosen(int index, const LoopChange &change);
    void loopDragCancelled();
    void playFromRequested(int index, int64_t frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Loaded {
        SoundSamples samples;
        std::vector<PeakRange> summary;
    };
    // What identifies a sound's bytes in the data file.
    struct SoundKey {
        QString rawPath;
        int index = -1;
        int64_t offset = 0;
        int64_t length = 0;
        int32_t rate = 0;
        bool operator==(const SoundKey &) const = default;
    };
    enum class Marker { None, Start, End };

    void showText(const QString &text);
    void read(const SoundKey &wanted, const SampleFormat &format);
    void takeLoaded();
    void takeLoop();
    void viewChanged();
    void syncScrollBar();
    void zoomAt(double factor, double x);
    QRect rulerBand() const;
    QRect waveBand() const;
    QRect seamBand() const;
    Marker markerNear(int x) const;
    int64_t draggedFrame(int x, bool snap) const;
    QString dragStatus() const;
    LoopChange chosenChange() const;
    void pollPlayer();
    int64_t frameBytes() const;

    QScrollBar *scrollBar;
    QTimer cursorTimer;
    QFutureWatcher<std::shared_ptr<Loaded>> watcher;
    std::shared_ptr<Loaded> loaded;
    SoundKey key;
    int index = -1;
    WaveformViewport view;
    QString message;

    std::optional<SampleLoop> loop;
    int32_t loopStartBytes = 0;
    int32_t loopEndBytes = -1;
    bool hasLoopFields = false;
    // The loop's end is the sound's end, without a marker.
    bool startMarkerOnly = false;
    Marker dragging = Marker::None;
    SampleLoop dragBefore;
    bool endMoved = false;
    bool startMoved = false;

    std::function<std::optional<int64_t>()> playPosition;
    int playIndex = -1;
    int64_t playStart = 0;
    std::optional<int64_t> cursor;
};

} // namespace sondrel
