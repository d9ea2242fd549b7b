#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace velorin {

// A press on another control gives that control the focus before the press
// itself arrives; when the box left refuses with a message, the press comes
// after the message and would push a button (clicked by the next release),
// move a list or open a pop-up. Held after a refusal, this drops the mouse
// presses and releases meant for the window's controls until the event loop
// runs again.
class RefusedLeavePress : public QObject
{
public:
    explicit RefusedLeavePress(QWidget &window);

    void hold();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lift();

    QPointer<QWidget> m_window;
    bool m_held = false;
};

} // namespace velorin
