/*
 * Paints the tuner's dials, pointers, markers and meter face into images and returns them by
 * value, keeping no state between calls. The coverage pictures share one geometry: PixelOf and
 * RowTop turn a kHz value and a row number into a point, so scale, label strips and band lines
 * agree. The bandspread picture instead runs at 1 kHz to the pixel from its segment's origin. Text
 * needs Qt's fonts, so a QGuiApplication must exist before a labelled picture is made.
 */
#include "main/radio/tuner/dialart.h"

#include "main/radio/tuner/tunerlogic.h"
#include "platform/filecase.h"

#include <QFileInfo>
#include <QPainter>
#include <QPolygon>

namespace velorin::radio::tuner {

namespace {

// Label kHz of each scale row and the text shown for it.
struct Label
{
    double khz;
    const char *text;
};

// A picture of that size with nothing on it yet.
QImage ClearPicture(int width, int height)
{
    // QImage leaves new pixels uninitialised; without the fill, stray memory would show around the
    // drawing.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A 16 x 16 map marker: what `draw` paints, filled yellow and outlined black.
template <typename Draw> QImage MarkerPicture(bool smooth, Draw draw)
{
    QImage image = ClearPicture(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setBrush(Qt::yellow);
    p.setPen(Qt::black);
    draw(p);
    return image;
}

// Row 1 is labelled in kHz and later rows in MHz: 500 reads "500 kHz" ending row 1 and ".5"
// starting row 2. Row 7 is served by the default.
QList<Label> ScaleLabels(int segment)
{
    switch (segment) {
    case 1:
        return {{100, "100"}, {200, "200"}, {300, "300"}, {400, "400"}, {500, "500 kHz"}};
    case 2:
        return {{500, ".5"}, {700, ".7"}, {900, ".9"}, {1100, "1.1"}, {1300, "1.3"}};
    case 3:
        return {{1400, "1.4"}, {1800, "1.8"}, {2200, "2.2"}, {2600, "2.6"}, {3000, "3.0"}};
    case 4:
        return {{3000, "3"}, {5000, "5"}, {7000, "7"}, {9000, "9"}, {10000, "10"}};
    case 5:
        return {{10000, "10"}, {12000, "12"}, {14000, "14"}, {16000, "16"}, {18000, "18"}};
    case 6:
        return {{20000, "20"}, {22000, "22"}, {24000, "24"}, {26000, "26"}, {28000, "28"}};
    default:
        return {{50000, "50"}, {70000, "70"}, {100000, "100"}, {144000, "144"}};
    }
}

// Rows count from 1, the table from 0. The cast drops the fraction and nothing is clamped, so a
// value outside the row can give a pixel outside the picture.
int PixelOf(int segment, double khz)
{
    const CoverageScale &s = CoverageScales()[size_t(segment - 1)];
    return int((khz - s.startKhz) / s.khzPerPixel);
}

int RowTop(int segment)
{
    return (segment - 1) * DialRowPitch;
}

// Centres each text on its pixel in a 40 x 10 box. dx and dy shift the whole row, which lets the
// full scale and the strips share this code.
void DrawLabels(QPainter &p, int segment, const QColor &colour, int dx, int dy)
{
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(colour);
    for (const Label &l : ScaleLabels(segment)) {
        const int x = PixelOf(segment, l.khz);
        p.drawText(QRect(x - 20 + dx, dy, 40, 10), Qt::AlignCenter, QLatin1String(l.text));
    }
}

// Amateur bands (kHz) in each coverage row and broadcast bands.
constexpr std::pair<int, int> kHamBands[] = {
    {1800, 2000},   {3500, 4000},   {7000, 7300},   {10100, 10150}, {14000, 14350},  {18068, 18168},
    {21000, 21450}, {24890, 24990}, {28000, 29700}, {50000, 54000}, {144000, 148000}};
constexpr std::pair<int, int> kBroadcastBands[] = {
    {150, 285},     {530, 1700},    {2300, 2495},   {3200, 3400},   {3900, 4000},   {4750, 5060},
    {5900, 6200},   {7200, 7450},   {9400, 9900},   {11600, 12100}, {13570, 13870}, {15100, 15800},
    {17480, 17900}, {18900, 19020}, {21450, 21850}, {25670, 26100}, {88000, 108000}};

// Lines on white: the canvas keeps no alpha, so the dial draws the overlay
// with white as its transparent colour and the scale shows through.
QImage LineOverlay(int height, const std::pair<int, int> *bands, size_t count, const QColor &colour)
{
    QImage image(450, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(colour, 3));
    for (size_t i = 0; i < count; ++i) {
        for (int n = 1; n <= 7; ++n) {
            const CoverageScale &s = CoverageScales()[size_t(n - 1)];
            // A row takes up where the one before it ends, so a band crossing that edge is split
            // between both rows and no part is drawn twice.
            const double lowEdge = n == 1 ? 77 : CoverageScales()[size_t(n - 2)].upperKhz;
            const double low = std::max<double>(bands[i].first, lowEdge);
            const double high = std::min<double>(bands[i].second, std::min(s.upperKhz, 160000));
            if (low >= high)
                continue;
            // The 3 pixel pen covers + 35 to + 37, just below the scale line at + 33. Rows that
            // fall outside a shorter overlay are skipped.
            const int y = RowTop(n) + 36;
            if (y >= height)
                continue;
            p.drawLine(std::max(0, PixelOf(n, low)), y, std::min(449, PixelOf(n, high)), y);
        }
    }
    return image;
}

} // namespace

QImage CoverageScalePicture()
{
    QImage image(450, 370, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    for (int n = 1; n <= 7; ++n) {
        const int top = RowTop(n);
        const int lineY = top + 33;
        p.setPen(Qt::white);
        p.drawLine(0, lineY, 449, lineY);
        const CoverageScale &s = CoverageScales()[size_t(n - 1)];
        // Minor ticks at a round step of the scale.
        const double step = s.khzPerPixel * 10;
        for (int x = 0; x < 450; x += 10) {
            // About one tick in five is long. On a scale of 2 kHz per pixel starting at 100, step
            // is 20 and the modulus 100: x = 0 (100 kHz) and x = 50 (200 kHz) leave 0 and are
            // long, x = 10 (120 kHz) leaves 20 and is short.
            const int len = (int(x * s.khzPerPixel + s.startKhz) % int(step * 5) < step) ? 8 : 4;
            p.drawLine(x, lineY - len, x, lineY);
        }
        DrawLabels(p, n, Qt::white, 0, top + (n == 7 ? 18 : 21));
    }
    return image;
}

QImage CoverageStripPicture(int segment)
{
    const CoverageScale &s = CoverageScales()[size_t(std::clamp(segment, 1, 7) - 1)];
    QImage image(s.stripWidth, s.stripHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // Taking off stripX turns a pixel of the full scale into one of the strip, so red labels line
    // up with the white ones.
    DrawLabels(p, segment, Qt::red, -s.stripX, (s.stripHeight - 10) / 2);
    return image;
}

QImage HamBandsOverlay()
{
    return LineOverlay(370, kHamBands, std::size(kHamBands), Qt::red);
}

QImage BroadcastOverlay()
{
    return LineOverlay(320, kBroadcastBands, std::size(kBroadcastBands), Qt::green);
}

QImage CoveragePointerPicture(bool deep)
{
    QImage image = ClearPicture(deep ? 7 : 6, deep ? 350 : 300);
    QPainter p(&image);
    // The bar starts two columns in. The window tests expect the pointer's left 2 below the dial
    // pixel, which puts the bar's first column on that pixel.
    p.fillRect(2, 0, 3, image.height(), Qt::red);
    return image;
}

QImage BandspreadPointerPicture()
{
    QImage image = ClearPicture(4, 50);
    QPainter p(&image);
    p.fillRect(1, 0, 2, 50, Qt::red);
    return image;
}

QImage ClockMarkerPicture()
{
    return MarkerPicture(true, [](QPainter &p) {
        p.drawEllipse(1, 1, 14, 14);
        p.drawLine(8, 8, 8, 3);
        p.drawLine(8, 8, 12, 8);
    });
}

QImage BeaconMarkerPicture()
{
    return MarkerPicture(false, [](QPainter &p) {
        p.drawPolygon(QPolygon({QPoint(1, 2), QPoint(14, 2), QPoint(8, 14)}));
    });
}

QImage MeterFacePicture()
{
    QImage image(247, 132, QImage::Format_RGB32);
    image.fill(QColor(240, 230, 190));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF pivot(123, 125);
    const double radius = 100;
    // S1..S9 over the left two thirds, +20..+60 in red.
    const char *labels[] = {"1", "3", "5", "7", "9", "+20", "+40", "+60"};
    for (int i = 0; i < 8; ++i) {
        // Eight marks spread evenly from 145 degrees on the left to 35 on the right. Pixel rows
        // grow downwards, so the sine is subtracted below: the first mark ends near (41, 68).
        const double a = (145 - i * (110.0 / 7)) * M_PI / 180.0;
        const QPointF outer(pivot.x() + radius * std::cos(a), pivot.y() - radius * std::sin(a));
        const QPointF inner(pivot.x() + (radius - 10) * std::cos(a),
                            pivot.y() - (radius - 10) * std::sin(a));
        p.setPen(QPen(i < 5 ? Qt::black : Qt::red, 2));
        p.drawLine(inner, outer);
        QFont f = p.font();
        f.setPixelSize(10);
        p.setFont(f);
        const QPointF at(pivot.x() + (radius + 8) * std::cos(a) - 10,
                         pivot.y() - (radius + 8) * std::sin(a) - 5);
        p.drawText(QRectF(at, QSizeF(20, 10)), Qt::AlignCenter, QLatin1String(labels[i]));
    }
    p.setPen(Qt::black);
    p.drawText(QRect(0, 100, 247, 14), Qt::AlignCenter, QStringLiteral("S"));
    return image;
}

QImage BandspreadPicture(const BandspreadSegment &segment)
{
    QImage image(600, 50, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // Sub-bands: the amateur band in blue, its lower 15 % (CW) in green.
    for (const auto &band : kHamBands) {
        // Cuts the band to the 600 kHz shown. With origin 13950, the band 14000 to 14350 fills
        // pixels 50 to 400.
        const int low = std::max(band.first, int(segment.originKhz));
        const int high = std::min(band.second, int(segment.originKhz) + 600);
        if (low >= high)
            continue;
        const int x1 = low - segment.originKhz;
        const int x2 = high - segment.originKhz;
        p.fillRect(x1, 38, x2 - x1, 8, QColor(0, 0, 200));
        // Measured from the band's own start, not from the cut: 350 * 15 / 100 is 52, so green
        // ends at 14052. With origin 28450 the 28000 band's green would end at 28255, before the
        // picture, and none is drawn.
        const int cwEnd = band.first + (band.second - band.first) * 15 / 100;
        if (cwEnd > low)
            p.fillRect(x1, 38, std::min(cwEnd, high) - low, 8, QColor(0, 160, 0));
    }
    p.setPen(Qt::white);
    p.drawLine(0, 30, 599, 30);
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    for (int x = 0; x < 600; ++x) {
        const int khz = segment.originKhz + x;
        // Ticks follow the frequency, not the pixel, so they stay on round values whatever the
        // origin.
        if (khz % 10)
            continue;
        const bool major = khz % 50 == 0;
        p.drawLine(x, major ? 20 : 25, x, 30);
        if (major && khz % 100 == 0)
            p.drawText(QRect(x - 25, 6, 50, 12), Qt::AlignCenter,
                       QString::number(khz / 1000.0, 'f', 1));
    }
    p.setPen(Qt::yellow);
    p.drawText(QRect(2, 2, 40, 12), Qt::AlignLeft, segment.name);
    return image;
}

QImage BandspreadPictureFor(const QString &dataFolder, const BandspreadSegment &segment)
{
    // The folder the map makes is "BMPs"; older ones and their files come in
    // other letter cases.
    const QString path = platform::FindPathAnyCase(dataFolder + QStringLiteral("/BMPs/bandspread") +
                                                   segment.name + QStringLiteral(".bmp"));
    // A file that exists but cannot be decoded gives a null image and falls through to the drawn
    // picture. One that loads keeps its own size.
    if (QFileInfo::exists(path)) {
        QImage own(path);
        if (!own.isNull())
            return own;
    }
    return BandspreadPicture(segment);
}

} // namespace velorin::radio::tuner
