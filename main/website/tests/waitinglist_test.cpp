/*
 * Checks the waiting list's text form and what is derived from it, without a window or a network.
 * Entries are four fields each, every field closed by a bar; the tests split text into fields,
 * build rows from them and go back through text and Latin-1 file bytes to the same rows. The rest
 * covers waiting times, status and spoken texts, and the comma-separated key that holds the list
 * manager's placement.
 */
#include "main/website/waitinglist.h"

#include <gtest/gtest.h>

using namespace velorin::website;

TEST(WaitingList, FieldsAndEntries)
{
    // The bar after the flag leaves the line end as a fifth field, so the highest index is 4, yet
    // it must not become a second row.
    const QStringList one = WaitingListFields(QStringLiteral("K1ABC|1700000000|hi|1|\r\n"));
    EXPECT_EQ(HighestFieldIndex(one), 4);
    EXPECT_EQ(WaitingListEntries(one), (QList<WaitingEntry>{{"K1ABC", "1700000000", "hi", true}}));
    EXPECT_EQ(HighestFieldIndex(WaitingListFields(QString())), -1);
    EXPECT_TRUE(WaitingListEntries(WaitingListFields(QString())).isEmpty());
    // A cut entry still makes a row; its missing fields read as empty.
    EXPECT_EQ(WaitingListEntries(WaitingListFields(QStringLiteral("A|1|x|1|B|2|"))),
              (QList<WaitingEntry>{{"A", "1", "x", true}, {"B", "2", "", false}}));
    // The flag is compared as a number with 1, so " 1" and "1.0" count as active while "11" and
    // "yes" do not.
    const struct
    {
        const char *field;
        bool active;
    } flags[] = {{"1", true},    {" 1", true}, {"1.0", true}, {"0", false},
                 {"yes", false}, {"", false},  {"11", false}};
    for (const auto &f : flags) {
        const QString text = QStringLiteral("K1ABC|5||") + QLatin1String(f.field) + u'|';
        EXPECT_EQ(WaitingListEntries(WaitingListFields(text)).value(0).active, f.active) << f.field;
    }
}

TEST(WaitingList, TextAndFileRoundTrip)
{
    const QList<WaitingEntry> rows{{"K1ABC", "100", "", false},
                                   {"{!Closing List Soon!}", "200", "", true},
                                   {"DL1XYZ", "300", QStringLiteral("Grüße"), true}};
    const QString text = WaitingListText(rows);
    EXPECT_EQ(text,
              QStringLiteral("K1ABC|100||0|{!Closing List Soon!}|200||1|DL1XYZ|300|Grüße|1|"));
    const QByteArray file = WaitingListFileBytes(text);
    EXPECT_TRUE(file.endsWith("|1|\r\n"));
    // The literal is split because a hex escape takes every hex digit after it, and the "e" would
    // become part of \xdf.
    EXPECT_TRUE(file.contains("Gr\xfc\xdf"
                              "e"))
        << "Latin-1";
    EXPECT_EQ(WaitingListEntries(WaitingListFields(WaitingListFromBytes(file))), rows);
    EXPECT_EQ(WaitingListFileBytes(WaitingListText({})), QByteArray("\r\n"));
    EXPECT_TRUE(BreaksWaitingList(QStringLiteral("a|b")));
    EXPECT_FALSE(BreaksWaitingList(QStringLiteral("a b")));
    EXPECT_TRUE(IsMessageEntry(EndingMessageCall(QString())));
    EXPECT_EQ(EndingMessageCall(QString()), QStringLiteral("{!!}"));
}

TEST(WaitingList, WaitingTimes)
{
    // Minutes run on past 59 until 3660 seconds: 3659 is still 60:59. A time tag in the future,
    // here by 30 seconds, reads as 0:00.
    const qint64 now = 1700000000;
    const struct
    {
        qint64 waited;
        const char *text;
    } cases[] = {{7, "0:07"},     {61, "1:01"},       {750, "12:30"}, {3600, "60:00"},
                 {3659, "60:59"}, {3660, "> 1 hour"}, {-30, "0:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(WaitingText(QString::number(now - c.waited), now), QLatin1String(c.text))
            << c.waited;
    // Leading digits are enough: 1700000000 - 1699999993 gives 7 seconds.
    EXPECT_EQ(WaitingText(QStringLiteral("1699999993xyz"), now), QStringLiteral("0:07"));
    EXPECT_EQ(WaitingText(QStringLiteral("soon"), now), QStringLiteral("> 1 hour"));

    // Noon on the local clock with an offset of -5 is 12 + 5 = 17:00 UTC, whatever zone the test
    // machine is in.
    const QDateTime local(QDate(2024, 3, 1), QTime(12, 0), Qt::LocalTime);
    EXPECT_EQ(CurrentTimeTag(local, -5),
              QDateTime(QDate(2024, 3, 1), QTime(17, 0), Qt::UTC).toSecsSinceEpoch());
}

TEST(WaitingList, StatusAndSpeech)
{
    // The argument is a highest field index, not a row count: 4 / 4 is one entry, 12 / 4 is three.
    EXPECT_EQ(WaitingStatusText(4), QStringLiteral("1 waiting..."));
    EXPECT_EQ(WaitingStatusText(12), QStringLiteral("3 waiting..."));
    EXPECT_EQ(WaitingStatusText(0), QStringLiteral("none waiting..."));
    EXPECT_EQ(WaitingStatusText(-1), QStringLiteral("none waiting..."));
    EXPECT_EQ(RemainingStatusText(0), QStringLiteral("0 now waiting..."));
    EXPECT_EQ(ArrivalSpeech(QStringLiteral("K1A"), false),
              QStringLiteral("Keylo one Alpha  is wait ing"));
    EXPECT_EQ(ArrivalSpeech(QStringLiteral("K1A"), true),
              QStringLiteral("Keylo    one    Alpha     is waiting"));
}

TEST(WaitingList, PlacementKey)
{
    // Three values follow from 5895: 2210.625 is three eighths of it, 736.875 one eighth, and
    // 2847.5 is half of it less 100.
    EXPECT_EQ(DefaultListManagerKey(5895),
              QStringLiteral("8000,4875,1000,1000,2210.625,736.875,2847.5"));
    const ListManagerPlacement p =
        ParseListManagerKey(QStringLiteral("9000,5000,300,450,1500,900,3000.5"), 5895);
    EXPECT_EQ(ListManagerKey(p), QStringLiteral("9000,5000,300,450,1500,900,3000.5"));
    // Broken or missing numbers take the defaults.
    const ListManagerPlacement broken = ParseListManagerKey(QStringLiteral("9000,x"), 5895);
    EXPECT_EQ(broken.width, 9000);
    EXPECT_EQ(broken.height, 4875);
    EXPECT_EQ(broken.callWidth, 2210.625);
}
