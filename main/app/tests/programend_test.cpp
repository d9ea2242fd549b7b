// The program's end in the wired program: File > Exit ends the event loop
// whatever free-standing windows are open, and none of them stays.
#include "wiredstart.h"

#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kProgramEndGuardMs = 60000;

QList<QWidget *> ShownTopLevels(const QWidget *except = nullptr)
{
    QList<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != except && top->isVisible())
            shown << top;
    return shown;
}

QAction *MenuAction(QWidget &window, int commandId)
{
    for (QAction *a : window.findChildren<QAction *>())
        if (!a->menu() && a->property("commandId").toInt() == commandId)
            return a;
    return nullptr;
}

} // namespace

TEST(ProgramEnd, ExitEndsTheEventLoopWithEveryFreeStandingWindowOpen)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    s.g.outside().setText(QLatin1String(kEveryOutsideToken));
    velorin::testing::ModalDialogCloser closer;
    QStringList freeStanding;
    for (const QString &opener : s.window->opener().registeredOpeners()) {
        const QList<QWidget *> before = ShownTopLevels();
        if (!s.window->opener().open(opener))
            continue;
        QTest::qWait(0);
        for (QWidget *top : ShownTopLevels(s.window.get()))
            if (!before.contains(top) && !freeStanding.contains(opener))
                freeStanding << opener;
    }
    closer.stop();
    ASSERT_TRUE(freeStanding.contains(QStringLiteral("OpenConnectionTest")))
        << freeStanding.join(u' ').toStdString();
    ASSERT_TRUE(freeStanding.contains(QStringLiteral("OpenMap")))
        << freeStanding.join(u' ').toStdString();

    QAction *exit = MenuAction(*s.window, velorin::CommandId::Exit);
    ASSERT_TRUE(exit);
    // The operator's File > Exit, from within the program's own event loop;
    // the guard only ends a loop that the exit left running.
    QStringList stayed;
    QTimer::singleShot(0, exit, &QAction::trigger);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&stayed] {
        for (QWidget *top : ShownTopLevels()) {
            stayed << top->objectName() + QLatin1Char(' ') + top->windowTitle();
            top->hide();
        }
        QApplication::exit(1);
    });
    guard.start(kProgramEndGuardMs);
    const int ended = QApplication::exec();
    guard.stop();
    EXPECT_EQ(ended, 0) << "still open: " << stayed.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(stayed.isEmpty());
    EXPECT_TRUE(ShownTopLevels().isEmpty());
    EXPECT_TRUE(s.window->isHidden());
}
