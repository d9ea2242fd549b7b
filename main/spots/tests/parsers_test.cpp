/*
 * Feeds cluster lines, text lists and HTML pages to the spot parsers and compares the values they
 * extract. A cluster line yields either a ClusterSpot or a LineRejected, while the two web readers
 * return the spots together with the rejected lines and the highest service number. The current
 * time is passed in, so the dates that the parsers work out do not depend on the machine's clock.
 * Frequencies are whole numbers in units of 10 Hz: 14025.0 kHz is 1402500. ListLine, PageRow and
 * Page build the web input.
 */
#include <gtest/gtest.h>
#include <limits>

#include "main/spots/clusterspotline.h"
#include "main/spots/spotfields.h"
#include "main/spots/webspots.h"

using namespace velorin::spots;

namespace {

QDateTime Utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// Expected dates below rest on this moment: an undated line gets 17 December, and 31 December in a
// list falls in 2025. Moving it means working those values out again.
const QDateTime kNow = Utc(2026, 12, 17, 14, 5);

} // namespace

// Lines of real nodes in their own layouts: the same five values come out.
TEST(ClusterSpotLine, ReadsTheLayoutsOfRealNodes)
{
    struct Case
    {
        const char *name;
        QString line;
        const char *spotter, *dx, *note, *time;
        int frequency;
    };
    // Runs of blanks in a note shrink to one, and a locator or date after the time is not part of
    // it. The skimmer mark -# stays with the spotter. The line may have other text before its DX
    // de, which is dropped, even when that text holds a de of its own. A frequency below 1 MHz
    // does not reject the line: 474.5 comes out as 0.
    const Case cases[] = {
        {"DXSpider",
         QStringLiteral(
             "DX de W3LPL:     14025.0  JA1ABC       CQ DX                          1234Z FN20"),
         "W3LPL", "JA1ABC", "CQ DX", "1234", 1402500},
        {"AR-Cluster",
         QStringLiteral(
             "DX de K1TTT:     21074.0  PY2XYZ       FT8 -12dB from GG66 1419Hz     1402Z"),
         "K1TTT", "PY2XYZ", "FT8 -12dB from GG66 1419Hz", "1402", 2107400},
        {"CC Cluster skimmer",
         QStringLiteral("DX de DL8LAS-#:  7012.1  OH2BH        CW    24 dB  27 WPM  CQ      1359Z"),
         "DL8LAS-#", "OH2BH", "CW 24 dB 27 WPM CQ", "1359", 701210},
        {"odd spacing", QStringLiteral("DX de G4ABC:3525.5 VK3XYZ tnx qso 0005Z"), "G4ABC",
         "VK3XYZ", "tnx qso", "0005", 352550},
        {"no note",
         QStringLiteral(
             "DX de N2XYZ:     50313.0  ZS6ABC                                      1200Z"),
         "N2XYZ", "ZS6ABC", "", "1200", 5031300},
        {"two decimals", QStringLiteral("DX de W1AW:   14025.50  JA1ABC   up 2   1234Z"), "W1AW",
         "JA1ABC", "up 2", "1234", 1402550},
        {"whole kHz", QStringLiteral("DX de W1AW:  14025  JA1ABC  test 1234Z"), "W1AW", "JA1ABC",
         "test", "1234", 1402500},
        {"below 1 MHz", QStringLiteral("DX de W1AW:  474.5  JA1ABC  test 1234Z"), "W1AW", "JA1ABC",
         "test", "1234", 0},
        {"garbage before",
         QStringLiteral("\x07W1AW de K1TTT >DX de W1AW:  14025.0  JA1ABC  cq 1234Z"), "W1AW",
         "JA1ABC", "cq", "1234", 1402500},
        {"packet rewrite",
         QStringLiteral("DX de W1AW:         14025.0 JA1ABC      cq dx up 2                    "
                        "1234Z 17-Dec-2026"),
         "W1AW", "JA1ABC", "cq dx up 2", "1234", 1402500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The line end is added as a network line carries it; it must not count as text after the
        // time.
        const auto parsed = ParseClusterSpotLine(c.line + QStringLiteral("\r\n"), kNow);
        // The message is evaluated when the check fails and not otherwise, so std::get does not
        // throw on a line that was parsed.
        ASSERT_TRUE(std::holds_alternative<ClusterSpot>(parsed))
            << std::get<LineRejected>(parsed).reason.toStdString();
        const ClusterSpot &s = std::get<ClusterSpot>(parsed);
        EXPECT_EQ(s.spotter, QLatin1String(c.spotter));
        EXPECT_EQ(s.dxCall, QLatin1String(c.dx));
        EXPECT_EQ(s.note, QLatin1String(c.note));
        EXPECT_EQ(s.timeText, QLatin1String(c.time));
        EXPECT_EQ(s.frequency, c.frequency);
    }
}

TEST(ClusterSpotLine, GarbledLinesAreRejectedAndTalkIsNoSpot)
{
    struct Case
    {
        const char *name;
        QString line;
        bool garbled;
    };
    // The flag separates a spot line that is damaged from a line that is no spot at all. Talk, WWV
    // and prompt lines do not have the DX de form and are not garbled. The others begin like a
    // spot but break a rule: 14.025 has its point in third place, JA is too short for a call,
    // 2975Z has no such hour, and 14O25.0 holds a letter O. After the time a locator passes, but
    // 17Dec2026 does not.
    const Case cases[] = {
        {"talk", QStringLiteral("K1ABC de W1AW: see you on 20m"), false},
        {"WWV", QStringLiteral("WWV de W0MU <18>:   SFI=120, A=5, K=1, No Storms -> No Storms"),
         false},
        {"prompt", QStringLiteral("W1AW de GB7DJK 17-Dec-2026 1405Z >"), false},
        {"point third", QStringLiteral("DX de W1AW:  14.025  JA1ABC  test 1234Z"), true},
        {"short call", QStringLiteral("DX de W1AW:  14025.0  JA  test 1234Z"), true},
        {"quote in call", QStringLiteral("DX de W1AW:  14025.0  JA1'AB  test 1234Z"), true},
        {"non-ASCII call", QStringLiteral("DX de W1AW:  14025.0  JÄ1ABC  test 1234Z"), true},
        {"truncated", QStringLiteral("DX de W1AW:  1402"), true},
        {"bad time", QStringLiteral("DX de W1AW:  14025.0  JA1ABC  test 2975Z"), true},
        {"no time", QStringLiteral("DX de W1AW:  14025.0  JA1ABC  test"), true},
        {"tail without dash", QStringLiteral("DX de W1AW:  14025.0  JA1ABC  test 1234Z 17Dec2026"),
         true},
        {"unknown month", QStringLiteral("DX de W1AW:  14025.0  JA1ABC  test 1234Z 17-Xyz-2026"),
         true},
        {"frequency not a number", QStringLiteral("DX de W1AW:  14O25.0  JA1ABC  test 1234Z"),
         true},
        {"5000 characters",
         QStringLiteral("DX de W1AW:  14025.0  JA1ABC  ") + QString(5000, QLatin1Char('x')) +
             QStringLiteral(" 1234Z"),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseClusterSpotLine(c.line, kNow);
        // This has to stop the test, since std::get throws when the variant holds a spot.
        ASSERT_TRUE(std::holds_alternative<LineRejected>(parsed));
        EXPECT_EQ(std::get<LineRejected>(parsed).garbled, c.garbled);
    }
}

// The spot's date: from the line's own date, or the UTC clock with the
// spot of just before midnight read just after it; never a year ahead.
TEST(ClusterSpotLine, DatesAroundMidnightAndNewYear)
{
    struct Case
    {
        const char *name;
        QString tail;
        QDateTime now;
        QDate date;
        const char *dateText;
    };
    const QString head = QStringLiteral("DX de W1AW:  14025.0  JA1ABC  cq ");
    // At 00:10 on 1 March the time 2358Z lies ahead of the clock and is taken as yesterday's, 28
    // February, as 2026 is no leap year. At 01:00 the same text stays with today. A date in the
    // line wins over the clock, even when it is one day ahead. Its text keeps the line's form, 5
    // Dec, while a date from the clock has two digits, 01 Mar.
    const Case cases[] = {
        {"before midnight, read after it", QStringLiteral("2358Z"), Utc(2026, 3, 1, 0, 10),
         QDate(2026, 2, 28), "28 Feb"},
        {"across the year", QStringLiteral("2358Z"), Utc(2027, 1, 1, 0, 10), QDate(2026, 12, 31),
         "31 Dec"},
        {"an hour later keeps today", QStringLiteral("2358Z"), Utc(2026, 3, 1, 1, 0),
         QDate(2026, 3, 1), "01 Mar"},
        {"dated line", QStringLiteral("1234Z 5-Dec-2026"), kNow, QDate(2026, 12, 5), "5 Dec"},
        {"dated 31 Dec read on 1 Jan", QStringLiteral("2350Z 31-Dec-2026"), Utc(2027, 1, 1, 0, 20),
         QDate(2026, 12, 31), "31 Dec"},
        {"locator tail", QStringLiteral("1234Z FN20"), kNow, QDate(2026, 12, 17), "17 Dec"},
        {"dated 1 Jan by a node ahead of our clock", QStringLiteral("0001Z 1-Jan-2027"),
         Utc(2026, 12, 31, 23, 59), QDate(2027, 1, 1), "1 Jan"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseClusterSpotLine(head + c.tail, c.now);
        ASSERT_TRUE(std::holds_alternative<ClusterSpot>(parsed));
        const ClusterSpot &s = std::get<ClusterSpot>(parsed);
        EXPECT_EQ(s.date, c.date);
        EXPECT_EQ(s.dateText, QLatin1String(c.dateText));
    }
    // 16 December 2026 09:05: the minute count of a 365-day calendar.
    EXPECT_EQ(LongTime(QDate(2026, 12, 16), {9, 5}), 26.0 * 525600 + 350 * 1440 + 545);
    // Year times 100 plus month, without the day: 2026 * 100 + 12.
    EXPECT_EQ(LongDate(QDate(2026, 12, 16)), 202612.0);
}

TEST(SpotFields, DerivedValues)
{
    EXPECT_EQ(BandNumber(1402500), 20);
    // In units of 10 Hz this is 222.5 MHz. The result is not a wavelength in every case: 1 is
    // given for this band and for 70 cm alike, and 0 where no band matches.
    EXPECT_EQ(BandNumber(22250000), 1); // 1.25 m
    EXPECT_EQ(BandNumber(43210000), 1); // 70 cm
    EXPECT_EQ(BandNumber(90300000), 0); // 33 cm
    EXPECT_EQ(BandNumber(100), 0);
    // RTTY is found although sstv comes first in the note, and the result is in capitals whatever
    // the note's spelling.
    EXPECT_EQ(ModeFromNote(QStringLiteral("sstv and RTTY")), QStringLiteral("RTTY"));
    EXPECT_EQ(ModeFromNote(QStringLiteral("Psk31 cq")), QStringLiteral("PSK31"));
    EXPECT_EQ(ModeFromNote(QStringLiteral("cq")), QString());
    // With two grids in the note, the one behind the > is taken in both cases.
    EXPECT_EQ(GridFromNote(QStringLiteral("FN42 ES> JO01")), QStringLiteral("JO01"));
    EXPECT_EQ(GridFromNote(QStringLiteral("tnx JN58 > FN42")), QStringLiteral("FN42"));
    EXPECT_EQ(GridFromNote(QStringLiteral("no grid")), QString());
    // The reference comes out in capitals. The next text has the same shape, two letters and three
    // digits, but up is no continent and gives nothing.
    EXPECT_EQ(ExtractIotaReference(QStringLiteral("qrv from eu-005 now")),
              QStringLiteral("EU-005"));
    EXPECT_EQ(ExtractIotaReference(QStringLiteral("up-005")), QString());
    // Zeros are added on the left up to four digits, so an empty text becomes midnight; a longer
    // text is not cut.
    EXPECT_EQ(PadTimeText(QStringLiteral("930")), QStringLiteral("0930"));
    EXPECT_EQ(PadTimeText(QStringLiteral("30")), QStringLiteral("0030"));
    EXPECT_EQ(PadTimeText(QString()), QStringLiteral("0000"));
    EXPECT_EQ(PadTimeText(QStringLiteral("5")), QStringLiteral("0005"));
    EXPECT_EQ(PadTimeText(QStringLiteral("12345")), QStringLiteral("12345"));
}

namespace {

QString ListLine(const QString &spotter, const QString &freq, const QString &dx,
                 const QString &note, const QString &time, const QString &date, bool wide = false)
{
    // The narrow layout: spotter, frequency, call 11 wide after the point's
    // blank, note from column d+14, time at 60, date at 66; the wide one has
    // the time at 72 and the date at 77.
    QString line = spotter.leftJustified(9, QLatin1Char(' ')) + freq;
    // Call and note are placed relative to the decimal point. With 14025.0 the point has index 9 +
    // 5 = 14 and the note starts at 28; with 7001.5 both lie one place further left.
    const qsizetype d = line.indexOf(QLatin1Char('.'));
    line = line.leftJustified(int(line.indexOf(QLatin1Char(' '), d)), QLatin1Char(' '));
    line += QLatin1Char(' ') + dx;
    line = line.leftJustified(int(d + 14), QLatin1Char(' ')) + note;
    const int timeAt = wide ? 71 : 59;
    // Padding and then cutting to the same length puts the time at its column however long the
    // note is; a longer note loses its end. The date follows at index 65 or 76, which are columns
    // 66 and 77 counted from one.
    line = line.leftJustified(timeAt, QLatin1Char(' ')).left(timeAt) +
           time.leftJustified(wide ? 5 : 6, QLatin1Char(' ')) + date;
    return line;
}

} // namespace

TEST(WebSpotList, LinesOfTheTextListAndTheServiceList)
{
    // Of the five lines two are spots and two are rejected, one for the short call JA and one for
    // the month Xyz. The heading line counts as neither.
    const QString text =
        QStringLiteral("Spotter  Freq.    DX         Comment\n") +
        ListLine(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
                 QStringLiteral("cq   dx"), QStringLiteral("930"), QStringLiteral("17 Dec")) +
        QStringLiteral("\n") +
        ListLine(QStringLiteral("K1TTT-2"), QStringLiteral("7001.5"), QStringLiteral("ZS6ABC"),
                 QStringLiteral("JO60>KN22"), QStringLiteral("1402"), QStringLiteral("31 Dec")) +
        QStringLiteral("<Sendora><SRC>VLL<ID>1234\n") +
        ListLine(QStringLiteral("W1AW"), QStringLiteral("14025.0"), QStringLiteral("JA"),
                 QStringLiteral("short"), QStringLiteral("1200"), QStringLiteral("17 Dec")) +
        QStringLiteral("\n") +
        ListLine(QStringLiteral("W1AW"), QStringLiteral("14025.0"), QStringLiteral("JA1XYZ"),
                 QStringLiteral("bad month"), QStringLiteral("1200"), QStringLiteral("17 Xyz")) +
        QStringLiteral("\n");
    const WebParseOutcome out =
        WebListSpots(text, false, SpotDupeRule::fromSetting(QString()), kNow);
    ASSERT_EQ(out.spots.size(), 2);
    EXPECT_EQ(out.rejected.size(), 2);
    EXPECT_EQ(out.highestServiceNumber, 1234);
    const IncomingSpot &a = out.spots.at(0);
    EXPECT_EQ(a.dxCall, QStringLiteral("JA1ABC"));
    EXPECT_EQ(a.frequency, 1402500);
    EXPECT_EQ(a.note, QStringLiteral("cq dx"));
    EXPECT_EQ(a.timeText, QStringLiteral("0930"));
    EXPECT_EQ(a.dateText, QStringLiteral("17 dec"));
    // Without a service tag the spot counts as one from DX Summit; the second line's tag names VLL
    // instead.
    EXPECT_EQ(a.source, QStringLiteral("DX Summit"));
    EXPECT_EQ(a.key, QStringLiteral("ja1abcw3lpl"));
    const IncomingSpot &b = out.spots.at(1);
    EXPECT_EQ(b.spotter, QStringLiteral("K1TTT-2"));
    EXPECT_EQ(b.source, QStringLiteral("VLL"));
    // The key is the call followed by the spotter, both in small letters. The spotter's suffix is
    // left out of it, though the spotter field above keeps the -2.
    EXPECT_EQ(b.key, QStringLiteral("zs6abck1ttt"));
    // 31 December read on 17 December is last year's.
    EXPECT_EQ(b.longDate, 202512.0);
}

// The two layouts read the same line text at their own columns: the wide
// one keeps 34 characters of the note and its time and date further right.
TEST(WebSpotList, TheWideLayoutReadsTheLongerNoteAndItsOwnColumns)
{
    const QString note = QStringLiteral("0123456789012345678901234567890123456789");
    const struct
    {
        bool wide;
        const char *note;
    } cases[] = {{false, "012345678901234567890123456789"},
                 {true, "0123456789012345678901234567890123"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wide);
        // The note starts at index 28, so 30 characters end just before the blank that precedes
        // the narrow time at 59. That line is 59 + 6 + 6 = 71 characters long, which leaves
        // nothing at index 71, where the wide layout looks for the time.
        const QString line = ListLine(QStringLiteral("W3LPL"), QStringLiteral("14025.0"),
                                      QStringLiteral("JA1ABC"), note.left(c.wide ? 34 : 30),
                                      QStringLiteral("930"), QStringLiteral("17 Dec"), c.wide) +
                             QStringLiteral("\n");
        const WebParseOutcome out =
            WebListSpots(line, c.wide, SpotDupeRule::fromSetting(QString()), kNow);
        ASSERT_EQ(out.spots.size(), 1) << out.rejected.join('|').toStdString();
        EXPECT_EQ(out.spots.at(0).note, QLatin1String(c.note));
        EXPECT_EQ(out.spots.at(0).timeText, QStringLiteral("0930"));
        EXPECT_EQ(out.spots.at(0).dateText, QStringLiteral("17 dec"));
        EXPECT_EQ(out.spots.at(0).frequency, 1402500);
        // Read in the other layout, the same line has no time or date there.
        EXPECT_TRUE(WebListSpots(line, !c.wide, SpotDupeRule::fromSetting(QString()), kNow)
                        .spots.isEmpty());
    }
}

namespace {

// The values go in unencoded, so a caller that wants a special character in a cell passes the
// entity itself. The service tag stands after the last cell but still inside the row.
QString PageRow(const QString &spotter, const QString &freq, const QString &dx, const QString &note,
                const QString &timeDate, const QString &service = {})
{
    return QStringLiteral("<tr>\n<td class=\"toptd\">%1</td><td class=\"frequency\"><a "
                          "href=\"/x?frequency=%2\">%2</a></td>"
                          "<td class=\"toptd\">%3</td><td class=\"toptd\">%4</td><td "
                          "class=\"toptd\">%5</td>%6\n</tr>\n")
        .arg(spotter, freq, dx, note, timeDate, service);
}

QString Page(const QString &rows)
{
    return QStringLiteral("<html><body><p>DX-Summit</p><table id=\"ctl00_content_GridView2\">") +
           rows + QStringLiteral("</table></body></html>");
}

} // namespace

TEST(WebClusterPage, RowsWithEncodedTextAndServiceRows)
{
    const QString page = Page(
        PageRow(QStringLiteral("W3LPL-@"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
                QStringLiteral("tnx &amp; 73"), QStringLiteral("930 17.12")) +
        PageRow(QStringLiteral("K1TTT"), QStringLiteral("7001.5"), QStringLiteral("ZS6ABC"),
                QStringLiteral("up &lt;2&gt;"), QStringLiteral("1402 16.12")) +
        PageRow(QStringLiteral("W1AW"), QStringLiteral("3525.5"), QStringLiteral("VK3XYZ"),
                QString(), QStringLiteral("5 16.12"), QStringLiteral("<Sendora><SRC>VLL<ID>777")));
    const WebParseOutcome out = WebPageSpots(page, SpotDupeRule::fromSetting(QString()), kNow);
    ASSERT_EQ(out.spots.size(), 3);
    EXPECT_EQ(out.spots.at(0).note, QStringLiteral("tnx & 73"));
    EXPECT_EQ(out.spots.at(0).timeText, QStringLiteral("0930"));
    // A page gives day and month as numbers, 17.12, and the text becomes Dec 17, whereas the text
    // list yields 17 dec.
    EXPECT_EQ(out.spots.at(0).dateText, QStringLiteral("Dec 17"));
    // The -@ after the spotter does not get into the key.
    EXPECT_EQ(out.spots.at(0).key, QStringLiteral("ja1abcw3lpl"));
    // An encoded "<" in a note ends the note, as the page's cells are cut at "<".
    EXPECT_EQ(out.spots.at(1).note, QStringLiteral("up"));
    // An empty note cell comes out as one blank, not as an empty text.
    EXPECT_EQ(out.spots.at(2).note, QStringLiteral(" "));
    // A one-digit time is 00:05 and is kept as such.
    EXPECT_EQ(out.spots.at(2).timeText, QStringLiteral("0005"));
    // 2026 counts as 26 years of 365 * 1440 = 525600 minutes. 16 December is day 334 + 16 = 350,
    // and 00:05 adds 5.
    EXPECT_EQ(out.spots.at(2).longTime, 26.0 * 525600 + 350 * 1440 + 5);
    EXPECT_EQ(out.spots.at(2).source, QStringLiteral("VLL"));
    EXPECT_EQ(out.highestServiceNumber, 777);

    EXPECT_TRUE(WebPageSpots(QStringLiteral("<html>no table here</html>"),
                             SpotDupeRule::fromSetting(QString()), kNow)
                    .spots.isEmpty());
}

TEST(WebClusterPage, ControlCharactersOfPagesAndListsAreCleanedAsClusterLinesAre)
{
    // Control characters are removed without a blank in their place, so cq and BYE join, and V and
    // LL become VLL. The second row shows that a carriage return inside a row does not upset the
    // reading of the next.
    const QString page =
        Page(PageRow(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
                     QStringLiteral("cq\rBYE\x03"
                                    " dx"),
                     QStringLiteral("930 17.12"), QStringLiteral("<Sendora><SRC>V\rLL<ID>5")) +
             PageRow(QStringLiteral("K1TTT"), QStringLiteral("7001.5"), QStringLiteral("ZS6ABC"),
                     QStringLiteral("next"), QStringLiteral("1402 16.12")));
    const WebParseOutcome out = WebPageSpots(page, SpotDupeRule::fromSetting(QString()), kNow);
    ASSERT_EQ(out.spots.size(), 2);
    EXPECT_EQ(out.spots.at(0).note, QStringLiteral("cqBYE dx"));
    EXPECT_EQ(out.spots.at(0).source, QStringLiteral("VLL"));
    EXPECT_EQ(out.spots.at(1).note, QStringLiteral("next"));
    EXPECT_FALSE(ParseWebSpotTable(page).contains(QChar(3)));

    // The literal is split after the escape because B is a hexadecimal digit and would otherwise
    // be read as part of it.
    const QString text =
        ListLine(QStringLiteral("W3LPL"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
                 QStringLiteral("cq\x03"
                                "BYE\x1b"
                                "x"),
                 QStringLiteral("930"), QStringLiteral("17 Dec")) +
        QStringLiteral("\n");
    const WebParseOutcome list =
        WebListSpots(text, false, SpotDupeRule::fromSetting(QString()), kNow);
    ASSERT_EQ(list.spots.size(), 1) << list.rejected.join('|').toStdString();
    EXPECT_EQ(list.spots.at(0).note, QStringLiteral("cqBYEx"));
}

TEST(WebSpotList, ServiceNumbersAreWholeNumbersWithinSixtyFourBits)
{
    // Digits are read up to the first other character, so 12abc gives 12 and 1e30 gives 1, while
    // -5 starts with none and gives 0. The largest 64-bit value is still accepted; one more gives
    // 0 and does not wrap round to a negative number.
    const struct
    {
        const char *line;
        qint64 number;
    } cases[] = {
        {"x<Sendora><SRC>VLL<ID>1234", 1234},
        {"x<Sendora><ID>12abc", 12},
        {"x<Sendora><ID>9223372036854775807", std::numeric_limits<qint64>::max()},
        {"x<Sendora><ID>9223372036854775808", 0},
        {"x<Sendora><ID>184467440737095516160", 0},
        {"x<Sendora><ID>1e30", 1},
        {"x<Sendora><ID>-5", 0},
        {"x<Sendora><ID>", 0},
    };
    for (const auto &c : cases) {
        // TakeServiceTag changes the text it is given: the tag is cut off even when its number is
        // unusable, and x is what remains.
        QString line = QString::fromLatin1(c.line);
        EXPECT_EQ(TakeServiceTag(line).spotNumber, c.number) << c.line;
        EXPECT_EQ(line, QStringLiteral("x"));
    }
}

TEST(WebClusterPage, TableLinesForTheInternetClusterWindow)
{
    const QString page =
        Page(PageRow(QStringLiteral("W3LPL-@"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
                     QStringLiteral("up &lt;2"), QStringLiteral("930 17.12")) +
             PageRow(QStringLiteral("VERYLONGSPOTTER"), QStringLiteral("7001.5"),
                     QStringLiteral("ZS6ABC"),
                     QStringLiteral("a note that is much longer than thirty characters"),
                     QStringLiteral("1402 16.12")) +
             PageRow(QStringLiteral("K1TTT"), QStringLiteral("3525.5"), QStringLiteral("VK3XYZ"),
                     QStringLiteral("tnx &amp; 73"), QStringLiteral("5 16.12")));
    // Each row ends with a carriage return and line feed, and the empty part after the last one is
    // skipped.
    const QStringList lines =
        ParseWebSpotTable(page).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // Spotter, frequency and call take 10 columns each and the note 30, followed by a blank and
    // the time as the page has it, not padded to 0930. The decoded < stays in the note here,
    // whereas WebPageSpots ends the note at it.
    EXPECT_EQ(lines.at(0), QStringLiteral("W3LPL     14025.0   JA1ABC    ") +
                               QStringLiteral("up <2").leftJustified(30, QLatin1Char(' ')) +
                               QStringLiteral(" 930 17.12"));
    // Fields that are too long are cut to their width, so a full spotter column runs straight into
    // the frequency.
    EXPECT_EQ(lines.at(1).left(61),
              QStringLiteral("VERYLONGSP7001.5    ZS6ABC    a note that is much longer tha "));
    // Unlike &lt;, the entity &amp; is left as it stands in these lines, while WebPageSpots
    // decodes it.
    EXPECT_EQ(lines.at(2).mid(30, 30).trimmed(), QStringLiteral("tnx &amp; 73"));
    EXPECT_TRUE(ParseWebSpotTable(QStringLiteral("<html>nothing</html>")).isEmpty());
}
