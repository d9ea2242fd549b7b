#include "main/designers/common/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace velorin::designers {

int DesignerKeyCode(const QKeyEvent &e)
{
    switch (e.key()) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Delete:
        return 46;
    default:
        if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
            return 'A' + (e.key() - Qt::Key_A);
        if (e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9)
            return '0' + (e.key() - Qt::Key_0);
        return 0;
    }
}

int DesignerShiftState(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
           ((m & Qt::AltModifier) ? 4 : 0);
}

KeyPreview::KeyPreview(QWidget *window, Handler down, Handler up)
    : QObject(window), m_window(window), m_down(std::move(down)), m_up(std::move(up))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool ours =
        (w == m_window || m_window->isAncestorOf(w)) && w->window() == m_window->window();
    const bool passedOn = key == m_event && type == m_type && key->timestamp() == m_timestamp &&
                          m_at && w != m_at && w->isAncestorOf(m_at);
    if (!ours || passedOn)
        return false;
    m_event = key;
    m_type = type;
    m_timestamp = key->timestamp();
    m_at = w;
    if (qobject_cast<QLineEdit *>(w))
        return false;
    int code = DesignerKeyCode(*key);
    if (code == 0)
        return false;
    const int shift = DesignerShiftState(key->modifiers());
    if (type == QEvent::KeyPress)
        m_down(code, shift);
    else if (!key->isAutoRepeat())
        m_up(code, shift);
    return code == 0;
}

} // namespace velorin::designers
