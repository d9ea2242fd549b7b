/*
 * Checks how call signs are resolved to entities, from single key look-ups up to the quick and the
 * full resolution, links that depend on a date, and the reading of dates. The fixture writes rows
 * into a database file through FixtureDatabase and reads the same file through BandPlanTables, so
 * a test adds its rows first and calls open() afterwards. Results land in a CallRecord, and some
 * tests reuse one record on purpose to see which fields a later resolution leaves alone.
 * CountingTables can stand between the resolver and the tables to show which keys were tried and
 * in what order.
 */
#include "calldata/entity/bandplantables.h"
#include "calldata/entity/prefixresolver.h"
#include "calldata/lookup/callrecord.h"
#include "fixturedb.h"
#include "testsupport/tempfolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using namespace velorin::calldata;
using velorin::calldata::testing::EntityFixture;
using velorin::calldata::testing::FixtureDatabase;

namespace {

// Records every key looked up in plink.
class CountingTables : public EntityTables
{
public:
    // Holds only a reference, so the wrapped tables must outlive this object. longestLinkKey() is
    // not forwarded: the base class answers it, and a search through this wrapper is not bounded
    // by the keys in the database.
    explicit CountingTables(EntityTables &inner) : m_inner(inner) {}
    const PrefixLink *findLink(QStringView key) override
    {
        // Noted before the look-up, so keys that are not found are in the list too. The view is
        // copied into a QString because the text behind it need not last beyond this call.
        keys << key.toString();
        return m_inner.findLink(key);
    }
    const EntityRow *findEntity(qint16 id) override { return m_inner.findEntity(id); }
    const RetiredLink *findRetiredLink(const QString &key) override
    {
        return m_inner.findRetiredLink(key);
    }
    QStringList keys;

private:
    EntityTables &m_inner;
};

// Gives each test its own database with five entities and no links; a test adds the links it
// needs. Members are destroyed in reverse order, so the tables and the fixture's connection go
// before the temporary folder that holds their file.
class ResolverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = tmp.file(QStringLiteral("BandPlan.db"));
        db = std::make_unique<FixtureDatabase>(path);
        // The two numbers are latitude and longitude. Later checks read them back as text, and
        // they also count on the entity's DXCC number being its id: Alpha answers "10" and 1.
        db->addEntity(1, QStringLiteral("Alpha"), 10, 20);
        db->addEntity(2, QStringLiteral("Bravo"), -30, -40);
        db->addEntity(3, QStringLiteral("Charlie"), 50, 60);
        // These two are the possible outcomes of the KG4 rule; the whole-call test borrows them as
        // well.
        db->addEntity(291, QStringLiteral("United States"), 37.6, -91.87);
        db->addEntity(105, QStringLiteral("Guantanamo Bay"), 20, -75);
    }

    // Call it after the rows are written; a later write needs tables.refresh() to be seen. EXPECT
    // is used because the ASSERT macros do not compile in a function that returns a value, so a
    // test goes on after a failed open.
    BandPlanTables &open()
    {
        EXPECT_TRUE(tables.open(path));
        return tables;
    }

    velorin::testing::TempFolder tmp;
    QString path;
    std::unique_ptr<FixtureDatabase> db;
    BandPlanTables tables;
    CallRecord rec;
};

TEST_F(ResolverTest, ShorteningSearchTakesTheLongestKnownLeadingPart)
{
    db->addLink(QStringLiteral("AB"), 1);
    CountingTables counting(open());
    // The last argument is the number of tries, each with one character less. Six tries on six
    // characters could go down to "A"; the hit on "AB" at the fifth ends the search, so "A" is not
    // looked up.
    const SearchOutcome o =
        ShorteningSearch(counting, rec, true, CopyRules::Full, QStringLiteral("ABCDEF"), 6);
    EXPECT_EQ(counting.keys, (QStringList{"ABCDEF", "ABCDE", "ABCD", "ABC", "AB"}));
    EXPECT_TRUE(o.entityFound);
    EXPECT_EQ(o.matchedLength, 2);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Alpha"));
    EXPECT_EQ(rec.QuickEntityID, 1);

    // Four tries end at "ABC", one step before the known key, so no link is taken. A new record
    // keeps the first result out of this check.
    CallRecord other;
    EXPECT_FALSE(ShorteningSearch(tables, other, true, CopyRules::Full, QStringLiteral("ABCDEF"), 4)
                     .linkTaken);
}

// A text far longer than any key looks up only the parts a key can be.
TEST_F(ResolverTest, LongTextLooksUpOnlyKeyLengths)
{
    // Two keys, so that the longer one has to win. Its four characters are also the bound the
    // search should start from.
    db->addLink(QStringLiteral("AB"), 1);
    db->addLink(QStringLiteral("ABCD"), 2);
    BandPlanTables &inner = open();
    EXPECT_EQ(inner.longestLinkKey(), 4);
    struct Bounded : CountingTables
    {
        using CountingTables::CountingTables;
        // Needed beside the base's own reference, which is private and of the general type. It
        // must be set before the search, because longestLinkKey() reads it without a check for
        // null.
        BandPlanTables *tables = nullptr;
        qsizetype longestLinkKey() override { return tables->longestLinkKey(); }
    } counting(inner);
    counting.tables = &inner;
    // 200005 characters. Without the bound the search would look up some two hundred thousand
    // texts before it reached "ABCD".
    const QString text = QStringLiteral("ABCDE") + QString(200000, QLatin1Char('X'));
    const SearchOutcome o =
        ShorteningSearch(counting, rec, true, CopyRules::Full, text, text.size());
    EXPECT_EQ(counting.keys, QStringList{"ABCD"});
    EXPECT_EQ(o.matchedLength, 4);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Bravo"));
    // The tries still count from the whole text: too few reach no key.
    counting.keys.clear();
    CallRecord other;
    // A hundred tries from 200005 characters get down to a length of 199906, far above the longest
    // key of 4. So nothing is looked up, and the bound must not be taken as a new starting point
    // for the count.
    EXPECT_FALSE(ShorteningSearch(counting, other, true, CopyRules::Full, text, 100).linkTaken);
    EXPECT_TRUE(counting.keys.isEmpty());
}

// Keys of every length the tables pack (one to twelve characters), longer
// ones and ones of other characters: each is found, and no text that is not a
// key, of the same first characters or length, is.
TEST_F(ResolverTest, EveryKeyIsFoundAndNoOtherText)
{
    const QStringList keys = {"K",
                              "KH6",
                              "KH6ABC",
                              "W1AW/7",
                              "ABCDEFGHIJKL",
                              "ABCDEFGHIJKLM",
                              "3D2/C",
                              "Z9/9/9/9/9/9",
                              "k1abc",
                              "VK9-X",
                              "ÄÖ"};
    // Entity ids go round 1, 2, 3, so neighbours in the list differ: "KH6" gets 2 and "KH6ABC"
    // gets 3. A look-up that mixed them up would show in the id, not just in a missing link.
    for (int i = 0; i < keys.size(); ++i)
        db->addLink(keys[i], 1 + i % 3);
    BandPlanTables &t = open();
    for (int i = 0; i < keys.size(); ++i) {
        const PrefixLink *link = t.findLink(keys[i]);
        // ASSERT, because the next check reads through the pointer.
        ASSERT_NE(link, nullptr) << keys[i].toStdString();
        EXPECT_EQ(link->entityId, 1 + i % 3) << keys[i].toStdString();
    }
    // Near misses of the keys above. "ABCDEFGHIJKM" has the twelve characters of a real key but
    // another last one, "Z9/9/9/9/9/" is a key short of its end, and "K1ABC" shows that case
    // counts, since only "k1abc" was added.
    for (const char *text : {"KH", "KH6A", "KH6ABCD", "W1AW", "ABCDEFGHIJK", "ABCDEFGHIJKM", "3D2",
                             "Z9/9/9/9/9/", "K1ABC", "KA", "H", "", "VK9"})
        EXPECT_EQ(t.findLink(QString::fromUtf8(text)), nullptr) << text;
}

// A link marked "!" counts only when its key is the whole text searched for. As a shorter leading
// part it is passed over and the search goes on.
TEST_F(ResolverTest, InactiveLinkServesTheWholeKeyOnly)
{
    db->addLink(QStringLiteral("K1"), 1);
    db->addLink(QStringLiteral("K1AB"), 2, QStringLiteral("!"));
    open();
    ShorteningSearch(tables, rec, true, CopyRules::Full, QStringLiteral("K1AB"), 4);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Bravo"));
    // "K1ABC" has no row, "K1AB" is marked and now only a part of the text, "K1A" has no row, and
    // so "K1" answers with Alpha.
    ShorteningSearch(tables, rec, true, CopyRules::Full, QStringLiteral("K1ABC"), 5);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Alpha"));
}

// A link whose entity has no row ends the search instead of falling back to a shorter key. The
// outcome keeps the two facts apart: linkTaken says a key matched, entityFound that its entity
// could be read.
TEST_F(ResolverTest, MissingEntityRecordStopsTheSearch)
{
    db->addLink(QStringLiteral("ZZ"), 1);
    // Entity 77 is not in the database. If the search went on after "ZZ9", it would reach "ZZ" and
    // wrongly report Alpha.
    db->addLink(QStringLiteral("ZZ9"), 77);
    open();
    const SearchOutcome o =
        ShorteningSearch(tables, rec, true, CopyRules::Full, QStringLiteral("ZZ9A"), 4);
    EXPECT_TRUE(o.linkTaken);
    EXPECT_FALSE(o.entityFound);
    EXPECT_TRUE(rec.QuickCountry.isEmpty());
}

TEST_F(ResolverTest, TimeOffsetIsReportedWithItsSignTurned)
{
    // Zero is reported as "-0", not "0". Code that compares or shows the offset has to expect that
    // text.
    const std::pair<double, const char *> cases[] = {{5, "-5"}, {-3.5, "3.5"}, {0, "-0"}};
    int id = 10;
    for (const auto &[stored, reported] : cases) {
        EntityFixture e;
        e.id = id;
        e.timeOffset = stored;
        db->addEntity(e);
        // Keys become "T10", "T11" and "T12", one for each entity. They have three characters,
        // which is why the search below gets three tries.
        db->addLink(QStringLiteral("T%1").arg(id), id);
        ++id;
    }
    open();
    // Both loops walk the cases in the same order, so starting again at 10 pairs each key with its
    // own expected text.
    id = 10;
    for (const auto &[stored, reported] : cases) {
        ShorteningSearch(tables, rec, true, CopyRules::Full, QStringLiteral("T%1").arg(id++), 3);
        EXPECT_EQ(rec.PrefixHoursOffset, QString::fromUtf8(reported)) << stored;
    }
}

// Copying an entity into a record that is already filled must not wipe fields for which the entity
// has nothing. A missing latitude and a DXCC number of 0 both count as nothing, while country and
// entity id are replaced.
TEST_F(ResolverTest, NullColumnsAndZeroDxccLeaveValuesAlone)
{
    EntityFixture e;
    e.id = 40;
    e.dxcc = 0;
    e.country = QStringLiteral("No number");
    db->addEntity(e);
    db->addLink(QStringLiteral("NN"), 40);
    db->addLink(QStringLiteral("AA"), 1);
    open();
    // Fills the record from Alpha first. The kept values checked below, 1 and "10", come from this
    // call.
    ShorteningSearch(tables, rec, true, CopyRules::Full, QStringLiteral("AA"), 2);
    ShorteningSearch(tables, rec, true, CopyRules::Full, QStringLiteral("NN"), 2);
    EXPECT_EQ(rec.QuickDXCCNumber, 1);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("No number"));
    EXPECT_EQ(rec.QuickLatitude, QStringLiteral("10")); // Null latitude kept the old one
    EXPECT_EQ(rec.QuickEntityID, 40);
}

// KG4 belongs to Guantanamo Bay only in calls of five characters. With four or six the prefix is
// rewritten to "W4", which has no row of its own here and is shortened to "W", the United States.
TEST_F(ResolverTest, KG4RuleDependsOnTheLengthOfTheCall)
{
    db->addLink(QStringLiteral("KG4"), 105);
    db->addLink(QStringLiteral("W"), 291);
    open();
    // The element type is spelled out because a nested braced list gives the loop nothing to
    // deduce it from.
    for (const auto &[call, country] : std::initializer_list<std::pair<const char *, const char *>>{
             {"KG4AB", "Guantanamo Bay"}, {"KG4A", "United States"}, {"KG4ABC", "United States"}}) {
        QString prefix;
        CallRecord r;
        QuickResolveEntities(tables, r, QString::fromLatin1(call), QString::fromLatin1(call),
                             prefix);
        EXPECT_EQ(r.QuickCountry, QString::fromLatin1(country)) << call;
        // The prefix went in empty. The five-character call leaves it so, and the other two bring
        // it back as "W4", which shows that the argument is output as well as input.
        EXPECT_EQ(prefix, QString::fromLatin1(strlen(call) == 5 ? "" : "W4")) << call;
    }
    // The full resolution applies the same rule to a prefix that was passed in: six characters
    // turn "KG4" into "W4".
    QString prefix = QStringLiteral("KG4");
    CallRecord r;
    ResolveEntities(tables, r, QStringLiteral("KG4ABC"), prefix);
    EXPECT_EQ(prefix, QStringLiteral("W4"));
}

// A row for prefix and call together beats the row for the prefix alone, and it is tried in both
// orders: "VP2E/K1ABC" has the prefix first, "K2ABC/VP2E" the call. Without these rows "VP2E"
// would lead to Alpha.
TEST_F(ResolverTest, CompoundKeysWinAndClearThePrefixPart)
{
    db->addLink(QStringLiteral("VP2E"), 1);
    db->addLink(QStringLiteral("K"), 291);
    db->addLink(QStringLiteral("VP2E/K1ABC"), 2);
    db->addLink(QStringLiteral("K2ABC/VP2E"), 3, QStringLiteral("!"));
    open();
    QString prefix = QStringLiteral("VP2E");
    // Mind the return values: the full resolution answers true for this hit, whereas the quick one
    // below answers false when it found an entity and true when it found none.
    EXPECT_TRUE(ResolveEntities(tables, rec, QStringLiteral("K1ABC"), prefix));
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Bravo"));
    // Emptied by the compound hit, then the call part stands in for it.
    EXPECT_EQ(prefix, QStringLiteral("K1ABC"));

    // Set again because the call above changed it. This time the hit is the row with the call
    // first; its "!" does no harm, since the key is matched as a whole.
    prefix = QStringLiteral("VP2E");
    EXPECT_FALSE(QuickResolveEntities(tables, rec, QStringLiteral("VP2E/K2ABC"),
                                      QStringLiteral("K2ABC"), prefix));
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Charlie"));
    EXPECT_EQ(rec.PrefixCountry, QStringLiteral("Charlie"));
    EXPECT_TRUE(prefix.isEmpty());
}

TEST_F(ResolverTest, WholeCallRowAnswersOnlyTheWholeCall)
{
    // "EF6" is a whole call of one entity and a prefix of another; the whole
    // call's row comes first.
    db->addLink(QStringLiteral("EF"), 1);
    db->addLink(QStringLiteral("EF6"), 2, QStringLiteral("!"));
    db->addLink(QStringLiteral("EF6"), 3);
    db->addLink(QStringLiteral("W"), 291);
    db->addLink(QStringLiteral("AF7DQ"), 105, QStringLiteral("!"));
    open();
    struct Case
    {
        // The first three are what goes in: the call as written, its call part and its prefix
        // part. The last two are the expected country and what the prefix argument holds
        // afterwards.
        const char *written, *callPart, *prefixPart, *country, *prefixAfter;
    };
    // "EF6" alone is a whole call and gives Bravo. "EF6B" only begins with it, so the marked row
    // is passed over for the ordinary "EF6" row and Charlie. In "EF6/K1ABC" the prefix part equals
    // the key but is not the whole call, so it is Charlie again and the prefix stays.
    const Case cases[] = {
        {"EF6", "EF6", "", "Bravo", ""},
        {"EF6B", "EF6B", "", "Charlie", ""},
        {"EF6/K1ABC", "K1ABC", "EF6", "Charlie", "EF6"},
        // Before the call area turns it into "W7".
        {"AF7DQ", "AF7DQ", "W7", "Guantanamo Bay", ""},
        {"AF7DQ/P", "AF7DQ", "W7", "Guantanamo Bay", ""},
        {"AF7DR", "AF7DR", "W7", "United States", "W7"},
        // A designator that leads nowhere gives the call's own prefix.
        {"EF1ABC/X", "EF1ABC", "X", "Alpha", ""},
    };
    for (const Case &c : cases) {
        // A new string for each case, because the call below may empty it.
        QString prefix = QLatin1String(c.prefixPart);
        CallRecord r;
        // False means that an entity was found. The quick and the prefix country have to agree in
        // each case.
        EXPECT_FALSE(QuickResolveEntities(tables, r, QLatin1String(c.written),
                                          QLatin1String(c.callPart), prefix))
            << c.written;
        EXPECT_EQ(r.QuickCountry, QLatin1String(c.country)) << c.written;
        EXPECT_EQ(r.PrefixCountry, QLatin1String(c.country)) << c.written;
        EXPECT_EQ(prefix, QLatin1String(c.prefixAfter)) << c.written;
    }
    // Through the full resolution too.
    QString prefix = QStringLiteral("EF6");
    ResolveEntities(tables, rec, QStringLiteral("K1ABC"), prefix);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Charlie"));
}

// A prefix of one digit stands for a call area, not for a country. The row "K1ABC/4" is there to
// prove that it is not even looked up.
TEST_F(ResolverTest, DigitPrefixBuildsNoCompoundAndSkipsThePrefixSearch)
{
    db->addLink(QStringLiteral("K1ABC/4"), 2);
    db->addLink(QStringLiteral("K"), 291);
    CountingTables counting(open());
    QString prefix = QStringLiteral("4");
    // A marker text: if the prefix search ran, it would replace this.
    rec.PrefixCountry = QStringLiteral("untouched");
    ResolveEntities(counting, rec, QStringLiteral("K1ABC"), prefix);
    EXPECT_FALSE(counting.keys.contains(QStringLiteral("K1ABC/4")));
    // The call part has taken the place of the digit, so a caller gets back a prefix it did not
    // pass in.
    EXPECT_EQ(prefix, QStringLiteral("K1ABC"));
    EXPECT_EQ(rec.PrefixCountry, QStringLiteral("untouched"));
}

TEST_F(ResolverTest, SpecialKeyCallPartLosesItsSuffixForTheTryCount)
{
    db->addLink(QStringLiteral("3Y"), 1);
    CountingTables counting(open());
    // The same text is prefix and call part, so both orders of the compound key read alike, and
    // the list below has that key twice.
    QString prefix = QStringLiteral("3Y/P");
    ResolveEntities(counting, rec, QStringLiteral("3Y/P"), prefix);
    // The two compound look-ups, then two tries.
    EXPECT_EQ(counting.keys, (QStringList{"3Y/P/3Y/P", "3Y/P/3Y/P", "3Y/P", "3Y/"}));
}

// The prefix decides over the call: "K1ZZZ" alone would lead through "K" to the United States, but
// "KH6" gives Alpha, in the quick fields and the prefix fields alike.
TEST_F(ResolverTest, FullResolutionFillsThePrefixSetSeparately)
{
    db->addLink(QStringLiteral("K"), 291);
    db->addLink(QStringLiteral("KH6"), 1);
    open();
    QString prefix = QStringLiteral("KH6");
    EXPECT_TRUE(ResolveEntities(tables, rec, QStringLiteral("K1ZZZ"), prefix));
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Alpha"));
    EXPECT_EQ(rec.PrefixCountry, QStringLiteral("Alpha"));
    // The WPX prefix is the quick check's, by the WPX rules of the call as written.
    EXPECT_TRUE(rec.PrefixWPX.isEmpty());
}

// The country comes from the prefix part while PrefixWPX comes from the call part: "KH6" with
// "K1ZZZ" gives Alpha and "K1".
TEST_F(ResolverTest, QuickResolutionWpxComesFromTheCallPart)
{
    db->addLink(QStringLiteral("K"), 291);
    db->addLink(QStringLiteral("KH6"), 1);
    db->addLink(QStringLiteral("R"), 2);
    open();
    QString prefix = QStringLiteral("KH6");
    EXPECT_FALSE(QuickResolveEntities(tables, rec, QStringLiteral("K1ZZZ"), QStringLiteral("K1ZZZ"),
                                      prefix));
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Alpha"));
    EXPECT_EQ(rec.PrefixCountry, QStringLiteral("Alpha"));
    EXPECT_EQ(rec.PrefixWPX, QStringLiteral("K1"));

    // The prefix is emptied so that the next calls resolve by the call alone. The record is kept,
    // so each check also shows that the old PrefixWPX was replaced.
    prefix.clear();
    QuickResolveEntities(tables, rec, QStringLiteral("RZZZ"), QStringLiteral("RZZZ"), prefix);
    EXPECT_EQ(rec.PrefixWPX, QStringLiteral("R"));
    // A call that ends in its only digit loses it here, "K1" to "K". DigitPrefixOf below differs:
    // it leaves "VK9" whole.
    QuickResolveEntities(tables, rec, QStringLiteral("K1"), QStringLiteral("K1"), prefix);
    EXPECT_EQ(rec.PrefixWPX, QStringLiteral("K"));
    // True, because no row fits "XXXX". PrefixWPX is cleared even so, and the "K" of the call
    // before does not linger.
    EXPECT_TRUE(
        QuickResolveEntities(tables, rec, QStringLiteral("XXXX"), QStringLiteral("XXXX"), prefix));
    EXPECT_TRUE(rec.PrefixWPX.isEmpty());
    // The digit that ends the prefix is not one at the very start: in "2E0ZZZ" the 2 is passed and
    // the 0 ends it.
    EXPECT_EQ(DigitPrefixOf(QStringLiteral("DL1ZZZ")), QStringLiteral("DL1"));
    EXPECT_EQ(DigitPrefixOf(QStringLiteral("2E0ZZZ")), QStringLiteral("2E0"));
    EXPECT_EQ(DigitPrefixOf(QStringLiteral("3D2ZZ")), QStringLiteral("3D2"));
    EXPECT_EQ(DigitPrefixOf(QStringLiteral("VK9")), QStringLiteral("VK9"));
}

TEST_F(ResolverTest, QuickCopySkipsEmptyZonesAndZeroDxcc)
{
    EntityFixture e;
    e.id = 50;
    e.dxcc = 0;
    e.cqZone = QString(QLatin1String(""));
    e.ituZone = QString(QLatin1String(""));
    e.country = QStringLiteral("Zoneless");
    db->addEntity(e);
    db->addLink(QStringLiteral("ZL"), 50);
    db->addLink(QStringLiteral("AA"), 1);
    open();
    QString prefix;
    // Runs first to fill the record from Alpha. Both values checked at the end are from here: zone
    // "14", which the fixture supplies since SetUp names none, and DXCC number 1.
    QuickResolveEntities(tables, rec, QStringLiteral("AA1"), QStringLiteral("AA1"), prefix);
    QuickResolveEntities(tables, rec, QStringLiteral("ZL1"), QStringLiteral("ZL1"), prefix);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Zoneless"));
    EXPECT_EQ(rec.QuickCQZone, QStringLiteral("14"));
    EXPECT_EQ(rec.QuickDXCCNumber, 1);
}

TEST_F(ResolverTest, FillFromPrefixDataNotesMissingCoordinates)
{
    db->addLink(QStringLiteral("VE"), 1);
    db->addLink(QStringLiteral("K"), 291);
    open();
    // "VE3" has no row and is shortened to "VE". The row for "K" would give the United States if
    // the call were asked before the prefix.
    QString prefix = QStringLiteral("VE3");
    // The answer is 0 when prefix data was found and 1 when it was not, as the last part of this
    // test shows.
    EXPECT_EQ(FillFromPrefixData(tables, rec, QStringLiteral("K1ABC"), prefix), 0);
    // The note appears because the record had no coordinates of its own. They are then filled from
    // the entity, which is why the latitude reads "10" although the text says that none were
    // found.
    EXPECT_EQ(rec.DataStatus, QStringLiteral(" Coordinates not found so all calculations based "
                                             "on location are approximate."));
    EXPECT_EQ(rec.DXLatitude, QStringLiteral("10"));
    EXPECT_EQ(rec.Country, QStringLiteral("Alpha"));
    EXPECT_EQ(rec.DXCCNumber, 1);
    EXPECT_EQ(rec.HoursOffset, QStringLiteral("-0"));

    // Values already in the record win: its coordinates and country stay, and with coordinates
    // present no note is added.
    CallRecord withCallbook;
    withCallbook.DXLatitude = QStringLiteral("45");
    withCallbook.DXLongitude = QStringLiteral("-70");
    withCallbook.Country = QStringLiteral("From callbook");
    prefix = QStringLiteral("VE3");
    FillFromPrefixData(tables, withCallbook, QStringLiteral("K1ABC"), prefix);
    EXPECT_TRUE(withCallbook.DataStatus.isEmpty());
    EXPECT_EQ(withCallbook.DXLatitude, QStringLiteral("45"));
    EXPECT_EQ(withCallbook.Country, QStringLiteral("From callbook"));

    // Neither "XX" nor "QQ1ABC" leads to a row. The quick fields then get placeholders, a single
    // space for the country and "0" for the latitude, so testing the country for emptiness would
    // not notice the failure.
    CallRecord none;
    prefix = QStringLiteral("XX");
    EXPECT_EQ(FillFromPrefixData(tables, none, QStringLiteral("QQ1ABC"), prefix), 1);
    EXPECT_EQ(none.QuickCountry, QStringLiteral(" "));
    EXPECT_EQ(none.QuickLatitude, QStringLiteral("0"));
}

// One prefix, two entities over time: "PJ2" now leads to 61, which begins on 10/10/2010, and a
// retired row leads to 60 for earlier dates. "PJ9" still leads to 60, which ended on 10/9/2010.
// The answer is the entity id valid at the date, or 0.
TEST_F(ResolverTest, RetiredLinksAndEntityDates)
{
    EntityFixture old;
    old.id = 60;
    old.dxcc = 60;
    old.country = QStringLiteral("Netherlands Antilles");
    old.endDate = QStringLiteral("10/9/2010");
    db->addEntity(old);
    EntityFixture fresh;
    fresh.id = 61;
    fresh.dxcc = 61;
    fresh.country = QStringLiteral("Curacao");
    fresh.beginDate = QStringLiteral("10/10/2010");
    db->addEntity(fresh);
    db->addLink(QStringLiteral("PJ2"), 61);
    db->addLink(QStringLiteral("PJ9"), 60);
    // The retired row serves dates before 2010 starts: 12/31/2009 gives 60, but 1/1/2010 does not.
    db->addRetired(QStringLiteral("PJ2"), 60, QStringLiteral("2010"));
    open();

    // The quick resolution runs first and fills the record that the look-up by date then receives.
    // Both are new for each check, so no answer leans on the one before.
    const auto byDate = [&](const char *call, const char *date) {
        QString prefix;
        CallRecord r;
        QuickResolveEntities(tables, r, QString::fromLatin1(call), QString::fromLatin1(call),
                             prefix);
        return LookupPrefixLinkByDate(tables, r, QString::fromLatin1(call),
                                      QString::fromLatin1(date));
    };
    // No date at all gives 0, unlike a date that is there but unreadable, which gives 60 further
    // down.
    EXPECT_EQ(byDate("PJ2T", ""), 0);
    EXPECT_EQ(byDate("PJ2T", "12/31/2009"), 60);
    EXPECT_EQ(byDate("PJ2T", "2009-12-31"), 60);
    EXPECT_EQ(byDate("PJ2T", "1/1/2010"), 0); // before Curacao began
    // The gap: too late for the retired row and one day too early for entity 61.
    EXPECT_EQ(byDate("PJ2T", "10/9/2010"), 0);
    EXPECT_EQ(byDate("PJ2T", "10/10/2010"), 61);
    // Stored contact times: ISO with a zone.
    EXPECT_EQ(byDate("PJ2T", "2009-12-31T23:59:59Z"), 60);
    EXPECT_EQ(byDate("PJ2T", "2010-10-10T12:00:00Z"), 61);
    EXPECT_EQ(byDate("PJ9B", "2010-10-10T01:38:11Z"), 0);
    // The end date counts as midnight at the start of that day. 10/9/2010 without a time is just
    // in, while noon of the same day is already past it.
    EXPECT_EQ(byDate("PJ9B", "10/9/2010"), 60);
    EXPECT_EQ(byDate("PJ9B", "10/9/2010 12:00"), 0);
    EXPECT_EQ(byDate("PJ9B", "10/10/2010"), 0);
    // A date that cannot be read lies before every date.
    EXPECT_EQ(byDate("PJ2T", "garbage"), 60);
    EXPECT_EQ(byDate("PJ9B", "garbage"), 60);
}

// The forms dates come in, the common ones read without the time zone's help.
TEST(EntityDate, ReadsEveryFormTheTablesAndTheLogsUse)
{
    // The expected scale is seconds, counted from Julian day 0. toJulianDay() returns 64 bits,
    // which the product needs: a day in 2010 comes to about 212 thousand million seconds.
    const auto day = [](int y, int m, int d) { return QDate(y, m, d).toJulianDay() * 86400; };
    // Slashed dates are month first. An offset is taken off to reach UTC, so 01:38:11+02:00 is
    // 23:38:11 of the day before and 23:00-0130 is 00:30 of the next day. Fractions of a second
    // are dropped, and spaces around the text are ignored.
    const std::pair<const char *, qint64> readable[] = {
        {"1/1/1994", day(1994, 1, 1)},
        {"12/31/2010", day(2010, 12, 31)},
        {"2010-10-10", day(2010, 10, 10)},
        {"20101010", day(2010, 10, 10)},
        {"2024-01-15 12:30:15", day(2024, 1, 15) + 12 * 3600 + 30 * 60 + 15},
        {"2024-01-15T09:05:00", day(2024, 1, 15) + 9 * 3600 + 5 * 60},
        // The form every stored contact time takes.
        {"2015-01-01T01:38:11Z", day(2015, 1, 1) + 1 * 3600 + 38 * 60 + 11},
        {"2015-01-01 01:38:11Z", day(2015, 1, 1) + 1 * 3600 + 38 * 60 + 11},
        {"2015-01-01T01:38Z", day(2015, 1, 1) + 1 * 3600 + 38 * 60},
        {"2015-01-01T01:38:11.250Z", day(2015, 1, 1) + 1 * 3600 + 38 * 60 + 11},
        {"2015-01-01T01:38:11+02:00", day(2014, 12, 31) + 23 * 3600 + 38 * 60 + 11},
        {"2015-01-01T23:00:00-0130", day(2015, 1, 2) + 30 * 60},
        {"1/5/2021 9:30", day(2021, 1, 5) + 9 * 3600 + 30 * 60},
        {"10/10/2010 1:30 PM", day(2010, 10, 10) + 13 * 3600 + 30 * 60},
        {"5 Jan 2021", day(2021, 1, 5)},
        {" 2010-10-10 ", day(2010, 10, 10)},
    };
    for (const auto &[text, seconds] : readable) {
        qint64 v = 0;
        EXPECT_TRUE(ReadEntityDate(QString::fromLatin1(text), &v)) << text;
        EXPECT_EQ(v, seconds) << text;
    }
    // Must be refused rather than bent into shape: 30 February does not roll over into March,
    // "13/1/2010" is not read again as day first, and an offset of one digit or letters after the
    // Z spoil the whole text.
    for (const char *text :
         {"", "2010-13-01", "2010-02-30", "13/1/2010", "2024-01-15 25:00", "yesterday", "2010/10",
          "2015-01-01T01:38:11ZZ", "2015-01-01T01:38:11X", "2015-01-01T01:38:11+2"}) {
        qint64 v = 0;
        EXPECT_FALSE(ReadEntityDate(QString::fromLatin1(text), &v)) << text;
    }
}

TEST_F(ResolverTest, AmbiguousPrefixes)
{
    // Each case is the prefix part, the call as written and the expected count, 0 meaning not
    // ambiguous. "HK0" gives 0 but "HK0/A" gives 2, and the prefix may stand on either side of the
    // call. A final "/R" settles "3D2", though only in capitals: the lower-case call still answers
    // 3.
    const std::tuple<const char *, const char *, int> cases[] = {
        {"3D2", "3D2/K1ZZZ", 3},   {"3D2/R", "3D2/K1ZZZ/R", 0}, {"3D2/R", "3d2/k1zzz/r", 3},
        {"FR", "FR/F6ZZZ", 4},     {"FO", "FO/K1ZZZ/M", 0},     {"HK0", "HK0/K1ZZZ", 0},
        {"VK0", "VK0/K1ZZZ", 2},   {"", "DL1ZZZ", 0},           {"VP8", "K1ZZZ/VP8", 5},
        {"CE0Y", "CE0Y/K1ZZZ", 0}, {"ZK1", "ZK1/K1ZZZ", 2},     {"JD1", "JD1/K1ZZZ", 0},
        {"3Y", "3Y/K1ZZZ", 2},     {"HK0/A", "HK0/A/K1ZZZ", 2}, {"K1ZZZ", "K1ZZZ", 0},
    };
    for (const auto &[prefix, call, answer] : cases)
        EXPECT_EQ(AmbiguousPrefixCount(QString::fromLatin1(prefix), QString::fromLatin1(call)),
                  answer)
            << call;
}

TEST_F(ResolverTest, CacheSeesWritesOfAnotherConnection)
{
    db->addLink(QStringLiteral("DL"), 1);
    open();
    QString prefix;
    QuickResolveEntities(tables, rec, QStringLiteral("DL1ABC"), QStringLiteral("DL1ABC"), prefix);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Alpha"));

    // Both writes go through the fixture's own connection, behind the back of the cache that the
    // first resolution filled. One changes where the link leads and the other the entity's name,
    // so both kinds of cached row have to be dropped.
    db->exec(QStringLiteral("UPDATE plink SET plink = 2 WHERE prefix = 'DL'"));
    db->exec(QStringLiteral("UPDATE prefixes SET Country = 'Bravo renamed' WHERE ID = 2"));
    // The writes are looked for here; the test relies on this call before it resolves again.
    tables.refresh();
    QuickResolveEntities(tables, rec, QStringLiteral("DL1ABC"), QStringLiteral("DL1ABC"), prefix);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Bravo renamed"));

    // NoRow tells a prefix that is not in the table from one that was marked.
    EXPECT_EQ(tables.markInactive(QStringLiteral("DL")), BandPlanTables::MarkResult::Marked);
    EXPECT_EQ(tables.markInactive(QStringLiteral("XX")), BandPlanTables::MarkResult::NoRow);
    // Read again without a refresh(): the tables' own write has to show in the cache at once.
    const PrefixLink *link = tables.findLink(QStringLiteral("DL"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->inactive);
}

TEST_F(ResolverTest, CacheSeesWritesInWriteAheadLogMode)
{
    // In this mode SQLite appends commits to a separate log file and may leave the main file as it
    // was, so watching the main file alone would miss the update below. The mode is set before the
    // tables open the file.
    db->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    db->addLink(QStringLiteral("DL"), 1);
    open();
    QString prefix;
    QuickResolveEntities(tables, rec, QStringLiteral("DL1ABC"), QStringLiteral("DL1ABC"), prefix);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Alpha"));
    db->exec(QStringLiteral("UPDATE plink SET plink = 3 WHERE prefix = 'DL'"));
    tables.refresh();
    QuickResolveEntities(tables, rec, QStringLiteral("DL1ABC"), QStringLiteral("DL1ABC"), prefix);
    EXPECT_EQ(rec.QuickCountry, QStringLiteral("Charlie"));
}

TEST_F(ResolverTest, UnreadableTablesFindNothing)
{
    // A failed open leaves an object that can still be asked. Resolving with it finds nothing and
    // answers true, as for an unknown call.
    BandPlanTables missing;
    EXPECT_FALSE(missing.open(tmp.file(QStringLiteral("nothing.db"))));
    QString prefix;
    EXPECT_TRUE(QuickResolveEntities(missing, rec, QStringLiteral("DL1ABC"),
                                     QStringLiteral("DL1ABC"), prefix));
    // The file exists but lacks the header of an SQLite database, so open() has to notice it by
    // reading and not just by looking for the file.
    tmp.writeFile(QStringLiteral("garbage.db"), QByteArray(4096, 'x'));
    BandPlanTables garbage;
    EXPECT_FALSE(garbage.open(tmp.file(QStringLiteral("garbage.db"))));
    EXPECT_TRUE(QuickResolveEntities(garbage, rec, QStringLiteral("DL1ABC"),
                                     QStringLiteral("DL1ABC"), prefix));
}

} // namespace
