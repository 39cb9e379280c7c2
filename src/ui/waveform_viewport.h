#pragma once

#include <cstdint>

namespace sondrel {

// Which frames of a sound a band of pixels shows: from firstFrame on, framesPerPixel each.
class WaveformViewport {
public:
    // Pixels a single frame may spread over at the closest zoom.
    static constexpr double ClosestFramesPerPixel = 1.0 / 64;

    void setFrames(int64_t count);
    void setWidth(int pixels);
    int64_t frames() const { return frameCount; }
    int width() const { return pixels; }
    double firstFrame() const { return first; }
    double framesPerPixel() const { return perPixel; }
    // Frames in view.
    double span() const { return perPixel * pixels; }

    // The whole sound in the width.
    void fit();
    // Zooms by factor (above 1 zooms in) keeping the frame under x where it is.
    void zoomAround(double factor, double x);
    void scrollTo(double firstFrame);
    bool isFitted() const;

    double frameAt(double x) const { return first + x * perPixel; }
    double xOf(double frame) const { return (frame - first) / perPixel; }

private:
    double widestFramesPerPixel() const;
    void keepInside();

    int64_t frameCount = 0;
    int pixels = 1;
    double first = 0;
    double perPixel = 1;
};

} // namespace sondrel
