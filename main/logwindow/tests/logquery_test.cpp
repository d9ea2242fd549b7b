/*
 * Checks the path from a user's choices to the rows in the grid. QueryInputs go through
 * BuildLogQuery, and the result is run in full by Ids() or read in windows by LogGridModel; both
 * must give the same contacts in the same order. Further tests cover the text forms around it:
 * stored sort orders, call variants, award filters and cell texts. The last one follows
 * NextQueryRequest, which gathers conditions and an award cell for one query and then lets them
 * go.
 */
#include "gridfixture.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/grid/nextqueryrequest.h"

#include <QRandomGenerator>

using namespace velorin;
using namespace velorin::testing;

namespace {

// Holds a small logbook whose contacts are named by id in the expectations. Ids follow the order
// of the add() calls, so put a new contact at the end, and check each case whose filter it may
// meet.
class QueryFormTest : public LogbookTest
{
protected:
    void SetUp() override
    {
        // Must run first, as add() and Columns(path) work on the logbook of the base class.
        LogbookTest::SetUp();
        // ids 1..14, in this order
        add({"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "N", "N"});
        add({"K1ABC/P", "Main", "2024-01-02T10:00:00Z", "40M", "USB"});
        add({"K1ABC/QRP", "Main", "2024-01-03T10:00:00Z", "20M", "CW"});
        add({"K1ABC/M", "Other", "2024-01-04T10:00:00Z"});
        // Band and mode are left to the defaults of add(). The mode and band case expects this
        // contact, id 5, under 20M and CW, so changing those defaults changes the results.
        add({"K1ABC/MM", "Main", "2024-01-05T10:00:00Z"});
        add({"W1AW", "Main", "2024-01-06T10:00:00Z", "20M", "CW", "CT", 291, "Y", "Y"});
        // The W1* case lists ids 6 and 8 but not this one, id 7, although its call starts with W1
        // as well.
        add({"W1ZZZZ", "Main", "2024-01-07T10:00:00Z", "20M", "CW", "", 291, "Y", "N"});
        add({"W1XYZ", "Main", "2024-01-08T10:00:00Z", "40M", "CW", "", 291, "Y", ""});
        add({"K1ABC", "Joe's Log", "2024-01-09T10:00:00Z"});
        add({"G4ABC", "Main", "2024-01-10T10:00:00Z", "20M", "USB", "MA", 223, "Y", "N"});
        add({"DL1ABC", "main", "2024-01-11T10:00:00Z", "15M", "SSB", "", 230});
        // Entered twelfth but the earliest by time, so it shows whether a result is sorted by
        // start time or by id. Its percent sign serves the filter case below.
        add({"K1%BC", "Main", "2023-12-31T10:00:00Z", "", "", "", 0, "", "", 0});
        add({"K1A_C", "Other", "2024-01-12T10:00:00Z"});
        // An import may keep a call, mode and band as the file wrote them.
        add({"k1abc/p", "Main", "2024-01-13T10:00:00Z", "20m", "cw"});
        columns = Columns(path);
    }
    QStringList columns;
};

TEST_F(QueryFormTest, FormsSelectTheExpectedContacts)
{
    using Op = QueryCondition::Op;
    struct Case
    {
        const char *name;
        std::function<void(QueryInputs &)> set;
        // Compared as a list, so the order of the contacts is tested along with the choice.
        QList<qint64> ids;
        QueryForm form;
    };
    // The Main log by start time, which puts id 12 first. Id 11 belongs to it although its log is
    // stored as "main", since log names match regardless of case; ids 4, 9 and 13 lie in other
    // logs.
    const QList<qint64> mainLog{12, 1, 2, 3, 5, 6, 7, 8, 10, 11, 14};
    const QList<Case> cases{
        {"call", [](QueryInputs &in) { in.call = "K1ABC"; }, {1, 2, 3, 14}, QueryForm::Call},
        {"/QRP variant",
         [](QueryInputs &in) { in.call = "K1ABC/QRP"; },
         {1, 2, 3, 14},
         QueryForm::Call},
        {"/P variant",
         [](QueryInputs &in) { in.call = "K1ABC/P"; },
         {1, 2, 3, 14},
         QueryForm::Call},
        {"/MM is its own call",
         [](QueryInputs &in) { in.call = "K1ABC/MM"; },
         {5},
         QueryForm::Call},
        {"another log",
         [](QueryInputs &in) {
             in.call = "K1ABC";
             // Id 4 is stored as K1ABC/M, so the bare call finds it as a variant once the log is
             // right.
             in.logName = "Other";
         },
         {4},
         QueryForm::Call},
        {"log name with a quote",
         [](QueryInputs &in) {
             in.call = "K1ABC";
             // The apostrophe has to reach the database as part of the name; placed bare in the
             // SQL text it would end the string.
             in.logName = "Joe's Log";
         },
         {9},
         QueryForm::Call},
        {"empty call", [](QueryInputs &in) { in.call = ""; }, {}, QueryForm::Call},
        {"wildcard", [](QueryInputs &in) { in.call = "W1*"; }, {6, 8}, QueryForm::Wildcard},
        {"star alone", [](QueryInputs &in) { in.call = "*"; }, mainLog, QueryForm::Wildcard},
        {"all contacts", [](QueryInputs &in) { in.allContacts = true; }, mainLog,
         QueryForm::AllContacts},
        {"all logs",
         [](QueryInputs &in) {
             in.call = "K1ABC";
             in.allLogs = true;
             // All logs means the logs named here: id 9 is K1ABC too, but Joe's Log is not in the
             // list and it stays out.
             in.allLogNames = {"Main", "Other"};
         },
         {1, 2, 3, 4, 14},
         QueryForm::Call},
        {"mode and band",
         [](QueryInputs &in) {
             in.allContacts = true;
             in.modeBandOnly = true;
             in.modeBox = "CW";
             // Id 14 is stored as 20m and cw and is still expected. Id 8 drops out for its 40M
             // band, id 10 for its USB mode.
             in.bandBox = "20M";
         },
         {1, 3, 5, 6, 7, 14},
         QueryForm::AllContacts},
        {"award tokens",
         [](QueryInputs &in) {
             in.allContacts = true;
             in.hasAwardFilter = true;
             in.award = ParseAwardFilter("20m,phone,ma");
             // Set after ParseAwardFilter, whose result replaces the whole award. Id 10 alone fits
             // all three tokens: 20M, a phone mode and the state MA; id 2 is USB as well, but on
             // 40M.
             in.award.groups.phone.shorts = {"USB", "LSB", "SSB"};
         },
         {10},
         QueryForm::AllContacts},
        {"award mixed: every band, the counted mode groups",
         [](QueryInputs &in) {
             in.allContacts = true;
             in.hasAwardFilter = true;
             in.award = ParseAwardFilter("mixed,mixed");
             in.award.groups.cw.names = {"CW"};
             // Mixed lifts the band limit but still asks for a listed mode. Id 12 has no mode and
             // drops out, and so does id 14: its "cw" does not count here, though the mode and
             // band case accepts it.
             in.award.groups.phone.names = {"USB", "SSB"};
         },
         {1, 2, 3, 5, 6, 7, 8, 10, 11},
         QueryForm::AllContacts},
        {"award cell received",
         [](QueryInputs &in) {
             in.awardQuery = true;
             in.awardDxcc = 291;
             // Of the Main contacts with entity 291, id 6 is the one with Y for received.
             in.awardQslFilter = 3;
         },
         {6},
         QueryForm::AwardCell},
        {"award cell sent not received",
         [](QueryInputs &in) {
             in.awardQuery = true;
             in.awardDxcc = 291;
             // Wants sent but not received. Id 7 has N and id 8 an empty value, and both count as
             // not received; id 1 was not sent, and id 10 has another entity.
             in.awardQslFilter = 2;
         },
         {7, 8},
         QueryForm::AwardCell},
        {"filter with %",
         [](QueryInputs &in) {
             in.call = "*";
             in.allLogs = true;
             in.allLogNames = {"Main", "Other"};
             // In a LIKE pattern a bare % matches any text, so without escaping this would return
             // each contact of both logs instead of id 12.
             in.filter = {{"call", Op::Contains, {"%"}}};
         },
         {12},
         QueryForm::Wildcard},
        {"filter with _",
         [](QueryInputs &in) {
             in.call = "*";
             in.allLogs = true;
             in.allLogNames = {"Main", "Other"};
             // A bare _ matches any single character in LIKE, so it needs the same escaping. Id 13
             // is in Other, hence the search over two logs.
             in.filter = {{"call", Op::Contains, {"_"}}};
         },
         {13},
         QueryForm::Wildcard},
        {"filter with a quote",
         [](QueryInputs &in) {
             in.call = "*";
             in.filter = {{"log_name", Op::Equal, {"Joe's Log"}}};
             // Lifts the limit to Main, which is set before each case; together with a filter on
             // Joe's Log it would leave no rows.
             in.logName = "";
         },
         {9},
         QueryForm::Wildcard},
        {"unknown filter column dropped",
         [](QueryInputs &in) {
             in.call = "*";
             // A column name cannot be bound like a value, so it is checked against the columns of
             // the table. The condition is dropped and the rest of the query runs, which gives the
             // whole Main log.
             in.filter = {{"call; DROP TABLE MainLog", Op::Equal, {"x"}}};
         },
         mainLog, QueryForm::Wildcard},
        {"qsl filter",
         [](QueryInputs &in) {
             in.call = "*";
             // IsEmpty takes no value. Ids 6, 7 and 10 are sent too but hold Y or N for received,
             // which leaves id 8.
             in.filter = {{"qsl_sent", Op::Equal, {"Y"}}, {"qsl_received", Op::IsEmpty, {}}};
         },
         {8},
         QueryForm::Wildcard},
    };
    for (const Case &c : cases) {
        QueryInputs in;
        // Set before the case runs, so that a case can override it.
        in.logName = "Main";
        c.set(in);
        const BuiltQuery b = BuildLogQuery(in, columns);
        EXPECT_EQ(b.form, c.form) << c.name;
        EXPECT_EQ(Ids(path, b), c.ids) << c.name;
    }
    // After all cases, the one with DROP TABLE included, the table is still there with its 14
    // contacts.
    EXPECT_EQ(Count(path, "SELECT COUNT(*) FROM MainLog"), 14);
}

TEST_F(QueryFormTest, SelectedContactsComeFromLogTemp)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    // SELECT * copies by position, so this relies on LogTemp having the columns of MainLog in the
    // same order.
    ASSERT_TRUE(q.exec("INSERT INTO LogTemp SELECT * FROM MainLog WHERE id IN (6, 1)"));
    QueryInputs in;
    in.logName = "Main";
    in.allContacts = true;
    in.useSelected = true;
    // Ids 6 and 1 come back as 1 and 6, by start time, and the other Main contacts stay out
    // although allContacts is set.
    EXPECT_EQ(Ids(path, BuildLogQuery(in, columns)), (QList<qint64>{1, 6}));
}

TEST(SortOrderText, StoredOrderIsReadBackIntoKnownColumnsOnly)
{
    const QStringList cols{"id", "call", "mode", "cqzone", "time_start", "image"};
    using K = SortKey::Kind;
    using D = SortKey::Dir;
    // A text is taken whole or not at all: "mainlog.call, (select 1)" gives an empty order, not a
    // sort by call. A repeated column keeps its first direction, and the kind comes out as numeric
    // for cqzone and length for image.
    const struct
    {
        const char *stored;
        SortOrder order;
    } cases[] = {
        {" order by mainlog.call", {{"call"}}},
        {" order by mainlog.call DESC", {{"call", K::Plain, D::Desc}}},
        {"order by (mainlog.cqzone) ASC", {{"cqzone", K::Numeric, D::Asc}}},
        {"order by mainlog.time_start DESC", {{"time_start", K::Plain, D::Desc}}},
        {"ORDER BY MainLog.Call asc, mainlog.mode", {{"call", K::Plain, D::Asc}, {"mode"}}},
        {"order by mainlog.call DESC, mainlog.call, mainlog.mode",
         {{"call", K::Plain, D::Desc}, {"mode"}}},
        {"order by len(mainlog.image)", {{"image", K::Length}}},
        {"", {}},
        {"order by nosuch", {}},
        {"order by mainlog.call; DROP TABLE MainLog", {}},
        {"order by mainlog.call, (select 1)", {}},
        {"order by random()", {}},
        {"where 1=1 order by mainlog.call", {}},
    };
    for (const auto &c : cases) {
        const SortOrder o = ParseSortOrder(QString::fromUtf8(c.stored), cols);
        EXPECT_EQ(o, c.order) << c.stored;
        // Writing the parsed order out and reading it again must change nothing, also for the
        // empty order of a refused text.
        EXPECT_EQ(ParseSortOrder(SortOrderText(o), cols), o) << c.stored;
    }
}

TEST(CallVariants, SuffixesAreStrippedOnlyAtTheEnd)
{
    // The bare call comes first, then the three suffixes in fixed order, whichever of them was
    // given.
    EXPECT_EQ(CallVariants("K1ABC/QRP"), (QStringList{"K1ABC", "K1ABC/P", "K1ABC/M", "K1ABC/QRP"}));
    // /MM must not be read as /M with something before it, so the call stays its own base.
    EXPECT_EQ(CallVariants("K1ABC/MM").first(), "K1ABC/MM");
    EXPECT_EQ(CallVariants("VP2/K1ABC/P").first(), "VP2/K1ABC");
    // A "/P" or "/M" inside the call stays.
    const struct
    {
        // One suffix goes at most: K1ABC/M/QRP loses /QRP and keeps /M, so its variants start with
        // K1ABC/M and K1ABC/M/P.
        const char *call, *base;
    } cases[] = {{"F/PA3ABC/P", "F/PA3ABC"}, {"EA8/M0ABC/M", "EA8/M0ABC"},
                 {"W1/PY2XX/P", "W1/PY2XX"}, {"F/PA3ABC", "F/PA3ABC"},
                 {"EA8/M0ABC", "EA8/M0ABC"}, {"K1ABC/M/QRP", "K1ABC/M"}};
    for (const auto &c : cases)
        EXPECT_EQ(CallVariants(c.call),
                  (QStringList{c.base, QString(c.base) + "/P", QString(c.base) + "/M",
                               QString(c.base) + "/QRP"}))
            << c.call;
}

// Positions by query agree with the order the database gives, for orders
// with NULLs, ties and both directions, across windows read from either end.
TEST_F(LogbookTest, PositionsAndWindowsFollowTheDatabaseOrder)
{
    // Five bands against four modes repeat as a pair after 20 contacts, so the columns do not run
    // in step.
    const char *bands[] = {"20M", "", "40M", "160M", "20M"};
    const char *modes[] = {"CW", "USB", "", "FT8"};
    // The fixed seed gives the same contacts in each run, so a failing row can be found again.
    QRandomGenerator rng(7);
    QList<QByteArray> keep;
    {
        for (int i = 0; i < 700; ++i) {
            // Each contact adds two entries to keep, this number and then its time, so the time of
            // contact i is at 2 * i + 1, entry 7 for contact 3.
            keep << QByteArray::number(1000 + rng.bounded(40));
            keep << QStringLiteral("2024-02-%1T%2:00:00Z")
                        .arg(1 + rng.bounded(20), 2, 10, QLatin1Char('0'))
                        .arg(rng.bounded(24), 2, 10, QLatin1Char('0'))
                        .toUtf8();
        }
        DbConnection c(path);
        c.db().transaction();
        for (int i = 0; i < 700; ++i) {
            QSqlQuery q(c.db());
            q.prepare("INSERT INTO MainLog (call, log_name, time_start, band, mode, cqzone) "
                      "VALUES (?, 'Main', ?, ?, ?, ?)");
            // 30 calls over 700 contacts force many ties, which the order must settle the same way
            // in each query, or windows would not fit together.
            q.addBindValue(QString("K%1").arg(rng.bounded(30)));
            // Each fiftieth contact has no start time, 14 in all; below, each seventh has no zone.
            q.addBindValue(i % 50 == 0 ? QVariant() : QVariant(QString(keep.at(2 * i + 1))));
            q.addBindValue(Nullable(bands[i % 5]));
            q.addBindValue(Nullable(modes[i % 4]));
            q.addBindValue(i % 7 == 0 ? QVariant() : QVariant(QString::number(rng.bounded(40))));
            ASSERT_TRUE(q.exec());
        }
        // Has to come before the model reads by path, since another connection does not see
        // uncommitted rows.
        c.db().commit();
    }
    using K = SortKey::Kind;
    using D = SortKey::Dir;
    const QList<SortOrder> orders{
        {},
        {{"band", K::Plain, D::Desc}},
        {{"mode"}, {"time_start", K::Plain, D::Desc}},
        {{"cqzone", K::Numeric, D::Asc}},
        {{"call", K::Plain, D::Desc}, {"band", K::Numeric}},
    };
    const QStringList cols = Columns(path);
    for (const SortOrder &o : orders) {
        QueryInputs in;
        in.logName = "Main";
        in.allContacts = true;
        in.order = o;
        const BuiltQuery b = BuildLogQuery(in, cols);
        const QList<qint64> expected = Ids(path, b);
        // Stops here on a short result, because the loops below index all 700 rows.
        ASSERT_EQ(expected.size(), 700);
        LogGridModel m;
        ASSERT_TRUE(m.setQuery(path, b));
        ASSERT_EQ(m.rowCount(), 700);
        for (int row = 0; row < 700; ++row)
            ASSERT_EQ(m.idAt(row), expected.at(row)) << SortOrderText(o).toStdString() << row;
        // One value lies above the 700 rows and one below, and rowOfId must give the same position
        // with both.
        for (int probe : {50000, 100})
            for (int row = 0; row < 700; row += 13) {
                m.positionProbe = probe;
                ASSERT_EQ(m.rowOfId(expected.at(row)), row) << SortOrderText(o).toStdString();
            }
        // Memory follows what is held, not the result.
        EXPECT_LE(m.heldRows(), LogGridModel::HeldWindows * LogGridModel::WindowRows);
        // An id that is not in the result gives -1.
        EXPECT_EQ(m.rowOfId(999999), -1);
    }
}

TEST(GridCell, BadRowsShowWhatTheyCan)
{
    GridDisplay d;
    const QVariantMap nulls;
    // A contact with no values must give empty texts; Photo is the one column allowed to show
    // something.
    for (const GridColumn &c : DefaultGridColumns())
        EXPECT_TRUE(GridCellText(c, nulls, d) == QString() || c.caption == "Photo")
            << c.caption.toStdString();
    const QVariantMap bad{{"time_start", "yesterday"},
                          {"rx_frequency", "14.0x5"},
                          {"image", QString(300, 'x')},
                          {"time_end", QVariant()}};
    // The field is empty here, so the caption picks the value: Date reads time_start. A time that
    // cannot be read shows as nothing, while a bad frequency below is shown as stored.
    EXPECT_EQ(GridCellText({"Date", ""}, bad, d), "");
    EXPECT_EQ(GridCellText({"Frequency R", "rx_frequency"}, bad, d), "14.0x5");
    EXPECT_EQ(GridCellText({"Photo", ""}, bad, d), "-1");
    EXPECT_EQ(GridCellText({"Time End", ""}, bad, d), "");
    // The stored frequency is in steps of 10 Hz: 1402500 is 14.025 MHz, shown with five decimals
    // in style 1.
    const QVariantMap good{{"time_start", "2024-03-02T02:30:00Z"}, {"rx_frequency", 1402500}};
    d.useLocalTime = true;
    // 02:30 less 7 hours is 19:30 on the day before, so the shift has to wrap past midnight.
    d.utcOffsetHours = -7;
    EXPECT_EQ(GridCellText({"Time", ""}, good, d), "1930");
    d.useLocalTime = false;
    EXPECT_EQ(GridCellText({"Time", ""}, good, d), "0230");
    d.frequencyStyle = 1;
    EXPECT_EQ(GridCellText({"Frequency R", "rx_frequency"}, good, d), "14.02500");
}

} // namespace

TEST(AwardFilterText, BandsAboveTwoMetresAndTheState)
{
    EXPECT_EQ(ParseAwardFilter(QStringLiteral(".7M,,tx")).bandCondition, QStringLiteral(".7M"));
    EXPECT_EQ(ParseAwardFilter(QStringLiteral("1.25M,CW,TX")).bandCondition,
              QStringLiteral("1.25M"));
    EXPECT_EQ(ParseAwardFilter(QStringLiteral("1.25M,CW,TX")).modeGroup, QStringLiteral("CW"));
    EXPECT_EQ(ParseAwardFilter(QStringLiteral(".7M,,tx")).state, QStringLiteral("TX"));
    // An M without a number is no band, so the band condition stays empty.
    EXPECT_EQ(ParseAwardFilter(QStringLiteral("M,RTTY,ME")).bandCondition, QString());
}

// A whole log counts the same whether it is most of the logbook or a small
// part of it, with other logs above and below it, names in other case, empty
// and missing log names beside it.
TEST_F(LogbookTest, AWholeLogCountsItsOwnContactsWhateverItsShare)
{
    {
        DbConnection c(path);
        c.db().transaction();
        QSqlQuery q(c.db());
        q.prepare("INSERT INTO MainLog (call, log_name, time_start) VALUES ('K1A', ?, "
                  "'2024-01-01T00:00:00Z')");
        // Main, MAIN and main make one log of 300 + 20 + 5 = 325 contacts out of 391. Mainz begins
        // with the same letters and must not be counted with it.
        const struct
        {
            QVariant name;
            int rows;
        } logs[] = {{"Main", 300}, {"MAIN", 20}, {"main", 5},     {"Contest", 40},
                    {"Zulu", 12},  {"", 3},      {QVariant(), 4}, {"Mainz", 7}};
        for (const auto &l : logs)
            for (int i = 0; i < l.rows; ++i) {
                // The prepared insert is used again; after exec() the next addBindValue starts at
                // the first placeholder.
                q.addBindValue(l.name);
                ASSERT_TRUE(q.exec());
            }
        c.db().commit();
    }
    const QStringList cols = Columns(path);
    const struct
    {
        const char *log;
        int rows;
    } cases[] = {{"Main", 325}, {"contest", 40}, {"Zulu", 12}, {"Mainz", 7}, {"Nowhere", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.log);
        QueryInputs in;
        in.logName = QString::fromLatin1(c.log);
        in.allContacts = true;
        LogGridModel m;
        // A log without contacts, as Nowhere, is still a valid query and gives zero rows.
        ASSERT_TRUE(m.setQuery(path, BuildLogQuery(in, cols)));
        EXPECT_EQ(m.rowCount(), c.rows);
        EXPECT_EQ(Ids(path, BuildLogQuery(in, cols)).size(), c.rows);
    }
}

TEST(NextQueryRequestTest, ConditionsAndTheAwardCellLastOneQuery)
{
    NextQueryRequest r;
    const QueryCondition call{
        QStringLiteral("call"), QueryCondition::Op::EqualIgnoringCase, {QStringLiteral("K1ABC")}};
    r.setFilter({call});
    // The same condition a second time is kept, not merged, so the filter holds two.
    r.addCondition(call);
    r.setAward(230, 3, QStringLiteral("20M,CW,TX"));
    EXPECT_TRUE(r.awardWaiting());
    QueryInputs in;
    // Filling copies the request without using it up: the award can still be taken afterwards, and
    // the filter stays until used() is called.
    r.fill(in, QStringLiteral(GENERATED_BANDPLAN));
    EXPECT_EQ(in.filter.size(), 2);
    EXPECT_TRUE(in.awardQuery);
    EXPECT_EQ(in.awardDxcc, 230);
    EXPECT_EQ(in.awardQslFilter, 3);
    EXPECT_TRUE(in.hasAwardFilter);
    EXPECT_EQ(in.award.state, QStringLiteral("TX"));
    EXPECT_TRUE(r.takeAward());
    // Taking the award works once per request; the second call finds none.
    EXPECT_FALSE(r.takeAward());
    r.used();
    EXPECT_TRUE(r.filter().isEmpty());
    // The next award request without entity or cell keeps the entity and
    // has no cell.
    r.setAward(std::nullopt, 1, std::nullopt);
    QueryInputs next;
    r.fill(next, QStringLiteral(GENERATED_BANDPLAN));
    EXPECT_TRUE(next.awardQuery);
    // 230 was given in the first setAward and outlives both takeAward() and used().
    EXPECT_EQ(next.awardDxcc, 230);
    EXPECT_EQ(next.awardQslFilter, 1);
    EXPECT_FALSE(next.hasAwardFilter);
    EXPECT_TRUE(next.filter.isEmpty());
}
