#include "main/core/widgets/heldkeys.h"

#include "main/core/widgets/windowhelpers.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace velorin {

namespace {

// Alt with a letter or digit: a control's access key (a button's underlined
// letter) or a menu's.
bool IsAccessKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers m = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const int k = key.key();
    return m == Qt::AltModifier &&
           ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9));
}

// A function key, with or without Shift, Ctrl or Alt: a one-off command (a
// message sent, a radio's set-up, the help page), never one to run again at
// each repeat.
bool IsFunctionKey(const QKeyEvent &key)
{
    return key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35;
}

bool TicksCurrentEntry(QObject *watched)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(watched);
    return view && view->currentIndex().flags().testFlag(Qt::ItemIsUserCheckable);
}

} // namespace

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
    // A held access key clicks its button once: Qt clicks again at each
    // repeat (transmit asked for, then taken back). A held function key acts
    // once as well.
    if (IsAccessKey(*key) || IsFunctionKey(*key)) {
        if (!key->isAutoRepeat())
            return false;
        event->accept();
        return true;
    }
    const int k = key->key();
    // Qt ticks a list's or tree's entry at each repeat of a held Space: its
    // command runs and is taken back again.
    if ((k == Qt::Key_Space || k == Qt::Key_Select) && key->isAutoRepeat() &&
        event->type() == QEvent::KeyPress && TicksCurrentEntry(watched)) {
        event->accept();
        return true;
    }
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape)
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    if (!key->isAutoRepeat()) {
        m_wentDownIn.insert(k, window);
        return false;
    }
    // A box of several lines takes a held Return where it went down: a new
    // line each time. Anywhere else a repeat runs no command again (Qt's
    // buttons and dialogs click at each), and a key already down when the
    // program got it, or down in another window, answers nothing here.
    const QPointer<QWidget> downIn = m_wentDownIn.value(k);
    if (downIn && downIn == window && k != Qt::Key_Escape &&
        TakesEnterAsNewLine(static_cast<QWidget *>(watched)))
        return false;
    // Taken as overridden, the repeat runs no shortcut either; the press that
    // follows is dropped here.
    event->accept();
    return true;
}

} // namespace velorin
