/*
 * Exercises the WAS award status feature from the bottom up: the composite award dialog, the row
 * and column tables, the colour queries on a logbook, and then the status window and its awards
 * dialog, driven by real clicks and keys. Window tests go through StatusWindow, whose open method
 * stores the saved parameters, gives the window a service object that records what it asks for,
 * and shows it. A lookup then runs from a call, through the log or the callbook, to a state. The
 * result is read back as cell colours, titles, drill-down requests or a count of coloured redraws.
 * The order matters: saved parameters and log settings go in before the window is built, and its
 * services exist only after that.
 */
#include "main/awards/compositeselection.h"
#include "main/awards/tests/fixture.h"
#include "main/awards/wasawardsdialog.h"
#include "main/awards/wasstatus.h"
#include "main/awards/wasstatusquery.h"
#include "main/awards/wastables.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "testsupport/doubleclick.h"
#include "testsupport/modalanswer.h"
#include "testsupport/pdftools.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin::awards;
using velorin::awards::testing::AwardFixture;
using velorin::awards::testing::Call;
using velorin::awards::testing::Link;
using velorin::awards::testing::OtherShortcuts;
using velorin::awards::testing::Qso;

namespace {

// The services as a test sets them; an unset one does nothing and answers
// empty.
struct TestForm86Services final : Form86Services
{
    // The callbacks sit in a nested struct because each has the same name as the virtual method
    // that uses it; as direct members of the class they would clash with those methods.
    struct
    {
        std::function<QString(const QString &call)> quickDxccNumber;
        std::function<QString(const QString &call)> callbookState;
        std::function<void(const AwardContactsRequest &request)> showContacts;
        std::function<void(const QString &text)> inform;
        std::function<void(bool busy)> busy;
    } on;
    // A callbook on the web: the answers wait until the test hands them on.
    bool answersLater = false;
    // Questions still unanswered, oldest first. A test delivers one with takeFirst()(), which
    // removes it and then calls it, at a moment of its own choosing, even after the window was
    // closed.
    QList<std::function<void()>> heldAnswers;
    QString quickDxccNumber(const QString &call) override
    {
        return on.quickDxccNumber ? on.quickDxccNumber(call) : QString{};
    }
    void callbookState(const QString &call,
                       std::function<void(const QString &state)> answer) override
    {
        // The state is worked out when the question is asked, not when the answer goes out. The
        // test's callback therefore runs and can record the call at once, even with answersLater
        // set; just the delivery is put off. Moving answer into the queued lambda keeps it alive
        // after this method has returned.
        const QString state = on.callbookState ? on.callbookState(call) : QString{};
        if (answersLater)
            heldAnswers << [answer = std::move(answer), state] { answer(state); };
        else
            answer(state);
    }
    void showContacts(const AwardContactsRequest &request) override
    {
        Call(on.showContacts, request);
    }
    void inform(const QString &text) override { Call(on.inform, text); }
    void busy(bool busy) override { Call(on.busy, busy); }
};

} // namespace

namespace {

// Builds a contact with entity 291, the one the WAS states outside Alaska (6) and Hawaii (110)
// use. Received and sent are QVariant rather than text so that a caller can store a null, which
// the queries must cope with as well as "N". The log is left at the default of Qso; a test that
// needs another log sets it afterwards.
Qso Us(const char *call, const char *state, const char *band = "20M", const char *mode = "CW",
       const QVariant &received = QStringLiteral("N"), const QVariant &sent = QStringLiteral("N"))
{
    Qso q;
    q.call = QLatin1String(call);
    q.dxcc = 291;
    q.state = QLatin1String(state);
    q.band = QLatin1String(band);
    q.mode = QLatin1String(mode);
    q.qsl = received;
    q.qslSent = sent;
    return q;
}

// Writes one character per position, 1 to 17. Being disabled is asked first, so a "-" tells
// nothing about whether that box is also ticked; where that matters, a test has to look at the
// string stored by OK.
QString Boxes(const Form71 &d)
{
    QString s;
    for (int p = 1; p <= CompositePositions; ++p)
        s += !d.box(p)->isEnabled()  ? QLatin1Char('-')
             : d.box(p)->isChecked() ? QLatin1Char('1')
                                     : QLatin1Char('0');
    return s;
}

} // namespace

// --- Composite Award Selection ---------------------------------------------------------

TEST(CompositeSelection, BoxesFromLinksAndTheStoredChoice)
{
    AwardFixture f;
    const qint32 id = f.addContact(Qso{});
    // Unsubmitted links in Mixed, CW, the five bands (current log), 160 in
    // another log, Phone submitted only, and the worked slots of RTTY.
    for (qint32 base : {70010, 70030, 70060, 70070, 70090, 70110, 70130})
        f.addLink(Link(base, id));
    // This link belongs to the plain view but to another log, so 160, position 6, stays "-" in the
    // first case, which looks at the current log alone.
    f.addLink(Link(70050, id, QStringLiteral("Other")));
    // A link already submitted does not enable a box, so Phone shows up in none of the expected
    // strings.
    f.addLink(Link(70020, id, QStringLiteral("Main"), true));
    // The last digit of a reference selects the view: 0 plain, 1 All Logs, 2 worked, 3 worked in
    // All Logs. So 70042 and 70043 enable RTTY, position 4, in the two worked cases, and 70051
    // enables 160, position 6, in the All Logs case. 70010 ends in 0 and counts in none of these
    // three.
    f.addLink(Link(70042, id));
    f.addLink(Link(70043, id));
    f.addLink(Link(70051, id, QStringLiteral("Other")));
    // In the first case positions 1 and 2 come from 70010 and 70030, and 7, 8, 10, 12 and 14 from
    // the five bands. Position 17 is 5 Band: it is enabled because those five bands have links,
    // though it has none of its own. Five ticked bands tick it as well, but a stored 1 at position
    // 17 alone is not taken over while 5 Band itself has no link.
    struct Case
    {
        const char *name;
        AwardView view;
        const char *stored;
        const char *boxes; // per position: "-" disabled, "1" ticked, "0" clear
    } cases[] = {
        {"empty choice: all clear", {}, "", "00----00-0-0-0--0"},
        {"a stored 1 without links comes up clear", {}, "11111111111111111", "11----11-1-1-1--1"},
        {"five bands ticked tick 5 Band", {}, "00000011010101000", "00----11-1-1-1--1"},
        {"5 Band without links stays clear", {}, "00000000000000001", "00----00-0-0-0--0"},
        {"All Logs counts every log", {false, true}, "", "-----0-----------"},
        {"worked slots", {true, false}, "0001", "---1-------------"},
        {"worked and all logs", {true, true}, "", "---0-------------"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The log is given as "main" while the second test finds the same kind of links under
        // "Main", so log names match without regard to case. A stored string may be shorter than
        // 17 characters: "0001" ticks position 4 and leaves the rest clear.
        Form71 d(f.logbook, c.view, QStringLiteral("main"), QLatin1String(c.stored));
        EXPECT_EQ(Boxes(d), QLatin1String(c.boxes));
        EXPECT_EQ(d.sActiveAwards(), QLatin1String(c.stored)) << "unchanged until OK";
    }
}

TEST(CompositeSelection, ButtonsAndTheStoredString)
{
    AwardFixture f;
    const qint32 id = f.addContact(Qso{});
    for (qint32 base : {70010, 70060, 70070, 70090, 70110, 70130, 70170})
        f.addLink(Link(base, id));
    {
        Form71 d(f.logbook, {}, QStringLiteral("Main"), QString());
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
        // OK writes out 17 positions even when nothing is ticked, so an empty string means that no
        // choice was ever stored, and a row of zeros means that nothing was chosen.
        EXPECT_EQ(d.sActiveAwards(), QString(17, QLatin1Char('0')));
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    {
        Form71 d(f.logbook, {}, QStringLiteral("Main"), QString());
        d.IncludeAll_Click();
        EXPECT_EQ(Boxes(d), QStringLiteral("1-----11-1-1-1--1"));
        d.ClearAll_Click();
        EXPECT_EQ(Boxes(d), QStringLiteral("0-----00-0-0-0--0"));
        d.box(17)->click(); // ticking 5 Band ticks its bands
        EXPECT_EQ(Boxes(d), QStringLiteral("0-----11-1-1-1--1"));
        d.box(17)->click(); // clearing it leaves them
        EXPECT_EQ(Boxes(d), QStringLiteral("0-----11-1-1-1--0"));
        d.box(1)->click();
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("CancelButton")),
                          Qt::LeftButton);
        EXPECT_EQ(d.sActiveAwards(), QString()) << "Cancel keeps the empty choice";
        // The boxes keep their ticks after Cancel, so a later OK on the same object stores them:
        // positions 1, 7, 8, 10, 12 and 14. Position 17 is 0 because 5 Band was cleared by hand;
        // opened again with this string, the dialog would tick it from its five bands.
        d.OKButton_Click();
        EXPECT_EQ(d.sActiveAwards(), QStringLiteral("10000011010101000"));
    }
    // "80" without links: Include All leaves 5 Band disabled and clear.
    f.exec(QStringLiteral("DELETE FROM AwardLink WHERE AwardRef = 70060"));
    // This time 5 Band has a link, 70170, so the stored 1 at position 17 is taken over and ticks
    // its bands 8, 10, 12 and 14. Both 80, position 7, and 5 Band itself show "-", because 5 Band
    // is enabled only while its five bands have links.
    Form71 d(f.logbook, {}, QStringLiteral("Main"), QStringLiteral("00000000000000001"));
    EXPECT_EQ(Boxes(d), QStringLiteral("0------1-1-1-1---")) << "5 Band ticks a disabled band";
    d.IncludeAll_Click();
    EXPECT_EQ(Boxes(d), QStringLiteral("1------1-1-1-1---"));
    d.OKButton_Click();
    // Positions 7 and 17 come out as 0. Include All sets each box to whether it is enabled, so the
    // tick that 5 Band had put on the disabled 80 is gone and OK stores no award without links.
    EXPECT_EQ(d.sActiveAwards(), QStringLiteral("10000001010101000")) << "Include All cleared 80";
}

TEST(CompositeSelection, UnreadableLogbookLeavesEveryBoxDisabled)
{
    // The folder exists but the database in it does not, so reading the links fails. The stored
    // "1" must not enable or show anything then, and loadError has to say why the boxes are dead.
    velorin::testing::TempFolder folder;
    Form71 d(folder.path() + QStringLiteral("/none.db"), {}, QStringLiteral("Main"),
             QStringLiteral("1"));
    EXPECT_EQ(Boxes(d), QString(17, QLatin1Char('-')));
    EXPECT_FALSE(d.loadError().isEmpty());
}

// --- Tables ----------------------------------------------------------------------------

TEST(WasTables, RowsAndColumnsInTableOrder)
{
    QStringList rows;
    // The codes name a set, not an order: 0521 comes back as 1, 2, 5, 0, since the table runs from
    // 1 to 9 and has 0, the .7m row, at its end.
    for (const WasAwardRow &r : ShownWasAwards(QStringLiteral("0521")))
        rows << r.caption;
    EXPECT_EQ(rows, (QStringList{" Mixed", " RTTY", " SAT", " .7m"}));
    QStringList columns;
    for (const WasEndorsement &c : ShownWasEndorsements(QStringLiteral("QA")))
        columns << c.caption;
    EXPECT_EQ(columns, (QStringList{"SSB", "2"}));
    EXPECT_EQ(ShownWasAwards(QStringLiteral("11x")).size(), 1) << "repeats and strangers skip";
}

TEST(WasTables, NotApplicableCells)
{
    const auto row = [](char code) {
        for (const WasAwardRow &r : WasAwardRows())
            if (r.code == QLatin1Char(code))
                return r;
        return WasAwardRow{};
    };
    const auto column = [](char code) {
        for (const WasEndorsement &c : WasEndorsements())
            if (c.code == QLatin1Char(code))
                return c;
        return WasEndorsement{};
    };
    // A cell does not apply when row and column ask for two bands or two modes at once. Row 2 is
    // RTTY, so A (SSB) and B (CW) do not fit it, while K (20) adds a band and does. D is the
    // exception among the mode columns: with row 2 it merges into the single key QRPRTTY, as the
    // checks below the table show.
    struct Case
    {
        char row, column;
        bool na;
    } cases[] = {
        {'6', 'H', true},  {'6', 'G', false}, {'6', 'A', false}, {'6', 'C', true},
        {'9', 'C', false}, {'2', 'A', true},  {'2', 'B', true},  {'2', 'E', true},
        {'3', 'E', true},  {'4', 'A', true},  {'4', 'E', false}, {'5', 'E', false},
        {'2', 'K', false}, {'1', 'F', false}, {'0', 'S', false}, {'0', 'D', false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WasCellNotApplicable(column(c.column), row(c.row)), c.na)
            << c.row << " " << c.column;
    EXPECT_EQ(WasEndorsementQuery(column('D'), row('2')).modeKey, QStringLiteral("QRPRTTY"));
    EXPECT_EQ(WasEndorsementQuery(column('K'), row('2')).band, QStringLiteral("20"));
    EXPECT_EQ(WasEndorsementQuery(column('K'), row('2')).modeKey, QStringLiteral("RTTY"));
}

TEST(WasTables, CellUnderAPoint)
{
    // The grid starts at x 40 and y 20, with cells 30 wide and 25 high. Point 105,50 gives column
    // (105-40)/30 = 2 and row (50-20)/25 = 1, which is "20" on RTTY. Column 0 is BAS, so the
    // letters of "AK" begin at column 1. A point outside the grid yields two empty keys, the same
    // answer as Mixed with BAS.
    const WasGridGeometry g{40, 20, 30, 25};
    struct Case
    {
        int x, y;
        const char *band, *mode;
    } cases[] = {
        {45, 25, "", ""},         // Mixed, BAS
        {69, 44, "", ""},         // right half of the same cell
        {75, 25, "", "PHONE"},    // Mixed, SSB
        {105, 25, "20", ""},      // Mixed, "20"
        {105, 50, "20", "RTTY"},  // RTTY, "20"
        {45, 75, "160", ""},      // 160m, BAS
        {75, 75, "160", "PHONE"}, // 160m, SSB
        {10, 25, "", ""},         // left of the grid
        {45, 500, "", ""},        // below the rows
    };
    for (const Case &c : cases) {
        const WasCellQuery q = WasCellAt(c.x, c.y, g, QStringLiteral("126"), QStringLiteral("AK"));
        EXPECT_EQ(q.band, QLatin1String(c.band)) << c.x << "," << c.y;
        EXPECT_EQ(q.modeKey, QLatin1String(c.mode)) << c.x << "," << c.y;
    }
}

TEST(WasTables, SavedParameters)
{
    // An empty string means that nothing was saved yet and brings the full defaults, including
    // every award row but not endorsements C and F. Width and height are in units of which 15 make
    // a pixel: the window opens 7500 wide as 500 pixels.
    WasStatusParms p = ParseWasStatusParms(QString());
    EXPECT_FALSE(p.hasPosition);
    EXPECT_EQ(p.width, 7500);
    EXPECT_EQ(p.height, 3500);
    EXPECT_EQ(p.saward, QStringLiteral("1234567890"));
    EXPECT_EQ(p.sEndorsements, QStringLiteral("ABDEGHIJKLMNOPQRS"));
    // The fields are left, top, width, height, awards, endorsements, Auto and whether the state
    // list is shown, each closed by a bar. Formatting a parsed string must give it back unchanged,
    // or the settings would drift from one opening to the next.
    p = ParseWasStatusParms(QStringLiteral("100|200|8000|4000|12|AB|1|1|"));
    EXPECT_TRUE(p.hasPosition);
    EXPECT_EQ(FormatWasStatusParms(p), QStringLiteral("100|200|8000|4000|12|AB|1|1|"));
    // Malformed: fields that do not read keep the window's own values.
    p = ParseWasStatusParms(QStringLiteral("x|y|z|"));
    EXPECT_FALSE(p.hasPosition);
    EXPECT_EQ(p.width, 7500);
    // The string ends after three fields, so the award field is missing and reads as empty. The
    // default 1234567890 applies to a wholly empty string, not to a single absent field.
    EXPECT_EQ(p.saward, QString()) << "the picture then shows the Mixed row";
    EXPECT_FALSE(p.autoLookup);
    EXPECT_EQ(WasStateEntity(QStringLiteral("hi")), 110);
    EXPECT_EQ(WasStateEntity(QStringLiteral("AK")), 6);
    EXPECT_EQ(WasStateEntity(QStringLiteral("TX")), 291);
    EXPECT_EQ(WasStateListItems().size(), 50);
    // The list is ordered by the states' names, not their codes, so AL comes before AK. Window
    // tests pick entries by index and depend on this: 10 is HI and 42 is TX.
    EXPECT_EQ(WasStateListItems().first(), QStringLiteral("AL Alabama"));
    EXPECT_EQ(WasStateListItems().at(28), QStringLiteral("NH New Hampshire"));
    EXPECT_EQ(WasStateListItems().last(), QStringLiteral("WY Wyoming"));
}

// --- Status queries --------------------------------------------------------------------

TEST(WasStatusQueries, ColoursOfAState)
{
    AwardFixture f;
    // Three Texas contacts, each with one role: confirmed on 20 CW, sent on 20 CW, and sent on 40
    // USB. A cell shows the best status among its contacts, so TX over all bands is green while 40
    // alone is blue.
    f.addContact(Us("W5A", "TX", "20M", "CW", QStringLiteral("Y")));
    f.addContact(Us("W5B", "TX", "20M", "CW", QStringLiteral("N"), QStringLiteral("Y")));
    // Two traps in one contact: the state is in lower case and must still count for TX, and a null
    // received mark must count as not received instead of spoiling the comparison, so that 40
    // turns blue.
    f.addContact(Us("W5C", "tx", "40M", "USB", QVariant(), QStringLiteral("Y"))); // null received
    f.addContact(Us("W1A", "ME", "2M", "FT8"));
    f.addContact(Us("W1B", "VT", ".7M", "CW"));
    f.addContact(Us("W1C", "NH", "1.25M", "SSB", QStringLiteral("Y")));
    Qso qrp = Us("W2A", "NY", "20M", "CW");
    qrp.power = QStringLiteral("5");
    f.addContact(qrp);
    for (const char *power : {"10", "100", "0.5", ""}) {
        Qso q = Us("W3A", "PA", "20M", "CW");
        q.power = QLatin1String(power);
        f.addContact(q);
    }
    Qso nullPower = Us("W4A", "GA", "20M", "CW");
    nullPower.power = QVariant();
    f.addContact(nullPower);
    Qso ten = Us("W6A", "CA", "20M", "RTTY");
    ten.power = QStringLiteral("10");
    f.addContact(ten);
    Qso other = Us("W7A", "OR");
    other.log = QStringLiteral("Other");
    f.addContact(other);
    Qso quote = Us("W8A", "O'");
    f.addContact(quote);
    // No state is set here. The cases further down expect AK to be red with entity 6 and white
    // with 291, so this contact is found through its entity.
    Qso ak;
    ak.call = QStringLiteral("KL7A");
    ak.dxcc = 6;
    ak.qsl = QStringLiteral("N");
    f.addContact(ak);

    const QStringList phone{QStringLiteral("USB"), QStringLiteral("SSB")};
    const QStringList digital{QStringLiteral("RTTY"), QStringLiteral("FT8")};
    WasStatusQueries main(f.logbook, phone, digital, LogScope::current(QStringLiteral("Main")));
    // Bands are passed without the M and must match whole names: "2" finds Maine's 2M contact.
    // White is also the answer for an empty state, for a contact in another log, and for a key no
    // contact fits. The state "O'" has to match as plain text, quote included, and the longer text
    // that begins with it must match nothing.
    struct Case
    {
        const char *band, *state, *mode;
        int dxcc;
        int colour;
    } cases[] = {
        {"", "TX", "", 291, WasGreen},
        {"40", "TX", "", 291, WasBlue},
        {"40", "TX", "PHONE", 291, WasBlue},
        {"20", "TX", "PHONE", 291, WasWhite},
        {"", "ME", "", 291, WasRed},
        {"2", "ME", "DIGITAL", 291, WasRed},
        {"20", "ME", "", 291, WasWhite},
        {"2", "ME", "", 291, WasRed},
        {".7", "VT", "", 291, WasRed},
        {"1.25", "NH", "PHONE", 291, WasGreen},
        {"", "NY", "QRP", 291, WasRed},
        {"", "GA", "QRP", 291, WasWhite},
        {"", "CA", "QRPRTTY", 291, WasRed},
        {"", "CA", "QRPDIGITAL", 291, WasWhite}, // RTTY has its own award, not Digital
        {"", "CA", "DIGITAL", 291, WasWhite},
        {"", "CA", "QRPCW", 291, WasWhite},
        {"", "OR", "", 291, WasWhite},
        {"", "", "", 291, WasWhite},
        {"", "O'", "", 291, WasRed},
        {"", "O' OR '1'='1", "", 291, WasWhite},
        {"", "AK", "", 6, WasRed},
        {"", "AK", "", 291, WasWhite},
        {"", "AK", "SAT", 6, WasWhite},
        {"", "AK", "PACKET", 6, WasWhite},
        {"", "TX", "NOVICE", 291, WasWhite},
    };
    for (const Case &c : cases)
        EXPECT_EQ(main.colour(QLatin1String(c.band), QLatin1String(c.state), QLatin1String(c.mode),
                              c.dxcc),
                  c.colour)
            << c.band << "/" << c.state << "/" << c.mode;
    // QRP powers: one character or "10".
    WasStatusQueries pa(f.logbook, phone, digital, LogScope::current(QStringLiteral("Main")));
    // The object is built first and the rows are removed afterwards, so the answer also shows that
    // colour reads the table when it is called. Of the four powers logged for PA just "100"
    // remains, which must not pass for "10".
    f.exec(QStringLiteral("DELETE FROM MainLog WHERE call = 'W3A' AND tx_power <> '100'"));
    EXPECT_EQ(pa.colour({}, QStringLiteral("PA"), QStringLiteral("QRP"), 291), WasWhite)
        << "100 is no QRP";
    // W7A sits in the log named Other. It was white for the current log above and becomes red once
    // the scope covers both names.
    WasStatusQueries all(f.logbook, phone, digital,
                         LogScope::all(QStringLiteral("Main|Other|"), QStringLiteral("Main")));
    EXPECT_EQ(all.colour({}, QStringLiteral("OR"), {}, 291), WasRed);
    // An empty phone group matches nothing.
    WasStatusQueries noPhone(f.logbook, {}, digital, LogScope::current(QStringLiteral("Main")));
    // NH has a confirmed SSB contact, which the PHONE case above finds as green. With no modes in
    // the group, the filter has to shut out that contact, not fall away and let it through.
    EXPECT_EQ(noPhone.colour({}, QStringLiteral("NH"), QStringLiteral("PHONE"), 291), WasWhite);
}

TEST(WasStatusQueries, FailureIsWhiteNeverConfirmed)
{
    AwardFixture f;
    f.addContact(Us("W5A", "TX", "20M", "CW", QStringLiteral("Y")));
    WasStatusQueries q(f.logbook, {}, {}, LogScope::current(QStringLiteral("Main")));
    // Renaming the table after the object exists makes the query itself fail. The answer must fall
    // back to white, because a wrong green would tell the operator that a state is confirmed.
    f.exec(QStringLiteral("ALTER TABLE MainLog RENAME TO Gone"));
    EXPECT_EQ(q.colour({}, QStringLiteral("TX"), {}, 291), WasWhite);
    EXPECT_FALSE(q.lastError().isEmpty());
    velorin::testing::TempFolder folder;
    WasStatusQueries missing(folder.path() + QStringLiteral("/x.db"), {}, {},
                             LogScope::current(QStringLiteral("Main")));
    EXPECT_EQ(missing.colour({}, QStringLiteral("TX"), {}, 291), WasWhite);
}

TEST(WasStatusQueries, AlaskaAndHawaiiCompletionAndLoggedStates)
{
    AwardFixture f;
    Qso ak;
    ak.call = QStringLiteral("KL7A");
    ak.dxcc = 6;
    // The completion works on the whole table, so a contact in a log other than the current one
    // gets its state too.
    ak.log = QStringLiteral("Other");
    const qint32 akId = f.addContact(ak);
    Qso hi;
    hi.call = QStringLiteral("KH6A");
    hi.dxcc = 110;
    // An empty text, in contrast to the unset state of the contact above; both have to count as
    // missing.
    hi.state = QString(QLatin1String(""));
    const qint32 hiId = f.addContact(hi);
    // The call ends in AK but the entity is 291. The completion goes by the entity, so this state
    // stays empty; a guess from the call would put the contact in the wrong state.
    Qso wrongAk = Us("K1AK", "");
    const qint32 usId = f.addContact(wrongAk);
    f.addContact(Us("W5A", "TX"));
    QString error;
    ASSERT_TRUE(FillMissingWasStates(f.logbook, &error)) << error.toStdString();
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT state FROM MainLog WHERE id = ?"), {akId}),
              QVariant(QStringLiteral("AK")));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT state FROM MainLog WHERE id = ?"), {hiId}),
              QVariant(QStringLiteral("HI")));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT state FROM MainLog WHERE id = ?"), {usId}),
              QVariant(QString(QLatin1String(""))));
    EXPECT_EQ(LoggedWasState(f.logbook, QStringLiteral("w5a"), 291), QStringLiteral("TX"));
    // A contact whose state is empty gives no value at all rather than an empty text, so the
    // caller knows that it has to ask elsewhere. For entity 6 the answer is AK even though KL7ZZ
    // was never logged.
    EXPECT_EQ(LoggedWasState(f.logbook, QStringLiteral("K1AK"), 291), std::nullopt);
    EXPECT_EQ(LoggedWasState(f.logbook, QStringLiteral("KL7ZZ"), 6), QStringLiteral("AK"));
    EXPECT_EQ(LoggedWasState(f.logbook, QStringLiteral("O'X"), 291), std::nullopt);
}

// --- The window ------------------------------------------------------------------------

namespace {

struct StatusWindow
{
    // Members are destroyed in reverse order, so w, declared last, goes first. The service
    // callbacks write to the lists and counters here through this, and the window is built on g;
    // both must still exist while the window goes down. Keep w at the end.
    AwardFixture f;
    velorin::Globals g;
    QStringList callbook;
    QList<bool> busyWhileAsked;  // the look-up's busy mark as the callbook is asked
    int busyDepth = 0;           // busy pointer calls: on minus off
    bool busyUnbalanced = false; // an off came without its on
    QList<AwardContactsRequest> requests;
    QStringList informed;
    // Borrowed: the window owns the services, so this pointer is valid as long as w holds that
    // window, also after close, but not once open has built another.
    TestForm86Services *services = nullptr;
    std::unique_ptr<Form86> w;

    StatusWindow()
    {
        g.Log.setPath(f.logbook);
        g.BandPlanDb = f.bandPlan;
        g.Log.setLogName(QStringLiteral("Main"));
        g.Log.setAllLogSelected(QStringLiteral("Main|Other|"));
    }

    Form86 &
    open(const QString &parms = QStringLiteral("0|0|7500|3500|1234567890|ABDEGHIJKLMNOPQRS|0|0|"))
    {
        // The parameters must be stored before the window is built, since it takes its size, rows,
        // columns and switches from them.
        g.AwardLayouts.keepWasStatusParms(parms);
        auto s = std::make_unique<TestForm86Services>();
        // The entity decides where a lookup goes next: 6 and 110 settle the state by themselves,
        // 291 leads to the log and then the callbook, and 223, given for calls in G, is no WAS
        // entity at all.
        s->on.quickDxccNumber = [](const QString &call) {
            if (call.startsWith(QLatin1String("KL7")))
                return QStringLiteral("6");
            if (call.startsWith(QLatin1String("KH6")))
                return QStringLiteral("110");
            if (call.startsWith(QLatin1String("G")))
                return QStringLiteral("223");
            return QStringLiteral("291");
        };
        // W9NEW is the one call this callbook knows; others get an empty state, which the window
        // shows as not found. The call is recorded as it arrives, so a test can see that typed
        // small letters came through as capitals.
        s->on.callbookState = [this](const QString &call) {
            callbook << call;
            busyWhileAsked << g.wasLookup().busy();
            return call == QLatin1String("W9NEW") ? QStringLiteral("IL") : QString();
        };
        s->on.showContacts = [this](const AwardContactsRequest &r) { requests << r; };
        s->on.inform = [this](const QString &t) { informed << t; };
        // The depth must return to 0 after a finished lookup. That alone would miss an off that
        // came before its on, as the two cancel out, so a dip below zero is remembered for good.
        s->on.busy = [this](bool on) {
            busyDepth += on ? 1 : -1;
            busyUnbalanced = busyUnbalanced || busyDepth < 0;
        };
        services = s.get();
        w = std::make_unique<Form86>(g, std::move(s));
        // Text is part of the picture, so the font is fixed; with the system's default font the
        // comparison with the stored image would depend on the machine.
        w->setPictureFont(QStringLiteral("DejaVu Sans"));
        w->show();
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot be used
        // in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return *w;
    }

    // The colour at the middle of a cell, and there a few pixels off it.
    int cellColour(int column, int row)
    {
        const WasGridGeometry &gr = w->layout().grid;
        const QImage img = w->pic()->bitmap(QString());
        // The sample lies two pixels in from the cell's left and top edges, and cellPoint uses the
        // same spot, so a click lands on the pixel whose colour was checked.
        const QColor c = img.pixelColor(gr.gridLeft + column * gr.colWidth + 2,
                                        gr.gridTop + row * gr.rowHeight + 2);
        // Red is in the lowest byte, the form the Was colours are compared in: pure red gives 255,
        // pure green 255 * 256 = 65280.
        return c.red() + 256 * c.green() + 65536 * c.blue();
    }

    QPoint cellPoint(int column, int row)
    {
        const WasGridGeometry &gr = w->layout().grid;
        return {gr.gridLeft + column * gr.colWidth + 2, gr.gridTop + row * gr.rowHeight + 2};
    }
};

} // namespace

TEST(WasStatusWindow, FirstOpeningDefaultsAndSavedParameters)
{
    StatusWindow s;
    Form86 &w = s.open(QString());
    EXPECT_EQ(w.saward, QStringLiteral("1234567890"));
    EXPECT_EQ(w.sEndorsements, QStringLiteral("ABDEGHIJKLMNOPQRS"));
    EXPECT_FALSE(w.bAutoLookup);
    // 7500 / 15 = 500 and 3500 / 15 = 233.3, cut to 233.
    EXPECT_EQ(w.width(), 500);
    EXPECT_EQ(w.height(), 233);
    EXPECT_TRUE(w.layout().fits);
    EXPECT_EQ(w.layout().rows, 10);
    // The 17 endorsement codes plus the BAS column in front of them.
    EXPECT_EQ(w.layout().columns, 18);
    w.tool(QStringLiteral("puAuto"))->trigger();
    EXPECT_TRUE(w.bAutoLookup);
    w.close();
    const WasStatusParms p = ParseWasStatusParms(s.g.AwardLayouts.wasStatusParms());
    // Closing the window is what writes the parameters. Auto, the seventh field, has changed from
    // the default 0 to 1 and the rest of the choice is written back as it was.
    EXPECT_TRUE(s.g.AwardLayouts.wasStatusParms().endsWith(
        QStringLiteral("|1234567890|ABDEGHIJKLMNOPQRS|1|0|")))
        << s.g.AwardLayouts.wasStatusParms().toStdString();
    EXPECT_EQ(p.width, 7500);
}

TEST(WasStatusWindow, MinimisedCloseKeepsTheEarlierPlace)
{
    for (const char *before : {"300|450|9000|5000|1|A|0|0|", ""}) {
        StatusWindow s;
        Form86 &w = s.open(QLatin1String(before));
        w.setWindowState(Qt::WindowMinimized);
        // A minimised window has no useful place of its own to store, so the first four fields
        // must come from what was known before: the saved ones, or the fallback place if nothing
        // was saved. The second pass of the loop checks that fallback; *before is the zero byte
        // for the empty string.
        w.Form_QueryUnload();
        EXPECT_EQ(s.g.AwardLayouts.wasStatusParms().section(QLatin1Char('|'), 0, 3),
                  QLatin1String(*before ? "300|450|9000|5000" : "2000|3000|7500|3500"));
    }
}

TEST(WasStatusWindow, SavedPlaceWrittenWithFractionsOrBlanksStillCounts)
{
    struct Case
    {
        const char *stored;
        int width, height; // pixels the window opens with
        const char *keptWhenMinimised;
    };
    // 9000 / 15 = 600 and 5000 / 15 = 333.3, cut to 333. Fields that parse as 9000.0 or with
    // blanks around them still count as a saved place, and they are written back as whole numbers,
    // 5000.4 as 5000.
    const Case cases[] = {
        {"300.0|450|9000.0|5000.4|1|A|0|0|", 600, 333, "300|450|9000|5000"},
        {" 300 | 450 | 9000 | 5000 |1|A|0|0|", 600, 333, "300|450|9000|5000"},
    };
    for (const Case &c : cases) {
        StatusWindow s;
        Form86 &w = s.open(QLatin1String(c.stored));
        EXPECT_EQ(w.width(), c.width) << c.stored;
        EXPECT_EQ(w.height(), c.height) << c.stored;
        w.setWindowState(Qt::WindowMinimized);
        w.Form_QueryUnload();
        EXPECT_EQ(s.g.AwardLayouts.wasStatusParms().section(QLatin1Char('|'), 0, 3),
                  QLatin1String(c.keptWhenMinimised))
            << c.stored;
    }
}

TEST(WasStatusWindow, LookupColoursTheStateAndDrillsDown)
{
    StatusWindow s;
    s.f.addContact(Us("W5A", "TX", "160M", "CW", QStringLiteral("N"), QStringLiteral("N")));
    s.f.addContact(Us("W5B", "TX", "20M", "CW", QStringLiteral("Y")));
    s.f.addContact(Us("W5C", "TX", "20M", "RTTY", QStringLiteral("N"), QStringLiteral("Y")));
    Form86 &w = s.open(QStringLiteral("0|0|12000|5000|1267|ABK|0|0|"));
    w.tool(QStringLiteral("puStatusKey"))->setChecked(true);
    w.lookupBox()->setText(QStringLiteral("w5a"));
    w.TextEdited(w.lookupBox()->text());
    EXPECT_TRUE(s.callbook.isEmpty()) << "the log knows the state";
    EXPECT_FALSE(s.busyUnbalanced) << "no busy pointer taken off that was not put up";
    EXPECT_EQ(s.busyDepth, 0);
    EXPECT_EQ(w.sState, QStringLiteral("TX"));
    EXPECT_EQ(w.iDXCC, 291);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("WAS Status: TX"));
    EXPECT_EQ(s.g.focus().call(), QStringLiteral("W5A"));
    EXPECT_FALSE(s.g.wasLookup().busy());
    // Rows Mixed, RTTY, 160m, 6m; columns BAS, SSB, CW, 20.
    struct Cell
    {
        // Mixed with BAS is green through W5B, though W5A is merely worked. RTTY is blue through
        // W5C, on BAS and on 20. The 160m row is red through W5A, also under CW. Two cells cannot
        // apply: SSB on RTTY, and "20" on 160m. The 6m row has no contact and stays white.
        int column, row, colour;
    } cells[] = {
        {0, 0, WasGreen}, {1, 0, WasWhite},         {2, 0, WasGreen}, {3, 0, WasGreen},
        {0, 1, WasBlue},  {1, 1, WasNotApplicable}, {3, 1, WasBlue},  {0, 2, WasRed},
        {2, 2, WasRed},   {3, 2, WasNotApplicable}, {0, 3, WasWhite},
    };
    for (const Cell &c : cells)
        EXPECT_EQ(s.cellColour(c.column, c.row), c.colour) << c.column << "," << c.row;
    // The drill-down: status from the pixel, texts from the cell.
    w.Pic1_MouseAction(5, s.cellPoint(0, 2).x(), s.cellPoint(0, 2).y());
    w.Pic1_MouseAction(5, s.cellPoint(3, 0).x(), s.cellPoint(3, 0).y());
    w.Pic1_MouseAction(5, s.cellPoint(0, 1).x(), s.cellPoint(0, 1).y());
    w.Pic1_MouseAction(3, s.cellPoint(0, 0).x(), s.cellPoint(0, 0).y()); // not code 5
    w.Pic1_MouseAction(5, s.cellPoint(1, 0).x(), s.cellPoint(1, 0).y()); // white: nothing
    w.Pic1_MouseAction(5, s.cellPoint(1, 1).x(), s.cellPoint(1, 1).y()); // not applicable
    ASSERT_EQ(s.requests.size(), 3);
    // The filter is band, mode and state. A cell without a mode leaves the middle part empty, and
    // a cell without a band leaves a bare M, as in "M,RTTY,TX". The status filter follows the
    // colour clicked: 1 for red, 2 for blue, 3 for green.
    EXPECT_EQ(s.requests[0].filter, QStringLiteral("160M,,TX"));
    EXPECT_EQ(s.requests[0].qslFilter, 1);
    EXPECT_EQ(s.requests[1].filter, QStringLiteral("20M,,TX"));
    EXPECT_EQ(s.requests[1].qslFilter, 3);
    EXPECT_EQ(s.requests[2].filter, QStringLiteral("M,RTTY,TX"));
    EXPECT_EQ(s.requests[2].qslFilter, 2);
    EXPECT_EQ(s.requests[2].dxcc, 291);
    EXPECT_FALSE(s.requests[2].allLogs);
}

TEST(WasStatusWindow, ADoubleClickOnACellAsksTheLogWindowForItsContacts)
{
    StatusWindow s;
    s.f.addContact(Us("W5A", "TX", "160M", "CW", QStringLiteral("N"), QStringLiteral("N")));
    Form86 &w = s.open(QStringLiteral("0|0|12000|5000|1267|ABK|0|0|"));
    w.lookupBox()->setText(QStringLiteral("w5a"));
    w.TextEdited(w.lookupBox()->text());
    // The drill-down takes the status from the pixel under the pointer, so the cell has to be red
    // before the clicks mean anything; on a white cell the test would fail for another reason.
    ASSERT_EQ(s.cellColour(0, 2), WasRed);
    QWidget *surface = w.pic()->viewport();
    // A single click chooses nothing; the double click asks for the cell's contacts.
    QTest::mouseClick(surface, Qt::LeftButton, {}, s.cellPoint(0, 2));
    EXPECT_TRUE(s.requests.isEmpty());
    velorin::testing::DoubleClick(surface, Qt::LeftButton, s.cellPoint(0, 2));
    ASSERT_EQ(s.requests.size(), 1);
    EXPECT_EQ(s.requests[0].filter, QStringLiteral("160M,,TX"));
    EXPECT_EQ(s.requests[0].qslFilter, 1);
    EXPECT_EQ(s.requests[0].dxcc, 291);
}

TEST(WasStatusWindow, CallbookListAndEntities)
{
    StatusWindow s;
    Qso ak;
    ak.call = QStringLiteral("KL7A");
    ak.dxcc = 6;
    const qint32 akId = s.f.addContact(ak);
    Form86 &w = s.open();
    w.LookupState(QStringLiteral("W9NEW"), false);
    EXPECT_EQ(s.callbook, QStringList{QStringLiteral("W9NEW")});
    // The mark must already be set when the callbook is asked, not just afterwards, which is why
    // it is sampled inside the callback.
    EXPECT_EQ(s.busyWhileAsked, QList<bool>{true}) << "the instant web page waits meanwhile";
    EXPECT_FALSE(s.busyUnbalanced);
    EXPECT_EQ(s.busyDepth, 0);
    EXPECT_FALSE(s.g.wasLookup().busy());
    EXPECT_EQ(w.sState, QStringLiteral("IL"));
    w.LookupState(QStringLiteral("W9NONE"), false);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("WAS Status: Call Not Found"));
    EXPECT_TRUE(w.sState.isEmpty());
    w.LookupState(QStringLiteral("KL7ZZ"), false);
    EXPECT_EQ(w.sState, QStringLiteral("AK"));
    EXPECT_EQ(s.callbook.size(), 2) << "Alaska needs no callbook";
    // The contact logged without a state carries AK by now, so the window has written missing
    // states to the logbook itself, not just worked around them in its display.
    EXPECT_EQ(s.f.scalar(QStringLiteral("SELECT state FROM MainLog WHERE id = ?"), {akId}),
              QVariant(QStringLiteral("AK")));
    // A DX call changes neither caption nor picture but becomes the focus call.
    const int draws = w.colouredDraws();
    w.LookupState(QStringLiteral("G4ABC"), false);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("WAS Status: AK"));
    EXPECT_EQ(w.colouredDraws(), draws);
    EXPECT_EQ(s.g.focus().call(), QStringLiteral("G4ABC"));
    // The list: Hawaii is 110, any other state 291; the focus call stays.
    w.List1_Click(10);
    EXPECT_EQ(w.sState, QStringLiteral("HI"));
    EXPECT_EQ(w.iDXCC, 110);
    w.List1_Click(42);
    EXPECT_EQ(w.sState, QStringLiteral("TX"));
    EXPECT_EQ(w.iDXCC, 291);
    EXPECT_EQ(s.g.focus().call(), QStringLiteral("G4ABC"));
    // One character starts no lookup.
    w.TextEdited(QStringLiteral("K"));
    w.lookupBox()->setText(QStringLiteral("K"));
    // Both ways in are tried, the edit and the menu. The state is still TX, so neither a lookup
    // nor a "not found" has replaced it.
    w.ToolClick(QStringLiteral("mnuLookup"));
    EXPECT_EQ(w.sState, QStringLiteral("TX"));
}

// A callbook on the web answers after the lookup has returned: the lookup
// ends with that answer, and an answer a newer lookup overtook is dropped.
TEST(WasStatusWindow, ALateCallbookAnswerEndsItsLookupUnlessANewerOneCame)
{
    StatusWindow s;
    Form86 &w = s.open();
    // This has to come after open, which creates the services.
    s.services->answersLater = true;
    w.LookupState(QStringLiteral("W9NEW"), false);
    ASSERT_EQ(s.services->heldAnswers.size(), 1);
    EXPECT_TRUE(w.sState.isEmpty());
    EXPECT_EQ(s.busyDepth, 1) << "the busy pointer stays while the callbook is asked";
    EXPECT_TRUE(s.g.wasLookup().busy());
    // The focus call moves on when the lookup ends, not when it starts; otherwise other windows
    // would follow a call whose state is still unknown.
    EXPECT_NE(s.g.focus().call(), QStringLiteral("W9NEW"));
    s.services->heldAnswers.takeFirst()();
    EXPECT_EQ(w.sState, QStringLiteral("IL"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("WAS Status: IL"));
    EXPECT_EQ(s.busyDepth, 0);
    EXPECT_FALSE(s.busyUnbalanced);
    EXPECT_FALSE(s.g.wasLookup().busy());
    EXPECT_EQ(s.g.focus().call(), QStringLiteral("W9NEW"));

    // A state chosen in the list while the callbook is asked stays.
    w.LookupState(QStringLiteral("W9NEW"), false);
    // Choosing from the list ends the pending lookup at once: pointer and busy mark go down here,
    // before the answer arrives. When it does, it must neither replace TX nor take the pointer
    // down a second time, which would bring the depth to -1.
    w.List1_Click(42);
    EXPECT_EQ(w.sState, QStringLiteral("TX"));
    EXPECT_EQ(s.busyDepth, 0);
    EXPECT_FALSE(s.g.wasLookup().busy());
    s.services->heldAnswers.takeFirst()();
    EXPECT_EQ(w.sState, QStringLiteral("TX"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("WAS Status: TX"));
    EXPECT_EQ(s.busyDepth, 0);
    EXPECT_FALSE(s.g.wasLookup().busy());

    // Closed while the callbook is asked: the pointer comes down, the answer
    // finds nothing to end.
    w.LookupState(QStringLiteral("W9NEW"), false);
    EXPECT_EQ(s.busyDepth, 1);
    w.close();
    EXPECT_EQ(s.busyDepth, 0);
    EXPECT_FALSE(s.g.wasLookup().busy());
    s.services->heldAnswers.takeFirst()();
    // The window object outlives its closing, as the helper still owns it, so its state can be
    // read. It is still TX: starting a lookup does not clear the state shown before.
    EXPECT_EQ(w.sState, QStringLiteral("TX"));
    EXPECT_FALSE(s.g.wasLookup().busy());
}

TEST(WasStatusWindow, StateChosenWithTheArrowKeysIsShownAsAClickShowsIt)
{
    StatusWindow s;
    Form86 &w = s.open(QStringLiteral("0|0|7500|3500|1234567890|ABDEGHIJKLMNOPQRS|0|1|"));
    auto *list = w.findChild<QListWidget *>(QStringLiteral("List1"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->isVisible());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    list->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w.sState.isEmpty()) << "the focus alone chooses nothing";
    // From the first entry, one step down is Alaska, shown once.
    const int drawn = w.colouredDraws();
    QTest::keyClick(list, Qt::Key_Down);
    // The draws are counted because a key press both moves the current entry and chooses it;
    // handling the two apart would colour the picture twice.
    EXPECT_EQ(w.colouredDraws(), drawn + 1);
    EXPECT_EQ(w.sState, QStringLiteral("AK"));
    EXPECT_EQ(w.iDXCC, 6);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("WAS Status: AK"));
    QTest::keyClick(list, Qt::Key_End);
    // The entry reads code, blank, name, so the part before the first blank is the state's code.
    const QString last = list->item(list->count() - 1)->text().section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(w.sState, last);
    EXPECT_EQ(w.iDXCC, 291);
    // A click on the entry already chosen shows it again, once.
    const int draws = w.colouredDraws();
    // QListWidget reports no change of the current entry when the one clicked is current already,
    // so the window has to act on the click as well. A click elsewhere brings both a change and a
    // click and must still draw once, which the last count checks.
    QListWidgetItem *chosen = list->currentItem();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(chosen).center());
    EXPECT_EQ(w.sState, last);
    EXPECT_EQ(w.colouredDraws(), draws + 1);
    // A click elsewhere chooses that state, once.
    QListWidgetItem *texas = list->findItems(QStringLiteral("TX "), Qt::MatchStartsWith).first();
    // An item's rectangle is given in the viewport's coordinates at the present scroll position,
    // so the item has to be brought into view first or the click would miss it.
    list->scrollToItem(texas);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(texas).center());
    EXPECT_EQ(w.sState, QStringLiteral("TX"));
    EXPECT_EQ(w.colouredDraws(), draws + 2);
}

// The middle and right buttons choose no state and leave the list's
// selection on the state the picture shows.
TEST(WasStatusWindow, OnlyTheLeftButtonChoosesAState)
{
    StatusWindow s;
    Form86 &w = s.open(QStringLiteral("0|0|7500|3500|1234567890|ABDEGHIJKLMNOPQRS|0|1|"));
    auto *list = w.findChild<QListWidget *>(QStringLiteral("List1"));
    ASSERT_TRUE(list);
    const auto at = [&](const QString &code) {
        QListWidgetItem *item = list->findItems(code + u' ', Qt::MatchStartsWith).first();
        list->scrollToItem(item);
        return list->visualItemRect(item).center();
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(QStringLiteral("AZ")));
    ASSERT_EQ(w.sState, QStringLiteral("AZ"));
    const int draws = w.colouredDraws();
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        SCOPED_TRACE(int(button));
        const QPoint other = at(QStringLiteral("CA"));
        // A double click covers press, release and the second press at once. State, redraw count,
        // current entry and selection are checked apart, because the list could move its highlight
        // without the picture following.
        velorin::testing::DoubleClick(list->viewport(), button, other);
        EXPECT_EQ(w.sState, QStringLiteral("AZ"));
        EXPECT_EQ(w.colouredDraws(), draws);
        ASSERT_TRUE(list->currentItem());
        EXPECT_TRUE(list->currentItem()->text().startsWith(QLatin1String("AZ ")));
        EXPECT_EQ(list->selectedItems().size(), 1);
        EXPECT_TRUE(list->selectedItems().constFirst()->text().startsWith(QLatin1String("AZ ")));
    }
    // The control: the same spot does choose CA with the left button, so the silence before was
    // due to the button and not to a click that missed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(QStringLiteral("CA")));
    EXPECT_EQ(w.sState, QStringLiteral("CA"));
    EXPECT_EQ(w.colouredDraws(), draws + 1);
}

TEST(WasStatusWindow, ClickingTheLookupMenuLooksUpTheTypedCall)
{
    StatusWindow s;
    Form86 &w = s.open();
    auto *bar = w.findChild<QMenuBar *>(QStringLiteral("ActiveBar1"));
    ASSERT_TRUE(bar);
    const auto click = [&](const QString &tool) {
        // The click goes to the bar at the place of the item, so the menu really opens. It is
        // closed again because an open popup takes the mouse and would swallow the next click on
        // the bar.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w.tool(tool)).center());
        if (QMenu *open = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            open->hide();
    };
    w.lookupBox()->setText(QStringLiteral("w9new"));
    click(QStringLiteral("mnuLookup"));
    EXPECT_EQ(s.callbook, QStringList{QStringLiteral("W9NEW")});
    EXPECT_EQ(w.sState, QStringLiteral("IL"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("WAS Status: IL"));
    // One character, or the View item, looks nothing up.
    w.lookupBox()->setText(QStringLiteral("K"));
    click(QStringLiteral("mnuLookup"));
    click(QStringLiteral("mnuView"));
    EXPECT_EQ(s.callbook.size(), 1);
    EXPECT_EQ(w.sState, QStringLiteral("IL"));
}

TEST(WasStatusWindow, ACallTypedInTheLookupMenuIsLookedUpOnEnter)
{
    StatusWindow s;
    Form86 &w = s.open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.pic()->setFocus();
    QTest::keyClick(w.pic(), Qt::Key_L, Qt::AltModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->objectName(), QLatin1String("puLookup"));
    QLineEdit *box = w.lookupBox();
    // The entry box sits inside the open menu. It has to get the keyboard focus from a click
    // there, or the letters would be taken as the menu's own keys.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000));
    QTest::keyClicks(box, QStringLiteral("w9new"));
    EXPECT_EQ(box->text(), QStringLiteral("w9new"));
    EXPECT_TRUE(s.callbook.isEmpty()) << "looked up when the entry is complete";
    // Return completes the entry. The callbook list was still empty before it, so the five letters
    // did not start a lookup each, and the call arrives in capitals.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(s.callbook, QStringList{QStringLiteral("W9NEW")});
    EXPECT_EQ(w.sState, QStringLiteral("IL"));
    if (QMenu *open = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        open->hide();
}

TEST(WasStatusWindow, AltKeysOpenItsMenusAndGoNoFurther)
{
    StatusWindow s;
    Form86 &w = s.open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Rival shortcuts in the same window that count their activations. Alt+V collides with one of
    // the window's menus, Alt+F with none of them, and Ctrl+F is the control that shows the
    // counter works.
    OtherShortcuts other(w, {QKeySequence(Qt::ALT | Qt::Key_V), QKeySequence(Qt::ALT | Qt::Key_F),
                             QKeySequence(Qt::CTRL | Qt::Key_F)});
    // A reference, so the later checks read the running count and not its value at this point.
    const int &taken = other.taken;
    const auto popup = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    w.pic()->setFocus();
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers mods) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    };
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(taken, 1) << "the other shortcuts work here";
    for (const auto &[key, band] : {std::pair{Qt::Key_V, "puView"}, {Qt::Key_L, "puLookup"}}) {
        press(key, Qt::AltModifier);
        ASSERT_TRUE(popup()) << band;
        EXPECT_EQ(popup()->objectName(), QLatin1String(band));
        popup()->hide();
    }
    press(Qt::Key_F, Qt::AltModifier);
    // F belongs to no menu, so nothing opens, yet the rival shortcut for Alt+F must stay silent
    // too. The count is still the 1 from Ctrl+F.
    EXPECT_FALSE(popup());
    EXPECT_EQ(taken, 1) << "every Alt key stops at the window";
}

TEST(WasStatusWindow, TimerFollowsTheFocusCall)
{
    StatusWindow s;
    s.f.addContact(Us("W5A", "TX"));
    Form86 &w = s.open();
    s.g.focus().setCall(QStringLiteral("W5A"));
    w.Timer1_Timer();
    EXPECT_EQ(w.lookupBox()->text(), QStringLiteral("W5A"));
    EXPECT_TRUE(w.sState.isEmpty()) << "Auto is off";
    w.tool(QStringLiteral("puAuto"))->trigger();
    s.g.focus().setCall(QStringLiteral("W5B"));
    {
        // The instant page counts as busy while this object lives, so its scope is the braces. A
        // tick in that time must leave the box alone, and W5B never gets there.
        const velorin::InstantWebActivity::Build build(s.g.instantWeb());
        w.Timer1_Timer();
        EXPECT_EQ(w.lookupBox()->text(), QStringLiteral("W5A")) << "the instant page is busy";
    }
    // The box already holds W5A from the tick before Auto was on. With Auto on, the tick must
    // still end with the state of this call shown, in whatever case the call is given.
    s.g.focus().setCall(QStringLiteral("w5a"));
    w.Timer1_Timer();
    EXPECT_EQ(w.sState, QStringLiteral("TX"));
}

TEST(WasStatusWindow, TooSmallKeepsItsPictureAndAllLogsSaysOnce)
{
    StatusWindow s;
    // Without any log chosen for All Logs, switching it on at the end has nothing to cover, and
    // the operator is to be told exactly once.
    s.g.Log.setAllLogSelected(QString());
    s.f.addContact(Us("W5A", "TX"));
    Form86 &w = s.open();
    w.List1_Click(42);
    const QImage before = w.pic()->bitmap(QString());
    const WasPictureLayout layout = w.layout();
    // In 40 by 40 pixels the grid does not fit. Picture and layout must both stay as they were: a
    // new layout with the old picture would send clicks to the wrong cells.
    w.resize(40, 40);
    EXPECT_EQ(w.pic()->bitmap(QString()), before);
    EXPECT_EQ(w.layout().grid.colWidth, layout.grid.colWidth);
    w.resize(500, 233);
    w.tool(QStringLiteral("mnuAllLogs"))->trigger();
    EXPECT_EQ(s.informed.size(), 1);
}

TEST(WasStatusWindow, PictureLikeItsReference)
{
    StatusWindow s;
    s.f.addContact(Us("W5A", "TX", "160M", "CW", QStringLiteral("N"), QStringLiteral("N")));
    s.f.addContact(Us("W5B", "TX", "20M", "CW", QStringLiteral("Y")));
    s.f.addContact(Us("W5C", "TX", "20M", "RTTY", QStringLiteral("N"), QStringLiteral("Y")));
    Form86 &w = s.open();
    w.tool(QStringLiteral("puStatusKey"))->setChecked(true);
    w.List1_Click(42);
    const QImage picture = w.pic()->bitmap(QString());
    const QString reference = QStringLiteral(AWARDS_TEST_DATA "/was-status.png");
    // With this variable set the reference is written anew before the comparison, so such a run
    // compares the picture with itself; look at the new image before keeping it.
    if (qEnvironmentVariableIsSet("VELORIN_WRITE_REFERENCES"))
        picture.save(reference);
    const int far = velorin::testing::FarPixelsFromReference(picture, reference);
    // A negative result fails as well, so a comparison that gives no count does not pass as equal.
    // Up to 40 pixels that are far off are tolerated.
    EXPECT_GE(far, 0);
    EXPECT_LE(far, 40);
}

namespace {

// Return on the dialog's focused Cancel, as the window system delivers it.
void EnterOnCancel(QDialog &d)
{
    // An ASSERT that fails in here leaves this function but not the calling test, which goes on to
    // its own checks.
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto *cancel = d.findChild<QPushButton *>(QStringLiteral("CancelButton"));
    cancel->setFocus();
    // Return in a dialog can fall to a default button other than the focused one. The focus is
    // therefore checked first, so that what follows really tests Return on Cancel.
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    QTest::keyClick(cancel, Qt::Key_Return);
}

} // namespace

// Enter on a focused Cancel cancels: the awards chosen stay as they were.
TEST(WasAwardsDialog, EnterOnAFocusedCancelChoosesNothing)
{
    AwardFixture f;
    {
        Form71 d(f.logbook, {}, QStringLiteral("Main"), QString());
        d.box(1)->click();
        EnterOnCancel(d);
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.sActiveAwards(), QString());
    }
    StatusWindow s;
    Form86 &w = s.open(QStringLiteral("0|0|7500|3500|0521|QCFA|0|0|"));
    const QString before = w.saward;
    Dialog24 d(w.saward, w.sEndorsements);
    // The dialog works on its own copy of the two strings as far as the window is concerned: a
    // choice reaches the window through this signal, so an unchanged saward means that applied was
    // not acted on.
    QObject::connect(&d, &Dialog24::applied, &w, &Form86::chooseAwards);
    d.awardBox(QLatin1Char('9'))->setChecked(!d.awardBox(QLatin1Char('9'))->isChecked());
    EnterOnCancel(d);
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(w.saward, before);
}

TEST(WasAwardsDialog, CodesInTableOrderNoviceAndEmeKept)
{
    StatusWindow s;
    Form86 &w = s.open(QStringLiteral("0|0|7500|3500|0521|QCFA|0|0|"));
    Dialog24 d(w.saward, w.sEndorsements);
    QObject::connect(&d, &Dialog24::applied, &w, &Form86::chooseAwards);
    EXPECT_TRUE(d.awardBox(QLatin1Char('0'))->isChecked());
    EXPECT_FALSE(d.awardBox(QLatin1Char('3'))->isChecked());
    // C is chosen in the saved string but its box is disabled. The operator can neither set nor
    // clear it, so it has to pass through the dialog unchanged; the result ACFKQ below still holds
    // both C and F.
    EXPECT_TRUE(d.endorsementBox(QLatin1Char('C'))->isChecked());
    EXPECT_FALSE(d.endorsementBox(QLatin1Char('C'))->isEnabled());
    EXPECT_FALSE(d.endorsementBox(QLatin1Char('F'))->isEnabled());
    EXPECT_EQ(d.endorsementBox(QLatin1Char('K'))->objectName(), QStringLiteral("Check22"));
    d.awardBox(QLatin1Char('9'))->setChecked(true);
    d.endorsementBox(QLatin1Char('K'))->setChecked(true);
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    // Adding 9 to 0521 gives 12590: the dialog writes the codes in table order, whatever order
    // they came in, and K likewise falls between F and Q.
    EXPECT_EQ(w.saward, QStringLiteral("12590"));
    EXPECT_EQ(w.sEndorsements, QStringLiteral("ACFKQ"));
    EXPECT_EQ(w.layout().rows, 5);
    d.awardBox(QLatin1Char('1'))->setChecked(false);
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("CancelButton")), Qt::LeftButton);
    EXPECT_EQ(w.saward, QStringLiteral("12590")) << "Apply then Cancel keeps the applied choice";
    Dialog24 none(w.saward, w.sEndorsements);
    QObject::connect(&none, &Dialog24::applied, &w, &Form86::chooseAwards);
    // Clearing through setChecked reaches the disabled boxes too, which a click could not, so C
    // and F are gone as well and the endorsements can come out empty.
    for (const WasAwardRow &r : WasAwardRows())
        none.awardBox(r.code)->setChecked(false);
    for (const WasEndorsement &c : WasEndorsements())
        none.endorsementBox(c.code)->setChecked(false);
    none.OKButton_Click();
    // An empty award choice is turned into "1", so the picture keeps one row; with no endorsements
    // the BAS column is the one that remains.
    EXPECT_EQ(w.saward, QStringLiteral("1")) << "the picture shows the Mixed row";
    EXPECT_EQ(w.sEndorsements, QString());
    EXPECT_EQ(w.layout().columns, 1);
}

// The operator's road: View, Awards... by its letters, a box clicked, and the
// dialog closed by each of its ways. The picture has its colours again after
// every close; only OK and Enter keep the box.
TEST(WasAwardsDialog, OpenedFromTheViewMenuAndColouredAgainAfterEveryClose)
{
    struct Case
    {
        const char *name;
        std::function<void(Dialog24 &)> close;
        QString awards;
    };
    const auto button = [](const char *name) {
        return [name](Dialog24 &d) {
            auto *b = d.findChild<QPushButton *>(QLatin1String(name));
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        };
    };
    const auto key = [](Qt::Key k) {
        // The key goes to whatever has the focus at that moment. The box was clicked just before,
        // so Return and Escape arrive there as they would for the operator.
        return [k](Dialog24 &) { QTest::keyClick(QApplication::focusWidget(), k); };
    };
    const Case cases[] = {
        {"OK", button("OKButton"), QStringLiteral("12350")},
        {"Enter on the box", key(Qt::Key_Return), QStringLiteral("12350")},
        {"Cancel", button("CancelButton"), QStringLiteral("0521")},
        {"Escape", key(Qt::Key_Escape), QStringLiteral("0521")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StatusWindow s;
        Form86 &w = s.open(QStringLiteral("0|0|7500|3500|0521|QCFA|0|0|"));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.pic()->setFocus();
        QTest::keyClick(w.pic(), Qt::Key_V, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        int drawsBefore = 0;
        QString shownWhileOpen;
        // This has to be in place before the key that opens the dialog: the dialog is modal and
        // the key press below does not return until it is closed, so the steps inside run while
        // that call is still waiting.
        velorin::testing::ModalAnswer<Dialog24> answer([&](Dialog24 &d) {
            QCheckBox *sstv = d.awardBox(QLatin1Char('3'));
            QTest::mouseClick(sstv, Qt::LeftButton, {}, sstv->rect().center());
            shownWhileOpen = w.saward;
            // Counted at the last moment before closing, so redraws made while the dialog was
            // opening do not enter the difference checked at the end.
            drawsBefore = w.colouredDraws();
            c.close(d);
        });
        QTest::keyClick(menu, Qt::Key_A);
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(shownWhileOpen, QStringLiteral("0521")) << "only OK or Apply writes";
        EXPECT_EQ(w.saward, c.awards);
        // Exactly one coloured draw per close, also after Cancel and Escape where the choice is
        // unchanged: the picture has to get its colours back, and OK must not draw once for the
        // new choice and again for the closing.
        EXPECT_EQ(w.colouredDraws(), drawsBefore + 1);
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
}
