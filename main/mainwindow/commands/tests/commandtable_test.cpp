#include "main/core/widgets/commandtable.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/commands/maincommands.h"
#include "main/mainwindow/commands/tests/testcommandports.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/tests/fixture.h"
#include "main/mainwindow/tests/menukeys.h"
#include "main/mainwindow/tests/testdesktop.h"
#include "main/mainwindow/tests/ticktesting.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace velorin;
using velorin::testing::MainWindowFixture;
using velorin::testing::ReplaceTickRequest;
using velorin::testing::TestLogbookSwitchPorts;
using velorin::testing::TestLogCommandPorts;
using velorin::testing::TestManualBackupPorts;
using velorin::testing::TestRadioCommandPorts;

namespace {

// Every id the bars, menus and keys raise.
QList<int> AllCommandIds()
{
    QList<int> ids{57600, 57601, 57603, 57604, 57607, 57634, 57635,
                   57636, 57637, 57642, 57643, 57650, 57651, 57664};
    const int ranges[][2] = {{1025, 1026}, {1028, 1034}, {1036, 1040}, {1042, 1042}, {1044, 1056},
                             {1060, 1068}, {1070, 1079}, {1082, 1100}, {1103, 1113}, {1115, 1122},
                             {1124, 1130}, {1133, 1139}, {1141, 1148}, {1150, 1151}, {1154, 1164},
                             {1166, 1174}, {1179, 1201}, {1206, 1214}, {1216, 1221}};
    for (const auto &r : ranges)
        for (int id = r[0]; id <= r[1]; ++id)
            ids << id;
    // Ids no row of the table lists.
    for (int id : {1027, 1035, 1041, 1043, 1057, 1058, 1059, 1069, 1080, 1081, 1086, 1091, 1202,
                   1203, 1204, 1205, 1215})
        ids.removeAll(id);
    return ids;
}

// The command rows of the radio, the log, the files and the logbook, on
// ports that only record.
void AddCommandsWithTestPorts(MDIForm1 &w, MainWindowFixture &f)
{
    MainCommandPorts ports;
    ports.radio = std::make_unique<TestRadioCommandPorts>();
    ports.log = std::make_unique<TestLogCommandPorts>();
    ports.logbook = std::make_unique<TestLogbookSwitchPorts>(f.g);
    ports.backup = std::make_unique<TestManualBackupPorts>();
    AddMainCommands(w, f.g, std::move(ports));
}

} // namespace

TEST(CommandTable, EachIdHasOneActionAndUnknownIdsDoNothing)
{
    CommandTable t;
    QStringList ran;
    t.route(1, [&](int id) { ran << QStringLiteral("first %1").arg(id); });
    t.route(1, [&](int id) { ran << QStringLiteral("second %1").arg(id); });
    t.route({2, 3}, [&](int id) { ran << QString::number(id); });
    t.route(4, [](int) { throw std::runtime_error("broken"); });
    EXPECT_TRUE(t.execute(1));
    EXPECT_TRUE(t.execute(3));
    EXPECT_TRUE(t.execute(4)) << "a failing action is skipped";
    EXPECT_FALSE(t.execute(99));
    EXPECT_EQ(ran, (QStringList{"second 1", "3"}));
}

TEST(CommandDispatcher, EveryCommandIdIsRoutedOnceTheCommandsAreAdded)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    AddCommandsWithTestPorts(*w, f);
    f.start(*w, 1);
    ASSERT_FALSE(w->commandBars().allActions().isEmpty());
    // The award windows' commands are routed by the awards' own wiring (the
    // wired frame test opens each from its command); a bare window has none.
    const QList<int> awardWindows{1179, 1180, 1182, 1183, 1184, 1185, 1186, 1187, 1188};
    QList<int> missing;
    for (int id : AllCommandIds())
        if (!awardWindows.contains(id) && !w->commands().routes(id))
            missing << id;
    EXPECT_TRUE(missing.isEmpty()) << QString::number(missing.value(0)).toStdString();
    // Every control of the bars reaches a row.
    for (QAction *a : w->commandBars().allActions()) {
        const int id = a->property("commandId").toInt();
        if (id != 0 && id != CommandId::PropagationLine && !awardWindows.contains(id)) {
            EXPECT_TRUE(w->commands().routes(id)) << id << " " << a->text().toStdString();
        }
    }
    // An unknown id does nothing.
    w->executeCommand(4242);
    EXPECT_TRUE(f.boxes.isEmpty());
}

// Program Settings' "Large Buttons" box changes the setting for the next
// start; the View menu's Large Buttons shows and turns the bars as they are.
TEST(CommandDispatcher, LargeButtonsTurnsTheBarsAsTheyShowNow)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    AddCommandsWithTestPorts(*w, f);
    f.start(*w, 2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QToolBar *standard = w->commandBars().toolBar(3);
    ASSERT_NE(standard, nullptr);
    ASSERT_EQ(standard->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    auto *view = w->findChild<QMenu *>(QStringLiteral("mnuView"));
    ASSERT_NE(view, nullptr);
    QAction *item = nullptr;
    for (QAction *a : w->commandBars().actions(1029))
        if (view->actions().contains(a))
            item = a;
    ASSERT_NE(item, nullptr);

    f.g.ButtonText = false; // the Program Settings box, at its click
    velorin::testing::ChooseFromMenuByKeys(*w, *view, item);
    EXPECT_EQ(standard->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(f.g.ButtonText);
    // The menu shows the mark as the bars hold it, whatever the setting says.
    f.g.ButtonText = true;
    view->popup(w->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_FALSE(item->isChecked());
    view->hide();
    velorin::testing::ChooseFromMenuByKeys(*w, *view, item);
    EXPECT_EQ(standard->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_TRUE(f.g.ButtonText);
    view->popup(w->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_TRUE(item->isChecked());
    view->hide();
}

TEST(CommandDispatcher, WindowsReachTheirOpenersAndDeferredOnesComeOnTheThirdTick)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 2);
    // A window of a later subsystem opens once it registers under its name.
    w->executeCommand(1046);
    EXPECT_EQ(w->opener().loadedForm(QStringLiteral("Form74")), nullptr);
    EXPECT_EQ(f.boxes,
              QStringList{QStringLiteral("Notepad is not available in this version of Velorin.")});
    WindowKind notepad;
    notepad.opener = QStringLiteral("OpenNotepad");
    notepad.insideForm = QStringLiteral("Form74");
    notepad.create = [] { return new QLabel(QStringLiteral("notes")); };
    w->opener().registerWindow(notepad);
    w->executeCommand(1046);
    EXPECT_NE(w->opener().loadedForm(QStringLiteral("Form74")), nullptr);

    w->executeCommand(1036);
    EXPECT_TRUE(w->tick().s.bOpenMap.pending);
    w->tick().Timer1_Timer();
    w->tick().Timer1_Timer();
    EXPECT_EQ(w->opener().loadedForm(QStringLiteral("Form8")), nullptr);
    w->tick().Timer1_Timer();
    EXPECT_NE(w->opener().loadedForm(QStringLiteral("Form8")), nullptr);

    // MixW: twice before the tick starts it once.
    int mixw = 0;
    ReplaceTickRequest(w->tick(), &MainTick::runMixW, [&mixw] { ++mixw; });
    w->executeCommand(1037);
    w->executeCommand(1037);
    w->tick().Timer1_Timer();
    w->tick().Timer1_Timer();
    EXPECT_EQ(mixw, 1);

    // The digital window: engine 3 opens it without taking the mode, 0 does nothing.
    WindowKind rtty;
    rtty.opener = QStringLiteral("OpenRTTY");
    rtty.insideForm = QStringLiteral("Form400");
    rtty.create = [] { return new QLabel(QStringLiteral("rtty")); };
    w->opener().registerWindow(rtty);
    f.g.UseMMTTY.choose(0);
    w->executeCommand(1201);
    EXPECT_FALSE(w->tick().s.bOpenRTTY.pending);
    f.g.UseMMTTY.choose(3);
    w->executeCommand(1201);
    EXPECT_TRUE(w->tick().s.bOpenRTTY.pending);
    EXPECT_FALSE(f.g.DigitalMode->windowActive());
    f.g.UseMMTTY.choose(1);
    w->executeCommand(1201);
    EXPECT_TRUE(f.g.DigitalMode->windowActive());

    // The spot manager from the menu: deferred.
    w->executeCommand(1028);
    EXPECT_TRUE(w->tick().s.bOpenDXSM.pending);
}

TEST(CommandDispatcher, HooksOfTheWiredSubsystemsGetTheirIds)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    QList<int> seen;
    const auto record = [&seen](int id) {
        seen << id;
        return true;
    };
    LogbookFake(*w).on.importCommand = record;
    LogbookFake(*w).on.exportCommand = record;
    SettingsFake(*w).on.settingsCommand = record;
    RadioFake(*w).on.radioCommand = record;
    FrameFake(*w).on.frameCommand = record;
    WebFake(*w).on.stationCommand = record;
    for (int id : {1053, 1054, 1072, 1071, 1042, 1044, 1115, 1141, 1163, 1195, 1189, 1206})
        w->executeCommand(id);
    EXPECT_EQ(seen,
              (QList<int>{1053, 1054, 1072, 1071, 1042, 1044, 1115, 1141, 1163, 1195, 1189, 1206}));
    // The help keys are the services' alone (their tests show the help).
    WebFake(*w).on.stationCommand = nullptr;
    w->executeCommand(1206);
    EXPECT_TRUE(f.boxes.isEmpty());
}

TEST(FunctionKeyMenu, ItemsHandTheirKeysToTheMessageHandler)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    QStringList keys;
    BuildFunctionKeyMenu(*w, [&keys](qint16 code, qint16 shift) {
        keys << QStringLiteral("%1/%2").arg(code).arg(shift);
    });
    auto item = [&](const char *name) {
        QAction *a = w->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    };
    for (const char *name : {"CWF2", "CWF9", "CWF1S", "CWF3S", "Code", "Log"})
        item(name)->trigger();
    EXPECT_EQ(keys, (QStringList{"113/0", "120/0", "112/1", "114/1", "122/0", "123/0"}));
    EXPECT_TRUE(item("CWF1")->text().endsWith(QStringLiteral("\tF1")));
    // F1 is the help, whatever "HelpIsF1" says: no message key.
    f.g.HelpIsF1 = false;
    velorin::testing::TestDesktopOf(*w).on.openUrl = [](const QUrl &) { return true; };
    item("CWF1")->trigger();
    EXPECT_EQ(keys.size(), 6);
}
