/*
 * Swallows mouse presses, releases and double clicks for one window and its child widgets for a
 * short while. hold() puts a filter on the application, and a zero timer has lift() take it off
 * again.
 */
#include "main/core/widgets/refusedleavepress.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace velorin {

RefusedLeavePress::RefusedLeavePress(QWidget &window) : QObject(&window), m_window(&window) {}

void RefusedLeavePress::hold()
{
    // Further calls while held change nothing: one filter and one pending timer are enough.
    if (m_held)
        return;
    m_held = true;
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, &RefusedLeavePress::lift);
}

void RefusedLeavePress::lift()
{
    m_held = false;
    qApp->removeEventFilter(this);
}

bool RefusedLeavePress::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // Another window (the message itself among them) keeps its mouse.
        auto *w = qobject_cast<QWidget *>(watched);
        return w && m_window && (w == m_window || m_window->isAncestorOf(w));
    }
    default:
        return false;
    }
}

} // namespace velorin
