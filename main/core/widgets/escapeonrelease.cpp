#include "main/core/widgets/escapeonrelease.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <utility>

namespace velorin {

namespace {

bool IsPlainEscape(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

class EscapeOnRelease final : public QObject
{
public:
    EscapeOnRelease(QWidget &window, std::function<void()> close)
        : QObject(&window), m_window(window), m_close(std::move(close))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The press reaches the window only when no control took it.
        if (watched == &m_window && event->type() == QEvent::KeyPress && IsPlainEscape(event)) {
            // The release goes to the control with the focus, and a text box
            // keeps every release it is sent: watched there until it comes.
            m_pressed = true;
            watchRelease(m_window.focusWidget());
            return true;
        }
        if ((watched == &m_window || watched == m_releaseAt) &&
            event->type() == QEvent::KeyRelease && IsPlainEscape(event)) {
            if (static_cast<QKeyEvent *>(event)->isAutoRepeat())
                return true;
            // Only the release of a press this window took closes it: one
            // whose press closed a dialog above it does not.
            const bool pressedHere = std::exchange(m_pressed, false);
            watchRelease(nullptr);
            if (pressedHere)
                m_close();
            return true;
        }
        return false;
    }

private:
    void watchRelease(QWidget *control)
    {
        if (m_releaseAt)
            m_releaseAt->removeEventFilter(this);
        m_releaseAt = control == &m_window ? nullptr : control;
        if (m_releaseAt)
            m_releaseAt->installEventFilter(this);
    }

    QWidget &m_window;
    const std::function<void()> m_close;
    QPointer<QWidget> m_releaseAt;
    bool m_pressed = false;
};

} // namespace

void CloseOnEscapeRelease(QDialog &dialog)
{
    dialog.installEventFilter(new EscapeOnRelease(dialog, [&dialog] { dialog.reject(); }));
}

void CloseOnEscapeRelease(QMenu &menu)
{
    menu.installEventFilter(new EscapeOnRelease(menu, [&menu] { menu.close(); }));
}

} // namespace velorin
