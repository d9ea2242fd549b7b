/*
 * Draws the fill pattern picker and tells which of its cells a point falls in. Hit test and
 * painting share the same twips constants, so a cell answers where it is drawn. The sample box on
 * the left is made of child widgets, changed by showSample() and not by the picker's own painting.
 */
#include "main/designers/common/fillstylepicker.h"

#include "main/canvas/objectpainter.h"

#include <QPainter>

namespace velorin::designers {

namespace {

constexpr int CellLeft = 480, CellWidth = 478, BandTop = 90, BandBottom = 510; // twips
constexpr int Cells = 8;
// The picker's picture, 290 by 39 pixels at 15 twips a pixel; its cells are
// placed in twips, so the picture is too, or a denser screen cuts them off.
constexpr int Width = 4350, Height = 585; // twips

// One hatch sample: red lines of the style on white.
class HatchSample : public QWidget
{
public:
    HatchSample(int style, QWidget *parent) : QWidget(parent), m_style(style) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // A hatch brush paints only its lines, so the white has to be laid down first.
        painter.fillRect(rect(), QBrush(Qt::red, canvas::BrushStyleForFill(
                                                     m_style, canvas::FillNumbering::Designer)));
        painter.setPen(Qt::black);
        // Qt draws a rectangle's right and bottom lines one pixel outside it; without the
        // adjustment they would be cut off.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    int m_style;
};

} // namespace

bool InFillStyleBand(double y)
{
    return y > BandTop && y < BandBottom;
}

// Edges belong to no cell: x = 1000 lies between 958 and 1436 and gives 1, while 958 itself gives
// nothing.
std::optional<int> FillStyleCellAt(double x, double y)
{
    if (!InFillStyleBand(y))
        return std::nullopt;
    for (int i = 0; i < Cells; ++i)
        if (x > CellLeft + CellWidth * i && x < CellLeft + CellWidth * (i + 1))
            return i;
    return std::nullopt;
}

FillStylePicker::FillStylePicker(double twipsPerPixel, QWidget *parent)
    : TwipsPicture(twipsPerPixel, QStringLiteral("Picture5"), parent)
{
    setFixedSize(nearestPixel(Width), nearestPixel(Height));
    Picture6 = new QWidget(this);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    Picture6->setGeometry(pixelRect(60, 105, 360, 360));
    Picture6->setAutoFillBackground(true);
    // Lets mouse events over the sample reach the picker beneath.
    Picture6->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < 6; ++i) {
        // Index i holds style i + 2, named Picture7 onwards. Made after Picture6 under the same
        // parent, the samples lie on top of it.
        auto *sample = new HatchSample(i + 2, this);
        sample->setObjectName(QStringLiteral("Picture%1").arg(i + 7));
        sample->setGeometry(pixelRect(105, 150, 270, 270));
        sample->setAttribute(Qt::WA_TransparentForMouseEvents);
        sample->hide();
        hatchSamples[size_t(i)] = sample;
    }
}

void FillStylePicker::showSample(const QString &fillStyle)
{
    for (QWidget *w : hatchSamples)
        w->hide();
    if (fillStyle == QLatin1String("0")) {
        paintSampleButtonFace();
    } else if (fillStyle == QLatin1String("1")) {
        QPalette p = Picture6->palette();
        p.setColor(QPalette::Window, Qt::red);
        Picture6->setPalette(p);
    }
    bool ok = false;
    const int style = fillStyle.toInt(&ok);
    // The range check guards the array index; text that is not a number shows no hatch. For a
    // hatch the box behind keeps its last colour.
    if (ok && style >= 2 && style <= 7)
        hatchSamples[size_t(style - 2)]->show();
    Picture6->update();
}

void FillStylePicker::paintSampleButtonFace()
{
    QPalette p = Picture6->palette();
    // The colour comes from the picker's palette, not the box's, which may have been turned red.
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    Picture6->setPalette(p);
    Picture6->update();
}

void FillStylePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(Qt::black);
    painter.drawRect(pixelRect(30, 75, 420, 420));
    for (int i = 0; i < Cells; ++i) {
        // One pixel in from each edge, so neighbouring outlines stay apart.
        const QRect cell(
            QPoint(nearestPixel(CellLeft + CellWidth * i) + 1, nearestPixel(BandTop) + 1),
            QPoint(nearestPixel(CellLeft + CellWidth * (i + 1)) - 1, nearestPixel(BandBottom) - 1));
        painter.fillRect(cell, i == 0 ? palette().color(QPalette::Mid) : QColor(Qt::white));
        if (i > 0)
            painter.fillRect(cell, QBrush(Qt::red, canvas::BrushStyleForFill(
                                                       i, canvas::FillNumbering::Designer)));
        painter.drawRect(cell);
    }
}

} // namespace velorin::designers
