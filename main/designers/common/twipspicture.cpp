/*
 * Reports a mouse press in twips of the picture: at 15 twips a pixel, a press at pixel 10 is told
 * as 150.
 */
#include "main/designers/common/twipspicture.h"

#include <QMouseEvent>

namespace velorin::designers {

TwipsPicture::TwipsPicture(double twipsPerPixel, const QString &name, QWidget *parent)
    : PressSurface(parent), m_tpp(twipsPerPixel)
{
    setObjectName(name);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

void TwipsPicture::mousePressEvent(QMouseEvent *event)
{
    emit Press(event->position().x() * m_tpp, event->position().y() * m_tpp);
}

} // namespace velorin::designers
