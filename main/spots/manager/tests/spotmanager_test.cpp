#include "main/core/focuscall.h"
#include "main/core/fontchanges.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/tracecapture.h"
#include "main/spots/manager/folderdialogs.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/manager/selectionrelease.h"
#include "main/spots/manager/spotannouncer.h"
#include "main/spots/manager/spotcommands.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/spotmanagerkeys.h"
#include "main/spots/manager/spotshortcutbar.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/manager/tests/spotmanagerfixture.h"
#include "main/spots/manager/watchpanel.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/spotintake.h"
#include "main/spots/spotstore.h"
#include "main/spots/tests/fakelookups.h"
#include "main/spots/tests/rulefixture.h"
#include "testsupport/doubleclick.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"
#include "testsupport/plantedlink.h"
#include "testsupport/rowsfitfont.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <optional>

using namespace velorin;
using namespace velorin::spots::manager;
using velorin::testing::PlantedLink;

// The pointer resting over a row, as the window system asks for its tip:
// the tip style chosen, and a style the grid does not know keeps the
// grid's own tip, which is none.
TEST_F(Form6Test, TipOverARowFollowsTheChosenTipStyle)
{
    g.DisplayToolTips = true;
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("up 5"));
    Form6 &f = open();
    f.RefreshSpotGrid();
    ASSERT_EQ(f.model()->rowCount(), 1);
    QWidget *viewport = f.grid()->viewport();
    const QPoint at = f.grid()->visualRect(f.model()->index(0, 0)).center();
    struct Case
    {
        int shift, style;
        QString tip; // empty: no tip shown
    };
    const QString details = QStringLiteral("JA1ABC 14025.00 tnx W3LPL up 5");
    for (const Case &t :
         {Case{0, 4, details}, Case{1, 1, details}, Case{1, 0, QString()}, Case{1, 4, QString()},
          Case{1, 2, QStringLiteral("no color based rule")}}) {
        const std::string name =
            QStringLiteral("shift %1 style %2").arg(t.shift).arg(t.style).toStdString();
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000)) << name;
        if (g.SpotManager.TDBGridShift() != t.shift)
            g.SpotManager.toggleGridShift();
        g.SpotManager.chooseAltTooltips(t.style);
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        if (t.tip.isEmpty()) {
            EXPECT_FALSE(QToolTip::isVisible()) << name << " " << QToolTip::text().toStdString();
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible(); }, 5000)) << name;
            EXPECT_EQ(QToolTip::text(), t.tip) << name;
        }
    }
}

TEST_F(Form6Test, ListsTheFolderNewestFirstInTheRulesColours)
{
    // An empty list shows the header page and waits for spots. A fresh
    // start has no profile in force and names none.
    open();
    EXPECT_EQ(
        w->windowTitle(),
        QStringLiteral("DX Spot Manager   (Rules: OFF   Folder: Inbox   Spot Source: Manual)"));
    EXPECT_EQ(label("Announce"), QStringLiteral("waiting for spots..."));
    auto *area = w->findChild<QStackedWidget *>();
    EXPECT_EQ(area->currentWidget()->objectName(), QStringLiteral("WebBrowser1"));
    EXPECT_TRUE(presence.SpotManagerOpen());

    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("up 5"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"),
            {{QStringLiteral("usecolor"), 1},
             {QStringLiteral("color"), 0x0000FF},
             {QStringLiteral("forecolor"), 0xFFFF00}});
    addSpot(QStringLiteral("K1AB"), 2102000, QStringLiteral("rtty"),
            {{QStringLiteral("usecolor"), 1}, {QStringLiteral("color"), QVariant()}});
    addSpot(QStringLiteral("OH2BH"), 1400000, QStringLiteral("elsewhere"),
            {{QStringLiteral("foldername"), QStringLiteral("Deleted Spots")}});
    w->RefreshSpotGrid();
    EXPECT_EQ(area->currentWidget()->objectName(), QStringLiteral("Splitter3"));
    SpotListModel &m = *w->model();
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(cell(0, "dx"), QStringLiteral("K1AB"));
    EXPECT_EQ(cell(2, "dx"), QStringLiteral("JA1ABC"));
    // Spots listed and none chosen yet: the header names the first, it no
    // longer waits for spots.
    EXPECT_EQ(label("Announce"), QStringLiteral("K1AB on ") + cell(0, "freqstr"));
    EXPECT_EQ(m.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m.index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 255));
    // A rule colour that cannot be read: black on white.
    EXPECT_EQ(m.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(m.index(2, 0).data(Qt::BackgroundRole).isValid());

    EXPECT_FALSE(m.index(0, 0).data(Qt::FontRole).isValid());
    m.setLinkColumns(true);
    EXPECT_TRUE(m.index(0, 0).data(Qt::FontRole).value<QFont>().underline());
    EXPECT_FALSE(m.index(0, 2).data(Qt::FontRole).isValid());
    w->selectRow(2);
    EXPECT_EQ(label("Announce"), QStringLiteral("JA1ABC on 14025.00"));
    EXPECT_EQ(label("Announce1"), QStringLiteral("up 5 (tnx W3LPL via Telnet) at 1200Z"));
    EXPECT_EQ(w->selectedSpot(), m.value(2, QStringLiteral("id")).toLongLong());

    // Tips: the spot's details, or by the tip style the rule or the log.
    EXPECT_EQ(w->grid()->tip(2), QStringLiteral("JA1ABC 14025.00 tnx W3LPL up 5"));
    g.SpotManager.toggleGridShift(); // Ctrl+Shift in the grid: the chosen tips
    g.SpotManager.chooseAltTooltips(0);
    EXPECT_EQ(w->grid()->tip(2), QString());
    g.SpotManager.chooseAltTooltips(2);
    EXPECT_EQ(w->grid()->tip(1), QStringLiteral("no color based rule"));
    g.SpotManager.chooseAltTooltips(3);
    EXPECT_EQ(w->grid()->tip(2), QStringLiteral("JA1ABC not worked on this band and mode"));
    // A watched call in the list alerts when the list is built again.
    filter.update([](SpotQuickFilter &q) { q.watchMode = true; });
    g.SpotManager.setWatchResponse(spots::watch::Popup, true);
    filter.update([](SpotQuickFilter &q) { q.watchCalls = QStringLiteral("zs6xy, VK0EK"); });
    w->BuildSpotListQuery(g.SpotGrid.order());
    EXPECT_TRUE(queues.popups().startsWith(QStringLiteral("|zs6xy|")));
    filter.update([](SpotQuickFilter &q) { q.watchMode = false; });
    // The header page carries the station's call, as text.
    g.MyCall = QStringLiteral("K1<X>");
    w->close();
    open();
    QFile page(home.file(QStringLiteral("html/spotmanagerheader1.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<b>For K1&lt;X&gt;</b>"));
}

// The grid's keys change the window's hold and the stored spots through
// the window itself, as its commands do.
TEST_F(Form6Test, TheGridKeysChangeTheHoldAndTheStoredSpots)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    Form6 &f = open();
    ASSERT_EQ(f.model()->rowCount(), 2);
    f.selectRow(0);
    const QString second = f.model()->text(1, QStringLiteral("dx"));
    struct Case
    {
        const char *what;
        std::function<void()> key;
        std::function<bool()> after;
    };
    const std::vector<Case> cases = {
        {"Alt+D holds the list", [&] { EXPECT_FALSE(f.keys().keyDown('D', 4)); },
         [&] { return f.hold() && g.SpotList->hold(); }},
        {"Alt+D again lets it go", [&] { f.keys().keyDown('D', 4); },
         [&] { return !f.hold() && !g.SpotList->hold(); }},
        {"Delete trashes the selected spot and selects the next",
         [&] { f.keys().keyUp(kVkDelete, 0); },
         [&] {
             return f.model()->rowCount() == 1 && f.currentField(QStringLiteral("dx")) == second;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.key();
        EXPECT_TRUE(c.after());
    }
}

TEST_F(Form6Test, EveryCommandActsAsItsTableSays)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    Form6 &f = open();
    f.selectRow(0);
    const auto status = [&] { return f.findChild<QStatusBar *>(QStringLiteral("StatusBar1")); };
    struct Case
    {
        int id;
        std::function<bool()> before, after;
    };
    const std::vector<Case> cases = {
        {1027, [&] { return !f.hold() && !g.SpotList->hold(); },
         [&] { return f.hold() && g.SpotList->hold(); }},
        {1107, [&] { return f.hold(); }, [&] { return !f.hold() && !g.SpotList->hold(); }},
        {1042, [&] { return !f.gridMerge(); }, [&] { return f.gridMerge(); }},
        {1065, [&] { return !f.showIncoming(); }, [&] { return f.showIncoming(); }},
        {1068, [&] { return true; }, [&] { return f.statusStyle() == 1; }},
        {1069, [&] { return true; }, [&] { return f.statusStyle() == 3; }},
        {1070, [&] { return true; }, [&] { return f.statusStyle() == 2; }},
        {1071, [&] { return true; },
         [&] { return f.statusStyle() == 4 && g.SpotManager.DXSMStatusStyle() == 4; }},
        {1072, [&] { return f.reverse() == QLatin1String("0"); },
         [&] { return f.reverse() == QLatin1String("1") && f.command(1072)->isChecked(); }},
        {1075, [&] { return g.SpotGrid.order() == 0 && !f.command(1106)->isEnabled(); },
         [&] {
             return g.SpotGrid.order() == 2 && f.command(1075)->isChecked() &&
                    f.command(1106)->isEnabled();
         }},
        {1080, [&] { return true; },
         [&] {
             return g.SpotGrid.order() == 6 && f.command(1080)->isChecked() &&
                    f.command(1083)->isChecked();
         }},
        {1106, [&] { return true; }, [&] { return g.SpotGrid.order() == 0; }},
        {1090, [&] { return g.SpotManager.AltTooltips() == 0; },
         [&] { return g.SpotManager.AltTooltips() == 2; }},
        {1093, [&] { return !f.moveColumns(); }, [&] { return f.moveColumns(); }},
        {1104, [&] { return !g.SpotManager.AutoTune(); },
         [&] { return g.SpotManager.AutoTune() && f.command(1104)->isChecked(); }},
        {1023,
         [&] {
             filterChanged.clear();
             return !filter.filter().engaged;
         },
         [&] {
             return filter.filter().engaged && filterChanged.count() == 1 &&
                    f.quickFilterBand() == 1000;
         }},
        {1031, [&] { return !f.webStopped(); },
         [&] { return f.webStopped() && calls.contains(QStringLiteral("WebOperations(0)")); }},
        {1035, [&] { return !f.findChild<QWidget *>(QStringLiteral("ShortcutBar1"))->isVisible(); },
         [&] { return f.findChild<QWidget *>(QStringLiteral("ShortcutBar1"))->isVisible(); }},
        {1037, [&] { return f.findChild<QWidget *>(QStringLiteral("Picture1"))->isVisible(); },
         [&] { return !f.findChild<QWidget *>(QStringLiteral("Picture1"))->isVisible(); }},
        {1111, [&] { return messages.isEmpty(); },
         [&] {
             return messages.value(0) ==
                    QLatin1String("Ham CAP is not installed, or version too old");
         }},
        {1038,
         [&] {
             WritableRig(g).lFrequency = 350000;
             f.TuneToSelectedSpot(false);
             calls.clear();
             return f.tuner().prevFrequency() == 350000 && f.selectedSpot() > 0;
         },
         [&] {
             return f.selectedSpot() == 0 &&
                    calls.value(0).startsWith(QLatin1String("SetFrequencyDirect("));
         }},
        // Not one of the window's commands: it says so and does nothing.
        {1026,
         [&] {
             calls.clear();
             status()->clearMessage();
             return true;
         },
         [&] {
             return status()->currentMessage() ==
                        QLatin1String("This command is not available here.") &&
                    calls.isEmpty();
         }},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.before()) << "before " << c.id;
        f.execute(c.id);
        EXPECT_TRUE(c.after()) << "after " << c.id;
    }
    // 1031 again resumes; 1030 is disabled while held.
    f.execute(1031);
    EXPECT_FALSE(f.webStopped());
    EXPECT_TRUE(calls.contains(QStringLiteral("WebOperations(1)")));
    f.execute(1027);
    EXPECT_FALSE(f.command(1030)->isEnabled());
    f.execute(1027);

    // The context menu: twenty items in their groups, with the command ids.
    QMenu *menu = f.contextMenu();
    QList<int> ids;
    int separators = 0;
    for (QAction *a : menu->actions())
        a->isSeparator() ? void(++separators) : ids.append(a->data().toInt());
    EXPECT_EQ(ids.size(), 20);
    EXPECT_EQ(separators, 7);
    EXPECT_EQ(ids.first(), 1095);
    EXPECT_EQ(ids.last(), 1111);
    EXPECT_EQ(f.command(1100)->text(),
              QStringLiteral("Send Sp&ot...                              Ctrl+S"));
    delete menu;
}

TEST_F(Form6Test, StickyPriorityDeleteAndTheWebSourceChangeTheStoredSpots)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    addSpot(QStringLiteral("K1AB"), 2102000, QStringLiteral("cq"));
    Form6 &f = open();
    f.selectRow(1); // ZS6XY
    f.execute(1097);
    EXPECT_EQ(stored(QStringLiteral("dx, keep")).value(1), QStringLiteral("ZS6XY|1"));
    EXPECT_TRUE(f.command(1097)->isChecked());
    EXPECT_EQ(cell(f.currentRow(), "dx"), QStringLiteral("ZS6XY"));
    f.execute(1097);
    EXPECT_EQ(stored(QStringLiteral("dx, keep")).value(1), QStringLiteral("ZS6XY|0"));

    priorityAnswer = QStringLiteral("7");
    f.execute(1098);
    EXPECT_EQ(stored(QStringLiteral("priority")).value(1), QStringLiteral("7"));
    priorityAnswer = QStringLiteral("11");
    f.execute(1098);
    priorityAnswer.reset(); // Cancel
    f.execute(1098);
    EXPECT_EQ(stored(QStringLiteral("priority")).value(1), QStringLiteral("7"));
    f.execute(1099);
    EXPECT_EQ(stored(QStringLiteral("priority")).value(1), QStringLiteral("0"));

    // Delete: into "Deleted Spots", sticky cleared, the next spot selected.
    f.execute(1097);
    f.execute(1102);
    EXPECT_EQ(stored(QStringLiteral("dx, keep, foldername")).value(1),
              QStringLiteral("ZS6XY|0|Deleted Spots"));
    ASSERT_EQ(f.model()->rowCount(), 2);
    EXPECT_EQ(cell(f.currentRow(), "dx"), QStringLiteral("JA1ABC"));
    // The Delete key on release does the same, also at the last row.
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    EXPECT_EQ(f.model()->rowCount(), 1);

    // A web source: its address, its tick, and the spots of the old source
    // go; the service is asked from its first spot again.
    g.SpotList->setLastWebSpotNumber(4711);
    f.execute(1056);
    EXPECT_EQ(g.SpotList->lastWebSpotNumber(), 0);
    EXPECT_EQ(f.selectedSpotSource(), 1056);
    EXPECT_TRUE(g.SpotManager.WebClusterURL().endsWith(QStringLiteral("customRange=506")));
    EXPECT_TRUE(f.command(1056)->isChecked());
    EXPECT_FALSE(f.command(1049)->isChecked());
    EXPECT_TRUE(stored(QStringLiteral("dx")).isEmpty());
    EXPECT_EQ(f.model()->rowCount(), 0);
    // Commands that need a spot do nothing on an empty list.
    for (int id : {1097, 1098, 1099, 1102, 1108, 1111, 1295})
        f.execute(id);
}

TEST_F(Form6Test, FolderFilterKeepsNamesWithBracketsAndClearsTheCount)
{
    fakes::RuleFixture::exec(
        db.spotList(), QStringLiteral("INSERT INTO folders (foldername, parent, fresh, count) "
                                      "VALUES ('My (DX)', 'Spot Folders', 0, 4)"));
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("VK0EK"), 1402300, QStringLiteral("cq"),
            {{QStringLiteral("foldername"), QStringLiteral("My (DX)")}});
    Form6 &f = open();
    QString node = QStringLiteral("My (DX) (4)");
    f.UpdateFolderFilter(node);
    EXPECT_EQ(node, QStringLiteral("My (DX)"));
    ASSERT_EQ(f.model()->rowCount(), 1);
    EXPECT_EQ(cell(0, "dx"), QStringLiteral("VK0EK"));
    EXPECT_TRUE(f.windowTitle().contains(QStringLiteral("Folder: My (DX)   Spot Source")));
    const auto folders = ReadFolders(g.SpotListDb);
    for (const FolderRow &r : folders) {
        if (r.name == QLatin1String("My (DX)"))
            EXPECT_EQ(r.count, 0);
    }
    // A name with quotes and other letters is a value, never SQL.
    QString odd = QStringLiteral("O'Brien \"Ü\"; DROP TABLE spots");
    f.UpdateFolderFilter(odd);
    EXPECT_EQ(f.model()->rowCount(), 0);
    EXPECT_EQ(stored(QStringLiteral("dx")).size(), 2);
}

// With the latest spot not wanted, a folder opened selects the focus call's
// first spot; a spot another window asked for while the spots were held
// goes with it, so the grid stays there once the hold ends.
TEST_F(Form6Test, AFolderOpenedSelectsTheFocusCallsFirstSpot)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("W1AW"), 1402300, QStringLiteral("cq"));
    addSpot(QStringLiteral("W1AW"), 702300, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 2102500, QStringLiteral("cq"));
    g.SelectLatest = false;
    Form6 &f = open();
    QString first;
    for (int r = 0; r < f.model()->rowCount() && first.isEmpty(); ++r)
        if (cell(r, "dx") == QLatin1String("W1AW"))
            first = cell(r, "index");
    ASSERT_FALSE(first.isEmpty());
    SetFocusCallSign(g, QStringLiteral("W1AW"));
    g.SpotList->setHold(true);
    g.SpotList->selectSpot(QStringLiteral("ZS6XY"));
    QCoreApplication::processEvents();
    QString inbox = QStringLiteral("Inbox");
    f.UpdateFolderFilter(inbox);
    EXPECT_EQ(f.currentField(QStringLiteral("index")), first);
    g.SpotList->setHold(false);
    f.pumpTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.currentField(QStringLiteral("index")), first);
    EXPECT_EQ(calls, QStringList()) << "a folder's choice tunes nothing";
}

// A split hint on a radio with a second receiver sets the split up on the
// second VFO: neither on VFO A nor on the frequency alone.
TEST_F(Form6Test, ASplitOnADualReceiverLeavesVfoA)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("up 5"));
    for (const bool dual : {false, true}) {
        TestServices s = services();
        s.on.radio.checkForDualRx = [dual] { return dual; };
        Form6 &f = open(s);
        f.selectRow(0);
        f.grid()->setFocus();
        WritableRig(g).bDualRxOff = true;
        WritableRig(g).bSplitOnlyFreq = true;
        QTest::keyClick(f.grid(), Qt::Key_Space);
        EXPECT_TRUE(g.Rig().bSplitOn) << dual;
        EXPECT_EQ(g.Rig().bDualRxOff, !dual) << dual;
        EXPECT_EQ(g.Rig().bSplitOnlyFreq, !dual) << dual;
        delete w.data();
    }
}

TEST_F(Form6Test, TuningFollowsTheNoteAndKeepsTheRadioWithCtrlAlt)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("QSX 025"));
    Form6 &f = open();
    f.selectRow(0);
    WritableRig(g).lFrequency = 700000;
    WritableRig(g).sMode = QStringLiteral("LSB");
    WritableRig(g).sBand = QStringLiteral("40M");
    f.TuneToSelectedSpot(false);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("SetFrequencyDirect(1402500)"),
                                  QStringLiteral("SetSplitFrequencyDirect(1405000)")}));
    EXPECT_EQ(f.tuner().prevFrequency(), 700000);
    EXPECT_TRUE(g.Rig().bSplitOn);
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("JA1ABC"));
    ASSERT_EQ(f.tuner().history().size(), 1);
    EXPECT_EQ(g.Rig().sBand, QStringLiteral("20M"));
    EXPECT_TRUE(f.tuner().rotorOK());
    EXPECT_TRUE(f.command(1029)->isEnabled());
    EXPECT_EQ(f.command(10001)->text(), QStringLiteral("&1    JA1ABC"));

    // AutoTune tunes a newly chosen spot, not the same one after a requery.
    calls.clear();
    g.SpotManager.setAutoTune(true);
    QApplication::setActiveWindow(&f);
    f.RefreshSpotGrid();
    EXPECT_TRUE(calls.isEmpty());
    g.SpotManager.setAutoTune(false);

    // Keep frequency: nothing is sent, band, history and antennas stay.
    calls.clear();
    WritableRig(g).sBand = QStringLiteral("40M");
    f.TuneToSelectedSpot(true);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(g.Rig().sBand, QStringLiteral("40M"));
    EXPECT_EQ(f.tuner().history().size(), 1);

    // The tune history entry tunes again.
    calls.clear();
    f.execute(10001);
    EXPECT_EQ(calls, QStringList{QStringLiteral("SetFrequencyDirect(1402500)")});
    EXPECT_TRUE(g.Rig().bEndSplitPending);
}

// The tune history is the run's, not the window's: closing the spot
// manager and opening it again keeps the spots tuned and their menu.
TEST_F(Form6Test, TuneHistoryOutlivesTheWindow)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    {
        Form6 &f = open();
        f.selectRow(0);
        f.grid()->setFocus();
        QTest::keyClick(f.grid(), Qt::Key_Space);
        ASSERT_EQ(calls.value(0), QStringLiteral("SetFrequencyDirect(1402500)"));
        delete w.data();
    }
    Form6 &again = open();
    ASSERT_NE(again.command(10001), nullptr);
    EXPECT_EQ(again.command(10001)->text(), QStringLiteral("&1    JA1ABC"));
    again.updateCommands();
    EXPECT_TRUE(again.command(1029)->isEnabled());
    calls.clear();
    again.command(10001)->trigger();
    EXPECT_EQ(calls, QStringList{QStringLiteral("SetFrequencyDirect(1402500)")});
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("JA1ABC"));
}

TEST_F(Form6Test, KeysOfTheWindow)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("up 2"));
    Form6 &f = open();
    f.selectRow(0);
    QTest::keyClick(f.grid(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(f.hold());
    QTest::keyClick(f.grid(), Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(f.hold());
    QTest::keyClick(f.grid(), Qt::Key_End, Qt::AltModifier);
    EXPECT_EQ(f.currentRow(), 1);
    QTest::keyClick(f.grid(), Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(f.currentRow(), 0);
    f.moveSelection(1);
    EXPECT_EQ(f.currentRow(), 1);
    f.moveSelection(3);
    EXPECT_EQ(f.currentRow(), 0);
    QTest::keyClick(f.grid(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(filter.filter().engaged);
    f.execute(1023);
    // Space tunes the selected spot: ZS6XY with its split.
    f.selectRow(0);
    calls.clear();
    QTest::keyClick(f.grid(), Qt::Key_Space);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("SetFrequencyDirect(702300)"),
                                  QStringLiteral("SetSplitFrequencyDirect(702500)")}));
    // Ctrl+Z goes back to the frequency before the tune at the next report.
    QTest::keyClick(f.grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(g.Rig().lPendingFrequency, f.tuner().prevFrequency());
    // Alt+O: rotor to bearing minus offset, on a station with a rotor.
    setUpRotor(f, 20);
    calls.clear();
    QTest::keyClick(f.grid(), Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(f.grid(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("TurnRotor(1,350)"),
                                  QStringLiteral("TurnRotor(1,170)")}));
    // Ctrl+Shift while in the grid switches the tip style.
    QTest::keyPress(f.grid(), Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_EQ(g.SpotManager.TDBGridShift(), 1);
}

// A command key held down acts once: the window system's repeats neither
// flip the hold back nor tune or turn the rotor again.
TEST_F(Form6Test, AHeldCommandKeyActsOnce)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    Form6 &f = open();
    f.selectRow(0);
    setUpRotor(f, 20);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList calls;
        bool hold;
    } cases[] = {
        {Qt::Key_D, Qt::AltModifier, {}, true},
        {Qt::Key_D, Qt::AltModifier, {}, false},
        {Qt::Key_Space,
         {},
         {QStringLiteral("SetFrequencyDirect(1402500)"), QStringLiteral("EndSplitFreq")},
         false},
        {Qt::Key_O, Qt::AltModifier, {QStringLiteral("TurnRotor(1,350)")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        calls.clear();
        velorin::testing::HoldKey(f.grid(), c.key, c.modifiers, 3);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(f.hold(), c.hold);
    }
}

// Alt+O and Alt+A end in the window when no rotor took the turn (none set
// up, or no radio server to take it); a turn a rotor took lets the key on to
// the grid.
TEST_F(Form6Test, TheRotorKeysEndWhereNoRotorTookTheTurn)
{
    struct PressesSeen : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() != Qt::Key_Alt)
                ++count;
            return false;
        }
    };
    const struct
    {
        bool rotor, server;
        int asked, passedOn;
    } cases[] = {{false, true, 0, 0}, {true, true, 1, 1}, {true, false, 1, 0}};
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    for (const auto &c : cases) {
        TestServices s = services();
        s.on.radio.noRotorServer = !c.server;
        Form6 &f = open(s);
        f.selectRow(0);
        f.grid()->setFocus();
        PressesSeen seen;
        f.grid()->installEventFilter(&seen);
        g.Antennas.setCurrentRotorCode(1);
        g.Antennas.enableRotor(c.rotor);
        for (const Qt::Key key : {Qt::Key_O, Qt::Key_A}) {
            seen.count = 0;
            calls.clear();
            QTest::keyClick(f.grid(), key, Qt::AltModifier);
            EXPECT_EQ(seen.count, c.passedOn) << c.rotor << c.server << key;
            EXPECT_EQ(calls.filter(QStringLiteral("TurnRotor(")).size(), c.asked)
                << c.rotor << c.server << key;
        }
        f.grid()->removeEventFilter(&seen);
        delete w.data();
    }
}

TEST_F(Form6Test, CloseIsRefusedWhileABatchRunsAndSettingsComeBack)
{
    TestServices s = servicesWithIntake();
    spots::SpotIntake &intake = this->intake();
    Form6 &f = open(s);
    QString burst;
    for (int i = 0; i < 6000; ++i)
        burst +=
            QStringLiteral(
                "DX de W3LPL:     14%1.0  JA%2ABC       cq                             1200Z\r\n")
                .arg(i % 300, 3, 10, QLatin1Char('0'))
                .arg(i % 10);
    intake.TelnetDXSpot(burst);
    intake.tick();
    ASSERT_TRUE(intake.busy());
    // The batch in hand shows the arrow-and-hourglass over the window and the grid.
    EXPECT_EQ(f.cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(f.grid()->cursor().shape(), Qt::BusyCursor);
    f.execute(1031); // a stop does not end the batch in hand
    EXPECT_FALSE(f.close());
    EXPECT_EQ(messages.value(0), QStringLiteral("Spot processing now, please wait."));
    EXPECT_TRUE(w);
    intake.drain();
    EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor) << "the window's own pointer is back";
    EXPECT_FALSE(f.grid()->testAttribute(Qt::WA_SetCursor));

    f.execute(1042);
    f.execute(1065);
    f.execute(1072);
    f.execute(1051);
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !w; }));
    EXPECT_FALSE(presence.SpotManagerOpen());
    SettingsStore &st = *g.Settings;
    const QString S = QStringLiteral("Settings");
    EXPECT_EQ(st.get(S, QStringLiteral("GridMerge")), QStringLiteral("True"));
    EXPECT_EQ(st.get(S, QStringLiteral("Reverse")), QStringLiteral("1"));
    EXPECT_EQ(st.get(S, QStringLiteral("SelectedSpotSource")), QStringLiteral("1051"));
    EXPECT_TRUE(st.get(S, QStringLiteral("DXSMText")).endsWith(QStringLiteral(":Y:Y")));
    EXPECT_EQ(st.get(S, QStringLiteral("SpotsWindowState")), QStringLiteral("0"));
    // The grid layout is written even though no "user" layout existed.
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("Settings/VelorinSpots"))));

    Form6 &again = open(s);
    EXPECT_TRUE(again.gridMerge());
    EXPECT_TRUE(again.showIncoming());
    EXPECT_EQ(again.reverse(), QStringLiteral("1"));
    EXPECT_EQ(again.selectedSpotSource(), 1051);
    EXPECT_TRUE(again.command(1051)->isChecked());
}

// A header page that cannot be written is told in a box the window's
// opening does not wait on (the main tick reopens it at start): the window
// is built to its clock while the box is on screen.
TEST_F(Form6Test, AHeaderPageThatCannotBeWrittenIsToldWithoutHoldingTheOpening)
{
    // A file where the page's folder goes.
    QFile blocker(g.DataPath + QStringLiteral("/html"));
    QDir(blocker.fileName()).removeRecursively();
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TestServices s = services();
    // The window's own boxes.
    s.on.message = nullptr;
    s.on.warningNotice = nullptr;
    const auto clockMade = [] {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *form = qobject_cast<Form6 *>(widget))
                return form->findChild<QTimer *>(QStringLiteral("Timer2"),
                                                 Qt::FindDirectChildrenOnly) != nullptr;
        return false;
    };
    bool builtWhileShown = false;
    int loopLevelWhileShown = -1;
    velorin::testing::ModalAnswer<QMessageBox> answer(
        [](QMessageBox &box) {
            return box.text() == QStringLiteral("DX Spot Manager File not found.");
        },
        [&](QMessageBox &box) {
            builtWhileShown = clockMade();
            loopLevelWhileShown = QThread::currentThread()->loopLevel();
            box.button(QMessageBox::Ok)->click();
        });
    open(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.answered(); }, 5000));
    EXPECT_TRUE(builtWhileShown);
    EXPECT_EQ(loopLevelWhileShown, 0);
}

// The window's flags are read as every stored flag is: "-1" and "1" are on
// as well as "True"; a text that is no flag is off.
TEST_F(Form6Test, StoredFlagsOfTheWindowReadAsEveryFlag)
{
    SettingsStore &st = *g.Settings;
    const QString S = QStringLiteral("Settings");
    const struct
    {
        const char *stored;
        bool on;
    } cases[] = {{"True", true},   {"-1", true}, {"1", true},
                 {"False", false}, {"0", false}, {"x", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char *key : {"FolderShows", "StatusShows", "GridMerge"})
            st.save(S, QLatin1String(key), QLatin1String(c.stored));
        Form6 &f = open();
        EXPECT_EQ(f.shortcutBar().isVisible(), c.on);
        QWidget *header = f.findChild<QWidget *>(QStringLiteral("Picture1"));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->isVisible(), c.on);
        EXPECT_EQ(f.gridMerge(), c.on);
        ASSERT_TRUE(f.close());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w; }, 5000));
    }
}

// A main window sent to the system tray is hidden with the spot manager in
// it; the exit from the tray closes the window unseen. What it showed is
// kept all the same: the side bar, the header strip and the panes.
TEST_F(Form6Test, ClosedUnseenInAHiddenMainWindowItKeepsWhatItShowed)
{
    SettingsStore &st = *g.Settings;
    const QString S = QStringLiteral("Settings");
    const std::pair<const char *, const char *> shown[] = {
        {"FolderShows", "True"}, {"StatusShows", "True"}, {"DXSMText", "40:70:60:Y:Y"}};
    for (const auto &[key, value] : shown)
        st.save(S, QLatin1String(key), QLatin1String(value));
    QMainWindow frame;
    auto *area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    w = new Form6(g, filter, queues, presence, std::make_unique<TestServices>(services()));
    QMdiSubWindow *sub = area->addSubWindow(w);
    frame.show();
    sub->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_TRUE(w->shortcutBar().isVisible());
    frame.hide(); // the tray takes the main window
    ASSERT_FALSE(w->isVisible());
    EXPECT_TRUE(w->close());
    for (const auto &[key, value] : shown)
        EXPECT_EQ(st.get(S, QLatin1String(key)), QLatin1String(value)) << key;
}

// Hidden panes keep the heights read at the opening, and the close writes
// them back as they were read, every digit of a fraction of a twip kept.
TEST_F(Form6Test, HiddenPaneHeightsAreWrittenBackAsRead)
{
    SettingsStore &st = *g.Settings;
    const QString S = QStringLiteral("Settings");
    const struct
    {
        const char *stored;
        const char *written;
    } cases[] = {{"1234.5:800;800", "1234.5:800;800"},
                 {"12345.67:10000.25;987654.5", "12345.67:10000.25;987654.5"},
                 {"800:800:800", "800:800;800"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        st.save(S, QStringLiteral("DXSMText"), QStringLiteral("50:80:50:Y:N"));
        st.save(S, QStringLiteral("DXSMHeight"), QLatin1String(c.stored));
        Form6 &f = open();
        ASSERT_FALSE(f.showIncoming());
        ASSERT_TRUE(f.close());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w; }, 5000));
        EXPECT_EQ(st.get(S, QStringLiteral("DXSMHeight")), QString::fromLatin1(c.written));
    }
}

TEST_F(Form6Test, TheStoredSpotSourceReadsAsTheLoaderReadsANumber)
{
    SettingsStore &st = *g.Settings;
    const QString S = QStringLiteral("Settings");
    const struct
    {
        const char *stored;
        int source;
    } cases[] = {{"1050.0", 1050}, {" 1052", 1052}, {"1057", 1057}, {"abc", 1049}, {"2000", 1049}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        st.save(S, QStringLiteral("SelectedSpotSource"), QString::fromLatin1(c.stored));
        Form6 &f = open();
        EXPECT_EQ(f.selectedSpotSource(), c.source);
        EXPECT_TRUE(f.command(c.source)->isChecked());
        ASSERT_TRUE(f.close());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w; }, 5000));
    }
}

TEST_F(Form6Test, DamagedSettingsAndLayoutGiveTheDefaults)
{
    SettingsStore &st = *g.Settings;
    const QString S = QStringLiteral("Settings");
    st.save(S, QStringLiteral("DXSMText"), QStringLiteral("garbage::"));
    st.save(S, QStringLiteral("SelectedSpotSource"), QStringLiteral("abc"));
    st.save(S, QStringLiteral("SpotDupeRule"), QStringLiteral("1|1"));
    st.save(S, QStringLiteral("DXSMHeight"), QStringLiteral("x;y"));
    QDir().mkpath(home.file(QStringLiteral("Settings")));
    QFile layout(home.file(QStringLiteral("Settings/VelorinSpots")));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write("\x01\x02 not a layout");
    layout.close();
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("note"), QVariant()}});
    const velorin::testing::TraceCapture trace;
    Form6 &f = open();
    // The failed step is named in the trace.
    const QStringList layoutLines = trace.lines().filter(QStringLiteral(": Loading grid style"));
    ASSERT_EQ(layoutLines.size(), 1) << trace.lines().join('\n').toStdString();
    EXPECT_TRUE(layoutLines.first().endsWith(QLatin1String(": Loading grid style")));
    EXPECT_GT(layoutLines.first().size(), QStringLiteral(": Loading grid style").size());
    EXPECT_EQ(f.selectedSpotSource(), 1049);
    EXPECT_FALSE(f.showIncoming());
    EXPECT_EQ(f.model()->rowCount(), 1);
    f.selectRow(0);
    EXPECT_EQ(label("Announce1"), QStringLiteral(" (tnx W3LPL via Telnet) at 1200Z"));
    EXPECT_TRUE(f.close());
    EXPECT_EQ(st.get(S, QStringLiteral("SpotDupeRule")), QStringLiteral("1|0|0|0|0|0|1|0|1|"));
    // The damaged layout was kept aside as the program's own file.
    const QString aside = home.file(QStringLiteral("Settings/VelorinSpots.damaged"));
    EXPECT_EQ(home.readFile(QStringLiteral("Settings/VelorinSpots.damaged")),
              QByteArray("\x01\x02 not a layout"));
    struct stat asideStat
    {};
    ASSERT_EQ(::stat(QFile::encodeName(aside).constData(), &asideStat), 0);
    EXPECT_EQ(asideStat.st_mode & 07777, 0600u);
}

// With tracing on, rules that cannot be read are named in the trace with
// the step, and the window opens with the spots all the same.
TEST_F(Form6Test, UnreadableRulesAreTracedWithTheirStep)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE response RENAME TO response_old")));
    }
    spots::RuleEngine rules(g, filter, queues, std::make_unique<spots::fakes::TestRuleHooks>());
    TestServices s = services();
    s.on.rules = &rules;
    const velorin::testing::TraceCapture trace;
    Form6 &f = open(s);
    const QStringList ruleLines = trace.lines().filter(QStringLiteral(": Rebuilding rules"));
    ASSERT_EQ(ruleLines.size(), 1) << trace.lines().join('\n').toStdString();
    EXPECT_TRUE(ruleLines.first().endsWith(QLatin1String(": Rebuilding rules")));
    EXPECT_GT(ruleLines.first().size(), QStringLiteral(": Rebuilding rules").size());
    EXPECT_EQ(f.model()->rowCount(), 1);
    EXPECT_TRUE(f.close());
}

// Rules that are read leave no such line.
TEST_F(Form6Test, ReadableRulesLeaveNoStepLine)
{
    spots::RuleEngine rules(g, filter, queues, std::make_unique<spots::fakes::TestRuleHooks>());
    TestServices s = services();
    s.on.rules = &rules;
    const velorin::testing::TraceCapture trace;
    Form6 &f = open(s);
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Form6 load start")));
    EXPECT_TRUE(trace.lines().filter(QStringLiteral("Rebuilding rules")).isEmpty());
    EXPECT_TRUE(f.close());
}

// A layout file that is a link to someone else's file is damaged for the
// window, but what the link names is never copied aside.
TEST_F(Form6Test, ADamagedLayoutThroughALinkIsNotCopiedAside)
{
    const PlantedLink link(home.file(QStringLiteral("Settings/VelorinSpots")),
                           home.file(QStringLiteral("elsewhere/notes")), true);
    ASSERT_TRUE(link.planted());
    Form6 &f = open();
    EXPECT_TRUE(f.close());
    const QFileInfo aside(home.file(QStringLiteral("Settings/VelorinSpots.damaged")));
    EXPECT_FALSE(aside.exists());
    EXPECT_TRUE(link.victimUntouched());
    EXPECT_TRUE(QFileInfo(link.link()).isSymLink());
}

// With tracing on the window's start, each pop-up the announcer hands on and
// a release of the selected spot leave their lines.
TEST_F(Form6Test, StartPopupsAndTheReleaseAreTraced)
{
    const velorin::testing::TraceCapture trace;
    addSpot(QStringLiteral("K1AB"), 1402500, QString());
    Form6 &f = open(services());
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Form6 load start")));
    SetPopups(queues, QStringLiteral("|K1AB|14.025|"));
    f.timer2Tick();
    EXPECT_EQ(popups, QStringList{QStringLiteral("|K1AB|14.025|")});
    const QStringList popupLines = trace.lines().filter(QStringLiteral("Popup test in: "));
    ASSERT_EQ(popupLines.size(), 1) << trace.lines().join('\n').toStdString();
    const QRegularExpression popupLine(
        QStringLiteral(R"(^Popup test in: \d+([.,]\d+)? Messsage: \|K1AB\|14\.025\|$)"));
    EXPECT_TRUE(popupLine.match(popupLines.first()).hasMatch()) << popupLines.first().toStdString();
    auto *release = f.findChild<SelectionRelease *>();
    ASSERT_TRUE(release);
    EXPECT_FALSE(trace.lines().contains(QStringLiteral("Spot selection released")));
    emit release->released();
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Spot selection released")));
    EXPECT_TRUE(f.close());
}

// A release takes the grid back to its first spot and empties the focus
// call, unless the operator is entering a contact with it.
TEST_F(Form6Test, AReleaseEmptiesTheFocusCallUnlessAContactIsEntered)
{
    addSpot(QStringLiteral("K1AB"), 1402500, QString());
    addSpot(QStringLiteral("JA1ABC"), 1402600, QString());
    Form6 &f = open(services());
    ASSERT_EQ(f.model()->rowCount(), 2);
    auto *release = f.findChild<SelectionRelease *>();
    ASSERT_TRUE(release);
    const struct
    {
        bool contactInProgress;
        const char *focusAfter;
    } cases[] = {{false, ""}, {true, "W1AW"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.contactInProgress);
        g.focus().setContactInProgress(false);
        SetFocusCallSign(g, QStringLiteral("W1AW"));
        g.focus().setContactInProgress(c.contactInProgress);
        f.selectRow(1);
        emit release->released();
        EXPECT_EQ(f.currentRow(), 0);
        EXPECT_EQ(GetFocusCallSign(g), QLatin1String(c.focusAfter));
    }
    g.focus().setContactInProgress(false);
    EXPECT_TRUE(f.close());
}

// Without the clip file, or with sound switched off, an announcement is
// dropped unheard, also where speech would say it.
TEST_F(Form6Test, AnnouncementsAreDroppedWithoutTheClipFileOrSound)
{
    g.Sound.setSpeechAvailable(true);
    g.SpeakControl = QStringLiteral("|dxsma|");
    const struct
    {
        bool clipFile, noAudio, spoken;
    } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const auto &c : cases) {
        if (c.clipFile) {
            QDir().mkpath(home.file(QStringLiteral("audio")));
            QFile wav(home.file(QStringLiteral("audio/comb3.wav")));
            ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
        }
        g.Sound.setNoAudio(c.noAudio);
        QStringList spoken;
        TestServices s = services();
        s.on.speak = [&spoken](const QString &text) { spoken << text; };
        Form6 &f = open(s);
        SetAnnouncements(queues, QStringLiteral("AB"));
        f.timer2Tick();
        EXPECT_TRUE(queues.announcements().isEmpty()) << c.clipFile << c.noAudio;
        EXPECT_EQ(!spoken.isEmpty(), c.spoken) << c.clipFile << c.noAudio;
        delete w.data();
    }
}

// A band item's number is read as a 16-bit whole number: a half goes to the
// even band, and a number beyond 16 bits names no band at all.
TEST_F(Form6Test, ABandItemIsReadAsASixteenBitWholeNumber)
{
    QDir().mkpath(home.file(QStringLiteral("audio")));
    QFile wav(home.file(QStringLiteral("audio/comb3.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.close();
    const QString pause = QStringLiteral("<SILENCE MSEC=\"75\"/>");
    const struct
    {
        const char *item, *clip, *words;
    } cases[] = {{"!20 ", "comb3.wav:30510-30890", " on twenty"},
                 {"!10.5 ", "comb3.wav:32820-33240", " on ten"},
                 {"!40.5 ", "comb3.wav:29440-29930", " on forty"},
                 {"!4294967456 ", "comb3.wav:37210-37760", " on "},
                 {"!65696 ", "comb3.wav:37210-37760", " on "}};
    Form6 &f = open();
    for (const auto &c : cases) {
        clips.clear();
        spoken.clear();
        g.Sound.setSpeechAvailable(false);
        f.announcer().readyAgain();
        SetAnnouncements(queues, QLatin1String(c.item));
        f.timer2Tick();
        EXPECT_EQ(clips, QStringList{QLatin1String(c.clip)}) << c.item;
        g.Sound.setSpeechAvailable(true);
        g.SpeakControl = QStringLiteral("|dxsma|");
        f.announcer().readyAgain();
        SetAnnouncements(queues, QLatin1String(c.item));
        f.timer2Tick();
        EXPECT_EQ(spoken, QStringList{QStringLiteral(" ") + pause + QLatin1String(c.words) +
                                      QStringLiteral(" meters") + pause})
            << c.item;
        g.SpeakControl.clear();
    }
}

TEST_F(Form6Test, AnnouncementsPopupsAndTheInfoPanel)
{
    QDir().mkpath(home.file(QStringLiteral("audio")));
    QFile wav(home.file(QStringLiteral("audio/comb3.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.close();
    addSpot(QStringLiteral("K1AB"), 1402500, QStringLiteral("&lt;b&gt;big&lt;/b&gt;"));
    TestServices s = services();
    s.on.callbook.text = [](const QString &call, const QString &what) {
        if (what == QLatin1String("FullName"))
            return QStringLiteral("<img src=x> ") + call;
        if (what == QLatin1String("Country"))
            return QStringLiteral("United States & <b>more</b>");
        return QString();
    };
    int fetched = 0;
    s.on.dxNews = [&fetched]() -> std::optional<QString> {
        ++fetched;
        return std::nullopt;
    };
    Form6 &f = open(s);
    SetAnnouncements(queues, QStringLiteral("K~1"));
    SetPopups(queues, QStringLiteral("K1AB on 20"));
    f.timer2Tick();
    EXPECT_EQ(clips, QStringList{QStringLiteral("comb3.wav:5460-5860")});
    EXPECT_EQ(popups, QStringList{QStringLiteral("K1AB on 20")});
    f.timer2Tick(); // the clip has not ended
    EXPECT_EQ(clips.size(), 1);
    f.announcer().readyAgain();
    f.timer2Tick(); // "~": a pause of six ticks, nothing played
    for (int i = 0; i < 6; ++i)
        f.timer2Tick();
    EXPECT_EQ(clips.size(), 1);
    f.timer2Tick();
    EXPECT_EQ(clips.last(), QStringLiteral("comb3.wav:16490-16910"));
    g.SpotList->setHold(true);
    f.announcer().readyAgain();
    SetAnnouncements(queues, QStringLiteral("ABC"));
    f.timer2Tick();
    EXPECT_TRUE(queues.announcements().isEmpty());
    g.SpotList->setHold(false);

    f.selectRow(0);
    f.GetInfo(QString());
    const QString html = f.findChild<QWidget *>(QStringLiteral("dxPanelInfo"))
                             ->findChild<QTextBrowser *>(QStringLiteral("Label1"))
                             ->toHtml();
    // The card's only picture is its own help sign: the spot's markup stays text.
    EXPECT_EQ(html.count(QStringLiteral("<img")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"velorin:picture105\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;img src=x&gt; K1AB")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;big&lt;/b&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("K1AB not worked on this band and mode")));
    EXPECT_EQ(fetched, 1);
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("html/wb3.htm"))));
}

// The Spot Info panel's QSO status names the first matching contact of the
// log, in the log's own order.
// The Spot Info panel follows the spot the header shows: after the last
// spot was deleted with the Delete key the list has no chosen spot, and
// both show the list's first.
TEST_F(Form6Test, TheSpotInfoPanelFollowsTheHeadersSpotAfterADelete)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    TestServices s = services();
    s.on.dxNews = []() -> std::optional<QString> { return std::nullopt; };
    Form6 &f = open(s);
    f.execute(1035); // the side bar, on its Spot Info place
    auto *info = f.findChild<QWidget *>(QStringLiteral("dxPanelInfo"));
    ASSERT_TRUE(info && info->isVisible());
    const int last = f.model()->rowCount() - 1;
    const QString first = cell(0, "dx"), deleted = cell(last, "dx");
    f.selectRow(last);
    f.timer2Tick();
    auto *e1 = info->findChild<QLineEdit *>(QStringLiteral("e1"));
    ASSERT_EQ(e1->text(), deleted);
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    ASSERT_EQ(f.model()->rowCount(), 1);
    ASSERT_EQ(label("Announce").section(QLatin1Char(' '), 0, 0), first);
    f.timer2Tick();
    EXPECT_EQ(e1->text(), first);
}

// The News tab the operator chose comes back with the next station the news
// names: hiding it for a station without a bulletin is no choice of theirs.
TEST_F(Form6Test, TheSpotInfoPanelKeepsTheOperatorsNewsTabAcrossAStationWithoutNews)
{
    addSpot(QStringLiteral("K1AB"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    TestServices s = services();
    s.on.dxNews = []() -> std::optional<QString> { return QStringLiteral("x||K1AB is QRV||y"); };
    Form6 &f = open(s);
    f.execute(1035); // the side bar, on its Spot Info place
    auto *info = f.findChild<QWidget *>(QStringLiteral("dxPanelInfo"));
    ASSERT_TRUE(info && info->isVisible());
    auto *tabs = info->findChild<QTabWidget *>(QStringLiteral("TabControl1"));
    const auto show = [&](const char *call) {
        f.selectRow(f.model()->findRow(QStringLiteral("dx"), QLatin1String(call)));
        f.timer2Tick();
    };
    show("K1AB");
    ASSERT_TRUE(tabs->isTabVisible(5));
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
    ASSERT_EQ(tabs->currentIndex(), 5);
    show("ZS6XY");
    ASSERT_FALSE(tabs->isTabVisible(5));
    show("K1AB");
    EXPECT_EQ(tabs->currentIndex(), 5);
    EXPECT_EQ(f.selectedTab(), 5);
}

// The bulletin is looked for in the news in capitals, for the call as it is
// given: a bulletin writing the call in small letters is found, a call typed
// in small letters into the look-up box is not.
TEST_F(Form6Test, TheSpotInfoBulletinIsFoundInTheNewsInCapitals)
{
    addSpot(QStringLiteral("VP8ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    TestServices s = services();
    s.on.dxNews = []() -> std::optional<QString> {
        return QStringLiteral("K1AB is QRV||Vp8abc from the Falklands||y");
    };
    Form6 &f = open(s);
    f.execute(1035); // the side bar, on its Spot Info place
    auto *info = f.findChild<QWidget *>(QStringLiteral("dxPanelInfo"));
    ASSERT_TRUE(info && info->isVisible());
    auto *tabs = info->findChild<QTabWidget *>(QStringLiteral("TabControl1"));
    for (const char *call : {"ZS6XY", "VP8ABC"}) {
        f.selectRow(f.model()->findRow(QStringLiteral("dx"), QLatin1String(call)));
        f.timer2Tick();
    }
    ASSERT_EQ(info->findChild<QLineEdit *>(QStringLiteral("e1"))->text(), QStringLiteral("VP8ABC"));
    EXPECT_TRUE(tabs->isTabVisible(5));
    EXPECT_TRUE(
        home.readFile(QStringLiteral("html/wb2.htm")).contains("Vp8abc from the Falklands"));

    // The look-up box, on the Dates tab.
    tabs->setCurrentIndex(4);
    auto *e1 = info->findChild<QLineEdit *>(QStringLiteral("e1"));
    auto *go = info->findChild<QPushButton *>(QStringLiteral("PushButton1"));
    e1->clear();
    QTest::keyClicks(e1, QStringLiteral("k1ab"));
    QTest::mouseClick(go, Qt::LeftButton);
    ASSERT_TRUE(velorin::testing::WaitForEqual([&] { return e1->text(); }, QStringLiteral("K1AB")));
    EXPECT_FALSE(tabs->isTabVisible(5));
    EXPECT_EQ(home.readFile(QStringLiteral("html/wb2.htm")), QByteArray("\r\n"));
}

// The spot list keeps whole metres (1.25 m and 70 cm are both band 1): the
// status asks the log for the band of the spot's frequency.
TEST_F(Form6Test, TheSpotInfoQsoStatusNamesTheLogsFirstMatchingContact)
{
    const struct
    {
        const char *call;
        RadioFrequency frequency;
        int band;
        const char *status;
    } cases[] = {
        {"K1AB", 1402500, 20,
         "K1AB previously worked on this band and mode on 05 Mar 2024 QSL S/R YN"},
        {"W1XX", 22250000, 1,
         "W1XX previously worked on this band and mode on 01 Feb 2025 QSL S/R NN"},
        {"W2YY", 43210000, 1,
         "W2YY previously worked on this band and mode on 01 Mar 2025 QSL S/R NN"},
        {"W3ZZ", 43220000, 1, "W3ZZ not worked on this band and mode"},
    };
    for (const auto &c : cases)
        addSpot(QLatin1String(c.call), c.frequency, QStringLiteral("cq"),
                {{QStringLiteral("band"), c.band}, {QStringLiteral("mode"), QStringLiteral("CW")}});
    // The contact's own columns beside the few the fixture's log holds.
    for (const char *column : {"id INTEGER", "time_start TEXT", "qsl_sent TEXT"})
        fakes::RuleFixture::exec(g.Log.path(), QStringLiteral("ALTER TABLE MainLog ADD COLUMN ") +
                                                   QLatin1String(column));
    fakes::RuleFixture::exec(
        g.Log.path(),
        QStringLiteral("INSERT INTO MainLog (id, call, band, mode, time_start, qsl_sent, "
                       "qsl_received, log_name) VALUES (1, 'K1AB', '20M', 'CW', "
                       "'2024-03-05T10:00:00Z', 'Y', 'N', 'Main'), (2, 'K1AB', '20M', 'CW', "
                       "'2025-06-07T10:00:00Z', 'N', 'N', 'Main'), (3, 'W1XX', '1.25M', 'CW', "
                       "'2025-02-01T10:00:00Z', 'N', 'N', 'Main'), (4, 'W2YY', '.7M', 'CW', "
                       "'2025-03-01T10:00:00Z', 'N', 'N', 'Main'), (5, 'W3ZZ', '1.25M', 'CW', "
                       "'2025-04-01T10:00:00Z', 'N', 'N', 'Main')"));
    Form6 &f = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        f.selectRow(f.model()->findRow(QStringLiteral("dx"), QLatin1String(c.call)));
        f.GetInfo(QString());
        const QString text = f.findChild<QWidget *>(QStringLiteral("dxPanelInfo"))
                                 ->findChild<QTextBrowser *>(QStringLiteral("Label1"))
                                 ->toPlainText();
        EXPECT_TRUE(text.contains(QLatin1String(c.status))) << text.toStdString();
    }
}

// The site's spot comments and DX news come later: the station information
// is shown when both are in, and information asked for since wins.
TEST_F(Form6Test, StationInformationWaitsForTheSiteWithoutHoldingTheWindow)
{
    addSpot(QStringLiteral("K1AB"), 1402500, QStringLiteral("cq"));
    TestServices s = services();
    s.on.callbook.text = [](const QString &call, const QString &what) {
        return what == QLatin1String("FullName") ? QStringLiteral("Ann ") + call : QString();
    };
    QList<std::function<void(const QString &)>> comments, news;
    s.on.spotCommentsLater = [&comments](const QString &call,
                                         std::function<void(const QString &)> done) {
        EXPECT_EQ(call, QStringLiteral("K1AB"));
        comments << std::move(done);
    };
    s.on.dxNewsLater = [&news](std::function<void(const QString &)> done) {
        news << std::move(done);
    };
    Form6 &f = open(s);
    f.selectRow(0);
    f.GetInfo(QString());
    f.GetInfo(QString());
    ASSERT_EQ(comments.size(), 2);
    EXPECT_TRUE(news.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("html/wb.htm"))));

    comments[1](QStringLiteral("<font size='3'>Loud</font>"));
    ASSERT_EQ(news.size(), 1);
    comments[0](QStringLiteral("stale"));
    ASSERT_EQ(news.size(), 2);
    // The first request's news: kept as the day's news, its information not shown.
    news[1](QStringLiteral("x||K1AB is QRV||y"));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("html/wb.htm"))));
    news[0](QStringLiteral("x||K1AB was QRV||y"));
    EXPECT_EQ(home.readFile(QStringLiteral("html/wb.htm")),
              QByteArray("<font size='1'>Loud</font>\r\n"));
    EXPECT_TRUE(home.readFile(QStringLiteral("html/wb2.htm")).contains("K1AB is QRV"));
    EXPECT_EQ(home.readFile(QStringLiteral("html/dx.txt")), QByteArray("x||K1AB is QRV||y"));
    const QString html = f.findChild<QWidget *>(QStringLiteral("dxPanelInfo"))
                             ->findChild<QTextBrowser *>(QStringLiteral("Label1"))
                             ->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("Ann K1AB")));

    // The news of the day is kept: the next information asks only the comments.
    f.GetInfo(QString());
    ASSERT_EQ(comments.size(), 3);
    comments[2](QString());
    EXPECT_EQ(news.size(), 2);
    EXPECT_EQ(home.readFile(QStringLiteral("html/wb.htm")), QByteArray("\r\n"));
}

TEST_F(Form6Test, PrintsTheListToPdf)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq <b>"));
    Form6 &f = open();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(home.file(QStringLiteral("spots.pdf")));
    f.grid()->printList(printer);
    EXPECT_GT(QFileInfo(home.file(QStringLiteral("spots.pdf"))).size(), 500);
}

TEST_F(Form6Test, FolderDialogsCheckTheStoredNames)
{
    Form42 rename(g.SpotListDb);
    QStringList said;
    QList<QMessageBox::Icon> icons;
    rename.message = [&said, &icons](const QString &t, QMessageBox::Icon icon) {
        said << t;
        icons << icon;
    };
    EXPECT_FALSE(rename.tryAccept(QString()));
    EXPECT_FALSE(rename.tryAccept(QStringLiteral("12:30")));
    EXPECT_FALSE(rename.tryAccept(QStringLiteral("inbox")));
    EXPECT_EQ(said, (QStringList{
                        QStringLiteral("Please enter new folder name."),
                        QStringLiteral("Folder names must contain at least one alpha character."),
                        QStringLiteral("Please enter a unique folder name.")}));
    EXPECT_EQ(icons, (QList<QMessageBox::Icon>{QMessageBox::Information, QMessageBox::Warning,
                                               QMessageBox::Warning}));
    // The tree's caption "Inbox (3)" is not a stored name; "12-30" passes.
    EXPECT_TRUE(rename.tryAccept(QStringLiteral("Inbox (3)")));
    EXPECT_TRUE(rename.tryAccept(QStringLiteral("12-30")));
    EXPECT_EQ(rename.result(), QStringLiteral("12-30"));

    Form40 add(g.SpotListDb, nullptr);
    add.message = [&said, &icons](const QString &t, QMessageBox::Icon icon) {
        said << t;
        icons << icon;
    };
    EXPECT_FALSE(add.tryAccept(QString()));
    EXPECT_EQ(said.last(), QStringLiteral("Please name new folder."));
    EXPECT_EQ(icons.last(), QMessageBox::Question);
    EXPECT_FALSE(add.tryAccept(QStringLiteral("DXpedition")));
    EXPECT_EQ(said.last(), QStringLiteral("Please select a folder."));
    EXPECT_EQ(icons.last(), QMessageBox::Question);
    auto *tree = add.findChild<QTreeWidget *>(QStringLiteral("TreeV"));
    ASSERT_TRUE(tree);
    QTreeWidgetItem *inbox = tree->findItems(QStringLiteral("Inbox"), Qt::MatchRecursive).value(0);
    ASSERT_TRUE(inbox);
    tree->setCurrentItem(inbox);
    emit tree->itemClicked(inbox, 0);
    EXPECT_FALSE(add.tryAccept(QStringLiteral("deleted spots")));
    EXPECT_TRUE(said.last().startsWith(QStringLiteral("Folder deleted spots already exists")));
    EXPECT_EQ(icons.last(), QMessageBox::Warning);
    EXPECT_TRUE(add.tryAccept(QStringLiteral("Ü (rare)")));
    EXPECT_TRUE(FolderExists(g.SpotListDb, QStringLiteral("ü (RARE)")) ||
                FolderExists(g.SpotListDb, QStringLiteral("Ü (rare)")));
}

namespace {
// The centre of the node `text`, scrolled into view; null when there is none.
QPoint NodeInView(QTreeWidget *tree, const QString &text)
{
    QTreeWidgetItem *node = tree->findItems(text, Qt::MatchRecursive).value(0);
    if (!node)
        return {};
    tree->scrollToItem(node);
    return tree->visualItemRect(node).center();
}
} // namespace

// The middle and right buttons pick no parent folder for the new one.
TEST_F(Form6Test, AddFolderTakesOnlyTheLeftButtonsPick)
{
    QStringList said;
    Form40 add(g.SpotListDb, nullptr);
    add.message = [&said](const QString &t, QMessageBox::Icon) { said << t; };
    add.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&add));
    auto *tree = add.findChild<QTreeWidget *>(QStringLiteral("TreeV"));
    ASSERT_TRUE(tree);
    const QPoint at = NodeInView(tree, QStringLiteral("Inbox"));
    ASSERT_FALSE(at.isNull());
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        velorin::testing::DoubleClick(tree->viewport(), b, at);
        EXPECT_FALSE(add.tryAccept(QStringLiteral("DXpedition"))) << int(b);
        EXPECT_EQ(said.value(said.size() - 1), QStringLiteral("Please select a folder.")) << int(b);
    }
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(add.tryAccept(QStringLiteral("DXpedition")));
}

// A name stored in other capitals is no new name, beyond ASCII too: OK
// of either dialog refuses it.
TEST_F(Form6Test, FolderNamesInOtherCapitalsAreRefusedBeyondAscii)
{
    ASSERT_TRUE(AddFolder(g.SpotListDb, QStringLiteral("Inbox"), QStringLiteral("Über"), nullptr));
    for (const QString &typed : {QStringLiteral("über"), QStringLiteral("ÜBER")}) {
        QStringList said;
        Form40 add(g.SpotListDb, nullptr);
        add.message = [&said](const QString &t, QMessageBox::Icon) { said << t; };
        add.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&add));
        auto *tree = add.findChild<QTreeWidget *>(QStringLiteral("TreeV"));
        const QPoint at = NodeInView(tree, QStringLiteral("Inbox"));
        ASSERT_FALSE(at.isNull());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        add.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(typed);
        QTest::mouseClick(add.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(said, QStringList{QStringLiteral("Folder ") + typed +
                                    QStringLiteral(" already exists. Please use another name.")})
            << typed.toStdString();
        EXPECT_TRUE(add.isVisible());

        said.clear();
        Form42 rename(g.SpotListDb);
        rename.message = [&said](const QString &t, QMessageBox::Icon) { said << t; };
        rename.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rename));
        rename.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(typed);
        QTest::mouseClick(rename.findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        EXPECT_EQ(said, QStringList{QStringLiteral("Please enter a unique folder name.")})
            << typed.toStdString();
        EXPECT_TRUE(rename.result().isEmpty());
        EXPECT_TRUE(rename.isVisible());
    }
}

TEST_F(Form6Test, OpenedWhileTheProgramEndsItStaysEmpty)
{
    g.ShuttingDown = true;
    Form6 &f = open();
    EXPECT_FALSE(presence.SpotManagerOpen());
    EXPECT_FALSE(f.model());
    EXPECT_TRUE(f.close());
}

// The start-up's reading holds the window under the busy pointer; the
// window is ready with the normal one.
TEST_F(Form6Test, TheStartUpShowsTheBusyPointerUntilTheWindowIsReady)
{
    TestServices s = services();
    std::optional<Qt::CursorShape> during;
    s.on.speak = [this](const QString &text) { spoken << QStringLiteral("queued: ") + text; };
    s.on.speakDialog = [this, &during](const QString &text) {
        spoken << text;
        const QCursor *shown = QGuiApplication::overrideCursor();
        during = shown ? shown->shape() : Qt::ArrowCursor;
    };
    open(s);
    EXPECT_EQ(spoken, QStringList{QStringLiteral("The Spot List is empty.")});
    EXPECT_EQ(during, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Form6Test, FilterResetAndTheQuickFilterPrompt)
{
    Form6 &f = open();
    filter.update([](SpotQuickFilter &q) {
        q.dxContinents[2] = true;
        q.cw = true;
        q.watchCalls = QStringLiteral("K1AB");
    });
    filterChanged.clear();
    f.execute(1025);
    EXPECT_FALSE(filter.filter().dxContinents[2] || filter.filter().cw);
    EXPECT_TRUE(filter.filter().watchCalls.isEmpty());
    EXPECT_EQ(filterChanged.count(), 1);   // one change however many panels cleared
    EXPECT_FALSE(filter.filter().engaged); // a reset leaves the switch alone
    f.EngageQuickFilter();
    EXPECT_TRUE(filter.filter().engaged);
    EXPECT_EQ(messages,
              QStringList{QStringLiteral(
                  "Velorin has turned on the Quick Filter (see DX Spot Manager menu bar).")});
    f.EngageQuickFilter();
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(Form6Test, RulesRunAgainAndTheGridKeepsItsSpot)
{
    notifyJaCallsWithOneSpot();
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    spots::RuleEngine rules(g, filter, queues, std::make_unique<spots::fakes::TestRuleHooks>());
    rules.loadActiveRules();
    // A rule stored while the window was closed is read when it opens.
    db.addRule({{"Used0", 1}, {"Condition0", "ZS*"}, {"Action0", 1}, {"ColorNumber", 65280}});
    TestServices s = services();
    s.on.rules = &rules;
    int cleanUps = 0;
    s.on.cleanUpSpots = [&cleanUps] { ++cleanUps; };
    Form6 &f = open(s);
    EXPECT_EQ(rules.activeRules().upperRow(), 2);
    f.selectRow(f.model()->findRow(QStringLiteral("dx"), QStringLiteral("JA1ABC")));
    QSignalSpy done(&rules, &spots::RuleEngine::passFinished);
    f.execute(1047);
    EXPECT_EQ(cleanUps, 1);
    ASSERT_TRUE(done.wait(10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int row = f.model()->findRow(QStringLiteral("dx"), QStringLiteral("JA1ABC"));
            return f.model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>() ==
                   QColor(255, 0, 0);
        },
        10000));
    EXPECT_EQ(f.currentField(QStringLiteral("dx")), QStringLiteral("JA1ABC"));
    EXPECT_EQ(stored(QStringLiteral("dx, usecolor")).value(0), QStringLiteral("JA1ABC|1"));
    EXPECT_TRUE(stored(QStringLiteral("dx, usecolor, color")).contains("ZS6XY|1|65280"));
}

// Closing the window in the middle of a rule pass closes it: the pass ends
// at its next spot and leaves the spots as they were.
TEST_F(Form6Test, ClosingDuringARulePassEndsThePassAndLeavesTheSpots)
{
    notifyJaCallsWithOneSpot();
    spots::RuleEngine rules(g, filter, queues, std::make_unique<spots::fakes::TestRuleHooks>());
    rules.loadActiveRules();
    TestServices s = services();
    s.on.rules = &rules;
    Form6 &f = open(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rules.running(); }, 10000));
    const QStringList before = stored(QStringLiteral("dx, tested, usecolor"));
    // Another writer holds the spot list: the pass waits for it.
    DbConnection writer(g.SpotListDb);
    QSqlQuery lock(writer.db());
    ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QSignalSpy done(&rules, &spots::RuleEngine::passFinished);
    f.execute(1047);
    ASSERT_TRUE(rules.running());
    messages.clear();
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !w; }));
    EXPECT_FALSE(presence.SpotManagerOpen());
    ASSERT_TRUE(lock.exec(QStringLiteral("COMMIT")));
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(done.first().value(0).toBool());
    EXPECT_EQ(stored(QStringLiteral("dx, tested, usecolor")), before);
}

// A contact logged under the spot hold leaves its re-test waiting; the
// spot manager's close drops it, so releasing the hold later runs no rules.
// That holds also when the grid's layout cannot be written as it closes.
class Form6RetestTest : public Form6Test, public ::testing::WithParamInterface<bool>
{};

TEST_P(Form6RetestTest, ClosingDropsAReTestWaitingUnderTheSpotHold)
{
    const bool layoutWritable = GetParam();
    TestServices s = servicesWithIntake();
    Form6 &f = open(s);
    const QString layout = home.file(QStringLiteral("Settings/VelorinSpots"));
    if (!layoutWritable) {
        // A folder where the layout file goes: the save fails.
        QFile::remove(layout);
        ASSERT_TRUE(QDir().mkpath(layout));
    }
    int runs = 0;
    m_intakeHooks->on.applyRules = [&runs] { ++runs; };
    g.SpotList->setHold(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return intake().holdState(); }, 10000));
    g.SpotList->askRetest();
    velorin::testing::DrainPostedEvents();
    ASSERT_EQ(runs, 0);
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !w; }));
    EXPECT_EQ(QFileInfo(layout).isFile(), layoutWritable);
    g.SpotList->setHold(false);
    // The turn that sees the hold released is the one that would run them.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !intake().holdState(); }, 10000));
    EXPECT_EQ(runs, 0);
}

INSTANTIATE_TEST_SUITE_P(LayoutKeptOrNot, Form6RetestTest, ::testing::Bool());

// Every build of the list names its order in the status bar's second
// panel, also the one a rule pass ends with, and the requests' text beside it
// stays.
TEST_F(Form6Test, EveryBuildOfTheListNamesItsOrderBesideTheRequestsText)
{
    notifyJaCallsWithOneSpot();
    spots::RuleEngine rules(g, filter, queues, std::make_unique<spots::fakes::TestRuleHooks>());
    rules.loadActiveRules();
    TestServices s = servicesWithIntake();
    s.on.rules = &rules;
    g.SpotGrid.setOrder(0);
    Form6 &f = open(s);
    const auto *order = f.findChild<QLabel *>(QStringLiteral("ListOrder"));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->text(), QStringLiteral("List Order: as received"));
    const auto *status = f.findChild<QStatusBar *>(QStringLiteral("StatusBar1"));

    f.command(1075)->trigger(); // a list order from the Order menu
    const QString chosen = order->text();
    EXPECT_TRUE(chosen.startsWith(QLatin1String("List Order: by "))) << chosen.toStdString();
    intake().WebResponse(3);
    EXPECT_EQ(status->currentMessage(), QStringLiteral("Connecting to the web cluster..."));
    EXPECT_EQ(order->text(), chosen);

    // The stored order moves on; the periodic pass rebuilds with it.
    g.SpotGrid.setOrder(1);
    QSignalSpy done(&rules, &spots::RuleEngine::passFinished);
    ASSERT_TRUE(rules.applySpotRules());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(order->text(), QStringLiteral("List Order: by DX Call"));
    EXPECT_EQ(status->currentMessage(), QStringLiteral("Connecting to the web cluster..."));

    g.SpotGrid.setOrder(77); // no such order: the panel's caption alone
    rules.buildSpotListQuery(g.SpotGrid.order());
    EXPECT_EQ(order->text(), QStringLiteral("List Order: "));
}

// A build that lists no spot leaves no refresh owed, also while the spots
// are held and the window's turn does not come to it (an owed refresh keeps
// the radio's band change from turning the antennas).
TEST_F(Form6Test, AnEmptyListLeavesNoRefreshOwed)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("foldername"), QStringLiteral("Deleted Spots")}});
    g.SpotList->setHold(true); // the Morse window in front holds the spots
    Form6 &f = open();
    f.pumpTick();
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(f.model()->rowCount(), 0);
    EXPECT_FALSE(g.SpotList->gridRefreshOwed()) << "the opening's empty list";

    g.SpotList->setGridRefreshOwed(true);
    f.command(1075)->trigger(); // a list order from the Order menu
    EXPECT_EQ(f.model()->rowCount(), 0);
    EXPECT_FALSE(g.SpotList->gridRefreshOwed()) << "a rebuilt empty list";

    // A list with spots keeps what is owed for the window's turn.
    Rows(g.SpotListDb, QStringLiteral("UPDATE spots SET foldername = 'Inbox'"));
    g.SpotList->setGridRefreshOwed(true);
    f.command(1075)->trigger();
    EXPECT_EQ(f.model()->rowCount(), 1);
    EXPECT_TRUE(g.SpotList->gridRefreshOwed());
    g.SpotList->setHold(false);
}

// A pass the spot hold stops before its alerts leaves the announcer
// waiting and the old spots where they are; the next pass without the hold
// lets both go on.
TEST_F(Form6Test, APassStoppedByTheSpotHoldNeitherLetsTheAnnouncerOnNorCleansUp)
{
    notifyJaCallsWithOneSpot();
    auto hooks = std::make_unique<spots::fakes::TestRuleHooks>();
    int cleanUps = 0;
    hooks->on.cleanUpSpots = [&cleanUps] { ++cleanUps; };
    spots::RuleEngine rules(g, filter, queues, std::move(hooks));
    rules.loadActiveRules();
    TestServices s = services();
    s.on.rules = &rules;
    s.on.callPhone = [] { return true; };
    Form6 &f = open(s);
    // The phone's call is placed: the queue waits for the next pass.
    queues.announce(QStringLiteral("JA1ABC"), AlertQueues::AnnounceDestination::Phone);
    f.timer2Tick();
    ASSERT_FALSE(f.announcer().ready());
    QSignalSpy done(&rules, &spots::RuleEngine::passFinished);
    g.SpotList->setHold(true);
    ASSERT_TRUE(rules.applySpotRules());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(done.first().first().toBool());
    EXPECT_FALSE(f.announcer().ready());
    EXPECT_EQ(cleanUps, 0);

    g.SpotList->setHold(false);
    ASSERT_TRUE(rules.applySpotRules());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(f.announcer().ready());
    EXPECT_EQ(cleanUps, 1);

    // The operator's Hold pressed while a pass runs stops it the same way.
    queues.announce(QStringLiteral("JA1ABC"), AlertQueues::AnnounceDestination::Phone);
    f.timer2Tick();
    ASSERT_FALSE(f.announcer().ready());
    done.clear();
    ASSERT_TRUE(rules.applySpotRules());
    ASSERT_TRUE(rules.running());
    f.command(1027)->trigger();
    ASSERT_TRUE(g.SpotList->hold());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(done.first().first().toBool());
    EXPECT_TRUE(done.first().at(1).toBool());
    EXPECT_FALSE(f.announcer().ready());
    EXPECT_EQ(cleanUps, 1);
    f.command(1027)->trigger();
}

// Rules edited in Notify Rules run over the spots at once, also when the
// folder on show lists none of them.
TEST_F(Form6Test, EditedRulesRunAlsoWithAnEmptyList)
{
    g.NotifyRules.setSpotNotify(true);
    g.NotifyRules.chooseProfile(QStringLiteral("Test"));
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("foldername"), QStringLiteral("Contest")}});
    spots::RuleEngine rules(g, filter, queues, std::make_unique<spots::fakes::TestRuleHooks>());
    rules.loadActiveRules();
    TestServices s = services();
    s.on.rules = &rules;
    s.on.openNotifyRules = [this] {
        db.addRule({{"Used0", 1}, {"Condition0", "JA*"}, {"Action0", 1}, {"ColorNumber", 255}});
    };
    Form6 &f = open(s);
    ASSERT_EQ(f.model()->rowCount(), 0);
    QSignalSpy done(&rules, &spots::RuleEngine::passFinished);
    f.execute(1063);
    EXPECT_EQ(rules.activeRules().upperRow(), 1);
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(stored(QStringLiteral("dx, usecolor, color")).value(0),
              QStringLiteral("JA1ABC|1|255"));
}

// A caption click orders the list, not the rows shown: an empty folder on
// show takes the order for the spots to come.
TEST_F(Form6Test, AHeaderClickOnAnEmptyFolderOrdersTheList)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("foldername"), QStringLiteral("Contest")}});
    Form6 &f = open();
    ASSERT_EQ(f.model()->rowCount(), 0);
    ASSERT_EQ(g.SpotGrid.order(), 0);
    auto *grid = f.findChild<QTableView *>(QStringLiteral("TDBGrid1"));
    int column = -1;
    for (int c = 0; c < f.model()->columnCount(); ++c)
        if (f.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toLower() ==
            QLatin1String("entity"))
            column = c;
    ASSERT_GE(column, 0);
    QHeaderView *header = grid->horizontalHeader();
    emit header->sectionClicked(column);
    EXPECT_EQ(g.SpotGrid.order(), HeaderSortOrder(QStringLiteral("entity"), 0));
    EXPECT_NE(g.SpotGrid.order(), 0);
}

// The header swap reads the stored arrangement by its number.
TEST_F(Form6Test, TheHeaderSwapReadsTheStoredArrangementAsANumber)
{
    const struct
    {
        const char *stored, *after;
    } cases[] = {{"0", "1"}, {"", "1"}, {"x", "1"}, {"1", "0"}, {"2", "0"}};
    for (const auto &c : cases) {
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("Reverse"),
                         QLatin1String(c.stored));
        Form6 &f = open();
        ASSERT_TRUE(f.command(1072));
        f.command(1072)->trigger();
        EXPECT_EQ(f.reverse(), QLatin1String(c.after)) << c.stored;
        EXPECT_EQ(f.command(1072)->isChecked(), QLatin1String(c.after) == QLatin1String("1"))
            << c.stored;
        delete w.data();
    }
}

TEST_F(Form6Test, AddToDxTrackerPutsTheSpotOnTheOpenTracker)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("color"), 0x30201}, {QStringLiteral("pinstyle"), 1}});
    TrackerCalls tracker;
    TestServices s = services();
    s.on.dxTracker = [&tracker] { return &tracker; };
    Form6 &f = open(s);
    f.selectRow(0);
    ASSERT_TRUE(f.command(1105));
    f.command(1105)->trigger();
    EXPECT_TRUE(tracker.calls.isEmpty()) << "no tracker open";

    g.DXTracker.activate();
    f.command(1105)->trigger();
    // A spot with a pin style gets the round marker.
    EXPECT_EQ(tracker.calls,
              (QStringList{QStringLiteral("SetMe 1 2 3 0 1402500 JA1ABC 0"),
                           QStringLiteral("ReDoMeters"), QStringLiteral("CurrentMeter 2 0")}));
    // The spot the radio is on and the focus call: the new meter is current.
    tracker.calls.clear();
    WritableRig(g).lFrequency = 1402500;
    SetFocusCallSign(g, QStringLiteral("JA1ABC"));
    f.command(1105)->trigger();
    EXPECT_EQ(tracker.calls.last(), QStringLiteral("CurrentMeter 5 0"));
    // One without a pin style gets the square marker.
    tracker.calls.clear();
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"),
            {{QStringLiteral("color"), 0x30201}, {QStringLiteral("pinstyle"), 0}});
    f.RefreshSpotGrid();
    f.selectRow(f.model()->findRow(QStringLiteral("dx"), QStringLiteral("ZS6XY")));
    f.command(1105)->trigger();
    EXPECT_EQ(tracker.calls.value(0), QStringLiteral("SetMe 1 2 3 1 702300 ZS6XY 0"));
}

TEST_F(Form6Test, EntityStatusCommandOpensTheWindow)
{
    TestServices s = services();
    int opened = 0;
    s.on.openEntityStatus = [&opened] { ++opened; };
    Form6 &f = open(s);
    ASSERT_TRUE(f.command(1094));
    f.execute(1094);
    EXPECT_EQ(opened, 1);
}

TEST_F(Form6Test, AnotherWindowsStationSelectsItsSpotByCallAndFrequency)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("JA1ABC"), 2102500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    Form6 &f = open();
    g.SpotManager.setAutoTune(true);
    struct Case
    {
        const char *call;
        RadioFrequency frequency;
        const char *selected; // the index of the spot the grid moves to
    };
    const Case cases[] = {
        {"JA1ABC", 2102500, "JA1ABC2102500"},
        {"JA1ABC", 1402500, "JA1ABC1402500"},
        {"ZS6XY", 0, "ZS6XY702300"},
        // No spot of the call there: its first spot, not another call's.
        {"JA1ABC", 2807400, nullptr},
        {"ZS6XY", 1402500, "ZS6XY702300"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.frequency));
        g.SpotList->selectSpot(QString::fromLatin1(c.call), c.frequency);
        QCoreApplication::processEvents();
        EXPECT_TRUE(g.SpotList->takeSpotToSelect().call.isEmpty()) << "taken once told";
        EXPECT_EQ(f.currentField(QStringLiteral("dx")), QString::fromLatin1(c.call));
        if (c.selected)
            EXPECT_EQ(f.currentField(QStringLiteral("index")), QString::fromLatin1(c.selected));
    }
    // A call without spots leaves the grid where it was; nothing is tuned.
    g.SpotList->selectSpot(QStringLiteral("VK0XX"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.currentField(QStringLiteral("dx")), QStringLiteral("ZS6XY"));
    EXPECT_TRUE(g.SpotList->takeSpotToSelect().call.isEmpty());
    EXPECT_EQ(calls, QStringList());
}

// Program Settings' OK tells the stored spot font: the grid takes it at once,
// or while spots are held at the pump's first turn after the hold, and once.
TEST_F(Form6Test, ANewSpotFontReachesTheGridOnceSpotsAreNotHeld)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    Form6 &f = open();
    auto *grid = f.findChild<QTableView *>(QStringLiteral("TDBGrid1"));
    ASSERT_TRUE(grid);
    g.SpotFontName = QStringLiteral("Courier New");
    g.SpotFontSize = 14;
    g.SpotFontBold = true;
    g.SpotFontItalic = true;
    g.SpotList->setHold(true);
    g.Fonts->tell(FontUse::Spot);
    f.pumpTick();
    EXPECT_NE(grid->font().pointSize(), 14) << "held spots keep the old font";
    g.SpotList->setHold(false);
    f.pumpTick();
    EXPECT_EQ(grid->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(grid->font().pointSize(), 14);
    EXPECT_TRUE(grid->font().bold());
    EXPECT_TRUE(grid->font().italic());
    EXPECT_EQ(f.currentField(QStringLiteral("dx")), QStringLiteral("JA1ABC"));
    g.SpotFontSize = 11;
    f.pumpTick();
    EXPECT_EQ(grid->font().pointSize(), 14) << "taken once";
    g.Fonts->tell(FontUse::Spot);
    EXPECT_EQ(grid->font().pointSize(), 11) << "not held: at once, without the pump";
    EXPECT_EQ(f.currentField(QStringLiteral("dx")), QStringLiteral("JA1ABC"));
}

// Each row of the grid is one line of the spot font high, the rows of later
// lists too, and it follows a new spot font: large text is not cut off,
// small text does not sit in tall rows.
TEST_F(Form6Test, TheGridsRowsAreAsHighAsALineOfTheSpotFont)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    g.SpotFontSize = 28;
    Form6 &f = open();
    auto *grid = f.findChild<QTableView *>(QStringLiteral("TDBGrid1"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->font().pointSize(), 28);
    EXPECT_TRUE(velorin::testing::RowsFitFont(*grid));
    addSpot(QStringLiteral("ZS6XY"), 2102500, QStringLiteral("up"));
    g.SpotList->tell(SpotListState::SpotsAddedElsewhere);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() == 2; }, 5000));
    EXPECT_TRUE(velorin::testing::RowsFitFont(*grid));
    g.SpotFontSize = 6;
    g.Fonts->tell(FontUse::Spot);
    EXPECT_EQ(grid->font().pointSize(), 6);
    EXPECT_TRUE(velorin::testing::RowsFitFont(*grid));
}

namespace {

// The window shown where the mouse can reach its grid.
void ShowForClicks(Form6 &f)
{
    f.resize(900, 600);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
}

} // namespace

// In single-click mode a click on the cell the grid already stands on
// changes no row; the arrow key after it is a key, not that click.
TEST_F(Form6Test, ARowChangedByKeyAfterAClickOnTheCurrentCellIsNoClick)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 2102500, QStringLiteral("up"));
    g.DXSMSingleClick = 1;
    Form6 &f = open();
    ASSERT_NO_FATAL_FAILURE(ShowForClicks(f));
    QTableView *grid = f.grid();
    const SpotListModel &m = *f.model();
    const int dx = m.columnOfField(QStringLiteral("dx"));
    const int keep = m.columnOfField(QStringLiteral("keep"));
    ASSERT_GE(dx, 0);
    ASSERT_GE(keep, 0);
    ASSERT_EQ(m.rowCount(), 2);
    for (const int column : {dx, keep}) {
        SCOPED_TRACE(column);
        grid->setCurrentIndex(m.index(0, column));
        g.focus().setCall(QString());
        grid->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->hasFocus(); }, 5000));
        const QPoint at = grid->visualRect(m.index(0, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(grid->currentIndex().row(), 0);
        const QVariant keptBefore = m.value(1, QStringLiteral("keep"));
        QTest::keyClick(grid, Qt::Key_Down);
        ASSERT_EQ(grid->currentIndex().row(), 1);
        EXPECT_EQ(GetFocusCallSign(g), QString()) << "the key set the focus call";
        EXPECT_EQ(m.value(1, QStringLiteral("keep")), keptBefore) << "the key kept the spot";
    }
}

// The right button moves to its row for the menu; it is no click on the
// keep or call cell.
TEST_F(Form6Test, ARightPressOnAKeepOrCallCellIsNoClick)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 2102500, QStringLiteral("up"));
    g.DXSMSingleClick = 1;
    Form6 &f = open();
    ASSERT_NO_FATAL_FAILURE(ShowForClicks(f));
    QTableView *grid = f.grid();
    const SpotListModel &m = *f.model();
    for (const QString field : {QStringLiteral("dx"), QStringLiteral("keep")}) {
        SCOPED_TRACE(field.toStdString());
        const int column = m.columnOfField(field);
        ASSERT_GE(column, 0);
        grid->setCurrentIndex(m.index(0, column));
        g.focus().setCall(QString());
        const QVariant keptBefore = m.value(1, QStringLiteral("keep"));
        QTest::mousePress(grid->viewport(), Qt::RightButton, {},
                          grid->visualRect(m.index(1, column)).center());
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {},
                            grid->visualRect(m.index(1, column)).center());
        EXPECT_EQ(GetFocusCallSign(g), QString());
        EXPECT_EQ(m.value(1, QStringLiteral("keep")), keptBefore);
    }
}

// Tuning to a spot ends the beacon following of the tuning dial and the map.
TEST_F(Form6Test, TuningToASpotEndsTheBeaconFollowing)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    Form6 &f = open();
    f.selectRow(0);
    g.SpotList->setBeaconWatch(true);
    QTest::keyClick(f.grid(), Qt::Key_Space);
    EXPECT_FALSE(g.SpotList->beaconWatch());
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("JA1ABC"));
}

// Spots Settings' row dividers, selection bar, record selector, colours and
// call underlines reach the open window at the pump's next tick, once.
TEST_F(Form6Test, TheGridLookOfSpotsSettingsReachesTheOpenWindow)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 2102500, QStringLiteral("up"));
    Form6 &f = open();
    f.resize(900, 600);
    f.show();
    auto *grid = f.findChild<QTableView *>(QStringLiteral("TDBGrid1"));
    auto *web = f.findChild<QTextEdit *>(QStringLiteral("WebText"));
    ASSERT_TRUE(grid && web);
    EXPECT_FALSE(grid->verticalHeader()->isVisible()) << "the default bar has no selector";

    g.DXSMHLines = 2;      // "Black line"
    g.DXSMSelector = 17;   // "Outline Bar" with "Show Arrow Record Selector"
    g.DXSMFore = 0x0000FF; // red (red in the lowest byte)
    g.DXSMBack = 0x00FFFF; // yellow
    g.DXSMSingleClick = 1;
    f.pumpTick();
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(grid->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(web->palette().color(QPalette::Base), QColor(Qt::yellow));
    const SpotListModel &m = *f.model();
    const QModelIndex dx = m.index(0, m.columnOfField(QStringLiteral("dx")));
    EXPECT_TRUE(m.data(dx, Qt::FontRole).value<QFont>().underline());

    // The first row as painted: a black divider at its foot, and the
    // selected row outlined, not filled with the highlight.
    f.selectRow(0);
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect first = grid->visualRect(m.index(0, 2));
    const QColor foot = shot.pixelColor(first.center().x(), first.bottom());
    EXPECT_EQ(foot, QColor(Qt::black));
    const QColor inside = shot.pixelColor(first.center().x(), first.top() + 2);
    EXPECT_NE(inside, grid->palette().color(QPalette::Highlight));

    // Hiding the underlines alone waits for the single-click choice.
    g.DXSMHideUnderlines = 1;
    f.pumpTick();
    EXPECT_TRUE(m.data(dx, Qt::FontRole).value<QFont>().underline());
    g.DXSMSingleClick = 0;
    f.pumpTick();
    EXPECT_FALSE(m.data(dx, Qt::FontRole).value<QFont>().underline());
    g.DXSMSelector = 3;
    f.pumpTick();
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
}

// The grid's area below the rows is silver while the list holds spots and
// white while it holds none; the rows keep their own colours, the look's
// and the rules'. The pump's refresh brings each list in.
TEST_F(Form6Test, TheAreaBelowTheRowsIsSilverWhileTheListHoldsSpots)
{
    g.DXSMBack = 0x00FFFF; // yellow rows
    g.DXSMSelector = 1;    // an outlined selection bar: the chosen row keeps its colour
    Form6 &f = open();
    f.resize(900, 600);
    f.pumpTick();
    SpotGrid *grid = f.grid();
    // Near the viewport's foot, well below two rows.
    const auto low = [grid] {
        return QPoint(grid->viewport()->width() / 2, grid->viewport()->height() - 3);
    };
    const QColor white(255, 255, 255), silver(192, 192, 192), yellow(Qt::yellow);
    EXPECT_EQ(grid->viewport()->grab().toImage().pixelColor(low()), white);

    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"),
            {{QStringLiteral("usecolor"), 1},
             {QStringLiteral("color"), 0x00FF00},
             {QStringLiteral("forecolor"), 0}});
    const struct
    {
        bool spots;
        QColor below;
    } rounds[] = {{true, silver}, {false, white}, {true, silver}};
    for (const auto &r : rounds) {
        SCOPED_TRACE(r.spots);
        Rows(g.SpotListDb,
             QStringLiteral("UPDATE spots SET foldername = '%1'")
                 .arg(r.spots ? QStringLiteral("Inbox") : QStringLiteral("Deleted Spots")));
        g.SpotList->setGridRefreshOwed(true);
        f.pumpTick();
        const SpotListModel &m = *f.model();
        ASSERT_EQ(m.rowCount(), r.spots ? 2 : 0);
        const QImage shot = grid->viewport()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(low()), r.below);
        for (int row = 0; row < m.rowCount(); ++row) {
            const QRect cell = grid->visualRect(m.index(row, 0));
            ASSERT_LT(cell.bottom(), low().y());
            const QString call = m.text(row, QStringLiteral("dx"));
            EXPECT_EQ(shot.pixelColor(cell.right() - 2, cell.center().y()),
                      call == QLatin1String("ZS6XY") ? QColor(0, 255, 0) : yellow)
                << call.toStdString();
        }
    }
}

// AutoTune tunes each newly chosen spot while this window or the main window
// is in front (outside the frame, the radio's telephone keys move the list
// then), and none while another window is. Another cell of the row the grid
// stands on is a new choice too.
TEST_F(Form6Test, AutoTuneTunesWhileThisOrTheMainWindowIsInFront)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    QWidget frame; // the main window; this one stands outside it
    QWidget other;
    TestServices s = services();
    s.on.mainWindowInFront = [&frame] { return frame.isActiveWindow(); };
    Form6 &f = open(s);
    f.resize(900, 600);
    frame.show();
    other.show();
    g.SpotManager.setAutoTune(true);
    const struct
    {
        const char *front;
        QWidget *window;
        bool tunes;
    } cases[] = {
        {"this window", &f, true}, {"main window", &frame, true}, {"other", &other, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.front);
        QApplication::setActiveWindow(c.window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.window->isActiveWindow(); }, 2000));
        for (int key : {1, 4}) { // the last spot, then the first
            calls.clear();
            f.moveSelection(key);
            const QString tune = QStringLiteral("SetFrequencyDirect(%1)")
                                     .arg(f.currentField(QStringLiteral("frequency")));
            EXPECT_EQ(calls.contains(tune), c.tunes)
                << key << " " << calls.join(", ").toStdString();
        }
    }

    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.isActiveWindow(); }, 2000));
    SpotGrid *grid = f.grid();
    const SpotListModel &m = *f.model();
    const int column = m.columnOfField(QStringLiteral("freqstr"));
    ASSERT_EQ(f.currentRow(), 0);
    ASSERT_NE(grid->currentIndex().column(), column);
    calls.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(m.index(0, column)).center());
    EXPECT_EQ(grid->currentIndex(), m.index(0, column));
    EXPECT_TRUE(calls.contains(
        QStringLiteral("SetFrequencyDirect(%1)").arg(f.currentField(QStringLiteral("frequency")))))
        << calls.join(", ").toStdString();
}

// Spots arriving into an empty list are nobody's choice: the refresh that
// first gives the grid a current row tunes nothing and speaks nothing, even
// with AutoTune on and the main window in front; nor does a rule pass or a
// release that puts the grid on its first spot.
TEST_F(Form6Test, ArrivingSpotsNeitherTuneNorSpeakWhenTheListWasEmpty)
{
    g.SpotManager.setAutoTune(true);
    g.Sound.setSpeechAvailable(true);
    g.Voice.VoiceSpotManager = true;
    // The main window in front, as while the operator logs.
    QWidget frame;
    TestServices s = services();
    s.on.mainWindowInFront = [&frame] { return frame.isActiveWindow(); };
    Form6 &f = open(s);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isActiveWindow(); }, 2000));
    ASSERT_EQ(f.model()->rowCount(), 0);
    for (const auto &[dx, frequency] :
         {std::pair{"JA1XYZ", 1402500}, std::pair{"VK2XYZ", 707400}}) {
        SCOPED_TRACE(dx);
        addSpot(QString::fromLatin1(dx), frequency, QStringLiteral("cq"));
        f.RefreshSpotGrid();
        EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
        EXPECT_TRUE(spoken.isEmpty());
    }
    ASSERT_EQ(f.model()->rowCount(), 2);

    // Nor do the list's other moves to a row: a rule pass, a release.
    auto *release = f.findChild<SelectionRelease *>();
    ASSERT_TRUE(release);
    const std::pair<const char *, std::function<void()>> moves[] = {
        {"rule pass", [&] { f.RerunSpotRules(); }}, {"release", [&] { emit release->released(); }}};
    for (const auto &[name, move] : moves) {
        SCOPED_TRACE(name);
        f.grid()->setCurrentIndex({});
        spoken.clear();
        move();
        EXPECT_EQ(f.currentRow(), 0);
        EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
        EXPECT_TRUE(spoken.isEmpty()) << spoken.join(", ").toStdString();
    }

    // The operator's own choice still tunes and speaks.
    f.moveSelection(4);
    f.moveSelection(1);
    EXPECT_TRUE(calls.contains(
        QStringLiteral("SetFrequencyDirect(%1)").arg(f.currentField(QStringLiteral("frequency")))))
        << calls.join(", ").toStdString();
    EXPECT_FALSE(spoken.isEmpty());
}

// Underlines hidden in Spots Settings while another window was in front are
// gone when the window is active again, without waiting for the pump.
TEST_F(Form6Test, EveryActivationAppliesTheUnderlineChoice)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    g.DXSMSingleClick = 1;
    Form6 &f = open();
    const SpotListModel &m = *f.model();
    const QModelIndex dx = m.index(0, m.columnOfField(QStringLiteral("dx")));
    const struct
    {
        int hide;
        bool underlined;
    } rounds[] = {{1, false}, {0, true}};
    for (const auto &r : rounds) {
        SCOPED_TRACE(r.hide);
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        g.DXSMHideUnderlines = r.hide;
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(m.data(dx, Qt::FontRole).value<QFont>().underline(), r.underlined);
    }
}

// The web pane shows its newest page on top: after a long page it still
// shows its first line, while the telnet pane follows its end.
TEST_F(Form6Test, TheWebPaneShowsTheNewestPageAtItsTop)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    Form6 &f = open(servicesWithIntake());
    f.resize(900, 700);
    f.show();
    f.ShowIncomingText(true);
    auto *web = f.findChild<QTextEdit *>(QStringLiteral("WebText"));
    auto *telnet = f.findChild<QTextEdit *>(QStringLiteral("TelnetText"));
    ASSERT_TRUE(web && telnet);
    QString page = QStringLiteral("NEWEST\n");
    QString lines;
    for (int i = 0; i < 200; ++i) {
        page += QStringLiteral("line %1 of the page\n").arg(i);
        lines += QStringLiteral("telnet line %1\r").arg(i);
    }
    intake().WebData(page);
    intake().TelnetData(lines);
    QApplication::processEvents();
    ASSERT_GT(web->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(web->verticalScrollBar()->value(), 0);
    EXPECT_EQ(web->textCursor().position(), 0);
    EXPECT_GT(telnet->verticalScrollBar()->value(), telnet->verticalScrollBar()->maximum() / 2);
}

// Alt+S, Alt+O and Alt+A are the window's keys, in the grid of the active
// window, also where its own bar or the main window's bar has a menu of
// that letter: no menu opens in their place.
TEST_F(Form6Test, TheWindowsAltKeysComeBeforeTheMenuLetters)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    QMainWindow frame;
    frame.menuBar()->setNativeMenuBar(false);
    frame.menuBar()->addMenu(QStringLiteral("&Awards"))->addAction(QStringLiteral("DXCC"));
    auto *area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    w = new Form6(g, filter, queues, presence, std::make_unique<TestServices>(services()));
    area->addSubWindow(w);
    frame.show();
    w->show();
    Form6 &f = *w;
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    f.selectRow(0);
    f.grid()->setFocus();
    setUpRotor(f, 0);
    struct Case
    {
        Qt::Key key;
        QString call;
    };
    for (const Case &c : {Case{Qt::Key_O, QStringLiteral("TurnRotor(1,10)")},
                          Case{Qt::Key_A, QStringLiteral("TurnRotor(1,190)")},
                          Case{Qt::Key_S, QStringLiteral("WebOperations(0)")}}) {
        calls.clear();
        QTest::keyClick(f.grid(), c.key, Qt::AltModifier);
        QWidget *popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr) << c.key;
        if (popup)
            popup->close();
        EXPECT_EQ(calls, QStringList{c.call}) << c.key;
    }
    EXPECT_TRUE(f.webStopped());
}

namespace {

// The Watch place chosen by its shortcut-bar item, or by the choice of the
// bar's menu when the bar has no room for the button; its watch box.
QTextEdit *ChooseWatchPlace(Form6 &f)
{
    f.execute(1035); // the side bar
    auto *item = f.findChild<QToolButton *>(QStringLiteral("ShortcutItem408"));
    if (!item)
        return nullptr;
    if (item->isVisible())
        QTest::mouseClick(item, Qt::LeftButton);
    else
        f.shortcutBar().runCommand(408);
    auto *box = f.findChild<QTextEdit *>(QStringLiteral("Text1"));
    return box && box->isVisible() ? box : nullptr;
}

} // namespace

// Choosing the Watch place by its shortcut-bar item puts the keyboard into
// the watch box; the window's Alt keys typed there act and leave no letter
// in the box, while plain typing still enters it.
TEST_F(Form6Test, TheWatchBoxTakesTheKeyboardAndNoAltLetters)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    Form6 &f = open();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTextEdit *box = ChooseWatchPlace(f);
    ASSERT_TRUE(box);
    EXPECT_EQ(QApplication::focusWidget(), box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(f.hold());
    QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(f.hold());
    QTest::keyClick(box, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(box->toPlainText(), QString());
    QTest::keyClicks(box, QStringLiteral("k1ab"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("K1AB"));
}

// Tab leaves the watch box for the next control; it is no character of the
// calls watched.
TEST_F(Form6Test, TabLeavesTheWatchBox)
{
    Form6 &f = open();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTextEdit *box = ChooseWatchPlace(f);
    ASSERT_TRUE(box);
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000));
    QTest::keyClicks(box, QStringLiteral("k1ab"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }, 5000));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("K1AB"));
}

// Test Response reached from the keyboard takes Enter as it takes Space:
// with nothing ticked it says so, with Popup ticked the test pop-up waits.
// Enter on the Watch option presses nothing.
TEST_F(Form6Test, EnterOnAFocusedTestResponseTestsTheResponses)
{
    Form6 &f = open();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(ChooseWatchPlace(f));
    WatchPanel &watch = *f.watchPanel();
    const auto enterOn = [](QWidget *w) {
        w->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 5000));
        QTest::keyClick(w, Qt::Key_Return);
    };
    watch.watchOption()->click();
    ASSERT_TRUE(watch.testButton()->isEnabled());
    messages.clear();
    enterOn(watch.watchOption());
    EXPECT_TRUE(messages.isEmpty());
    enterOn(watch.testButton());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Watch Response not specified.")});
    watch.responseBox(1)->click();
    enterOn(watch.testButton());
    EXPECT_TRUE(queues.popups().endsWith(QStringLiteral("|Watch:|Test|")))
        << queues.popups().toStdString();
    EXPECT_EQ(messages.size(), 1);
}

// Outside the grid, Delete and Space belong to the box being typed in
// whatever modifier goes with them: Ctrl+Delete there deletes a word, not
// the selected spot, and Ctrl+Space tunes nothing.
TEST_F(Form6Test, DeleteAndSpaceWithModifiersInABoxLeaveTheSpotAndTheRadio)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    QList<qint32> tuned;
    TestServices s = services();
    s.on.radio.setFrequencyDirect = [&tuned](qint32 frequency) { tuned << frequency; };
    Form6 &f = open(s);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTextEdit *box = ChooseWatchPlace(f);
    ASSERT_TRUE(box);
    ASSERT_EQ(f.model()->rowCount(), 1);
    f.grid()->selectRow(0);
    ASSERT_EQ(f.currentRow(), 0);
    const Qt::KeyboardModifiers modifiers[] = {Qt::ControlModifier, Qt::AltModifier,
                                               Qt::ControlModifier | Qt::ShiftModifier};
    for (const Qt::KeyboardModifiers m : modifiers) {
        SCOPED_TRACE(int(m));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space, m);
        EXPECT_TRUE(tuned.isEmpty());
        QTest::keyClick(box, Qt::Key_Delete, m);
        EXPECT_EQ(f.model()->rowCount(), 1);
        EXPECT_EQ(stored(QStringLiteral("foldername")).value(0), QStringLiteral("Inbox"));
    }
    // In the grid the same keys act.
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(tuned.size(), 1);
    QTest::keyClick(f.grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.model()->rowCount(), 0);
}
