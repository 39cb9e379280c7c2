/*
 * Keeps a window of fractional frames inside a sound while it is resized, zoomed and scrolled;
 * each change ends in fit or keepInside, which hold first and perPixel within range.
 */
#include "ui/waveform_viewport.h"

#include <algorithm>

namespace sondrel {

void WaveformViewport::setFrames(int64_t count) {
    frameCount = std::max<int64_t>(count, 0);
    fit();
}

void WaveformViewport::setWidth(int width) {
    // Asked before pixels changes, since the widest scale depends on it; a fitted view fits again,
    // a zoomed one keeps its scale where the limits allow.
    const bool fitted = isFitted();
    pixels = std::max(width, 1);
    if (fitted)
        fit();
    else
        keepInside();
}

double WaveformViewport::widestFramesPerPixel() const {
    return std::max(double(frameCount) / pixels, ClosestFramesPerPixel);
}

void WaveformViewport::fit() {
    first = 0;
    perPixel = widestFramesPerPixel();
}

bool WaveformViewport::isFitted() const {
    return first == 0 && perPixel >= widestFramesPerPixel();
}

void WaveformViewport::zoomAround(double factor, double x) {
    const double anchor = frameAt(x);
    perPixel = std::clamp(perPixel / factor, ClosestFramesPerPixel, widestFramesPerPixel());
    first = anchor - x * perPixel;
    keepInside();
}

void WaveformViewport::scrollTo(double firstFrame) {
    first = firstFrame;
    keepInside();
}

void WaveformViewport::keepInside() {
    perPixel = std::clamp(perPixel, ClosestFramesPerPixel, widestFramesPerPixel());
    // A sound shorter than the view gives a negative limit, raised to 0 so the clamp stays valid.
    first = std::clamp(first, 0.0, std::max(0.0, double(frameCount) - span()));
}

} // namespace sondrel
