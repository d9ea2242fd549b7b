// Log styles in the wired program on a radio simulated on a pseudo-terminal:
// a style's default mode is the entry's; the radio stays in the mode it
// reports, and a style without a mode logs the radio's.
#include "main/app/tests/wiredstart.h"
#include "main/core/namedlayouts.h"
#include "main/logbook/dbconnection.h"
#include "main/logcompanions/logstyle/logstyleeditor.h"
#include "main/logcompanions/logstyle/stylefieldmodel.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/statusbar.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

using velorin::Form23;
using velorin::Form35;
using velorin::StyleFieldModel;

// The styles "Phone" (no mode yet) and "Morse" (mode CW) beside "All Fields",
// each with its grid layout.
void AddStyles(const Globals &g)
{
    velorin::DbConnection c(g.Log.path());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO LogConfig (style_name) VALUES ('Phone')")));
    ASSERT_TRUE(
        q.exec(QStringLiteral("INSERT INTO LogConfig (style_name, mode) VALUES ('Morse', 'CW')")));
    velorin::NamedLayoutStore layouts(g.DataPath + QStringLiteral("/Settings/VelorinLog"));
    for (const char *style : {"All Fields", "Phone", "Morse"})
        ASSERT_TRUE(layouts.store(QLatin1String(style), velorin::BuiltInGridLayout()));
}

// The last contact stored: mode, report sent, report received.
QStringList LastContact(const Globals &g)
{
    velorin::DbConnection c(g.Log.path());
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT call, mode, his_rst, my_rst FROM MainLog ORDER BY id DESC "
                               "LIMIT 1")) ||
        !q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString()};
}

// The operator walks the chooser with the arrow keys to `style`.
void Choose(Form23 &log, const QString &style)
{
    QComboBox *chooser = log.grid()->styleChooser();
    QApplication::setActiveWindow(log.window());
    chooser->setFocus();
    const int to = chooser->findText(style);
    ASSERT_GE(to, 0) << style.toStdString();
    while (chooser->currentIndex() != to)
        QTest::keyClick(chooser, chooser->currentIndex() < to ? Qt::Key_Down : Qt::Key_Up);
}

// A call typed into the call box and logged with the command bar's Log.
void LogCall(Form23 &log, const QString &call)
{
    QApplication::setActiveWindow(log.window());
    auto *box = qobject_cast<QLineEdit *>(log.entryBox(QStringLiteral("Calltext")));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, call);
    log.Timer1_Timer();
    log.grid()->command(1021)->trigger();
}

// The frequency pane's text.
QString FrequencyPane(const WiredStart &f)
{
    return f.window->statusPanes().paneText(velorin::MainStatusBar::Frequency);
}

// The wired program up on a TS-2000 that answers CW on 14.025 MHz, its
// frequency pane showing the radio's mode.
::testing::AssertionResult ComesUpOnARadioInCw(WiredStart &f, SimulatedKenwood &sim)
{
    if (!sim.ready())
        return ::testing::AssertionFailure() << "the radio's pseudo-terminal did not come up";
    sim.radio().frequencyHz = 14025000;
    sim.radio().modeDigit = 3; // CW
    f.radioA(sim.rigEnd());
    if (auto ready = f.loadsReady(); !ready)
        return ready;
    if (!f.ticksUntil([&] {
            return f.g.Rig().bRadioOK && FrequencyPane(f).endsWith(QLatin1String("M = CW"));
        }))
        return ::testing::AssertionFailure() << FrequencyPane(f).toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

// The radio answers CW. The operator gives the style in effect the default
// mode SSB in the Log Style Editor and saves it: the program still takes the
// radio for CW, sends it no mode, and a contact logged with a style without
// a mode is CW with 599/599; one logged with a CW style is 599/599 as well.
TEST(LogStyleWiring, AStylesModeIsTheEntrysAndTheRadioStaysInItsOwn)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart f;
    SimulatedKenwood sim(f.home.path());
    ASSERT_TRUE(ComesUpOnARadioInCw(f, sim));
    KenwoodSimulator &radio = sim.radio();
    const auto pane = [&f] { return FrequencyPane(f); };
    AddStyles(f.g);
    ASSERT_TRUE(f.window->OpenAdvancedLog());
    auto *log = f.window->findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_TRUE(log);
    log->grid()->fillStyleChooser();
    log->Form_Activate();
    Choose(*log, QStringLiteral("Phone"));
    ASSERT_EQ(f.g.Log.style(), QStringLiteral("Phone"));
    const QByteArray heardBefore = radio.received;

    // The editor from the log window's command bar: Mode's default SSB, Save.
    bool saved = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&saved] {
        auto *editor = qobject_cast<Form35 *>(QApplication::activeModalWidget());
        if (!editor || saved)
            return;
        StyleFieldModel &m = editor->model();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.rows().at(r).caption == QLatin1String("Mode"))
                m.setData(m.index(r, StyleFieldModel::Default), QStringLiteral("SSB"),
                          Qt::EditRole);
        editor->tool(QStringLiteral("save"))->trigger();
        saved = true;
        editor->tool(QStringLiteral("exit"))->trigger();
    });
    answer.start(10);
    log->grid()->command(1034)->trigger();
    answer.stop();
    ASSERT_TRUE(saved);
    EXPECT_EQ(log->boxText(QStringLiteral("Modetext")), QStringLiteral("SSB"));

    // The radio is still taken for CW and is sent no mode.
    for (int i = 0; i < 5; ++i)
        f.window->tick().Timer1_Timer();
    ASSERT_TRUE(f.ticksUntil([&] { return radio.received.size() > heardBefore.size() + 20; }));
    EXPECT_TRUE(pane().endsWith("M = CW")) << pane().toStdString();
    EXPECT_EQ(f.g.Rig().sMode.toUpper(), QStringLiteral("CW"));
    static const QRegularExpression modeCommand(QStringLiteral("MD\\d;"));
    EXPECT_FALSE(QString::fromLatin1(radio.received.mid(heardBefore.size())).contains(modeCommand))
        << radio.received.mid(heardBefore.size()).toStdString();

    // A style without a mode logs the radio's, with its reports.
    Choose(*log, QStringLiteral("All Fields"));
    ASSERT_EQ(f.g.Log.style(), QStringLiteral("All Fields"));
    LogCall(*log, QStringLiteral("DL1ABC"));
    ASSERT_TRUE(f.ticksUntil([&] { return LastContact(f.g).value(0) == "DL1ABC"; }));
    EXPECT_EQ(LastContact(f.g), QStringList({"DL1ABC", "CW", "599", "599"}));
    EXPECT_TRUE(pane().endsWith("M = CW")) << pane().toStdString();

    // A CW style logs 599 too.
    Choose(*log, QStringLiteral("Morse"));
    LogCall(*log, QStringLiteral("G3XYZ"));
    ASSERT_TRUE(f.ticksUntil([&] { return LastContact(f.g).value(0) == "G3XYZ"; }))
        << f.warnings.join(QLatin1Char('|')).toStdString() << " call box "
        << log->boxText(QStringLiteral("Calltext")).toStdString();
    EXPECT_EQ(LastContact(f.g), QStringList({"G3XYZ", "CW", "599", "599"}));
    EXPECT_TRUE(pane().endsWith("M = CW")) << pane().toStdString();
    EXPECT_EQ(f.g.Rig().sMode.toUpper(), QStringLiteral("CW"));
    f.window->close();
}

// Open Log from the log window's command bar to a log of another style: the
// window takes that style, its grid layout and its mode, and the next
// contact is stored in it.
TEST(LogStyleWiring, AnotherLogOpenedInTheLogWindowBringsItsStyle)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart f;
    ASSERT_TRUE(f.loadsReadyWithoutExpressSetup());
    f.g.LogFromRadio = false;
    AddStyles(f.g);
    {
        velorin::DbConnection c(f.g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE LogConfig SET mode = 'SSB' WHERE style_name = "
                                          "'Phone'")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO LogList (Log_Name, log_style) VALUES "
                                          "('Sprint', 'Morse')")));
    }
    ASSERT_TRUE(f.window->OpenAdvancedLog());
    auto *log = f.window->findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_TRUE(log);
    log->grid()->fillStyleChooser();
    log->Form_Activate();
    Choose(*log, QStringLiteral("Phone"));
    ASSERT_EQ(log->boxText(QStringLiteral("Modetext")), QStringLiteral("SSB"));

    bool answered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answered] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("Form25") || answered)
            return;
        answered = true;
        dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("Sprint"));
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
    answer.start(10);
    log->grid()->command(1062)->trigger();
    answer.stop();
    ASSERT_TRUE(answered);
    ASSERT_EQ(f.g.Log.logName(), QStringLiteral("Sprint"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return log->grid()->styleChooser()->currentText() == QLatin1String("Morse"); },
        kWaitMs));
    EXPECT_EQ(f.g.Log.style(), QStringLiteral("Morse"));
    EXPECT_EQ(log->boxText(QStringLiteral("Modetext")), QStringLiteral("CW"));
    LogCall(*log, QStringLiteral("OK1ABC"));
    ASSERT_TRUE(f.ticksUntil([&] { return LastContact(f.g).value(0) == "OK1ABC"; }))
        << f.warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(LastContact(f.g), QStringList({"OK1ABC", "CW", "599", "599"}));
    f.window->close();
}

// The log opens in a style whose default mode is SSB while the radio answers
// CW, and again after a restart: the program takes the radio for CW each time
// and a contact is stored in the style's mode.
TEST(LogStyleWiring, ARestartInAStyleWithItsOwnModeKeepsTheRadiosMode)
{
    REQUIRE_CLEAN_SESSION_BUS();
    std::shared_ptr<velorin::testing::TempFolder> home;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first start" : "after the restart");
        ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs)) << "the last run's servers stay";
        WiredStart f(home);
        home = f.homeKept;
        SimulatedKenwood sim(f.home.makeFolder(QStringLiteral("radio%1").arg(run)));
        ASSERT_TRUE(ComesUpOnARadioInCw(f, sim));
        const auto pane = [&f] { return FrequencyPane(f); };
        if (run == 0) {
            AddStyles(f.g);
            velorin::DbConnection c(f.g.Log.path());
            QSqlQuery q(c.db());
            ASSERT_TRUE(q.exec(
                QStringLiteral("UPDATE LogConfig SET mode = 'SSB' WHERE style_name = 'Phone'")));
            ASSERT_TRUE(
                q.exec(QStringLiteral("UPDATE LogList SET log_style = 'Phone' WHERE log_name = "
                                      "'Main'")));
        }
        ASSERT_TRUE(f.window->OpenAdvancedLog());
        auto *log = f.window->findChild<Form23 *>(QStringLiteral("Form23"));
        ASSERT_TRUE(log);
        log->Form_Activate();
        ASSERT_EQ(f.g.Log.style(), QStringLiteral("Phone"));
        EXPECT_EQ(log->boxText(QStringLiteral("Modetext")), QStringLiteral("SSB"));
        const QByteArray heard = sim.radio().received;
        ASSERT_TRUE(f.ticksUntil([&] { return sim.radio().received.size() > heard.size() + 20; }));
        EXPECT_TRUE(pane().endsWith("M = CW")) << pane().toStdString();
        const QString call = run == 0 ? QStringLiteral("DL1ABC") : QStringLiteral("G3XYZ");
        LogCall(*log, call);
        ASSERT_TRUE(f.ticksUntil([&] { return LastContact(f.g).value(0) == call; }));
        EXPECT_EQ(LastContact(f.g), QStringList({call, "SSB", "59", "59"}));
        EXPECT_TRUE(pane().endsWith("M = CW")) << pane().toStdString();
        f.window->close();
    }
}
