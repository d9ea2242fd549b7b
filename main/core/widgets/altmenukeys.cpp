#include "main/core/widgets/altmenukeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace velorin {

AltMenuKeys::AltMenuKeys(QWidget *window, QMenuBar *bar, QList<Key> keys, QWidget *focusAfter,
                         bool takeEveryAltKey)
    : QObject(window), m_window(window), m_bar(bar), m_keys(std::move(keys)),
      m_focusAfter(focusAfter), m_takeEveryAltKey(takeEveryAltKey)
{
    watchControls();
}

AltMenuKeys::AltMenuKeys(QWidget *window, QMenuBar *bar)
    : QObject(window), m_window(window), m_bar(bar), m_fromBar(true)
{
    watchControls();
}

void AltMenuKeys::watchControls()
{
    m_window->installEventFilter(this);
    for (QWidget *w : m_window->findChildren<QWidget *>())
        w->installEventFilter(this);
}

QList<AltMenuKeys::Key> MenuBarLetters(const QMenuBar &bar)
{
    QList<AltMenuKeys::Key> keys;
    for (QAction *a : bar.actions()) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        const QKeySequence letter = QKeySequence::mnemonic(a->text());
        if (!letter.isEmpty())
            keys.append({int(letter[0].key()), a, a->menu()});
    }
    return keys;
}

QList<AltMenuKeys::Key> AltMenuKeys::keys() const
{
    return m_fromBar ? MenuBarLetters(*m_bar) : m_keys;
}

void AltMenuKeys::open(const Key &key)
{
    if (key.offset == UnderTitle && m_bar->actions().contains(key.tool)) {
        // Opened from the bar: the arrows go on to the bar's other menus.
        m_bar->setActiveAction(key.tool);
    } else {
        key.band->popup(m_window->mapToGlobal(QPoint(key.offset, m_bar->geometry().bottom() + 1)));
    }
    if (m_focusAfter)
        m_focusAfter->setFocus();
}

bool AltMenuKeys::take(const QKeyEvent &key, bool run)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    const int k = key.key();
    if (k == Qt::Key_Alt || k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Meta ||
        k == Qt::Key_AltGr)
        return false;
    for (const Key &each : keys()) {
        if (each.key != k)
            continue;
        // A disabled menu of the window opens nothing, and its letter does
        // not reach the main window's menu of that letter either; a button
        // of the window with that access key (the sheet preview's Print)
        // has it.
        if (!each.tool || !each.tool->isEnabled()) {
            if (run)
                if (QAbstractButton *button = AccessKeyButton(*m_window, k))
                    button->click();
            return true;
        }
        if (run && each.band)
            open(each);
        else if (run)
            each.tool->trigger();
        return true;
    }
    return m_takeEveryAltKey;
}

bool AltMenuKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // Every key once: at the control that has the focus, or at the window
    // when a control made later passes the key up.
    QWidget *focus = QApplication::focusWidget();
    if (watched != focus &&
        !(watched == m_window && (focus == nullptr || m_window->isAncestorOf(focus))))
        return false;
    if (!take(*static_cast<QKeyEvent *>(event), type == QEvent::KeyPress))
        return false;
    // Taken here, so no control can give it back to the shortcuts.
    event->accept();
    return true;
}

QAbstractButton *AccessKeyButton(const QWidget &window, int key)
{
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (button->isVisible() && button->isEnabled() &&
            QKeySequence::mnemonic(button->text()) == wanted)
            return button;
    return nullptr;
}

} // namespace velorin
