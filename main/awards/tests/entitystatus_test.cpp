/*
 * Checks the DXCC entity status from the bottom up: first the counting of a logbook into chart
 * cells, then the chart's geometry and pixels, then the window Form49 on top of both. The counting
 * tests write contacts into an AwardFixture, run ComputeEntityStatus on its logbook and compare
 * the marked cells as short texts. The window tests share one setup that holds the logbook, the
 * globals and the recorded service calls, so that setup has to outlive each window built on it.
 * Most of them call Timer1_Timer by hand, since the first display and the following of the focus
 * call happen in that tick. Activation, resizing and clicks on the chart arrive through Qt's event
 * loop and are waited for.
 */
#include "main/awards/entitystatus.h"
#include "main/awards/entitystatuschart.h"
#include "main/awards/entitystatuswindow.h"
#include "main/awards/tests/fixture.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/textencoders.h"
#include "testsupport/doubleclick.h"
#include "testsupport/headingclick.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin::awards;
using velorin::awards::testing::AwardFixture;
using velorin::awards::testing::Call;
using velorin::awards::testing::Qso;
using velorin::testing::WaitForEqual;

namespace {

// Builds a contact with G4ABC that by default is neither received nor sent, was made with 100
// watts and belongs to entity 223. A test names only what it varies. The received flag goes to qsl
// and the sent flag to qslSent, so Contact("20M", "CW", "N", "Y") is a card sent but not
// confirmed.
Qso Contact(const char *band, const char *mode, const QVariant &received = QStringLiteral("N"),
            const QVariant &sent = QStringLiteral("N"),
            const QVariant &power = QStringLiteral("100"), int dxcc = 223)
{
    Qso q;
    q.call = QStringLiteral("G4ABC");
    q.dxcc = dxcc;
    // A null pointer becomes an empty QVariant and not an empty text, which lets a case ask for a
    // contact without any band or mode.
    q.band = band ? QVariant(QLatin1String(band)) : QVariant();
    q.mode = mode ? QVariant(QLatin1String(mode)) : QVariant();
    q.qsl = received;
    q.qslSent = sent;
    q.power = power;
    return q;
}

// Counts the fixture's logbook for one entity, by default within the log "Main". A failed count is
// reported with EXPECT and replaced by an empty result, because GoogleTest's ASSERT macros cannot
// be used in a function that returns a value. The calling test then goes on and fails on the
// missing cells as well.
EntityStatusResult Compute(const AwardFixture &f, int dxcc = 223,
                           const LogScope &scope = LogScope::current(QStringLiteral("Main")))
{
    const std::optional<EntityStatusResult> r =
        ComputeEntityStatus(f.logbook, dxcc, scope, velorin::ReadAwardModeGroups(f.bandPlan));
    EXPECT_TRUE(r.has_value());
    return r.value_or(EntityStatusResult{});
}

// The marked cells as "row/column=letter" texts.
QStringList Marked(const EntityStatusResult &r)
{
    // Rows count from 0 and columns from 1. The texts come out row by row, so an expected list has
    // to be in that order: "0/7=S" stands before "0/9=C", and both before "2/7=S".
    QStringList out;
    for (int a = 0; a < ChartAwardRows; ++a)
        for (int b = 1; b <= ChartBandColumns; ++b)
            if (r.cells.at(a, b) != CellStatus::None)
                out << QStringLiteral("%1/%2=%3").arg(a).arg(b).arg(r.cells.letter(a, b));
    return out;
}

// Reads one pixel without its alpha byte, so that it can be compared with a plain colour such as
// 0x00FF00.
QRgb Pixel(const velorin::canvas::Pic &pic, int x, int y)
{
    return pic.bitmap(QString()).pixel(x, y) & 0xFFFFFF;
}

} // namespace

// --- Cells ----------------------------------------------------------------------------

TEST(EntityStatus, ConfirmedCwOn20MarksMixedCwTheBandAnd5BDxcc)
{
    // Band columns run from 160 m as 1, which makes 20 m column 5, and the row of a band lies
    // three below its column number, here 8. One confirmed CW contact therefore marks row 0
    // (mixed), row 2 (CW), row 8 (20 m) and row 16 (5BDXCC), each in column 5.
    AwardFixture f;
    f.addContact(Contact("20M", "CW", QStringLiteral("Y")));
    f.addContact(Contact("20M", "CW", QStringLiteral("Y"), QStringLiteral("N"), {}, 1));
    EXPECT_EQ(Marked(Compute(f)), (QStringList{"0/5=C", "2/5=C", "8/5=C", "16/5=C"}));
}

TEST(EntityStatus, CellsTakeTheBestStatusInAnyOrder)
{
    // Each case lists contacts in the order they are logged and the cells they leave. Confirmed
    // (C) beats sent (S), and sent beats merely worked (N), cell by cell. In the 15 m case the
    // RTTY row becomes S from its own contact, while mixed, the 15 m row and 5BDXCC stay C from
    // the CW contact before it. Row 16 is marked for 80, 40, 20, 15 and 10 m but stays empty for
    // 30 m and 17 m.
    struct Case
    {
        const char *name;
        QList<Qso> contacts;
        QStringList cells;
    } cases[] = {
        {"confirmed then worked",
         {Contact("20M", "SSB", "Y"), Contact("20M", "USB")},
         {"0/5=C", "1/5=C", "8/5=C", "16/5=C"}},
        {"worked then confirmed",
         {Contact("20M", "USB"), Contact("20M", "SSB", "Y")},
         {"0/5=C", "1/5=C", "8/5=C", "16/5=C"}},
        {"sent RTTY after confirmed CW on 15 m",
         {Contact("15M", "CW", "Y"), Contact("15M", "RTTY", "N", "Y")},
         {"0/7=C", "2/7=C", "3/7=S", "10/7=C", "16/7=C"}},
        {"sent on a confirmed class changes nothing",
         {Contact("40M", "CW", "Y"), Contact("40M", "CW", "N", "Y")},
         {"0/3=C", "2/3=C", "6/3=C", "16/3=C"}},
        {"PSK31 class marks the RTTY row", {Contact("17M", "PSK31")}, {"0/6=N", "3/6=N", "9/6=N"}},
        {"lower-case y is confirmed, or sent",
         {Contact("10M", "CW", "y", "y"), Contact("15M", "CW", "n", "y")},
         {"0/7=S", "0/9=C", "2/7=S", "2/9=C", "10/7=S", "12/9=C", "16/7=S", "16/9=C"}},
        {"lower-case band is placed",
         {Contact("20m", "CW")},
         {"0/5=N", "2/5=N", "8/5=N", "16/5=N"}},
        {"phone on 30 m marks the cell the chart greys",
         {Contact("30M", "SSB")},
         {"0/4=N", "1/4=N", "7/4=N"}},
        {"60M, SAT, .7M, UNK and null bands mark nothing",
         {Contact("60M", "CW"), Contact("SAT", "CW"), Contact(".7M", "CW"), Contact("UNK", "CW"),
          Contact(nullptr, "CW"), Contact("20M", nullptr)},
         {}},
        {"a mode of no class and an unknown mode mark nothing",
         {Contact("20M", "SSTV"), Contact("20M", "XYZZY")},
         {}},
        {"null flags count as not sent",
         {Contact("80M", "CW", QVariant(), QVariant())},
         {"0/2=N", "2/2=N", "5/2=N", "16/2=N"}},
    };
    for (const Case &c : cases) {
        AwardFixture f;
        // Puts the mode PSK31 into a class of the same name before any contact is counted; the
        // PSK31 case expects that class to land in row 3 together with RTTY.
        f.addMode(QStringLiteral("PSK31"), QStringLiteral("PSK31"));
        for (const Qso &q : c.contacts)
            f.addContact(q);
        EXPECT_EQ(Marked(Compute(f)), c.cells) << c.name;
    }
}

TEST(EntityStatus, QrpIsTheBestStatusOfContactsUnder11Watts)
{
    // The power is read as a number at the start of the text, leading blanks and a unit allowed,
    // and has to be above zero and below 11. So "10.9" and "5 W" count, while "11", "0", an empty
    // value and a text without a number do not.
    struct Case
    {
        QVariant power;
        bool qrp;
    } powers[] = {{"5", true},  {"5 W", true}, {"10.9", true},      {" 3", true},  {"11", false},
                  {"0", false}, {"", false},   {QVariant(), false}, {"QRP", false}};
    for (const Case &c : powers)
        EXPECT_EQ(IsQrpByWatts(c.power), c.qrp) << c.power.toString().toStdString();

    // QRP is judged apart from the chart cells. The 5 watt contact on 60 m in SSTV would mark no
    // cell, yet it makes the QRP status confirmed, ahead of the 5 W contact that was only worked.
    AwardFixture f;
    f.addContact(Contact("60M", "SSTV", "Y", "N", "5"));
    f.addContact(Contact("20M", "CW", "N", "N", "5 W"));
    f.addContact(Contact("20M", "CW", "N", "Y", "100"));
    EXPECT_EQ(Compute(f).qrp, CellStatus::Confirmed) << "any band, any mode, best status";
    // Both contacts are below 11 watts, so the sent one at 10 watts wins over the worked one at 1
    // watt. Entity 1 has no contact here and stays at None.
    AwardFixture g;
    g.addContact(Contact("20M", "CW", "N", "Y", "10"));
    g.addContact(Contact("20M", "CW", "N", "N", "1"));
    EXPECT_EQ(Compute(g).qrp, CellStatus::Sent);
    EXPECT_EQ(Compute(g, 1).qrp, CellStatus::None);
}

TEST(EntityStatus, ScopeAndQuotedLogNames)
{
    // The apostrophe in the log name would end a text in a query if it were pasted in unquoted, so
    // the first check also covers how the scope passes names on.
    AwardFixture f;
    Qso a = Contact("20M", "CW", "Y");
    a.log = QStringLiteral("O'Brien's log");
    f.addContact(a);
    Qso b = Contact("40M", "CW");
    b.log = QStringLiteral("Other");
    f.addContact(b);
    EXPECT_EQ(Marked(Compute(f, 223, LogScope::current(QStringLiteral("O'Brien's log")))).size(),
              4);
    // The default scope is the log "Main", and neither contact was put there.
    EXPECT_TRUE(Marked(Compute(f)).isEmpty());
    const LogScope all =
        LogScope::all(QStringLiteral("O'Brien's log|Other|"), QStringLiteral("Main"));
    // The chosen logs come as one text with a bar after each name. Both logs now count: four cells
    // in the 20 m column and four in the 40 m column make eight.
    EXPECT_EQ(Marked(Compute(f, 223, all)).size(), 8);
    // A logbook that cannot be opened gives no value at all, which a caller can tell apart from a
    // result without marks.
    EXPECT_FALSE(ComputeEntityStatus(QStringLiteral("/nonexistent/Logbook.db"), 223,
                                     LogScope::current(QStringLiteral("Main")), {})
                     .has_value());
}

// --- Geometry ---------------------------------------------------------------------------

TEST(EntityStatusChart, CompactMetricsFollowTheWindowWidth)
{
    // Each case gives a window width in twips, the metrics derived from it, the picture size and
    // the window width those metrics ask for in return. For 5725 the picture is 50 + 13 x 25 = 375
    // wide and 25 + 17 x 17 = 314 high, and 375 x 15 + 100 leads back to 5725. Other widths settle
    // on a nearby value, such as 4000 on 256 x 15 + 100 = 3940.
    struct Case
    {
        int width;
        ChartMetrics m;
        QSize picture;
        int after;
    } cases[] = {
        {3437, {15, 10, 30, 15}, {225, 185}, 3475},
        {4000, {17, 12, 35, 17}, {256, 221}, 3940},
        {5725, {25, 17, 50, 25}, {375, 314}, 5725},
        {6874, {30, 20, 60, 30}, {450, 370}, 6850},
    };
    for (const Case &c : cases) {
        const ChartMetrics m = CompactChartMetrics(c.width);
        EXPECT_EQ(m, c.m) << c.width;
        EXPECT_EQ(QSize(ChartPictureWidth(m, true), ChartPictureHeight(m)), c.picture) << c.width;
        EXPECT_EQ(CompactWindowWidthTwips(m), c.after) << c.width;
    }
    // Default metrics belong to the full view, whose picture has no thirteenth column; the flag
    // passed to ChartPictureWidth tells the two views apart.
    EXPECT_EQ(QSize(ChartPictureWidth({}, false), ChartPictureHeight({})), QSize(350, 292));
}

TEST(EntityStatusChart, HitTestsOnLinesAndEdges)
{
    // The grid line at the right of a column, or at the bottom of a row, still belongs to that
    // cell, and the next cell starts one pixel further. The left edge of the first column counts
    // as 160 m. Anything before the first cell or beyond twelve columns and seventeen rows gives
    // an empty text, which stands for no hit.
    const ChartMetrics m;
    EXPECT_EQ(ChartBandAt(m.columnLeft, m), QStringLiteral("160"));
    EXPECT_EQ(ChartBandAt(m.columnLeft + m.columnWidth, m), QStringLiteral("160"));
    EXPECT_EQ(ChartBandAt(m.columnLeft + m.columnWidth + 1, m), QStringLiteral("80"));
    EXPECT_EQ(ChartBandAt(m.columnLeft + 12 * m.columnWidth, m), QStringLiteral(".7"));
    EXPECT_EQ(ChartBandAt(m.columnLeft - 1, m), QString());
    EXPECT_EQ(ChartBandAt(m.columnLeft + 12 * m.columnWidth + 1, m), QString());
    EXPECT_EQ(ChartAwardAt(m.rowTop + m.rowHeight, m), QStringLiteral("mixed"));
    EXPECT_EQ(ChartAwardAt(m.rowTop + 16 * m.rowHeight + 1, m), QStringLiteral("5bdxcc"));
    EXPECT_EQ(ChartAwardAt(m.rowTop - 1, m), QString());
    EXPECT_EQ(ChartAwardAt(m.rowTop + 17 * m.rowHeight + 1, m), QString());
}

TEST(EntityStatusChart, CaptionsSpotMarksAndClickColours)
{
    // With an entity number the caption spells "&" as "and" and cuts the name at a colon. With
    // number 0 and the last argument set, the name stays as it is and the bracket with the number
    // is left out.
    EXPECT_EQ(EntityStatusCaption(QStringLiteral("Trinidad & Tobago"), 90),
              QStringLiteral("DXCC Entity Status: Trinidad and Tobago (DXCC: 90)"));
    EXPECT_EQ(EntityStatusCaption(QStringLiteral("Trinidad & Tobago"), 0, true),
              QStringLiteral("DXCC Entity Status: Trinidad & Tobago"));
    EXPECT_EQ(EntityStatusCaption(QStringLiteral("Sov. Mil. Order: Malta & Co"), 246),
              QStringLiteral("DXCC Entity Status: Sov. Mil. Order (DXCC: 246)"));
    // An award without a row of its own, such as FT8, falls back to row 0, and an unknown or empty
    // band to column 1. "75" lands in column 2, the one for 80 m. The result is therefore a usable
    // cell position for each of these inputs.
    EXPECT_EQ(SpotMarkRow(QStringLiteral("CW")), 2);
    EXPECT_EQ(SpotMarkRow(QStringLiteral("5BDXCC")), 16);
    EXPECT_EQ(SpotMarkRow(QStringLiteral("FT8")), 0);
    EXPECT_EQ(SpotMarkColumn(QStringLiteral("75")), 2);
    EXPECT_EQ(SpotMarkColumn(QStringLiteral(".7")), 12);
    EXPECT_EQ(SpotMarkColumn(QStringLiteral("60")), 1);
    EXPECT_EQ(SpotMarkColumn(QString()), 1);
    // The status of a click is read back from the colour under it: red gives 1, blue 2, green 3.
    // Blue and green are the colours PaintStatusCells uses for sent and confirmed, and the same 2
    // and 3 reach the contacts request as its qslFilter.
    EXPECT_EQ(WasPixelStatus(255, 0, 0), 1);
    EXPECT_EQ(WasPixelStatus(0, 0, 255), 2);
    EXPECT_EQ(WasPixelStatus(0, 255, 0), 3);
    // White, the grey of closed cells, black lines and the near-white of the QRP corner all mean
    // no status, so a click there must not be taken for a mark.
    for (QRgb other : {0xFFFFFFu, 0xE0E0E0u, 0x000000u, 0xFEFEFEu})
        EXPECT_EQ(WasPixelStatus(qRed(other), qGreen(other), qBlue(other)), 0);
}

TEST(EntityStatusChart, EmptyChartGreysWhatCannotBeEarned)
{
    velorin::canvas::Pic pic;
    const ChartMetrics m;
    DrawEmptyChart(pic, m, false);
    EXPECT_EQ(pic.bitmap(QStringLiteral("base")).size(), QSize(350, 292));
    // Samples a little inside the cell's upper left corner, clear of the grid line. Columns count
    // from 1, hence the column - 1.
    const auto cell = [&](int row, int column) {
        return Pixel(pic, m.columnLeft + (column - 1) * m.columnWidth + 4,
                     m.rowTop + row * m.rowHeight + 2);
    };
    // The expected colour comes from ChartCellApplicable itself, so this loop proves that drawing
    // and rule agree. The checks after it pin the rule down for single cells.
    for (int a = 0; a < ChartAwardRows; ++a)
        for (int b = 1; b <= 12; ++b)
            EXPECT_EQ(cell(a, b), ChartCellApplicable(a, b) ? 0xFFFFFFu : 0xE0E0E0u)
                << a << "/" << b;
    EXPECT_FALSE(ChartCellApplicable(1, 4)) << "Phone on 30 m";
    EXPECT_TRUE(ChartCellApplicable(SatelliteRow, 12));
    EXPECT_FALSE(ChartCellApplicable(SatelliteRow, 10));
    EXPECT_EQ(Pixel(pic, 5, 5), 0xE0E0E0u) << "the corner";

    // The compact picture has a thirteenth column. With these metrics it begins at 50 + 12 x 25 =
    // 350, and it has to stay white in all rows, whatever the applicable cells look like.
    velorin::canvas::Pic compact;
    const ChartMetrics c = CompactChartMetrics(5725);
    DrawEmptyChart(compact, c, true);
    EXPECT_EQ(compact.bitmap(QString()).size(), QSize(375, 314));
    for (int a = 0; a < ChartAwardRows; ++a)
        EXPECT_EQ(
            Pixel(compact, c.columnLeft + 12 * c.columnWidth + 4, c.rowTop + a * c.rowHeight + 2),
            0xFFFFFFu)
            << "column 13 stays white";

    // Statuses are painted over a chart already drawn. The three marks are a confirmed mixed cell,
    // a sent CW cell and a worked phone cell on 30 m, which the chart greys.
    EntityStatusResult r;
    r.cells.cells[0][5] = CellStatus::Confirmed;
    r.cells.cells[1][4] = CellStatus::Worked; // a grey cell keeps its grey
    r.cells.cells[2][5] = CellStatus::Sent;
    PaintStatusCells(compact, r, c, true);
    // A slightly deeper sampling point than the one above, so that the fill of a painted cell is
    // read and not its edge.
    const auto at = [&](int row, int column) {
        return Pixel(compact, c.columnLeft + (column - 1) * c.columnWidth + 6,
                     c.rowTop + row * c.rowHeight + 4);
    };
    EXPECT_EQ(at(0, 5), 0x00FF00u);
    EXPECT_EQ(at(2, 5), 0x0000FFu);
    EXPECT_EQ(at(1, 4), 0xE0E0E0u);
    // The result holds no QRP status, so painting leaves the corner at 0xFEFEFE. That looks white
    // but differs from the plain white of an open cell.
    EXPECT_EQ(Pixel(compact, 2, 2), 0xFEFEFEu) << "the QRP corner without a QRP contact";
}

// --- The window ---------------------------------------------------------------------------

namespace {

// The services as a test sets them; an unset one does nothing and answers
// no entity.
struct TestForm49Services final : Form49Services
{
    // The handlers carry the same names as the functions they stand in for, which C++ allows only
    // because they sit in a nested struct. A test replaces one through the member "on" before it
    // hands the services to the window.
    struct
    {
        std::function<int(const QString &call)> quickPrefixDxcc;
        std::function<QString(const QString &call)> quickPrefixCountry;
        std::function<int(const QString &call)> quickDxcc;
        std::function<QString(int dxcc)> countryFromDxcc;
        std::function<void()> clearQuickCheck;
        std::function<bool(const QKeyEvent &key)> handleKeyDown;
        std::function<void(const QKeyEvent &key)> handleKeyUp;
        std::function<void(const AwardContactsRequest &request)> showContacts;
        std::function<void(const QString &text)> inform;
    } on;
    // Calling an empty std::function throws, so the handler is tested first and an unset one
    // answers 0, which stands for no entity.
    int quickPrefixDxcc(const QString &call) override
    {
        return on.quickPrefixDxcc ? on.quickPrefixDxcc(call) : int{};
    }
    QString quickPrefixCountry(const QString &call) override
    {
        return on.quickPrefixCountry ? on.quickPrefixCountry(call) : QString{};
    }
    int quickDxcc(const QString &call) override
    {
        return on.quickDxcc ? on.quickDxcc(call) : int{};
    }
    QString countryFromDxcc(int dxcc) override
    {
        return on.countryFromDxcc ? on.countryFromDxcc(dxcc) : QString{};
    }
    void clearQuickCheck() override { Call(on.clearQuickCheck); }
    bool handleKeyDown(const QKeyEvent &key) override
    {
        // An unset handler answers false, meaning the key was not taken and the window may go on
        // with it.
        return on.handleKeyDown ? on.handleKeyDown(key) : bool{};
    }
    void handleKeyUp(const QKeyEvent &key) override { Call(on.handleKeyUp, key); }
    void showContacts(const AwardContactsRequest &request) override
    {
        Call(on.showContacts, request);
    }
    void inform(const QString &text) override { Call(on.inform, text); }
};

// Everything a window test needs besides the window. The services hold a pointer to this object
// and the window is built on its globals, so it has to be declared before the window and destroyed
// after it. Requests and messages are collected in lists that the tests read afterwards.
struct EntityWindowSetup
{
    AwardFixture f;
    velorin::Globals g;
    QList<AwardContactsRequest> requests;
    QStringList informed;
    // Keys are in capitals, because the lookups raise the call to upper case first. A call that is
    // missing gives 0, and 0 has no name, so it counts as unknown.
    QHash<QString, int> entities{{"G4ABC", 223}, {"G", 223},    {"K1ABC", 291},
                                 {"K", 291},     {"W1AW", 291}, {"VE3XYZ", 1}};
    QHash<int, QString> names{{223, "England"}, {291, "United States"}, {1, "Canada"}};

    EntityWindowSetup()
    {
        // Points the globals at the fixture's databases, picks the log "Main" that contacts go to
        // by default, and turns "Auto" on, so that the timer follows the focus call. W1AW, entity
        // 291, is the station's own call, which the window shows while no focus call is set.
        g.Log.setPath(f.logbook);
        g.BandPlanDb = f.bandPlan;
        g.Log.setLogName(QStringLiteral("Main"));
        g.MyCall = QStringLiteral("W1AW");
        g.AwardLayouts.keepEntityStatusAuto(true);
    }

    // Shown, active and past its first display.
    static bool shownActive(Form49 &w)
    {
        // Returns false if the window does not become active in time, so callers wrap it in
        // ASSERT_TRUE. The tick is called directly, which makes the first display happen here and
        // not whenever the real timer fires.
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        w.Timer1_Timer();
        return true;
    }

    std::unique_ptr<Form49Services> services()
    {
        // The handlers look into the maps at the time of the call. A test may therefore add
        // entities or names after the window has been built, as the one for 9Y4AA does.
        auto s = std::make_unique<TestForm49Services>();
        s->on.quickPrefixDxcc = [this](const QString &c) { return entities.value(c.toUpper()); };
        // Both number lookups answer alike, so the tests do not depend on which of the two the
        // window asks.
        s->on.quickDxcc = s->on.quickPrefixDxcc;
        s->on.quickPrefixCountry = [this](const QString &c) {
            return names.value(entities.value(c.toUpper()));
        };
        s->on.countryFromDxcc = [this](int n) { return names.value(n); };
        s->on.showContacts = [this](const AwardContactsRequest &r) { requests << r; };
        s->on.inform = [this](const QString &t) { informed << t; };
        return s;
    }
};

} // namespace

// The entity a call was logged with counts whatever the letter case the
// call was stored in (an unknown prefix would find none).
TEST(Form49, TheLoggedEntityOfACallStoredInSmallLetters)
{
    // ZZ9ZZ is missing from the setup's entities, so the services answer 0 for it. Entity 1 can
    // then come only from the logged contact, which is stored as "zz9zz".
    EntityWindowSetup s;
    Qso q = Contact("20M", "CW", "Y", "N", "100", 1);
    q.call = QStringLiteral("zz9zz");
    s.f.addContact(q);
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer(); // first display: the station's own call
    s.g.focus().setCall(QStringLiteral("ZZ9ZZ"));
    w.Timer1_Timer();
    EXPECT_EQ(w.currentEntity(), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DXCC Entity Status: Canada (DXCC: 1)"));
}

TEST(Form49, FollowsTheFocusCallANewModeAndTheLogGrid)
{
    // The two contacts belong to different entities: one to England, the other to the station's
    // own country. The status read after a change of entity therefore has to be counted anew to
    // show the confirmed CW cell on 20 m.
    EntityWindowSetup s;
    s.f.addContact(Contact("20M", "CW", "Y"));
    s.f.addContact(Contact("40M", "CW", "N", "N", "100", 291));
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer(); // first display: the station's own call
    EXPECT_EQ(w.callBox()->text(), QStringLiteral("W1AW"));
    EXPECT_EQ(w.currentEntity(), 291);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DXCC Entity Status: United States (DXCC: 291)"));

    // The call alone does not change the display; the next tick notices that it differs and shows
    // entity 223.
    s.g.focus().setCall(QStringLiteral("G4ABC"));
    w.Timer1_Timer();
    EXPECT_EQ(w.currentEntity(), 223);
    EXPECT_EQ(w.status().cells.at(2, 5), CellStatus::Confirmed);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DXCC Entity Status: England (DXCC: 223)"));

    // Nothing new: no work. A new radio mode, or the log grid's row, shows it again.
    w.ShowEntityStatus(1);
    // Entity 1 was put there by hand. It survives this tick, which shows that an unchanged call
    // and mode are not looked up again.
    w.Timer1_Timer();
    EXPECT_EQ(w.currentEntity(), 1);
    WritableRig(s.g).sMode = QStringLiteral("USB");
    w.Timer1_Timer();
    EXPECT_EQ(w.currentEntity(), 223);
    w.ShowEntityStatus(1);
    // A move in the log grid shows the focus call's entity at once, without waiting for a tick.
    w.logRowMoved();
    EXPECT_EQ(w.currentEntity(), 223);

    // Auto off: the timer does not follow.
    w.ToolClick(QStringLiteral("puAuto"));
    s.g.focus().setCall(QStringLiteral("VE3XYZ"));
    w.Timer1_Timer();
    EXPECT_EQ(w.currentEntity(), 223);
    // An unknown call: the caption says so, the chart stays.
    w.ToolClick(QStringLiteral("puAuto"));
    s.g.focus().setCall(QStringLiteral("ZZ9ZZ"));
    w.Timer1_Timer();
    EXPECT_EQ(w.windowTitle(), EntityNotFoundCaption());
    EXPECT_EQ(w.currentEntity(), 223);
    // The spot marks frame the spot's band column and award row.
    const auto pixel = [&](int x, int y) { return Pixel(*w.pic(), x, y); };
    // These two points are white and grey before a spot is set. They are read first so that the
    // black found later can be traced to the spot marks.
    EXPECT_EQ(pixel(310, 51), 0xFFFFFFu);
    EXPECT_EQ(pixel(149, 200), 0xE0E0E0u);
    // The spot's mode is given in small letters and still has to find the CW row. The marks are
    // drawn as the entity is shown, hence the call that follows.
    s.g.focus().setSpotBandAndMode(QStringLiteral("20"), QStringLiteral("cw"));
    w.ShowEntityStatus(223);
    EXPECT_EQ(pixel(310, 51), 0u) << "the CW row";
    EXPECT_EQ(pixel(149, 200), 0u) << "the 20 m column";
    w.close();
    // "Auto" was switched off and on again, so closing has to keep it on.
    EXPECT_TRUE(s.g.AwardLayouts.entityStatusAuto());
}

// Activating the window shows the focus call's entity, "Auto" off too,
// and leaves the operator's focus call as it was.
TEST(Form49, ActivationShowsTheFocusCallsEntityAndKeepsTheCall)
{
    // With "Auto" off the timer does not follow the focus call. The change to entity 223 further
    // down can then be credited to the activation.
    EntityWindowSetup s;
    s.g.AwardLayouts.keepEntityStatusAuto(false);
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer(); // first display: the station's own call
    ASSERT_EQ(w.currentEntity(), 291);
    // Takes the activation away, because a window that is still active would receive no new
    // activation event.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isActiveWindow(); }, 5000));

    s.g.focus().setCall(QStringLiteral("G4ABC"));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.currentEntity() == 223; }, 5000));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DXCC Entity Status: England (DXCC: 223)"));
    // The list moves to England as well. Picking a row by hand writes its prefix into the focus
    // call, so the last check makes sure this move by the window does not turn G4ABC into "G".
    EXPECT_EQ(w.entityModel()->row(w.entityList()->currentIndex().row()).country,
              QStringLiteral("England"));
    EXPECT_EQ(w.callBox()->text(), QStringLiteral("G4ABC"));
    EXPECT_EQ(s.g.focus().call(), QStringLiteral("G4ABC"));
}

TEST(Form49, ChartClickAsksForContactsOnlyOnAStatusColour)
{
    // One confirmed contact on 20 m and one sent on 40 m give the chart a green and a blue cell to
    // click on. The click has to find its status by colour and its filter by position.
    EntityWindowSetup s;
    s.f.addContact(Contact("20M", "CW", "Y"));
    s.f.addContact(Contact("40M", "CW", "N", "Y"));
    s.g.focus().setCall(QStringLiteral("G4ABC"));
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer();
    ASSERT_EQ(w.currentEntity(), 223);
    const ChartMetrics m = w.metrics();
    // Half a cell in from the upper left corner, so the point stays clear of the lines in any
    // metrics.
    const auto centre = [&](int row, int column) {
        return QPoint(m.columnLeft + (column - 1) * m.columnWidth + m.columnWidth / 2,
                      m.rowTop + row * m.rowHeight + m.rowHeight / 2);
    };
    // White, grey, a line: nothing is asked and nothing waits.
    for (const QPoint p : {centre(0, 1), centre(1, 4), QPoint(m.columnLeft, centre(0, 1).y())}) {
        w.ChartClick(p.x(), p.y());
        EXPECT_FALSE(w.clickTimer()->isActive());
    }
    // Row 2 is CW and column 5 is 20 m, which makes the filter "20M,cw".
    const QPoint confirmed = centre(2, 5);
    w.ChartClick(confirmed.x(), confirmed.y());
    ASSERT_TRUE(w.clickTimer()->isActive());
    EXPECT_TRUE(s.requests.isEmpty()) << "the second's wait comes first";
    // The request comes from the click timer, so it is polled for up to three seconds.
    ASSERT_TRUE(WaitForEqual([&] { return s.requests.size(); }, 1, 3000));
    EXPECT_EQ(s.requests[0].dxcc, 223);
    EXPECT_EQ(s.requests[0].qslFilter, 3);
    EXPECT_EQ(s.requests[0].filter, QStringLiteral("20M,cw"));
    // Asking for contacts also empties the focus call, which was G4ABC until then.
    EXPECT_TRUE(s.g.focus().call().isEmpty());
    // Row 6 is the award for 40 m and column 3 the band 40 m, so the filter names the band twice:
    // "40M,40". The cell is sent, hence filter 2.
    const QPoint sent = centre(6, 3);
    w.ChartClick(sent.x(), sent.y());
    ASSERT_TRUE(WaitForEqual([&] { return s.requests.size(); }, 2, 3000));
    EXPECT_EQ(s.requests[1].qslFilter, 2);
    EXPECT_EQ(s.requests[1].filter, QStringLiteral("40M,40"));
}

TEST(Form49, ViewsListAndClosingKeepTheirSettings)
{
    // Walks through two lives of the window. The first opens compact, changes views and is closed;
    // the second opens in the full view and must leave the width kept by the first untouched.
    EntityWindowSetup s;
    s.f.addEntity(90, QStringLiteral("9Y"), QStringLiteral("Trinidad & Tobago"));
    s.g.AwardLayouts.keepEntityStatusView(true, 3437);
    {
        Form49 w(s.g, s.services());
        EXPECT_TRUE(w.compactView());
        // The kept width 3437 is not laid out as it stands, for CompactChartMetrics(3437) gives
        // columns of 15 pixels. The window opens with columns of 25 and a picture 375 wide, and
        // 375 x 15 + 100 gives the 5725 twips checked next.
        EXPECT_EQ(w.metrics(), (ChartMetrics{25, 17, 50, 25}));
        EXPECT_EQ(w.layoutWidthTwips(), 5725);
        // The window has not been shown yet, so isVisible would be false for any child.
        // isVisibleTo asks whether the list would appear along with the window.
        EXPECT_FALSE(w.entityList()->isVisibleTo(&w));
        EXPECT_EQ(w.callBox()->text(), QStringLiteral("W1AW")) << "own call in an empty box";
        // Next Size: the full view with its fixed metrics, and back keeps them.
        w.ToolClick(QStringLiteral("puNext"));
        EXPECT_FALSE(w.compactView());
        EXPECT_EQ(w.metrics(), ChartMetrics{});
        EXPECT_EQ(w.pic()->bitmap(QStringLiteral("base")).size(), QSize(350, 292));
        w.ToolClick(QStringLiteral("puNext"));
        EXPECT_EQ(w.metrics(), ChartMetrics{});
        EXPECT_EQ(w.layoutWidthTwips(), 5725);
        w.close();
    }
    // The kept size is 1 for the compact view and 0 for the full view.
    EXPECT_EQ(s.g.AwardLayouts.entityStatusSize(), 1);
    const qint16 compactWidth = s.g.AwardLayouts.entityStatusWidth();
    EXPECT_GT(compactWidth, 5600);

    // The 0 passed along with the full view does not wipe out the kept compact width, as the check
    // at the end shows.
    s.g.AwardLayouts.keepEntityStatusView(false, 0);
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer();
    EXPECT_FALSE(w.compactView());
    // The list: by name, type-ahead, Home and End; by prefix after a header click.
    EntityListModel *list = w.entityModel();
    EXPECT_EQ(list->row(0).country, QStringLiteral("Aldabra")) << "deleted entities are listed";
    w.entityList()->setFocus();
    // One letter jumps to the first name that begins with it, and moving the list shows that
    // entity in the caption too.
    QTest::keyClick(w.entityList(), Qt::Key_T);
    EXPECT_EQ(list->row(w.entityList()->currentIndex().row()).dxcc, 90);
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("DXCC Entity Status: Trinidad and Tobago (DXCC: 90)"));
    QTest::keyClick(w.entityList(), Qt::Key_End);
    EXPECT_EQ(w.entityList()->currentIndex().row(), list->rowCount() - 1);
    w.HeaderClick(1);
    // Column 1 holds the prefixes, and digits sort before letters, so 9Y comes first.
    EXPECT_EQ(list->row(0).prefix, QStringLiteral("9Y"));
    // The small "v" finds the prefix of Canada, entity 1: the search by prefix disregards letter
    // case.
    EXPECT_EQ(list->findInitial(QLatin1Char('v'), true), list->findDxcc(1));
    // A call box entry of one character does nothing; a call shows its
    // entity and moves the list to it.
    w.CallBoxEntered(QStringLiteral("K"));
    EXPECT_EQ(w.currentEntity(), 291) << "one character does nothing";
    // Adds the call to the services' tables. It is entered in small letters below and found
    // because the lookup raises it to capitals.
    s.entities.insert(QStringLiteral("9Y4AA"), 90);
    s.names.insert(90, QStringLiteral("Trinidad & Tobago"));
    w.CallBoxEntered(QStringLiteral("9y4aa"));
    EXPECT_EQ(w.currentEntity(), 90);
    EXPECT_EQ(list->row(w.entityList()->currentIndex().row()).prefix, QStringLiteral("9Y"));
    w.CallBoxEntered(QStringLiteral("ZZ9ZZ"));
    // An unknown call changes the caption only; the entity shown before stays current.
    EXPECT_EQ(w.windowTitle(), EntityNotFoundCaption());
    EXPECT_EQ(w.currentEntity(), 90);
    // Only a letter finds an entity: a digit moves nothing, though prefixes
    // begin with digits.
    const QModelIndex last = list->index(list->rowCount() - 1, 1);
    // The search starts from the last row because 9Y now stands in the first. If the digit were
    // taken for an initial, the list would visibly jump.
    w.entityList()->setCurrentIndex(last);
    QTest::keyClick(w.entityList(), Qt::Key_9);
    EXPECT_EQ(w.entityList()->currentIndex(), last);
    w.close();
    EXPECT_EQ(s.g.AwardLayouts.entityStatusSize(), 0);
    EXPECT_EQ(s.g.AwardLayouts.entityStatusWidth(), compactWidth)
        << "the full view keeps the compact width";
}

// Closed where it opened, the window opens there again: the corner it
// keeps is the one it was put at, its frame included.
TEST(Form49, ReopensWhereItWasClosed)
{
    EntityWindowSetup s;
    // Corners are kept in twips, fifteen to a pixel: 3000 and 2250 put the frame at 200 and 150.
    s.g.places().keepCorner(velorin::PlacedWindow::AwardDxcc, 3000, 2250);
    // The second round opens from what the first one kept. If closing stored the inner corner in
    // place of the frame's, the window would drift by the frame's thickness.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Form49 w(s.g, s.services());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return w.frameGeometry().topLeft() == QPoint(200, 150); }));
        w.close();
        EXPECT_EQ(s.g.places().of(velorin::PlacedWindow::AwardDxcc).left, 3000);
        EXPECT_EQ(s.g.places().of(velorin::PlacedWindow::AwardDxcc).top, 2250);
    }
}

TEST(Form49, OperatorResizeLaysOutOnceAtTheNextTick)
{
    // A resize only notes that a layout is due, and the next tick carries it out. A layout can
    // change the window's size itself, so doing it inside the resize could set off another one.
    EntityWindowSetup s;
    s.g.AwardLayouts.keepEntityStatusView(true, 3437);
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer();
    EXPECT_FALSE(w.layoutPending()) << "the layout's own sizes ask for nothing";
    const int layouts = w.layoutCount();
    // Two sizes in a row leave one pending layout and an unchanged count.
    w.resize(460, 200);
    w.resize(470, 210);
    EXPECT_TRUE(w.layoutPending());
    EXPECT_EQ(w.layoutCount(), layouts) << "never inside the resize itself";
    w.resize(460, 200);
    w.Timer1_Timer();
    EXPECT_FALSE(w.layoutPending());
    // Three resizes have led to a single layout, computed from the last width: 460 pixels are 6900
    // twips.
    EXPECT_EQ(w.layoutCount(), layouts + 1);
    EXPECT_EQ(w.metrics(), CompactChartMetrics(460 * 15));
    // Dragged away and back to the laid-out size before the tick: the
    // layout takes the width the window has by then.
    const QSize laidOut = w.size();
    const ChartMetrics settled = w.metrics();
    w.resize(520, 240);
    w.resize(laidOut);
    // The size equals the laid-out one again, yet the layout stays due. It runs at the tick,
    // raises the count once more and has to arrive at the same metrics and size.
    EXPECT_TRUE(w.layoutPending());
    w.Timer1_Timer();
    EXPECT_EQ(w.layoutCount(), layouts + 2);
    EXPECT_EQ(w.metrics(), CompactChartMetrics(laidOut.width() * 15));
    EXPECT_EQ(w.metrics(), settled);
    EXPECT_EQ(w.size(), laidOut);
}

TEST(Form49, TheFullViewCastsAShadowAlongTheChartsRightAndBottomEdges)
{
    EntityWindowSetup s;
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_FALSE(w.compactView());
    // The two shadow strips are found by their object names, so those names must stay as they are
    // in the window.
    auto *right = w.findChild<QWidget *>(QStringLiteral("Line2"));
    auto *bottom = w.findChild<QWidget *>(QStringLiteral("Line3"));
    ASSERT_TRUE(right && bottom);
    const QRect chart = w.pic()->geometry();
    EXPECT_TRUE(right->isVisible() && bottom->isVisible());
    EXPECT_EQ(right->width(), 5);
    EXPECT_EQ(bottom->height(), 5);
    // The strip is five pixels wide and centred on the chart's edge, two pixels to either side. In
    // Qt, left() + width() is one past right(), so the centre lies just outside the picture.
    EXPECT_EQ(right->geometry().center().x(), chart.left() + chart.width());
    EXPECT_EQ(bottom->geometry().center().y(), chart.top() + chart.height());
    // Two pixels below its centre is the lower end of the bottom strip, so both strips finish at
    // the same corner.
    EXPECT_EQ(right->geometry().bottom(), bottom->geometry().center().y() + 2);
    w.ToolClick(QStringLiteral("puNext"));
    ASSERT_TRUE(w.compactView());
    EXPECT_FALSE(right->isVisible() || bottom->isVisible());
}

// The canvas is as large as the layout says: the compact view draws no
// border of its own and keeps the one the full view gave it; only the full
// view's height counts the taller title bar.
TEST(Form49, CanvasSizeBorderAndTitleBarOfEachView)
{
    // Each case gives the view at loading, whether Next Size follows, the extra height of the
    // title bar and what the layout must come to. Heights are written as sums in twips, so the
    // first terms are pixels times 15: 228 x 15 = 3420 for the canvas and 30 x 15 = 450 for the
    // legend.
    const struct
    {
        bool compactAtLoad;
        bool nextSize;
        qint16 captionDelta;
        QSize canvas;
        int frame; // the border, pixels on each side
        int heightTwips;
    } cases[] = {
        // Full view: 228 rows' pixels, legend 30, 600, the delta and 25 pixels.
        {false, false, 0, QSize(372, 228), 2, 3420 + 450 + 600 + 375},
        {false, false, 90, QSize(372, 228), 2, 3420 + 450 + 600 + 90 + 375},
        // Full, then Next Size: the full view's metrics, 375 x 92, framed.
        {false, true, 90, QSize(375, 92), 2, 92 * 15 + 500 + 375},
        // Compact from the start, unit 5725 twips: 375 x 101, no border.
        {true, false, 90, QSize(375, 101), 0, 101 * 15 + 500 + 375},
    };
    for (const auto &c : cases) {
        EntityWindowSetup s;
        s.g.CaptionHeightDelta = c.captionDelta;
        s.g.AwardLayouts.keepEntityStatusView(c.compactAtLoad, 3437);
        // The window is measured without being shown, as its layout is already done when it has
        // been built.
        Form49 w(s.g, s.services());
        if (c.nextSize)
            w.ToolClick(QStringLiteral("puNext"));
        const QString name = QStringLiteral("compact %1, next %2, delta %3")
                                 .arg(c.compactAtLoad)
                                 .arg(c.nextSize)
                                 .arg(c.captionDelta);
        EXPECT_EQ(w.pic()->size(), c.canvas) << name.toStdString();
        EXPECT_EQ(w.pic()->frameWidth(), c.frame) << name.toStdString();
        EXPECT_EQ(w.layoutHeightTwips(), c.heightTwips) << name.toStdString();
        // Both ways into the compact view end at the same width, 5725 twips. Only their heights
        // differ, 92 against 101 pixels of canvas, because Next Size keeps the full view's
        // metrics.
        if (w.compactView())
            EXPECT_EQ(w.layoutWidthTwips(), 375 * 15 + 100) << name.toStdString();
    }
}

namespace {

// The radio's tuning keys reach the window's key handling wherever the focus
// is: on the chart after a click (its scroll area keeps Left and Right for
// itself otherwise) and in the entity list.
TEST(Form49, TuningKeysReachTheWindowFromTheChartAndTheList)
{
    // The handler must be in place before the services move into the window. The cast down is
    // valid because services() creates exactly this type.
    EntityWindowSetup s;
    QStringList seen;
    auto services = s.services();
    static_cast<TestForm49Services &>(*services).on.handleKeyDown = [&seen](const QKeyEvent &k) {
        // Left and Right are taken and noted with their modifiers; other keys are passed back so
        // the window can handle them as usual.
        const bool tuning = k.key() == Qt::Key_Left || k.key() == Qt::Key_Right;
        if (tuning)
            seen << QKeySequence(int(k.modifiers()) | k.key()).toString();
        return tuning;
    };
    Form49 w(s.g, std::move(services));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    w.Timer1_Timer();
    QWidget *chart = w.pic()->viewport();
    // The click lands in the corner of the chart, outside the cells, so it moves the focus without
    // asking for contacts.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(2, 2));
    w.pic()->setFocus(Qt::MouseFocusReason);
    for (QWidget *at : {static_cast<QWidget *>(w.pic()), static_cast<QWidget *>(w.entityList())}) {
        seen.clear();
        at->setFocus();
        QTest::keyClick(at, Qt::Key_Left);
        QTest::keyClick(at, Qt::Key_Right, Qt::ControlModifier);
        // The whole list is compared, so a key that reached the handler twice would fail here just
        // as a lost one would.
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Left"), QStringLiteral("Ctrl+Right")}))
            << at->metaObject()->className();
    }
}

} // namespace

// A right click as the window system delivers it (press, then the menu
// request) opens the menu once, on the chart as on the entity list.
TEST(Form49, ARightClickOnTheChartOrTheListOpensTheMenuOnce)
{
    EntityWindowSetup s;
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer();
    int shown = 0;
    // Counts openings by the menu's own signal, which also catches a second opening that replaces
    // the first at once.
    QObject::connect(w.rightMenu(), &QMenu::aboutToShow, [&] { ++shown; });
    for (QWidget *at : {w.pic()->viewport(), w.entityList()->viewport()}) {
        shown = 0;
        // The click goes to the native window and not to the widget. Qt then produces the press
        // and the menu request from it; a click sent straight to a widget delivers mouse events
        // alone.
        QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, at->mapTo(&w, QPoint(40, 30)));
        velorin::testing::DrainPostedEvents();
        EXPECT_EQ(shown, 1) << at->parentWidget()->objectName().toStdString();
        w.rightMenu()->hide();
    }
}

// Alt+V and Alt+L open the window's own menus inside the main window,
// whose menus of the same letters would otherwise take them; the main
// window's other Alt keys still work there.
TEST(Form49, AltKeysOpenItsMenusBeforeTheMainWindowsMenus)
{
    // The main window has menus for V and L, which clash with those of Form49, and one for F,
    // which does not.
    EntityWindowSetup s;
    QMainWindow frame;
    QMenu *mainView = frame.menuBar()->addMenu(QStringLiteral("&View"));
    QMenu *mainLive = frame.menuBar()->addMenu(QStringLiteral("&Live"));
    QMenu *mainFile = frame.menuBar()->addMenu(QStringLiteral("&File"));
    for (QMenu *m : {mainView, mainLive, mainFile})
        m->addAction(QStringLiteral("item"));
    auto *area = new QMdiArea;
    frame.setCentralWidget(area);
    // The sub-window takes the form over, and the frame owns the area around it, so nothing is
    // deleted here. The frame is declared after the setup and goes before it, which the form's
    // references require.
    auto *w = new Form49(s.g, s.services());
    area->addSubWindow(w)->show();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    w->Timer1_Timer();
    // Gives null when no popup is open or when it is something other than a menu, so it is tested
    // before its name is read.
    const auto popup = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    for (QWidget *at :
         {static_cast<QWidget *>(w->entityList()), static_cast<QWidget *>(w->callBox())}) {
        for (const auto &[key, band] : {std::pair{Qt::Key_V, "puView"}, {Qt::Key_L, "puLookup"}}) {
            at->setFocus();
            QTest::keyClick(at, key, Qt::AltModifier);
            ASSERT_TRUE(popup()) << band << " from " << at->objectName().toStdString();
            EXPECT_EQ(popup()->objectName(), QLatin1String(band));
            popup()->hide();
        }
    }
    // F belongs to no menu of the form, so the key has to travel on to the main window.
    w->entityList()->setFocus();
    QTest::keyClick(w->entityList(), Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(popup(), mainFile) << "the main window's other menus open from here";
    if (popup())
        popup()->hide();
}

// The list moves with the entity the window follows: the row it left and
// the row it reached are drawn anew, so only the shown entity stands out.
TEST(Form49, TheListRedrawsTheRowsItMovesBetween)
{
    EntityWindowSetup s;
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer(); // the station's own entity
    QTableView *grid = w.entityList();
    const int from = grid->currentIndex().row();
    ASSERT_EQ(w.entityModel()->row(from).dxcc, 291);
    // Collects the regions repainted in the list. It returns false so that painting goes on as
    // normal, and it sits on the viewport because that is where an item view receives its paint
    // events.
    struct PaintSpy : QObject
    {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } spy;
    grid->viewport()->installEventFilter(&spy);
    // A row has two columns, so its area is that of both cells together.
    const auto rowRect = [&](int row) {
        return grid->visualRect(w.entityModel()->index(row, 0))
            .united(grid->visualRect(w.entityModel()->index(row, 1)));
    };
    // Two ways of moving the list from code: the timer following a new focus call, and Refresh
    // with a call typed into the box. The second starts from the row the first one reached.
    const struct
    {
        const char *how;
        std::function<void()> move;
        int dxcc;
    } moves[] = {
        {"the follow step",
         [&] {
             s.g.focus().setCall(QStringLiteral("G4ABC"));
             w.Timer1_Timer();
         },
         223},
        {"Refresh",
         [&] {
             w.callBox()->setText(QStringLiteral("VE3XYZ"));
             w.tool(QStringLiteral("puRefresh"))->trigger();
         },
         1},
    };
    int at = from;
    for (const auto &m : moves) {
        // Paints still outstanding from before are carried out and then forgotten. Otherwise an
        // earlier repaint of these rows could pass for the one the move has to cause.
        velorin::testing::DrainPostedEvents();
        QApplication::processEvents();
        spy.painted = QRegion();
        m.move();
        const int to = grid->currentIndex().row();
        ASSERT_EQ(w.entityModel()->row(to).dxcc, m.dxcc) << m.how;
        // If the row did not change, the paint checks below would prove nothing about the row that
        // was left.
        ASSERT_NE(to, at) << m.how;
        // For a rectangle, QRegion::contains asks whether the two overlap, so a partial repaint of
        // the row is enough here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return spy.painted.contains(rowRect(at)); }, 2000))
            << m.how << ": the row left keeps its mark";
        EXPECT_TRUE(spy.painted.contains(rowRect(to))) << m.how;
        at = to;
    }
}

// A press of the middle button on another entity moves nothing: the focus
// call, which the other windows follow, stays the one picked.
TEST(Form49, AMiddlePressOnAnotherEntityLeavesTheFocusCall)
{
    EntityWindowSetup s;
    Form49 w(s.g, s.services());
    ASSERT_TRUE(s.shownActive(w));
    QTableView *grid = w.entityList();
    ASSERT_GT(w.entityModel()->rowCount(), 1);
    const auto at = [&](int row) {
        return grid->visualRect(w.entityModel()->index(row, 0)).center();
    };
    // A left click is the pick to compare with: it makes row 0 current and writes that row's
    // prefix into the focus call.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(0));
    ASSERT_EQ(grid->currentIndex().row(), 0);
    const QString picked = s.g.focus().call();
    ASSERT_EQ(picked, w.entityModel()->row(0).prefix);
    velorin::testing::DoubleClick(grid->viewport(), Qt::MiddleButton, at(1));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(s.g.focus().call(), picked);
    // A left click at the same point does pick row 1. The middle button was therefore ignored for
    // what it is and not because the point missed the row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(1));
    EXPECT_EQ(s.g.focus().call(), w.entityModel()->row(1).prefix);
}

// A list the window has just filled again has no current row: the focus
// coming back with the window's activation moves none into it, so it picks
// no entity and leaves the focus call alone.
TEST(Form49, TheFocusReturningToAReorderedListPicksNoEntity)
{
    // Qt's item views make a row current when the focus arrives and there is none. In this list a
    // new current row picks an entity and writes the focus call, so that habit has to be held
    // back.
    EntityWindowSetup s;
    Form49 w(s.g, s.services());
    ASSERT_TRUE(s.shownActive(w));
    QTableView *grid = w.entityList();
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 5000));
    // The list starts out sorted by name, so clicking the prefix heading first and the name
    // heading second reorders it both times.
    for (int column : {1, 0}) {
        SCOPED_TRACE(column);
        velorin::testing::ClickHeading(*grid->horizontalHeader(), column);
        ASSERT_FALSE(grid->currentIndex().isValid());
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isActiveWindow(); }, 5000));
        const int entity = w.currentEntity();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow() && grid->hasFocus(); }, 5000));
        EXPECT_FALSE(grid->currentIndex().isValid());
        // The focus call has been empty from the start: neither the click on the heading nor the
        // returning focus may fill it.
        EXPECT_EQ(s.g.focus().call(), QString());
        EXPECT_EQ(w.currentEntity(), entity);
    }
}

// A letter with Shift held finds no entity: neither the window's search
// nor the list's own type-ahead moves the list.
// The list reads names as the operator does: "DPR of Korea" after "Denmark".
TEST(Form49, TheListSortsNamesWithoutRegardToLetterCase)
{
    // A plain comparison of characters would put "DPR" before "Denmark", since a capital P has a
    // lower code than a small e. Without regard to case, "de" comes before "dp".
    EntityWindowSetup s;
    s.f.addEntity(344, QStringLiteral("P5"), QStringLiteral("DPR of Korea"));
    s.f.addEntity(221, QStringLiteral("OZ"), QStringLiteral("Denmark"));
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer();
    const EntityListModel *rows = w.entityModel();
    QStringList names;
    for (int r = 0; r < rows->rowCount(); ++r)
        names << rows->row(r).country;
    ASSERT_TRUE(names.contains(QStringLiteral("DPR of Korea")));
    EXPECT_EQ(names.indexOf(QStringLiteral("DPR of Korea")),
              names.indexOf(QStringLiteral("Denmark")) + 1)
        << names.join(QLatin1Char('|')).toStdString();
}

TEST(Form49, ALetterWithShiftHeldFindsNoEntity)
{
    EntityWindowSetup s;
    Form49 w(s.g, s.services());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer();
    QTableView *list = w.entityList();
    EntityListModel *rows = w.entityModel();
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
    // Starts at the first row, so that a jump to Japan, United States or England would show.
    const QModelIndex first = rows->index(0, 0);
    list->setCurrentIndex(first);
    for (const Qt::Key key : {Qt::Key_J, Qt::Key_U, Qt::Key_E}) {
        QTest::keyClick(list, key, Qt::ShiftModifier);
        EXPECT_EQ(list->currentIndex(), first) << "Shift+" << char(key);
    }
    // The same letter without Shift finds Japan. The row exists, so it was Shift that kept the
    // search from moving.
    QTest::keyClick(list, Qt::Key_J);
    EXPECT_EQ(rows->row(list->currentIndex().row()).country, QStringLiteral("Japan"));
}

// All Logs comes back as it was closed, read from the store it is written
// to, and a stored flag is read as every stored flag is (blanks, 2, -1.0).
TEST(Form49, AllLogsComesBackFromTheStoreItWasClosedInto)
{
    // Works on a settings file in a temporary folder, so the value read back has really gone
    // through the store.
    EntityWindowSetup s;
    const QTemporaryDir dir;
    s.g.Settings =
        std::make_shared<velorin::SettingsStore>(dir.filePath(QStringLiteral("Velorin.ini")));
    for (const auto &[text, on] :
         {std::pair{" True", true}, {"2", true}, {"-1.0", true}, {"0.0", false}}) {
        // The flag is written before the window is built because the window reads it while being
        // built; the action is checked without showing the window.
        s.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("EntityStatusAllLogs"),
                           QString::fromLatin1(text));
        Form49 w(s.g, s.services());
        EXPECT_EQ(w.tool(QStringLiteral("puAllLogs"))->isChecked(), on) << text;
    }
    {
        Form49 w(s.g, s.services());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The last text stored was "0.0", so this window starts unchecked and the value found
        // afterwards must come from its closing. QAction emits triggered on trigger() but not on
        // setChecked(), so the box is ticked here without running the command.
        w.tool(QStringLiteral("puAllLogs"))->setChecked(true);
        w.close();
    }
    Form49 again(s.g, s.services());
    EXPECT_TRUE(again.tool(QStringLiteral("puAllLogs"))->isChecked());
}

// All Logs with no log chosen: the operator is told before the count
// starts, under the normal pointer.
TEST(Form49, TheEmptyAllLogsChoiceIsToldBeforeTheBusyPointer)
{
    EntityWindowSetup s;
    auto services = s.services();
    QList<bool> busy;
    // Notes at the moment of the message whether a busy pointer is set; after the command has
    // finished that could no longer be seen.
    static_cast<TestForm49Services &>(*services).on.inform = [&](const QString &text) {
        s.informed << text;
        busy << (QApplication::overrideCursor() != nullptr);
    };
    Form49 w(s.g, std::move(services));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Timer1_Timer();
    ASSERT_TRUE(s.informed.isEmpty());
    w.tool(QStringLiteral("puAllLogs"))->trigger();
    ASSERT_FALSE(s.informed.isEmpty());
    EXPECT_EQ(s.informed.first(), velorin::NoLogsSelectedMessage());
    // One false for each message, however many there were: none of them came under the busy
    // pointer.
    EXPECT_EQ(busy, QList<bool>(s.informed.size(), false));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Standing free, the window's activation raises its message once (All Logs
// with no log chosen): the box gives the activation back as it closes, and
// that return is no new arrival that would ask again.
TEST(Form49, AMessageOfItsActivationIsShownOnceStandingFree)
{
    EntityWindowSetup s;
    QWidget main; // the program's boxes belong to the main window
    main.show();
    auto services = s.services();
    // The handler has to reach the window, but the services are handed over when the window is
    // built, so the pointer is filled in afterwards.
    Form49 *shown = nullptr;
    static_cast<TestForm49Services &>(*services).on.inform = [&](const QString &text) {
        s.informed << text;
        // Stops a chain of messages after the third, so a failure ends in the comparison below and
        // not in a test that hangs.
        if (s.informed.size() > 3)
            return; // a loop would go on
        QMessageBox box(QMessageBox::Information, QStringLiteral("Velorin"), text, QMessageBox::Ok,
                        &main);
        // exec() blocks in its own event loop, so the box is answered by a timer. It accepts only
        // once the box is active, because the point is that the window loses the activation and
        // gets it back.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &box, [&box] {
            if (box.isVisible() && box.isActiveWindow())
                box.accept();
        });
        answer.start(10);
        box.exec();
        // The window system hands the activation back to the window.
        QTimer::singleShot(0, shown, [shown] { shown->activateWindow(); });
    };
    s.g.focus().setCall(QStringLiteral("G4ABC"));
    Form49 w(s.g, std::move(services));
    shown = &w;
    // Ticked before the window is shown and without the triggered signal, so the first message
    // comes from the activation.
    w.tool(QStringLiteral("puAllLogs"))->setChecked(true);
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.informed.isEmpty(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }, 5000));
    // Lets the returned activation be handled before counting. A second message would otherwise
    // arrive after the check.
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(s.informed, QStringList{velorin::NoLogsSelectedMessage()});
    EXPECT_EQ(w.currentEntity(), 223);
}

// The window activated with a focus call whose entity is not in the list,
// or an unknown one, while the list has no current row: the focus arriving
// moves none into it, so the operator's focus call stays.
TEST(Form49, ActivationWithoutAListedEntityKeepsTheFocusCall)
{
    const struct
    {
        const char *name;
        QString focusCall;
    } cases[] = {
        {"an unknown call", QStringLiteral("ZZ9ZZ")},
        {"an entity missing from the list", QStringLiteral("XX1XX")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EntityWindowSetup s;
        // The station's own call is unknown too. The first display then finds no entity, and the
        // list is left without a current row, which the test needs.
        s.g.MyCall = QStringLiteral("ZZ0ZZ");
        // Entity 999 is known to the services but was not added to the fixture's list, so there is
        // a name to show and no row to move to.
        s.entities.insert(QStringLiteral("XX1XX"), 999);
        s.names.insert(999, QStringLiteral("Nowhere Land"));
        Form49 w(s.g, s.services());
        ASSERT_TRUE(s.shownActive(w));
        QTableView *grid = w.entityList();
        ASSERT_FALSE(grid->currentIndex().isValid());
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isActiveWindow(); }, 5000));

        s.g.focus().setCall(c.focusCall);
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow() && grid->hasFocus(); }, 5000));
        EXPECT_FALSE(grid->currentIndex().isValid());
        EXPECT_EQ(s.g.focus().call(), c.focusCall);
        // The call box does take the focus call over, so the activation was handled even though
        // the list stood still.
        EXPECT_EQ(w.callBox()->text(), c.focusCall);
    }
}
