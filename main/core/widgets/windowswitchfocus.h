#pragma once

#include <QObject>
#include <QPointer>

class QEvent;

namespace velorin {

// The focus a window keeps while another window is active: the box it stays
// in is neither left as the window goes nor entered as it comes back, so
// what the operator was typing there is not selected, looked up or stamped
// again. A box the focus does not come back to was left meanwhile.
class WindowSwitchFocus
{
public:
    struct Step
    {
        bool skip = false;               // the event only follows the window's activation
        QPointer<QObject> leftMeanwhile; // to be left before `box` is entered
    };
    // What a focus event of `box` means for the box's own handlers.
    Step follow(QObject *box, const QEvent *event);

private:
    QPointer<QObject> m_away;
};

} // namespace velorin
