#pragma once

#include <QRgb>
#include <atomic>

namespace velorin::audio {

// The control's settings are shared by every instance in the process. The
// user-interface thread writes them and the capture thread reads them once
// per block, so each one is a single atomic word.
struct AudioSettings
{
    enum View { Waterfall = 1, Oscilloscope = 2, Amplitude = 3, Step = 4 };

    std::atomic<int> view{Waterfall};
    std::atomic<bool> viewEntered{false};
    std::atomic<int> lineR{0}, lineG{255}, lineB{0};
    std::atomic<int> markerR{0}, markerG{255}, markerB{0};
    std::atomic<int> linePosition{0};
    std::atomic<int> markerPosition{0};
    std::atomic<bool> frozen{false};
    std::atomic<int> channel{0}; // 0 left, 1 right
    std::atomic<int> traceRed{0};
    std::atomic<int> scanDirection{0};
    std::atomic<int> gainDivisor{256};
    std::atomic<int> device{0}; // -1: the system's default input

    QRgb lineColour() const { return colourOf(lineR, lineG, lineB); }
    QRgb markerColour() const { return colourOf(markerR, markerG, markerB); }
    QRgb traceColour() const { return qRgb(traceRed & 0xff, 255, 0); }

    // Only the low 8 bits of each component count: 256 gives 0, -1 gives 255.
    static QRgb colourOf(int r, int g, int b) { return qRgb(r & 0xff, g & 0xff, b & 0xff); }

    void resetToStartValues();
};

AudioSettings &audioSettings();

} // namespace velorin::audio
