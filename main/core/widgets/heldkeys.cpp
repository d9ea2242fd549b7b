#include "main/core/widgets/heldkeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace velorin {

HeldKeyGuard::HeldKeyGuard()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool HeldKeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Another window taking the keys ends a held key's place: when the box
    // it opened is gone, its repeats answer the window it went down in no
    // more either.
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        const QWidget *active = static_cast<QWidget *>(watched)->window();
        m_wentDownIn.removeIf([active](const auto &down) { return down.value() != active; });
        return false;
    }
    // A shortcut sees the key before any widget does: its override comes
    // first.
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) ||
        !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const int k = key->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape)
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    if (!key->isAutoRepeat()) {
        m_wentDownIn.insert(k, window);
        return false;
    }
    // A key already down when the program got it, or down in another
    // window, answers nothing here.
    if (const QPointer<QWidget> downIn = m_wentDownIn.value(k); downIn && downIn == window)
        return false;
    // Taken as overridden, the repeat runs no shortcut either; the press that
    // follows is dropped here.
    event->accept();
    return true;
}

} // namespace velorin
