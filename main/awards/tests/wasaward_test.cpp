/*
 * Checks the state award and the zone count at two levels: the functions that search, store, count
 * and print are called on a fixture logbook, and the windows Form87 and Form90 are then driven
 * over the same kind of data. Contacts come from StateQso and Zone, whose defaults a test
 * overrides just where its rule needs it. Stored choices are rows of AwardLink, tied to a numeric
 * slot for award, endorsement and log scope, so many tests change slots and then count those rows
 * by SQL. AwardWindow holds the fixture, the globals and what the window reports through its
 * services. Some window tests call slots such as Combo1_Click directly, while others send mouse
 * and key events to the widgets, so that focus, popups and event order are covered too.
 */
#include "main/awards/awardwindowframe.h"
#include "main/awards/recordsheet.h"
#include "main/awards/tests/fixture.h"
#include "main/awards/wasaward.h"
#include "main/awards/wasawardwindow.h"
#include "main/awards/wasstatusquery.h"
#include "main/awards/wastables.h"
#include "main/awards/wazcount.h"
#include "main/awards/wazsummary.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/textencoders.h"
#include "main/core/widgets/busypointer.h"
#include "main/logbook/modetable.h"
#include "main/printing/previewpane.h"
#include "main/printing/printsurface.h"
#include "testsupport/headingclick.h"
#include "testsupport/modalanswer.h"
#include "testsupport/pdftools.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace velorin::awards;
using velorin::awards::testing::AwardFixture;
using velorin::awards::testing::BusyPointerShown;
using velorin::awards::testing::Call;
using velorin::awards::testing::Link;
using velorin::awards::testing::OtherButtonsLeaveTheList;
using velorin::awards::testing::OtherShortcuts;
using velorin::awards::testing::Qso;
using velorin::awards::testing::UseFixtureDatabases;
using velorin::printing::PrintSurface;

namespace {

// The services as a test sets them; an unset one does nothing and answers
// false.
struct TestForm87Services final : Form87Services
{
    // The callbacks bear the same names as the overrides below. A class cannot have a data member
    // and a member function of one name, so they sit in this nested struct and are reached through
    // `on`.
    struct
    {
        std::function<void(const QString &call)> displayContacts;
        std::function<bool(const QUrl &url)> openUrl;
        std::function<void(const QString &text, int icon)> message;
    } on;
    void displayContacts(const QString &call) override { Call(on.displayContacts, call); }
    // An empty std::function throws when it is called, so the unset case is caught first. Unlike
    // the two void services, this one has to return a value.
    bool openUrl(const QUrl &url) override { return on.openUrl ? on.openUrl(url) : bool{}; }
    void message(const QString &text, int icon) override { Call(on.message, text, icon); }
};

// Stands in for the zone window's services. A test sets just the callbacks it looks at; an unset
// handleFunctionKey answers false, meaning the key was not handled.
struct TestForm90Services final : Form90Services
{
    struct
    {
        std::function<bool(const QKeyEvent &key)> handleFunctionKey;
        std::function<void(const QKeyEvent &key)> handleGlobalKey;
        std::function<void(const QString &text)> inform;
    } on;
    bool handleFunctionKey(const QKeyEvent &key) override
    {
        return on.handleFunctionKey ? on.handleFunctionKey(key) : bool{};
    }
    void handleGlobalKey(const QKeyEvent &key) override { Call(on.handleGlobalKey, key); }
    void inform(const QString &text) override { Call(on.inform, text); }
};

} // namespace

namespace {

// Builds a contact that the default Search() counts: received mark Y, 20M, CW, log Main. A test
// then changes the one value its rule is about. `received` is a QVariant so that a null mark can
// be told from "N"; several tests depend on that difference.
Qso StateQso(const char *call, int dxcc, const char *state, const char *start,
             const QVariant &received = QStringLiteral("Y"), const char *band = "20M",
             const char *mode = "CW", const char *log = "Main")
{
    Qso q;
    q.call = QLatin1String(call);
    q.dxcc = dxcc;
    q.state = QLatin1String(state);
    q.start = QLatin1String(start);
    q.qsl = received;
    q.band = QLatin1String(band);
    q.mode = QLatin1String(mode);
    q.log = QLatin1String(log);
    return q;
}

// The counterpart of StateQso: Mixed/Initial in the current log Main, so a default contact matches
// a default search. The first mode list holds the digital modes and includes RTTY on purpose for
// the tests, since the Digital award is expected to leave RTTY contacts out all the same.
WasSearch Search(const char *award = "Mixed", const char *endorsement = "Initial")
{
    return WasSearch{QLatin1String(award),
                     QLatin1String(endorsement),
                     LogScope::current(QStringLiteral("Main")),
                     {QStringLiteral("RTTY"), QStringLiteral("FT8")},
                     {QStringLiteral("USB"), QStringLiteral("SSB")}};
}

// Reduces a search result to its call signs in the order found, so one comparison checks both
// choice and order. A search without a value gives the same empty list as one without hits; where
// the difference matters, assert on the optional itself, as the end of StateContactSearch does.
QStringList Calls(const std::optional<QVector<WasContact>> &found)
{
    QStringList calls;
    for (const WasContact &k : found.value_or(QVector<WasContact>{}))
        calls << k.call;
    return calls;
}

// Finds a row by its state code and returns a reference into `rows`, so the vector must outlive
// the result and stay unchanged while it is used. The code is compared exactly, in upper case as
// the rows carry it.
const WasRow &StateRow(const QVector<WasRow> &rows, const char *state)
{
    for (const WasRow &r : rows)
        if (r.state == QLatin1String(state))
            return r;
    // An unknown code yields this shared blank row. Being static, it outlives the call, so the
    // returned reference stays valid.
    static const WasRow none;
    return none;
}

} // namespace

// Pins the numbers under which choices are stored. Changing one would detach the links already
// saved under it.
TEST(WasAward, SlotsAndLists)
{
    // A slot is the award's base plus the endorsement's offset, plus 50 for all logs. Satellite
    // with .7 over all logs is 87900 + 17 + 50 = 87967, and RTTY with 20 is 87100 + 9 = 87109.
    // Letter case does not matter here. An unknown award gives 0, while an unknown endorsement
    // falls back to the award's base, as Mixed/Bogus shows with 87000.
    struct Case
    {
        const char *award, *endorsement;
        bool all;
        qint32 slot;
    } cases[] = {{"Mixed", "Initial", false, 87000}, {"Mixed", "Initial", true, 87050},
                 {"RTTY", "20", false, 87109},       {"Digital", "Packet", false, 87304},
                 {"Satellite", ".7", true, 87967},   {"rtty", "qrp", false, 87103},
                 {"SSTV", "160", false, 87205},      {"Satellite", "2", false, 87915},
                 {".7", "CW", false, 87802},         {"Nonsense", "Initial", false, 0},
                 {"Mixed", "Bogus", false, 87000}};
    for (const Case &c : cases)
        EXPECT_EQ(WasSlot(QLatin1String(c.award), QLatin1String(c.endorsement), c.all), c.slot)
            << c.award << "/" << c.endorsement;
    EXPECT_EQ(WasEndorsementList(QStringLiteral("Mixed")).size(), 18);
    // The position in an award's list is not the slot offset: 160 stands second in the SSTV list,
    // yet its slot above is 87205, offset 5. Code that turns a list index into a slot would
    // therefore store under the wrong number.
    EXPECT_EQ(WasEndorsementList(QStringLiteral("SSTV")).value(1), QStringLiteral("160"));
    // Unlike WasSlot, the list lookup does depend on letter case: "mixed" is not recognised and
    // gets just the Initial entry.
    EXPECT_EQ(WasEndorsementList(QStringLiteral("mixed")), QStringList{QStringLiteral("Initial")});
    EXPECT_EQ(EmptyWasRows().size(), 50);
    // Rows are counted from 0 in the order of the state names, so New Hampshire, the 29th, is row
    // 28. The window tests rely on the same order when they use row 42 for Texas.
    EXPECT_EQ(EmptyWasRows().at(28).stateName, QStringLiteral("New Hampshire"));
}

// Each group of contacts holds one that a rule must accept beside neighbours it must reject, so a
// rule that is too wide shows up as an extra call sign. Results are expected newest first.
TEST(WasAward, StateContactSearch)
{
    AwardFixture f;
    f.addContact(StateQso("W5OLD", 291, "TX", "2019-01-01T10:00:00Z"));
    // The state is stored in lower case and must still be found for "TX". Its later date puts it
    // before W5OLD in the expected list.
    f.addContact(StateQso("W5NEW", 291, "tx", "2021-01-01T10:00:00Z"));
    f.addContact(StateQso("W5UNC", 291, "TX", "2022-01-01T10:00:00Z", QStringLiteral("N")));
    f.addContact(StateQso("W5NUL", 291, "TX", "2023-01-01T10:00:00Z", QVariant()));
    // The same state code under entity 291 must not count for Alaska, which is entity 6; Hawaii
    // likewise needs entity 110. This contact is the one that a search by state code alone would
    // wrongly add.
    f.addContact(StateQso("K1AK", 291, "AK", "2020-01-01T10:00:00Z"));
    f.addContact(StateQso("KL7A", 6, "AK", "2020-01-01T10:00:00Z"));
    f.addContact(StateQso("KH6A", 110, "HI", "2020-01-01T10:00:00Z"));
    f.addContact(
        StateQso("W1RT", 291, "ME", "2020-01-01T10:00:00Z", QStringLiteral("Y"), "20M", "RTTY"));
    f.addContact(
        StateQso("W1FT", 291, "ME", "2020-02-01T10:00:00Z", QStringLiteral("Y"), "20M", "FT8"));
    // One contact has the band as "1.25m" and the next as "1.25M". The 1.25 award has to find
    // both, so the band comparison must not depend on letter case.
    f.addContact(
        StateQso("W1VH", 291, "VT", "2020-02-01T10:00:00Z", QStringLiteral("Y"), "1.25m", "CW"));
    f.addContact(
        StateQso("W1VS", 291, "VT", "2020-03-01T10:00:00Z", QStringLiteral("Y"), "1.25M", "SSB"));
    Qso q5 = StateQso("W2QRP", 291, "NY", "2020-01-01T10:00:00Z");
    q5.power = QStringLiteral("5");
    f.addContact(q5);
    // Together with the 5 above, these powers mark the QRP limit: 5 and 10 count, 20 and 100 do
    // not. The comparison has to be numeric, because as text "5" sorts after "10" and would drop
    // out.
    for (const char *p : {"10", "100", "20"}) {
        Qso q = StateQso("W2P", 291, "NY", "2020-01-01T10:00:00Z");
        q.power = QLatin1String(p);
        q.call = QStringLiteral("W2P") + QLatin1String(p);
        f.addContact(q);
    }
    // The newest Texas contact, but in another log. It must be absent from the searches in the
    // current log and come first once the scope covers both logs.
    Qso other = StateQso("W5OTH", 291, "TX", "2024-01-01T10:00:00Z");
    other.log = QStringLiteral("Other");
    f.addContact(other);
    QString error;
    const auto calls = [&](const char *state, bool unconfirmed, const WasSearch &s) {
        return Calls(SelectStateContacts(f.logbook, QLatin1String(state), unconfirmed, s, &error));
    };
    EXPECT_EQ(calls("TX", false, Search()), (QStringList{"W5NEW", "W5OLD"}));
    EXPECT_EQ(calls("TX", true, Search()), (QStringList{"W5NUL", "W5UNC"}))
        << "a null received flag is not received";
    EXPECT_EQ(calls("AK", false, Search()), QStringList{"KL7A"});
    EXPECT_EQ(calls("HI", false, Search()), QStringList{"KH6A"});
    EXPECT_EQ(calls("ME", false, Search("Digital")), QStringList{"W1FT"});
    EXPECT_EQ(calls("ME", false, Search("RTTY")), QStringList{"W1RT"});
    EXPECT_EQ(calls("VT", false, Search("1.25", "CW")), QStringList{"W1VH"});
    EXPECT_EQ(calls("VT", false, Search("1.25", "1.25")), (QStringList{"W1VS", "W1VH"}));
    EXPECT_EQ(calls("VT", false, Search("1.25", "20")), QStringList{})
        << "another band's endorsement on a band award: both bands must hold";
    EXPECT_EQ(calls("VT", false, Search("Mixed", "SSB")), QStringList{"W1VS"});
    EXPECT_EQ(calls("NY", false, Search("Mixed", "QRP")), (QStringList{"W2QRP", "W2P10"}));
    WasSearch all = Search();
    // The chosen logs are one string with a bar after each name, the last one included. The second
    // argument is the current log.
    all.scope = LogScope::all(QStringLiteral("Main|Other|"), QStringLiteral("Main"));
    EXPECT_EQ(calls("TX", false, all).first(), QStringLiteral("W5OTH"));
    EXPECT_EQ(calls("O'X", false, Search()), QStringList{});
    // With FT8 taken out, RTTY is the one digital mode left, and the Digital award does not count
    // it. The search must then find nothing, rather than drop the mode condition and return both
    // Maine contacts.
    WasSearch noDigital = Search("Digital");
    noDigital.digitalModes = {QStringLiteral("RTTY")};
    EXPECT_EQ(calls("ME", false, noDigital), QStringList{}) << "no digital mode: nothing";
    const auto found =
        SelectStateContacts(f.logbook, QStringLiteral("TX"), false, Search(), &error);
    ASSERT_TRUE(found);
    // The list entry joins call, date, band and mode with two spaces. Because 01/01 reads the same
    // either way round, this line does not settle whether day or month comes first.
    EXPECT_EQ(WasContactItem(found->first()), QStringLiteral("W5NEW  01/01/2021  20M  CW"));
}

// Follows links through load and save for one slot in two logs and for the all-logs slot. What
// matters is which rows a save may delete: in the current-log scope just those of that log, in the
// all-logs scope the whole slot.
TEST(WasAward, LinksLoadAndSaveByScope)
{
    AwardFixture f;
    // addContact returns the contact's id in the logbook. A link stores that id and the slot, and
    // loading looks the contact up again to fill in call, date and state.
    const qint32 tx = f.addContact(StateQso("W5A", 291, "TX", "2021-01-01T10:00:00Z"));
    const qint32 me = f.addContact(StateQso("W1A", 291, "ME", "2021-02-01T10:00:00Z", QVariant()));
    const qint32 gone = f.addContact(StateQso("W1B", 291, "VT", "2021-02-01T10:00:00Z"));
    f.addLink(Link(87000, tx));
    f.addLink(Link(87000, me));
    f.addLink(Link(87000, gone));
    f.addLink(Link(87000, tx, QStringLiteral("Other")));
    f.addLink(Link(87050, me, QStringLiteral("Other")));
    // The contact goes but its row in AwardLink remains, so the load below meets a link that leads
    // nowhere and has to pass over it.
    f.exec(QStringLiteral("DELETE FROM MainLog WHERE id = ?"), {gone});
    // A contact logged after the window opened is found too.
    const qint32 late = f.addContact(StateQso("W6A", 291, "ca", "2022-01-01T10:00:00Z"));
    f.addLink(Link(87000, late));
    QVector<WasRow> rows = EmptyWasRows();
    QString error;
    // The log's name is given as "main" here, while the save below uses "Main". Both must reach
    // the same links, so the name is matched without regard to letter case.
    ASSERT_TRUE(LoadWasSelections(f.logbook, 87000, false, QStringLiteral("main"), rows, &error));
    EXPECT_EQ(StateRow(rows, "TX").call, QStringLiteral("W5A"));
    EXPECT_EQ(StateRow(rows, "TX").worked, QDate(2021, 1, 1));
    EXPECT_TRUE(StateRow(rows, "TX").isConfirmed());
    EXPECT_TRUE(StateRow(rows, "ME").confirmed.isNull());
    EXPECT_FALSE(StateRow(rows, "VT").hasCall()) << "the deleted contact is skipped";
    EXPECT_EQ(StateRow(rows, "CA").call, QStringLiteral("W6A"));
    // Texas and California are confirmed, and Maine with its null mark is worked. Vermont has no
    // call and adds to neither. `worked` leaves the confirmed rows out, so the two figures can be
    // added without counting a state twice.
    EXPECT_EQ(CountWasRows(rows).confirmed, 2);
    EXPECT_EQ(CountWasRows(rows).worked, 1);
    // A save for the current log keeps the other log's rows of the slot.
    ASSERT_TRUE(SaveWasSelections(f.logbook, 87000, false, QStringLiteral("Main"), rows, &error));
    // Three rows come back for Texas, Maine and California. The link to the deleted contact is not
    // written again, because its row was never filled, so a load followed by a save also clears
    // out such leftovers.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 87000 AND "
                                      "log_name = 'Main'")),
              QVariant(3));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 87000 AND "
                                      "log_name = 'Other'")),
              QVariant(1));
    // All Logs: every row of the slot goes, the new ones carry an empty log.
    ASSERT_TRUE(SaveWasSelections(f.logbook, 87050, true, QStringLiteral("Main"), rows, &error));
    EXPECT_EQ(f.rows(QStringLiteral("SELECT DISTINCT log_name FROM AwardLink WHERE AwardRef = "
                                    "87050")),
              (QList<QVariantList>{{QString(QLatin1String(""))}}));
    // No contact: no rows.
    ClearWasRows(rows);
    ASSERT_TRUE(SaveWasSelections(f.logbook, 87050, true, QStringLiteral("Main"), rows, &error));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 87050")),
              QVariant(0));
}

// A save deletes the slot's old links and then inserts the new ones. This test makes the second
// half fail and requires the first half to be undone as well.
TEST(WasAward, FailedSaveRollsBackAndSaysSo)
{
    AwardFixture f;
    const qint32 tx = f.addContact(StateQso("W5A", 291, "TX", "2021-01-01T10:00:00Z"));
    f.addLink(Link(87000, tx));
    QVector<WasRow> rows = EmptyWasRows();
    QString error;
    ASSERT_TRUE(LoadWasSelections(f.logbook, 87000, false, QStringLiteral("Main"), rows, &error));
    // The trigger fires on inserts only, so the delete before them succeeds. In SQLite, ABORT
    // undoes just the failing statement and leaves the transaction open; the deleted link returns
    // only if the save itself rolls back.
    f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON AwardLink BEGIN SELECT "
                          "RAISE(ABORT, 'disk full'); END"));
    EXPECT_FALSE(SaveWasSelections(f.logbook, 87000, false, QStringLiteral("Main"), rows, &error));
    // The database's own message has to reach the caller through `error`, since false alone does
    // not say what went wrong.
    EXPECT_TRUE(error.contains(QStringLiteral("disk full"))) << error.toStdString();
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 87000")),
              QVariant(1))
        << "the delete was rolled back";
}

// Runs the row functions with a made-up search instead of a logbook, so the handling of filled
// rows and of empty and null marks can be checked by itself.
TEST(WasAward, AutoSelectAndRemovals)
{
    QVector<WasRow> rows = EmptyWasRows();
    // The search below would offer W5C for Alabama too. That the row still shows K4HAND afterwards
    // proves that filled rows are left alone.
    rows[0].call = QStringLiteral("K4HAND"); // Alabama chosen by hand
    rows[0].callLink = 99;
    rows[0].confirmed = QStringLiteral("");
    // Answers by state and by whether unconfirmed contacts are wanted. Texas and Alabama have a
    // confirmed contact only, Maine an unconfirmed one only, and the other states nothing, so both
    // kinds of find and the empty case occur in one run.
    const auto search = [](const QString &state, bool unconfirmed) -> QVector<WasContact> {
        if (state == QLatin1String("AL") || state == QLatin1String("TX"))
            return unconfirmed ? QVector<WasContact>{}
                               : QVector<WasContact>{
                                     {7, QStringLiteral("W5C"), "20M", "CW", QDate(2021, 5, 3)}};
        if (state == QLatin1String("ME"))
            return unconfirmed ? QVector<WasContact>{{8, QStringLiteral("W1W"), "40M", "SSB",
                                                      QDate(2020, 1, 1)}}
                               : QVector<WasContact>{};
        return {};
    };
    int last = 0;
    // The callback receives the number of states done. It must reach 50 even though most states
    // find nothing, or a progress display built on it would stop short.
    AutoSelectWasRows(rows, search, [&last](int done) { last = done; });
    EXPECT_EQ(last, 50);
    EXPECT_EQ(StateRow(rows, "AL").call, QStringLiteral("K4HAND")) << "a choice stays";
    EXPECT_EQ(StateRow(rows, "TX").confirmed, QVariant(QStringLiteral("Y")));
    EXPECT_EQ(StateRow(rows, "TX").callLink, 7);
    EXPECT_EQ(StateRow(rows, "ME").confirmed, QVariant(QStringLiteral("N")));
    EXPECT_EQ(StateRow(rows, "ME").worked, QDate(2020, 1, 1));
    EXPECT_FALSE(StateRow(rows, "VT").hasCall());
    EXPECT_EQ(StateRow(rows, "VT").callLink, 0);
    const WasCounts counts = CountWasRows(rows);
    EXPECT_EQ(counts.confirmed, 1);
    // Maine, filled in with N, and the hand-made Alabama row with its empty mark. A row with a
    // call counts as worked whenever its mark does not confirm it.
    EXPECT_EQ(counts.worked, 2);
    rows[1].call = QStringLiteral("KL7N"); // Alaska with a null flag
    rows[1].confirmed = QVariant();
    // Removal goes by the mark that is stored. "N" and the empty text are removed, but a null mark
    // is kept, although CountWasRows would count such a row as not confirmed. Turning null into an
    // empty text on the way would therefore lose rows here.
    RemoveUnconfirmedWasRows(rows);
    EXPECT_FALSE(StateRow(rows, "AL").hasCall()) << "an empty flag goes";
    EXPECT_FALSE(StateRow(rows, "ME").hasCall());
    EXPECT_TRUE(StateRow(rows, "AK").hasCall()) << "a null flag stays";
    EXPECT_TRUE(StateRow(rows, "TX").hasCall());
    ClearWasRows(rows);
    EXPECT_EQ(CountWasRows(rows).confirmed + CountWasRows(rows).worked, 0);
}

// Checks the sheet three ways: the text of its columns, the text found on the rendered page, and a
// picture of the page against a stored one.
TEST(WasAward, RecordSheetOnOnePage)
{
    QVector<WasRow> rows = EmptyWasRows();
    // Fills all 50 rows so the sheet is as long as it can get and still has to fit one page. Calls
    // are made from the state code, such as WWY, which makes each easy to look for; Texas alone is
    // left unconfirmed.
    for (WasRow &r : rows) {
        r.call = QStringLiteral("W") + r.state;
        r.worked = QDate(1999, 3, 5);
        r.band = QStringLiteral("20M");
        r.mode = QStringLiteral("CW");
        r.confirmed = r.state == QLatin1String("TX") ? QStringLiteral("N") : QStringLiteral("Y");
    }
    RecordSheetSpec spec =
        WasSheetSpec(DxccSheetFooter(QStringLiteral("1.2.3"), QStringLiteral("17/12/26")),
                     QStringLiteral("W1AW"));
    // The picture comparison at the end depends on the shapes of the letters, so the font is named
    // here instead of being left to the spec's own choice.
    spec.fontFamily = QStringLiteral("DejaVu Sans");
    // The body is a list of columns, not of rows: five columns with 50 entries each. Column 0
    // holds the state names, 1 the calls and 2 the dates, and one index picks the same state in
    // each.
    const QList<QStringList> body = WasSheetBody(rows);
    ASSERT_EQ(body.size(), 5);
    EXPECT_EQ(body[0].size(), 50);
    // 5 March 1999 becomes "05 / 03 / 99": day first, then month, then a two-digit year.
    EXPECT_EQ(body[2].first(), QStringLiteral("05 / 03 / 99"));
    const int texas = int(body[0].indexOf(QStringLiteral("Texas")));
    EXPECT_EQ(body[1].at(texas), QString()) << "not confirmed: the state alone";
    PrintSurface prt;
    // Rendering raises these signals just before it draws the header and the footer, so the
    // handlers must be connected before RenderRecordSheet. Both set the same header font size; the
    // second call brings it down to 6 for the footer.
    QObject::connect(&prt, &PrintSurface::BeforeHeader, &prt, [&] { prt.setHeaderFontSize(14); });
    QObject::connect(&prt, &PrintSurface::BeforeFooter, &prt, [&] { prt.setHeaderFontSize(6); });
    RenderRecordSheet(prt, spec, body);
    ASSERT_EQ(prt.PageCount(), 1);
    for (const char *text : {"WAS RECORD SHEET", "STATE", "DATE", "Wyoming", "WWY",
                             "Applicant's callsign: W1AW", "List any ex-calls"})
        EXPECT_EQ(prt.FindText(QLatin1String(text)), 1) << text;
    // The call of the unconfirmed state must not be printed. A result of 0 means the text was not
    // found.
    EXPECT_EQ(prt.FindText(QStringLiteral("WTX")), 0);
    velorin::testing::TempFolder folder;
    // The checks on text are done by now. Without the tool that turns a PDF into pictures the test
    // ends here and counts as passed.
    if (!velorin::testing::HavePdfToPpm())
        return;
    const QString pdf = folder.file(QStringLiteral("was.pdf"));
    ASSERT_TRUE(prt.SavePdf(pdf));
    const QList<QImage> pages = velorin::testing::RasterisePdf(pdf, 50);
    ASSERT_EQ(pages.size(), 1);
    const QString reference = QStringLiteral(AWARDS_TEST_DATA "/was-sheet-1.png");
    // With this variable set, the page just drawn replaces the stored picture, and the comparison
    // that follows then reads that same page back. Such a run renews the reference and tests
    // nothing about the appearance.
    if (qEnvironmentVariableIsSet("VELORIN_WRITE_REFERENCES"))
        pages.first().save(reference);
    const int far = velorin::testing::FarPixelsFromReference(pages.first(), reference);
    EXPECT_GE(far, 0);
    // A few differing pixels are allowed, up to 150. The check above it makes a negative result
    // fail instead of passing as a small number.
    EXPECT_LE(far, 150);
}

// Checks which fields of the application form are filled for an award and endorsement. Each entry
// is a field name and its value; a ticked box has the value "Yes".
TEST(WasAward, ApplicationFields)
{
    WasIdentity id{
        QStringLiteral("W1AW"),      QStringLiteral("Hiram"), QStringLiteral("225 Main"), QString(),
        QStringLiteral("Newington"), QStringLiteral("CT"),    QStringLiteral("06111")};
    auto f = WasApplicationFields(id, QStringLiteral("Mixed"), QStringLiteral("Initial"));
    // The spelling "InitalApplication" is the name of the field in the PDF form, as
    // ApplicationFormThroughQpdf reads it back. Correcting it here or in the code would leave the
    // box unticked.
    EXPECT_TRUE(f.contains({QStringLiteral("InitalApplication"), QStringLiteral("Yes")}));
    EXPECT_TRUE(f.contains({QStringLiteral("A1"), QStringLiteral("Yes")}));
    EXPECT_TRUE(f.contains({QStringLiteral("Address1"), QStringLiteral("225 Main")}));
    EXPECT_TRUE(f.contains({QStringLiteral("CertificateName"), QStringLiteral("Hiram, W1AW")}));
    f = WasApplicationFields(id, QStringLiteral("RTTY"), QStringLiteral("QRP"));
    EXPECT_TRUE(f.contains({QStringLiteral("Endorsement"), QStringLiteral("Yes")}));
    EXPECT_TRUE(f.contains({QStringLiteral("B4"), QStringLiteral("Yes")}));
    EXPECT_FALSE(f.contains({QStringLiteral("A9"), QStringLiteral("Yes")}));
    f = WasApplicationFields(id, QStringLiteral("Mixed"), QStringLiteral("160"));
    // No box of its own is ticked for Mixed with 160, so the six entries are the identity fields
    // and the general Endorsement tick. The number would change if a slot box were added by
    // mistake.
    EXPECT_EQ(f.size(), 6) << "only the Endorsement box";
    id.name.clear();
    id.address2 = QStringLiteral("Apt 2");
    f = WasApplicationFields(id, QStringLiteral("Mixed"), QStringLiteral("20"));
    // The name and the call are joined with a comma even when the name is empty, which leaves the
    // comma at the front. The second address line is treated differently: its comma appears only
    // when there is a second line.
    EXPECT_TRUE(f.contains({QStringLiteral("CertificateName"), QStringLiteral(", W1AW")}));
    EXPECT_TRUE(f.contains({QStringLiteral("Address1"), QStringLiteral("225 Main, Apt 2")}));
    EXPECT_TRUE(f.contains({QStringLiteral("D5"), QStringLiteral("Yes")}));
}

// --- The window ------------------------------------------------------------------------

namespace {

// Keeps together what an award window needs and what it reports. The order of the members matters:
// `w` is declared last and so destroyed first, while the databases, the globals and the lists that
// its callbacks write to still exist. The callbacks hold `this`, so an object of this type must
// stay where it was made.
struct AwardWindow
{
    AwardFixture f;
    velorin::testing::TempFolder home;
    velorin::Globals g;
    QStringList messages;
    QStringList displayed;
    QList<QUrl> urls;
    std::unique_ptr<Form87> w;

    // Points the globals at the fixture but does not build the window, which reads its slot while
    // it is being constructed. A test can thus add contacts, links or other settings first and
    // call open() afterwards.
    AwardWindow()
    {
        g.Log.setPath(f.logbook);
        g.BandPlanDb = f.bandPlan;
        g.Log.setLogName(QStringLiteral("Main"));
        g.Log.setAllLogSelected(QStringLiteral("Main|Other|"));
        g.DataPath = home.path();
        g.MyCall = QStringLiteral("W1AW");
        g.VersionText = QStringLiteral("1.2.3");
    }

    // Builds the window with recording services, shows it and returns it. The checks use EXPECT,
    // because ASSERT returns without a value and so cannot stand in a function that returns
    // something.
    Form87 &open()
    {
        auto s = std::make_unique<TestForm87Services>();
        s->on.displayContacts = [this](const QString &call) { displayed << call; };
        s->on.openUrl = [this](const QUrl &u) {
            urls << u;
            return true;
        };
        s->on.message = [this](const QString &t, int) { messages << t; };
        w = std::make_unique<Form87>(g, std::move(s));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // The status bar counts are made on the first activation. Calling the slot here gives them
        // to the test even if the window system hands the focus to another window.
        w->Form_Activate();
        return *w;
    }

    // Opened and made the active window, for keys sent where the window
    // system sends them.
    Form87 &openActive()
    {
        Form87 &form = open();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }

    // Sets a box as if the operator had chosen the entry. setCurrentText does not send the signal
    // for a choice by the user, so the matching slot is called by hand. A box other than the award
    // box is taken to be the endorsement box.
    void choose(QComboBox *box, const QString &text)
    {
        box->setCurrentText(text);
        if (box == w->awardBox())
            w->Combo1_Click();
        else
            w->Combo2_Click();
    }
};

} // namespace

// The fresh work table's counts stand in the status bar from the build on;
// the first activation counts the links loaded since.
TEST(WasAwardWindow, TheBuildShowsZeroCountsUntilTheFirstActivation)
{
    AwardWindow a;
    const qint32 tx =
        a.f.addContact(StateQso("W5A", 291, "TX", "2021-01-01T10:00:00Z", QStringLiteral("Y")));
    a.f.addLink(Link(87000, tx));
    // Built directly instead of through open(), which would activate the window before the zero
    // counts could be read. The row is already filled at this point, so the counts lag behind the
    // rows on purpose.
    Form87 w(a.g, std::make_unique<TestForm87Services>());
    EXPECT_EQ(StateRow(w.rows(), "TX").call, QStringLiteral("W5A"));
    EXPECT_EQ(w.panel(1)->text(), QStringLiteral("Confirmed: 0"));
    EXPECT_EQ(w.panel(2)->text(), QStringLiteral("Worked (not confirmed): 0"));
    w.show();
    QApplication::setActiveWindow(&w);
    // The activation arrives as an event from the window system, hence the wait for the text to
    // change rather than a single look at it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w.panel(1)->text() == QLatin1String("Confirmed: 1"); }, 5000));
    EXPECT_EQ(w.panel(2)->text(), QStringLiteral("Worked (not confirmed): 0"));
}

// Walks one window through award, endorsement and scope changes up to its closing. Each change
// first saves the rows on show under the slot being left and then loads the new slot, so the row
// counts in AwardLink tell whether both steps used the right number.
TEST(WasAwardWindow, FreshWindowAndSlotChanges)
{
    AwardWindow a;
    const qint32 tx = a.f.addContact(StateQso("W5A", 291, "TX", "2021-01-01T10:00:00Z"));
    const qint32 me = a.f.addContact(
        StateQso("W1R", 291, "ME", "2021-01-01T10:00:00Z", QStringLiteral("Y"), "20M", "RTTY"));
    a.f.addLink(Link(87000, tx));
    a.f.addLink(Link(87109, me));
    Form87 &w = a.open();
    EXPECT_EQ(w.awardBox()->currentText(), QStringLiteral("Mixed"));
    EXPECT_EQ(w.endorsementBox()->currentText(), QStringLiteral("Initial"));
    EXPECT_EQ(w.endorsementBox()->count(), 18);
    EXPECT_EQ(w.rows().size(), 50);
    EXPECT_EQ(StateRow(w.rows(), "TX").call, QStringLiteral("W5A"));
    EXPECT_EQ(w.panel(1)->text(), QStringLiteral("Confirmed: 1"));
    EXPECT_EQ(w.panel(2)->text(), QStringLiteral("Worked (not confirmed): 0"));
    EXPECT_EQ(w.panel(3)->text(), QStringLiteral("Current Log"));
    // RTTY with 20: Mixed's choices saved, the slot 87109 loaded.
    w.Combo1_GotFocus();
    // Two changes are needed to reach 87109: the award alone leads to RTTY with Initial, and the
    // endorsement 20 then adds 9 to the base 87100.
    a.choose(w.awardBox(), QStringLiteral("RTTY"));
    a.choose(w.endorsementBox(), QStringLiteral("20"));
    EXPECT_EQ(w.GetWasAwardRef(), 87109);
    EXPECT_EQ(StateRow(w.rows(), "ME").call, QStringLiteral("W1R"));
    EXPECT_FALSE(StateRow(w.rows(), "TX").hasCall());
    // Auto Select on RTTY/20 finds ME's confirmed contact only.
    const qint32 unc = a.f.addContact(
        StateQso("W1U", 291, "NH", "2021-03-01T10:00:00Z", QStringLiteral("N"), "20M", "RTTY"));
    // Maine already holds its linked contact and keeps it. New Hampshire has only the contact
    // without a received mark, so it is filled in with N. Both rows are written when the award
    // changes next, which is why two links are expected for 87109.
    w.Command1_Click();
    EXPECT_EQ(StateRow(w.rows(), "NH").confirmed, QVariant(QStringLiteral("N")));
    EXPECT_EQ(StateRow(w.rows(), "NH").callLink, unc);
    // Changing award: RTTY/20 saved; SSTV shows Initial and its own slot.
    a.choose(w.awardBox(), QStringLiteral("SSTV"));
    EXPECT_EQ(w.endorsementBox()->currentText(), QStringLiteral("Initial"));
    EXPECT_EQ(w.GetWasAwardRef(), 87200);
    EXPECT_EQ(a.f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 87109")),
              QVariant(2));
    // All Logs: saved under the old scope, loaded under the new.
    a.choose(w.awardBox(), QStringLiteral("Mixed"));
    EXPECT_EQ(StateRow(w.rows(), "TX").call, QStringLiteral("W5A"));
    // Switching the scope moves from slot 87000 to 87050. Nothing has been stored there, so Texas
    // appears empty although its link under 87000 still exists.
    w.tool(QStringLiteral("puAllLogs"))->trigger();
    EXPECT_TRUE(w.tool(QStringLiteral("puAllLogs"))->isChecked());
    EXPECT_EQ(w.GetWasAwardRef(), 87050);
    EXPECT_EQ(w.panel(3)->text(), QStringLiteral("All Logs Used"));
    EXPECT_FALSE(StateRow(w.rows(), "TX").hasCall());
    // Remove All, then closing saves the empty all-logs slot.
    w.Command1_Click();
    EXPECT_TRUE(StateRow(w.rows(), "TX").hasCall());
    w.tool(QStringLiteral("puRemoveAllContacts"))->trigger();
    EXPECT_EQ(w.panel(1)->text(), QStringLiteral("Confirmed: 0"));
    // Closing saves like a change of slot does. The rows were just removed, so 87050 must end up
    // without links, while 87000, which belongs to the other scope, keeps its one.
    w.close();
    EXPECT_EQ(a.f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 87050")),
              QVariant(0));
    EXPECT_EQ(a.f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 87000")),
              QVariant(1));
}

// Auto Select reached from the keyboard takes Enter as it takes Space.
TEST(WasAwardWindow, EnterOnAFocusedAutoSelectSelects)
{
    AwardWindow a;
    const qint32 tx = a.f.addContact(StateQso("W5A", 291, "TX", "2021-01-01T10:00:00Z"));
    Form87 &w = a.open();
    // No link is stored for the contact, so the row can be filled by the key press alone.
    ASSERT_FALSE(StateRow(w.rows(), "TX").hasCall());
    w.activateWindow();
    auto *select = w.findChild<QPushButton *>(QStringLiteral("Command1"));
    ASSERT_NE(select, nullptr);
    select->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([select] { return select->hasFocus(); }, 5000));
    QTest::keyClick(select, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return StateRow(w.rows(), "TX").callLink == tx; }, 5000));
}

// Choices that could not be read are not there to save: leaving their slot
// keeps its stored links instead of emptying it.
TEST(WasAwardWindow, AnUnreadSlotKeepsItsLinksWhenTheAwardChanges)
{
    AwardWindow a;
    const qint32 tx = a.f.addContact(StateQso("W5A", 291, "TX", "2021-01-01T10:00:00Z"));
    a.f.addLink(Link(87000, tx));
    // Takes the contact table away while AwardLink stays in place: the load fails, yet the stored
    // link can still be counted afterwards.
    a.f.exec(QStringLiteral("ALTER TABLE MainLog RENAME TO MainLogAway"));
    Form87 &w = a.open();
    ASSERT_EQ(a.messages.size(), 1);
    EXPECT_TRUE(
        a.messages.value(0).startsWith(QStringLiteral("The WAS award choices cannot be read")));
    EXPECT_FALSE(StateRow(w.rows(), "TX").hasCall());
    // The table is put back before the award changes, so a save would work if one were tried. It
    // would replace the link with the empty rows on show; the count of 1 proves that no save took
    // place.
    a.f.exec(QStringLiteral("ALTER TABLE MainLogAway RENAME TO MainLog"));
    w.Combo1_GotFocus();
    a.choose(w.awardBox(), QStringLiteral("RTTY"));
    EXPECT_EQ(a.f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 87000")),
              QVariant(1));
    // Read again, the slot shows its contact; a choice made there is saved.
    a.choose(w.awardBox(), QStringLiteral("Mixed"));
    EXPECT_EQ(StateRow(w.rows(), "TX").call, QStringLiteral("W5A"));
    // After a successful load the slot may be saved again, even when that empties it. The window
    // must tell rows that are empty by choice from rows that could not be read.
    w.tool(QStringLiteral("puRemoveAllContacts"))->trigger();
    w.close();
    EXPECT_EQ(a.f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 87000")),
              QVariant(0));
}

// The award window puts a contact against a state exactly where the WAS
// Status window colours that state's cell of the same award and
// endorsement: confirmed where it is green, unconfirmed where it is red or
// blue, none where it is white.
TEST(WasAwardWindow, EveryAwardAndEndorsementCountsAsTheStatusWindowDoes)
{
    // Goes through each award with each of its endorsements and compares two independent counts of
    // the same log: the rows that Auto Select fills and the colours that WasStatusQueries gives
    // for the same cell.
    AwardWindow a;
    // Unless told otherwise the power is 100, above the QRP limit, and the satellite is null. Only
    // contacts that give other values can thus match the QRP and satellite cases.
    const auto add = [&](const char *call, int dxcc, const char *state, const char *band,
                         const char *mode, const QVariant &received, const char *power = "100",
                         const QVariant &satellite = {}) {
        Qso q = StateQso(call, dxcc, state, "2021-01-01T10:00:00Z", received, band, mode);
        q.power = QLatin1String(power);
        q.satellite = satellite;
        a.f.addContact(q);
    };
    // The mode has to be added before the mode lists are read further down and before the window
    // is opened, or PKT contacts would belong to no group.
    a.f.addMode(QStringLiteral("PKT"), QStringLiteral("RTTY"));
    // Texas gets an unconfirmed CW contact on 20M and a confirmed PKT contact on 40M. Its state
    // therefore changes from one award or endorsement to another, which a single contact could not
    // bring about.
    add("W5CW", 291, "TX", "20M", "CW", QStringLiteral("N"));
    add("W5PK", 291, "TX", "40M", "PKT", QStringLiteral("Y"));
    add("W1RT", 291, "ME", "20M", "RTTY", QStringLiteral("Y"));
    add("W1FT", 291, "ME", "20M", "FT8", QStringLiteral("N"), "10");
    add("W2SB", 291, "NY", "2M", "USB", QStringLiteral("Y"), "5");
    add("W1SA", 291, "VT", "2M", "CW", QStringLiteral("N"), "100", QStringLiteral("AO-7"));
    add("W7SA", 291, "OR", "SAT", "CW", QStringLiteral("Y"));
    add("W6SS", 291, "CA", "160M", "SSTV", QStringLiteral("N"));
    add("KL7A", 6, "AK", "6M", "CW", QStringLiteral("Y"));
    add("KH6A", 110, "HI", ".7M", "FT8", QStringLiteral("N"), "10");
    add("W9PS", 291, "WI", "2M", "PKT", QStringLiteral("Y"), "100", QStringLiteral("AO-7"));
    // The colour query takes the entity as well as the state, and Alaska and Hawaii are entities
    // of their own. These nine are the states that have contacts above.
    const struct
    {
        const char *state;
        int dxcc;
    } states[] = {{"TX", 291}, {"ME", 291}, {"NY", 291}, {"VT", 291}, {"OR", 291},
                  {"CA", 291}, {"AK", 6},   {"HI", 110}, {"WI", 291}};
    // A mode endorsement on an award of its own mode takes both.
    const QHash<QString, QStringList> calls = {
        {QStringLiteral("Mixed/Packet"), {QStringLiteral("W5PK"), QStringLiteral("W9PS")}},
        {QStringLiteral("Digital/Packet"), {QStringLiteral("W5PK"), QStringLiteral("W9PS")}},
        {QStringLiteral("Digital/Initial"),
         {QStringLiteral("KH6A"), QStringLiteral("W1FT"), QStringLiteral("W5PK"),
          QStringLiteral("W9PS")}},
        {QStringLiteral("Satellite/Packet"), {QStringLiteral("W9PS")}},
        {QStringLiteral("Satellite/CW"), {QStringLiteral("W7SA"), QStringLiteral("W1SA")}},
        {QStringLiteral("Satellite/SSB"), {}},
        {QStringLiteral("Mixed/SSB"), {QStringLiteral("W2SB")}}};
    WasStatusQueries status(a.f.logbook,
                            velorin::AwardModeShorts(a.f.bandPlan, QStringLiteral("PHONE")),
                            velorin::AwardModeShorts(a.f.bandPlan, QStringLiteral("RTTY")),
                            LogScope::current(QStringLiteral("Main")));
    Form87 &w = a.open();
    // A change made by the program does not send `activated`, on which a choice by the user rests,
    // so the signal is sent by hand after the index is set.
    const auto pick = [](QComboBox *box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    int cells = 0;
    for (int award = 0; award < w.awardBox()->count(); ++award) {
        pick(w.awardBox(), award);
        // The endorsement list depends on the award, so the count is read again after the award
        // was picked. A count taken once before the loops would miss entries or run past the end.
        for (int endorsement = 0; endorsement < w.endorsementBox()->count(); ++endorsement) {
            pick(w.endorsementBox(), endorsement);
            const QString shown =
                w.awardBox()->currentText() + QLatin1Char('/') + w.endorsementBox()->currentText();
            SCOPED_TRACE(shown.toStdString());
            // Auto Select fills empty rows only. That works here because no links were stored
            // beforehand and a pair's slot is filled only when its own turn comes.
            w.autoSelectButton()->click();
            const WasCellQuery cell =
                WasAwardCell(w.awardBox()->currentText(), w.endorsementBox()->currentText());
            // For the pairs listed above, the exact calls are compared too, in row order, which
            // follows the state names: Hawaii, Maine, Texas, Wisconsin for Digital/Initial. The
            // other pairs are checked against the colours alone.
            if (calls.contains(shown)) {
                QStringList picked;
                for (const WasRow &r : w.rows())
                    if (r.hasCall())
                        picked << r.call;
                EXPECT_EQ(picked, calls.value(shown));
            }
            for (const auto &s : states) {
                const WasRow &row = StateRow(w.rows(), s.state);
                const int colour =
                    status.colour(cell.band, QLatin1String(s.state), cell.modeKey, s.dxcc);
                // White must mean an empty row, and green a confirmed one. A row that is filled
                // but not confirmed is then left for red and blue, which need no line of their
                // own.
                EXPECT_EQ(row.hasCall(), colour != WasWhite) << s.state;
                EXPECT_EQ(row.hasCall() && row.isConfirmed(), colour == WasGreen) << s.state;
                ++cells;
            }
        }
    }
    // 96 pairs of award and endorsement with nine states each make 864 comparisons. Without this
    // total, a box that came up with too few entries would shorten the loops and the test would
    // still pass.
    EXPECT_EQ(cells, 96 * 9) << "every award with each of its endorsements";
}

// While the window loads, the progress bar shows and steps once per state
// row written to the work table, and hides when the table is made.
TEST(WasAwardWindow, TheWorkTableFillStepsTheProgressBar)
{
    // Records the progress bar's life from outside. As an event filter on the application it sees
    // the events of every widget, so it picks out the bar by its object name and by having a
    // Form87 as parent.
    struct Watch : QObject
    {
        QStringList seen;
        QMetaObject::Connection watched;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (o->objectName() != QLatin1String("ProgressBar1") ||
                !qobject_cast<Form87 *>(o->parent()))
                return false;
            auto *bar = static_cast<QProgressBar *>(o);
            // ShowToParent is sent as soon as the bar itself is shown, even while its window is
            // still hidden. A plain Show event would not come during the construction of the
            // window.
            if (e->type() == QEvent::ShowToParent) {
                seen << QStringLiteral("shown");
                // The bar does not exist when the filter is installed, so the value signal is
                // connected when it first shows. The test on `watched` prevents a second
                // connection, which would record each value twice.
                if (!watched)
                    watched = connect(bar, &QProgressBar::valueChanged, this,
                                      [this](int v) { seen << QString::number(v); });
            } else if (e->type() == QEvent::HideToParent) {
                seen << QStringLiteral("hidden");
            }
            // Returning false passes the event on; true would swallow it and change what is being
            // watched.
            return false;
        }
    } watch;
    // Must be in place before the window is built, because the work table is filled during that
    // step. It is removed again before the results are compared.
    qApp->installEventFilter(&watch);
    AwardWindow a;
    a.open();
    qApp->removeEventFilter(&watch);
    QStringList expected{QStringLiteral("shown")};
    // The values are percentages: row 1 of 50 gives 2, row 25 gives 50 and row 50 gives 100.
    for (int i = 1; i <= 50; ++i)
        expected << QString::number(i * 2);
    expected << QStringLiteral("hidden");
    // Only the first 52 entries are compared: shown, 50 values, hidden. What the bar does later in
    // the window's life is left open.
    EXPECT_EQ(watch.seen.mid(0, expected.size()), expected);
}

// The middle and right buttons pick no contact and leave the list's
// selection as it was.
TEST(WasAwardWindow, OnlyTheLeftButtonPicksFromTheContactList)
{
    AwardWindow a;
    a.f.addContact(StateQso("W5OLD", 291, "TX", "2019-01-01T10:00:00Z"));
    a.f.addContact(StateQso("W5NEW", 291, "TX", "2021-01-01T10:00:00Z"));
    Form87 &w = a.open();
    const int texas = 42;
    const QString before = w.rows().at(texas).call;
    w.Grid_CellButton(texas);
    QListWidget *list = w.contactList();
    ASSERT_TRUE(list->isVisible());
    // The entry "None" and the two contacts. Row 2, used below, is therefore the last entry and a
    // real contact.
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(OtherButtonsLeaveTheList(*list, 2));
    EXPECT_EQ(w.rows().at(texas).call, before);
}

// Follows one Texas row through the contact list, the right-button menu, Escape and "None", and
// then the switch to the record sheet and back. The steps build on one another, so their order
// matters.
TEST(WasAwardWindow, ContactListPicksAndPreviewState)
{
    AwardWindow a;
    a.f.addContact(StateQso("W5OLD", 291, "TX", "2019-01-01T10:00:00Z"));
    a.f.addContact(StateQso("W5NEW", 291, "TX", "2021-01-01T10:00:00Z"));
    Form87 &w = a.open();
    const int texas = 42;
    w.Grid_CellButton(texas);
    ASSERT_TRUE(w.contactList()->isVisible());
    ASSERT_EQ(w.contactList()->count(), 3);
    EXPECT_EQ(w.contactList()->item(0)->text(), QStringLiteral("None"));
    EXPECT_TRUE(w.contactList()->item(1)->text().startsWith(QStringLiteral("W5NEW  01/01/2021")));
    w.List1_Click(1);
    EXPECT_FALSE(w.contactList()->isVisible());
    EXPECT_EQ(w.rows().at(texas).call, QStringLiteral("W5NEW"));
    EXPECT_TRUE(w.rows().at(texas).isConfirmed());
    EXPECT_EQ(w.grid()->model()->index(texas, 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(224, 224, 224));
    // A pick is written to the work table WAStemp at once, as well as to the rows in memory.
    // AwardLink is not involved until the slot is saved.
    EXPECT_EQ(a.f.scalar(QStringLiteral("SELECT Call FROM WAStemp WHERE State = 'TX'")),
              QVariant(QStringLiteral("W5NEW")));
    // The right button: Display Contacts only for a row with a call.
    w.Grid_RightButton(0, QPoint(10, 10));
    EXPECT_FALSE(w.tool(QStringLiteral("puDisplayContacts"))->isEnabled());
    // The menu stays open after the call, so it is closed by hand before the next step.
    w.band(QStringLiteral("puRightMouse"))->hide();
    w.grid()->setCurrentIndex(w.grid()->model()->index(texas, 0));
    w.Grid_RightButton(texas, QPoint(10, 10));
    w.band(QStringLiteral("puRightMouse"))->hide();
    w.tool(QStringLiteral("puDisplayContacts"))->trigger();
    EXPECT_EQ(a.displayed, QStringList{QStringLiteral("W5NEW")});
    // Escape hides the list, sent where the window system sends it: to the
    // grid or the list, whichever has the focus.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (QWidget *focused :
         {static_cast<QWidget *>(w.grid()), static_cast<QWidget *>(w.contactList())}) {
        SCOPED_TRACE(focused->objectName().toStdString());
        w.grid()->setFocus();
        w.Grid_CellButton(texas);
        ASSERT_TRUE(w.contactList()->isVisible());
        focused->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focused);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(w.contactList()->isVisible());
    }
    // "None" empties the row.
    w.Grid_CellButton(texas);
    w.List1_Click(0);
    EXPECT_FALSE(w.rows().at(texas).hasCall());
    // The record sheet switches to the preview state, its pages made under
    // the wait pointer; Close back.
    QList<bool> busyWhileMaking;
    {
        const QObject watch; // ends the connection before the list goes
        QObject::connect(w.prt1()->surface(), &PrintSurface::PageProduced, &watch,
                         [&busyWhileMaking] { busyWhileMaking << BusyPointerShown(); });
        w.tool(QStringLiteral("puRecordSheet"))->trigger();
    }
    // This check has to come first: an empty list contains no false, so the next line alone would
    // pass even if no page had been made.
    EXPECT_FALSE(busyWhileMaking.isEmpty());
    EXPECT_FALSE(busyWhileMaking.contains(false));
    // No override cursor may be left over. One that stays would show the busy pointer over the
    // whole application.
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(w.prt1()->isVisible());
    EXPECT_FALSE(w.tool(QStringLiteral("mnuView"))->isEnabled());
    EXPECT_FALSE(w.autoSelectButton()->isEnabled());
    EXPECT_TRUE(w.tool(QStringLiteral("mnuClose"))->isEnabled());
    EXPECT_EQ(w.prt1()->surface()->PageCount(), 1);
    // Close shows the busy pointer while it brings the menus back.
    QList<bool> busyWhileClosing;
    const QObject watch; // ends the connection before the list goes
    // The View action sends `changed` when it is enabled again, which gives a moment in the middle
    // of closing at which the pointer can be looked at.
    QObject::connect(w.tool(QStringLiteral("mnuView")), &QAction::changed, &watch,
                     [&busyWhileClosing] { busyWhileClosing << BusyPointerShown(); });
    w.tool(QStringLiteral("mnuClose"))->trigger();
    EXPECT_FALSE(busyWhileClosing.isEmpty());
    EXPECT_FALSE(busyWhileClosing.contains(false));
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_FALSE(w.prt1()->isVisible());
    EXPECT_TRUE(w.awardBox()->isEnabled());
    EXPECT_FALSE(w.tool(QStringLiteral("mnuClose"))->isEnabled());
}

// Checks that the window takes the Alt keys of its own menus before other shortcuts on the same
// keys, first in the normal state and then with the record sheet on show.
TEST(WasAwardWindow, AltKeysOpenTheWindowsOwnMenusBeforeAnyOtherShortcut)
{
    AwardWindow a;
    Form87 &w = a.open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Two rivals are set up: Alt+V, which the window uses itself, and Alt+X, which it does not.
    // Alt+X has to get through, and Alt+V must not reach its rival.
    OtherShortcuts other(w, {QKeySequence(Qt::ALT | Qt::Key_V), QKeySequence(Qt::ALT | Qt::Key_X)});
    const int &taken = other.taken;
    const auto popup = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    const auto alt = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    };
    w.awardBox()->setFocus();
    alt(Qt::Key_X);
    // Proves that the rival shortcuts work at all. Only then does the count staying at 1 after
    // Alt+V say anything about the window.
    ASSERT_EQ(taken, 1) << "the other shortcuts work here";
    alt(Qt::Key_M);
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup(), w.band(QStringLiteral("puMaintenance")));
    EXPECT_EQ(QApplication::focusWidget(), w.grid()) << "the grid takes the focus";
    popup()->hide();
    alt(Qt::Key_V);
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup(), w.band(QStringLiteral("puView")));
    popup()->hide();
    EXPECT_EQ(taken, 1) << "Alt+V was the window's";
    // Close is disabled: Alt+C changes nothing.
    alt(Qt::Key_C);
    EXPECT_FALSE(popup());

    // In the preview state the menus stay shut, Alt+P is the preview's own
    // "&Print..." and Alt+C closes the sheet.
    w.tool(QStringLiteral("puRecordSheet"))->trigger();
    ASSERT_TRUE(w.prt1()->isVisible());
    {
        bool menuShut = false;
        // The answer has to be arranged before the key is sent, because the print dialog is modal
        // and holds up the key press until it is dismissed. `menuShut` starts as false, so finding
        // it true also proves that the dialog appeared.
        const velorin::testing::ModalAnswer<QPrintDialog> print([&](QPrintDialog &dialog) {
            menuShut = !w.band(QStringLiteral("puReports"))->isVisible();
            dialog.reject();
        });
        alt(Qt::Key_P);
        EXPECT_TRUE(menuShut);
    }
    EXPECT_FALSE(popup());
    // The dialog had taken the activation. The window needs it back before Alt+C can be sent to
    // its focus widget.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    alt(Qt::Key_C);
    EXPECT_FALSE(w.prt1()->isVisible());
    EXPECT_TRUE(w.tool(QStringLiteral("mnuView"))->isEnabled());
}

TEST(WasAwardWindow, ApplicationFormThroughQpdf)
{
    if (!velorin::testing::HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    AwardWindow a;
    a.g.MyName = QStringLiteral("Hiram Maxim");
    a.g.MyAddress1 = QStringLiteral("225 Main St");
    Form87 &w = a.open();
    // The menu decides when it opens whether the application entry is enabled, by the presence of
    // the form. The same call is therefore made again after the file has been copied, without
    // building a new window.
    w.BandOpening(QStringLiteral("puReports"));
    EXPECT_FALSE(w.tool(QStringLiteral("puARRLApplication"))->isEnabled()) << "no form yet";
    const QString award = a.home.makeFolder(QStringLiteral("award"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(AWARDS_FORMS_DATA "/WASApplication.pdf"),
                            award + QStringLiteral("/WASApplication.pdf")));
    w.BandOpening(QStringLiteral("puReports"));
    EXPECT_TRUE(w.tool(QStringLiteral("puARRLApplication"))->isEnabled());
    w.tool(QStringLiteral("puARRLApplication"))->trigger();
    ASSERT_EQ(a.urls.size(), 1) << a.messages.join(QLatin1Char('\n')).toStdString();
    auto fields = velorin::testing::ReadPdfFormFields(a.urls.first().toLocalFile());
    // A box on the form is read by its appearance, /Yes or /Off, while a text field such as
    // CertificateName is read by its value.
    EXPECT_EQ(fields.value(QStringLiteral("InitalApplication")).appearance, QStringLiteral("/Yes"));
    EXPECT_EQ(fields.value(QStringLiteral("A1")).appearance, QStringLiteral("/Yes"));
    EXPECT_EQ(fields.value(QStringLiteral("Endorsement")).appearance, QStringLiteral("/Off"));
    EXPECT_EQ(fields.value(QStringLiteral("CertificateName")).value,
              QStringLiteral("Hiram Maxim, W1AW"));
    a.choose(w.awardBox(), QStringLiteral("RTTY"));
    a.choose(w.endorsementBox(), QStringLiteral("20"));
    // The form is filled afresh for the new choice. Mixed with Initial had left the Endorsement
    // box off; RTTY with 20 must turn it on together with D5.
    w.tool(QStringLiteral("puARRLApplication"))->trigger();
    ASSERT_EQ(a.urls.size(), 2);
    fields = velorin::testing::ReadPdfFormFields(a.urls.last().toLocalFile());
    EXPECT_EQ(fields.value(QStringLiteral("Endorsement")).appearance, QStringLiteral("/Yes"));
    EXPECT_EQ(fields.value(QStringLiteral("D5")).appearance, QStringLiteral("/Yes"));
    EXPECT_EQ(fields.value(QStringLiteral("A9")).appearance, QStringLiteral("/Off"));
}

// The layout is computed in twips, at 15 to a pixel, while resize() takes pixels. The test
// therefore converts its sizes before comparing.
TEST(WasAwardWindow, ResizeRules)
{
    AwardWindow a;
    Form87 &w = a.open();
    w.resize(500, 300); // 7500 x 4500 twips
    // With the width of 7500 this comes to 6085, and the grid height on the next line to 2900.
    EXPECT_EQ(w.bottomRow().combo2Left, 7500 - 1215 - 200);
    EXPECT_EQ(w.bottomRow().gridHeight, 4500 - 1600);
    // `auto` makes a copy here, so the values stay those of the larger size when the window
    // shrinks.
    const auto before = w.bottomRow();
    // Computed for this size, the left edge would be 4285 and the grid height 1100. Below a
    // certain size these two are no longer adjusted and keep 6085 and 2900, while the grid's width
    // still follows: (5700 - 150) / 15 = 370 pixels.
    w.resize(380, 180); // 5700 x 2700: both kept
    EXPECT_EQ(w.bottomRow().combo2Left, before.combo2Left);
    EXPECT_EQ(w.bottomRow().gridHeight, before.gridHeight);
    EXPECT_EQ(w.grid()->width(), (5700 - 150) / 15) << "the width always follows";
}

// --- WAZ ---------------------------------------------------------------------------------

namespace {

// Builds a contact that is merely worked: nothing sent and nothing received. The zone is a
// QVariant holding text, because "5" and "05" are treated differently in the counts per band.
Qso Zone(const QVariant &zone, const char *band = "20M",
         const QVariant &received = QStringLiteral("N"), const QVariant &sent = QStringLiteral("N"),
         const char *log = "Main")
{
    Qso q;
    q.cqzone = zone;
    q.band = QLatin1String(band);
    q.qsl = received;
    q.qslSent = sent;
    q.log = QLatin1String(log);
    return q;
}

} // namespace

TEST(WazSummary, ZoneTexts)
{
    // Zones 1 to 40 are accepted and anything else gives 0, which means no zone. Spaces around the
    // number are ignored and "5A" still reads as 5, but a text starting with a letter, one of
    // three digits or a null gives 0.
    struct Case
    {
        QVariant text;
        int zone;
    } cases[] = {{"5", 5},  {"05", 5}, {" 7 ", 7}, {"40", 40}, {"0", 0},  {"00", 0},
                 {"41", 0}, {"", 0},   {"123", 0}, {"5A", 5},  {"A5", 0}, {QVariant(), 0}};
    for (const Case &c : cases)
        EXPECT_EQ(WazZoneOf(c.text), c.zone) << c.text.toString().toStdString();
}

// One small log is counted under several categories. What is counted is zones, not contacts, so a
// second contact in the same zone can change its state but not the number worked.
TEST(WazSummary, CountsPerCategoryAndScope)
{
    AwardFixture f;
    f.addContact(Zone("5", "80M"));
    f.addContact(Zone("05", "40m", QStringLiteral("Y")));
    // Sent with a null received mark must count as pending just as the "N" in the next contact
    // does.
    f.addContact(Zone("14", "20M", QVariant(), QStringLiteral("Y"))); // sent, received null
    f.addContact(Zone("14", "20M", QStringLiteral("N"), QStringLiteral("Y")));
    f.addContact(Zone("25", "20M", QStringLiteral("N"), QStringLiteral("Y")));
    f.addContact(Zone("25", "15M", QStringLiteral("Y")));
    // This and the next two contacts have no valid zone. They must not show up in the total of
    // worked zones.
    f.addContact(Zone("0"));
    f.addContact(Zone("41"));
    f.addContact(Zone("123"));
    f.addContact(Zone("3", "20M", QStringLiteral("Y"), QStringLiteral("N"), "Other"));
    Qso sat = Zone("33", "2M");
    sat.satellite = QStringLiteral("AO-91");
    f.addContact(sat);
    const WazModes modes{{QStringLiteral("USB")}, {QStringLiteral("CW")}, {}};
    QString error;
    // Counts one category and reports a failed query together with its error text. It then returns
    // empty counts, so the comparisons after it fail as well instead of reading a missing value.
    const auto count = [&](const char *category, bool all = false) {
        const LogScope scope =
            all ? LogScope::all(QStringLiteral("Main|Other|"), QStringLiteral("Main"))
                : LogScope::current(QStringLiteral("Main"));
        const auto c = CountWazZones(f.logbook, QLatin1String(category), modes, scope, &error);
        EXPECT_TRUE(c) << error.toStdString();
        return c.value_or(WazCounts{});
    };
    WazCounts mixed = count("Mixed");
    EXPECT_EQ(mixed.worked, QVector<int>{4});    // 5, 14, 25, 33; "5" and "05" once
    EXPECT_EQ(mixed.confirmed, QVector<int>{2}); // 5, 25
    EXPECT_EQ(mixed.pending, QVector<int>{1}) << "14 pending; 25 pending but confirmed";
    mixed = count("Mixed", true);
    // The wider scope adds zone 3 from the other log, which is confirmed: worked goes from 4 to 5
    // and confirmed from 2 to 3.
    EXPECT_EQ(mixed.worked, QVector<int>{5});
    EXPECT_EQ(mixed.confirmed, QVector<int>{3});
    const WazCounts fiveBand = count("5bzone");
    EXPECT_EQ(fiveBand.worked, (QVector<int>{0, 1, 2, 1, 0}))
        << "per band only two-character zones count: \"5\" on 80M does not, \"05\" on 40m does";
    EXPECT_EQ(fiveBand.confirmed, (QVector<int>{0, 1, 0, 1, 0}));
    // Pending is judged band by band here. Zone 25 is confirmed on 15M only, so its card sent on
    // 20M is still pending on that band; together with zone 14 that makes 2. The total above had
    // left zone 25 out.
    EXPECT_EQ(fiveBand.pending, (QVector<int>{0, 0, 2, 0, 0}));
    EXPECT_EQ(count("20 meters").worked, QVector<int>{2});
    EXPECT_EQ(count("Satellite").worked, QVector<int>{1});
    EXPECT_EQ(count("Phone").worked, QVector<int>{0});
    // Zone() sets no mode, and the contact's default one counts as CW. That is why the four zones
    // appear here and none under Phone.
    EXPECT_EQ(count("CW").worked, QVector<int>{4});
    EXPECT_EQ(count("RTTY").worked, QVector<int>{0}) << "a group without modes";
    EXPECT_EQ(count("Nonsense").worked, QVector<int>{0});
    velorin::testing::TempFolder folder;
    // A logbook that is not there has to give no value. Zero counts would look like a log without
    // contacts.
    EXPECT_FALSE(CountWazZones(folder.file(QStringLiteral("x.db")), QStringLiteral("Mixed"), modes,
                               LogScope::current(QStringLiteral("Main")), &error));
}

// The window's own busy pointer ends with its count; activating it later
// leaves the pointer of a work still running elsewhere alone.
TEST(WazSummary, ActivationLeavesAnotherWorksBusyPointer)
{
    AwardFixture f;
    velorin::Globals g;
    UseFixtureDatabases(g, f);
    Form90 w(g, std::make_unique<TestForm90Services>());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(QApplication::overrideCursor());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    {
        // Stands for work in progress elsewhere. Its busy pointer lasts until the end of the
        // block, and the activation inside the block must not take it away.
        const velorin::BusyPointer elsewhere;
        // The spy has to exist before the window is activated, or it would miss the signal.
        QSignalSpy activated(w.findChild<AwardWindowFrame *>(), &AwardWindowFrame::activated);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The signal may already have come while the line above was waiting. wait() sees only a
        // further one, so the count is looked at first.
        ASSERT_TRUE(activated.count() > 0 || activated.wait(1000));
        EXPECT_TRUE(BusyPointerShown());
    }
    EXPECT_FALSE(QApplication::overrideCursor());
}

// A zone written with one character counts in the total but not per band.
TEST(WazSummary, OneCharacterZoneCountsOnlyInTheTotal)
{
    AwardFixture f;
    f.addContact(Zone("5", "80M", QStringLiteral("Y")));
    f.addContact(Zone("05", "40M", QStringLiteral("Y")));
    f.addContact(Zone("7", "20M"));
    velorin::Globals g;
    UseFixtureDatabases(g, f);
    Form90 w(g, std::make_unique<TestForm90Services>());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.cellText(2, 2), QStringLiteral("2")) << "zones 5 and 7";
    EXPECT_EQ(w.cellText(4, 2), QStringLiteral("1"));
    w.awardBox()->setCurrentIndex(w.awardBox()->findText(QStringLiteral("5BZone")));
    QTest::mouseClick(w.refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(w.pic(1)->isVisible());
    // Rows 2, 4 and 5 hold worked, confirmed and still needed. Column 2 is 80M, where "5" does not
    // count, so 40 are needed. Column 3 is 40M, where "05" counts and leaves 40 - 1 = 39. Column 4
    // is 20M, where "7" does not count either.
    const struct
    {
        int row, column;
        const char *text;
    } cells[] = {{2, 2, "0"}, {4, 2, "0"},  {5, 2, "40"}, {2, 3, "1"},
                 {4, 3, "1"}, {5, 3, "39"}, {2, 4, "0"}};
    for (const auto &c : cells)
        EXPECT_EQ(w.cellText(c.row, c.column), QLatin1String(c.text))
            << "row " << c.row << " column " << c.column;
}

// Checks that a change of category waits for Refresh, that repeated drawing leaves no traces, and
// that the window's position is stored on closing.
TEST(WazSummary, WindowRefreshesWithoutTraces)
{
    AwardFixture f;
    f.addContact(Zone("05", "80M", QStringLiteral("Y")));
    f.addContact(Zone("14", "40M"));
    velorin::Globals g;
    UseFixtureDatabases(g, f);
    QStringList informed;
    auto s = std::make_unique<TestForm90Services>();
    s->on.inform = [&informed](const QString &t) { informed << t; };
    Form90 w(g, std::move(s));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.title()->text(), QStringLiteral("W1AW Mixed CQ Zone Summary"));
    EXPECT_EQ(w.zonesLabel()->text(), QStringLiteral("Zones: 40"));
    EXPECT_EQ(w.cellText(2, 2), QStringLiteral("2"));
    EXPECT_EQ(w.cellText(4, 2), QStringLiteral("1"));
    EXPECT_EQ(w.cellText(5, 2), QStringLiteral("39"));
    EXPECT_FALSE(w.map()->pixmap().isNull());
    EXPECT_EQ(w.map()->pixmap().size(), QSize(403, 170));
    EXPECT_TRUE(w.pic(2)->isVisible());
    // Another category changes nothing until Refresh.
    w.awardBox()->setCurrentText(QStringLiteral("5bzone"));
    EXPECT_EQ(w.title()->text(), QStringLiteral("W1AW Mixed CQ Zone Summary"));
    const QImage template2 = w.pic(2)->bitmap(QStringLiteral("template"));
    w.refreshButton()->click();
    EXPECT_TRUE(w.pic(1)->isVisible());
    EXPECT_FALSE(w.pic(2)->isVisible());
    EXPECT_EQ(w.cellText(2, 2), QStringLiteral("1"));
    EXPECT_EQ(w.cellText(2, 3), QStringLiteral("1"));
    EXPECT_EQ(w.cellText(5, 6), QStringLiteral("40"));
    // The second Refresh must give the very same picture. If the numbers were drawn over the
    // earlier ones instead of over a clean background, smoothed edges would grow darker and the
    // pictures would differ.
    const QImage once = w.pic(1)->bitmap(QString());
    w.refreshButton()->click();
    EXPECT_EQ(w.pic(1)->bitmap(QString()), once) << "no traces of the earlier numbers";
    // All Logs with none chosen: the message, the current log; Refresh the default.
    w.awardBox()->setCurrentText(QStringLiteral("Mixed"));
    w.allLogsButton()->click();
    EXPECT_EQ(informed.size(), 1);
    EXPECT_TRUE(w.refreshButton()->isDefault());
    // The template is the background without numbers. It must still equal the copy taken earlier,
    // so drawing may touch the shown picture but not the template.
    EXPECT_EQ(w.pic(2)->bitmap(QStringLiteral("template")), template2);
    w.move(300, 200);
    w.close();
    // Positions are stored in twips, hence the factor 15. The zone window keeps its place under
    // the AwardDxccSummary entry.
    EXPECT_EQ(g.places().of(velorin::PlacedWindow::AwardDxccSummary).left, w.geometry().x() * 15);
    EXPECT_EQ(g.places().of(velorin::PlacedWindow::AwardDxccSummary).top, w.geometry().y() * 15);
}

// Every label shows its whole text and keeps clear of its box.
TEST(WasAwardWindow, LabelsAreNotCut)
{
    AwardWindow a;
    Form87 &w = a.open();
    for (const char *name : {"Label1", "Label2"}) {
        const auto *l = w.findChild<QLabel *>(QLatin1String(name));
        ASSERT_TRUE(l) << name;
        // A label narrower than its size hint would cut off its text. Overlap with both boxes is
        // checked as well, since a label made wide enough could run under one of them.
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        for (const QComboBox *box : {w.awardBox(), w.endorsementBox()})
            EXPECT_FALSE(l->geometry().intersects(box->geometry())) << l->text().toStdString();
    }
}

TEST(WasAwardWindow, TheContactListClosesWhenAnotherEndorsementIsChosen)
{
    AwardWindow a;
    a.f.addContact(StateQso("W5OLD", 291, "TX", "2019-01-01T10:00:00Z"));
    Form87 &w = a.openActive();
    const int texas = 42;
    w.Grid_CellButton(texas);
    ASSERT_TRUE(w.contactList()->isVisible());
    // Another endorsement by the arrow key, the list left open: its
    // contacts were found for the endorsement shown before.
    QComboBox *endorsement = w.endorsementBox();
    ASSERT_GT(endorsement->count(), 1);
    const QString before = endorsement->currentText();
    endorsement->setFocus();
    // A key press makes the box send its own signals, so the window reacts as it does for an
    // operator; setCurrentText would not do that.
    QTest::keyClick(endorsement, Qt::Key_Down);
    ASSERT_NE(endorsement->currentText(), before);
    EXPECT_FALSE(w.contactList()->isVisible());
    EXPECT_FALSE(w.rows().at(texas).hasCall());
}

// The Call cell's button pressed with the mouse, as the window system
// delivers it: the list opens under the cell and stays open; a click on one
// of its items puts that contact against the state.
namespace {

// Where the Call cell's button of `row` shows, scrolled into view.
QRect ShownCallCell(QTableView &grid, int row)
{
    // visualRect gives coordinates for the current scroll position, so the row is scrolled into
    // view first. The result is out of date after any later scrolling or resizing.
    grid.scrollTo(grid.model()->index(row, 2));
    return grid.visualRect(grid.model()->index(row, 2));
}

} // namespace

// Opens the list with the cell's button and then closes it in each of the ways a click can: beside
// the button, below the last row, on a heading and finally on an item.
TEST(WasAwardWindow, CallCellButtonClickedOpensTheListAndAnItemClickPicks)
{
    AwardWindow a;
    a.f.addContact(StateQso("W5NEW", 291, "TX", "2021-01-01T10:00:00Z"));
    Form87 &w = a.open();
    const int texas = 42;
    QTableView *grid = w.grid();
    const QRect cell = ShownCallCell(*grid, texas);
    ASSERT_TRUE(cell.isValid());
    // Four pixels in from the right edge of the Call cell lies on its button. Four pixels in from
    // the left edge, used further down, lies in the same cell but beside the button.
    const QPoint button(cell.right() - 4, cell.center().y());
    // Only the left button presses the cell's button.
    QTest::mouseClick(grid->viewport(), Qt::MiddleButton, {}, button);
    EXPECT_FALSE(w.contactList()->isVisible());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.contactList()->isVisible(); }, 5000));
    ASSERT_EQ(w.contactList()->count(), 2);
    // A click elsewhere in a cell of the grid closes it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 4, cell.center().y()));
    EXPECT_FALSE(w.contactList()->isVisible());
    // So does a click below the last row, in a window tall enough to show it.
    w.resize(w.width(), w.height() + grid->verticalHeader()->length());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->verticalScrollBar()->maximum() == 0; }, 5000));
    // The resize may have moved the rows, so the button's position is worked out anew for each
    // click instead of using `button` from above.
    const auto buttonNow = [&] {
        const QRect shown = grid->visualRect(grid->model()->index(texas, 2));
        return QPoint(shown.right() - 4, shown.center().y());
    };
    // The vertical header's length is the height of all rows together, so four pixels more lies
    // just below the last one. The check that follows makes sure this point is still inside the
    // viewport.
    const int below = grid->verticalHeader()->length() + 4;
    ASSERT_LT(below, grid->viewport()->height());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, buttonNow());
    ASSERT_TRUE(w.contactList()->isVisible());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(buttonNow().x(), below));
    EXPECT_FALSE(w.contactList()->isVisible());
    // And a click on a column's or a row's heading.
    for (QHeaderView *heading : {grid->horizontalHeader(), grid->verticalHeader()}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, buttonNow());
        ASSERT_TRUE(w.contactList()->isVisible());
        velorin::testing::ClickHeading(*heading, heading == grid->verticalHeader() ? texas : 0);
        EXPECT_FALSE(w.contactList()->isVisible()) << int(heading->orientation());
    }
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, buttonNow());
    ASSERT_TRUE(w.contactList()->isVisible());
    QListWidget *list = w.contactList();
    const QRect item = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w.rows().at(texas).call, QStringLiteral("W5NEW"));
}

// The logbook numbers its contacts in 64 bits: a state's contact numbered
// past 32 bits is the one picked, stored, read back and auto-selected.
TEST(WasAwardWindow, AContactNumberedPast32BitsIsTheOnePickedAndStored)
{
    // Three ways to lose the upper bits: 2147483648 is one more than a signed 32-bit number holds,
    // 3000000000 fits only without a sign, and 4294967297 would be cut down to 1.
    const qint64 ids[] = {qint64(1) << 31, 3000000000, (qint64(1) << 32) + 1};
    for (const qint64 id : ids) {
        SCOPED_TRACE(id);
        AwardWindow a;
        a.f.numberContactsFrom(id);
        ASSERT_EQ(a.f.addContact(StateQso("W5NEW", 291, "TX", "2021-01-01T10:00:00Z")), id);
        ASSERT_EQ(a.f.addContact(StateQso("W6NEW", 291, "CA", "2021-01-02T10:00:00Z")), id + 1);
        Form87 &w = a.openActive();
        const int texas = 42;
        int california = -1;
        for (int r = 0; r < w.rows().size(); ++r)
            if (w.rows().at(r).state == QLatin1String("CA"))
                california = r;
        ASSERT_GE(california, 0);
        const auto storedLinks = [&] {
            return a.f.rows(QStringLiteral("SELECT CallLink FROM AwardLink WHERE AwardRef = 87000 "
                                           "ORDER BY CallLink"));
        };
        // Moves the endorsement one entry down and back up. The first step writes the links of the
        // slot on show and the second reads them again, so a number cut short on either way no
        // longer matches.
        const auto saveAndReload = [&] {
            // Another endorsement saves the slot on show; back again reads it.
            QComboBox *box = w.endorsementBox();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
            QTest::keyClick(box, Qt::Key_Up);
        };

        QTableView *grid = w.grid();
        const QRect cell = ShownCallCell(*grid, texas);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          QPoint(cell.right() - 4, cell.center().y()));
        QListWidget *list = w.contactList();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
        ASSERT_EQ(list->count(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(w.rows().at(texas).callLink, id);
        saveAndReload();
        EXPECT_EQ(storedLinks(), (QList<QVariantList>{{id}}));
        EXPECT_EQ(w.rows().at(texas).callLink, id) << "read back";
        EXPECT_EQ(w.rows().at(texas).call, QStringLiteral("W5NEW"));

        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(w.rows().at(california).callLink, id + 1);
        saveAndReload();
        // Auto Select has filled California and left Texas as it was, so both numbers must now be
        // stored in full.
        EXPECT_EQ(storedLinks(), (QList<QVariantList>{{id}, {id + 1}}));
    }
}

// The contact list reached with the keys: Tab into it and an arrow key picks
// the entry moved to, as a click on it does.
TEST(WasAwardWindow, ContactChosenWithTheArrowKeysIsPickedAsAClickPicksIt)
{
    AwardWindow a;
    a.f.addContact(StateQso("W5NEW", 291, "TX", "2021-01-01T10:00:00Z"));
    Form87 &w = a.openActive();
    const int texas = 42;
    w.Grid_CellButton(texas);
    QListWidget *list = w.contactList();
    ASSERT_TRUE(list->isVisible());
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 5000));
    EXPECT_TRUE(list->isVisible()); // the focus alone picks nothing
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        if (opening == 2) {
            w.Grid_CellButton(texas);
            list->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 5000));
        }
        // After the first pick the contact, the last of two entries, was current. If the list did
        // not start again at "None", the Down key would have nowhere to go on the second opening
        // and nothing would be picked.
        ASSERT_EQ(list->currentRow(), 0) << "each filling starts at \"None\", none chosen";
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(w.rows().at(texas).call, QStringLiteral("W5NEW"));
    }
}

// All Logs with no log chosen: the current log's contacts are listed and
// the operator is told once for each search asked for, the contact list's
// and Auto Select's.
TEST(WasAwardWindow, AllLogsWithNoLogChosenSaysSoAndSearchesTheCurrentLog)
{
    AwardWindow a;
    a.g.Log.setAllLogSelected(QString());
    a.f.addContact(StateQso("W5NEW", 291, "TX", "2021-01-01T10:00:00Z"));
    Form87 &w = a.open();
    w.tool(QStringLiteral("puAllLogs"))->trigger();
    ASSERT_TRUE(w.tool(QStringLiteral("puAllLogs"))->isChecked());
    // Messages from the switch to All Logs are dropped here, so that the lists compared below hold
    // only what the search itself reported.
    a.messages.clear();
    const int texas = 42;
    QTableView *grid = w.grid();
    grid->scrollTo(grid->model()->index(texas, 2));
    const QRect cell = grid->visualRect(grid->model()->index(texas, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() - 4, cell.center().y()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.contactList()->isVisible(); }, 5000));
    EXPECT_EQ(w.contactList()->count(), 2) << "the current log's contact";
    EXPECT_EQ(a.messages, QStringList{velorin::NoLogsSelectedMessage()});
    QTest::keyClick(w.contactList(), Qt::Key_Escape);
    a.messages.clear();
    QTest::mouseClick(w.autoSelectButton(), Qt::LeftButton);
    // Auto Select looks through 50 states, but the operator must see the message once for the
    // whole run and not once for each state.
    EXPECT_EQ(a.messages, QStringList{velorin::NoLogsSelectedMessage()});
    EXPECT_EQ(w.rows().at(texas).call, QStringLiteral("W5NEW"));
}

TEST(WasAwardWindow, EscapeHidesTheContactListWhereverTheFocusIs)
{
    AwardWindow a;
    Form87 &w = a.openActive();
    // The window sees the key before the box or button that has the focus.
    for (QWidget *focused :
         {static_cast<QWidget *>(w.awardBox()), static_cast<QWidget *>(w.endorsementBox()),
          static_cast<QWidget *>(w.autoSelectButton())}) {
        SCOPED_TRACE(focused->objectName().toStdString());
        // The log has no contacts, and the list opens all the same, so any row will do here.
        w.Grid_CellButton(3);
        ASSERT_TRUE(w.contactList()->isVisible());
        focused->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focused);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(w.contactList()->isVisible());
    }
}

TEST(WasAwardWindow, ArrowKeysInTheBoxesSaveAndLoadTheSlots)
{
    AwardWindow a;
    a.f.addContact(StateQso("W5NEW", 291, "TX", "2021-01-01T10:00:00Z"));
    Form87 &w = a.openActive();
    velorin::testing::DrainPostedEvents();
    const int texas = 42;
    w.Grid_CellButton(texas);
    ASSERT_GE(w.contactList()->count(), 2);
    // The pick is in memory only at this point. The rest of the test shows that moving away saves
    // it.
    w.List1_Click(1);
    ASSERT_TRUE(w.rows().at(texas).hasCall());
    // Down moves the box to a slot without the contact, Up back to it.
    const std::pair<QComboBox *, QString> boxes[] = {{w.endorsementBox(), QStringLiteral("SSB")},
                                                     {w.awardBox(), QStringLiteral("RTTY")}};
    // Down leaves the slot, which stores the pick and loads one without it; Up reads it back. Each
    // round ends where it began, so the award box also starts from Mixed with Initial.
    for (const auto &[box, next] : boxes) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->currentText(), next);
        EXPECT_FALSE(w.rows().at(texas).hasCall()) << next.toStdString();
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_TRUE(w.rows().at(texas).hasCall()) << next.toStdString();
    }
}

// The Call cell's button is pressed by the left button only, as the window
// system delivers it: a right click is the grid's menu, a middle click
// nothing.
TEST(WasAwardWindow, OnlyTheLeftButtonPressesTheCallCellsButton)
{
    AwardWindow a;
    a.f.addContact(StateQso("W5NEW", 291, "TX", "2021-01-01T10:00:00Z"));
    Form87 &w = a.open();
    const QRect cell = ShownCallCell(*w.grid(), 42);
    ASSERT_TRUE(cell.isValid());
    const struct
    {
        Qt::MouseButton mouse;
        bool opens;
    } cases[] = {{Qt::RightButton, false}, {Qt::MiddleButton, false}, {Qt::LeftButton, true}};
    for (const auto &c : cases) {
        // The list and the grid's menu are closed before each click. A menu left open by the right
        // click could take the next click itself, and the list's state would then say nothing
        // about that button.
        w.contactList()->hide();
        w.band(QStringLiteral("puRightMouse"))->hide();
        QTest::mouseClick(w.grid()->viewport(), c.mouse, {},
                          QPoint(cell.right() - 4, cell.center().y()));
        EXPECT_EQ(w.contactList()->isVisible(), c.opens) << int(c.mouse);
    }
}
