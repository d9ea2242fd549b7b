#include "main/core/widgets/labelclickfocus.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "main/core/widgets/windowhelpers.h"

namespace velorin {

namespace {

// A click is a left press and release both on the label: one let go
// elsewhere, after a drag off it, is no click.
class BuddyFocus : public QObject
{
public:
    BuddyFocus(QLabel *label, Qt::FocusReason reason) : QObject(label), m_reason(reason)
    {
        label->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = static_cast<QLabel *>(watched);
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (type == QEvent::MouseButtonPress) {
            m_pressed = label->rect().contains(mouse->position().toPoint());
            return false;
        }
        const bool click = m_pressed && IsLeftReleaseIn(event, label->rect());
        m_pressed = false;
        if (click && label->buddy() && label->buddy()->isEnabled())
            label->buddy()->setFocus(m_reason);
        return false;
    }

private:
    const Qt::FocusReason m_reason;
    bool m_pressed = false;
};

} // namespace

void FocusBuddyOnClick(QLabel *label, Qt::FocusReason reason)
{
    new BuddyFocus(label, reason);
}

} // namespace velorin
