#include "fixture.h"
#include "main/mainwindow/statusbar.h"
#include "testsupport/ownrun.h"
#include "testsupport/virtualdisplay.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using velorin::MainStatusBar;

namespace {

// A key pressed and released on the X server's own keyboard (XTEST), as a
// keyboard does: the server switches its locks, then sends the events to
// the window that has the focus.
bool StrikeKey(const char *keysym)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keysym)});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

} // namespace

// Run under an X server of its own by the test below.
TEST(KeyboardLocksOnX, DISABLED_TheLockPanesShowTheServersLocksAtStartAndAfterEachKey)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Caps Lock is switched on before the panes exist.
    ASSERT_TRUE(StrikeKey("Caps_Lock"));
    QMainWindow window;
    MainStatusBar panes(window.statusBar());
    panes.CreateStatusPanes();
    const auto shown = [&panes] {
        return panes.paneText(MainStatusBar::CapsLock) + u'|' +
               panes.paneText(MainStatusBar::NumLock);
    };
    EXPECT_EQ(shown(), QStringLiteral("CAP|")) << "at start";
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct
    {
        const char *key;
        const char *after;
    } keys[] = {
        {"Caps_Lock", "|"}, {"Num_Lock", "|NUM"}, {"Caps_Lock", "CAP|NUM"},
        {"a", "CAP|NUM"},   {"Num_Lock", "CAP|"}, {"Caps_Lock", "|"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        ASSERT_TRUE(StrikeKey(k.key));
        // The events arrive as the server sends them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == QLatin1String(k.after); }, 5000))
            << shown().toStdString();
    }
}

// Run under an X server of its own by the test below: the program's main
// window clicked in its empty area, so that no control has the focus.
TEST(KeyboardLocksOnX, DISABLED_TheLockPanesFollowTheKeysWithNoControlFocused)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    velorin::testing::MainWindowFixture f;
    std::unique_ptr<velorin::MDIForm1> w = f.makeWindow();
    f.start(*w, 2);
    w->resize(800, 600);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto *area = w->findChild<QMdiArea *>();
    ASSERT_TRUE(area);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, area->viewport()->rect().center());
    // No box to type in has the focus.
    const QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(!focus || !focus->testAttribute(Qt::WA_InputMethodEnabled))
        << focus->metaObject()->className();
    const velorin::MainStatusBar &panes = w->statusPanes();
    const bool capsBefore = !panes.paneText(MainStatusBar::CapsLock).isEmpty();
    for (const bool caps : {!capsBefore, capsBefore}) {
        SCOPED_TRACE(caps);
        ASSERT_TRUE(StrikeKey("Caps_Lock"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return panes.paneText(MainStatusBar::CapsLock) == (caps ? "CAP" : ""); }, 5000))
            << panes.paneText(MainStatusBar::CapsLock).toStdString();
    }
}

// The lock panes read the X server's own state of the keyboard: the state a
// key's event carries is the one from before the key.
TEST(KeyboardLocks, ThePanesFollowTheXServersLocks)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    velorin::testing::VirtualDisplay x;
    ASSERT_TRUE(x.start());
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    const velorin::testing::OwnTestsRun run =
        velorin::testing::RunOwnTests(QStringLiteral("KeyboardLocksOnX.*"), env, 120000);
    ASSERT_NE(run.exitCode, -1) << run.output.right(4000).toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 2 tests")))
        << run.output.right(4000).toStdString();
}
