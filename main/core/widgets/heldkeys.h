#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace velorin {

// The repeats of a key held down act only in the window where it went down.
// The key that opened a box or closed one (Enter on a save, Escape on a
// question) may still be down when the next window has the focus, and the
// window system sends its repeats there, and to the first window again once
// the box is answered: Enter, Return and Escape answer a window only when
// pressed anew in it, and not again once another window took the keys.
// Watches the whole program while it
// lives; the program holds one from its application object on.
class HeldKeyGuard : public QObject
{
public:
    HeldKeyGuard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<int, QPointer<QWidget>> m_wentDownIn;
};

} // namespace velorin
