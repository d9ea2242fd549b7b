#include "main/core/widgets/sightclock.h"

#include "main/core/eventloopturn.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QWidget>

namespace velorin {

namespace {

// The sub-window that holds the window inside a main window, or the window
// itself when it stands on its own.
QWidget *HostOf(QWidget &window)
{
    for (QWidget *w = &window; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return window.window();
}

bool UnderAMaximisedSibling(const QMdiSubWindow &sub)
{
    const QMdiArea *area = sub.mdiArea();
    const QMdiSubWindow *front = area ? area->activeSubWindow() : nullptr;
    return front && front != &sub && front->isMaximized();
}

} // namespace

SightClock::SightClock(QWidget &window, int intervalMs)
    : QObject(&window), m_window(window), m_interval(intervalMs), m_timer(new QTimer(&window))
{
    // Longer than two intervals, so that the beats fall in with any train of
    // turns that comes at least every other interval (the main tick's).
    m_timer->setSingleShot(true);
    m_timer->setInterval(3 * intervalMs);
    connect(m_timer, &QTimer::timeout, this, &SightClock::takeBeat);
    AfterEachEventLoopTurn(this, [this] { onTurn(); });
    // The window moved into another host (inside or outside the main window).
    window.installEventFilter(this);
}

bool SightClock::InSight(const QWidget &window)
{
    if (!window.isVisible() || window.window()->isMinimized())
        return false;
    // The nearest sub-window decides (a form sits right in its own).
    for (const QWidget *w = &window; w && !w->isWindow(); w = w->parentWidget())
        if (const auto *sub = qobject_cast<const QMdiSubWindow *>(w))
            return !sub->isMinimized() && !UnderAMaximisedSibling(*sub);
    return true;
}

// The same question through the hosts follow() keeps, without walking the
// window's parents at each beat.
bool SightClock::inSight() const
{
    if (!m_window.isVisible() || (m_top && m_top->isMinimized()))
        return false;
    if (!m_area)
        return true; // a window of its own: shown and not minimised
    const auto *sub = static_cast<const QMdiSubWindow *>(m_host.data());
    return sub && !sub->isMinimized() && !UnderAMaximisedSibling(*sub);
}

void SightClock::start()
{
    m_started = true;
    follow();
    look();
}

void SightClock::stop()
{
    m_started = false;
    m_timer->stop();
}

// Watches what brings the window back into sight: its host's and its main
// window's state and showing, and the sub-windows' turns in front.
void SightClock::follow()
{
    QWidget *host = HostOf(m_window);
    QWidget *top = host ? host->window() : nullptr;
    if (host != m_host) {
        if (m_host && m_host != &m_window)
            m_host->removeEventFilter(this);
        m_host = host;
        if (m_host)
            m_host->installEventFilter(this);
    }
    if (top != m_top) {
        if (m_top && m_top != m_host && m_top != &m_window)
            m_top->removeEventFilter(this);
        m_top = top;
        if (m_top && m_top != m_host)
            m_top->installEventFilter(this);
    }
    auto *sub = qobject_cast<QMdiSubWindow *>(host);
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (area != m_area) {
        if (m_area)
            disconnect(m_area, nullptr, this, nullptr);
        m_area = area;
        if (m_area)
            connect(m_area, &QMdiArea::subWindowActivated, this, &SightClock::look);
    }
}

// Back in sight, the first beat comes with the next turn.
void SightClock::look()
{
    if (m_started && !m_timer->isActive() && inSight()) {
        m_dueNow = true;
        m_timer->start();
    }
}

void SightClock::onTurn()
{
    if (m_timer->isActive() &&
        (m_dueNow || !m_sinceBeat.isValid() || m_sinceBeat.hasExpired(m_interval)))
        takeBeat();
}

void SightClock::takeBeat()
{
    // A beat that lets events run (a question) is not beaten into again, as
    // a timer's handler is not; the clock goes on after it.
    if (m_beating) {
        m_timer->start();
        return;
    }
    if (!inSight()) {
        m_timer->stop();
        return;
    }
    const QScopedValueRollback<bool> beating(m_beating, true);
    m_dueNow = false;
    m_sinceBeat.start();
    m_timer->start();
    emit beat();
}

bool SightClock::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:
    case QEvent::Show:
        // The new state is in place once the event is handled.
        QMetaObject::invokeMethod(this, &SightClock::look, Qt::QueuedConnection);
        break;
    case QEvent::ParentChange:
        follow();
        look();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velorin
