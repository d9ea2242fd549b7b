#include "main/mainwindow/windowhost.h"

#include "main/core/widgets/windowhelpers.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace velorin {

QWidget *HostOf(QWidget *content)
{
    return HostWindowOf(content);
}

void SetHostCaption(QWidget *content, const QString &text)
{
    content->setWindowTitle(text);
    if (QWidget *host = HostOf(content); host != content)
        host->setWindowTitle(text);
}

SubWindowActivationGuard::SubWindowActivationGuard(QMdiArea *area) : QObject(area), m_area(area)
{
    // Sub-windows live on the area's viewport, whoever adds them.
    area->viewport()->installEventFilter(this);
    area->window()->installEventFilter(this);
    for (QMdiSubWindow *sub : area->subWindowList())
        guard(sub);
}

void SubWindowActivationGuard::guard(QObject *child)
{
    if (qobject_cast<QMdiSubWindow *>(child)) {
        child->removeEventFilter(this);
        child->installEventFilter(this);
    }
}

bool SubWindowActivationGuard::eventFilter(QObject *watched, QEvent *event)
{
    const bool mainWindow = watched == m_area->window();
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == m_area->viewport())
            guard(static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::WindowDeactivate:
        if (mainWindow)
            m_kept = m_area->activeSubWindow();
        else if (auto *sub = qobject_cast<QMdiSubWindow *>(watched))
            return sub != m_area->activeSubWindow();
        break;
    case QEvent::Show:
        // A window opened while the main window is not active (as a modal
        // window goes) is the one that stays active.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(watched);
            sub && m_kept && !m_area->window()->isActiveWindow())
            m_kept = sub;
        break;
    case QEvent::WindowActivate:
        if (mainWindow) {
            // The main window gives the focus back to the widget that had it
            // last, and the sub-window holding that widget becomes active: a
            // window that took the focus meanwhile would win. The focus goes
            // back into the sub-window that was active first.
            QMdiSubWindow *kept = m_kept;
            QWidget *focus = m_area->window()->focusWidget();
            if (kept && kept->isVisible() && (!focus || !kept->isAncestorOf(focus))) {
                QWidget *content = kept->widget();
                QWidget *last = content ? content->focusWidget() : nullptr;
                QWidget *target = last && last->isVisible() && kept->isAncestorOf(last)
                                      ? last
                                      : (content ? content : kept);
                target->setFocus(Qt::ActiveWindowFocusReason);
            }
            QTimer::singleShot(0, this, [this, keep = m_kept] {
                if (keep && keep->isVisible() && m_area->activeSubWindow() != keep)
                    m_area->setActiveSubWindow(keep);
            });
        } else if (auto *sub = qobject_cast<QMdiSubWindow *>(watched)) {
            return sub != m_area->activeSubWindow();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velorin
