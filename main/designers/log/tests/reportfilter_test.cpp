/*
 * Checks how report filter settings become text and SQL, and how the stock lists map to label
 * numbers. Most tests are pure calls on fixed input: CallPattern and the date and number readers
 * normalise what was typed, and BuildReportFilter turns it into logQuery, the readable text, plus
 * sql with its values to bind. One test runs that sql against a logbook in a temporary folder, so
 * the wildcard and date rules are proved by the rows that come back.
 */
#include "main/core/globals.h"
#include "main/designers/log/labelstocklist.h"
#include "main/designers/log/reportfilter.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "testsupport/tempfolder.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::designers::log;

namespace {

// The call goes through CallPattern here, as BuildReportFilter is handed a finished pattern, while
// the dates stay as typed text because it does the date reading.
ReportFilter Parts(const QString &call, const QString &start, const QString &end)
{
    ReportFilter f;
    f.set = true;
    f.call = CallPattern(call);
    f.startDate = start;
    f.endDate = end;
    return f;
}

} // namespace

TEST(ReportFilter, TextHoldsPatternDatesAndQslPiecesInOrder)
{
    QslConditions qsl;
    qsl.notReceived = true;
    qsl.receivedValue = QStringLiteral("N");
    qsl.notSent = true;
    qsl.notPrinted = true;
    qsl.sentValue = QStringLiteral("P");
    const ReportFilterTexts t =
        BuildReportFilter(Parts(QStringLiteral("  n0call "), QStringLiteral("01-Jan-1900"),
                                QStringLiteral("19-Dec-2026")),
                          qsl);
    EXPECT_EQ(t.logQuery, QStringLiteral(" Call like 'N0CALL' and time_start > #01-Jan-1900# and "
                                         "time_start < #19-Dec-2026# and QSL_received = 'N' and "
                                         "QSL_sent = 'N' and QSL_Sent = 'P'"));
    // Six conditions in the text come with five bound values, so the number of values cannot be
    // worked out by counting conditions.
    EXPECT_EQ(t.values.size(), 5);
}

TEST(ReportFilter, QuotesAreDoubledAndQslPiecesLeftOutFromTheExport)
{
    QslConditions qsl;
    // With enabled off, notPrinted and its value are ignored: the three values left are the
    // pattern, the start and the end.
    qsl.enabled = false;
    qsl.notPrinted = true;
    qsl.sentValue = QStringLiteral("P");
    const ReportFilterTexts t = BuildReportFilter(
        Parts(QStringLiteral("AB'CD"), QStringLiteral("1-Jan-1900"), QStringLiteral("2-Jan-1900")),
        qsl);
    // logQuery writes its values between single quotes, so a quote inside the call has to be
    // doubled or it would end the literal early.
    EXPECT_TRUE(t.logQuery.startsWith(QStringLiteral(" Call like 'AB''CD' and")));
    EXPECT_FALSE(t.logQuery.contains(QStringLiteral("QSL")));
    EXPECT_EQ(t.values.size(), 3);
}

TEST(ReportFilter, EmptyCallIsEveryCall)
{
    EXPECT_EQ(CallPattern(QString()), QStringLiteral("*"));
    EXPECT_EQ(CallPattern(QStringLiteral(" dl/n0call ")), QStringLiteral("DL/N0CALL"));
}

TEST(ReportFilter, DateCheck)
{
    // A fixed today keeps the expected texts independent of the day the test runs.
    const QDate today(2026, 12, 18);
    struct Case
    {
        const char *start, *end, *message;
    } cases[] = {
        {"", "", ""},
        {"10-Dec-2026", "10-Dec-2026", ""},
        {"11-Dec-2026", "10-Dec-2026", "Report Filter QSO start date is after QSO end date."},
        {"31-Feb-2026", "10-Dec-2026",
         "Please check for invalid start or end date on Report Filter settings."},
        {"1-Jan-1900", "tomorrow",
         "Please check for invalid start or end date on Report Filter settings."},
    };
    // Equal start and end dates pass, as the second row shows. A date that is not in the calendar,
    // such as 31 February, gets the invalid date message rather than the order message.
    for (const Case &c : cases) {
        const DateCheck d = CheckReportDates(QLatin1String(c.start), QLatin1String(c.end), today);
        EXPECT_EQ(d.message, QLatin1String(c.message)) << c.start << " " << c.end;
    }
    // The end date is tomorrow in the desktop's short date form.
    const DateCheck empty =
        CheckReportDates(QString(), QString(), today, QLocale(QStringLiteral("en_GB")));
    // The filled-in start is the same fixed text in both locales, whereas the end is 18 December
    // plus one day, written as the given locale writes it: four year digits in en_GB, two in
    // en_US.
    EXPECT_EQ(empty.startText, QStringLiteral("01-Jan-1900"));
    EXPECT_EQ(empty.endText, QStringLiteral("19/12/2026"));
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(
        CheckReportDates(QString(), QString(), today, QLocale(QStringLiteral("en_US"))).endText,
        QStringLiteral("12/19/26"));
}

// The desktop's own short date form is read, in the desktop's day and month
// order, before the fixed numeric forms.
TEST(ReportFilter, DatesInTheDesktopsShortForm)
{
    struct Case
    {
        const char *locale, *text;
        QDate date;
    } cases[] = {
        {"en_GB", "03/04/2026", QDate(2026, 4, 3)},   {"en_US", "4/3/26", QDate(2026, 4, 3)},
        {"en_US", "4/3/2026", QDate(2026, 4, 3)},     {"de_DE", "03.04.26", QDate(2026, 4, 3)},
        {"de_DE", "3.4.2026", QDate(2026, 4, 3)},     {"de_DE", "01.01.60", QDate(1960, 1, 1)},
        {"en_GB", "01-Jan-1900", QDate(1900, 1, 1)},  {"de_DE", "1-Jan-1900", QDate(1900, 1, 1)},
        {"en_GB", "2026-12-17", QDate(2026, 12, 17)}, {"en_GB", "31/02/2026", QDate()},
    };
    // The same digits mean different days by locale: 03/04/2026 in en_GB and 4/3/26 in en_US are
    // both 3 April. The two-digit year 60 reads as 1960, and an impossible date gives a null QDate
    // instead of rolling over into March.
    for (const Case &c : cases) {
        const QLocale desktop{QLatin1String(c.locale)};
        EXPECT_EQ(ParseReportDate(QLatin1String(c.text), desktop), c.date)
            << c.locale << " " << c.text;
    }
    // The confirmation checks and filters by the same reading.
    const QLocale gb{QStringLiteral("en_GB")};
    // Read month first, these would be 12 February and 12 October, still in order, so passing here
    // does not prove the day-first reading. The bound values further down do.
    EXPECT_TRUE(CheckReportDates(QStringLiteral("02/12/2026"), QStringLiteral("10/12/2026"),
                                 QDate(2026, 12, 18), gb)
                    .ok());
    EXPECT_EQ(CheckReportDates(QStringLiteral("10/12/2026"), QStringLiteral("02/12/2026"),
                               QDate(2026, 12, 18), gb)
                  .message,
              QStringLiteral("Report Filter QSO start date is after QSO end date."));
    ReportFilter parts;
    parts.startDate = QStringLiteral("02/12/2026");
    parts.endDate = QStringLiteral("10/12/2026");
    const ReportFilterTexts t = BuildReportFilter(parts, QslConditions{}, gb);
    // Stops the test before the indexing below could run past the list. The order is pattern,
    // start, end.
    ASSERT_EQ(t.values.size(), 3);
    EXPECT_TRUE(t.values[1].toString().startsWith(QLatin1String("2026-12-02")))
        << t.values[1].toString().toStdString();
    EXPECT_TRUE(t.values[2].toString().startsWith(QLatin1String("2026-12-10")));
    EXPECT_TRUE(t.logQuery.contains(QLatin1String("#02/12/2026#"))) << "kept as typed";
}

TEST(ReportFilter, EmptyDateBoxesGiveTheFixedStartAndTodayInTheShortForm)
{
    const QLocale gb(QStringLiteral("en_GB"));
    // A default filter has an empty call and empty dates; the call becomes the star pattern, and
    // the start is 1-Jan-1900 without the leading zero CheckReportDates gives it.
    const ReportFilterTexts t = BuildReportFilter(ReportFilter{}, QslConditions{}, gb);
    const QString today = gb.toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(t.logQuery, QStringLiteral(" Call like '*' and time_start > #1-Jan-1900# and "
                                         "time_start < #") +
                              today + QLatin1Char('#'));
    ASSERT_EQ(t.values.size(), 3);
    EXPECT_TRUE(t.values[2].toString().startsWith(QDate::currentDate().toString(Qt::ISODate)))
        << t.values[2].toString().toStdString();
}

TEST(ReportFilter, RangeRules)
{
    struct Case
    {
        const char *start, *end;
        qint32 first, last;
    } cases[] = {
        {"1,000", "50", 50, 50}, {"5", "0", 0, 0},     {"abc", "10", 0, 10},
        {"2.5", "3.5", 2, 4},    {"1", "500", 1, 120}, {"99999999999", "7", 7, 7},
    };
    for (const Case &c : cases) {
        // The log holds 120 contacts and 7 to 9 is the range kept so far. 500 is cut to 120,
        // halves round to even (2.5 to 2, 3.5 to 4), and a start above the end drops to the end,
        // so 1,000 with 50 gives 50 to 50. The overflowing start falls back to the old 7.
        const QsoRange r =
            ConfirmQsoRange(QLatin1String(c.start), QLatin1String(c.end), 120, {7, 9});
        EXPECT_EQ(r.first, c.first) << c.start;
        EXPECT_EQ(r.last, c.last) << c.end;
    }
}

TEST(ReportFilter, LeadingNumbers)
{
    // Two failures are kept apart: a number beyond the limit, on either side of zero, gives
    // nullopt, while text without a leading number gives 0.
    EXPECT_EQ(LeadingNumber(QStringLiteral("40000"), 32767), std::nullopt);
    EXPECT_EQ(LeadingNumber(QStringLiteral("-40000"), 32767), std::nullopt);
    EXPECT_EQ(LeadingNumber(QStringLiteral("12ab")), 12);
    EXPECT_EQ(LeadingNumber(QStringLiteral("x12")), 0);
    // Digits past a double's range overflow too; they are no "no number".
    const QString huge(400, QLatin1Char('9'));
    for (const QString &t : {huge, QLatin1Char('-') + huge, huge + QStringLiteral(",5")})
        EXPECT_EQ(LeadingNumber(t), std::nullopt) << t.size();
    // A sign with no digits after it counts as no number, hence 0.
    EXPECT_EQ(LeadingNumber(QStringLiteral("-")), 0);
}

// The translated filter runs on a real logbook: wildcards, literal "%" and
// "_", strict dates and the QSL value.
TEST(ReportFilter, SelectsTheRightContacts)
{
    // Declared before the connection and the query, so it is destroyed after them and the database
    // is closed before its folder goes.
    velorin::testing::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Logbook.db"));
    ASSERT_TRUE(CreateEmptyLogbook(path));
    DbConnection c(path);
    QSqlQuery q(c.db());
    const struct
    {
        const char *call, *time, *qslSent;
    } rows[] = {
        {"N0CALL", "2026-12-10T12:00:00Z", "P"}, {"N0ABC", "2026-12-09T12:00:00Z", "N"},
        {"N0%X", "2026-12-10T12:00:00Z", "P"},   {"N0_X", "2026-12-10T12:00:00Z", "p"},
        {"DL1AA", "2026-12-10T12:00:00Z", "P"},  {"N0LATE", "2026-12-11T00:00:01Z", "P"},
    };
    // N0ABC lies a day before the start and N0LATE one second into the end date. N0_X carries a
    // lower case p, to test the case of the QSL value.
    for (const auto &r : rows) {
        q.prepare(QStringLiteral(
            "INSERT INTO MainLog (log_name, call, time_start, qsl_sent) VALUES ('Main', ?, ?, ?)"));
        q.addBindValue(QLatin1String(r.call));
        q.addBindValue(QLatin1String(r.time));
        q.addBindValue(QLatin1String(r.qslSent));
        ASSERT_TRUE(q.exec());
    }
    // Runs the built condition and joins the matching calls with commas. Sorting by call makes the
    // result comparable as one string.
    auto calls = [&](const QString &pattern, bool qslP) {
        QslConditions qsl;
        qsl.notPrinted = qslP;
        qsl.sentValue = QStringLiteral("P");
        const ReportFilterTexts t = BuildReportFilter(
            Parts(pattern, QStringLiteral("10-Dec-2026"), QStringLiteral("11-Dec-2026")), qsl);
        QSqlQuery s(c.db());
        s.prepare(QStringLiteral("SELECT call FROM MainLog WHERE ") + t.sql +
                  QStringLiteral(" ORDER BY call"));
        // The values must be bound in list order, since the placeholders in sql are positional.
        for (const QVariant &v : t.values)
            s.addBindValue(v);
        EXPECT_TRUE(s.exec());
        QStringList out;
        while (s.next())
            out << s.value(0).toString();
        return out.join(QLatin1Char(','));
    };
    // N0LATE is missing because the end limit is the start of 11 December, not its end.
    EXPECT_EQ(calls(QStringLiteral("N0*"), false), QStringLiteral("N0%X,N0CALL,N0_X"));
    EXPECT_EQ(calls(QStringLiteral("n0%x"), false), QStringLiteral("N0%X"));
    EXPECT_EQ(calls(QStringLiteral("N0_X"), false), QStringLiteral("N0_X"));
    // The question mark stands for one character, so N0CALL drops out, and the lower case p passes
    // the test for P.
    EXPECT_EQ(calls(QStringLiteral("N0?X"), true), QStringLiteral("N0%X,N0_X"));
    EXPECT_EQ(calls(QStringLiteral("*"), false), QStringLiteral("DL1AA,N0%X,N0CALL,N0_X"));
}

TEST(LabelStocks, ListsAndNumbers)
{
    EXPECT_EQ(LabelStockItems(0).size(), 22);
    EXPECT_EQ(LabelStockItems(1).size(), 7);
    EXPECT_EQ(LabelStockItems(2).size(), 2);
    EXPECT_EQ(LabelStockItems(0).first(), QStringLiteral("5260  1\" x 2-5/8\" (10 x 3)"));
    EXPECT_EQ(LabelStockItems(0).last(), QStringLiteral("8167  1\" x 2-5/8\" (10 x 3)"));
    EXPECT_EQ(LabelStockNumber(LabelStockItems(2)[0]), 3033);
    EXPECT_EQ(LabelStockNumber(LabelStockItems(2)[1]), 3025);
    // The same stock 8160 is row 16 in one list and row 1 in the other, so a row means something
    // only together with its list.
    EXPECT_EQ(LabelStockRow(LabelStockItems(0), 8160), 16);
    EXPECT_EQ(LabelStockRow(LabelStockItems(1), 8160), 1);
    EXPECT_EQ(LabelStockRow(LabelStockItems(1), 8250), 0);
    EXPECT_EQ(LabelStockRow(LabelStockItems(2), 3033), 0);
}
