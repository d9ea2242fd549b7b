#pragma once

#include <QObject>

class QAbstractButton;

namespace velorin {

// Keys the transmitter while a button is held. Every road that ends the hold
// unkeys: the button's own release, a key released while it has the focus,
// the mouse button released anywhere, the focus leaving it, the button or
// its window going out of sight.
class HeldKeying : public QObject
{
    Q_OBJECT

public:
    explicit HeldKeying(QAbstractButton *button);
    bool keyed() const { return m_keyed; }

signals:
    void keyDown();
    void keyUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    QAbstractButton *m_button;
    bool m_keyed = false;
};

} // namespace velorin
