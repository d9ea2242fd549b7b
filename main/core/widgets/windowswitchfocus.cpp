/*
 * Remembers the box that loses the focus to a window switch and tells at the next focus-in whether
 * the focus came back to it or went elsewhere.
 */
#include "main/core/widgets/windowswitchfocus.h"

#include <QFocusEvent>

namespace velorin {

WindowSwitchFocus::Step WindowSwitchFocus::follow(QObject *box, const QEvent *event)
{
    Step step;
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return step;
    const bool switched =
        static_cast<const QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason;
    if (event->type() == QEvent::FocusOut) {
        if (switched) {
            m_away = box;
            step.skip = true;
        }
        return step;
    }
    // Every focus-in ends the memory. QPointer turns null when its box is deleted, so a dead box
    // is not reported as left.
    QPointer<QObject> away = m_away;
    m_away.clear();
    if (switched && away == box)
        step.skip = true;
    else if (away && away != box)
        step.leftMeanwhile = away;
    return step;
}

} // namespace velorin
