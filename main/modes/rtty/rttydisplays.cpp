/*
 * Draws the RTTY tuning displays (spectrum, waterfall, XY scope and level meter) into off-screen
 * images that the picture boxes copy to the screen when Qt repaints them. DrawSpectrum runs a
 * whole refresh: it redraws the trace, scrolls the waterfall, adds the notch mark if switched on,
 * then calls DrawXY and drawMeter. Spectrum and scope values and the notch position are kept in
 * members, so a refresh without a frame repeats the last data. Much of the geometry is in twips,
 * 15 to a pixel, while image rows and the meter use pixels.
 */
#include "main/modes/rtty/rttydisplays.h"

#include "main/modes/digital/mmttylink.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace velorin::modes::rtty {

namespace {

constexpr double Twips = 15; // per pixel

// A painter on a box's image that draws in twips.
struct TwipsPainter : QPainter
{
    explicit TwipsPainter(QImage &image) : QPainter(&image) { scale(1 / Twips, 1 / Twips); }
    void line(const QColor &c, double x1, double y1, double x2, double y2)
    {
        // Width 0 is a cosmetic pen: it stays one pixel wide despite the 1/15 scale.
        setPen(QPen(c, 0));
        drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
};

} // namespace

PictureBox::PictureBox(const QString &name, QWidget *parent) : PressSurface(parent)
{
    setObjectName(name);
    // Qt no longer clears the background, so paintEvent has to cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::fitImage(const QColor &fill)
{
    // The 1x1 minimum avoids a null image, which QPainter can't draw on, when the widget has no
    // area.
    if (image.size() != size())
        image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(fill);
    update();
}

double PictureBox::widthTwips() const
{
    return width() * Twips;
}

double PictureBox::heightTwips() const
{
    return height() * Twips;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, image);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the old picture at the top left and blackens new area. This matters for the waterfall,
    // whose history can't be redrawn and which DrawSpectrum never passes through fitImage.
    if (image.size() != size()) {
        QImage old = image;
        image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter(&image).drawImage(0, 0, old);
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // Sends the position twice, in twips and in pixels: a press at pixel (10, 20) gives (150, 300)
    // and (10, 20).
    emit mousePressed(event->button(), event->position() * Twips, event->position().toPoint());
}

TuningDisplays::TuningDisplays(PictureBox *spectrum, PictureBox *waterfall, PictureBox *scope,
                               PictureBox *meter)
    : m_spectrum(spectrum), m_waterfall(waterfall), m_scope(scope), m_meter(meter)
{}

QColor TuningDisplays::waterfallColour(int level, const DisplayFrameInputs &in)
{
    if (!in.multicolour)
        return WaterfallShade(in.single, level);
    // A level off the palette keeps the pen of the previous bin.
    if (const std::optional<QColor> c = WaterfallPalette(level))
        m_pen = *c;
    return m_pen;
}

void TuningDisplays::DrawSpectrum(const DisplayFrameInputs &in)
{
    const double w = m_spectrum->widthTwips();
    const double h = m_spectrum->heightTwips();
    const double k = w / 3675;
    // Gain setting 0 gives g = 5 and 10 gives a flat trace. At g = 5 a bin value of 20 stands 400
    // twips above the bottom and has waterfall level 200.
    const double g = (10 - in.gain) / 2.0;
    m_spectrum->fitImage(Qt::black);
    m_pen = Qt::red;
    {
        TwipsPainter p(m_spectrum->image);
        for (const double x : MarkerLines(w, in.spectrumReference))
            p.line(QColor(255, 255, 0), x, 0, x, h);
        const int b = SpectrumBaseBin(in.spectrumReference);
        // The waterfall moves down a row; the newest row is drawn on top.
        QImage &wf = m_waterfall->image;
        // Source and destination rows overlap, so this must be memmove; the bottom row drops out.
        if (wf.height() > 1)
            std::memmove(wf.scanLine(1), wf.scanLine(0),
                         size_t(wf.bytesPerLine()) * size_t(wf.height() - 1));
        QPainter wp(&wf);
        for (int j = 0; j <= 256; ++j) {
            // Bins off the engine's array read as nothing.
            if (in.frame)
                spectrumValues[j + 1] = b + j >= 0 && b + j < ModemFrame::SpectrumEntries
                                            ? in.frame->spectrum(b + j)
                                            : 0;
            // Entry j holds the previous bin, so each segment joins two neighbours and the array
            // needs 258 entries.
            const int prev = qBound(0, spectrumValues[j], 255);
            const int cur = qBound(0, spectrumValues[j + 1], 255);
            const int yp = Nearest(h - g * 4 * prev);
            const int yc = Nearest(h - g * 4 * cur);
            const int level = Nearest(g * 2 * prev);
            p.line(QColor(0, 255, 0), SpectrumX(w, j), yp, SpectrumX(w, j + 1), yc);
            wp.setPen(QPen(waterfallColour(level, in), 0));
            // This painter is unscaled, so x is in pixels: a spectrum 245 pixels (3675 twips) wide
            // gives k = 1, one pixel per bin.
            wp.drawLine(QPoint(int(std::floor(j * k)), 0), QPoint(int(std::floor((j + 1) * k)), 0));
        }
    }
    if (in.frame)
        in.frame->spectrumDrawn();
    // Comes after the block above, because an image takes only one active painter at a time, and
    // after fitImage, which would erase the mark.
    if (in.switchWord & MmttySwitch::Notch)
        DrawTriangle(notch);
    m_waterfall->update();
    DrawXY(in.frame, in.transmitState);
    meter = MeterFrame(in.levels, peak);
    drawMeter();
}

void TuningDisplays::DrawXY(ModemFrame *frame, qint32 transmitState)
{
    m_scope->fitImage(Qt::black);
    const double w2 = m_scope->widthTwips();
    const double h2 = m_scope->heightTwips();
    QPainter p(&m_scope->image);
    p.setPen(QColor(0, 255, 0));
    for (int i = 0; i < ModemFrame::ScopePoints; ++i) {
        if (frame) {
            scopeX[i] = frame->scopeX(i);
            scopeY[i] = frame->scopeY(i);
        }
        const double shrink = transmitState == 1 ? 8 : 1;
        // A value of 32000 reaches the right edge; in transmit state 1 it lies only a sixteenth of
        // the width from the centre.
        const int x = Nearest(w2 / 2 + w2 * (scopeX[i] / 64000.0) / shrink);
        const int y = Nearest(h2 / 2 + h2 * (scopeY[i] / 64000.0) / shrink);
        p.drawPoint(QPointF(x / Twips, y / Twips));
    }
    p.end();
    if (frame)
        frame->scopeDrawn();
}

void TuningDisplays::DrawTriangle(int notchHz)
{
    // Remembered so that DrawSpectrum can put the mark back after clearing the image.
    notch = notchHz;
    const double w = m_spectrum->widthTwips();
    const double h = m_spectrum->heightTwips();
    const int x0 = NotchMarkLeft(notch, w);
    const int y0 = Nearest(h - 200);
    {
        TwipsPainter p(m_spectrum->image);
        // Rows shrink by 10 twips at each end, from 170 wide at the top to 10 at the bottom,
        // forming a downward triangle.
        for (int d = 0; d <= 80; d += 10)
            p.line(QColor(255, 0, 0), x0 + d, y0 + d, x0 + 170 - d, y0 + d);
        const QColor white(255, 255, 255);
        p.line(white, x0, y0, x0 + 170, y0);
        p.line(white, x0, y0 + 10, x0 + 80, y0 + 90);
        p.line(white, x0 + 150, y0 + 10, x0 + 70, y0 + 100);
    }
    m_spectrum->update();
}

void TuningDisplays::drawMeter()
{
    m_meter->fitImage(Qt::black);
    QImage &img = m_meter->image;
    const int h = img.height();
    const int w = img.width();
    QPainter p(&img);
    // The bar grows from the bottom, but the peak and squelch lines are measured from the top: at
    // height 200, level 25 fills the lowest 50 rows and peak 25 lies at row 50. The clamp keeps a
    // value of 100 on the last row.
    const int bar = h * meter.level / 100;
    p.fillRect(QRect(0, h - bar, w, bar), QColor(255, 0, 0));
    const int peakY = qBound(0, h * meter.peak / 100, h - 1);
    p.fillRect(QRect(0, peakY, w, 2), QColor(255, 0, 0));
    const int squelchY = qBound(0, h * meter.squelch / 100, h - 1);
    p.fillRect(QRect(0, squelchY, w, 2), QColor(0, 255, 0));
}

} // namespace velorin::modes::rtty
