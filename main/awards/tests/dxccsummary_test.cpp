/*
 * Checks the DXCC summary at two levels: the counting and marking functions called directly, and
 * the summary windows driven by clicks and typed text. A fixture builds a small logbook and band
 * plan; function tests pass it in a DxccSummaryInput, while window tests point a local Globals at
 * the same two databases. The windows tell their messages through service objects that append to a
 * string list, so a test can check how often and what was told. Window tests wait for the window
 * to be exposed before reading cells, as the first figures are expected without a click on
 * Refresh. Some tests take the WAZ window through the same steps, since both are SummaryWindows.
 */
#include "main/awards/dxccsummary.h"
#include "main/awards/dxccsummarywindow.h"
#include "main/awards/summarysheets.h"
#include "main/awards/tests/fixture.h"
#include "main/awards/wazsummary.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logbook/tests/dbtestutil.h"
#include "testsupport/dialogescape.h"
#include "testsupport/tempfolder.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin::awards;
using namespace velorin::awards::testing;

namespace {

QStringList BandPlanRows(const AwardFixture &f, const QString &sql)
{
    return velorin::testing::Column(f.bandPlan, sql);
}

// The log defaults to "Main", which is also the current log of input() and point(), so a contact
// given another log drops out of every count except one over All Logs.
Qso SummaryQso(const QVariant &dxcc, const char *band, const char *mode, const QVariant &sent,
               const QVariant &received, const QString &log = QStringLiteral("Main"))
{
    return QslContact(dxcc, band, mode, sent, received, log);
}

// Four current entities (291, 1, 223, 339), one deleted (7), and contacts
// whose figures are worked out by hand in the tests.
struct SummaryFixture : AwardFixture
{
    SummaryFixture()
    {
        BandPlanExec(*this, QStringLiteral("UPDATE prefixes SET use = 1 WHERE deleted = 0"));
        // A second row for entity 291, with prefix W beside the K row. It must neither raise the
        // active total above 4 nor receive marks, so the tests can tell counting entities from
        // counting rows. It sets use itself because the UPDATE above ran before it existed.
        BandPlanExec(*this, QStringLiteral("INSERT INTO prefixes (master_prefix, DXCC, Country, "
                                           "prefix, use) VALUES ('K', 291, 'United States', "
                                           "'W', 1)"));
        // The base fixture's prefixes table lacks these columns, and one test relies on that.
        // Existing rows need a value for a new NOT NULL column, hence the default 0, which reads
        // as unmarked; a set mark is -1.
        for (const char *mark : {"flag1", "flag2", "flag3"})
            BandPlanExec(*this, QStringLiteral("ALTER TABLE prefixes ADD COLUMN %1 SMALLINT NOT "
                                               "NULL DEFAULT 0")
                                    .arg(QLatin1String(mark)));
        // Confirmed although no card was sent: the received mark alone decides. The next contact
        // leaves a card out for the same entity, so 291 is confirmed over the whole log but
        // pending when the count covers 40M or phone alone.
        addContact(SummaryQso(291, "20M", "CW", "N", "Y"));
        addContact(SummaryQso(291, "40M", "USB", "Y", "N"));
        // A null received mark is not the same as "N" or a blank: this entity counts as worked but
        // not as pending.
        addContact(SummaryQso(1, "20M", "SSB", "Y", QVariant()));
        // The blank received mark counts as no card back, so 223 is pending. The lower-case band
        // must still land in the 80 meter column.
        addContact(SummaryQso(223, "80m", "FT8", "Y", " "));
        addContact(SummaryQso(339, "15M", "CW", "y", "n"));
        addContact(SummaryQso(7, "20M", "CW", "N", "Y"));
        // The one contact outside "Main". The 10 meter column is therefore 0/0/0/4 for the current
        // log and 1/0/1/3 over All Logs.
        addContact(SummaryQso(223, "10M", "CW", "N", "Y", QStringLiteral("Other")));
        // This contact and the next have no entity, one null and one an empty string. Both are
        // confirmed 20M contacts, so counting either as an entity would raise the worked figures
        // above 4 for Mixed and 2 for 20 meters.
        addContact(SummaryQso(QVariant(), "20M", "CW", "N", "Y"));
        addContact(SummaryQso(QString(), "20M", "CW", "N", "Y"));
    }

    // The program's logbook, band plan and current log are the fixture's.
    void point(velorin::Globals &g) const
    {
        g.Log.setPath(logbook);
        g.BandPlanDb = bandPlan;
        g.Log.setLogName(QStringLiteral("Main"));
    }

    // Builds the request by hand instead of through Globals, so the counting functions can be
    // tested without a window. Tests change single fields of the returned copy to reach the edge
    // cases.
    DxccSummaryInput input(const QString &award, bool deleted = false)
    {
        DxccSummaryInput in;
        in.logbookPath = logbook;
        in.bandPlanPath = bandPlan;
        in.award = award;
        in.deleted = deleted;
        in.scope = LogScope::current(QStringLiteral("Main"));
        in.modes.phone = {"USB", "SSB"};
        in.modes.cw = {"CW"};
        in.modes.rtty = {"RTTY", "FT8"};
        // Needed is this total less the confirmed entities: 4 - 1 = 3 for Mixed, and 1 - 1 = 0 for
        // the deleted list. The number must match the entities the fixture holds in each list.
        in.total = deleted ? 1 : 4;
        return in;
    }
};

// Joins the four parallel lists into one string, so that a failed comparison shows every column at
// once. The loop runs over worked, and the other three lists must be at least as long. An award of
// one column gives a single group; the five-band award gives five, separated by blanks.
QString Figures(const DxccSummaryCounts &c)
{
    QStringList columns;
    for (int i = 0; i < c.worked.size(); ++i)
        columns << QStringLiteral("%1/%2/%3/%4")
                       .arg(c.worked[i])
                       .arg(c.pending[i])
                       .arg(c.confirmed[i])
                       .arg(c.needed[i]);
    return columns.join(QLatin1Char(' '));
}

} // namespace

TEST(DxccSummary, FiguresWorkedOutByHand)
{
    SummaryFixture f;
    // Mixed traced: 291, 1, 223 and 339 are worked, 4. Cards are out for 291, 223 and 339, but 291
    // is confirmed on 20M and leaves the pending figure at 2. Under Phone the CW confirmation does
    // not count, so 291 is pending there: 2/1/0/4. The five-band columns run 80, 40, 20, 15 and 10
    // meters. A name that is no award, the empty one included, gives zeros and the full total as
    // needed, not an error.
    struct Case
    {
        const char *award;
        bool deleted;
        const char *figures; // worked/pending/confirmed/needed per column
    } cases[] = {
        {"Mixed", false, "4/2/1/3"},
        {"20 meters", false, "2/0/1/3"},
        {"Phone", false, "2/1/0/4"},
        {"RTTY", false, "1/1/0/4"},
        {"Satellite", false, "0/0/0/4"},
        {"5BDXCC", false, "1/1/0/4 1/1/0/4 2/0/1/3 1/1/0/4 0/0/0/4"},
        {"5bdxcc", false, "1/1/0/4 1/1/0/4 2/0/1/3 1/1/0/4 0/0/0/4"},
        {"mixed", true, "1/0/1/0"},
        {"Mixed meters", false, "0/0/0/4"},
        {"", false, "0/0/0/4"},
    };
    for (const Case &c : cases) {
        QString error;
        const auto counts = CountDxccSummary(f.input(QLatin1String(c.award), c.deleted), &error);
        ASSERT_TRUE(counts) << error.toStdString();
        EXPECT_EQ(Figures(*counts), QLatin1String(c.figures)) << c.award;
    }
    // A mode group without modes matches nothing.
    DxccSummaryInput none = f.input(QStringLiteral("CW"));
    none.modes.cw.clear();
    EXPECT_EQ(Figures(*CountDxccSummary(none, nullptr)), QStringLiteral("0/0/0/4"));
    // All Logs over a name with an apostrophe.
    DxccSummaryInput all = f.input(QStringLiteral("10 meters"));
    // The names come as one string separated by bars, with a bar at the end. The apostrophe would
    // end a quoted text in SQL if it were put in unescaped. The one 10 meter contact is in
    // "Other", hence 1/0/1/3.
    all.scope = LogScope::all(QStringLiteral("Main|Other|O'Neil|"), QStringLiteral("Main"));
    EXPECT_EQ(Figures(*CountDxccSummary(all, nullptr)), QStringLiteral("1/0/1/3"));
    DxccSummaryInput broken = f.input(QStringLiteral("Mixed"));
    broken.logbookPath = QStringLiteral("/nonexistent/Logbook.db");
    QString error;
    // Failure is an empty result together with a text in error, which keeps it apart from a count
    // that found nothing.
    EXPECT_FALSE(CountDxccSummary(broken, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(DxccSummary, TotalsAndMarks)
{
    SummaryFixture f;
    QString error;
    const auto totals = CountEntityTotals(f.bandPlan, &error);
    ASSERT_TRUE(totals) << error.toStdString();
    EXPECT_EQ(totals->active, 4);
    EXPECT_EQ(totals->deleted, 1);
    const auto counts = CountDxccSummary(f.input(QStringLiteral("Mixed")), &error);
    // The marks are written from the counts of the call before, so the expected rows below follow
    // from the Mixed figures of the fixture.
    ASSERT_TRUE(WriteSummaryMarks(f.bandPlan, &*counts, &error)) << error.toStdString();
    EXPECT_EQ(BandPlanRows(f, QStringLiteral("SELECT prefix FROM prefixes WHERE flag1 = -1 "
                                             "ORDER BY prefix")),
              (QStringList{"G", "JA", "K", "VE"}))
        << "the first row of an entity only";
    EXPECT_EQ(BandPlanRows(f, QStringLiteral("SELECT prefix FROM prefixes WHERE flag3 = -1")),
              QStringList{"K"});
    // K is here although it is confirmed, so the marks hold three pending entities where the
    // pending figure of the same count is 2. VE is absent because its received mark is null.
    EXPECT_EQ(BandPlanRows(f, QStringLiteral("SELECT prefix FROM prefixes WHERE flag2 = -1 "
                                             "ORDER BY prefix")),
              (QStringList{"G", "JA", "K"}))
        << "a card sent and none received, \"N\" or blank, is marked pending, confirmed or not; "
           "a missing mark is not";
    // Null counts clear all three marks and leave the table otherwise in place.
    ASSERT_TRUE(WriteSummaryMarks(f.bandPlan, nullptr, &error));
    EXPECT_EQ(BandPlanRows(f, QStringLiteral("SELECT COUNT(*) FROM prefixes WHERE flag1 <> 0 OR "
                                             "flag2 <> 0 OR flag3 <> 0")),
              QStringList{"0"});
    AwardFixture plain; // a band plan without the marks is left alone
    EXPECT_TRUE(WriteSummaryMarks(plain.bandPlan, &*counts, &error));
}

TEST(Form27, RefreshTwiceDeletedAndAllLogs)
{
    SummaryFixture f;
    velorin::Globals g;
    f.point(g);
    g.MyCall = QStringLiteral("W1AW");
    // The handler keeps a reference to this list, so the list is declared before the window and
    // outlives it.
    QStringList informed;
    TestInform<Form27Services> s;
    s.on.inform = [&informed](const QString &t) { informed << t; };
    Form27 w(g, s.copy());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.title()->text(), QStringLiteral("W1AW Mixed DXCC Summary"));
    EXPECT_EQ(w.activeLabel()->text(), QStringLiteral("Active entities: 4"));
    EXPECT_EQ(w.deletedLabel()->text(), QStringLiteral("Deleted entities: 1"));
    // Rows 2 to 5 of the sheet hold worked, pending, confirmed and needed. Column 2 is the single
    // figure of an ordinary award, or 80 meters in the five-band table, whose columns go on to 6
    // for 10 meters.
    EXPECT_EQ(w.sheets().cellText(2, 2), QStringLiteral(" 4"));
    EXPECT_EQ(w.sheets().cellText(3, 2), QStringLiteral(" 2"));
    EXPECT_EQ(w.sheets().cellText(4, 2), QStringLiteral(" 1"));
    EXPECT_EQ(w.sheets().cellText(5, 2), QStringLiteral(" 3"));
    EXPECT_EQ(w.map()->pixmap().size(), QSize(403, 170));
    // Keeps the drawn table as an image, so the comparison after Refresh also catches figures
    // drawn over the old ones or added to them, which the cell texts might not show.
    const QImage once = w.sheets().pic(2)->bitmap(QString());
    w.refreshButton()->click();
    EXPECT_EQ(w.sheets().pic(2)->bitmap(QString()), once) << "Refresh twice, same numbers";
    w.awardBox()->setCurrentText(QStringLiteral("5BDXCC"));
    EXPECT_EQ(w.sheets().cellText(2, 2), QStringLiteral(" 4")) << "the box alone computes nothing";
    w.refreshButton()->click();
    // Sheet 1 is the five-band table and sheet 2 the single-column one; a refresh shows the one
    // that fits the award and hides the other.
    EXPECT_TRUE(w.sheets().pic(1)->isVisible());
    EXPECT_FALSE(w.sheets().pic(2)->isVisible());
    EXPECT_EQ(w.sheets().cellText(2, 4), QStringLiteral(" 2"));
    EXPECT_EQ(w.sheets().cellText(5, 6), QStringLiteral(" 4"));
    w.awardBox()->setCurrentText(QStringLiteral("Mixed"));
    // The click itself recounts, with no Refresh: entity 7 is the only deleted one, worked and
    // confirmed, so needed falls to 0. The second click further down goes back to the current
    // entities before All Logs is tried.
    w.deletedButton()->click();
    EXPECT_EQ(w.sheets().cellText(2, 2), QStringLiteral(" 1"));
    EXPECT_EQ(w.sheets().cellText(5, 2), QStringLiteral(" 0"));
    w.deletedButton()->click();
    w.allLogsButton()->click();
    // The list has been filling since the window was made, so a size of 1 also shows that the
    // earlier refreshes told nothing.
    EXPECT_EQ(informed.size(), 1) << "no logs chosen for All Logs";
    EXPECT_TRUE(w.refreshButton()->isDefault());
    w.move(300, 200);
    w.close();
    // The place is stored in twips, 15 to a pixel, when the window closes. The tolerance of 150
    // twips allows 10 pixels for what the window system does to the position.
    EXPECT_NEAR(g.places().of(velorin::PlacedWindow::AwardDxccSummary).left, 300 * 15, 150);
}

// The marks a whole-log summary leaves in the band plan: each entity's first
// row carries worked, pending and confirmed as the counts found them, an
// entity with a card out marked pending even when it is confirmed; a
// five-band summary leaves none.
TEST(Form27, TheMarksOfASummaryStayOnTheFirstRowOfEachEntity)
{
    SummaryFixture f;
    velorin::Globals g;
    f.point(g);
    TestInform<Form27Services> s;
    Form27 w(g, s.copy());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto marks = [&f] {
        // Runs the three marks together behind the prefix: "G:-1-10" is worked -1, pending -1,
        // confirmed 0, and "VE:-100" is worked only. Rows without marks are left out, so an empty
        // list means that nothing is marked.
        return BandPlanRows(f, QStringLiteral("SELECT prefix || ':' || flag1 || flag2 || flag3 "
                                              "FROM prefixes WHERE flag1 <> 0 OR flag2 <> 0 OR "
                                              "flag3 <> 0 ORDER BY prefix"));
    };
    const struct
    {
        const char *award;
        QStringList marks;
    } cases[] = {
        {"Mixed", {"G:-1-10", "JA:-1-10", "K:-1-1-1", "VE:-100"}},
        {"5BDXCC", {}},
        {"mixed", {"G:-1-10", "JA:-1-10", "K:-1-1-1", "VE:-100"}},
    };
    // The order matters: the five-band award follows a marked summary, so its empty list proves
    // that the old marks were cleared. The last case proves that they come back, and that the
    // award's letter case is ignored.
    for (const auto &c : cases) {
        w.awardBox()->setCurrentText(QLatin1String(c.award));
        QTest::mouseClick(w.refreshButton(), Qt::LeftButton);
        EXPECT_EQ(marks(), c.marks) << c.award;
    }
}

// Each summary table shows whole on the map, its closing right and bottom
// borders included: a dark line down the right edge and along the bottom
// of what the window shows.
TEST(Form27, TheTablesShowTheirRightAndBottomBorders)
{
    SummaryFixture f;
    velorin::Globals g;
    f.point(g);
    g.MyCall = QStringLiteral("W1AW");
    TestInform<Form27Services> s;
    Form27 w(g, s.copy());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Takes a pixel as part of a border when its grey value, from 0 to 255, is below 100. The bool
    // result is added up as 0 or 1 in the loops below.
    const auto dark = [](const QImage &image, int x, int y) {
        return qGray(image.pixel(x, y)) < 100;
    };
    for (const char *award : {"Mixed", "5BDXCC"}) {
        SCOPED_TRACE(award);
        w.awardBox()->setCurrentText(QLatin1String(award));
        w.refreshButton()->click();
        velorin::canvas::Pic *table =
            w.sheets().pic(QLatin1String(award) == QLatin1String("Mixed") ? 2 : 1);
        ASSERT_TRUE(table->isVisible());
        // What the map shows of the table: the widget's area on the map.
        const QImage shown = w.map()->grab(table->geometry()).toImage();
        ASSERT_FALSE(shown.isNull());
        // The edges come from the image and not from the widget's geometry, because a grab on a
        // scaled screen has more pixels than the geometry says.
        const int right = shown.width() - 1, bottom = shown.height() - 1;
        int rightDark = 0, bottomDark = 0;
        for (int y = 0; y <= bottom; ++y)
            rightDark += dark(shown, right, y);
        for (int x = 0; x <= right; ++x)
            bottomDark += dark(shown, x, bottom);
        // Two pixels of each edge may be light; a border cut off by the map would leave nearly the
        // whole edge light.
        EXPECT_GE(rightDark, shown.height() - 2) << "right border";
        EXPECT_GE(bottomDark, shown.width() - 2) << "bottom border";
    }
}

namespace {

struct ZoneInform final : Form90Services
{
    // Must be set before the window can tell anything, since inform() writes through it unchecked.
    // The key list below is optional. Neither list is owned, and both must outlive the window that
    // holds this object.
    QStringList *informed = nullptr;
    QList<int> *globalKeys = nullptr;
    bool handleFunctionKey(const QKeyEvent &) override { return false; }
    void handleGlobalKey(const QKeyEvent &key) override
    {
        if (globalKeys)
            *globalKeys << key.key();
    }
    void inform(const QString &text) override { *informed << text; }
};

// The operator types `text` into the award box and clicks Refresh.
void TypeAwardAndRefresh(SummaryWindow &w, const QString &text)
{
    // An editable combo box has a line edit; a fixed one returns null here. The old text is
    // selected and deleted first, as the typed keys would otherwise be added to it. Real key and
    // mouse events take the same path as an operator's input.
    QLineEdit *edit = w.awardBox()->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::mouseClick(w.refreshButton(), Qt::LeftButton);
}

std::unique_ptr<Form27Services> DxccInformInto(QStringList &informed)
{
    TestInform<Form27Services> s;
    s.on.inform = [&informed](const QString &t) { informed << t; };
    return s.copy();
}

std::unique_ptr<Form90Services> ZoneInformInto(QStringList &informed)
{
    auto s = std::make_unique<ZoneInform>();
    s->informed = &informed;
    return s;
}

// The DXCC and the WAZ summary over one program state, telling into one list.
struct BothSummaries
{
    explicit BothSummaries(velorin::Globals &g)
        : dxcc(g, DxccInformInto(informed)), zones(g, ZoneInformInto(informed))
    {}

    // The two windows give out their cells differently, so the pointer decides which one is asked;
    // a pointer other than that of dxcc reads the WAZ window.
    QString cell(const SummaryWindow *w, int row, int column) const
    {
        return w == &dxcc ? dxcc.sheets().cellText(row, column) : zones.cellText(row, column);
    }

    // Declared before the windows on purpose: members are built in this order and destroyed in
    // reverse, so the list exists when the services take its address and is still there while the
    // windows go.
    QStringList informed;
    Form27 dxcc;
    Form90 zones;
};

} // namespace

// The Esc that closed a dialog over the WAZ summary comes up in it: no Esc
// of the program-wide keys (it would stop the CW being sent); its own is.
TEST(Form90, AnEscThatClosedADialogIsNoEscOfTheWindow)
{
    SummaryFixture f;
    velorin::Globals g;
    f.point(g);
    QStringList informed;
    QList<int> keys;
    auto services = std::make_unique<ZoneInform>();
    services->informed = &informed;
    services->globalKeys = &keys;
    Form90 zones(g, std::move(services));
    zones.show();
    QApplication::setActiveWindow(&zones);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&zones));
    // The box is a child of the window but lives on the stack. Being declared after the window, it
    // is destroyed first and takes itself off the parent, which would otherwise delete it too.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Velorin"), QStringLiteral("Done."),
                    QMessageBox::Ok, &zones);
    box.setObjectName(QStringLiteral("notice"));
    ASSERT_TRUE(velorin::testing::EscClosesTheDialogOpenedBy(zones, QStringLiteral("notice"),
                                                             [&box] { box.exec(); }));
    EXPECT_FALSE(keys.contains(Qt::Key_Escape));
    // The counterpart of the check above: an Esc pressed in the window itself does reach the list,
    // so the empty result before it was not due to keys that go unrecorded.
    QTest::keyClick(&zones, Qt::Key_Escape);
    EXPECT_TRUE(keys.contains(Qt::Key_Escape));
}

// The award box is editable: a typed text that names no award is told and
// leaves the figures blank instead of showing nothing worked and every
// entity or zone needed; a known name in other letters or with blanks
// around it counts as that award.
TEST(Form27, ATypedTextThatNamesNoAwardIsToldAndCountsNothing)
{
    SummaryFixture f;
    velorin::Globals g;
    f.point(g);
    BothSummaries both(g);
    QStringList &informed = both.informed;
    Form27 &dxcc = both.dxcc;
    for (SummaryWindow *w : std::initializer_list<SummaryWindow *>{&both.dxcc, &both.zones}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // Both windows tell into the same list, so what was told before this turn must go for the
        // size checks to hold.
        informed.clear();
        const auto cell = [&](int row, int column) { return both.cell(w, row, column); };
        // The first count must have filled the cell, or finding it blank after the wrong name
        // would prove nothing.
        ASSERT_FALSE(cell(2, 2).isEmpty());
        TypeAwardAndRefresh(*w, QStringLiteral("Mixd"));
        ASSERT_EQ(informed.size(), 1);
        EXPECT_EQ(informed.first(), QStringLiteral("\"Mixd\" is not an award of this summary: "
                                                   "choose one from the list."));
        for (int row = 2; row <= 5; ++row)
            EXPECT_TRUE(cell(row, 2).isEmpty()) << "row " << row;
        TypeAwardAndRefresh(*w, QStringLiteral(" mixed "));
        EXPECT_EQ(informed.size(), 1);
        EXPECT_FALSE(cell(2, 2).isEmpty());
    }
    // The five-band award typed with a blank after it counts its five bands.
    TypeAwardAndRefresh(dxcc, QStringLiteral("5bdxcc "));
    EXPECT_TRUE(dxcc.sheets().pic(1)->isVisible());
    EXPECT_EQ(dxcc.sheets().cellText(2, 4), QStringLiteral(" 2"));
    // Still the one message of the last turn of the loop, so the five-band name with its trailing
    // blank was accepted silently.
    EXPECT_EQ(informed.size(), 1);
}

TEST(Form27, MissingBandPlanIsNamedNotTheLogbook)
{
    SummaryFixture f;
    velorin::Globals g;
    g.Log.setPath(f.logbook);
    g.BandPlanDb = f.bandPlan + QStringLiteral(".gone");
    g.Log.setLogName(QStringLiteral("Main"));
    QStringList informed;
    TestInform<Form27Services> s;
    s.on.inform = [&informed](const QString &t) { informed << t; };
    Form27 w(g, s.copy());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_FALSE(informed.isEmpty());
    EXPECT_TRUE(informed.first().contains(QStringLiteral("the band plan ")));
    EXPECT_FALSE(informed.first().contains(QStringLiteral("logbook")));
    // Opening a database by its path can create an empty file there, which would hide the loss of
    // the real one at the next start.
    EXPECT_FALSE(QFileInfo::exists(g.BandPlanDb)) << "nothing made in its place";
}

// With Test Mode on, a whole-log count traces each confirmed entity; a
// five-band count and Test Mode off trace none.
TEST(Form27, TestModeTracesEachConfirmedEntityOfAWholeLogCount)
{
    SummaryFixture f;
    velorin::testing::TempFolder dir;
    velorin::Globals &program = velorin::globals();
    // The trace is taken from the program-wide Globals, not from the window's own g. Its switch is
    // therefore remembered here and put back at the end, so later tests in the process see it
    // unchanged.
    const bool devel = program.Devel;
    auto trace = std::make_shared<velorin::TraceLog>();
    ASSERT_EQ(trace->open(dir.file(QStringLiteral("vllog.txt"))),
              velorin::TraceLog::OpenResult::Opened);
    program.TraceFile = trace;
    // Reads the trace anew at each call and keeps the lines whose text after the first blank is a
    // whole number: "x 291" gives "291", while "x 291 done" is passed over. A line with no blank,
    // or one starting with a blank, is skipped too.
    const auto numbers = [&dir] {
        QFile file(dir.file(QStringLiteral("vllog.txt")));
        QStringList out;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &line : file.readAll().split('\n'))
                if (const qsizetype blank = line.indexOf(' '); blank > 0) {
                    const QString text = QString::fromUtf8(line.mid(blank + 1)).trimmed();
                    bool number = false;
                    text.toInt(&number);
                    if (number)
                        out << text;
                }
        return out;
    };
    velorin::Globals g;
    f.point(g);
    DxccSummaryInput in;
    in.logbookPath = f.logbook;
    in.bandPlanPath = f.bandPlan;
    in.award = QStringLiteral("Mixed");
    in.scope = LogScope::current(QStringLiteral("Main"));
    const std::optional<DxccSummaryCounts> counts = CountDxccSummary(in, nullptr);
    // With no confirmed entity, the comparisons below would hold for a trace that writes nothing.
    ASSERT_TRUE(counts && !counts->confirmedEntities.isEmpty());
    QStringList confirmed;
    for (int dxcc : counts->confirmedEntities)
        confirmed << QString::number(dxcc);

    TestInform<Form27Services> s;
    program.Devel = true;
    {
        Form27 w(g, s.copy());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(numbers(), confirmed);
        w.awardBox()->setCurrentText(QStringLiteral("5BDXCC"));
        w.refreshButton()->click();
        // The trace file only grows, so an unchanged list means that this count added no entity.
        // The same holds for the check after Test Mode is switched off in the open window.
        EXPECT_EQ(numbers(), confirmed) << "five bands: none";
        program.Devel = false;
        w.awardBox()->setCurrentText(QStringLiteral("Mixed"));
        w.refreshButton()->click();
        EXPECT_EQ(numbers(), confirmed) << "Test Mode off: none";
    }
    program.Devel = devel;
    program.TraceFile.reset();
}

// A five-band count that fails is told and shows nothing worked in every
// band column, not in the first one only.
TEST(Form27, AFailedFiveBandCountShowsEveryBandEmpty)
{
    SummaryFixture f;
    velorin::Globals g;
    f.point(g);
    g.Log.setPath(f.logbook + QStringLiteral(".gone"));
    BothSummaries both(g);
    const struct
    {
        SummaryWindow *window;
        const char *award;
    } cases[] = {{&both.dxcc, "5BDXCC"}, {&both.zones, "5BZone"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.award);
        c.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window));
        // Drops whatever was told while the window was shown, so the size of 1 below belongs to
        // the five-band refresh alone.
        both.informed.clear();
        TypeAwardAndRefresh(*c.window, QLatin1String(c.award));
        EXPECT_EQ(both.informed.size(), 1);
        const auto cell = [&](int row, int column) { return both.cell(c.window, row, column); };
        for (int row = 2; row <= 5; ++row) {
            ASSERT_FALSE(cell(row, 2).isEmpty()) << "row " << row;
            // Worked, pending and confirmed must read 0. Needed, in row 5, is not fixed to a
            // number here; it must be filled in and the same in all five band columns.
            if (row < 5) {
                EXPECT_EQ(cell(row, 2).trimmed(), QStringLiteral("0")) << "row " << row;
            }
            for (int column = 3; column <= 6; ++column)
                EXPECT_EQ(cell(row, column), cell(row, 2)) << "row " << row << " column " << column;
        }
    }
}
