#include "main/core/widgets/defaultbuttonenter.h"

#include "main/core/widgets/windowhelpers.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>
#include <QWidget>

namespace velorin {

namespace {

constexpr const char *kWatched = "velorinEnterWatched";

// A command button: no switch, and one that can be pressed.
QPushButton *PressableButton(QWidget *focus)
{
    auto *button = qobject_cast<QPushButton *>(focus);
    return button && button->isEnabled() && !button->isCheckable() ? button : nullptr;
}

// Watches the window and its controls; each key is taken once, at the
// control that has the focus (at the window when no control it watches has
// it).
class DefaultButtonEnter : public QObject
{
public:
    explicit DefaultButtonEnter(QWidget *window) : QObject(window), m_window(window)
    {
        watchControls();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            watchControls();
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QWidget *focus = QApplication::focusWidget();
        // A list a combo box opened is a window of its own.
        if (focus && focus->window() != m_window->window())
            return false;
        if (!defaultButton())
            return pressFocusedButtonItLeft(watched, focus, event);
        const bool atFocus = watched == focus;
        const bool atWindow =
            watched == m_window &&
            (!focus || (m_window->isAncestorOf(focus) && !focus->property(kWatched).toBool()));
        if (!atFocus && !atWindow)
            return false;
        // A box of several lines takes Enter as a new line, as in a dialog.
        if (TakesEnterAsNewLine(focus))
            return false;
        QPushButton *button = pressedBy(focus);
        if (!button)
            return false;
        // As in a dialog, a disabled default button takes the key and does
        // nothing; so does a held key's repeat: the press counts once.
        if (button->isEnabled() && !key->isAutoRepeat())
            button->click();
        event->accept();
        return true;
    }

private:
    void watchControls()
    {
        m_window->installEventFilter(this);
        for (QWidget *w : m_window->findChildren<QWidget *>()) {
            w->setProperty(kWatched, true);
            // Installed again, a filter stays one.
            w->installEventFilter(this);
        }
    }

    QPushButton *defaultButton() const
    {
        for (QPushButton *b : m_window->findChildren<QPushButton *>())
            if (b->isDefault() && b->isVisible())
                return b;
        return nullptr;
    }

    QPushButton *pressedBy(QWidget *focus) const
    {
        if (auto *focused = PressableButton(focus))
            return focused;
        return defaultButton();
    }

    // Without a default button the focused command button is pressed, as the
    // key comes back from it unused: one with keys of its own keeps them. The
    // first control the key passes on its way up takes it, once.
    bool pressFocusedButtonItLeft(QObject *watched, QWidget *focus, QEvent *event) const
    {
        QPushButton *button = PressableButton(focus);
        if (!button || watched == focus || !watched->isWidgetType() ||
            !static_cast<QWidget *>(watched)->isAncestorOf(button) ||
            (watched != m_window && !m_window->isAncestorOf(static_cast<QWidget *>(watched))))
            return false;
        if (!static_cast<const QKeyEvent *>(event)->isAutoRepeat())
            button->click();
        event->accept();
        return true;
    }

    QWidget *m_window;
};

} // namespace

void GiveEnterToDefaultButton(QWidget *window)
{
    if (window)
        new DefaultButtonEnter(window);
}

} // namespace velorin
