/*
 * Small helpers for windows: they build named actions and timers, sort key events and record where
 * a window stands. They keep no state; flags and places belong to the caller.
 */
#include "main/spots/tracker/windowhost.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace velorin::radio::tracker {

QSize ViewSize(const QAbstractScrollArea &view)
{
    // Each side is raised on its own: a viewport of 0 by 40 gives 1 by 40.
    return view.viewport()->size().expandedTo(QSize(1, 1));
}

QAction *CommandAction(QObject *owner, int id, const QString &caption, bool checkable,
                       std::function<void()> run)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QStringLiteral("cmd") + QString::number(id));
    a->setCheckable(checkable);
    QObject::connect(a, &QAction::triggered, a, std::move(run));
    return a;
}

QTimer *RunningTimer(QObject *owner, const QString &name, int intervalMs,
                     std::function<void()> tick)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    // With `owner` as context, ticks stop once the owner is destroyed.
    QObject::connect(timer, &QTimer::timeout, owner, std::move(tick));
    timer->start();
    return timer;
}

bool FirstClose(QCloseEvent &event, bool &closed)
{
    event.accept();
    // `exchange` sets the flag and returns its old value, so a second call with the same flag
    // gives false.
    return !std::exchange(closed, true);
}

void KeepHostPlace(QWidget *content, const HostPlace &place)
{
    QWidget *host = HostOf(content);
    if (host->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    // The members are references, so this writes the caller's variables although `place` is const;
    // 100 pixels become 1500.
    place.top = host->y() * kPixelTwips;
    place.left = host->x() * kPixelTwips;
    place.height = host->height() * kPixelTwips;
    place.width = host->width() * kPixelTwips;
}

bool RouteKeys(QEvent *event, const std::function<void(QKeyEvent *)> &press,
               const std::function<void(QKeyEvent *)> &release)
{
    if (event->type() == QEvent::KeyPress)
        press(static_cast<QKeyEvent *>(event));
    else if (event->type() == QEvent::KeyRelease)
        release(static_cast<QKeyEvent *>(event));
    else
        return false;
    return true;
}

} // namespace velorin::radio::tracker
