#include "main/radio/config/heldkeying.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace velorin {

HeldKeying::HeldKeying(QAbstractButton *button) : QObject(button), m_button(button)
{
    connect(button, &QAbstractButton::pressed, this, [this] {
        if (m_keyed)
            return;
        m_keyed = true;
        emit keyDown();
    });
    connect(button, &QAbstractButton::released, this, &HeldKeying::release);
    button->installEventFilter(this);
}

bool HeldKeying::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter cannot hold the key: the window's click on them would
    // key the radio for an instant.
    if (watched == m_button && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    if (watched == m_button && m_keyed) {
        switch (event->type()) {
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
                release();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::FocusOut:
        case QEvent::Hide:
        case QEvent::EnabledChange:
            release();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void HeldKeying::release()
{
    if (!m_keyed)
        return;
    m_keyed = false;
    // The button may still look pressed (a release outside it, a lost focus).
    if (m_button->isDown())
        m_button->setDown(false);
    emit keyUp();
}

} // namespace velorin
