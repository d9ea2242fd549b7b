/*
 * Shows the time as HH:MM:SS in digits that fill the window. A one-second timer calls tick, which
 * joins the hours and minutes kept in Globals with the seconds of the system clock through
 * UtcClockText. The Globals are held by reference and read again at each tick, so they must
 * outlive the window. Each resize runs fitFont, which picks the largest type that suits the
 * frame's width and the window's height.
 */
#include "main/core/widgets/utcclock.h"

#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/widgets/namedchild.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QTime>
#include <QTimer>

namespace velorin {

namespace {

// The window whose width sizes the digits: the frame around a child inside
// the main window, or the outside window.
QWidget *frameOf(const QWidget *w)
{
    // Inside the main window, window() alone would answer the main window, and the digits would be
    // sized for the whole program.
    QWidget *parent = w->parentWidget();
    return qobject_cast<QMdiSubWindow *>(parent) ? parent : w->window();
}

} // namespace

QString UtcClockText(const QString &utcTimeText, int seconds)
{
    // The zeros in front make up for digits the text lacks: "930" with 5 seconds becomes "0930"
    // and then "09:30:05", and an empty text reads "00:00:05".
    const QString hhmm = (QStringLiteral("00") + utcTimeText).right(4);
    const QString ss = (QStringLiteral("00") + QString::number(seconds)).right(2);
    return hhmm.left(2) + QLatin1Char(':') + hhmm.right(2) + QLatin1Char(':') + ss;
}

UtcClockWindow::UtcClockWindow(const Globals &g, QWidget *parent) : QWidget(parent), m_g(g)
{
    setObjectName(QStringLiteral("frmUTC"));
    setWindowTitle(QStringLiteral("UTC Time"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_label1 = NamedChild<QLabel>("Label1", "12:00:00", this);
    m_label2 = NamedChild<QLabel>("Label2", "12:00:00", this);
    QFont font(QStringLiteral("Arial"));
    m_label1->setFont(font);
    m_label2->setFont(font);

    m_timer1 = NamedChild<QTimer>("Timer1", this);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &UtcClockWindow::tick);
    m_timer1->start();

    // The text is set here as well, or the placeholder would stand until the timer first fires a
    // second later.
    const QString text = UtcClockText(m_g.UtcTimeText, QTime::currentTime().second());
    m_label1->setText(text);
    m_label2->setText(text);
    m_label2->hide();
    m_label1->move(0, 0);
    m_label2->move(0, 0);
}

QString UtcClockWindow::timeText() const
{
    return m_label1->text();
}

void UtcClockWindow::tick()
{
    const QString text = UtcClockText(m_g.UtcTimeText, QTime::currentTime().second());
    setUpdatesEnabled(false); // the digits change without flicker
    m_label1->setText(text);
    m_label1->adjustSize();
    setUpdatesEnabled(true);
}

void UtcClockWindow::fitFont()
{
    const int widthTwips = frameOf(this)->width() * TwipsPerPixel;
    QFont font = m_label1->font();
    // A frame 3000 twips wide asks for 35 points.
    font.setPointSizeF(std::max(1.0, (widthTwips + 500) / 100.0));
    m_label1->setFont(font);
    m_label1->adjustSize();
    const int labelTwips = m_label1->width() * TwipsPerPixel;
    // If the label then measures 3600 twips, the room of 2700 brings 35 points down to 26.25. A
    // frame of 300 twips or less leaves no room and skips this step, which also avoids a size of
    // zero or below.
    const int room = widthTwips - 300;
    if (labelTwips > room && room > 0) {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * room / labelTwips));
        m_label1->setFont(font);
        m_label1->adjustSize();
    }
    // Nor taller than the window: the digits show whole.
    const int high = height();
    // Text height does not follow the point size exactly, so each pass measures again and takes
    // off at least 5 percent; four passes bound the work.
    for (int pass = 0; pass < 4 && high > 0 && m_label1->height() > high; ++pass) {
        const qreal scale = std::min(0.95, qreal(high) / m_label1->height());
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
        m_label1->setFont(font);
        m_label1->adjustSize();
    }
    m_label2->setFont(m_label1->font());
    m_label2->adjustSize();
}

void UtcClockWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFont();
}

} // namespace velorin
