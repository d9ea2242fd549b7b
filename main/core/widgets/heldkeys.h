#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace velorin {

// A held Enter, Return or Esc acts once: only a box of several lines takes
// a held Return's repeats, a new line each, and only where it went down.
// Elsewhere a repeat runs no command again (Qt's buttons and dialogs click
// at each), and the key that opened a box or answered one (Enter on a save,
// Escape on a question), still down when the next window has the keys,
// answers nothing there nor in the first window again. A held Alt+letter
// (a button's access key) clicks once too, and so does a held function key;
// a held Space ticks or unticks a list's entry once. Watches the whole
// program while it lives; the program holds one from its application object
// on.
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
