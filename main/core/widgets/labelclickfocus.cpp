#include "main/core/widgets/labelclickfocus.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace velorin {

namespace {

class BuddyFocus : public QObject
{
public:
    explicit BuddyFocus(QLabel *label) : QObject(label) { label->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = static_cast<QLabel *>(watched);
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && label->buddy() &&
            label->buddy()->isEnabled())
            label->buddy()->setFocus(Qt::MouseFocusReason);
        return false;
    }
};

} // namespace

void FocusBuddyOnClick(QLabel *label)
{
    new BuddyFocus(label);
}

} // namespace velorin
