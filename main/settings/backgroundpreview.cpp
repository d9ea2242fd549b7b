/*
 * Shows a small picture preview and converts between the picture's corner in pixels and a stored
 * position in percent of the area. Presses and drags reach the code either through the frame's own
 * handlers or, over the picture, through an event filter on the label; both end in moveImageTo.
 * The label's geometry is the only record of the position, and positionText reads it back from
 * there.
 */
#include "main/settings/backgroundpreview.h"

#include "main/settings/entitychecks.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>
#include <limits>

namespace velorin::settings {

namespace {

qint16 Percent(int offset, int extent)
{
    // An area without extent gives 0 and avoids a division by zero.
    if (extent <= 0)
        return 0;
    // In the default rounding mode 25 of 200 is 12.5 and gives 12, while 27 of 200 is 13.5 and
    // gives 14. A corner left of or above the area gives a negative percentage.
    const double value = std::nearbyint(100.0 * offset / extent);
    // Limited before the cast, because converting a double outside the 16-bit range is undefined.
    return qint16(std::clamp(value, double(std::numeric_limits<qint16>::min()),
                             double(std::numeric_limits<qint16>::max())));
}

} // namespace

QRect ActualSizeMarker(const QString &position, const QSize &area)
{
    // In an area of 200 by 150, "25x40y" gives the corner 50, 60, and "30" without an "x" gives
    // 60, 45.
    const double across = LeadingNumber(position);
    const qsizetype x = position.indexOf(QLatin1Char('x'));
    const double down = x < 0 ? across : LeadingNumber(position.mid(x + 1));
    return {int(std::lround(across * 0.01 * area.width())),
            int(std::lround(down * 0.01 * area.height())), 40, 30};
}

QString PicturePositionText(const QPoint &corner, const QSize &area)
{
    return QString::number(Percent(corner.x(), area.width())) + QLatin1Char('x') +
           QString::number(Percent(corner.y(), area.height())) + QLatin1Char('y');
}

BackgroundPreview::BackgroundPreview(QWidget *parent) : QFrame(parent), m_image(new QLabel(this))
{
    setObjectName(QStringLiteral("Picture1"));
    // Stands for the main window's client area: no border, so the inner
    // pixels are the widget's own.
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
    setFixedSize(200, 150);
    setFocusPolicy(Qt::ClickFocus);
    m_image->setObjectName(QStringLiteral("image1"));
    m_image->setScaledContents(true);
    // The label covers part of the frame and would receive the mouse events there itself; the
    // filter brings them here.
    m_image->installEventFilter(this);
}

void BackgroundPreview::showPicture(const QString &path)
{
    const QPixmap picture(path);
    if (!picture.isNull())
        m_image->setPixmap(picture);
}

void BackgroundPreview::clearPicture()
{
    m_image->setPixmap(QPixmap());
}

void BackgroundPreview::scaleToFit()
{
    // Moved to the origin, so the label covers 0, 0 to 200 by 150.
    m_image->setGeometry(contentsRect().translated(-contentsRect().topLeft()));
}

void BackgroundPreview::actualSize(const QString &position)
{
    m_image->setGeometry(ActualSizeMarker(position, contentsRect().size()));
}

QRect BackgroundPreview::imageGeometry() const
{
    return m_image->geometry();
}

QString BackgroundPreview::positionText() const
{
    // Undoes actualSize up to rounding: a corner at 50, 60 reads "25x40y" again.
    return PicturePositionText(m_image->pos(), contentsRect().size());
}

void BackgroundPreview::moveImageTo(const QPoint &corner)
{
    m_image->move(corner);
}

void BackgroundPreview::mousePressEvent(QMouseEvent *event)
{
    // Compares the whole button state, so left and right held together do not move the picture.
    if (event->buttons() == Qt::LeftButton)
        moveImageTo(event->position().toPoint());
}

void BackgroundPreview::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::LeftButton)
        moveImageTo(event->position().toPoint());
}

bool BackgroundPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The event's position is relative to the label, so the label's own position is added. A
        // label at 50, 60 with the pointer at 10, 5 moves to 62, 67. The pointer then lies at -2,
        // -2 in the label, and another event at the same spot leaves it in place.
        if (mouse->buttons() == Qt::LeftButton) {
            // The picture's corner follows the pointer, two pixels off its edge.
            moveImageTo(m_image->pos() + QPoint(2, 2) + mouse->position().toPoint());
            setFocus();
        }
        // Swallowed for the other buttons too, so the label does not handle them.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace velorin::settings
