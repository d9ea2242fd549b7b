#pragma once

#include "testsupport/modalanswer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace velorin::testing {

// One repeat of a key held down, as the window system sends it: a release
// and a press, both marked as repeats.
inline void RepeatHeldKey(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::simulateEvent(to, false, key, modifiers, QString(), true);
    QTest::simulateEvent(to, true, key, modifiers, QString(), true);
}

// A key held down as the window system sends it: the press, the repeats,
// then the real release.
inline void HoldKey(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
{
    QTest::simulateEvent(to, true, key, modifiers, QString(), false);
    for (int i = 0; i < repeats; ++i)
        RepeatHeldKey(to, key, modifiers);
    QTest::simulateEvent(to, false, key, modifiers, QString(), false);
}

// A repeat of Return, still held from the key that opened `dialog`, at the
// control that has the focus: true when the dialog is still open after it
// (a box that closes itself on its answer is gone by then).
inline bool StaysOpenUnderAHeldReturn(QWidget &dialog)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !dialog.isVisible())
        return false;
    const QPointer<QWidget> open(&dialog);
    RepeatHeldKey(focus, Qt::Key_Return);
    QCoreApplication::processEvents();
    return open && open->isVisible();
}

// The next message box, opened by a Return still held: its text, whether a
// repeat of the key left it open, and then `button` pressed to close it.
class HeldReturnBox
{
public:
    explicit HeldReturnBox(QMessageBox::StandardButton button)
        : m_box([this, button](QMessageBox &m) {
              told = m.text();
              stayed = StaysOpenUnderAHeldReturn(m);
              if (stayed)
                  m.button(button)->click();
          })
    {}
    bool answered() const { return m_box.answered(); }

    QString told;
    bool stayed = false;

private:
    ModalAnswer<QMessageBox> m_box;
};

} // namespace velorin::testing
