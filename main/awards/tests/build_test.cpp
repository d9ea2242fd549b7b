/*
 * Tests the builds that turn contacts and award links into the entity table and the log view, with
 * the contact list, Auto Select and assignment that have to agree with them. A test puts contacts
 * and links into an AwardFixture, builds, and checks the returned rows or the tables left in the
 * logbook. The slot of a link ties it to a view: ten times the category's item number, plus 2 for
 * the worked view and 1 for all logs. So 70010 is 7001 confirmed in the current log, and 70153 is
 * 7015 worked in all logs.
 */
#include "main/awards/autoselect.h"
#include "main/awards/awardassign.h"
#include "main/awards/contactchoice.h"
#include "main/awards/entitytablebuild.h"
#include "main/awards/logviewbuild.h"
#include "main/awards/tests/fixture.h"
#include "main/logbook/schemaupgrade.h"

#include <gtest/gtest.h>

using namespace velorin::awards;
using velorin::awards::testing::AwardFixture;
using velorin::awards::testing::Link;
using velorin::awards::testing::Qso;

namespace {

// The defaults give the confirmed view of the current log with counts. A failed build is reported
// with EXPECT, as the ASSERT macros cannot be used in a function that returns a value.
EntityBuildResult BuildTable(const AwardFixture &f, qint32 itemData, bool worked = false,
                             bool allLogs = false, bool withCounts = true)
{
    EntityBuildRequest r;
    r.context = f.context(worked, allLogs);
    r.itemData = itemData;
    r.withCounts = withCounts;
    EntityBuildResult result = BuildAwardEntityTable(r);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return result;
}

// The pointer leads into the rows of `r`, so the result must be kept in a variable while the row
// is read. An entity without a row gives nullptr, and where several rows have the entity the first
// one is returned.
const EntityRow *RowOf(const EntityBuildResult &r, int dxcc)
{
    for (const EntityRow &row : r.rows)
        if (row.dxcc.toInt() == dxcc)
            return &row;
    return nullptr;
}

// Finds the log view column by its field name, so the cases can say "Phone" and not an index. An
// unknown name gives -1.
int AssignColumnOf(const QString &field)
{
    const auto &columns = LogViewAwardColumns();
    for (int i = 0; i < LogViewAwardCount; ++i)
        if (field == QLatin1String(columns[i].field))
            return i;
    return -1;
}

} // namespace

// One contact, one category: what the count, the contact list, Auto Select
// and the log view assignment make of it.
TEST(QualificationTable, CategoryViewContact)
{
    // Starts from the fixture's default contact, a confirmed CW contact on 20M with entity 291,
    // and changes what the case is about. The expected count then hangs on that change alone.
    const auto qso = [](auto change) {
        Qso q;
        change(q);
        return q;
    };
    // The power cases show that the text decides: "5" and "10" count, "5.0" does not. The dates
    // close in on both ends of 7018: midnight of 1999-12-31 is out and noon is in, 23:00 on
    // 2000-12-31 is in and the next midnight is out.
    const struct Case
    {
        const char *name;
        Qso contact;
        qint32 itemData;
        bool worked;
        // One number serves three checks, as there is a single contact: the row's count, the
        // length of the contact list and the number of links Auto Select fills are each 0 or 1.
        int count;
        const char *assignTo; // log view column, nullptr when the category has none
        // Left at its zero value where `assignTo` is nullptr; the loop then goes on before it is
        // looked at.
        AssignOutcome answer;
    } cases[] = {
        {"qrp 5", qso([](Qso &q) { q.power = QStringLiteral("5"); }), 7017, true, 1, nullptr, {}},
        {"qrp 10", qso([](Qso &q) { q.power = QStringLiteral("10"); }), 7017, true, 1, nullptr, {}},
        {"qrp 5.0",
         qso([](Qso &q) { q.power = QStringLiteral("5.0"); }),
         7017,
         true,
         0,
         nullptr,
         {}},
        {"qrp 100",
         qso([](Qso &q) { q.power = QStringLiteral("100"); }),
         7017,
         true,
         0,
         nullptr,
         {}},
        {"qrp empty",
         qso([](Qso &q) { q.power = QStringLiteral(""); }),
         7017,
         true,
         0,
         nullptr,
         {}},
        {"qrp none", qso([](Qso &q) { q.power = QVariant(); }), 7017, true, 0, nullptr, {}},
        {"millennium eve midnight",
         qso([](Qso &q) { q.start = QStringLiteral("1999-12-31T00:00:00Z"); }),
         7018,
         true,
         0,
         nullptr,
         {}},
        {"millennium eve noon",
         qso([](Qso &q) { q.start = QStringLiteral("1999-12-31T12:00:00Z"); }),
         7018,
         true,
         1,
         nullptr,
         {}},
        {"millennium first midnight",
         qso([](Qso &q) { q.start = QStringLiteral("2000-01-01T00:00:00Z"); }),
         7018,
         true,
         1,
         nullptr,
         {}},
        {"millennium last hour",
         qso([](Qso &q) { q.start = QStringLiteral("2000-12-31T23:00:00Z"); }),
         7018,
         true,
         1,
         nullptr,
         {}},
        {"millennium end",
         qso([](Qso &q) { q.start = QStringLiteral("2001-01-01T00:00:00Z"); }),
         7018,
         true,
         0,
         nullptr,
         {}},
        {"band 160 for 160M", qso([](Qso &q) { q.band = QStringLiteral("160"); }), 7005, false, 0,
         "160", AssignOutcome::Written},
        {"band 160M", qso([](Qso &q) { q.band = QStringLiteral("160M"); }), 7005, false, 1, "160",
         AssignOutcome::Written},
        {"160M on 20", qso([](Qso &q) { q.band = QStringLiteral("160M"); }), 7009, false, 0, "20",
         AssignOutcome::BandRefused},
        {"sat", qso([](Qso &q) {
             // The counterpart is the next case, the default contact without a satellite name,
             // which counts 0 and is still accepted by the assignment.
             q.band = QStringLiteral("SAT");
             q.satellite = QStringLiteral("AO-7");
         }),
         7016, false, 1, "SAT", AssignOutcome::Written},
        {"no satellite name", qso([](Qso &) {}), 7016, false, 0, "SAT", AssignOutcome::Written},
        {"mode without award name in Mixed", qso([](Qso &q) { q.mode = QStringLiteral("SSTV"); }),
         7001, false, 0, "Mixed", AssignOutcome::Written},
        {"mode without award name in Phone", qso([](Qso &q) { q.mode = QStringLiteral("SSTV"); }),
         7002, false, 0, "Phone", AssignOutcome::ModeRefused},
        {"mode without award name on 20M", qso([](Qso &q) { q.mode = QStringLiteral("SSTV"); }),
         7009, false, 1, "20", AssignOutcome::Written},
        {"cw in Phone", qso([](Qso &) {}), 7002, false, 0, "Phone", AssignOutcome::ModeRefused},
        {"lower-case usb in Phone", qso([](Qso &q) { q.mode = QStringLiteral("usb"); }), 7002,
         false, 1, "Phone", AssignOutcome::Written},
        {"unconfirmed, confirmed view", qso([](Qso &q) { q.qsl = QStringLiteral("N"); }), 7001,
         false, 0, "Mixed", AssignOutcome::Written},
        {"unconfirmed, worked view", qso([](Qso &q) { q.qsl = QStringLiteral("N"); }), 7001, true,
         1, "Mixed", AssignOutcome::Written},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own logbook, so the links Auto Select and the assignment write do not
        // reach the next one.
        AwardFixture f;
        const qint32 id = f.addContact(c.contact);
        // The build takes the item number, the contact list and Auto Select take the caption;
        // deriving one from the other keeps all three on the same category.
        const QString caption = CategoryCaption(c.itemData);
        const EntityBuildResult built = BuildTable(f, c.itemData, c.worked);
        // A row must be there even for a count of 0, as the table lists entities and not contacts.
        ASSERT_NE(RowOf(built, 291), nullptr);
        EXPECT_EQ(RowOf(built, 291)->confirmed.toInt(), c.count);
        bool ok = false;
        const QList<ContactChoice> listed = EntityContacts(f.context(c.worked), caption, 291, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(listed.size(), c.count);
        const AutoSelectResult picked = AutoSelectAwardQsos(f.context(c.worked), caption, 3);
        EXPECT_TRUE(picked.ok) << picked.error.toStdString();
        EXPECT_EQ(picked.filled, c.count);
        if (!c.assignTo)
            continue;
        // The assignment is given the leading number of the band, not its text. That is why a band
        // of "160" can be written to the 160 column although its count is 0, while "160M" is
        // refused in the 20 column.
        AssignedContact contact{291, id, c.contact.mode.toString(),
                                BandLeadingNumber(c.contact.band)};
        // The answer does not follow the count. An unconfirmed contact is written in the confirmed
        // view, and SSTV is written to Mixed but refused in Phone.
        const AssignResult answer =
            AssignQsoToAward(f.context(c.worked), AssignColumnOf(QLatin1String(c.assignTo)),
                             contact, true, QDate(2024, 2, 3), {});
        EXPECT_EQ(int(answer.outcome), int(c.answer));
    }
}

TEST(EntityTableBuild, OneRowPerEntityWithCountsAndTheChosenContact)
{
    AwardFixture f;
    Qso older;
    older.call = QStringLiteral("W1AW");
    const qint32 first = f.addContact(older);
    const qint32 second = f.addContact(Qso{});
    Qso japan;
    japan.dxcc = 339;
    japan.call = QStringLiteral("JA1XYZ");
    japan.mode = QStringLiteral("USB");
    const qint32 ja = f.addContact(japan);
    // The link with the higher contact id is stored first and carries all the marks. If the build
    // took the first link found, or mixed marks of two links, the call or `sub` below would give
    // it away.
    f.addLink({70010, second, QStringLiteral("Main"), true, QStringLiteral("2021-04-01"), true,
               QStringLiteral("1905-01-01"), true});
    f.addLink({70010, first});
    f.addLink({70010, ja});
    f.addLink({70011, first}); // another view's slot

    const EntityBuildResult r = BuildTable(f, 7001);
    EXPECT_EQ(r.rows.size(), 5); // every entity of the band plan, the deleted one last
    EXPECT_TRUE(r.rows.last().deleted);
    const EntityRow *k = RowOf(r, 291);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->prefix, QStringLiteral("K"));
    EXPECT_EQ(k->country, QStringLiteral("United States"));
    // The count covers the entity's qualifying contacts, here both, and does not depend on which
    // one the row shows.
    EXPECT_EQ(k->confirmed.toInt(), 2);
    // The lowest contact id of the entity's links wins, with its link's marks.
    EXPECT_EQ(k->link(), first);
    EXPECT_EQ(k->call, QStringLiteral("W1AW"));
    EXPECT_FALSE(k->sub);
    EXPECT_EQ(k->band.toInt(), 20);
    EXPECT_EQ(k->mode, QStringLiteral("CW"));
    const EntityRow *j = RowOf(r, 339);
    // The row shows the award group of the mode, so USB appears as PHONE.
    EXPECT_EQ(j->mode, QStringLiteral("PHONE"));
    const EntityRow *ve = RowOf(r, 1);
    // A link of 0 stands for no contact; the contact columns then stay empty or null, while the
    // entity has its row all the same.
    EXPECT_EQ(ve->link(), 0);
    EXPECT_TRUE(ve->call.isEmpty() && ve->band.isNull() && ve->wrkDate.isNull());
    EXPECT_EQ(r.state.slot, 70010);
    // An entity is hidden when it has a link in this slot whose contact the row does not show.
    // Here the links are all shown or give way to a lower id.
    EXPECT_TRUE(r.state.hiddenEntities.isEmpty());
    // The rows are also written to the table temp70, one for each row returned.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM temp70")).toInt(), 5);
}

TEST(EntityTableBuild, MarksAndDatesOfTheChosenLink)
{
    AwardFixture f;
    Qso old;
    old.start = QStringLiteral("1905-07-01T10:00:00Z");
    const qint32 id = f.addContact(old);
    // After the contact and its log come the submitted mark with its date, the checked mark with
    // its date, and the mark for several contacts. The two dates differ so that a swap would show.
    f.addLink({70010, id, QStringLiteral("Main"), true, QStringLiteral("1905-01-01"), true,
               QStringLiteral("2021-04-01"), true});
    const EntityBuildResult r = BuildTable(f, 7001);
    const EntityRow *k = RowOf(r, 291);
    // Dates in 1905 do not come through as they are: the contact's start turns into 1899-12-31,
    // and the submission date becomes null although its mark stays set.
    EXPECT_EQ(ReadStoredDateTime(k->wrkDate).date(), QDate(1899, 12, 31));
    EXPECT_TRUE(k->sub);
    EXPECT_TRUE(k->subDate.isNull());
    EXPECT_TRUE(k->chk);
    EXPECT_EQ(ReadStoredDateTime(k->chkDate).date(), QDate(2021, 4, 1));
    // The mark for several contacts brings the call of the chosen contact into `dupeCall`.
    EXPECT_TRUE(k->multiQso);
    EXPECT_EQ(k->dupeCall, QStringLiteral("K1ABC"));
}

TEST(EntityTableBuild, ConfirmedViewWithoutCountsShowsNoContact)
{
    AwardFixture f;
    f.addLink({70010, f.addContact(Qso{})});
    // Without counts the count column is 0 even though the contact is confirmed. The confirmed
    // view takes that as nothing to show, so the link is left out of the row and its entity is
    // reported as hidden.
    const EntityBuildResult r = BuildTable(f, 7001, false, false, false);
    EXPECT_EQ(RowOf(r, 291)->confirmed.toInt(), 0);
    EXPECT_EQ(RowOf(r, 291)->link(), 0);
    EXPECT_TRUE(r.state.hiddenEntities.contains(291));
    // The worked view shows the link whatever the count.
    Qso unconfirmed;
    // This contact would count 0 in a confirmed view, and 70012 is the worked slot, so the link
    // seen below can come only from the worked view's own rule.
    unconfirmed.qsl = QStringLiteral("N");
    f.addLink({70012, f.addContact(unconfirmed)});
    const EntityBuildResult worked = BuildTable(f, 7001, true, false, false);
    EXPECT_GT(RowOf(worked, 291)->link(), 0);
}

TEST(EntityTableBuild, UnresolvedModesAndBandsAreReported)
{
    AwardFixture f;
    Qso sstv;
    sstv.mode = QStringLiteral("SSTV");
    // Slot 70092 is the 20M category in the worked view, the one built first below.
    f.addLink({70092, f.addContact(sstv)});
    Qso unknownMode;
    unknownMode.dxcc = 1;
    unknownMode.mode = QStringLiteral("MFSK");
    f.addLink({70092, f.addContact(unknownMode)});
    // A second contact with the same unknown mode, under another entity, must not put the mode
    // into the report twice.
    Qso again = unknownMode;
    again.dxcc = 223;
    f.addLink({70092, f.addContact(again)});
    Qso unk;
    unk.dxcc = 339;
    unk.band = QStringLiteral("UNK");
    f.addContact(unk);
    f.addLink({70012, f.addContact(unk)});
    Qso sat;
    sat.dxcc = 7;
    sat.band = QStringLiteral("SAT");
    f.addLink({70012, f.addContact(sat)});

    const EntityBuildResult twenty = BuildTable(f, 7009, true);
    // The modes come sorted and without repeats: MFSK was stored after SSTV and on two contacts,
    // but stands first and once.
    EXPECT_EQ(twenty.unresolvedModes,
              (QStringList{QStringLiteral("MFSK"), QStringLiteral("SSTV")}));
    // SSTV has no award group, so the link is not shown and its entity counts as hidden.
    EXPECT_EQ(RowOf(twenty, 291)->link(), 0);
    EXPECT_TRUE(twenty.state.hiddenEntities.contains(291));
    EXPECT_TRUE(UnresolvedModesMessage(twenty.unresolvedModes)
                    .startsWith(QStringLiteral("At least one unresolved mode was found (MFSK, "
                                               "SSTV)\r\n so some QSO's are not included.")));
    const EntityBuildResult mixed = BuildTable(f, 7001, true);
    // A band without a number gives 0 and sets the flag, while SAT has the fixed value 1000.
    EXPECT_TRUE(mixed.unresolvedBand);
    EXPECT_EQ(RowOf(mixed, 339)->band.toInt(), 0);
    EXPECT_EQ(RowOf(mixed, 7)->band.toInt(), 1000);
    // The links of slot 70012 have resolvable modes. Those in 70092 belong to another view and
    // must not be reported here.
    EXPECT_TRUE(mixed.unresolvedModes.isEmpty());
}

TEST(EntityTableBuild, CompositeGivesOneRowPerChosenContact)
{
    AwardFixture f;
    const qint32 both = f.addContact(Qso{});
    Qso other;
    other.dxcc = 4242; // no entity row
    other.call = QStringLiteral("XX0X");
    const qint32 unknown = f.addContact(other);
    Qso sstv;
    sstv.dxcc = 1;
    sstv.mode = QStringLiteral("SSTV");
    const qint32 noGroup = f.addContact(sstv);
    const qint32 submitted = f.addContact(Qso{});
    // This contact has two links and must still give one row. The link in 70030 is stored first,
    // so its slot is the one expected in the count column.
    f.addLink({70030, both});
    f.addLink({70010, both});
    f.addLink({70010, unknown});
    f.addLink({70010, noGroup});
    // The mark says this link is already submitted. Four contacts are linked but three rows are
    // expected, so this one has to stay out.
    f.addLink({70010, submitted, QStringLiteral("Main"), true});

    EntityBuildRequest r;
    r.context = f.context();
    r.itemData = CompositeItemData;
    r.composite = true;
    // One character for each award, 1 for those that take part.
    r.activeAwards = QStringLiteral("11000000000000000");
    const EntityBuildResult c = BuildAwardEntityTable(r);
    ASSERT_TRUE(c.ok) << c.error.toStdString();
    ASSERT_EQ(c.rows.size(), 3);
    EXPECT_EQ(c.state.slot, 70000);
    // Unlike a single category, the composite reports no unresolved mode, though the SSTV contact
    // is among its links.
    EXPECT_TRUE(c.unresolvedModes.isEmpty());
    const EntityRow *k = RowOf(c, 291);
    EXPECT_EQ(k->link(), both);
    // In the composite this column holds the slot of a link and not a number of contacts.
    EXPECT_EQ(k->confirmed.toInt(), 70030); // its first link row
    const EntityRow *x = RowOf(c, 4242);
    EXPECT_EQ(x->link(), unknown);
    // The entity is unknown to the band plan, so the row has its number and contact but neither
    // prefix nor country.
    EXPECT_TRUE(x->prefix.isEmpty() && x->country.isEmpty());
    EXPECT_EQ(RowOf(c, 1)->link(), 0); // a mode without group keeps the entity columns only
    // With no award marked the build says so through `nothingChosen` and does not return an
    // ordinary table.
    r.activeAwards = QStringLiteral("00000000000000000");
    EXPECT_TRUE(BuildAwardEntityTable(r).nothingChosen);
}

TEST(EntityTableBuild, ViewsAndScopes)
{
    AwardFixture f;
    const qint32 main = f.addContact(Qso{});
    Qso elsewhere;
    elsewhere.log = QStringLiteral("Other");
    elsewhere.dxcc = 1;
    const qint32 other = f.addContact(elsewhere);
    Qso quote;
    quote.log = QStringLiteral("O'Brien's");
    quote.dxcc = 223;
    f.addContact(quote);
    // The same contact has a link in the all-logs slot under Main and one in the current-log slot
    // under Other. With Main open, the first may appear only under All Logs and the second not at
    // all.
    f.addLink({70011, other, QStringLiteral("Main")});
    f.addLink({70010, other, QStringLiteral("Other")});
    f.addLink({70010, main, QStringLiteral("main")}); // log names compare without case

    // Contact `other` belongs to another log, so entity 1 has neither count nor link here, while
    // the link stored under "main" is found for Main.
    const EntityBuildResult current = BuildTable(f, 7001);
    EXPECT_EQ(RowOf(current, 291)->link(), main);
    EXPECT_EQ(RowOf(current, 1)->confirmed.toInt(), 0);
    EXPECT_EQ(RowOf(current, 1)->link(), 0);
    // Under All Logs the contact from Other counts, and its link comes from slot 70011.
    const EntityBuildResult all = BuildTable(f, 7001, false, true);
    EXPECT_EQ(RowOf(all, 1)->confirmed.toInt(), 1);
    EXPECT_EQ(RowOf(all, 1)->link(), other);
    EXPECT_EQ(RowOf(all, 223)->confirmed.toInt(), 0); // not in the All Logs selection
    EntityBuildRequest r;
    // The apostrophe in the log name would end a quoted SQL text early. The name is therefore
    // tried both in the All Logs selection and, further down, as the current log.
    r.context = f.context(false, true, QStringLiteral("Main"), QStringLiteral("O'Brien's"));
    r.itemData = 7001;
    const EntityBuildResult selected = BuildAwardEntityTable(r);
    EXPECT_EQ(RowOf(selected, 223)->confirmed.toInt(), 1);
    r.context = f.context(false, false, QStringLiteral("O'Brien's"));
    const EntityBuildResult quoted = BuildAwardEntityTable(r);
    EXPECT_EQ(RowOf(quoted, 223)->confirmed.toInt(), 1);
}

TEST(EntityTableBuild, BadInputNeitherCrashesNorStops)
{
    AwardFixture f;
    // Every column the categories test is NULL at once: band, mode, power, start and confirmation.
    Qso nulls;
    nulls.band = QVariant();
    nulls.mode = QVariant();
    nulls.power = QVariant();
    nulls.start = QVariant();
    nulls.qsl = QVariant();
    const qint32 a = f.addContact(nulls);
    Qso bands;
    bands.dxcc = 1;
    bands.band = QStringLiteral(".7M");
    const qint32 b = f.addContact(bands);
    bands.dxcc = 223;
    bands.band = QStringLiteral("abc");
    const qint32 c = f.addContact(bands);
    f.addLink({70012, a});
    f.addLink({70012, b});
    f.addLink({70012, c});
    // Links can outlive their contact. Neither this id nor the negative one below matches a row in
    // MainLog.
    f.addLink({70012, 99999}); // a deleted contact
    f.addLink({70012, -3});
    // The items between them use the conditions on mode, band, satellite, power and date, so each
    // meets the NULL contact. The five rows show that no entity was lost on the way.
    for (qint32 item : {7001, 7009, 7016, 7017, 7018}) {
        const EntityBuildResult r = BuildTable(f, item, true);
        EXPECT_EQ(r.rows.size(), 5);
    }
    const EntityBuildResult mixed = BuildTable(f, 7001, true);
    EXPECT_EQ(RowOf(mixed, 291)->link(), 0); // a null mode has no award group
    // A band of ".7M" gives 1 and not 0, so it is not mistaken for a band without a number like
    // "abc" in the next row.
    EXPECT_EQ(RowOf(mixed, 1)->band.toInt(), 1);
    EXPECT_EQ(RowOf(mixed, 223)->band.toInt(), 0);
    EXPECT_TRUE(mixed.unresolvedBand);
    // The builds leave the links as they are, including the two without a contact.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink")).toInt(), 5);
}

TEST(LogViewBuild, OneRowPerContactWithTheSubmittedAwards)
{
    AwardFixture f;
    Qso phone;
    phone.mode = QStringLiteral("USB");
    phone.country = QStringLiteral("United States");
    // One minute before midnight: the row must show this same day, without a time and without
    // moving to the next.
    phone.start = QStringLiteral("2020-05-01T23:59:00Z");
    const qint32 a = f.addContact(phone);
    Qso twoMetres;
    twoMetres.call = QStringLiteral("AA1AA");
    twoMetres.band = QStringLiteral("2M");
    twoMetres.country = QStringLiteral("United States");
    const qint32 b = f.addContact(twoMetres);
    Qso unconfirmed;
    unconfirmed.qsl = QStringLiteral("N");
    // Entity 4242 is not in the band plan, which leaves prefix and country of the row empty
    // although the contact has a country of its own.
    unconfirmed.dxcc = 4242;
    unconfirmed.band = QStringLiteral("abc");
    unconfirmed.country = QStringLiteral("Atlantis");
    const qint32 c = f.addContact(unconfirmed);
    // Three submitted links of one contact, which must become three ticks in a single row.
    for (qint32 slot : {70010, 70020, 70090})
        f.addLink({slot, a, QStringLiteral("Main"), true});
    f.addLink({70170, a, QStringLiteral("Main"), true});  // QRP never ticks
    f.addLink({70150, b, QStringLiteral("Main"), false}); // not submitted
    f.addLink({70012, c, QStringLiteral("Main"), true});
    f.addLink({70153, b, QStringLiteral("Main"), true});

    const LogViewBuildResult confirmed = BuildLogViewTable(f.context());
    ASSERT_TRUE(confirmed.ok) << confirmed.error.toStdString();
    // The third contact is not confirmed and so is missing from this view.
    ASSERT_EQ(confirmed.rows.size(), 2);
    EXPECT_EQ(confirmed.rows[0].call, QStringLiteral("AA1AA")); // country, then call
    EXPECT_EQ(confirmed.rows[0].band.toInt(), 2);
    const LogViewRow &ar = confirmed.rows[1];
    EXPECT_EQ(ar.callLink.toInt(), a);
    EXPECT_EQ(ar.prefix, QStringLiteral("K"));
    EXPECT_EQ(ar.country, QStringLiteral("United States"));
    EXPECT_EQ(ar.wrkDate.toString(), QStringLiteral("2020-05-01"));
    EXPECT_EQ(ar.mode, QStringLiteral("USB"));
    // The array starts all false, so the comparison also shows that no other column is ticked, QRP
    // included.
    std::array<bool, LogViewAwardCount> expected{};
    expected[0] = expected[1] = expected[9] = true; // Mixed, Phone, 20
    EXPECT_EQ(ar.awards, expected);
    // The submitted link of this contact is in slot 70153, for the worked view of all logs, and
    // the link in 70150 is not submitted, so nothing is ticked.
    EXPECT_EQ(confirmed.rows[0].awards, (std::array<bool, LogViewAwardCount>{}));

    const LogViewBuildResult worked = BuildLogViewTable(f.context(true));
    ASSERT_EQ(worked.rows.size(), 3);
    const LogViewRow &cr = worked.rows[0]; // Atlantis first
    EXPECT_EQ(cr.callLink.toInt(), c);
    // The row sorts by the country stored with the contact, Atlantis, yet shows none, as the
    // displayed country comes from the entity.
    EXPECT_TRUE(cr.prefix.isEmpty() && cr.country.isEmpty());
    EXPECT_EQ(cr.band.toInt(), 0);
    EXPECT_TRUE(cr.awards[0]);
    EXPECT_FALSE(worked.rows[1].awards[15]); // 70153 is the all-logs variant

    // The switch to All Logs alone brings in the 70153 tick, in the column with index 15.
    const LogViewBuildResult allWorked = BuildLogViewTable(f.context(true, true));
    EXPECT_TRUE(allWorked.rows[1].awards[15]);

    // A logbook without contacts is a valid case: the build succeeds with no rows.
    f.exec(QStringLiteral("DELETE FROM MainLog"));
    const LogViewBuildResult empty = BuildLogViewTable(f.context());
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.rows.isEmpty());
}

// An award column counts as ticked when it holds anything but NULL or zero,
// whatever form a hand or an old program left it in.
TEST(LogViewBuild, StoredTicksOfEveryFormReadAsTheyCompareWithZero)
{
    AwardFixture f;
    f.addContact(Qso{});
    // The build creates LogView70 with the one row that the cases then overwrite.
    ASSERT_TRUE(BuildLogViewTable(f.context()).ok);
    // SQLite decides these: NULL <> 0 is NULL and so not ticked, and a text sorts above every
    // number, which makes "yes" and even the empty text differ from 0.
    const struct
    {
        QVariant stored;
        bool ticked;
    } cases[] = {
        {QVariant(), false},
        {0, false},
        {1, true},
        {-3, true},
        {0.0, false},
        {0.5, true},
        {QStringLiteral("0"), false}, // the column's affinity stores it as 0
        {QStringLiteral("yes"), true},
        {QStringLiteral(""), true},
    };
    for (const auto &c : cases) {
        // The names are quoted because a bare 2 would be a number in SQL. No WHERE is needed with
        // one row in the table.
        f.exec(QStringLiteral("UPDATE LogView70 SET \"CW\" = ?, \"2\" = ?"), {c.stored, c.stored});
        bool ok = false;
        // Reads the stored table without building it again, as a build would replace the values
        // just written.
        const QVector<LogViewRow> rows = ReadLogViewRows(f.context().logbookPath, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(rows.size(), 1);
        std::array<bool, LogViewAwardCount> expected{};
        // CW and 2 are the columns with index 2 and 15; the rest of the array must stay false.
        expected[2] = expected[15] = c.ticked;
        EXPECT_EQ(rows[0].awards, expected) << c.stored.toString().toStdString();
    }
}

TEST(LogViewBuild, MissingBandPlanIsAnErrorNotAnEmptyFile)
{
    AwardFixture f;
    AwardContext c = f.context();
    // SQLite by default creates a database file that is not there, so a careless open would give
    // an empty band plan and no error. The check that the file still does not exist guards against
    // that.
    c.bandPlanPath += QStringLiteral(".missing");
    const LogViewBuildResult r = BuildLogViewTable(c);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFile::exists(c.bandPlanPath));
    EntityBuildRequest e;
    // The entity build must fail in the same way, not return a table without entities.
    e.context = c;
    EXPECT_FALSE(BuildAwardEntityTable(e).ok);
}

TEST(LogbookIndexes, TheBuildsLookUpByEntityAndSlot)
{
    AwardFixture f;
    // Called twice on purpose: the second run meets the indexes already made and must neither fail
    // nor add others of these names.
    velorin::EnsureLogbookIndexes(f.logbook);
    velorin::EnsureLogbookIndexes(f.logbook);
    EXPECT_EQ(f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name "
                                    "IN ('MainLog_dxcc', 'AwardLink_AwardRef') ORDER BY name")),
              (QList<QVariantList>{{QStringLiteral("AwardLink_AwardRef")},
                                   {QStringLiteral("MainLog_dxcc")}}));
}
