#include "main/awards/dxccgrid.h"
#include "main/awards/dxccsummary.h"
#include "main/awards/dxccsummarywindow.h"
#include "main/awards/entitystats.h"
#include "main/awards/summarysheets.h"
#include "main/awards/tests/fixture.h"
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/printing/previewpane.h"
#include "main/printing/printsurface.h"
#include "testsupport/doubleclick.h"
#include "testsupport/headingclick.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace velorin::awards;
using namespace velorin::awards::testing;

namespace {

// The services as a test sets them; an unset one does nothing.
struct TestForm54Services final : Form54Services
{
    struct
    {
        std::function<void(const AwardContactsRequest &request)> showContacts;
        std::function<void(const QString &call, const QString &filter)> showCall;
        std::function<void(const QString &prefix)> editEntity;
        std::function<void(const QString &text)> inform;
    } on;
    void showContacts(const AwardContactsRequest &request) override
    {
        Call(on.showContacts, request);
    }
    void showCall(const QString &call, const QString &filter) override
    {
        Call(on.showCall, call, filter);
    }
    void editEntity(const QString &prefix) override { Call(on.editEntity, prefix); }
    void inform(const QString &text) override { Call(on.inform, text); }
};

} // namespace

namespace {

Qso StatsQso(const char *call, int dxcc, const char *band, const char *mode, const QVariant &sent,
             const QVariant &received, const QString &log = QStringLiteral("Main"))
{
    Qso q = QslContact(dxcc, band, mode, sent, received, log);
    q.call = QLatin1String(call);
    return q;
}

struct StatsFixture : AwardFixture
{
    StatsFixture()
    {
        BandPlanExec(*this, QStringLiteral("UPDATE prefixes SET use = 1 WHERE deleted = 0"));
        addContact(StatsQso("K1ABC", 291, "20M", "CW", "Y", "Y"));
        addContact(StatsQso("K1ABC", 291, "20M", "CW", "N", "N"));
        addContact(StatsQso("W2XYZ", 291, "40M", "USB", "Y", "N"));
        addContact(StatsQso("W3AAA", 291, "40M", "SSB", "Y", QVariant()));
        addContact(StatsQso("W4BBB", 291, "40M", "SSB", "Y", "  "));
        addContact(StatsQso("W5CCC", 291, "15M", "SSTV", "Y", "N"));
        addContact(StatsQso("VE3X", 1, "20M", "FT8", "y", "y"));
        addContact(StatsQso("G4A", 223, "10M", "CW", "N", "Y", QStringLiteral("Other")));
        Qso sat = StatsQso("G4B", 223, "2M", "SSB", "Y", "Y");
        sat.satellite = QStringLiteral("AO-7");
        addContact(sat);
    }

    EntityStatsRequest request(const QString &band = QStringLiteral("All"),
                               const QString &mode = QStringLiteral("Mixed"))
    {
        EntityStatsRequest r;
        r.logbookPath = logbook;
        r.bandPlanPath = bandPlan;
        r.band = band;
        r.mode = mode;
        r.scope = LogScope::current(QStringLiteral("Main"));
        r.modes.cw = {"CW"};
        r.modes.phone = {"USB", "SSB"};
        r.modes.rtty = {"RTTY", "FT8"};
        return r;
    }

    // The station logs into the fixture's log "Main".
    void logInto(velorin::Globals &g) const
    {
        g.Log.setPath(logbook);
        g.BandPlanDb = bandPlan;
        g.Log.setLogName(QStringLiteral("Main"));
    }

    // "dxcc:worked/pending/confirmed" of the grid as ordered by name.
    QStringList grid(const QString &status = QStringLiteral("All"), bool deleted = false)
    {
        QStringList out;
        const auto rows = ReadEntityStats(bandPlan, false, deleted, status, {}, nullptr);
        for (const EntityStatsRow &r : rows.value_or(QList<EntityStatsRow>{}))
            out << QStringLiteral("%1:%2/%3/%4")
                       .arg(r.dxcc)
                       .arg(r.worked)
                       .arg(r.pending)
                       .arg(r.confirmed);
        return out;
    }
};

// The grid shown, once its first count is done.
bool ShownAndCounted(Form54 &w, QSignalSpy &rebuilt)
{
    w.show();
    return QTest::qWaitForWindowExposed(&w) && rebuilt.wait(5000);
}

// The grid over the fixture's log, every entity added so far in use.
struct FixtureGrid
{
    explicit FixtureGrid(StatsFixture &f)
    {
        BandPlanExec(f, QStringLiteral("UPDATE prefixes SET use = 1 WHERE deleted = 0"));
        f.logInto(g);
        w = std::make_unique<Form54>(g, std::make_unique<TestForm54Services>());
    }
    // Shown, and its first count done.
    bool counted()
    {
        QSignalSpy rebuilt(w.get(), &Form54::rebuilt);
        return ShownAndCounted(*w, rebuilt);
    }

    velorin::Globals g;
    std::unique_ptr<Form54> w;
};

} // namespace

TEST(EntityStats, RebuildPerBandModeAndScope)
{
    StatsFixture f;
    struct Case
    {
        const char *band;
        const char *mode;
        bool allLogs;
        QStringList rows; // Canada, England, Japan, United States
        const char *totals;
    } cases[] = {
        {"All", "Mixed", false, {"1:1/0/1", "223:1/0/1", "339:0/0/0", "291:5/2/1"}, "7/2/3"},
        {"20M", "CW", false, {"1:0/0/0", "223:0/0/0", "339:0/0/0", "291:2/0/1"}, "2/0/1"},
        {"40m", "phone", false, {"1:0/0/0", "223:0/0/0", "339:0/0/0", "291:3/2/0"}, "3/2/0"},
        {"Satellite", "Mixed", false, {"1:0/0/0", "223:1/0/1", "339:0/0/0", "291:0/0/0"}, "1/0/1"},
        {"All", "RTTY", false, {"1:1/0/1", "223:0/0/0", "339:0/0/0", "291:0/0/0"}, "1/0/1"},
        {"All", "Mixed", true, {"1:1/0/1", "223:2/0/2", "339:0/0/0", "291:5/2/1"}, "8/2/4"},
    };
    for (const Case &c : cases) {
        EntityStatsRequest r = f.request(QLatin1String(c.band), QLatin1String(c.mode));
        if (c.allLogs)
            r.scope = LogScope::all(QStringLiteral("Main|Other|"), QStringLiteral("Main"));
        QString error;
        const auto totals = RebuildEntityStats(r, &error);
        ASSERT_TRUE(totals) << error.toStdString();
        EXPECT_EQ(f.grid(), c.rows) << c.band << " " << c.mode;
        EXPECT_EQ(QStringLiteral("%1/%2/%3")
                      .arg(totals->worked)
                      .arg(totals->pending)
                      .arg(totals->confirmed),
                  QLatin1String(c.totals))
            << c.band << " " << c.mode;
    }
    // A group without modes matches nothing; a damaged stats table is made anew.
    EntityStatsRequest empty = f.request(QStringLiteral("All"), QStringLiteral("CW"));
    empty.modes.cw.clear();
    ASSERT_TRUE(RebuildEntityStats(empty, nullptr));
    EXPECT_EQ(f.grid(QStringLiteral("Worked")), QStringList{});
    BandPlanExec(f, QStringLiteral("DROP TABLE stats"));
    EXPECT_TRUE(RebuildEntityStats(f.request(), nullptr));
    BandPlanExec(f, QStringLiteral("DROP TABLE stats"));
    BandPlanExec(f, QStringLiteral("CREATE TABLE stats (country TEXT, dxcc INTEGER, total TEXT)"));
    ASSERT_TRUE(RebuildEntityStats(f.request(), nullptr));
    EXPECT_EQ(f.grid().size(), 4);
    EntityStatsRequest broken = f.request();
    broken.logbookPath = QStringLiteral("/nonexistent/Logbook.db");
    QString error;
    EXPECT_FALSE(RebuildEntityStats(broken, &error));
    EXPECT_EQ(f.grid().size(), 4) << "a failed rebuild leaves the table as it was";
}

TEST(EntityStats, StatusFiltersListsAndOrders)
{
    StatsFixture f;
    ASSERT_TRUE(RebuildEntityStats(f.request(), nullptr));
    struct Case
    {
        const char *status;
        QStringList dxcc;
    } cases[] = {
        {"All", {"1", "223", "339", "291"}},
        {"confirmed", {"1", "223", "291"}},
        {"Needed", {"339"}},
        {"Pending", {}},
        {"Not Pending", {}},
        {"Worked", {"1", "223", "291"}},
        {"Not Worked", {"339"}},
        {"anything", {"1", "223", "339", "291"}},
    };
    for (const Case &c : cases) {
        QStringList got;
        for (const QString &row : f.grid(QLatin1String(c.status)))
            got << row.section(QLatin1Char(':'), 0, 0);
        EXPECT_EQ(got, c.dxcc) << c.status;
    }
    const auto byWorked =
        ReadEntityStats(f.bandPlan, false, false, {}, EntityStatsOrder(3, false), nullptr);
    EXPECT_EQ(byWorked->first().dxcc, 291);
    EXPECT_EQ(byWorked->at(1).dxcc, 1) << "ties by entity name";
    EXPECT_EQ(byWorked->at(2).dxcc, 223);
    EXPECT_EQ(EntityStatsOrder(0, true), QStringLiteral("prefixes.master_prefix ASC"));
    // The deleted list counts the deleted entity alone.
    EntityStatsRequest deleted = f.request();
    deleted.list = EntityListForm::Deleted;
    ASSERT_TRUE(RebuildEntityStats(deleted, nullptr));
    EXPECT_EQ(f.grid(QStringLiteral("All"), true), QStringList{"7:0/0/0"});
    // Calls: a card sent and none received, "N" or blank, brings the call in;
    // a missing mark does not.
    const auto calls =
        EntityStatsCalls(f.logbook, 291, 2, QStringLiteral("All"), QStringLiteral("Mixed"),
                         f.request().modes, LogScope::current(QStringLiteral("Main")), nullptr);
    EXPECT_EQ(*calls, (QStringList{"W2XYZ", "W4BBB"}));
    EXPECT_EQ(*EntityStatsCalls(f.logbook, 291, 1, QStringLiteral("20M"), QStringLiteral("CW"),
                                f.request().modes, LogScope::current(QStringLiteral("Main")),
                                nullptr),
              QStringList{"K1ABC"});
}

TEST(Form54, FirstCountCallsListEditorAndPrint)
{
    StatsFixture f;
    velorin::testing::TempFolder folder;
    velorin::Globals g;
    g.Log.setPath(f.logbook);
    g.BandPlanDb = f.bandPlan;
    g.Log.setLogName(QStringLiteral("Main"));
    g.MyCall = QStringLiteral("W1AW");
    QList<AwardContactsRequest> requests;
    QStringList calls, edited;
    auto s = std::make_unique<TestForm54Services>();
    s->on.showContacts = [&](const AwardContactsRequest &r) { requests << r; };
    s->on.showCall = [&](const QString &c, const QString &filter) { calls << c + ' ' + filter; };
    s->on.editEntity = [&](const QString &p) { edited << p; };
    Form54 w(g, std::move(s));
    QSignalSpy rebuilt(&w, &Form54::rebuilt);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(rebuilt.wait(5000)) << "the first tick counts";
    EXPECT_FALSE(w.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive())
        << "nothing more to wait for";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DXCC Entity Status Grid: All Mixed"));
    // The bottom row from the right: Deleted, All Logs, Refresh, Status, Mode, Band.
    const QWidget *row[] = {
        w.deletedBox(), w.allLogsBox(), w.findChild<QWidget *>(QStringLiteral("Command2")),
        w.statusBox(),  w.modeBox(),    w.bandBox()};
    for (int i = 1; i < 6; ++i)
        EXPECT_LT(row[i]->x(), row[i - 1]->x()) << i;
    EXPECT_LE(w.deletedBox()->geometry().right(), w.width());
    EXPECT_EQ(w.panel(1), QStringLiteral("4 Entities Found"));
    EXPECT_EQ(w.panel(2), QStringLiteral("W: 7"));
    EXPECT_EQ(w.panel(3), QStringLiteral("P: 2"));
    EXPECT_EQ(w.panel(4), QStringLiteral("C: 3"));

    // Header directions: Prefix starts descending, the others ascending.
    EXPECT_FALSE(w.direction(0));
    w.HeaderClick(0);
    EXPECT_EQ(w.model()->rows().first().prefix, QStringLiteral("VE"));
    w.HeaderClick(3);
    EXPECT_EQ(w.model()->rows().last().dxcc, 291);
    w.HeaderClick(3);
    EXPECT_EQ(w.model()->rows().first().dxcc, 291);
    w.Form_Activate();
    EXPECT_TRUE(w.direction(3));
    EXPECT_TRUE(w.direction(0)) << "Prefix keeps its alternation";

    // The calls behind United States' pending count, then All and one call.
    w.statusBox()->setCurrentText(QStringLiteral("All"));
    w.HeaderClick(1);
    w.HeaderClick(1); // descending: United States first
    w.grid()->setCurrentIndex(w.model()->index(0, 4));
    w.CellButton(4);
    ASSERT_TRUE(w.callsList()->isVisible());
    EXPECT_EQ(w.callsList()->count(), 3) << "All, W2XYZ, W4BBB";
    EXPECT_EQ(w.callsList()->item(0)->text(), QStringLiteral("All"));
    g.focus().setCall(QString());
    w.List1_Click(0);
    EXPECT_FALSE(w.callsList()->isVisible());
    EXPECT_EQ(g.focus().call(), QStringLiteral("W2XYZ")) << "the first call stands for the entity";
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].dxcc, 291);
    EXPECT_EQ(requests[0].qslFilter, 2);
    EXPECT_EQ(requests[0].filter, QStringLiteral("All,Mixed"));
    w.CellButton(4);
    w.List1_Click(1);
    EXPECT_EQ(calls, QStringList{"W2XYZ All,Mixed"}) << "the call on the band and mode counted";
    // A click below the last row is a click in the grid: the list closes.
    w.grid()->setCurrentIndex(w.model()->index(0, 4));
    w.CellButton(4);
    ASSERT_TRUE(w.callsList()->isVisible());
    const int below = w.grid()->verticalHeader()->length() + 4;
    ASSERT_LT(below, w.grid()->viewport()->height());
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, QPoint(20, below));
    EXPECT_FALSE(w.callsList()->isVisible());
    // The cell's button pressed with the mouse opens it again: with the left
    // button only, a right click being the grid's menu.
    const QRect cell = w.grid()->visualRect(w.model()->index(0, 4));
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(w.grid()->viewport(), other, {},
                          QPoint(cell.right() - 3, cell.center().y()));
        EXPECT_FALSE(w.callsList()->isVisible()) << int(other);
        for (QMenu *menu : w.findChildren<QMenu *>())
            menu->hide();
    }
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() - 3, cell.center().y()));
    EXPECT_TRUE(w.callsList()->isVisible());
    w.callsList()->hide();
    // So is a click on a heading.
    // The column's heading last: its click sorts the rows.
    for (QHeaderView *heading : {w.grid()->verticalHeader(), w.grid()->horizontalHeader()}) {
        w.grid()->setCurrentIndex(w.model()->index(0, 4));
        w.CellButton(4);
        ASSERT_TRUE(w.callsList()->isVisible());
        velorin::testing::ClickHeading(*heading, 0);
        EXPECT_FALSE(w.callsList()->isVisible()) << int(heading->orientation());
    }
    int us = 0;
    while (us < w.model()->rows().size() && w.model()->rows().at(us).dxcc != 291)
        ++us;
    w.grid()->setCurrentIndex(w.model()->index(us, 4));
    // The list reached with the keys: an arrow key takes the call moved to.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.CellButton(4);
    ASSERT_TRUE(w.callsList()->isVisible());
    w.callsList()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.callsList()->hasFocus(); }, 5000));
    EXPECT_TRUE(w.callsList()->isVisible()) << "the focus alone takes nothing";
    ASSERT_EQ(w.callsList()->currentRow(), 0);
    QTest::keyClick(w.callsList(), Qt::Key_Down);
    EXPECT_FALSE(w.callsList()->isVisible());
    EXPECT_EQ(calls, (QStringList{"W2XYZ All,Mixed", "W2XYZ All,Mixed"}));
    // Japan has no contacts: its list stays hidden.
    w.grid()->setCurrentIndex(w.model()->index(1, 3));
    ASSERT_EQ(w.model()->rows().at(1).dxcc, 339);
    w.CellButton(3);
    EXPECT_FALSE(w.callsList()->isVisible());
    w.EditEntity();
    EXPECT_EQ(edited, QStringList{"JA"});

    // Band and mode take effect at the next rebuild.
    w.bandBox()->setCurrentText(QStringLiteral("20M"));
    w.modeBox()->setCurrentText(QStringLiteral("CW"));
    w.HeaderClick(1);
    EXPECT_EQ(w.panel(2), QStringLiteral("W: 7"));
    w.Command2_Click();
    // The rebuild runs off the window thread: the window's own pointer shows
    // it working, and the rest of the program keeps its plain pointer.
    EXPECT_EQ(w.cursor().shape(), Qt::BusyCursor);
    EXPECT_FALSE(QApplication::overrideCursor());
    ASSERT_TRUE(rebuilt.wait(5000));
    // A rebuild asked for meanwhile runs after it; the last one ends plain.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.cursor().shape() == Qt::ArrowCursor; }, 5000))
        << "the window's pointer is plain again";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DXCC Entity Status Grid: 20M CW"));
    EXPECT_EQ(w.panel(2), QStringLiteral("W: 2"));

    // The print preview and its footer title.
    w.Printme54();
    ASSERT_TRUE(w.printout());
    velorin::printing::PrintSurface *prt = w.printout()->surface();
    EXPECT_EQ(prt->FindText(QStringLiteral("20M CW DXCC Status for W1AW")), 1);
    EXPECT_GE(prt->FindText(QStringLiteral("20M CW DXCC Status (Main Log)")), 1);
    EXPECT_TRUE(prt->SavePdf(folder.file(QStringLiteral("grid.pdf"))));
    w.allLogsBox()->click();
    ASSERT_TRUE(rebuilt.wait(5000));
    w.bandBox()->setCurrentText(QStringLiteral("All"));
    w.Printme54();
    EXPECT_GE(w.printout()->surface()->FindText(QStringLiteral("All Bands CW DXCC Status (All "
                                                               "Logs)")),
              1);
    w.printout()->window()->close();
    w.close();
    EXPECT_TRUE(g.AwardLayouts.entityStatusAll());
}

// Names sort as the operator reads them, "DPR of Korea" after "Denmark",
// when the grid opens and when its name heading is clicked either way.
// The middle and right buttons take no call from the calls list and leave
// its selection as it was.
TEST(Form54, OnlyTheLeftButtonTakesACallFromTheList)
{
    StatsFixture f;
    FixtureGrid shown(f);
    ASSERT_TRUE(shown.counted());
    Form54 &w = *shown.w;
    w.statusBox()->setCurrentText(QStringLiteral("All"));
    w.HeaderClick(1);
    w.HeaderClick(1); // descending: United States first
    w.grid()->setCurrentIndex(w.model()->index(0, 4));
    w.CellButton(4);
    QListWidget *list = w.callsList();
    ASSERT_TRUE(list->isVisible());
    ASSERT_GE(list->count(), 2);
    const QString focus = shown.g.focus().call();
    EXPECT_TRUE(OtherButtonsLeaveTheList(*list, 1));
    EXPECT_EQ(shown.g.focus().call(), focus);
    w.close();
}

TEST(Form54, NamesSortWithoutRegardToLetterCase)
{
    StatsFixture f;
    f.addEntity(344, QStringLiteral("P5"), QStringLiteral("DPR of Korea"));
    f.addEntity(221, QStringLiteral("OZ"), QStringLiteral("Denmark"));
    FixtureGrid shown(f);
    ASSERT_TRUE(shown.counted());
    Form54 &w = *shown.w;
    const auto names = [&] {
        QStringList v;
        for (const EntityStatsRow &r : w.model()->rows())
            v << r.country;
        return v;
    };
    const auto place = [&](const char *name) { return names().indexOf(QLatin1String(name)); };
    EXPECT_EQ(place("DPR of Korea"), place("Denmark") + 1) << names().join('|').toStdString();
    velorin::testing::ClickHeading(*w.grid()->horizontalHeader(), 1);
    EXPECT_EQ(place("DPR of Korea"), place("Denmark") + 1) << names().join('|').toStdString();
    velorin::testing::ClickHeading(*w.grid()->horizontalHeader(), 1);
    EXPECT_EQ(place("DPR of Korea") + 1, place("Denmark")) << names().join('|').toStdString();
    w.close();
}

// The bottom row sits half of what the title bar is taller than 19 pixels
// nearer the status bar; a window of 3000 twips or less keeps it where it is.
// The counts run off the window thread while the boxes stay usable: a Band
// chosen meanwhile is not what they were counted for, and the caption
// names the band they were.
TEST(Form54, TheCaptionNamesTheBandTheCountsAreFor)
{
    StatsFixture f;
    velorin::Globals g;
    f.logInto(g);
    Form54 w(g, std::make_unique<TestForm54Services>());
    QSignalSpy rebuilt(&w, &Form54::rebuilt);
    ASSERT_TRUE(ShownAndCounted(w, rebuilt)) << "the first count";
    rebuilt.clear();
    auto *refresh = w.findChild<QPushButton *>(QStringLiteral("Command2"));
    ASSERT_NE(refresh, nullptr);
    // Refresh by its key, then the next band by the arrow key, before the
    // count's end reaches the window.
    QTest::keyClick(refresh, Qt::Key_Space);
    QTest::keyClick(w.bandBox(), Qt::Key_Down);
    ASSERT_EQ(w.bandBox()->currentText(), QStringLiteral("160M"));
    ASSERT_TRUE(rebuilt.wait(5000));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DXCC Entity Status Grid: All Mixed"));
    EXPECT_EQ(w.panel(2), QStringLiteral("W: 7")) << "counted on every band";
    // The next count is for the band the box shows.
    QTest::keyClick(refresh, Qt::Key_Space);
    ASSERT_TRUE(rebuilt.wait(5000));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DXCC Entity Status Grid: 160M Mixed"));
    EXPECT_EQ(w.panel(2), QStringLiteral("W: 0"));
    // Refresh reached from the keyboard takes Enter as it takes Space.
    rebuilt.clear();
    w.activateWindow();
    refresh->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([refresh] { return refresh->hasFocus(); }, 5000));
    QTest::keyClick(refresh, Qt::Key_Return);
    EXPECT_TRUE(rebuilt.count() > 0 || rebuilt.wait(5000));
}

TEST(Form54, AFailedCountKeepsTheCaptionAndTotalsOfTheCountsShown)
{
    StatsFixture f;
    velorin::Globals g;
    f.logInto(g);
    QStringList informed;
    auto s = std::make_unique<TestForm54Services>();
    s->on.inform = [&](const QString &text) { informed << text; };
    Form54 w(g, std::move(s));
    QSignalSpy rebuilt(&w, &Form54::rebuilt);
    ASSERT_TRUE(ShownAndCounted(w, rebuilt)) << "the first count";
    rebuilt.clear();
    const QString caption = w.windowTitle();
    QStringList panels;
    for (int p = 1; p <= 4; ++p)
        panels << w.panel(p);
    // The logbook goes away; Refresh on another band cannot count.
    g.Log.setPath(f.logbook + QStringLiteral(".gone"));
    QTest::keyClick(w.bandBox(), Qt::Key_Down);
    QTest::keyClick(w.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::Key_Space);
    ASSERT_TRUE(rebuilt.wait(5000));
    ASSERT_EQ(informed.size(), 1);
    EXPECT_EQ(w.windowTitle(), caption);
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(w.panel(p), panels.at(p - 1)) << p;
}

TEST(Form54, BottomRowFollowsTheTallerTitleBar)
{
    StatsFixture f;
    const struct
    {
        qint16 captionDelta;
        int height;  // pixels
        int lowered; // pixels below the row of a 19-pixel title bar
    } cases[] = {{0, 420, 0}, {90, 420, 3}, {150, 420, 5}, {-30, 420, -1}, {150, 190, 0}};
    int base = -1;
    for (const auto &c : cases) {
        velorin::Globals g;
        g.Log.setPath(f.logbook);
        g.BandPlanDb = f.bandPlan;
        g.Log.setLogName(QStringLiteral("Main"));
        g.CaptionHeightDelta = c.captionDelta;
        Form54 w(g, std::make_unique<TestForm54Services>());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const int shown = w.deletedBox()->y();
        w.resize(640, c.height);
        ASSERT_TRUE(velorin::testing::DrainPostedEvents()); // the layout the resize asked for
        ASSERT_EQ(w.height(), c.height);
        const int y = w.deletedBox()->y();
        if (c.captionDelta == 0)
            base = y;
        if (c.height * 15 > 3000) {
            EXPECT_EQ(y, base + c.lowered) << c.captionDelta;
            // The boxes and their labels follow the row.
            EXPECT_EQ(w.allLogsBox()->y(), y);
            EXPECT_EQ(w.bandBox()->y(), y + 2);
        } else {
            EXPECT_EQ(y, shown) << "the row stays where it was";
        }
        w.close();
    }
}

// A letter pressed in the grid goes to the first entity of that initial,
// in either case; a digit moves nothing.
TEST(Form54, OnlyALetterKeyMovesTheGrid)
{
    StatsFixture f;
    f.addEntity(180, QStringLiteral("SV/A"), QStringLiteral("mount Athos"));
    BandPlanExec(f, QStringLiteral("UPDATE prefixes SET use = 1 WHERE deleted = 0"));
    velorin::Globals g;
    UseFixtureDatabases(g, f);
    Form54 w(g, std::make_unique<TestForm54Services>());
    QSignalSpy rebuilt(&w, &Form54::rebuilt);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(rebuilt.wait(5000));
    QTableView *grid = w.grid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 5000));
    const auto rowOf = [&](int dxcc) {
        for (int r = 0; r < w.model()->rowCount(); ++r)
            if (w.model()->rows().at(r).dxcc == dxcc)
                return r;
        return -1;
    };
    const int canada = rowOf(1), japan = rowOf(339), athos = rowOf(180);
    ASSERT_GE(canada, 0);
    ASSERT_GE(japan, 0);
    ASSERT_GE(athos, 0);
    // "3" would take the view's type-ahead to Japan's 339.
    const struct
    {
        int column;
        Qt::Key key;
        int row; // where the grid stands afterwards
    } cases[] = {{2, Qt::Key_3, canada}, {0, Qt::Key_J, japan}, {1, Qt::Key_M, athos}};
    for (const auto &c : cases) {
        grid->setCurrentIndex(w.model()->index(canada, c.column));
        QTest::keyClick(grid, c.key);
        EXPECT_EQ(grid->currentIndex().row(), c.row)
            << QKeySequence(c.key).toString().toStdString();
    }
    w.close();
}

// The calls list opens below its cell; the grid scrolled either way moves
// the cell from under it, and the list closes.
TEST(Form54, ScrollingEitherWayClosesTheCallsList)
{
    StatsFixture f;
    for (int i = 0; i < 30; ++i)
        f.addEntity(400 + i, QStringLiteral("X%1").arg(i), QStringLiteral("Zone %1").arg(i));
    FixtureGrid shown(f);
    ASSERT_TRUE(shown.counted());
    Form54 &w = *shown.w;
    w.resize(300, 300);
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    QTableView *grid = w.grid();
    int us = 0;
    while (us < w.model()->rowCount() && w.model()->rows().at(us).dxcc != 291)
        ++us;
    ASSERT_LT(us, w.model()->rowCount());
    const struct
    {
        Qt::Orientation orientation;
        QPoint wheel; // the wheel's turn, as a mouse or a touch pad gives it
    } cases[] = {{Qt::Vertical, {0, -120}}, {Qt::Horizontal, {-120, 0}}};
    for (const auto &c : cases) {
        QScrollBar *bar =
            c.orientation == Qt::Vertical ? grid->verticalScrollBar() : grid->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << int(c.orientation);
        grid->verticalScrollBar()->setValue(0);
        grid->horizontalScrollBar()->setValue(0);
        grid->setCurrentIndex(w.model()->index(us, 4));
        w.CellButton(4);
        ASSERT_TRUE(w.callsList()->isVisible()) << int(c.orientation);
        const QPoint at = grid->viewport()->rect().center();
        QWheelEvent turn(at, grid->viewport()->mapToGlobal(at), QPoint(), c.wheel, Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &turn);
        ASSERT_GT(bar->value(), 0) << int(c.orientation);
        EXPECT_FALSE(w.callsList()->isVisible()) << int(c.orientation);
    }
    w.close();
}

TEST(PendingRule, GridSummaryAndZoneCountAgreeWhateverTheLetterCase)
{
    // Each way of leaving the received card, one contact per zone: a card
    // sent and none received is pending in any letter case, "N" or blank;
    // a missing mark, a confirmed card or none sent is not.
    AwardFixture f;
    BandPlanExec(f, QStringLiteral("UPDATE prefixes SET use = 1 WHERE deleted = 0"));
    struct Case
    {
        int dxcc;
        const char *zone;
        QVariant sent, received;
        bool pending;
    } cases[] = {
        {291, "5", QStringLiteral("Y"), QStringLiteral("N"), true},
        {1, "4", QStringLiteral("y"), QStringLiteral("n"), true},
        {223, "14", QStringLiteral("Y"), QVariant(), false},
        {339, "25", QStringLiteral("y"), QStringLiteral(""), true},
        {223, "33", QStringLiteral("Y"), QStringLiteral("  "), true},
        {291, "6", QStringLiteral("y"), QStringLiteral("y"), false},
        {1, "7", QStringLiteral("n"), QStringLiteral("n"), false},
        {339, "8", QVariant(), QVariant(), false},
    };
    int contacts = 0;
    QSet<int> entities;
    for (const Case &c : cases) {
        Qso q = StatsQso("K1ABC", c.dxcc, "20M", "CW", c.sent, c.received);
        q.cqzone = QLatin1String(c.zone);
        f.addContact(q);
        if (c.pending) {
            ++contacts;
            entities << c.dxcc;
        }
    }
    // 291 is confirmed: the summary counts the other three entities.
    entities.remove(291);
    const LogScope scope = LogScope::current(QStringLiteral("Main"));
    WazModes modes;
    modes.cw = {"CW"};

    EntityStatsRequest r;
    r.logbookPath = f.logbook;
    r.bandPlanPath = f.bandPlan;
    r.band = QStringLiteral("All");
    r.mode = QStringLiteral("Mixed");
    r.scope = scope;
    r.modes = modes;
    QString error;
    const auto grid = RebuildEntityStats(r, &error);
    ASSERT_TRUE(grid) << error.toStdString();
    EXPECT_EQ(grid->pending, contacts) << "Entity Grid";
    EXPECT_EQ(EntityStatsCalls(f.logbook, 223, 2, QStringLiteral("All"), QStringLiteral("Mixed"),
                               modes, scope, nullptr)
                  .value_or(QStringList{}),
              QStringList{QStringLiteral("K1ABC")});

    DxccSummaryInput in;
    in.logbookPath = f.logbook;
    in.bandPlanPath = f.bandPlan;
    in.award = QStringLiteral("Mixed");
    in.scope = scope;
    in.modes = modes;
    in.total = 4;
    const auto summary = CountDxccSummary(in, &error);
    ASSERT_TRUE(summary) << error.toStdString();
    EXPECT_EQ(summary->pending, QVector<int>{int(entities.size())}) << "DXCC Summary";

    const auto zones = CountWazZones(f.logbook, QStringLiteral("Mixed"), modes, scope, &error);
    ASSERT_TRUE(zones) << error.toStdString();
    EXPECT_EQ(zones->pending, QVector<int>{contacts}) << "WAZ count"; // one zone each
}

// A log from another writer holds every received mark ADIF knows. Only a
// card sent ("Y", any case) and none back ("N", any case, or blank) is
// pending; a missing mark, "R", "I" and "V" are not. The grid counts
// contacts, the summary's sheets entities: here one contact each.
TEST(PendingRule, TheAwardWindowsTallyOnlyCardsOnTheirWay)
{
    AwardFixture f;
    constexpr int FirstMarkEntity = 500; // one entity of its own per mark
    struct Mark
    {
        QVariant sent, received;
        bool pending;
    } const marks[] = {
        {QStringLiteral("Y"), QStringLiteral("R"), false},
        {QStringLiteral("Y"), QStringLiteral("V"), false},
        {QStringLiteral("Y"), QStringLiteral("I"), false},
        {QStringLiteral("Y"), QVariant(), false},
        {QStringLiteral("Y"), QStringLiteral("N"), true},
        {QStringLiteral("Y"), QStringLiteral("n"), true},
        {QStringLiteral("Y"), QStringLiteral(" "), true},
        {QStringLiteral("y"), QStringLiteral("N"), true},
    };
    int pending = 0;
    for (int i = 0; i < int(std::size(marks)); ++i) {
        const int dxcc = FirstMarkEntity + i;
        f.addEntity(dxcc, QStringLiteral("X%1").arg(i), QStringLiteral("Entity %1").arg(i));
        f.addContact(StatsQso("K1ABC", dxcc, "20M", "CW", marks[i].sent, marks[i].received));
        pending += marks[i].pending;
    }
    BandPlanExec(f, QStringLiteral("UPDATE prefixes SET use = 1 WHERE deleted = 0"));
    velorin::Globals g;
    UseFixtureDatabases(g, f);

    {
        Form54 grid(g, std::make_unique<TestForm54Services>());
        QSignalSpy rebuilt(&grid, &Form54::rebuilt);
        grid.show();
        ASSERT_TRUE(rebuilt.wait(5000));
        EXPECT_EQ(grid.panel(3), QStringLiteral("P: %1").arg(pending)) << "Entity Grid";
        for (const EntityStatsRow &r : grid.model()->rows())
            if (r.dxcc >= FirstMarkEntity && r.dxcc < FirstMarkEntity + int(std::size(marks)))
                EXPECT_EQ(r.pending, marks[r.dxcc - FirstMarkEntity].pending ? 1 : 0) << r.dxcc;
    }
    TestInform<Form27Services> s;
    Form27 summary(g, s.copy());
    summary.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&summary));
    EXPECT_EQ(summary.sheets().cellText(3, 2), QStringLiteral(" %1").arg(pending))
        << "DXCC Summary";
    summary.awardBox()->setCurrentText(QStringLiteral("5BDXCC"));
    summary.refreshButton()->click();
    EXPECT_EQ(summary.sheets().cellText(3, 4), QStringLiteral(" %1").arg(pending)) << "5BDXCC, 20M";
}

// Only the left button's double click on an entity opens its editor.
TEST(Form54, OnlyTheLeftButtonsDoubleClickEditsAnEntity)
{
    StatsFixture f;
    velorin::Globals g;
    f.logInto(g);
    QStringList edited;
    auto s = std::make_unique<TestForm54Services>();
    s->on.editEntity = [&](const QString &p) { edited << p; };
    Form54 w(g, std::move(s));
    QSignalSpy rebuilt(&w, &Form54::rebuilt);
    ASSERT_TRUE(ShownAndCounted(w, rebuilt));
    QTableView *grid = w.grid();
    ASSERT_GT(w.model()->rowCount(), 0);
    const QPoint at = grid->visualRect(w.model()->index(0, 1)).center();
    for (const auto &[button, edits] :
         {std::pair{Qt::MiddleButton, 0}, std::pair{Qt::LeftButton, 1}}) {
        edited.clear();
        velorin::testing::DoubleClick(grid->viewport(), button, at);
        EXPECT_EQ(edited.size(), edits) << button;
    }
}
