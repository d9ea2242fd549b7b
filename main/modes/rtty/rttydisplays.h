#pragma once

#include "main/core/widgets/presssurface.h"
#include "main/modes/rtty/rttylogic.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

namespace velorin::modes {
class ModemFrame;
}

namespace velorin::modes::rtty {

// A picture box of the tuning displays: an image drawn by the window,
// shown at the box's size. Lengths of the spectrum and scope are twips.
class PictureBox : public PressSurface
{
    Q_OBJECT
public:
    explicit PictureBox(const QString &name, QWidget *parent = nullptr);

    QImage image;
    // The image at the box's size, cleared to `fill`.
    void fitImage(const QColor &fill = Qt::black);
    double widthTwips() const;
    double heightTwips() const;

signals:
    // A mouse button went down: button, and the position in twips and
    // pixels.
    void mousePressed(Qt::MouseButton button, QPointF twips, QPoint pixels);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// What one frame of the displays is drawn from.
struct DisplayFrameInputs
{
    ModemFrame *frame = nullptr; // none: the held values are drawn
    qint32 spectrumReference = 0;
    qint32 levels = 0;
    qint32 transmitState = 0;
    qint32 switchWord = 0;
    int gain = 2; // Slider1
    bool multicolour = false;
    QColor single = Qt::white;
};

// The spectrum (Picture1), waterfall (Pic2), XY scope (Picture2) and level
// meter (Pic1) of the RTTY window, drawn one frame at a time.
class TuningDisplays
{
public:
    TuningDisplays(PictureBox *spectrum, PictureBox *waterfall, PictureBox *scope,
                   PictureBox *meter);

    // One frame of all displays.
    void DrawSpectrum(const DisplayFrameInputs &in);
    void DrawXY(ModemFrame *frame, qint32 transmitState);
    // Stores the notch frequency and draws its mark on the spectrum.
    void DrawTriangle(int notchHz);

    int notch = 0;
    int peak = 0;
    MeterPositions meter;
    std::array<qint32, 2049> spectrumValues{};
    std::array<qint32, 513> scopeX{}, scopeY{};

private:
    QColor waterfallColour(int level, const DisplayFrameInputs &in);
    void drawMeter();

    PictureBox *m_spectrum, *m_waterfall, *m_scope, *m_meter;
    QColor m_pen = Qt::red;
};

} // namespace velorin::modes::rtty
