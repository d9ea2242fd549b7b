/*
 * Runs the award selections against a fixture logbook, from building the entity table to storing
 * links. BuildAwardEntityTable fills temp70 and returns a state; the tests then change temp70 by
 * hand or through AutoSelectAwardQsos, and SaveAwardSelections writes the choices to AwardLink
 * under the slot and log held in that state. A build replaces the contents of temp70, so choices
 * must be saved before the next build. AssignQsoToAward takes a shorter path and writes one
 * contact's link straight to AwardLink.
 */
#include "main/awards/autoselect.h"
#include "main/awards/awardassign.h"
#include "main/awards/awardselections.h"
#include "main/awards/entitytablebuild.h"
#include "main/awards/tests/fixture.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"

#include <gtest/gtest.h>

using namespace velorin::awards;
using velorin::awards::testing::AwardFixture;
using velorin::awards::testing::Link;
using velorin::awards::testing::Qso;

namespace {

// Builds the table for one award, Mixed unless told otherwise, and leaves temp70 ready for
// choices.
EntityBuildResult Build(const AwardContext &context, qint32 itemData = 7001)
{
    EntityBuildRequest r;
    r.context = context;
    r.itemData = itemData;
    EntityBuildResult result = BuildAwardEntityTable(r);
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. The caller therefore goes on even after a failed build.
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return result;
}

// Chooses a contact for an entity's row of temp70, as the grid would.
void Choose(AwardFixture &f, int dxcc, qint32 callLink, bool sub = false, bool multi = false)
{
    // The values bind in the order of the question marks, with the entity last. SubDate is null
    // when the contact is not submitted, so a mark and its date stay in step. An entity with no
    // row in temp70 is left without a choice, as UPDATE adds no rows.
    f.exec(QStringLiteral("UPDATE temp70 SET CallLink = ?, Call = 'X', Sub = ?, SubDate = ?, "
                          "MultiQSO = ? WHERE DXCC = ?"),
           {callLink, sub ? 1 : 0, sub ? QVariant(QStringLiteral("2024-01-02")) : QVariant(),
            multi ? 1 : 0, dxcc});
}

// Reads back the whole link table. The sort makes the result independent of the order in which
// links were written, so lists can be compared directly.
QList<QVariantList> Links(const AwardFixture &f)
{
    return f.rows(QStringLiteral("SELECT AwardRef, CallLink, log_name, Sub, F1 FROM AwardLink "
                                 "ORDER BY AwardRef, CallLink, log_name"));
}

// Builds one expected row in the column order that Links selects; the flags become 1 or 0 because
// SQLite hands them back as integers.
QVariantList L(qint32 slot, qint32 link, const QString &log, bool sub = false, bool multi = false)
{
    return {slot, link, log, sub ? 1 : 0, multi ? 1 : 0};
}

} // namespace

TEST(SaveAwardSelections, EachViewSlotIsItsOwnSetAndOtherLogsStay)
{
    AwardFixture f;
    // A default Qso is a confirmed CW contact on 20 metres with entity 291 in the log Main. The
    // tests below change just the fields that matter to them.
    const qint32 k = f.addContact(Qso{});
    Qso ja;
    ja.dxcc = 339;
    // Without a confirmation this contact counts in the worked views but not in the confirmed
    // ones, so entity 339 is chosen below in the worked views.
    ja.qsl = QStringLiteral("N");
    const qint32 j = f.addContact(ja);
    Qso other;
    other.log = QStringLiteral("Other");
    const qint32 o = f.addContact(other);
    // This link sits in the same slot as the first save but belongs to another log. It must
    // survive that save.
    f.addLink({70010, o, QStringLiteral("Other")});

    EntityBuildResult r = Build(f.context());
    Choose(f, 291, k, true, true);
    // The choice was made in temp70 after the build, so the save has to read the table again; the
    // state tells it just where the links belong.
    ASSERT_TRUE(SaveAwardSelections(f.logbook, r.state).ok);
    r = Build(f.context(true));
    Choose(f, 339, j);
    ASSERT_TRUE(SaveAwardSelections(f.logbook, r.state).ok);
    // With all logs in use the contact may come from the log Other, yet its link is stored under
    // Main, the current log. That is why the expected list holds the same contact twice, in 70010
    // under Other and in 70011 under Main.
    r = Build(f.context(false, true, QStringLiteral("Main")));
    Choose(f, 291, o);
    ASSERT_TRUE(SaveAwardSelections(f.logbook, r.state).ok);
    r = Build(f.context(true, true, QStringLiteral("Main")));
    Choose(f, 339, j);
    ASSERT_TRUE(SaveAwardSelections(f.logbook, r.state).ok);

    EXPECT_EQ(Links(f), (QList<QVariantList>{L(70010, k, QStringLiteral("Main"), true, true),
                                             L(70010, o, QStringLiteral("Other")),
                                             L(70011, o, QStringLiteral("Main")),
                                             L(70012, j, QStringLiteral("Main")),
                                             L(70013, j, QStringLiteral("Main"))}));
    // A rebuild shows what was saved, each view its own.
    const auto linkOf = [](const EntityBuildResult &built, int dxcc) -> qint64 {
        for (const EntityRow &row : built.rows)
            if (row.dxcc.toInt() == dxcc)
                return row.link();
        // An entity without a row gives -1, which matches no contact and also differs from 0, the
        // value of a row with no choice.
        return -1;
    };
    EXPECT_EQ(linkOf(Build(f.context()), 291), k);
    EXPECT_EQ(linkOf(Build(f.context(false, true)), 291), o);
    // Saving the current log's Mixed with nothing chosen empties only that set.
    r = Build(f.context());
    // A link of 0 means no contact is chosen, so the save removes the old link of that entity and
    // writes nothing in its place.
    f.exec(QStringLiteral("UPDATE temp70 SET CallLink = 0, Call = ''"));
    ASSERT_TRUE(SaveAwardSelections(f.logbook, r.state).ok);
    EXPECT_EQ(Links(f), (QList<QVariantList>{L(70010, o, QStringLiteral("Other")),
                                             L(70011, o, QStringLiteral("Main")),
                                             L(70012, j, QStringLiteral("Main")),
                                             L(70013, j, QStringLiteral("Main"))}));
}

TEST(SaveAwardSelections, LinksTheTableDoesNotShowAreKept)
{
    AwardFixture f;
    Qso sstv;
    sstv.mode = QStringLiteral("SSTV");
    // Four links follow that the confirmed Mixed table cannot show, each for its own reason: a
    // mode in no award group, a contact without confirmation, an entity number that is not known,
    // and a contact that is gone. Saving must not mistake them for selections the operator
    // cleared.
    const qint32 noGroup = f.addContact(sstv);
    Qso unconfirmed;
    unconfirmed.dxcc = 1;
    unconfirmed.qsl = QStringLiteral("N");
    const qint32 notCounted = f.addContact(unconfirmed);
    Qso unknown;
    unknown.dxcc = 4242;
    const qint32 noEntity = f.addContact(unknown);
    // This link carries marks and dates, so the comparison below also proves that a kept link
    // loses none of its details.
    f.addLink({70010, noGroup, QStringLiteral("Main"), true, QStringLiteral("2020-01-01"), true,
               QStringLiteral("2020-02-02")});
    f.addLink({70010, notCounted});
    f.addLink({70010, noEntity});
    f.addLink({70010, 99999}); // the contact was deleted from the log
    // The snapshot takes every column and the row order, so a link that was deleted and written
    // again at the end would show up as a difference.
    const QList<QVariantList> before =
        f.rows(QStringLiteral("SELECT * FROM AwardLink ORDER BY rowid"));

    const EntityBuildResult r = Build(f.context());
    // The build records the entities whose links it could not show. The deleted contact has no
    // entity to record, so 99999 is absent from the set, but its link must be kept all the same.
    EXPECT_EQ(r.state.hiddenEntities, (QSet<qint32>{291, 1, 4242}));
    const SaveResult saved = SaveAwardSelections(f.logbook, r.state);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(saved.written, 0);
    EXPECT_EQ(f.rows(QStringLiteral("SELECT * FROM AwardLink ORDER BY rowid")), before);

    // Choosing a contact for such an entity replaces its hidden link.
    const qint32 chosen = f.addContact(Qso{});
    // The same state is used again without a new build. Entity 291 is still listed as hidden, but
    // now that its row has a contact the new link takes over; otherwise the entity would hold two
    // links in one slot.
    Choose(f, 291, chosen);
    ASSERT_TRUE(SaveAwardSelections(f.logbook, r.state).ok);
    // Both contacts are asked for and one comes back, which shows that the hidden link went and
    // the chosen one was stored.
    EXPECT_EQ(f.rows(QStringLiteral("SELECT CallLink FROM AwardLink WHERE CallLink IN (?, ?)"),
                     {noGroup, chosen}),
              (QList<QVariantList>{{chosen}}));
}

TEST(SaveAwardSelections, UsesTheLogAndViewTheTableWasBuiltFor)
{
    AwardFixture f;
    const qint32 k = f.addContact(Qso{});
    Qso contest;
    contest.log = QStringLiteral("Contest");
    const qint32 c = f.addContact(contest);
    f.addLink({70010, c, QStringLiteral("Contest")});
    const EntityBuildResult r = Build(f.context());
    // The choice is made in the table built for Main. The save receives no context, just the
    // logbook and the state, so slot and log can come from nowhere but the build.
    Choose(f, 291, k);
    // The operator opens the log "Contest" and ticks Use All Logs before the save.
    ASSERT_TRUE(SaveAwardSelections(f.logbook, r.state).ok);
    EXPECT_EQ(Links(f), (QList<QVariantList>{L(70010, k, QStringLiteral("Main")),
                                             L(70010, c, QStringLiteral("Contest"))}));
}

TEST(SaveAwardSelections, NothingToSaveAndFailures)
{
    AwardFixture f;
    const qint32 k = f.addContact(Qso{});
    f.addLink({70010, k});
    // A default state is not valid, as when no table has been built. The save then reports that it
    // skipped the work instead of failing or clearing links.
    EXPECT_TRUE(SaveAwardSelections(f.logbook, {}).skipped);
    EntityTableState logView;
    logView.valid = true;
    // The log view has a slot number like the awards but no selections of its own, so even a valid
    // state is skipped.
    logView.slot = 70990;
    EXPECT_TRUE(SaveAwardSelections(f.logbook, logView).skipped);

    // The stored link appears in the table as the current choice. The save therefore has a row to
    // insert, without which the trigger would not fire.
    const EntityBuildResult r = Build(f.context());
    // RAISE(ABORT) undoes the failing INSERT but leaves earlier statements of a transaction in
    // place. The save must roll back by itself, or links it had already removed would be lost.
    f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON AwardLink BEGIN "
                          "SELECT RAISE(ABORT, 'disk full'); END"));
    const SaveResult failed = SaveAwardSelections(f.logbook, r.state);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("disk full")));
    EXPECT_TRUE(SaveFailedMessage(failed.error).contains(QStringLiteral("as they were")));
    // The old link is still there after the failure, which is what the message promises the
    // operator.
    EXPECT_EQ(Links(f), (QList<QVariantList>{L(70010, k, QStringLiteral("Main"))}));
}

TEST(SaveAwardSelections, CompositeSavesUnderItsOwnSlot)
{
    AwardFixture f;
    const qint32 k = f.addContact(Qso{});
    f.addLink({70030, k});
    EntityBuildRequest r;
    r.context = f.context(true);
    r.itemData = CompositeItemData;
    r.composite = true;
    // The 1 at position 1 selects item 7003, and the worked view adds 2, so this composite draws
    // on slot 70032. The link in 70030 belongs to the confirmed view.
    r.activeAwards = QStringLiteral("01");
    f.addLink({70032, k});
    const EntityBuildResult built = BuildAwardEntityTable(r);
    ASSERT_TRUE(built.ok);
    ASSERT_TRUE(SaveAwardSelections(f.logbook, built.state).ok);
    // Composite choices are stored under their own item number, 7000, with the worked offset:
    // 70002. The award slots they were gathered from are separate sets.
    EXPECT_EQ(
        f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 70002")).toInt(),
        1);
}

TEST(AssignQsoToAward, ReplacesTheEntitysLinksInTheSlot)
{
    AwardFixture f;
    const qint32 a = f.addContact(Qso{});
    Qso b;
    b.call = QStringLiteral("W1AW");
    const qint32 bId = f.addContact(b);
    Qso c;
    c.call = QStringLiteral("N2XX");
    const qint32 cId = f.addContact(c);
    Qso elsewhere;
    elsewhere.log = QStringLiteral("Other");
    const qint32 o = f.addContact(elsewhere);
    // The entity starts with two links in the slot, one submitted and one not, although a slot
    // should end up with one link per entity and log. A submitted link in Other and one in the
    // worked slot mark the limits of what may be replaced.
    f.addLink({70090, bId, QStringLiteral("Main"), true, QStringLiteral("2020-01-01")});
    f.addLink({70090, cId});
    f.addLink({70090, o, QStringLiteral("Other"), true});
    f.addLink({70092, bId}); // the worked view's slot is another set
    const QDate today(2024, 2, 3);
    // The contact is given as entity, contact id, award mode and band number; the last two are
    // checked against the award's column.
    const AssignedContact contact{291, a, QStringLiteral("CW"), 20};
    const int twenty = 9; // the "20" column of the log view's awards

    QStringList asked;
    // Records the question and then refuses, so the test can see both the wording and that a
    // refusal stops the write.
    const auto cancel = [&](const QString &q) {
        asked << q;
        return false;
    };
    EXPECT_EQ(int(AssignQsoToAward(f.context(), twenty, contact, true, today, cancel).outcome),
              int(AssignOutcome::Cancelled));
    // One question is asked although two links would go: the unsubmitted N2XX is replaced without
    // mention, and the submitted link in Other is not affected.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(),
              QStringLiteral("W1AW has already marked as submitted for the 20 award but will be "
                             "replaced by this contact.\r\n\r\nClick OK to proceed then use View, "
                             "Refresh to show changes."));
    // All four links are still present, so the question comes before the first change to the
    // table.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink")).toInt(), 4);

    const auto ok = [](const QString &) { return true; };
    EXPECT_EQ(int(AssignQsoToAward(f.context(), twenty, contact, true, today, ok).outcome),
              int(AssignOutcome::Written));
    // Both old links in Main gave way to the new one, which has the date passed in as its
    // submission date. Other and 70092 are unchanged.
    EXPECT_EQ(
        f.rows(QStringLiteral("SELECT AwardRef, CallLink, log_name, Sub, SubDate FROM "
                              "AwardLink ORDER BY AwardRef, log_name")),
        (QList<QVariantList>{{70090, a, QStringLiteral("Main"), 1, QStringLiteral("2024-02-03")},
                             {70090, o, QStringLiteral("Other"), 1, QVariant()},
                             {70092, bId, QStringLiteral("Main"), 0, QVariant()}}));
    // Clearing the cell leaves the contact's link unsubmitted, without a question.
    asked.clear();
    // The refusing callback is passed on purpose: had a question been asked, the outcome would be
    // Cancelled instead of Written.
    EXPECT_EQ(int(AssignQsoToAward(f.context(), twenty, contact, false, today, cancel).outcome),
              int(AssignOutcome::Written));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(f.rows(QStringLiteral("SELECT Sub, SubDate FROM AwardLink WHERE AwardRef = 70090 "
                                    "AND log_name = 'Main'")),
              (QList<QVariantList>{{0, QVariant()}}));
    // Over all logs the entity's links in the slot go whatever their log; the
    // new link carries the current log.
    AssignQsoToAward(f.context(false, true, QStringLiteral("Other")), twenty, contact, true, today,
                     ok);
    f.addLink({70091, o, QStringLiteral("Main")});
    EXPECT_EQ(int(AssignQsoToAward(f.context(false, true, QStringLiteral("Other")), twenty, contact,
                                   true, today, ok)
                      .outcome),
              int(AssignOutcome::Written));
    EXPECT_EQ(f.rows(QStringLiteral("SELECT CallLink, log_name FROM AwardLink WHERE AwardRef = "
                                    "70091")),
              (QList<QVariantList>{{a, QStringLiteral("Other")}}));
}

TEST(AssignQsoToAward, ALinkTableMadeAtTheStartTakesTheFirstAssignment)
{
    AwardFixture f;
    // An older logbook without the link table, brought up to date by the
    // start's steps in their order.
    f.exec(QStringLiteral("DROP TABLE AwardLink"));
    // The field update runs while AwardLink does not exist, so it cannot add columns to it. The
    // steps together must still leave a table with log_name and the submission fields, as the
    // assignment below writes to them at once.
    velorin::UpdateLogbookFields(f.logbook);
    velorin::CreateAward(f.logbook);
    velorin::CreateTextTable(f.logbook);
    const qint32 a = f.addContact(Qso{});
    const AssignedContact contact{291, a, QStringLiteral("CW"), 20};
    const AssignResult r = AssignQsoToAward(f.context(), 9, contact, true, QDate(2024, 2, 3),
                                            [](const QString &) { return true; });
    EXPECT_EQ(int(r.outcome), int(AssignOutcome::Written)) << r.message.toStdString();
    EXPECT_EQ(f.rows(QStringLiteral("SELECT CallLink, log_name FROM AwardLink")),
              (QList<QVariantList>{{a, QStringLiteral("Main")}}));
}

TEST(AssignQsoToAward, RefusedColumnsChangeNothing)
{
    AwardFixture f;
    const qint32 a = f.addContact(Qso{});
    const AssignedContact cw40{291, a, QStringLiteral("CW"), 40};
    const QDate today(2024, 2, 3);
    // The callback is empty throughout this test. Refusals must return before any question, and
    // the accepted columns have no submitted link to ask about.
    EXPECT_EQ(int(AssignQsoToAward(f.context(), -1, cw40, true, today, {}).outcome),
              int(AssignOutcome::NoSlot));
    // Column 9 is the 20 metre award and the contact was made on 40, so the band is refused.
    // Column 1 below fails on the mode instead.
    const AssignResult band = AssignQsoToAward(f.context(), 9, cw40, true, today, {});
    EXPECT_EQ(int(band.outcome), int(AssignOutcome::BandRefused));
    EXPECT_EQ(band.message, QStringLiteral("QSO does not qualify for this band."));
    const AssignResult mode = AssignQsoToAward(f.context(), 1, cw40, true, today, {});
    EXPECT_EQ(int(mode.outcome), int(AssignOutcome::ModeRefused));
    EXPECT_EQ(mode.message, QStringLiteral("QSO does not qualify for this mode."));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink")).toInt(), 0);
    // The same contact is accepted in columns that fit it, such as column 7 for 40 metres. This
    // shows that the refusals above came from the award's condition and not from the contact.
    for (int award : {0, 2, 4, 7})
        EXPECT_EQ(int(AssignQsoToAward(f.context(), award, cw40, true, today, {}).outcome),
                  int(AssignOutcome::Written));
}

TEST(AutoSelect, PassesTakePrecedenceInOrder)
{
    AwardFixture f;
    // United States: a submitted link and a newer LoTW confirmation.
    Qso old;
    old.start = QStringLiteral("2010-01-01T00:00:00Z");
    const qint32 submitted = f.addContact(old);
    // The submitted link lies in the 20 metre slot, not in Mixed. The first pass may take it from
    // there, together with its marks and dates, and it wins over the newer LoTW contact added
    // next.
    f.addLink({70090, submitted, QStringLiteral("Main"), true, QStringLiteral("2011-01-01"), true,
               QStringLiteral("2011-02-02")});
    Qso lotw;
    // The type holds more than the bare word LoTW and still counts as a LoTW confirmation.
    lotw.qslType = QStringLiteral("LoTW 2021");
    lotw.start = QStringLiteral("2021-01-01T00:00:00Z");
    f.addContact(lotw);
    // Canada: LoTW only, the newer of two wins.
    Qso ve = lotw;
    ve.dxcc = 1;
    ve.call = QStringLiteral("VE1OLD");
    f.addContact(ve);
    ve.call = QStringLiteral("VE1NEW");
    ve.start = QStringLiteral("2022-01-01T00:00:00Z");
    f.addContact(ve);
    // England: an unsubmitted link of another standard slot.
    Qso g;
    g.dxcc = 223;
    g.call = QStringLiteral("G3AAA");
    const qint32 linked = f.addContact(g);
    // The link is neither submitted nor in the Mixed slot, so it is left for the third pass. It
    // must still beat the newer G4NEW, which has no link.
    f.addLink({70030, linked});
    g.call = QStringLiteral("G4NEW");
    g.start = QStringLiteral("2023-01-01T00:00:00Z");
    f.addContact(g);
    // Japan: a plain contact, and another log's newer one.
    Qso ja;
    ja.dxcc = 339;
    ja.call = QStringLiteral("JA1AA");
    f.addContact(ja);
    ja.log = QStringLiteral("Other");
    ja.call = QStringLiteral("JA9ZZ");
    ja.start = QStringLiteral("2024-01-01T00:00:00Z");
    f.addContact(ja);

    // The passes fill rows of temp70, so the table must be built first.
    Build(f.context());
    const QString mixed = QStringLiteral("Mixed");
    int filled[4];
    // The order matters because a pass leaves filled entities alone. Running the last pass early
    // would settle England from the log before its existing link was looked at.
    for (int pass = 0; pass < 4; ++pass) {
        const AutoSelectResult r = AutoSelectAwardQsos(f.context(), mixed, pass);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        filled[pass] = r.filled;
    }
    EXPECT_EQ(filled[0], 1);
    EXPECT_EQ(filled[1], 1);
    EXPECT_EQ(filled[2], 1);
    EXPECT_EQ(filled[3], 1);
    const QList<QVariantList> rows = f.rows(QStringLiteral(
        "SELECT DXCC, Call, Sub, SubDate, Chk, ChkDate, Added, Band, Mode FROM temp70 WHERE "
        "CallLink > 0 ORDER BY DXCC"));
    // The marks show which pass filled a row. Canada is marked submitted and checked without
    // dates, since LoTW supplies the marks but there is no link to take dates from; the United
    // States row brings its dates along. JA9ZZ is newer but lies outside the current log.
    EXPECT_EQ(rows,
              (QList<QVariantList>{{1, QStringLiteral("VE1NEW"), 1, QVariant(), 1, QVariant(), 1,
                                    20, QStringLiteral("CW")},
                                   {223, QStringLiteral("G3AAA"), 0, QVariant(), 0, QVariant(), 1,
                                    20, QStringLiteral("CW")},
                                   {291, QStringLiteral("K1ABC"), 1, QStringLiteral("2011-01-01"),
                                    1, QStringLiteral("2011-02-02"), 1, 20, QStringLiteral("CW")},
                                   {339, QStringLiteral("JA1AA"), 0, QVariant(), 0, QVariant(), 1,
                                    20, QStringLiteral("CW")}}));
    // A second run finds every entity filled.
    for (int pass = 0; pass < 4; ++pass)
        EXPECT_EQ(AutoSelectAwardQsos(f.context(), mixed, pass).filled, 0);
}

TEST(AutoSelect, SatelliteBandsAndUnresolvedModes)
{
    AwardFixture f;
    Qso sat;
    sat.band = QStringLiteral("SAT");
    sat.satellite = QStringLiteral("AO-91");
    f.addContact(sat);
    Qso unk;
    unk.dxcc = 1;
    unk.band = QStringLiteral("UNK");
    f.addContact(unk);
    Qso sstv;
    sstv.dxcc = 223;
    sstv.mode = QStringLiteral("SSTV");
    sstv.band = QStringLiteral("20m");
    f.addContact(sstv);

    // The table and the caption given to the pass must describe the same award: 7016 goes with SAT
    // and 7009 with 20M.
    Build(f.context(), 7016);
    const AutoSelectResult satellite = AutoSelectAwardQsos(f.context(), QStringLiteral("SAT"), 3);
    EXPECT_EQ(satellite.filled, 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT Band FROM temp70 WHERE DXCC = 291")).toInt(), 1000);
    Build(f.context(), 7009);
    // The band is logged as 20m in lower case and still matches. A mode without an award name does
    // not keep the contact out of a band award; the row is filled with its mode left blank and the
    // mode is reported.
    const AutoSelectResult twenty = AutoSelectAwardQsos(f.context(), QStringLiteral("20M"), 3);
    EXPECT_EQ(twenty.filled, 1);
    EXPECT_EQ(twenty.unresolvedModes, QStringList{QStringLiteral("SSTV")});
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT Mode FROM temp70 WHERE DXCC = 223")).toString(),
              QString());
    // Even the worked view, which needs no confirmation, finds nothing for Mixed: the three
    // contacts have the band SAT, the band UNK and a mode in no award group.
    Build(f.context(true), 7001);
    EXPECT_EQ(AutoSelectAwardQsos(f.context(true), QStringLiteral("Mixed"), 3).filled, 0);
}

TEST(AutoSelect, Messages)
{
    // The pass index counts from zero while the text counts from one, so index 1 reads as pass 2.
    // The noun follows the count: QSO for one, QSO's for more.
    EXPECT_EQ(AutoSelectMessage(0, 2),
              QStringLiteral("2 new QSO's (highlighted) added from existing contacts that have "
                             "been submitted."));
    EXPECT_EQ(AutoSelectMessage(1, 1),
              QStringLiteral("1 new LoTW QSO (highlighted) added from your log in pass 2."));
    EXPECT_EQ(AutoSelectMessage(2, 0),
              QStringLiteral("No QSO's found to add from existing awards."));
    EXPECT_EQ(AutoSelectMessage(3, 0),
              QStringLiteral("No QSO's found to add from your log in pass 4."));
    EXPECT_EQ(
        AutoSelectUnresolvedMessage({QStringLiteral("SSTV"), QStringLiteral("MFSK")}),
        QStringLiteral("Unresolved mode found (SSTV, MFSK) so some modes are not shown.\r\n\r\n"
                       "Check for logged modes not set up with award name in\r\n"
                       "File, Settings, Station, Modes."));
}
