#pragma once

#include "main/mainwindow/windowhost.h"

#include <QSize>
#include <QtGlobal>
#include <functional>

class QAbstractScrollArea;
class QAction;
class QCloseEvent;
class QEvent;
class QKeyEvent;
class QObject;
class QTimer;
class QWidget;

namespace velorin::radio::tracker {

using velorin::ActivationWatch;
using velorin::HostOf;
using velorin::SetHostCaption;

// Places and sizes are kept in twips, fifteen to the pixel.
constexpr int kPixelTwips = 15;

// The pixels a canvas shows, at least one by one.
QSize ViewSize(const QAbstractScrollArea &view);

// A command of the window's bars and menus, named "cmd<id>".
QAction *CommandAction(QObject *owner, int id, const QString &caption, bool checkable,
                       std::function<void()> run);

// The window's timer `name`, running every `intervalMs`.
QTimer *RunningTimer(QObject *owner, const QString &name, int intervalMs,
                     std::function<void()> tick);

// Accepts the close; true only the first time (the frame closes its window
// once more after the opener did).
bool FirstClose(QCloseEvent &event, bool &closed);

// The place of the window showing `content`, in twips, unless it is
// minimized or maximized.
struct HostPlace
{
    qint32 &top, &left, &height, &width;
};
void KeepHostPlace(QWidget *content, const HostPlace &place);

// Keys that reach the canvases go to the window's own handlers; true when
// `event` was a key.
bool RouteKeys(QEvent *event, const std::function<void(QKeyEvent *)> &press,
               const std::function<void(QKeyEvent *)> &release);

} // namespace velorin::radio::tracker
