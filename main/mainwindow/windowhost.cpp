#include "main/mainwindow/windowhost.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace velorin {

QWidget *HostOf(QWidget *content)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(content->parentWidget()))
        return frame;
    return content->window();
}

void SetHostCaption(QWidget *content, const QString &text)
{
    content->setWindowTitle(text);
    if (QWidget *host = HostOf(content); host != content)
        host->setWindowTitle(text);
}

ActivationWatch::ActivationWatch(QWidget *content, std::function<void()> activated,
                                 std::function<void()> deactivated)
    : QObject(content), m_content(content), m_activated(std::move(activated)),
      m_deactivated(std::move(deactivated))
{
    content->installEventFilter(this);
    watchFrame();
}

void ActivationWatch::watchFrame()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(m_content->parentWidget());
    if (!frame || frame == m_frame)
        return;
    m_frame = frame;
    connect(frame, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                    m_activated();
                else if (!(now & Qt::WindowActive) && (before & Qt::WindowActive))
                    m_deactivated();
            });
}

bool ActivationWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content) {
        if (event->type() == QEvent::ParentChange)
            watchFrame();
        // Outside the frame the top-level window's activation stands for it.
        if (event->type() == QEvent::ActivationChange && !m_frame) {
            if (m_content->isActiveWindow())
                m_activated();
            else
                m_deactivated();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velorin
