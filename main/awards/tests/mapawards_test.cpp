/*
 * Checks the counting and painting of two award maps, one of US states and one of continents,
 * against small logbooks built for each test. Contacts go into an AwardFixture, and are then
 * counted either directly through ComputeWas and ComputeWac or by the windows Form50 and Form51.
 * The windows read the logbook path, log name and band plan from a Globals object, so that is
 * filled before they are built. They count once when first activated and again at each click of
 * their button, and refreshCount tells a test when a count has run. Results are then read as
 * status letters, as the status bar's texts or as pixels of the painted picture.
 */
#include "data/awardmaps.h"
#include "data/worldmaps.h"
#include "main/awards/mapawards.h"
#include "main/awards/mapawardwindow.h"
#include "main/awards/tests/fixture.h"
#include "main/awards/wasstatusquery.h"
#include "main/awards/wastables.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/logbook/modetable.h"
#include "testsupport/waitfor.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace velorin::awards;
using velorin::awards::testing::AwardFixture;
using velorin::awards::testing::Qso;
using velorin::awards::testing::TestInform;
using velorin::testing::WaitForEqual;

namespace {

// Builds a contact from its state outwards; the defaults are a 20M CW contact at 100 watts with
// entity 291 and no card either way, so a test names only what matters to it. The state and card
// marks are variants because a null, an empty text and a blank are different inputs to the count.
// The overload further down, told apart by its fixture argument, counts such contacts.
Qso Was(QVariant state, const char *band = "20M", const QVariant &received = "N",
        const QVariant &sent = "N", int dxcc = 291, const char *mode = "CW",
        const char *power = "100")
{
    Qso q;
    q.dxcc = dxcc;
    q.state = state;
    q.band = QLatin1String(band);
    q.mode = QLatin1String(mode);
    q.qsl = received;
    q.qslSent = sent;
    q.power = QLatin1String(power);
    return q;
}

int StateIndex(const char *code)
{
    const auto &s = velorin::data::WasStates();
    for (size_t i = 0; i < s.size(); ++i)
        if (qstrcmp(s[i].code, code) == 0)
            return int(i);
    return -1;
}

// Counts the fixture's logbook without a window. The mode groups are fixed here instead of read
// from the band plan: FT8 and RTTY are digital, USB and SSB phone, so an FM contact belongs to
// neither. If the count fails, the expectation reports it and a default result comes back, which
// lets the calling test go on to its own comparisons.
WasResult Was(const AwardFixture &f, const QString &award, const QString &endorsement = "None",
              const QString &log = QStringLiteral("Main"))
{
    WasRequest r;
    r.logbookPath = f.logbook;
    r.award = award;
    r.endorsement = endorsement;
    r.scope = LogScope::current(log);
    r.digitalModes = {"RTTY", "FT8"};
    r.phoneModes = {"USB", "SSB"};
    const auto w = ComputeWas(r, nullptr);
    EXPECT_TRUE(w.has_value());
    return w.value_or(WasResult{});
}

// "CA=C" and the like for every state with a status.
QStringList Painted(const WasResult &w)
{
    QStringList out;
    const auto &s = velorin::data::WasStates();
    for (size_t i = 0; i < s.size(); ++i) {
        // A five-band award has no single status per state, so it is worked out from the state's
        // five band cells; other awards carry theirs ready made. A state with status None is left
        // out of the list, which is why an expected list can be empty although contacts exist.
        const CellStatus st = w.fiveBand ? WasFiveBandStatus(w.states[i].bands) : w.states[i].award;
        if (st != CellStatus::None)
            out << QLatin1String(s[i].code) + QLatin1Char('=') +
                       QLatin1String(st == CellStatus::Confirmed ? "C"
                                     : st == CellStatus::Sent    ? "S"
                                                                 : "N");
    }
    return out;
}

// The land areas of the blank map (outside its legend box) that are still
// all black in the painted one: pure black, or an island's almost black,
// side by side. Text written over an area leaves the rest of it filled.
int BlackAreas(const QImage &blank, const QImage &painted, const QRect &legend)
{
    // pixel() returns the alpha byte as well, so it is masked off before the comparison; otherwise
    // an opaque black, 0xFF000000, would be far above the limit.
    const auto dark = [](const QImage &m, int x, int y) {
        return (m.pixel(x, y) & 0xFFFFFF) <= QRgb(velorin::data::IslandOwnerLimit);
    };
    // One mark per pixel, at y * width + x, kept through the whole scan. It makes each connected
    // area start one fill only, so an area is counted once however many of its pixels the scan
    // meets later.
    std::vector<bool> seen(size_t(blank.width()) * size_t(blank.height()), false);
    int black = 0;
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x) {
            if (seen[size_t(y) * blank.width() + x] || !dark(blank, x, y) || legend.contains(x, y))
                continue;
            // The fill walks the area as it is in the blank map and looks at the same pixels in
            // the painted one. A single pixel that is no longer dark is enough to call the area
            // filled, so code letters drawn in black over a coloured state do no harm.
            bool filled = false;
            // Taken from the back, so it works as a stack; the order of the visit does not matter
            // to the result. Keeping the pixels here instead of recursing avoids a call depth that
            // would grow with the size of a state.
            std::vector<QPoint> queue{QPoint(x, y)};
            seen[size_t(y) * blank.width() + x] = true;
            while (!queue.empty()) {
                const QPoint p = queue.back();
                queue.pop_back();
                filled = filled || !dark(painted, p.x(), p.y());
                for (const QPoint n :
                     {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)})
                    if (blank.rect().contains(n) && !seen[size_t(n.y()) * blank.width() + n.x()] &&
                        dark(blank, n.x(), n.y())) {
                        // Marked when it is queued, not when it is taken out, so that no pixel
                        // enters twice from two of its neighbours. Only the four direct neighbours
                        // are followed: two areas that touch at a corner remain two areas.
                        seen[size_t(n.y()) * blank.width() + n.x()] = true;
                        queue.push_back(n);
                    }
            }
            black += filled ? 0 : 1;
        }
    return black;
}

// The legend pixels the painting changed: its squares take the four map
// colours, "Not Work" the grey of the land not worked; its texts and frames
// keep their ink.
int LegendChanges(const QImage &blank, const QImage &painted, const QRect &legend,
                  const std::vector<QPoint> &squares)
{
    // The order must match that of the squares: the first square takes the grey, then red, blue
    // and green. They are written without alpha, which is harmless because the comparison at the
    // end masks it.
    const QRgb colours[] = {0xC4C4C4, 0xFF0000, 0x0000FF, 0x00FF00};
    // The expected legend is painted on a copy of the blank map. The conversion matters, as
    // setPixel on an image with a colour table would take an index instead of a colour.
    QImage expected = blank.convertToFormat(QImage::Format_RGB32);
    // Reads the copy that is being coloured, not the blank map. A pixel already filled is
    // therefore no longer black, and this alone ends the fill without a list of visited pixels.
    // The legend box is tested first, so a square cannot leak into the land outside.
    const auto black = [&](const QPoint &p) {
        return legend.contains(p) && (expected.pixel(p) & 0xFFFFFF) == 0;
    };
    for (size_t i = 0; i < squares.size() && i < 4; ++i) {
        std::vector<QPoint> queue{squares[i]};
        while (!queue.empty()) {
            const QPoint p = queue.back();
            queue.pop_back();
            // Neighbours are queued unchecked below and sorted out here. The same pixel may come
            // up several times, but after its first visit it has a colour and is skipped.
            if (!black(p))
                continue;
            expected.setPixel(p, colours[i]);
            for (const QPoint n :
                 {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)})
                queue.push_back(n);
        }
    }
    int changed = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
    // loops. Each differing pixel adds one, so 0 means that the squares took their colours and the
    // texts and frames kept their ink.
    for (int y = legend.top(); y <= legend.bottom(); ++y)
        for (int x = legend.left(); x <= legend.right(); ++x)
            changed += (painted.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF);
    return changed;
}

// Shows the window with each award of its list; the legend boxes are where
// the pictures draw them. An award that `findsNone` leaves every land black.
void EveryAwardPaintsItsMap(MapAwardWindow &w, const QImage &blank, const QRect &legend,
                            const std::vector<QPoint> &squares,
                            const std::function<bool(const QString &)> &findsNone)
{
    // With this attribute set, close() would delete the window, but here it belongs to the caller,
    // who has it on the stack.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (int i = 0; i < w.awardBox()->count(); ++i) {
        w.awardBox()->setCurrentIndex(i);
        w.showButton()->click();
        const QImage painted = w.pic()->bitmap(QString());
        // The predicate is called exactly once per award and after the click. One caller passes a
        // predicate that remembers how many messages it has seen, so calling it twice, or before
        // the click, would change its answer. An award that finds contacts must leave no black
        // area; one that finds none must leave as many as the blank map has.
        EXPECT_EQ(BlackAreas(blank, painted, legend),
                  findsNone(w.awardBox()->currentText()) ? BlackAreas(blank, blank, legend) : 0)
            << w.windowTitle().toStdString() << " " << w.awardBox()->currentText().toStdString();
        EXPECT_EQ(LegendChanges(blank, painted, legend, squares), 0)
            << w.windowTitle().toStdString() << " " << w.awardBox()->currentText().toStdString();
    }
    w.close();
}

} // namespace

TEST(WasAward, StatesTotalsAndTheirEdgeCases)
{
    // One row per rule. The panels follow from the states: needed is the goal less the confirmed
    // ones, so one confirmed state gives 50 - 1 = 49, while a card merely sent is pending and
    // still needed, 50. For 5BWAS the goal is 50 states times five bands: four bands confirmed
    // leave 250 - 4 = 246, and the contact on 17M adds nothing. Empty panels mean that the row
    // checks the states alone.
    struct Case
    {
        const char *name;
        QList<Qso> contacts;
        const char *award;
        const char *endorsement;
        QStringList states;
        QStringList panels;
    } cases[] = {
        {"one confirmed CA",
         {Was("CA", "20M", "Y")},
         "Basic Mixed",
         "None",
         {"CA=C"},
         {"Total Worked: 1", "Cards Pending: 0", "Confirmed: 1", "Cards Needed: 49"}},
        {"confirmed and worked in either order",
         {Was("TX"), Was("TX", "20M", "Y"), Was("OH", "20M", "Y"), Was("OH")},
         "Basic Mixed",
         "None",
         {"OH=C", "TX=C"},
         {"Total Worked: 2", "Cards Pending: 0", "Confirmed: 2", "Cards Needed: 48"}},
        {"a card sent in lower case",
         {Was("ME", "20M", "", "y")},
         "Basic Mixed",
         "None",
         {"ME=S"},
         {"Total Worked: 1", "Cards Pending: 1", "Confirmed: 0", "Cards Needed: 50"}},
        {"AK and HI only by their entities",
         {Was("AK"), Was("HI"), Was(QVariant(), "20M", "Y", "N", 6),
          Was("XX", "20M", "N", "Y", 110)},
         "Basic Mixed",
         "None",
         {"AK=C", "HI=S"},
         {}},
        {"a state in lower case counts, a non-state does not",
         {Was("ca"), Was("DC")},
         "Basic Mixed",
         "None",
         {"CA=N"},
         {}},
        {"432 MHz is .7M", {Was("VT", ".7M"), Was("NH", "2M")}, "432 MHz", "None", {"VT=N"}, {}},
        {"50 MHz is 6M", {Was("VT", "6m"), Was("NH", "2M")}, "50 MHz", "None", {"VT=N"}, {}},
        {"Digital is the RTTY group",
         {Was("WA", "20M", "N", "N", 291, "FT8"), Was("OR", "20M", "N", "N", 291, "CW")},
         "Basic Mixed",
         "Digital",
         {"WA=N"},
         {}},
        {"QRP is a one-character power or 10",
         {Was("WA", "20M", "N", "N", 291, "CW", "5"), Was("OR", "20M", "N", "N", 291, "CW", "10"),
          Was("CA", "20M", "N", "N", 291, "CW", "100"), Was("NV", "20M", "N", "N", 291, "CW", "0")},
         "Basic Mixed",
         "QRP",
         {"WA=N", "OR=N", "NV=N"},
         {}},
        {"5BWAS: four bands confirmed, 10 m not worked",
         {Was("KS", "80M", "Y"), Was("KS", "40M", "Y"), Was("KS", "20M", "Y"),
          Was("KS", "15M", "Y"), Was("KS", "17M", "Y")},
         "5BWAS",
         "CW",
         {},
         {"Total Worked: 4 of 250", "Cards Pending: 0", "Confirmed: 4 of 250",
          "Cards Needed: 246"}},
        {"5BWAS: the 10 m card sent",
         {Was("KS", "80M", "Y"), Was("KS", "40M", "Y"), Was("KS", "20M", "Y"),
          Was("KS", "15M", "Y"), Was("KS", "10M", "N", "Y")},
         "5BWAS",
         "None",
         {"KS=S"},
         {}},
        {"5BWAS: all five confirmed",
         {Was("KS", "80M", "Y"), Was("KS", "40M", "Y"), Was("KS", "20M", "Y"),
          Was("KS", "15M", "Y"), Was("KS", "10M", "Y")},
         "5BWAS",
         "None",
         {"KS=C"},
         {"Total Worked: 5 of 250", "Cards Pending: 0", "Confirmed: 5 of 250",
          "Cards Needed: 245"}},
        {"an award outside the list counts nothing",
         {Was("CA", "20M", "Y")},
         "Platinum",
         "None",
         {},
         {"Total Worked: 0", "Cards Pending: 0", "Confirmed: 0", "Cards Needed: 50"}},
        {"no contacts: zeros",
         {},
         "RTTY",
         "None",
         {},
         {"Total Worked: 0", "Cards Pending: 0", "Confirmed: 0", "Cards Needed: 50"}},
    };
    for (const Case &c : cases) {
        // A new logbook for each row, so that the contacts of one cannot raise the totals of the
        // next.
        AwardFixture f;
        for (const Qso &q : c.contacts)
            f.addContact(q);
        const WasResult w = Was(f, QLatin1String(c.award), QLatin1String(c.endorsement));
        // Both lists are sorted before they are compared, because Painted follows the order of the
        // state table while a row names its states in any order, such as WA, OR, NV.
        QStringList want = c.states;
        QStringList got = Painted(w);
        want.sort();
        got.sort();
        EXPECT_EQ(got, want) << c.name;
        if (!c.panels.isEmpty())
            EXPECT_EQ(MapTotalsPanels(w.totals, w.fiveBand), c.panels) << c.name;
    }
}

TEST(WasAward, AlaskaAndHawaiiGetTheirStateInEveryLog)
{
    // Three contacts, three outcomes: a null state with entity 6 becomes AK and an empty one with
    // entity 110 becomes HI, but a state holding one blank is not empty and stays as it is. The
    // first contact is in the log "Other" while the count below runs on "Main", so the filling
    // must reach beyond the counted log.
    AwardFixture f;
    Qso ak = Was(QVariant(), "20M", "N", "N", 6);
    ak.log = QStringLiteral("Other");
    f.addContact(ak);
    f.addContact(Was("", "20M", "N", "N", 110));
    f.addContact(Was(" ", "20M", "N", "N", 110));
    // Called for what it does to the logbook, the result being dropped. The award is RTTY and the
    // contacts are CW, so the states are filled even where the award counts none of the contacts.
    Was(f, QStringLiteral("RTTY")); // any award, any scope
    EXPECT_EQ(f.rows(QStringLiteral("SELECT state FROM MainLog ORDER BY id")),
              (QList<QVariantList>{{"AK"}, {"HI"}, {" "}}));
    // A log name with an apostrophe.
    Qso q = Was("CA", "20M", "Y");
    // An apostrophe ends a quoted text in SQL, so a log name pasted into a statement as it stands
    // would break it. CA must be found under exactly this name.
    q.log = QStringLiteral("O'Neil");
    f.addContact(q);
    EXPECT_EQ(Painted(Was(f, "Basic Mixed", "None", QStringLiteral("O'Neil"))),
              QStringList{"CA=C"});
}

TEST(WacAward, ContinentsTotalsAndEdgeCases)
{
    struct Contact
    {
        const char *continent;
        const char *band;
        QVariant received, sent;
        const char *power;
    };
    // The best mark of a continent wins in whatever order the contacts come. Marks are compared
    // without regard to case but not trimmed: "y" confirms NA, while " Y" leaves SA merely worked.
    // Null marks are no obstacle either, OC still counts as worked.
    struct Case
    {
        const char *name;
        QList<Contact> contacts;
        const char *award;
        const char *endorsement;
        const char *statuses; // NA SA EU AF AS OC: - N S C
        // In the 5-Band row the goal is 6 continents times 5 bands, 30 in all. NA, EU, AS and OC
        // have five bands each and AF one, as its 17M does not count, which gives 21 worked.
        // Confirmed are NA's five and one each of EU, OC and AF, so 8, and needed are 30 - 8 = 22.
        // The endorsement "80 meters" does not narrow this award, otherwise the other four bands
        // would be missing from these numbers.
        QStringList panels;
    } cases[] = {
        {"confirmed then worked",
         {{"EU", "20M", "Y", "N", "100"}, {"EU", "20M", "N", "N", "100"}},
         "Basic Mixed",
         "none",
         "--C---",
         {"Total Worked: 1", "Cards Pending: 0", "Confirmed: 1", "Cards Needed: 5"}},
        {"worked then sent",
         {{"AF", "20M", "N", "N", "100"}, {"AF", "20M", "N", "Y", "100"}},
         "Basic Mixed",
         "none",
         "---S--",
         {}},
        {"lower case counts; a blank beside a mark, blanks and nulls do not",
         {{"na", "20M", "y", "Y", "100"},
          {"SA", "20M", " Y", "", "100"},
          {"OC", "20M", {}, {}, "1"},
          {"as", "20M", "n", "y", "100"}},
         "Basic Mixed",
         "none",
         "CN--SN",
         {}},
        {"the box's band endorsements narrow the band",
         {{"NA", "80M", "N", "N", "100"},
          {"SA", "6M", "N", "N", "100"},
          {"EU", "2M", "N", "N", "100"},
          {"AF", "70CM", "N", "N", "100"},
          {"AS", "40M", "N", "N", "100"}},
         "Basic Mixed",
         "80 meters",
         "N-----",
         {}},
        {"a band typed into the endorsement box adds nothing",
         {{"NA", "80M", "N", "N", "100"}, {"AS", "40M", "N", "N", "100"}},
         "Basic Mixed",
         "40 meters",
         "N---N-",
         {}},
        {"QRP: 5 and 10 count, 10.0, 100 and blank do not",
         {{"NA", "20M", "N", "N", "5"},
          {"SA", "20M", "N", "N", "10"},
          {"EU", "20M", "N", "N", "10.0"},
          {"AF", "20M", "N", "N", "100"},
          {"AS", "20M", "N", "N", ""}},
         "Basic Mixed",
         "QRP",
         "NN----",
         {}},
        {"5-Band",
         {{"NA", "80M", "Y", "N", "100"}, {"NA", "40M", "Y", "N", "100"},
          {"NA", "20M", "Y", "N", "100"}, {"NA", "15M", "Y", "N", "100"},
          {"NA", "10M", "Y", "N", "100"}, {"EU", "80M", "Y", "N", "100"},
          {"EU", "40M", "N", "Y", "100"}, {"EU", "20M", "N", "Y", "100"},
          {"EU", "15M", "N", "Y", "100"}, {"EU", "10M", "N", "Y", "100"},
          {"AS", "80M", "N", "N", "100"}, {"AS", "40M", "N", "N", "100"},
          {"AS", "20M", "N", "N", "100"}, {"AS", "15M", "N", "N", "100"},
          {"AS", "10M", "N", "N", "100"}, {"OC", "80M", "N", "N", "100"},
          {"OC", "40M", "Y", "N", "100"}, {"OC", "20M", "N", "N", "100"},
          {"OC", "15M", "N", "N", "100"}, {"OC", "10M", "N", "N", "100"},
          {"AF", "80M", "Y", "N", "100"}, {"AF", "17M", "Y", "N", "100"}},
         "5-Band",
         "80 meters",
         "C-S-N-",
         {"Total Worked: 21", "Cards Pending: 4", "Confirmed: 8", "Cards Needed: 22"}},
        {"an award outside the list",
         {{"NA", "20M", "Y", "N", "100"}},
         "Platinum",
         "none",
         "------",
         {"Total Worked: 0", "Cards Pending: 0", "Confirmed: 0", "Cards Needed: 6"}},
        {"160 meters typed in",
         {{"NA", "160M", "N", "N", "100"}, {"EU", "80M", "N", "N", "100"}},
         "160 meters",
         "none",
         "N-----",
         {}},
    };
    for (const Case &c : cases) {
        AwardFixture f;
        for (const Contact &k : c.contacts) {
            Qso q;
            q.band = QLatin1String(k.band);
            q.qsl = k.received;
            q.qslSent = k.sent;
            q.power = QLatin1String(k.power);
            const qint32 id = f.addContact(q);
            // The continent is written in a second step, by the id that addContact returned, since
            // the contact is built here without one. It is bound as a value, in the spelling the
            // row gives, so that "na" reaches the count in lower case.
            f.exec(QStringLiteral("UPDATE MainLog SET continent = ? WHERE id = ?"),
                   {QLatin1String(k.continent), id});
        }
        WacRequest r;
        r.logbookPath = f.logbook;
        r.award = QLatin1String(c.award);
        r.endorsement = QLatin1String(c.endorsement);
        r.scope = LogScope::current(QStringLiteral("Main"));
        const auto w = ComputeWac(r, nullptr);
        // An assertion and not an expectation, because the lines below dereference the result.
        ASSERT_TRUE(w) << c.name;
        QString statuses;
        // The status itself is the index into "-NSC", so this rests on the numbering of
        // CellStatus: none 0, worked 1, sent 2, confirmed 3. The letters come in the order of the
        // continents array, which has to be NA SA EU AF AS OC.
        for (const AreaStatus &s : w->continents)
            statuses += QLatin1Char("-NSC"[int(s.award)]);
        EXPECT_EQ(statuses, QLatin1String(c.statuses)) << c.name;
        if (!c.panels.isEmpty())
            EXPECT_EQ(MapTotalsPanels(w->totals, false), c.panels) << c.name;
    }
}

TEST(MapWindows, WasAndWacPaintTheirMaps)
{
    // The two contacts give one state per visible status, CA confirmed and MI with a card sent,
    // and leave the rest of the land grey. That makes two worked and one confirmed, hence 50 - 1 =
    // 49 needed.
    AwardFixture f;
    f.addContact(Was("CA", "20M", "Y"));
    f.addContact(Was("MI", "20M", "N", "Y"));
    velorin::Globals g;
    g.Log.setPath(f.logbook);
    g.BandPlanDb = f.bandPlan;
    g.Log.setLogName(QStringLiteral("Main"));
    g.MyCall = QStringLiteral("W1AW");
    QStringList informed;
    TestInform<MapWindowServices> s;
    s.on.inform = [&](const QString &t) { informed << t; };
    const auto at = [&](const QImage &m, int x, int y) { return m.pixel(x, y) & 0xFFFFFF; };
    // The colour around a point, its code written over it.
    const auto near = [&](const QImage &m, QPoint p, QRgb colour) {
        // Counts the pixels of one colour in a box of 13 by 13, 169 at most, around the point. A
        // single pixel would not do, as it may lie under a letter of the code. The range is tested
        // first in the condition, so pixels beyond the edge of the picture are not read.
        int n = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                n += m.rect().contains(p + QPoint(dx, dy)) &&
                     at(m, p.x() + dx, p.y() + dy) == colour;
        return n;
    };
    {
        Form50 was(g, s.copy());
        was.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&was));
        // Nobody has clicked yet: the first count comes from the window's own activation, and the
        // picture is complete only once it has run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return was.refreshCount() >= 1; }));
        const QImage map = was.pic()->bitmap(QString());
        // The points below are fixed coordinates in a picture of this size, so a different size
        // has to stop the test before they are read.
        ASSERT_EQ(map.size(), QSize(554, 360));
        EXPECT_GT(near(map, {46, 170}, 0x00FF00u), 20) << "California confirmed";
        EXPECT_EQ(at(map, 351, 75), 0x0000FFu) << "the upper peninsula of Michigan";
        EXPECT_GT(near(map, {385, 115}, 0x0000FFu), 20) << "and its lower one";
        EXPECT_GT(near(map, {159, 61}, 0xC4C4C4u), 20) << "Montana grey";
        EXPECT_EQ(near(map, {159, 61}, 0x00FF00u), 0);
        EXPECT_EQ(at(map, 539, 293), 0x00FF00u) << "the legend";
        EXPECT_EQ(at(map, 539, 249), 0xC4C4C4u);
        EXPECT_EQ(was.panel(1), QStringLiteral("Total Worked: 2"));
        EXPECT_EQ(was.panel(4), QStringLiteral("Cards Needed: 49"));
        // 5BWAS disables the endorsements; another award enables them again.
        was.awardBox()->setCurrentIndex(int(WasMapAwards().indexOf("5BWAS")));
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user.
        // The window switches its endorsement box on that signal, so the test sends it by hand.
        emit was.awardBox()->activated(was.awardBox()->currentIndex());
        EXPECT_FALSE(was.endorsementBox()->isEnabled());
        // The comparison with runs + 1 also shows that one click counts once, and that neither
        // changing the index nor the signal above had started a count.
        const int runs = was.refreshCount();
        was.showButton()->click();
        EXPECT_EQ(was.refreshCount(), runs + 1);
        EXPECT_EQ(was.panel(1), QStringLiteral("Total Worked: 2 of 250"));
        was.awardBox()->setCurrentIndex(0);
        emit was.awardBox()->activated(0);
        EXPECT_TRUE(was.endorsementBox()->isEnabled());
        EXPECT_EQ(was.rightMenu()->actions().first()->objectName(), QStringLiteral("mnuCopy"));
        was.move(200, 100);
        was.close();
    }
    // Closing the window stored its left edge in the globals; it was moved to 200 before, away
    // from the initial 0.
    EXPECT_NE(g.AwardWASLeft, 0);

    Form51 wac(g, s.copy());
    wac.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wac));
    // Both contacts are in the log, yet the continent map finds none until the UPDATE below gives
    // one of them a continent. The message must have come exactly once for the first activation.
    ASSERT_TRUE(WaitForEqual([&] { return informed; }, QStringList{"No contacts found."}));
    // Without contacts the continents stay black and the totals keep what
    // they showed, nothing yet.
    EXPECT_EQ(at(wac.pic()->bitmap(QString()), 49, 54), 0u);
    for (int panel = 1; panel <= 4; ++panel)
        EXPECT_EQ(wac.panel(panel), QString()) << panel;
    // Each later activation computes again, once.
    {
        // A window that is active already gets no new activation, so another one has to take it
        // first. It is gone at the end of the block, before the map is activated again.
        QWidget other;
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    wac.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wac));
    ASSERT_TRUE(WaitForEqual([&] { return informed.size(); }, 2))
        << informed.join('|').toStdString();
    // MI is the contact whose card was sent, so its continent turns blue and the pending total
    // becomes 1, while continents without contacts go from black to grey.
    f.exec(QStringLiteral("UPDATE MainLog SET continent = 'NA' WHERE state = 'MI'"));
    wac.showButton()->click();
    const QImage world = wac.pic()->bitmap(QString());
    EXPECT_GT(near(world, {49, 54}, 0x0000FFu), 20) << "North America: a card sent";
    EXPECT_GT(near(world, {254, 119}, 0xC4C4C4u), 20) << "Africa grey";
    EXPECT_EQ(wac.panel(2), QStringLiteral("Cards Pending: 1"));
    wac.close();
}

// Europe runs to the Urals and the crest of the Caucasus: the Russian land
// north of it (Sochi to Dagestan) takes Europe's colour, the land beyond
// the crest Asia's.
TEST(MapWindows, WacPaintsTheNorthCaucasusAsEurope)
{
    AwardFixture f;
    Qso europe = Was(QVariant(), "20M", "Y");
    // The two calls serve merely as keys for the UPDATE below, which makes the first contact
    // Europe, confirmed and so green, and the second Asia, with a card sent and so blue.
    europe.call = QStringLiteral("UA6AA");
    f.addContact(europe);
    Qso asia = Was(QVariant(), "20M", "N", "Y");
    asia.call = QStringLiteral("4L1AA");
    f.addContact(asia);
    f.exec(QStringLiteral("UPDATE MainLog SET continent = CASE call WHEN 'UA6AA' THEN 'EU' ELSE "
                          "'AS' END"));
    velorin::Globals g;
    velorin::awards::testing::UseFixtureDatabases(g, f);
    TestInform<MapWindowServices> s;
    Form51 wac(g, s.copy());
    wac.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wac));
    wac.showButton()->click();
    const QImage map = wac.pic()->bitmap(QString());
    const auto count = [&map](const QRect &r, QRgb colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (map.pixel(x, y) & 0xFFFFFF) == colour;
        return n;
    };
    // The strip holds 13 by 2 = 26 pixels. More than 10 must be green, which leaves room for
    // borders and sea, but not one may be blue. The strip south of it is stricter: it is 10 by 2
    // pixels and each of the 20 must be blue.
    const QRect northCaucasus(297, 65, 13, 2); // the Kuban to the Terek, at 43 to 45 N
    EXPECT_GT(count(northCaucasus, 0x00FF00u), 10) << "Europe, confirmed";
    EXPECT_EQ(count(northCaucasus, 0x0000FFu), 0) << "none of it in Asia's colour";
    EXPECT_EQ(count(QRect(298, 71, 10, 2), 0x0000FFu), 20) << "Georgia and beyond: Asia";
}

TEST(WasAward, EveryAwardAndEndorsementOfTheTables)
{
    // One contact per state, each fitting one award or endorsement.
    struct Fit
    {
        const char *state;
        const char *band;
        const char *mode;
        const char *satellite;
        const char *propagation;
    } fits[] = {
        {"CA", "20M", "SSTV", nullptr, nullptr}, {"OR", "20M", "RTTY", nullptr, nullptr},
        {"WA", "160m", "CW", nullptr, nullptr},  {"NV", "6M", "CW", nullptr, nullptr},
        {"ID", "2M", "CW", nullptr, nullptr},    {"UT", "1.25M", "CW", nullptr, nullptr},
        {"AZ", ".7M", "CW", nullptr, nullptr},   {"MT", "2M", "FM", "AO-7", nullptr},
        {"WY", "17M", "USB", nullptr, nullptr},  {"CO", "2M", "CW", nullptr, "EME"},
        {"NM", "30M", "PKT", nullptr, nullptr},  {"ND", "12M", "FT8", nullptr, nullptr},
    };
    AwardFixture f;
    // Since each contact has a state of its own, the states that come back tell exactly which
    // contacts an award let through. Satellite and propagation are written afterwards by id, and a
    // nullptr in the table becomes a null in the logbook, not an empty text.
    for (const Fit &k : fits) {
        const qint32 id = f.addContact(Was(QLatin1String(k.state), k.band, "N", "N", 291, k.mode));
        f.exec(QStringLiteral("UPDATE MainLog SET sat_name = ?, propagation_mode = ? WHERE id = ?"),
               {k.satellite ? QVariant(QLatin1String(k.satellite)) : QVariant(),
                k.propagation ? QVariant(QLatin1String(k.propagation)) : QVariant(), id});
    }
    // A contact may answer to several rows: MT on 2M through AO-7 fits both 144 MHz and OSCAR, and
    // NM on 30M in PKT fits Packet as well as 30 meters. "6-Band" narrows nothing, so all twelve
    // come back.
    struct Case
    {
        const char *award;
        const char *endorsement;
        QStringList states;
    } cases[] = {
        {"SSTV", "None", {"CA"}},
        {"RTTY", "None", {"OR"}},
        {"160 meters", "None", {"WA"}},
        {"50 MHz", "None", {"NV"}},
        {"144 MHz", "None", {"ID", "MT", "CO"}},
        {"222 MHz", "None", {"UT"}},
        {"432 MHz", "None", {"AZ"}},
        {"OSCAR", "None", {"MT"}},
        // The mode groups of the band plan, as the status window counts:
        // FM is none of its phone modes here, RTTY has an award of its own.
        {"Basic Mixed", "SSB", {"WY"}},
        {"Basic Mixed", "EME", {"CO"}},
        {"Basic Mixed", "Packet", {"NM"}},
        {"Basic Mixed", "Digital", {"ND"}},
        {"Basic Mixed", "30 meters", {"NM"}},
        {"Basic Mixed", "12 meters", {"ND"}},
        {"Basic Mixed", "1.25 meters", {"UT"}},
        {"Basic Mixed",
         "6-Band",
         {"CA", "OR", "WA", "NV", "ID", "UT", "AZ", "MT", "WY", "CO", "NM", "ND"}},
    };
    for (const Case &c : cases) {
        QStringList want;
        // No contact of this test has a card, so each state that counts is merely worked and "N"
        // is right for all of them.
        for (const QString &s : c.states)
            want << s + QStringLiteral("=N");
        QStringList got = Painted(Was(f, QLatin1String(c.award), QLatin1String(c.endorsement)));
        want.sort();
        got.sort();
        EXPECT_EQ(got, want) << c.award << " / " << c.endorsement;
    }
}

TEST(MapWindows, EveryAwardPaintsAllLandAndLeavesTheLegendItsInk)
{
    for (const bool contacts : {false, true}) {
        SCOPED_TRACE(contacts ? "contacts" : "no contacts");
        AwardFixture f;
        if (contacts) {
            f.addContact(Was("HI", "20M", "Y"));
            f.addContact(Was("AK", "40M", "N", "Y"));
            // Puts both contacts in one continent, so that the second round has a confirmed
            // contact on 20M and one with its card sent on 40M, both in OC. Awards that neither
            // fits still find nothing, which covers both outcomes in one round.
            f.exec(QStringLiteral("UPDATE MainLog SET continent = 'OC'"));
        }
        velorin::Globals g;
        g.Log.setPath(f.logbook);
        g.BandPlanDb = f.bandPlan;
        g.Log.setLogName(QStringLiteral("Main"));
        g.MyCall = QStringLiteral("W1AW");
        int noContacts = 0;
        TestInform<MapWindowServices> s;
        s.on.inform = [&noContacts](const QString &text) {
            noContacts += text == QLatin1String("No contacts found.");
        };
        Form50 was(g, s.copy());
        // The state map gives no message when it finds nothing, so whether an award has contacts
        // is asked of the direct count, with no endorsement and the same log.
        EveryAwardPaintsItsMap(was, QImage(velorin::data::WasMapResource()),
                               velorin::data::WasLegendBox(), velorin::data::WasLegendPoints(),
                               [&f](const QString &award) { return !Was(f, award).anyContact; });
        Form51 wac(g, s.copy());
        EveryAwardPaintsItsMap(wac, QImage(velorin::data::WacMapResource()),
                               velorin::data::WacLegendBox(), velorin::data::WacLegendPoints(),
                               [&noContacts, told = 0](const QString &) mutable {
                                   // True if a message has arrived since the last call. The
                                   // exchange stores the present number and returns the former
                                   // one: with told at 0 and one message, 0 < 1 is true; if the
                                   // next award says nothing, 1 < 1 is false. The number lives in
                                   // the lambda, so the same function object must serve the whole
                                   // run.
                                   return std::exchange(told, noContacts) < noContacts;
                               });
        // Without contacts every WAC award is told so; with OC contacts some are.
        EXPECT_EQ(noContacts > 0, !contacts || noContacts < wac.awardBox()->count());
    }
}

namespace {

// The globals of a map window on the fixture's logbook and current log.
void OnTheFixture(velorin::Globals &g, const AwardFixture &f)
{
    g.Log.setPath(f.logbook);
    g.BandPlanDb = f.bandPlan;
    g.Log.setLogName(QStringLiteral("Main"));
}

// Services whose messages go nowhere.
TestInform<MapWindowServices> QuietServices()
{
    TestInform<MapWindowServices> s;
    s.on.inform = [](const QString &) {};
    return s;
}

// A WAS and a WAC window on the fixture's empty logbook, messages going nowhere.
struct BothMapWindows
{
    AwardFixture f;
    velorin::Globals g;
    // Members are initialised in the order they are declared, so this one fills the globals after
    // the logbook exists and before the two windows are built on them. The comma makes a bool of a
    // function that returns nothing. Moving it below the windows would let them start on empty
    // globals.
    bool onFixture = (OnTheFixture(g, f), true);
    TestInform<MapWindowServices> s = QuietServices();
    Form50 was{g, s.copy()};
    Form51 wac{g, s.copy()};
};

} // namespace

// The WAC window's height counts the canvas, 1200 twips for the row under
// it and the status bar, and what the title bar is taller than 19 pixels.
TEST(MapWindows, WacHeightCountsTheTallerTitleBar)
{
    AwardFixture f;
    velorin::Globals g;
    OnTheFixture(g, f);
    const auto s = QuietServices();
    // A pixel is 15 twips, so the canvas of 274 pixels gives 4110 and the sum without a caption
    // difference is 5310. The difference is added in twips and with its sign: 90 gives 5400, and a
    // title bar one pixel lower, -15, gives 5295.
    const struct
    {
        qint16 captionDelta;
        int heightTwips;
    } cases[] = {{0, 274 * 15 + 1200}, {90, 274 * 15 + 1200 + 90}, {-15, 274 * 15 + 1200 - 15}};
    for (const auto &c : cases) {
        // Set before the window is made, because the height is read straight after construction,
        // without showing it.
        g.CaptionHeightDelta = c.captionDelta;
        Form51 wac(g, s.copy());
        ASSERT_EQ(wac.pic()->size(), QSize(538, 274)) << "the canvas, a little larger than the map";
        EXPECT_EQ(wac.layoutHeightTwips(), c.heightTwips) << c.captionDelta;
    }
}

// The line under the map runs as wide as the window, which reaches past
// "OK" by 15 pixels on WAS and by 150 twips (10 pixels) on WAC.
TEST(MapWindows, EachWindowReachesPastOkByItsOwnMargin)
{
    BothMapWindows m;
    Form50 &was = m.was;
    Form51 &wac = m.wac;
    // Finds the button and the line by their object names, so these names must stay as they are
    // for the test to reach them. It compares the line's width with the right edge of the button,
    // in pixels.
    const auto reach = [](QWidget &w) {
        auto *ok = w.findChild<QPushButton *>(QStringLiteral("Command1"));
        auto *line = w.findChild<QFrame *>(QStringLiteral("Line1"));
        return line->width() - (ok->x() + ok->width());
    };
    EXPECT_EQ(reach(was), 15);
    EXPECT_EQ(reach(wac), 10);
}

// The title is centred over the canvas (555 pixels wide on WAS, 538 on
// WAC), a half pixel going to the even neighbour.
TEST(MapWindows, TheTitleStandsCentredOverTheCanvas)
{
    AwardFixture f;
    f.addContact(Was("CA", "20M", "Y"));
    f.exec(QStringLiteral("UPDATE MainLog SET continent = 'NA'"));
    velorin::Globals g;
    OnTheFixture(g, f);
    const auto s = QuietServices();
    const auto black = [](const QImage &m, QPoint p) {
        return m.rect().contains(p) && (m.pixel(p) & 0xFFFFFF) == 0;
    };
    // Set when some title can tell a canvas of 555 pixels from the picture's own 554. For a title
    // 100 wide, 277.5 - 50 = 227.5 rounds to 228, but 277 - 50 is 227. For one 102 wide both give
    // 226, which proves nothing. Text widths depend on the font, hence several calls and the check
    // at the end.
    bool sawAQuarterWidth = false;
    for (const char *call : {"W1AW", "K1ABC", "N0XYZ", "WB2Q", "AA1A", "KH6ZZZ", "W9M", "VE3X"}) {
        g.MyCall = QLatin1String(call);
        for (const bool was : {true, false}) {
            SCOPED_TRACE(std::string(call) + (was ? " WAS" : " WAC"));
            std::unique_ptr<MapAwardWindow> w;
            if (was)
                w = std::make_unique<Form50>(g, s.copy());
            else
                w = std::make_unique<Form51>(g, s.copy());
            // The unique_ptr owns the window; if close() deleted it too, it would be destroyed
            // twice.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->refreshCount() >= 1; }));
            const QImage map = w->pic()->bitmap(QString());
            const QString title = QLatin1String(call) + QStringLiteral(" Basic Mixed");
            // The title alone, in the canvas's font, on a blank picture.
            velorin::canvas::Pic alone;
            // Without smoothing each pixel of a letter is pure black, which is what the search for
            // ink below looks for. Grey edges would be lost from it.
            alone.setTextAntialiased(false);
            QImage blank(map.size(), QImage::Format_RGB32);
            blank.fill(Qt::white);
            alone.SetBitmap(QString(), blank);
            alone.setForeColor(0);
            alone.setFontName(QStringLiteral("4"));
            alone.setFontSize(18);
            alone.setFontBold(false);
            // Measured after the font, size and weight have been set, since the width depends on
            // them. These settings have to equal those the window uses for its title, or the
            // letters cannot coincide.
            const int width = alone.GetTextWidth(title);
            const int canvas = was ? 555 : 538;
            sawAQuarterWidth |= was && width % 4 == 0;
            const int x = RoundHalfEven(canvas / 2.0 - width / 2.0);
            alone.DrawText(x, was ? 7 : 5, title);
            const QImage ink = alone.bitmap(QString());
            QList<QPoint> glyphs;
            // The title stands near the top, at y 7 or 5, so the upper quarter of the picture is
            // enough to collect its letters.
            for (int py = 0; py < ink.height() / 4; ++py)
                for (int px = 0; px < ink.width(); ++px)
                    if (black(ink, {px, py}))
                        glyphs << QPoint(px, py);
            // Guards the comparison that follows: with no letters found, all_of would be true for
            // any position and the test would say nothing.
            ASSERT_GT(glyphs.size(), 50);
            // True if each letter pixel, moved by dx, is black in the window's picture. Other
            // black there does no harm, as only the letters are looked up. That is why the
            // positions one pixel to the left and right are tested too: they must fail, or the
            // title could be off by one unnoticed.
            const auto inked = [&](int dx) {
                return std::all_of(glyphs.cbegin(), glyphs.cend(),
                                   [&](QPoint p) { return black(map, p + QPoint(dx, 0)); });
            };
            EXPECT_TRUE(inked(0)) << "x " << x << ", width " << width;
            EXPECT_FALSE(inked(-1));
            EXPECT_FALSE(inked(1));
            w->close();
        }
    }
    EXPECT_TRUE(sawAQuarterWidth) << "a title whose half width is even tells the canvases apart";
}

// A selection without contacts keeps the totals of the one before on both
// maps; WAC says "No contacts found.", WAS says nothing.
TEST(MapWindows, ASelectionWithoutContactsKeepsTheTotals)
{
    AwardFixture f;
    f.addContact(Was("CA", "20M", "Y"));
    f.exec(QStringLiteral("UPDATE MainLog SET continent = 'NA'"));
    velorin::Globals g;
    g.Log.setPath(f.logbook);
    g.BandPlanDb = f.bandPlan;
    g.Log.setLogName(QStringLiteral("Main"));
    TestInform<MapWindowServices> s;
    QStringList informed;
    s.on.inform = [&informed](const QString &text) { informed << text; };
    Form50 was(g, s.copy());
    Form51 wac(g, s.copy());
    // The casts give both pointers the base type, as the loop's list needs one common type.
    for (MapAwardWindow *w :
         {static_cast<MapAwardWindow *>(&was), static_cast<MapAwardWindow *>(&wac)}) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // The box can be edited, so this just puts the text in. The award counted at the click is
        // what the box shows, not an item picked earlier.
        w->awardBox()->setCurrentText(QStringLiteral("Basic Mixed"));
        w->showButton()->click();
        EXPECT_EQ(w->panel(1), QStringLiteral("Total Worked: 1")) << w->windowTitle().toStdString();
        // Drops what the activation and the first click may have said, so that the list below
        // holds the messages of the RTTY selection alone. The one contact is CW and therefore does
        // not fit it.
        informed.clear();
        w->awardBox()->setCurrentText(QStringLiteral("RTTY"));
        w->showButton()->click();
        EXPECT_EQ(w->panel(1), QStringLiteral("Total Worked: 1")) << w->windowTitle().toStdString();
        EXPECT_EQ(w->panel(3), QStringLiteral("Confirmed: 1")) << w->windowTitle().toStdString();
        EXPECT_EQ(informed, w == &wac ? QStringList{"No contacts found."} : QStringList{})
            << w->windowTitle().toStdString();
        // The boxes show each of their items whole ("Basic Mixed" was cut).
        for (const QComboBox *box : {w->awardBox(), w->endorsementBox()})
            for (int i = 0; i < box->count(); ++i)
                EXPECT_GE(box->lineEdit()->width(),
                          box->lineEdit()->fontMetrics().horizontalAdvance(box->itemText(i)) + 4)
                    << box->itemText(i).toStdString();
        // The labels show their whole text beside their boxes.
        for (const char *name : {"Label1", "Label2"}) {
            // sizeHint is the width the label needs for its full text in the current font, so a
            // narrower label would be cut.
            const auto *l = w->findChild<QLabel *>(QLatin1String(name));
            ASSERT_TRUE(l);
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            for (const QComboBox *box : {w->awardBox(), w->endorsementBox()})
                EXPECT_FALSE(l->geometry().intersects(box->geometry())) << l->text().toStdString();
        }
        w->close();
    }
}

// Only an award picked from the list switches the endorsement box: the
// five-band award typed in and left, or ended with Return, leaves it as it
// was; stepped to with the arrow keys it disables the box, and another award
// picked enables it again.
TEST(MapWindows, OnlyAnAwardPickedFromTheListSwitchesTheEndorsementBox)
{
    BothMapWindows m;
    struct Window
    {
        MapAwardWindow *w;
        QString fiveBand;
    };
    for (const Window &c : {Window{&m.was, "5BWAS"}, Window{&m.wac, "5-Band"}}) {
        MapAwardWindow *w = c.w;
        SCOPED_TRACE(w->windowTitle().toStdString());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QComboBox *award = w->awardBox();
        // Types as a user would: focus first, since the keys need a field that is ready for them,
        // then select all, so that the new text replaces the old instead of being inserted into
        // it. The last key, Tab or Return, is what ends the entry and is the part being compared.
        const auto typeAward = [award](const QString &text, Qt::Key end) {
            award->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(QTest::qWaitFor([award] { return award->hasFocus(); }, 5000));
            award->lineEdit()->selectAll();
            QTest::keyClicks(award->lineEdit(), text);
            QTest::keyClick(award->lineEdit(), end);
        };
        for (const Qt::Key end : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(int(end));
            typeAward(c.fiveBand, end);
            EXPECT_EQ(award->currentText(), c.fiveBand);
            EXPECT_TRUE(w->endorsementBox()->isEnabled());
        }
        // Picked with the arrow keys from the item before it.
        award->setCurrentIndex(award->findText(c.fiveBand) - 1);
        award->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([award] { return award->hasFocus(); }, 5000));
        // An arrow key moves to the next item and counts as the user's choice, so Qt emits
        // activated for it. The setCurrentIndex before it is silent, which leaves this key as the
        // sole cause of the box being disabled.
        QTest::keyClick(award, Qt::Key_Down);
        EXPECT_EQ(award->currentText(), c.fiveBand);
        EXPECT_FALSE(w->endorsementBox()->isEnabled());
        // Another award typed over it keeps the box disabled; one picked enables it.
        typeAward(QStringLiteral("Basic Mixed"), Qt::Key_Tab);
        EXPECT_FALSE(w->endorsementBox()->isEnabled());
        award->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([award] { return award->hasFocus(); }, 5000));
        // Again a choice from the list. This brings the box back, which the award typed just
        // before it did not.
        QTest::keyClick(award, Qt::Key_Up);
        EXPECT_TRUE(w->endorsementBox()->isEnabled());
        w->close();
    }
}

// A logbook that cannot be read is told as such at the window's
// activation, not shown as a map without contacts.
TEST(MapWindows, AnUnreadableLogbookIsToldNotShownAsNoContacts)
{
    AwardFixture f;
    velorin::Globals g;
    // The folder does not exist, so the logbook cannot be opened there. The band plan below is the
    // good one, which leaves the logbook as the only cause of the message.
    g.Log.setPath(QFileInfo(f.logbook).absolutePath() + QStringLiteral("/missing/Logbook.db"));
    g.BandPlanDb = f.bandPlan;
    g.Log.setLogName(QStringLiteral("Main"));
    QStringList informed;
    TestInform<MapWindowServices> s;
    s.on.inform = [&](const QString &t) { informed << t; };
    Form50 was(g, s.copy());
    Form51 wac(g, s.copy());
    for (MapAwardWindow *w :
         {static_cast<MapAwardWindow *>(&was), static_cast<MapAwardWindow *>(&wac)}) {
        informed.clear();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // refreshCount rises for a count that failed as well, so waiting for it works here too,
        // and the message has been given by then.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->refreshCount() >= 1; }));
        // Exactly one message: the failure must be told, and "No contacts found." must not follow
        // it on the continent map.
        ASSERT_EQ(informed.size(), 1) << informed.join('|').toStdString();
        EXPECT_TRUE(informed.first().startsWith(QStringLiteral("The ") + w->windowTitle() +
                                                QStringLiteral(" map cannot be counted: ")))
            << informed.first().toStdString();
        w->close();
    }
}

namespace {

// The WAS map fills the empty state of Alaska and Hawaii contacts as it
// counts; that is a change of the contacts: the backups' changed mark is set
// and an open log grid is told to list again, once, and not when nothing was
// left to fill.
TEST(MapWindows, WasFillingAlaskaAndHawaiiIsAChangeOfTheContacts)
{
    AwardFixture f;
    f.addContact(Was(QVariant(), "20M", "Y", "N", 6));
    f.addContact(Was(QString(), "40M", "N", "N", 110));
    velorin::Globals g;
    g.Log.setPath(f.logbook);
    g.BandPlanDb = f.bandPlan;
    g.Log.setLogName(QStringLiteral("Main"));
    g.MyCall = QStringLiteral("W1AW");
    int relists = 0;
    // The signal is what makes an open log grid list again, so counting it shows how often that
    // would happen. Two contacts are filled by one count, and the signal is still expected once,
    // not once per contact.
    QObject::connect(&g.Log, &velorin::OpenLogbook::contactsChanged, [&relists] { ++relists; });
    TestInform<MapWindowServices> s;
    Form50 was(g, s.copy());
    was.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&was));
    ASSERT_TRUE(QTest::qWaitFor([&] { return was.refreshCount() >= 1; }));
    // Sorted by entity, so 6 comes before 110 and the joined text is "AK,HI" whatever order the
    // rows are stored in.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT group_concat(state, ',') FROM (SELECT state FROM "
                                      "MainLog ORDER BY dxcc)")),
              QVariant(QStringLiteral("AK,HI")));
    EXPECT_TRUE(g.Log.changedSinceBackup());
    EXPECT_EQ(relists, 1);
    // Counted again: nothing left to fill, no change.
    g.Log.backupOffered();
    // The checks below are about something that does not happen. They would pass at once if no
    // count had run, so the test first waits for the number to go beyond this one.
    const int before = was.refreshCount();
    QTest::mouseClick(was.showButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return was.refreshCount() > before; }));
    EXPECT_FALSE(g.Log.changedSinceBackup());
    EXPECT_EQ(relists, 1);
}

// An award typed in that the table does not know counts nothing, but the
// count still gives Alaska and Hawaii contacts their state.
TEST(MapWindows, WasCompletesAlaskaAndHawaiiForAnAwardTypedIn)
{
    AwardFixture f;
    velorin::Globals g;
    g.Log.setPath(f.logbook);
    g.BandPlanDb = f.bandPlan;
    g.Log.setLogName(QStringLiteral("Main"));
    g.MyCall = QStringLiteral("W1AW");
    TestInform<MapWindowServices> s;
    Form50 was(g, s.copy());
    was.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&was));
    ASSERT_TRUE(QTest::qWaitFor([&] { return was.refreshCount() >= 1; }));
    // Added after the first count has finished. Had they been there before, the count at
    // activation would have filled their states and the typed award would prove nothing.
    f.addContact(Was(QVariant(), "20M", "Y", "N", 6));
    f.addContact(Was(QString(), "40M", "N", "N", 110));
    QLineEdit *award = was.awardBox()->lineEdit();
    award->selectAll();
    // Typed into the field key by key, so the text is in the box without an item having been
    // picked. It is not an award the table knows, and the total noted below must survive the
    // click.
    QTest::keyClicks(award, QStringLiteral("20 meters"));
    const QString shown = was.panel(1);
    const int before = was.refreshCount();
    QTest::mouseClick(was.showButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return was.refreshCount() > before; }));
    EXPECT_EQ(was.awardBox()->currentText(), QStringLiteral("20 meters"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT group_concat(state, ',') FROM (SELECT state FROM "
                                      "MainLog ORDER BY dxcc)")),
              QVariant(QStringLiteral("AK,HI")));
    // Nothing counted: the totals stay as they were.
    EXPECT_EQ(was.panel(1), shown);
}

} // namespace

namespace {

// Maximised in the main window, the WAC window gives the room to its map:
// the map grows to the larger of what the width and height allow, and the
// controls and the status bar stay along the bottom edge across the width.
TEST(MapWindows, AMaximisedWacWindowGivesTheRoomToTheMap)
{
    AwardFixture f;
    velorin::Globals g;
    OnTheFixture(g, f);
    const auto s = QuietServices();
    QMdiArea area;
    area.resize(1400, 1000);
    // Made with new because the sub window takes it over and deletes it with the area. The area is
    // declared after the fixture, globals and services, so it goes first and the window does not
    // outlive what it uses.
    auto *wac = new Form51(g, s.copy());
    QMdiSubWindow *sub = area.addSubWindow(wac);
    area.show();
    sub->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    const QSize map = wac->pic()->size();
    auto *ok = wac->findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *status = wac->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    // The distance from the top of OK to the bottom edge is taken before maximising; the same
    // distance afterwards means that the controls moved down with the edge and did not stay
    // beneath the map's old place.
    const int okBelow = wac->height() - ok->geometry().top();
    const QSize laidOut = wac->size();
    sub->showMaximized();
    // The new size may arrive some time after showMaximized, so the measurements wait for it. The
    // area is 1400 wide, which puts a maximised window well above 1000.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wac->width() > 1000; }));
    EXPECT_GT(wac->pic()->width(), map.width());
    EXPECT_GT(wac->pic()->height(), map.height());
    // What the window gained in each direction. The map must have taken the whole gain in at least
    // one of them, less a pixel for rounding; in the other, room may be left over or the map may
    // reach beyond it.
    const QSize extra = wac->size() - laidOut;
    EXPECT_TRUE(wac->pic()->width() >= map.width() + extra.width() - 1 ||
                wac->pic()->height() >= map.height() + extra.height() - 1)
        << "the map takes the room of the width or of the height";
    EXPECT_EQ(wac->height() - ok->geometry().top(), okBelow) << "OK stays at the bottom";
    EXPECT_EQ(status->width(), wac->width());
    EXPECT_EQ(status->geometry().bottom(), wac->height() - 1);
    // A click on the grown map still lands in the map's own coordinates.
    const QPointF corner = wac->pic()->mapToScene(wac->pic()->viewport()->rect().bottomRight());
    // The last pixel of the enlarged view still maps to about the original width. The picture is
    // therefore scaled in the view, and its coordinates remain those of the unscaled map, to
    // within three pixels.
    EXPECT_NEAR(corner.x(), map.width(), 3);
}

} // namespace

namespace {

// Each map window as the main window holds it: WAS has a fixed frame
// without minimise and maximise buttons and its four totals in panels of
// 2000, 2000, 2000 and 2690 twips; WAC keeps the frame's buttons; each
// map's menu names Copy as its window does.
TEST(MapWindows, FrameButtonsPanelsAndCopyCaptionOfEachWindow)
{
    AwardFixture f;
    velorin::Globals g;
    OnTheFixture(g, f);
    const auto s = QuietServices();
    struct Case
    {
        bool was;
        bool minMax;
        const char *copy;
        QList<int> panelPixels; // none: not fixed
    };
    // Twips become pixels by dividing by 15: 2000 gives 133.3, so 133, and 2690 gives 179.3, so
    // 179. The "&" in "C&opy" makes the o its shortcut letter and is part of the text compared.
    const Case cases[] = {{true, false, "Copy", {133, 133, 133, 179}}, {false, true, "C&opy", {}}};
    for (const Case &c : cases) {
        QMdiArea area;
        area.resize(1200, 900);
        MapAwardWindow *w = c.was ? static_cast<MapAwardWindow *>(new Form50(g, s.copy()))
                                  : static_cast<MapAwardWindow *>(new Form51(g, s.copy()));
        auto *sub = new QMdiSubWindow;
        sub->setWidget(w);
        area.addSubWindow(sub);
        area.show();
        sub->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        // Read from the sub window after it has been shown, because the frame's buttons belong to
        // it and not to the map window inside.
        const Qt::WindowFlags flags = sub->windowFlags();
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minMax) << c.copy;
        EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.minMax) << c.copy;
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(w->rightMenu()->actions().first()->text(), QLatin1String(c.copy));
        const auto *status = w->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
        ASSERT_TRUE(status);
        const QList<QLabel *> panels = status->findChildren<QLabel *>();
        ASSERT_EQ(panels.size(), 4);
        for (int i = 0; i < c.panelPixels.size(); ++i) {
            EXPECT_EQ(panels.at(i)->minimumWidth(), c.panelPixels.at(i)) << i;
            // The first three panels are fixed, with the same minimum and maximum. For the last
            // one the minimum alone is checked, so it may take up the room that is left.
            if (i < 3)
                EXPECT_EQ(panels.at(i)->maximumWidth(), c.panelPixels.at(i)) << i;
        }
        // Without fixed widths the panels share the bar evenly, which two neighbours of equal
        // width show.
        if (c.panelPixels.isEmpty())
            EXPECT_EQ(panels.at(0)->width(), panels.at(1)->width());
    }
}

} // namespace

// The map paints each state in the colour the WAS Status window gives its
// cell of the same award and endorsement.
TEST(MapWindows, WasMapColoursStatesAsTheStatusWindowCells)
{
    AwardFixture f;
    // Adds a mode to the RTTY group of the band plan, from which both windows' digital modes are
    // read. Of the contacts in RTTY, PSK31 and FT8 below, "Digital" then counts two.
    f.addMode(QStringLiteral("PSK31"), QStringLiteral("RTTY"));
    const auto add = [&](const char *state, const char *band, const char *mode,
                         const char *received, const char *sent = "N", int dxcc = 291,
                         const QVariant &satellite = {}) {
        Qso q = Was(QLatin1String(state), band, QLatin1String(received), QLatin1String(sent), dxcc,
                    mode);
        q.satellite = satellite;
        f.addContact(q);
    };
    // Each contact has its own state and the modes, bands and cards are mixed, so a filter that
    // lets one contact too many through changes the colour of a state. CO has the band SAT and no
    // satellite name, OR the reverse, and OSCAR must count both.
    add("TX", "40M", "PKT", "Y");
    add("AK", "20M", "PKT", "N", "Y", 6);
    add("NY", "20M", "AM", "N");
    add("OH", "20M", "FM", "N", "Y");
    add("CA", "20M", "SSB", "Y");
    add("ME", "20M", "RTTY", "Y");
    add("VT", "20M", "PSK31", "N");
    add("FL", "20M", "FT8", "Y");
    add("OR", "2M", "CW", "Y", "N", 291, QStringLiteral("AO-7"));
    add("CO", "SAT", "CW", "N", "Y");
    add("UT", "2M", "CW", "Y");
    add("WA", "160M", "CW", "Y");
    f.exec(QStringLiteral("UPDATE MainLog SET propagation_mode = 'EME' WHERE state = 'UT'"));
    velorin::Globals g;
    OnTheFixture(g, f);
    const auto s = QuietServices();
    Form50 was(g, s.copy());
    was.setAttribute(Qt::WA_DeleteOnClose, false);
    was.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&was));
    // Built on the same logbook, log and band plan as the map window, so a difference in colour
    // can come only from how the two count or paint.
    WasStatusQueries status(f.logbook,
                            velorin::AwardModeShorts(f.bandPlan, QStringLiteral("PHONE")),
                            velorin::AwardModeShorts(f.bandPlan, QStringLiteral("RTTY")),
                            LogScope::current(QStringLiteral("Main")));
    // The status letter of the map colour that fills the most of the area
    // around a state's point (its code is written over the point).
    const auto painted = [](const QImage &m, QPoint p) {
        const struct
        {
            QRgb colour;
            int status;
        } colours[] = {{0xC4C4C4u, WasWhite},
                       {0xFF0000u, WasRed},
                       {0x0000FFu, WasBlue},
                       {0x00FF00u, WasGreen}};
        // Stays -1 if none of the four colours occurs near the point, as on land left black. The
        // last check of this test relies on that value to tell "not painted" from "not worked",
        // which is grey.
        int best = -1, most = 0;
        for (const auto &c : colours) {
            int n = 0;
            for (int dy = -6; dy <= 6; ++dy)
                for (int dx = -6; dx <= 6; ++dx)
                    n += m.rect().contains(p + QPoint(dx, dy)) &&
                         (m.pixel(p + QPoint(dx, dy)) & 0xFFFFFF) == c.colour;
            // Takes the colour with the most pixels, because the box may reach into a neighbouring
            // state with another one. On a tie the earlier colour of the list stays.
            if (n > most) {
                most = n;
                best = c.status;
            }
        }
        return best;
    };
    const struct
    {
        const char *award, *endorsement; // the map's boxes
        const char *row, *column;        // the status window's cell
        // A check on the comparison itself: if the map and the status window both found nothing,
        // they would agree on every state. The number makes sure that the contacts meant for the
        // row did count, for instance TX and AK for Packet.
        int counted;                     // states not white there
    } cases[] = {
        {"Basic Mixed", "Packet", "Mixed", "Packet", 2},
        {"Basic Mixed", "SSB", "Mixed", "SSB", 1},
        {"Basic Mixed", "Digital", "Digital", "Initial", 2},
        {"OSCAR", "None", "Satellite", "Initial", 2},
        {"RTTY", "None", "RTTY", "Initial", 1},
        {"Basic Mixed", "EME", "Mixed", "EME", 1},
        {"Basic Mixed", "None", "Mixed", "Initial", 12},
        {"160 meters", "None", "160", "Initial", 1},
        {"160 meters", "160 meters", "160", "160", 1},
    };
    // Sets the item and then emits activated by hand, as a user's choice would, because the index
    // alone does not switch the endorsement box. A text that is missing from the list ends the
    // lambda before an index of -1 is set.
    const auto pick = [](QComboBox *box, const char *text) {
        const int index = box->findText(QLatin1String(text));
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.award) + " / " + c.endorsement);
        pick(was.awardBox(), c.award);
        pick(was.endorsementBox(), c.endorsement);
        was.showButton()->click();
        const QImage map = was.pic()->bitmap(QString());
        // Turns the status window's row and column into the band and mode key its query takes. The
        // map gets the same choice through its two boxes, so the two are reached by separate ways.
        const WasCellQuery cell = WasAwardCell(QLatin1String(c.row), QLatin1String(c.column));
        int counted = 0;
        for (const velorin::data::WasState &st : velorin::data::WasStates()) {
            const QString code = QLatin1String(st.code);
            // The query wants the entity along with the state: 6 for Alaska, 110 for Hawaii and
            // 291 for the rest, the same entities the contacts above were given.
            const int dxcc = code == QLatin1String("AK")   ? 6
                             : code == QLatin1String("HI") ? 110
                                                           : 291;
            const int colour = status.colour(cell.band, code, cell.modeKey, dxcc);
            EXPECT_EQ(painted(map, QPoint(st.x, st.y)), colour) << st.code;
            counted += colour != WasWhite;
        }
        EXPECT_EQ(counted, c.counted);
    }
    // A band award with another band's endorsement: both bands must hold,
    // so no contact counts (the status window's cell is not applicable) and
    // the land keeps the black of the blank map, in none of the four colours.
    pick(was.awardBox(), "160 meters");
    pick(was.endorsementBox(), "20 meters");
    was.showButton()->click();
    const QImage map = was.pic()->bitmap(QString());
    for (const velorin::data::WasState &st : velorin::data::WasStates())
        EXPECT_EQ(painted(map, QPoint(st.x, st.y)), -1) << st.code;
}
