#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

namespace velorin::testing {

// Waits until the dialog `find` gives is up and the active window; the
// dialog, or null after `waitMs`.
template <typename Dialog>
Dialog *WaitForActiveDialog(const std::function<Dialog *()> &find, int waitMs)
{
    Dialog *dialog = nullptr;
    const bool up = QTest::qWaitFor(
        [&] {
            dialog = find();
            return dialog && dialog->isVisible() && QApplication::activeWindow() == dialog;
        },
        waitMs);
    return up ? dialog : nullptr;
}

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
        QDialog *dialog = WaitForActiveDialog<QDialog>(
            [&] { return window.findChild<QDialog *>(dialogName); }, waitMs);
        shown = dialog != nullptr;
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

// Runs `open`, which shows a modal dialog over `window`; answers it with
// `key` as the window system delivers a key held a little longer than the
// dialog takes to act: the press to the dialog, the release, once the dialog
// has gone, to `window` (active again). True when the key closed the dialog.
inline bool KeyAnswersTheModalDialogOpenedBy(QWidget &window, Qt::Key key,
                                             Qt::KeyboardModifiers modifiers,
                                             const std::function<void()> &open, int waitMs = 10000)
{
    bool shown = false, closed = false;
    QTimer inDialog;
    inDialog.setSingleShot(true);
    QObject::connect(&inDialog, &QTimer::timeout, &window, [&] {
        QWidget *dialog =
            WaitForActiveDialog<QWidget>([] { return QApplication::activeModalWidget(); }, waitMs);
        shown = dialog != nullptr;
        if (!shown)
            return;
        QTest::keyPress(QApplication::focusWidget(), key, modifiers);
        // A button's access key clicks it a moment after the press.
        closed = QTest::qWaitFor([&] { return !dialog->isVisible(); }, waitMs);
        if (!closed) {
            if (auto *d = qobject_cast<QDialog *>(dialog))
                d->reject();
            return;
        }
        QApplication::setActiveWindow(&window);
        QTest::qWaitForWindowActive(&window);
        QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
    });
    inDialog.start(0);
    open();
    return shown && closed;
}

} // namespace velorin::testing
