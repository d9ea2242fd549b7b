#include "main/core/widgets/sightclock.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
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

} // namespace

SightClock::SightClock(QWidget &window, int intervalMs)
    : QObject(&window), m_window(window), m_timer(new QTimer(&window))
{
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, &SightClock::onTimeout);
    // The window moved into another host (inside or outside the main window).
    window.installEventFilter(this);
}

bool SightClock::InSight(const QWidget &window)
{
    if (!window.isVisible() || window.window()->isMinimized())
        return false;
    for (const QWidget *w = &window; w; w = w->parentWidget()) {
        const auto *sub = qobject_cast<const QMdiSubWindow *>(w);
        if (!sub)
            continue;
        if (sub->isMinimized())
            return false;
        const QMdiArea *area = sub->mdiArea();
        const QMdiSubWindow *front = area ? area->activeSubWindow() : nullptr;
        if (front && front != sub && front->isMaximized())
            return false;
    }
    return true;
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

void SightClock::look()
{
    if (m_started && !m_timer->isActive() && InSight(m_window))
        m_timer->start();
}

void SightClock::onTimeout()
{
    if (!InSight(m_window)) {
        m_timer->stop();
        return;
    }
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
