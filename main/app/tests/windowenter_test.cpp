// Enter in a box of a window that is no dialog, in the wired program: the
// window's default button, as the window frame gives it, once.
#include "wiredstart.h"

#include "main/mainwindow/windowopener.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using velorin::ContentOf;

// The controls of `window` that take the focus and type (no buttons, and
// no part of another box such as a combo box's own line).
QList<QWidget *> BoxesOf(QWidget *window)
{
    QList<QWidget *> boxes;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisibleTo(window) ||
            !w->isEnabled() || qobject_cast<QAbstractButton *>(w))
            continue;
        bool inner = false;
        for (QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget())
            inner = inner || qobject_cast<QComboBox *>(up) || qobject_cast<QAbstractSpinBox *>(up);
        if (!inner)
            boxes << w;
    }
    return boxes;
}

} // namespace

TEST(WindowEnter, EnterInEachBoxPressesTheDefaultButtonOfAWindowThatIsNoDialog)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    velorin::testing::ModalDialogCloser closer;
    velorin::WindowOpener &opener = s.window->opener();
    const struct
    {
        const char *opener;
        const char *form;
        const char *button;  // the default one
        const char *clicked; // first, or nullptr
    } windows[] = {
        {"OpenWAZSummary", "Form90", "Command1", nullptr},
        // After All Logs, Refresh is the default.
        {"OpenWAZSummary", "Form90", "Command2", "Check1"},
        {"OpenDXCCSummary", "Form27", "Command1", nullptr},
        {"OpenDXCCSummary", "Form27", "Command2", "Check1"},
        {"OpenWAS", "Form50", "Command1", nullptr},
        {"OpenWAC", "Form51", "Command1", nullptr},
        {"frmBandPlan", "frmBandPlan", "Command2", nullptr},
        {"OpenBasicLog", "Form65", "Command1", nullptr},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(std::string(w.form) + (w.clicked ? " after " : "") +
                     (w.clicked ? w.clicked : ""));
        int boxCount = 0;
        for (int box = 0; box == 0 || box < boxCount; ++box) {
            SCOPED_TRACE(box);
            if (!opener.loadedForm(QLatin1String(w.form)))
                ASSERT_TRUE(opener.open(QLatin1String(w.opener)));
            QPointer<QWidget> host = opener.loadedForm(QLatin1String(w.form));
            ASSERT_TRUE(host);
            QWidget *content = ContentOf(host);
            ASSERT_TRUE(content);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(host->window()));
            if (w.clicked)
                content->findChild<QPushButton *>(QLatin1String(w.clicked))->click();
            const QList<QWidget *> boxes = BoxesOf(content);
            boxCount = int(boxes.size());
            ASSERT_GT(boxCount, 0);
            auto *button = content->findChild<QPushButton *>(QLatin1String(w.button));
            ASSERT_TRUE(button);
            QSignalSpy pressed(button, &QAbstractButton::clicked);
            QWidget *target = boxes.at(box);
            SCOPED_TRACE(target->objectName().toStdString() + " " +
                         target->metaObject()->className());
            target->setFocus(Qt::TabFocusReason);
            // The key goes where the window system sends it: to the focus.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return QApplication::focusWidget() == target; }, kWaitMs));
            QTest::keyClick(target, Qt::Key_Return);
            EXPECT_EQ(pressed.size(), 1);
            // A window its button leaves open is closed for the next box.
            if (host)
                host->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !host; }, kWaitMs));
        }
    }
    closer.stop();
}
