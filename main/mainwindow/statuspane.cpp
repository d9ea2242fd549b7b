/*
 * Draws a status pane as a plain text label with an optional round mark, and keeps changing texts
 * from laying out the bar needlessly. The mark lives in the label's left margin: showState
 * reserves the room and paintEvent fills it. The holder remembers the size hints it last gave and
 * passes a layout request on only when they differ.
 */
#include "main/mainwindow/statuspane.h"

#include "main/core/widgets/statepicture.h"

#include <QEvent>
#include <QPainter>

namespace velorin {

StatusPane::StatusPane(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

int StatusPane::markSize() const
{
    // Three fifths of the font height, at least 6 pixels: a height of 20 gives 12.
    return qMax(6, fontMetrics().height() * 3 / 5);
}

void StatusPane::showState(PanePicture picture, const QString &text)
{
    if (picture != m_picture) {
        const bool marked = picture != PanePicture::None;
        // The margin changes only when a mark appears or goes; from Off to On a repaint is enough.
        if (marked != (m_picture != PanePicture::None))
            setContentsMargins(
                marked ? markSize() + fontMetrics().horizontalAdvance(QLatin1Char(' ')) : 0, 0, 0,
                0);
        m_picture = picture;
        update();
    }
    setText(text);
}

void StatusPane::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (m_picture == PanePicture::None)
        return;
    const StatePicture state = m_picture == PanePicture::On    ? StatePicture::On
                               : m_picture == PanePicture::Off ? StatePicture::Off
                                                               : StatePicture::Neutral;
    const int size = markSize();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(StatePictureColour(state));
    // One pixel is left free around the mark: size 12 in a height of 22 gives a circle 10 across,
    // starting at 6.
    p.drawEllipse(QRectF(1, (height() - size) / 2.0 + 1, size - 2, size - 2));
}

StretchingPaneHolder::StretchingPaneHolder(QWidget *parent)
    : QWidget(parent), m_pane(new StatusPane(this))
{
    setSizePolicy(m_pane->sizePolicy());
}

QSize StretchingPaneHolder::sizeHint() const
{
    return m_hint = m_pane->sizeHint();
}

QSize StretchingPaneHolder::minimumSizeHint() const
{
    return m_minimum = m_pane->minimumSizeHint();
}

bool StretchingPaneHolder::event(QEvent *event)
{
    if (event->type() != QEvent::LayoutRequest)
        return QWidget::event(event);
    if (m_pane->sizeHint() != m_hint || m_pane->minimumSizeHint() != m_minimum)
        updateGeometry();
    return true;
}

void StretchingPaneHolder::resizeEvent(QResizeEvent *)
{
    // The holder has no layout, so it must size the pane itself.
    m_pane->setGeometry(rect());
}

} // namespace velorin
