/*
 * Turns one block of samples or its spectrum into four kinds of picture. The waterfall and the
 * step trace work on a MemoryImage that survives between blocks: they move or extend the old
 * picture and add the new data, and copyMemoryImage brings the result to a screen image. The
 * oscilloscope and amplitude views repaint the screen image from nothing. The trace views write
 * their points into the caller's polyline, and the step trace needs the points of the block before
 * to black out its old line.
 */
#include "audioctl/viewdrawing.h"

#include "audioctl/audiosettings.h"
#include "audioctl/fft.h"
#include "audioctl/waterfallcolour.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cstring>

namespace velorin::audio {

namespace {

// Opaque black, as distinct from the 0 that the waterfall scale gives for "no colour".
constexpr QRgb Black = 0xff000000u;
constexpr QRgb StepBaseline = 0xff646464u; // (100, 100, 100)

// Truncates toward zero, kept well inside int for absurd inputs.
int truncated(double v)
{
    // Callers subtract the result from a height, and the margin keeps h + 1e9 within int.
    return int(std::clamp(v, -1.0e9, 1.0e9));
}

// Drops pixels outside the image. Rows are addressed as QRgb, so the image must hold 32 bits per
// pixel.
void setPixel(QImage &image, int x, int y, QRgb colour)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        reinterpret_cast<QRgb *>(image.scanLine(y))[x] = colour;
}

// Both ends included.
void horizontalLine(QImage &image, int x0, int x1, int y, QRgb colour)
{
    if (y < 0 || y >= image.height())
        return;
    // The ends may come in either order and lie outside the image; if nothing remains after
    // clipping, from exceeds to and the loop does not run.
    const int from = std::max(0, std::min(x0, x1));
    const int to = std::min(image.width() - 1, std::max(x0, x1));
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = from; x <= to; ++x)
        line[x] = colour;
}

void verticalLine(QImage &image, int x, int y0, int y1, QRgb colour)
{
    if (x < 0 || x >= image.width())
        return;
    const int from = std::max(0, std::min(y0, y1));
    const int to = std::min(image.height() - 1, std::max(y0, y1));
    for (int y = from; y <= to; ++y)
        reinterpret_cast<QRgb *>(image.scanLine(y))[x] = colour;
}

void drawPolyline(QImage &image, const QPolygon &points, int count, QRgb colour)
{
    QPainter painter(&image);
    // Width 0 is a cosmetic pen, one pixel wide. QColor::fromRgb ignores alpha, so a colour with
    // alpha 0 still draws opaque.
    painter.setPen(QPen(QColor::fromRgb(colour), 0));
    painter.drawPolyline(points.constData(), count);
}

int pointCount(const CFft &fft, const QPolygon &polyline)
{
    // Keeps indexing inside both: a 2048-point transform with a 1024-point polyline gives 1024
    // points.
    return std::min(fft.size(), int(polyline.size()));
}

// W x H: the control's client area as far as the memory image reaches. A
// control made smaller goes on showing the newest column at its right edge.
QSize drawnArea(const MemoryImage &memory, const ViewParams &p)
{
    return p.area.boundedTo(memory.image.size());
}

// False while there is no picture or the view is frozen; a picture due to
// be cleared is cleared first (`cleared` says so).
bool beginBlock(MemoryImage &memory, const ViewParams &p, bool *cleared = nullptr)
{
    // Tested before the clearing, so a clear requested while frozen waits for the first block
    // after that.
    if (memory.image.isNull() || p.frozen)
        return false;
    if (!memory.cleared) {
        QPainter(&memory.image).fillRect(QRect(QPoint(0, 0), drawnArea(memory, p)), Qt::black);
        memory.cleared = true;
        if (cleared)
            *cleared = true;
    }
    return true;
}

} // namespace

ViewParams ViewParams::from(const AudioSettings &settings, const QSize &clientArea)
{
    ViewParams p;
    p.area = clientArea;
    p.gainDivisor = settings.gainDivisor;
    // The views divide by this, so a stored 0 becomes 1. A negative value passes through, and
    // waterfallColumn then yields no colours.
    if (p.gainDivisor == 0)
        p.gainDivisor = 1;
    p.scanDirection = settings.scanDirection;
    p.linePosition = settings.linePosition;
    p.markerPosition = settings.markerPosition;
    p.frozen = settings.frozen;
    p.lineColour = settings.lineColour();
    p.markerColour = settings.markerColour();
    p.traceColour = settings.traceColour();
    return p;
}

void copyWithin(QImage &image, const QRect &source, const QPoint &dest)
{
    // Clips the source twice: to the image, and to the part whose shifted copy still lands in the
    // image. In an image 10 wide, columns 0 to 9 moved right by 3 shrink to 0 to 6 and land on 3
    // to 9.
    const QPoint offset = dest - source.topLeft();
    const QRect src =
        source.intersected(image.rect()).intersected(image.rect().translated(-offset));
    const QRect dst = src.translated(offset);
    if (src.isEmpty())
        return;
    const int bytes = dst.width() * int(sizeof(QRgb));
    const auto copyRow = [&](int row) {
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(src.top() + row));
        auto *to = reinterpret_cast<QRgb *>(image.scanLine(dst.top() + row));
        // memmove because source and target overlap within one row when the shift is purely
        // horizontal, as in the waterfall.
        std::memmove(to + dst.left(), from + src.left(), std::size_t(bytes));
    };
    // Rows are copied in the order that never reads a row already overwritten.
    if (dst.top() <= src.top()) {
        for (int row = 0; row < dst.height(); ++row)
            copyRow(row);
    } else {
        for (int row = dst.height() - 1; row >= 0; --row)
            copyRow(row);
    }
}

void copyMemoryImage(const QImage &memory, QImage &screen)
{
    // Filled first so that a screen larger than the memory image is black beyond it.
    screen.fill(Black);
    const int width = std::min(memory.width(), screen.width());
    const int height = std::min(memory.height(), screen.height());
    for (int y = 0; y < height; ++y)
        std::memcpy(screen.scanLine(y), memory.constScanLine(y), std::size_t(width) * sizeof(QRgb));
}

void drawWaterfallColumn(MemoryImage &memory, bool &filling, const CFft &fft, const ViewParams &p)
{
    bool cleared = false;
    if (!beginBlock(memory, p, &cleared))
        return;
    // A block paints columns column - 1 and column, so 1 places the first pair at 0 and 1.
    if (cleared)
        memory.column = 1;
    QImage &image = memory.image;
    const QSize area = drawnArea(memory, p);
    const int w = area.width();
    const int h = area.height();

    std::array<QRgb, 2048> colours;
    const int bins = std::min({fft.size() / 2, h, int(colours.size())});
    waterfallColumn(fft, p.gainDivisor, bins, colours.data());
    const int column = memory.column;
    for (int k = 0; k < bins; ++k) {
        if (!colours[std::size_t(k)])
            continue;
        // With direction 0 low bins sit at the bottom: for h = 200, bin 1 goes to row 199 and bin
        // 0 to row 200, which setPixel drops if the image ends there.
        const int y = p.scanDirection == 0 ? h - k : k;
        setPixel(image, column - 1, y, colours[std::size_t(k)]);
        setPixel(image, column, y, colours[std::size_t(k)]);
    }

    // While filling, the position advances by the two columns just painted. For w = 100 it runs 1,
    // 3 ... 97, 99, and 99 ends the filling and starts the scrolling. For w = 101 it stops at 99
    // without a scroll, and the next block moves it to 100.
    memory.column = filling ? memory.column + 2 : w - 1;
    if (filling && memory.column >= w - 2)
        filling = false;
    if (memory.column >= w - 1) {
        // The picture moves one pixel per block though two columns are painted: the pair at w - 2
        // and w - 1 goes to w - 3 and w - 2, then w - 2 is blanked again for the next pair.
        copyWithin(image, QRect(1, 0, w - 1, h), QPoint(0, 0));
        verticalLine(image, w - 2, 0, h - 1, Black);
        verticalLine(image, w - 1, 0, h - 1, Black);
    }

    // The marks keep their distance from the bottom whatever the direction;
    // the far end of each line is not drawn.
    if (p.linePosition > 0)
        horizontalLine(image, memory.column, memory.column - 3, h - p.linePosition, p.lineColour);
    if (p.markerPosition > 0 && memory.column >= 2)
        horizontalLine(image, memory.column, 2, h - p.markerPosition, p.markerColour);
}

void drawStepTrace(MemoryImage &memory, QPolygon &polyline, const CFft &fft, const ViewParams &p)
{
    if (!beginBlock(memory, p))
        return;
    QImage &image = memory.image;
    const QSize area = drawnArea(memory, p);
    const int w = area.width();
    const int h = area.height();

    if (p.scanDirection == 0)
        copyWithin(image, QRect(0, 5, w - 5, h - 5), QPoint(5, 0));
    else
        copyWithin(image, QRect(5, 5, w - 5, h - 5), QPoint(0, 0));

    const int n = pointCount(fft, polyline);
    // The polyline still holds the previous block's points, so this must run before the loop
    // replaces them. It blackens the old trace at its old place; the copy shifted by five pixels
    // stays, except where the two cross.
    drawPolyline(image, polyline, n, Black);

    const double divisor = 10.0 * p.gainDivisor;
    for (int k = 0; k < n; ++k) {
        const int y = std::clamp(h - truncated(fft.magnitude(k) / divisor), 0, h - 1);
        // The last 100 columns are kept free of the new trace. For w = 400, bins 0 to 299 are
        // plotted and the rest collapse onto one point on the bottom row, at x = 299 or, reversed,
        // 101.
        if (p.scanDirection == 0)
            polyline[k] = k >= w - 100 ? QPoint(w - 101, h - 1) : QPoint(k, y);
        else
            polyline[k] = k >= w - 100 ? QPoint(101, h - 1) : QPoint(w - k - 1, y);
    }
    drawPolyline(image, polyline, n, p.traceColour);

    if (p.scanDirection == 0)
        horizontalLine(image, 0, w - 102, h - 1, StepBaseline);
    else
        horizontalLine(image, w, 100, h - 1, StepBaseline);
    if (p.linePosition > 0)
        horizontalLine(image, p.linePosition, p.linePosition + 1, h - 1, p.lineColour);
    if (p.markerPosition > 0)
        horizontalLine(image, p.markerPosition, p.markerPosition + 1, h - 1, p.markerColour);
}

void drawOscilloscope(QImage &screen, QPolygon &polyline, const CFft &fft, const ViewParams &p)
{
    const int right = screen.width();
    const int bottom = screen.height();
    const int n = pointCount(fft, polyline);
    const int mid = (bottom - 1) / 2;
    for (int i = 0; i < n; ++i) {
        // Positive samples go down the screen: with 201 rows mid is 100, and a sample of 2560 at
        // divisor 256 lands on row 110.
        const int s = fft.sample(i) / p.gainDivisor + mid;
        if (i >= right)
            polyline[i] = QPoint(right - 1, mid);
        else if (s < 0)
            polyline[i] = QPoint(i, 0);
        else if (s >= bottom)
            polyline[i] = QPoint(i, bottom - 1);
        else
            polyline[i] = QPoint(i, s);
    }
    if (p.frozen || screen.isNull())
        return;
    screen.fill(Black);
    drawPolyline(screen, polyline, n, p.traceColour);
}

void drawAmplitude(QImage &screen, QPolygon &polyline, const CFft &fft, const ViewParams &p)
{
    const int left = 0;
    const int top = 0;
    const int right = screen.width();
    const int bottom = screen.height();
    const int n = pointCount(fft, polyline);
    for (int k = 0; k < n; ++k) {
        if (k >= right) {
            polyline[k] = QPoint(p.scanDirection == 0 ? right - 1 : left + 1, bottom - 1);
            continue;
        }
        const int x = p.scanDirection == 0 ? k : right - k - 1;
        // std::clamp requires low <= high, which the inner max keeps true for a height of 0.
        const int y = std::clamp(bottom - truncated(fft.magnitude(k) / p.gainDivisor), 0,
                                 std::max(0, bottom - 1));
        polyline[k] = QPoint(x, y);
    }
    if (p.frozen || screen.isNull())
        return;
    screen.fill(Black);
    drawPolyline(screen, polyline, n, p.traceColour);
    if (p.linePosition > 0)
        verticalLine(screen, left + p.linePosition, bottom - 1, top + 1, p.lineColour);
    if (p.markerPosition > 0) {
        // The marker is measured from the side where bin 0 is drawn, while the line position above
        // counts from the left in both directions.
        const int x = p.scanDirection == 0 ? left + p.markerPosition : right - p.markerPosition;
        verticalLine(screen, x, bottom - 1, top + 1, p.markerColour);
    }
}

} // namespace velorin::audio
