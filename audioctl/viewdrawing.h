#pragma once

#include <QImage>
#include <QPolygon>

namespace velorin::audio {

class CFft;
struct AudioSettings;

// The settings one block is drawn with, read once at its start.
struct ViewParams
{
    int gainDivisor = 256;
    int scanDirection = 0;
    int linePosition = 0;
    int markerPosition = 0;
    bool frozen = false;
    QRgb lineColour = 0;
    QRgb markerColour = 0;
    QRgb traceColour = 0;
    // W x H of views 1 and 4: the control's client area now, within the
    // memory image (which keeps the size of the first paint).
    QSize area;

    static ViewParams from(const AudioSettings &settings, const QSize &clientArea);
};

// The picture that views 1 and 4 build up block by block.
struct MemoryImage
{
    QImage image;
    bool cleared = true; // false: the next block of view 1 or 4 clears it first
    int column = 0;      // x of the newest waterfall column
};

// What one control keeps between blocks.
struct ControlTrace
{
    bool filling = true; // the waterfall still fills from the left
    QPolygon polyline = QPolygon(1024);
};

// Views 1 and 4 draw into the memory image; 2 and 3 straight onto the
// control's picture. None of them draws while frozen, except that the
// oscilloscope and amplitude still take the new block's trace.
void drawWaterfallColumn(MemoryImage &memory, bool &filling, const CFft &fft, const ViewParams &p);
void drawStepTrace(MemoryImage &memory, QPolygon &polyline, const CFft &fft, const ViewParams &p);
void drawOscilloscope(QImage &screen, QPolygon &polyline, const CFft &fft, const ViewParams &p);
void drawAmplitude(QImage &screen, QPolygon &polyline, const CFft &fft, const ViewParams &p);

// Copies what overlaps of the memory image to the top left of the picture.
void copyMemoryImage(const QImage &memory, QImage &screen);

// Copies the rectangle source of image to dest inside the same image
// (overlap allowed); parts outside the image are dropped.
void copyWithin(QImage &image, const QRect &source, const QPoint &dest);

} // namespace velorin::audio
