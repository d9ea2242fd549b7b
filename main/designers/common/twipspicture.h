#pragma once

#include "main/core/widgets/presssurface.h"

namespace velorin::designers {

// A picker picture laid out in twips: it tells a mouse press in twips of
// itself and turns its twips into the nearest pixel.
class TwipsPicture : public PressSurface
{
    Q_OBJECT

public:
    TwipsPicture(double twipsPerPixel, const QString &name, QWidget *parent);

signals:
    // A mouse press, in twips of the picture.
    void Press(double xTwips, double yTwips);

protected:
    void mousePressEvent(QMouseEvent *event) override;

    double twipsPerPixel() const { return m_tpp; }
    int nearestPixel(double twips) const { return int(twips / m_tpp + 0.5); }
    // A rectangle given in twips, in the nearest pixels.
    QRect pixelRect(int left, int top, int width, int height) const
    {
        return QRect(nearestPixel(left), nearestPixel(top), nearestPixel(width),
                     nearestPixel(height));
    }

private:
    double m_tpp;
};

} // namespace velorin::designers
