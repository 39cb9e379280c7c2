/*
 * Shows one sound's waveform and turns mouse, wheel and keys into zooming, scrolling, playing and
 * loop edits. showSound and showSamples set the loop bytes, then call read, which keeps the loaded
 * picture or starts a background read that ends in takeLoaded. The loop exists twice: as the
 * record's bytes, and as frames that takeLoop derives from them and a drag moves. Releasing a
 * marker emits the new points and leaves the bytes alone; they change when the owner shows the
 * sound again. Painting and hit tests share one viewport, so both agree on where a frame lies.
 */
#include "ui/waveform_view.h"

#include "ui/theme_colours.h"
#include "ui/waveform_painting.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

using namespace Qt::StringLiterals;

namespace sondrel {

namespace {

constexpr int RulerHeight = 18;
constexpr int SeamHeight = 48;
constexpr int MarkerGrip = 4; // pixels either side of a marker that pick it up
constexpr double ZoomStep = 1.5;
constexpr int CursorMilliseconds = 30;
// Scroll bar steps are whole numbers: frames in steps of this many units per view.
constexpr int ScrollUnitsPerView = 1000;

// A rate of 0 gives 0 ms instead of a division by zero; frame 22050 at 44100 gives 500.0 ms.
QString pointText(int64_t bytes, int64_t frame, int32_t rate) {
    const QLocale locale;
    const double ms = rate > 0 ? 1000.0 * double(frame) / rate : 0;
    return u"%1 bytes (%2 ms)"_s.arg(locale.toString(qint64(bytes)), locale.toString(ms, 'f', 1));
}

} // namespace

WaveformView::WaveformView(QWidget *parent)
    : QWidget(parent), scrollBar(new QScrollBar(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves arrive only while a button is down, and the pointer could not change
    // over a marker.
    setMouseTracking(true);
    // Room for the ruler, the seam and 60 pixels of wave: 126 in all.
    setMinimumHeight(RulerHeight + SeamHeight + 60);
    // The inverse of syncScrollBar: with 2000 frames in view a unit is 2 frames, so the value 500
    // scrolls to frame 1000.
    connect(scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        view.scrollTo(double(value) * view.span() / ScrollUnitsPerView);
        update();
    });
    connect(&watcher, &QFutureWatcherBase::finished, this, &WaveformView::takeLoaded);
    cursorTimer.setInterval(CursorMilliseconds);
    connect(&cursorTimer, &QTimer::timeout, this, &WaveformView::pollPlayer);
    showText(noSoundText());
}

WaveformView::~WaveformView() {
    // A read still running delivers to nobody.
    watcher.disconnect();
}

QString WaveformView::noSoundText() {
    return u"Select a sound to see its waveform."_s;
}

QString WaveformView::severalSoundsText() {
    return u"Several sounds are selected: select one to see its waveform."_s;
}

// The pointer is borrowed: it dangles once a new read or a text drops the loaded sound.
const SoundSamples *WaveformView::samples() const {
    return loaded ? &loaded->samples : nullptr;
}

int WaveformView::xOf(double frame) const {
    return int(std::lround(view.xOf(frame)));
}

int64_t WaveformView::frameBytes() const {
    return loaded ? loaded->samples.frameBytes() : 1;
}

void WaveformView::showText(const QString &text) {
    loaded.reset();
    // With the key emptied and nothing loaded, showing the same sound again reads it anew.
    key = {};
    index = -1;
    loop.reset();
    dragging = Marker::None;
    message = text;
    scrollBar->hide();
    update();
}

void WaveformView::showSelection(int selectedCount) {
    showText(selectedCount > 1 ? severalSoundsText() : noSoundText());
}

void WaveformView::showSound(const SoundBank &bank, int soundIndex) {
    if (soundIndex < 0 || soundIndex >= bank.count()) {
        showSelection(0);
        return;
    }
    const SdtRecord &record = bank.records[soundIndex];
    // The loop points are left out of the key, so a change to them alone keeps the picture, zoom
    // and scroll position.
    const SoundKey wanted{bank.rawPath, soundIndex,
                          readField(record, bank.kind, RecordField::Offset),
                          readField(record, bank.kind, RecordField::Length),
                          readField(record, bank.kind, RecordField::SampleRate)};
    index = soundIndex;
    hasLoopFields = fieldPositionOf(bank.kind, RecordField::LoopStart).has_value();
    // A kind without loop fields gets neutral values, and takeLoop then makes no loop from them.
    loopStartBytes = hasLoopFields ? readField(record, bank.kind, RecordField::LoopStart) : 0;
    loopEndBytes = hasLoopFields ? readField(record, bank.kind, RecordField::LoopEnd) : -1;
    startMarkerOnly = false;
    // The loop bytes must be set by now: for a sound already loaded, read turns them into frames
    // at once.
    read(wanted, SampleFormatOf(bank.kind, bank.sdtTitle, soundIndex));
}

void WaveformView::showSamples(const WaveformSource &source) {
    index = source.index;
    hasLoopFields = source.loopStartBytes != -1;
    loopStartBytes = std::max(0, source.loopStartBytes);
    // -1 stands for the sound's end, which takeLoop turns into the last frame boundary.
    loopEndBytes = -1;
    startMarkerOnly = true;
    read({source.path, source.index, source.offset, source.length, source.sampleRate},
         source.format);
}

void WaveformView::read(const SoundKey &wanted, const SampleFormat &format) {
    if (wanted == key && loaded) {
        takeLoop();
        update();
        return;
    }
    key = wanted;
    loaded.reset();
    loop.reset();
    dragging = Marker::None;
    // paintEvent takes an empty message with nothing loaded to mean that the read is still
    // running.
    message.clear();
    // Each read owns its copies: the bank may change while it runs.
    watcher.setFuture(QtConcurrent::run([wanted, format]() -> std::shared_ptr<Loaded> {
        ResultOf<SoundSamples> samples =
            readSoundSamples(wanted.rawPath, wanted.offset, wanted.length, format, wanted.rate);
        if (!samples)
            return nullptr;
        auto result = std::make_shared<Loaded>();
        result->samples = std::move(*samples);
        // Summarised in the worker too, so the window's thread has just a pointer to take over.
        result->summary = summarise(result->samples);
        return result;
    }));
    update();
}

void WaveformView::takeLoaded() {
    // The watcher only reports the future it watches now, so this is the sound asked for last.
    std::shared_ptr<Loaded> result = watcher.result();
    // A null result is how the worker reports a failed read; showText also resets the index, and
    // soundShown is not emitted.
    if (!result) {
        showText(u"The sound cannot be read."_s);
        return;
    }
    loaded = std::move(result);
    view.setWidth(width());
    view.setFrames(loaded->samples.frames());
    // The byte positions can become frames only now, as the frame size and count come with the
    // samples.
    takeLoop();
    // A record that counts a frame or more while no byte of it exists points past a cut data file.
    if (loaded->samples.frames() == 0)
        message = key.length < loaded->samples.frameBytes()
                      ? u"The sound is empty."_s
                      : u"The sound lies past the end of '"_s + QFileInfo(key.rawPath).fileName() +
                            u"': its bytes are missing."_s;
    viewChanged();
    emit soundShown(index);
}

// Turns the loop bytes into frames, rounding down to whole frames. With 2-byte frames, 4000 and
// 6000 become 2000 and 3000. Points past the data are pulled back to its end.
void WaveformView::takeLoop() {
    loop.reset();
    if (!hasLoopFields || !loaded)
        return;
    const int64_t frames = loaded->samples.frames();
    const int64_t start = std::min<int64_t>(loopStartBytes / frameBytes(), frames);
    // The start was limited to frames above, as std::clamp needs its lower bound no greater than
    // its upper. An end before the start lands on it and leaves an empty loop: markers, but no
    // fill or seam.
    const int64_t end = loopEndBytes == -1
                            ? frames
                            : std::clamp<int64_t>(loopEndBytes / frameBytes(), start, frames);
    loop = SampleLoop{start, end};
}

void WaveformView::setPlayPosition(std::function<std::optional<int64_t>()> position) {
    playPosition = std::move(position);
}

// startFrame is where the played file begins within the sound. Without a position function there
// is nothing to poll, so the timer stays off.
void WaveformView::followPlay(int soundIndex, int64_t startFrame) {
    playIndex = soundIndex;
    playStart = startFrame;
    if (playPosition)
        cursorTimer.start();
}

// Runs on each timer tick. When the player has no position, the cursor goes and the timer stops.
// While another sound is shown, the cursor is hidden but the timer runs on, so it returns with its
// own sound. Started at 10000 with 500 played, it stands at frame 10500.
void WaveformView::pollPlayer() {
    const std::optional<int64_t> played = playPosition ? playPosition() : std::nullopt;
    const std::optional<int64_t> before = cursor;
    cursor.reset();
    if (!played)
        cursorTimer.stop();
    else if (playIndex == index && loaded)
        cursor = playStart + *played;
    // Repaints only on a change, as a tick often comes with the cursor hidden or unmoved.
    if (cursor != before)
        update();
}

void WaveformView::viewChanged() {
    syncScrollBar();
    update();
}

void WaveformView::syncScrollBar() {
    const bool scrollable = loaded && !view.isFitted();
    scrollBar->setVisible(scrollable);
    if (!scrollable)
        return;
    // A unit is a thousandth of the view, not a frame, so scrolling stays smooth when few frames
    // are in view. With 10000 frames and 2000 in view a unit is 2 frames, the range ends at 4000,
    // and a first frame of 5000 gives the value 2500.
    const double unit = view.span() / ScrollUnitsPerView;
    // Unblocked, setRange and setValue would send the rounded value back through scrollTo and
    // nudge the view.
    const QSignalBlocker quiet(scrollBar);
    scrollBar->setRange(0, int(std::ceil((double(view.frames()) - view.span()) / unit)));
    scrollBar->setPageStep(ScrollUnitsPerView);
    scrollBar->setSingleStep(ScrollUnitsPerView / 10);
    scrollBar->setValue(int(std::lround(view.firstFrame() / unit)));
}

void WaveformView::zoomAt(double factor, double x) {
    if (!loaded)
        return;
    view.zoomAround(factor, x);
    viewChanged();
}

QRect WaveformView::rulerBand() const {
    return {0, 0, width(), RulerHeight};
}

// Null for a missing or empty loop, which gives its space to the wave; otherwise it sits at the
// bottom, above the scroll bar if that shows.
QRect WaveformView::seamBand() const {
    if (!loop || loop->end <= loop->start)
        return {};
    const int bottom = scrollBar->isVisible() ? scrollBar->y() : height();
    return {0, bottom - SeamHeight, width(), SeamHeight};
}

// What the ruler and the seam leave, less a gap of 2 pixels. At a height of 200 with a seam and no
// scroll bar, the seam starts at 152 and the wave is 132 high. It is never less than 1.
QRect WaveformView::waveBand() const {
    const QRect seam = seamBand();
    const int bottom =
        seam.isNull() ? (scrollBar->isVisible() ? scrollBar->y() : height()) : seam.top() - 2;
    return {0, RulerHeight, width(), std::max(1, bottom - RulerHeight)};
}

void WaveformView::resizeEvent(QResizeEvent *) {
    const int bar = scrollBar->sizeHint().height();
    // Placed even while hidden, since the bands read its y as soon as it shows.
    scrollBar->setGeometry(0, height() - bar, width(), bar);
    view.setWidth(width());
    syncScrollBar();
}

void WaveformView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const WaveColours colours = themeWaveColours(palette());
    painter.fillRect(rect(), colours.background);
    if (!loaded || loaded->samples.frames() == 0) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter,
                         message.isEmpty() ? u"Reading the sound..."_s : message);
        return;
    }
    const SoundSamples &sound = loaded->samples;
    const QRect band = waveBand();
    paintTimeRuler(painter, rulerBand(), view, sound.sampleRate, palette());
    // The clip keeps wave, loop and markers off the ruler and the seam. It is undone before the
    // seam is drawn, which lies outside the band.
    painter.save();
    painter.setClipRect(band);
    if (loop && loop->end > loop->start) {
        const int left = xOf(double(loop->start));
        // At least a pixel wide, so a short loop still shows when zoomed out. Filled first, so the
        // wave and markers lie on top.
        painter.fillRect(
            QRect(left, band.top(), std::max(1, xOf(double(loop->end)) - left), band.height()),
            colours.loop);
    }
    painter.fillRect(QRect(0, band.top() + waveRow(0, band.height()), width(), 1), colours.centre);
    paintWave(painter, band, sound, loaded->summary, view, colours.wave);
    if (loop) {
        const QColor marker = markColour(palette());
        // With a start marker alone, the start is drawn twice and the end not at all.
        for (const int64_t frame : {loop->start, startMarkerOnly ? loop->start : loop->end})
            painter.fillRect(QRect(xOf(double(frame)) - 1, band.top(), 2, band.height()), marker);
    }
    if (cursor)
        painter.fillRect(QRect(xOf(double(*cursor)), band.top(), 1, band.height()),
                         palette().color(QPalette::Link));
    painter.restore();
    if (const QRect seam = seamBand(); !seam.isNull())
        paintLoopSeam(painter, seam, sound, loop->start, loop->end, colours);
}

void WaveformView::wheelEvent(QWheelEvent *event) {
    if (!loaded)
        return;
    // A usual wheel notch is 120, and finer devices send fractions of it. With Ctrl, two notches
    // up zoom by 1.5 squared, 2.25, around the pointer; without it, each notch up moves a tenth of
    // the view towards the start.
    const double steps = event->angleDelta().y() / 120.0;
    if (event->modifiers() & Qt::ControlModifier)
        zoomAt(std::pow(ZoomStep, steps), event->position().x());
    else {
        view.scrollTo(view.firstFrame() - steps * view.span() / 10);
        viewChanged();
    }
    event->accept();
}

void WaveformView::keyPressEvent(QKeyEvent *event) {
    // Handled before the other keys. With dragging cleared, the button's later release writes
    // nothing.
    if (dragging != Marker::None && event->key() == Qt::Key_Escape) {
        // Back where the marker was before the drag.
        loop = dragBefore;
        dragging = Marker::None;
        emit loopDragCancelled();
        update();
        return;
    }
    if (!loaded) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    // Zooms around the pointer if it is over the widget, otherwise around the middle.
    const double x = rect().contains(pointer) ? pointer.x() : width() / 2.0;
    switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards plus is the shifted equals key, so this works without Shift.
    case Qt::Key_Equal:
        zoomAt(ZoomStep, x);
        break;
    case Qt::Key_Minus:
        zoomAt(1 / ZoomStep, x);
        break;
    case Qt::Key_0:
        view.fit();
        viewChanged();
        break;
    case Qt::Key_Home:
        view.scrollTo(0);
        viewChanged();
        break;
    case Qt::Key_End:
        view.scrollTo(double(view.frames()));
        viewChanged();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Takes the nearer marker within the grip, and the start on a tie. With markers at 100 and 106, x
// 103 picks the start and 104 the end.
WaveformView::Marker WaveformView::markerNear(int x) const {
    if (!loop)
        return Marker::None;
    const int start = std::abs(x - xOf(double(loop->start)));
    if (startMarkerOnly)
        return start > MarkerGrip ? Marker::None : Marker::Start;
    const int end = std::abs(x - xOf(double(loop->end)));
    if (std::min(start, end) > MarkerGrip)
        return Marker::None;
    return end < start ? Marker::End : Marker::Start;
}

// Needs a loaded sound, a loop and a drag under way, as it reads all three unchecked.
int64_t WaveformView::draggedFrame(int x, bool snap) const {
    const SoundSamples &sound = loaded->samples;
    auto frame = std::clamp<int64_t>(int64_t(std::lround(view.frameAt(x))), 0, sound.frames());
    if (snap) {
        // The crossing the other marker sits on, so the loop joins without a step.
        const int64_t other = dragging == Marker::Start ? loop->end : loop->start;
        const CrossingDirection direction =
            crossingAt(sound, other).value_or(CrossingDirection::Rising);
        frame = snapToCrossing(sound, frame, direction, snapRadius(sound));
    }
    // Applied after snapping, which may carry the frame past the other marker. The two may meet
    // but not cross.
    return dragging == Marker::Start ? std::min(frame, loop->end) : std::max(frame, loop->start);
}

void WaveformView::mousePressEvent(QMouseEvent *event) {
    // The ruler and the seam lie outside the wave band, so presses there do nothing.
    if (!loaded || event->button() != Qt::LeftButton || !waveBand().contains(event->pos()))
        return;
    dragging = markerNear(event->pos().x());
    if (dragging == Marker::None) {
        // Away from the markers a press plays from that frame, clamped because the point may map
        // to one outside the sound.
        emit playFromRequested(index, std::clamp<int64_t>(int64_t(view.frameAt(event->pos().x())),
                                                          0, loaded->samples.frames()));
        return;
    }
    // Kept for Escape to restore and for the release to tell whether anything moved.
    dragBefore = *loop;
    emit loopDragStarted(index);
    emit loopDragged(dragStatus());
}

void WaveformView::mouseMoveEvent(QMouseEvent *event) {
    if (dragging == Marker::None) {
        setCursor(loaded && markerNear(event->pos().x()) != Marker::None ? Qt::SizeHorCursor
                                                                         : Qt::ArrowCursor);
        return;
    }
    // Snaps to a zero crossing unless Shift is held, so Shift gives the exact frame under the
    // pointer.
    const int64_t frame = draggedFrame(event->pos().x(), !(event->modifiers() & Qt::ShiftModifier));
    (dragging == Marker::Start ? loop->start : loop->end) = frame;
    emit loopDragged(dragStatus());
    update();
}

void WaveformView::mouseReleaseEvent(QMouseEvent *event) {
    if (dragging == Marker::None || event->button() != Qt::LeftButton)
        return;
    const Marker released = dragging;
    // Cleared before the signal goes out, because its handler may show the sound again and replace
    // the loop.
    dragging = Marker::None;
    // A click on a marker without moving it writes nothing.
    if (*loop == dragBefore)
        return;
    (released == Marker::Start ? startMoved : endMoved) = true;
    const LoopChange change = chosenChange();
    // The flags serve chosenChange alone and must not carry over into the next drag.
    startMoved = endMoved = false;
    emit loopChosen(index, change);
}

// An unmoved point keeps the record's own bytes, as going through frames could alter it: 4001 with
// 2-byte frames would come back as 4000. An end on the last frame boundary becomes -1, the end of
// the sound.
LoopChange WaveformView::chosenChange() const {
    LoopChange change{loopStartBytes, loopEndBytes};
    if (startMoved)
        change.start = int32_t(loop->start * frameBytes());
    if (endMoved)
        change.end = loop->end == loaded->samples.frames() ? -1 : int32_t(loop->end * frameBytes());
    return change;
}

QString WaveformView::dragStatus() const {
    const int32_t rate = loaded->samples.sampleRate;
    const LoopChange change{
        int32_t(loop->start * frameBytes()),
        loop->end == loaded->samples.frames() ? -1 : int32_t(loop->end * frameBytes())};
    // For an end of -1 the text takes the byte position from the frame, so the user still sees a
    // real number.
    const QString end = change.end == -1 ? u"end of sound, "_s +
                                               pointText(loop->end * frameBytes(), loop->end, rate)
                                         : pointText(change.end, loop->end, rate);
    return u"Loop start: %1; loop end: %2"_s.arg(pointText(change.start, loop->start, rate), end);
}

} // namespace sondrel
