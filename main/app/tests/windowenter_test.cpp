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
#include <optional>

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

// A button of a window the opener opens.
struct WindowButton
{
    const char *opener;
    const char *form;
    const char *button;
    const char *clicked = nullptr; // pressed first, or nullptr
};

// The content of the opener's window, opened when it is not loaded, shown;
// null when it does not come.
QWidget *ShownContent(velorin::WindowOpener &opener, const char *openerName, const char *form,
                      QPointer<QWidget> &host)
{
    if (!opener.loadedForm(QLatin1String(form)) && !opener.open(QLatin1String(openerName)))
        return nullptr;
    host = opener.loadedForm(QLatin1String(form));
    if (!host || !QTest::qWaitForWindowExposed(host->window()))
        return nullptr;
    return ContentOf(host);
}

// The wired program, loaded with no window open; boxes a window asks are closed.
class WindowEnter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_CLEAN_SESSION_BUS();
        s.emplace();
        ASSERT_TRUE(s->loadsReadyWithNoWindows());
        closer.emplace();
    }
    void TearDown() override
    {
        if (closer)
            closer->stop();
    }

    std::optional<WiredStart> s;
    std::optional<velorin::testing::ModalDialogCloser> closer;
};

} // namespace

TEST_F(WindowEnter, EnterInEachBoxPressesTheDefaultButtonOfAWindowThatIsNoDialog)
{
    velorin::WindowOpener &opener = s->window->opener();
    // The default button, after the one clicked first.
    const WindowButton windows[] = {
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
            QPointer<QWidget> host;
            QWidget *content = ShownContent(opener, w.opener, w.form, host);
            ASSERT_TRUE(content);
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
}

// A window without a default button: Return on its focused command button
// presses that button, once, as Space does.
TEST_F(WindowEnter, EnterOnAFocusedCommandButtonPressesItInAWindowWithoutADefault)
{
    velorin::WindowOpener &opener = s->window->opener();
    const WindowButton windows[] = {
        {"OpenWASAward", "Form87", "Command1"},    {"OpenDXCCAward", "Form70", "Command1"},
        {"OpenDXCCAward", "Form70", "Command2"},   {"OpenDXCCGrid", "Form54", "Command2"},
        {"Form91", "Form91", "Command3"},          {"Form60", "Form60", "Command4"},
        {"OpenLogDesigner", "Form30", "Command1"},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(std::string(w.form) + " " + w.button);
        QPointer<QWidget> host;
        QWidget *content = ShownContent(opener, w.opener, w.form, host);
        ASSERT_TRUE(content);
        auto *button = content->findChild<QPushButton *>(QLatin1String(w.button));
        ASSERT_TRUE(button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, kWaitMs));
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == button; }, kWaitMs));
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(pressed.size(), 1);
        host->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !host; }, kWaitMs));
    }
}
