/*
 * Runs the text, date, state, sun-time, log-filter and mode helpers against exact expected
 * results, mostly as tables whose rows name themselves on failure. The URL tests first pin fixed
 * strings and then feed UrlEncode's output back through UrlDecode, so the two must agree with each
 * other as well as with the literals. The last two tests also go through SQLite, one in memory and
 * one on a file in a temporary folder. Both let go of their queries and database handles before
 * they remove the named connection.
 */
#include "main/core/textencoders.h"

#include "testsupport/tempfolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace velorin;

// Entities count with or without their ampersand, and a quote becomes a space. In "&amp;gt;" the
// ampersand must survive: the "&gt;" that forms once "&amp;" is decoded must not shrink to ">"
// alone. In the third row the decoded "amp;" has to be seen by the later quote step, which turns
// "&quot;" into the closing space.
TEST(DecodeHtmlEntities, OrderOfReplacements)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"a &lt;b&gt; &quot;c&quot;", "a <b>  c "},
        {"&amp;gt;", "&>"},
        {"gt;lt;amp;quot;", ">< "}, // "amp;" then "&quot;" joins up
        {"", ""},
        {"plain", "plain"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeHtmlEntities(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A plus reads as a space, while %2B gives a real plus that is not turned into a space afterwards.
// An escape cut short by the end of the text stays as it is, but a full-length one with a non-hex
// digit empties the whole result, so "x%4G" loses its "x" too. "%e9" is the character U+00E9,
// written here as its UTF-8 bytes.
TEST(UrlDecode, PlusPercentAndBadEscapes)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"a+b%2Bc%41", "a b+cA"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%ZZ", ""},
        {"x%4G", ""},
        {"", ""},
        {"%e9", "\xC3\xA9"},
        {"%0D%0A", "\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UrlDecode(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Codes up to 255 take one escape, so 233 gives %E9 and not the UTF-8 pair C3 A9; from there on
// the UTF-8 bytes are escaped one by one. A line feed turns into the literal text "<P>", but a
// carriage return passes unchanged.
TEST(UrlEncode, KnownOutputs)
{
    const struct
    {
        // A QString and not a C string, because one row holds the zero character, which would end
        // a C string at once.
        QString in;
        const char *out;
    } cases[] = {
        {QStringLiteral("A b,c"), "A+b%2Cc"},
        {QStringLiteral("\t"), "%09"}, // two digits: "%9A" would read back as one byte
        {QStringLiteral("\tA"), "%09A"},
        {QStringLiteral("x\n"), "x<P>"},
        {QStringLiteral("x\r\n"), "x\r<P>"},
        {QString(QChar(0)), "%00"},
        {QString(QChar(233)), "%E9"},
        {QString(QChar(0x20AC)), "%E2%82%AC"}, // beyond Latin-1: UTF-8 bytes
        // A character beyond the 16-bit plane is one character: its pair's bytes.
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "%F0%9F%98%80"},
        {QString::fromUtf8("a\xF0\x9F\x93\xBB b"), "a%F0%9F%93%BB+b"},
        {QString(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UrlEncode(c.in), QString::fromUtf8(c.out)) << c.out;
}

TEST(UrlEncode, EveryByteRoundTripsExceptLineFeed)
{
    for (int code = 0; code < 256; ++code) {
        if (code == 10)
            continue; // becomes "<P>" for the web pages
        // Followed by "A" so a one-digit escape would be caught.
        const QString text = QString(QChar(code)) + QStringLiteral("A");
        // A plus has to leave as an escape here, since a bare one would come back as a space.
        EXPECT_EQ(UrlDecode(UrlEncode(text)), text) << "code " << code;
    }
    // Forty thousand signs grow to 120000 characters as %25. Left bare, "%%%" would be a bad
    // escape and the decoder would return nothing.
    const QString longText(40000, QLatin1Char('%'));
    EXPECT_EQ(UrlDecode(UrlEncode(longText)), longText);
}

// The day and the month are both single digits and differ, so missing zeros and a swapped order
// both show. A style number outside the known ones gives an empty text, not a default format.
TEST(FormatDateByStyle, Styles)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDate date(2017, 1, 5);
    EXPECT_EQ(FormatDateByStyle(date, 0, us), QStringLiteral("05 Jan 2017"));
    EXPECT_EQ(FormatDateByStyle(date, 1, us), QStringLiteral("Jan 05, 2017"));
    EXPECT_EQ(FormatDateByStyle(date, 2, us), QStringLiteral("01/05/2017"));
    EXPECT_EQ(FormatDateByStyle(date, 3, us), us.toString(date, QLocale::ShortFormat));
    EXPECT_EQ(FormatDateByStyle(date, 7, us), QString());
    const QLocale de(QLocale::German, QLocale::Germany);
    // Style 2 takes its separator from the locale but not its order: German dots, still with the
    // month first.
    EXPECT_EQ(FormatDateByStyle(date, 2, de), QStringLiteral("01.05.2017"));
}

// Negative counts reach back before 1970. 1704067199 is the last second of 2023, so a slip of one
// second or of a time zone would change the year.
TEST(SecondsSince1970ToDate, UtcDates)
{
    EXPECT_EQ(SecondsSince1970ToDate(0), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(SecondsSince1970ToDate(86400), QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(SecondsSince1970ToDate(-86400), QDateTime(QDate(1969, 12, 31), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(SecondsSince1970ToDate(1704067199),
              QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59), Qt::UTC));
}

// Goes from a number to text. The first flag asks for the short code alone, the second for the
// name alone, and with neither both come back joined by a comma. The numbers run from 1 to 50; 0
// and 51 give a question mark in place of each part asked for.
TEST(StateNameToCode, TableEntries)
{
    EXPECT_EQ(StateNameToCode(50, true, false), QStringLiteral("WY"));
    EXPECT_EQ(StateNameToCode(1, false, true), QStringLiteral("ALABAMA"));
    EXPECT_EQ(StateNameToCode(39, false, false), QStringLiteral("RHODE ISLAND,RI"));
    EXPECT_EQ(StateNameToCode(0, false, false), QStringLiteral("?,?"));
    EXPECT_EQ(StateNameToCode(0, true, false), QStringLiteral("?"));
    EXPECT_EQ(StateNameToCode(51, false, true), QStringLiteral("?"));
}

// The fraction times 60 gives the minutes, with a comma accepted as the decimal sign: 6.99 has
// 59.4 minutes and shows 59. The fraction of 19.5333333333333 comes to just under 32 minutes, so
// plain truncation would show 31. Text without a separator is passed on with ":00" added, words
// included.
TEST(SunTimeText, DecimalHours)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {{"6.5", "6:30"},
                 {"18.05", "18:03"},
                 {"6.99", "6:59"},
                 {"6,25", "6:15"},
                 {"6", "6:00"},
                 {"not found", "not found:00"},
                 // The control's own rounding of a whole minute.
                 {"19.5333333333333", "19:32"},
                 {"4.4", "4:24"}};
    for (const auto &c : cases)
        EXPECT_EQ(SunTimeText(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

TEST(BuildAllLogsFilter, PlaceholdersWithBoundNames)
{
    AllLogsFilter f = BuildAllLogsFilter(QStringLiteral("Main|O'Brien's"), QStringLiteral("Main"));
    // The text continues a condition that already ends in "MainLog.log_name =", so it begins with
    // a bare placeholder and each further name brings its own column.
    EXPECT_EQ(f.sql, QStringLiteral("? OR MainLog.log_name = ?"));
    EXPECT_EQ(f.names, QStringList({QStringLiteral("Main"), QStringLiteral("O'Brien's")}));
    EXPECT_FALSE(f.noneSelected);

    // A bar at the end still separates, so an empty last name follows it and gets a placeholder
    // too.
    f = BuildAllLogsFilter(QStringLiteral("A|"), QStringLiteral("Main"));
    EXPECT_EQ(f.names, QStringList({QStringLiteral("A"), QString()}));

    // With nothing selected the second argument becomes the one name, and the flag tells the
    // caller that this happened.
    f = BuildAllLogsFilter(QString(), QStringLiteral("Contest"));
    EXPECT_TRUE(f.noneSelected);
    EXPECT_EQ(f.sql, QStringLiteral("?"));
    EXPECT_EQ(f.names, QStringList{QStringLiteral("Contest")});

    // The names reach SQLite only as bound values.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alf"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE MainLog (call TEXT, log_name TEXT)")));
    ASSERT_TRUE(q.exec(QStringLiteral(
        "INSERT INTO MainLog VALUES ('K1A','Main'),('K2B','O''Brien''s'),('K3C','Other')")));
    f = BuildAllLogsFilter(QStringLiteral("Main|O'Brien's"), QStringLiteral("Main"));
    // The brackets hold the OR terms together, so that another condition could be joined without
    // splitting them.
    ASSERT_TRUE(
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM MainLog WHERE (MainLog.log_name = ") +
                  f.sql + QStringLiteral(")")));
    // Binding is by position, so the order of the names must match the order of the placeholders.
    for (const QString &name : f.names)
        q.addBindValue(name);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    // Qt wants no query or handle left on a connection when it is removed, so both are replaced by
    // empty ones first.
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("alf"));
}

// The mode is changed in place to upper case and also returned. The rows read back at the end show
// which calls really added something.
TEST(AddModeIfMissing, AddsOnlyUnknownModes)
{
    velorin::testing::TempFolder folder;
    const QString path = folder.file(QStringLiteral("BandPlan.db"));
    {
        // The block ends the life of this handle before the connection is removed below it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("m"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Modes (short TEXT, adif TEXT)"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO Modes VALUES ('USB', 'SSB')"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("m"));

    QString mode = QStringLiteral("usb");
    EXPECT_EQ(AddModeIfMissing(mode, path), QStringLiteral("USB"));
    EXPECT_EQ(mode, QStringLiteral("USB"));
    // Quotes and SQL in a mode must be stored as plain text: the table survives and the whole
    // string turns up as one row.
    mode = QStringLiteral("ft8'; DROP TABLE Modes; --");
    AddModeIfMissing(mode, path);
    // An empty mode becomes "UNK", which is not added to the table.
    mode = QString();
    EXPECT_EQ(AddModeIfMissing(mode, path), QStringLiteral("UNK"));
    EXPECT_EQ(mode, QStringLiteral("UNK"));
    // Without a database the upper-case name still comes back, and no file may appear, although
    // SQLite by default creates one on opening.
    mode = QStringLiteral("psk");
    EXPECT_EQ(AddModeIfMissing(mode, folder.file(QStringLiteral("missing.db"))),
              QStringLiteral("PSK"));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("missing.db"))));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("m2"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // Row order here is the order of insertion, so the original row comes first and the added one
    // second.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT short FROM Modes ORDER BY rowid")));
    QStringList modes;
    while (q.next())
        modes << q.value(0).toString();
    EXPECT_EQ(modes,
              QStringList({QStringLiteral("USB"), QStringLiteral("FT8'; DROP TABLE MODES; --")}));
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("m2"));
}
