#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

namespace velorin::testing {

// Runs `open`, which shows the dialog `dialogName` of `window` modally; then
// presses Esc in the dialog and lets it up where the window system sends it:
// to the dialog while it is open, else to `window`, active again. True when
// the dialog was shown and Esc closed it.
inline bool EscClosesTheDialogOpenedBy(QWidget &window, const QString &dialogName,
                                       const std::function<void()> &open, int waitMs = 10000)
{
    bool shown = false, closed = false;
    // Owned here: a dialog that never opens leaves no step to run later.
    QTimer inDialog;
    inDialog.setSingleShot(true);
    QObject::connect(&inDialog, &QTimer::timeout, &window, [&] {
        QDialog *dialog = nullptr;
        shown = QTest::qWaitFor(
            [&] {
                dialog = window.findChild<QDialog *>(dialogName);
                return dialog && dialog->isVisible() && QApplication::activeWindow() == dialog;
            },
            waitMs);
        if (!shown)
            return;
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Escape);
        if (!dialog->isVisible()) {
            QApplication::setActiveWindow(&window);
            QTest::qWaitForWindowActive(&window);
        }
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
        closed = !dialog->isVisible();
        if (!closed)
            dialog->reject();
    });
    inDialog.start(0);
    open();
    return shown && closed;
}

// The same for a dialog that `key` let go in `focus` opens.
inline bool EscClosesTheDialogAKeyOpens(QWidget &window, QWidget &focus, Qt::Key key,
                                        Qt::KeyboardModifiers modifiers, const QString &dialogName,
                                        int waitMs = 10000)
{
    return EscClosesTheDialogOpenedBy(
        window, dialogName,
        [&] {
            QTest::keyPress(&focus, key, modifiers);
            QTest::keyRelease(&focus, key, modifiers);
        },
        waitMs);
}

} // namespace velorin::testing
