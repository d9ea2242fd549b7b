#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace velorin::designers {

// Key codes as the designers' key handlers know them (27 Escape, 37..40
// arrows, 46 Delete, letters as capitals, digits); 0 for other keys.
int DesignerKeyCode(const QKeyEvent &event);
// 1 Shift, 2 Ctrl, 4 Alt.
int DesignerShiftState(Qt::KeyboardModifiers modifiers);

// A designer sees every key before its controls: each key press and
// release inside the window reaches `down` or `up` once (its passing on to
// the parents is not handed again); typing in an edit box stays the box's.
// A handler that sets the code to 0 swallows the key.
class KeyPreview : public QObject
{
public:
    using Handler = std::function<void(int &keyCode, int shift)>;
    KeyPreview(QWidget *window, Handler down, Handler up);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    Handler m_down, m_up;
    const QEvent *m_event = nullptr;
    int m_type = 0;
    ulong m_timestamp = 0;
    QPointer<QWidget> m_at;
};

} // namespace velorin::designers
