/*
 * Tests the two steps that store a contact: BuildContactRow turns the texts of the entry boxes and
 * the settings into column values, and InsertContact writes such a row to the logbook. The first
 * step needs no database, so its tests run on a fixed clock and plain snapshots. The insert tests
 * use the log window fixture's logbook and read it back with rows(). In both steps a refused
 * contact must leave nothing behind, neither a partial row nor a stored one.
 */
#include "logwindowfixture.h"
#include "main/logbook/contactinsert.h"
#include "main/logwindow/contactrow.h"

namespace velorin::testing {
namespace {

// A column missing from the row gives an invalid QVariant, which is how the tests below see that a
// box was left out.
QVariant Value(const ContactRow &row, const QString &column)
{
    for (const auto &[c, v] : row)
        if (c == column)
            return v;
    return {};
}

// The clock is fixed at 14:05:09 UTC, so expected times can be written out; its 9 seconds reappear
// in times typed only as hours and minutes.
RowSettings Settings()
{
    RowSettings s;
    s.logName = QStringLiteral("Main");
    s.nowUtc = QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9), Qt::UTC);
    return s;
}

TEST(ContactRow, TimesAreStoredAsUtc)
{
    EntrySnapshot b{{"Calltext", "DL1ABC"},
                    {"Time_starttext", "930"},
                    {"Date_Starttext", "17 Dec 2026"},
                    {"Time_Endtext", "0945"},
                    {"Date_Endtext", "17 Dec 2026"}};
    RowSettings s = Settings();
    s.automaticEntry = false;
    s.useLocalTime = true;
    // UTC is local time minus the offset: "930" reads as 09:30, and 09:30 + 5 h with the clock's
    // seconds gives 14:30:09Z.
    s.utcOffsetHours = -5;
    const RowBuild r = BuildContactRow(b, s);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(Value(r.row, "time_start"), QStringLiteral("2026-12-17T14:30:09Z"));
    // The end takes the clock's seconds as the start does.
    EXPECT_EQ(Value(r.row, "time_end"), QStringLiteral("2026-12-17T14:45:09Z"));

    // Automatic entry without a stamp: the UTC clock, whatever the time base.
    s.automaticEntry = true;
    EXPECT_EQ(Value(BuildContactRow(b, s).row, "time_start"),
              QStringLiteral("2026-12-17T14:05:09Z"));
    // The end boxes follow the clock's minute: the end is never before the
    // start, also when the clock's tick has not yet reached the new minute.
    s.useLocalTime = false;
    // "1405" becomes 14:05:09, equal to the start. "1404" would be 14:04:09, a minute too early,
    // and is raised to the start.
    for (const char *end : {"1405", "1404"}) {
        b.insert(QStringLiteral("Time_Endtext"), QLatin1String(end));
        const RowBuild now = BuildContactRow(b, s);
        EXPECT_EQ(Value(now.row, "time_end"), QStringLiteral("2026-12-17T14:05:09Z")) << end;
    }
    s.useLocalTime = true;
    b.insert(QStringLiteral("Time_Endtext"), QStringLiteral("0945"));
    // A stamped contact: the stamp, in the boxes' local time.
    s.stamp = QDateTime(QDate(2026, 12, 17), QTime(9, 1, 0), Qt::UTC);
    // The stamp's 09:01:00 is read as local time despite its Qt::UTC mark: plus 5 h it is
    // 14:01:00Z, with the stamp's own seconds instead of the clock's.
    EXPECT_EQ(Value(BuildContactRow(b, s).row, "time_start"),
              QStringLiteral("2026-12-17T14:01:00Z"));
}

TEST(ContactRow, BoxesThatCannotBeStoredNameThemselves)
{
    const struct
    {
        const char *box, *text;
        bool manual;
    } cases[] = {{"Rx_Frequencytext", "abc", false},
                 {"Tx_Frequencytext", "14.0x", false},
                 {"Time_Endtext", "2400", false},
                 {"Date_Endtext", "someday", false},
                 {"Time_starttext", "2400", true},
                 {"Date_Starttext", "32 Dec 2026", true},
                 {"DXCCtext", "two", false},
                 {"QSL_Sent_Datetext", "soon", false},
                 {"Beam_Headingtext", "north", false},
                 {"Beam_Headingtext", "nan", false},
                 {"Beam_Headingtext", "inf", false},
                 {"Eventtext", "Party", false},
                 {"Eventtext", "32768", false},
                 {"His_RSTtext", "5x", false},
                 {"My_RSTtext", "5999", false},
                 // A start in the future, an end before the start.
                 {"Date_Starttext", "17 Dec 2030", true},
                 {"Time_Endtext", "1159", true}};
    for (const auto &c : cases) {
        EntrySnapshot b{{"Calltext", "DL1ABC"},
                        {"Time_starttext", "1200"},
                        {"Date_Starttext", "17 Dec 2026"},
                        {"Time_Endtext", "1210"},
                        {"Date_Endtext", "17 Dec 2026"}};
        // Replaces one box of an otherwise acceptable entry, or adds it, so the box named in the
        // result can only be this one.
        b.insert(QString::fromLatin1(c.box), QString::fromLatin1(c.text));
        RowSettings s = Settings();
        s.automaticEntry = !c.manual;
        const RowBuild r = BuildContactRow(b, s);
        EXPECT_EQ(r.badBox, QString::fromLatin1(c.box)) << c.box;
        EXPECT_TRUE(r.row.isEmpty());
        EXPECT_TRUE(r.message.contains(QString::fromLatin1(c.text))) << r.message.toStdString();
    }
}

TEST(ContactRow, ColumnsFollowTheirBoxes)
{
    EntrySnapshot b{
        {"Calltext", "DL1ABC"},   {"Bandtext", "23CM"},     {"Rx_Frequencytext", "129600.00"},
        {"IOTAtext", "eu-001"},   {"His_Nametext", "hans"}, {"YLCheck", "1"},
        {"Sat_Nametext", "AO-7"}, {"Export_Flagtext", "2"}, {"Eventtext", "Contest"}};
    RowSettings s = Settings();
    s.allCaps = true;
    s.logName = QStringLiteral("Field Day");
    const RowBuild r = BuildContactRow(b, s);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(Value(r.row, "log_name"), QStringLiteral("FIELD DAY"));
    EXPECT_EQ(Value(r.row, "band"), QStringLiteral(".23M"));
    // The frequency is stored as a whole number of hundredths: 129600.00 becomes 12960000.
    EXPECT_EQ(Value(r.row, "rx_frequency").toLongLong(), 12960000);
    EXPECT_EQ(Value(r.row, "iota"), QStringLiteral("EU-001"));
    EXPECT_EQ(Value(r.row, "his_name"), QStringLiteral("HANS"));
    EXPECT_EQ(Value(r.row, "yl"), true);
    EXPECT_EQ(Value(r.row, "export_flag"), QStringLiteral("2"));
    // An event name is stored as its number; "Party" above is refused because it matches no event.
    EXPECT_EQ(Value(r.row, "event"), 8);
    EXPECT_FALSE(Value(r.row, "sat_name").isValid()); // not in satellite mode
    EXPECT_FALSE(Value(r.row, "qth").isValid());      // empty boxes keep the default
}

// A suite of its own, since GoogleTest does not let TEST and TEST_F share a suite name.
class ContactInsert : public LogWindowTest
{};

TEST_F(ContactInsert, StoresTheWholeRowOrNothing)
{
    const InsertResult ok =
        InsertContact(g.Log.path(), {{"call", QStringLiteral("DL1ABC")},
                                     {"state", QStringLiteral("abcdefgh")},
                                     {"comment", QString(3000, QLatin1Char('x'))},
                                     {"log_name", QStringLiteral("Main")}});
    ASSERT_TRUE(ok.ok()) << ok.error.toStdString();
    // The call alone would be storable; the unknown column makes the whole insert fail, and the
    // row count below shows that K1XX was not kept.
    const InsertResult bad = InsertContact(
        g.Log.path(), {{"call", QStringLiteral("K1XX")}, {"no_such", QStringLiteral("1")}});
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.column, QStringLiteral("no_such"));
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["state"], QStringLiteral("abc"));    // cut to its size
    EXPECT_EQ(r[0]["comment"].toString().size(), 3000); // memo: not cut
    EXPECT_EQ(r[0]["id"].toLongLong(), ok.id);
}

TEST_F(ContactInsert, ALogbookThatRefusesWritesStoresNothingAndSaysWhy)
{
    // Another program holds the write lock (the tests run as root, so file
    // permissions would not refuse anything).
    DbConnection holder(g.Log.path());
    QSqlQuery lock(holder.db());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
    // first write and leave the insert free to succeed.
    ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
    const InsertResult r = InsertContact(g.Log.path(), {{"call", QStringLiteral("DL1ABC")}});
    // The insert has to run before this rollback, which releases the lock.
    lock.exec(QStringLiteral("ROLLBACK"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(rows().isEmpty());
}

} // namespace
} // namespace velorin::testing
