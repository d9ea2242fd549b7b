/*
 * Checks the encoding of outgoing values and the parsing of versions, sun data, track files,
 * packet node texts and live status reports. The log query is tested as a round trip:
 * SitePeer::values decodes it, and the values must equal those put into the record. The
 * propagation and packet node tests are sequences in which each call works on what the earlier
 * ones left behind.
 */
#include "main/logbook/netlogrecord.h"
#include "main/website/stationweb/sitetexts.h"
#include "testsupport/sitepeer.h"

#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::stationweb;
using velorin::testing::SitePeer;

TEST(SiteTexts, ValuesAreFormEncodedSoNoFieldCanBeAltered)
{
    // Each case holds characters that would otherwise end a field, start an escape or break the
    // line. The last one shows that a single character can give two escapes, one for each UTF-8
    // byte.
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"Bob & Al", "Bob+%26+Al"}, {"Room #2", "Room+%232"}, {"100% =x", "100%25+%3Dx"},
        {"a\r\nb", "a%0D%0Ab"},     {"K1ABC/P", "K1ABC%2FP"}, {"é", "%C3%A9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormEncode(QString::fromUtf8(c.in)), QLatin1String(c.out)) << c.in;
    // A note keeps its line breaks as <P>; a carriage return is encoded too.
    EXPECT_EQ(NetLogNotes(QStringLiteral("line one\r\nline two")),
              QStringLiteral("line+one%0D<P>line+two"));
}

TEST(SiteTexts, TheLogPostCarriesEveryValueIntact)
{
    NetLogRecord r;
    r.call = QStringLiteral("K1ABC/P");
    // timeEnd is left unset on purpose, to test what an invalid time gives.
    r.timeStart = QDateTime(QDate(2024, 3, 5), QTime(14, 32), Qt::UTC);
    r.mode = QStringLiteral("USB");
    r.txFrequency = 1420000;
    r.rxFrequency = 1420500;
    r.dxcc = 291;
    r.myRst = QStringLiteral("59");
    r.hisRst = QStringLiteral("57");
    r.id = 42;
    r.name = QStringLiteral("Bob & Al=1%");
    r.qth = QStringLiteral("Room #2, Main St");
    r.transmitter = QStringLiteral("FT-991A");
    r.txAntenna = QStringLiteral("Dipole & tuner");
    // The comment has a line feed and a lone carriage return, so the decoded notes show that only
    // the line feed becomes "<P>".
    r.comment = QStringLiteral("first\nsecond\rthird");
    NetLogContext c;
    c.myCall = QStringLiteral("W1AW");
    c.installationId = QStringLiteral("ID-1 2");
    c.logName = QStringLiteral("Field day");
    // The capitals apply to the log name only; the value expected below is "FIELD DAY".
    c.logAllCaps = true;
    c.remote = false;
    const QMap<QString, QString> v =
        SitePeer::values(QStringLiteral("/programs/log.php?") + NetLogQuery(r, c));
    EXPECT_EQ(v.value("call"), r.call);
    EXPECT_EQ(
        v.value("stime"),
        QString::number(QDateTime(QDate(2024, 3, 5), QTime(14, 32), Qt::UTC).toSecsSinceEpoch()));
    EXPECT_EQ(v.value("etime"), QStringLiteral("-2209161600")); // no end time: date 0
    EXPECT_EQ(v.value("name"), r.name);
    EXPECT_EQ(v.value("qth"), r.qth);
    EXPECT_EQ(v.value("mAnt"), r.txAntenna);
    EXPECT_EQ(v.value("logname"), QStringLiteral("FIELD DAY"));
    EXPECT_EQ(v.value("reg"), c.installationId);
    EXPECT_EQ(v.value("notes"), QStringLiteral("first<P>second\rthird"));
    EXPECT_EQ(v.value("tweet"), QStringLiteral("N"));
    // The change code is never set in this test, so "1" is the record's own default.
    EXPECT_EQ(v.value("remotechanged"), QStringLiteral("1"));
    EXPECT_FALSE(v.contains("changed"));
    c.remote = true;
    // Matching the end of the query also fixes the change code as its last field.
    EXPECT_TRUE(NetLogQuery(r, c).endsWith(QStringLiteral("&changed=1")));
}

TEST(SiteTexts, VersionsCompareNumberByNumber)
{
    const Version running{4, 2, 17};
    EXPECT_EQ(CompareVersions(QStringLiteral("4.2.17"), running), VersionVerdict::Current);
    // The line feed at the end is trimmed before the text is split.
    EXPECT_EQ(CompareVersions(QStringLiteral("4.2.18\n"), running), VersionVerdict::Newer);
    // 9 is below 17 as a number, although "9" sorts after "17" as text.
    EXPECT_EQ(CompareVersions(QStringLiteral("4.2.9"), running), VersionVerdict::Unreleased);
    // Folded numbers made these equal; they are not.
    EXPECT_EQ(CompareVersions(QStringLiteral("5.0.0"), Version{4, 10, 0}), VersionVerdict::Newer);
    EXPECT_EQ(CompareVersions(QStringLiteral("4.10.0"), Version{4, 9, 99}), VersionVerdict::Newer);
    // A build number after the revision does not count.
    EXPECT_EQ(CompareVersions(QStringLiteral("4.2.17.1"), running), VersionVerdict::Current);
    EXPECT_EQ(CompareVersions(QStringLiteral("4.2.18.0"), running), VersionVerdict::Newer);
    // The texts fail for different reasons: the first two and "<html>" have fewer than three
    // parts, "x" is no number, -1 is negative, and " 2" has a blank that only the digit check
    // refuses.
    for (const char *bad : {"", "4.2", "4.2.x", "4.2.x.1", "<html>", "4.-1.0", "4. 2.1"})
        EXPECT_EQ(CompareVersions(QLatin1String(bad), running), VersionVerdict::Unknown) << bad;
}

TEST(SiteTexts, PropagationKeepsTheLastGoodFigures)
{
    // The same string goes through all four calls, so their order is part of the test.
    QString last;
    // No figures are held yet, so the error text itself becomes the caption.
    EXPECT_EQ(PropagationCaption(last, QStringLiteral("Connection Timed Out")),
              QStringLiteral("Connection Timed Out"));
    EXPECT_EQ(PropagationCaption(last, QStringLiteral("120|8|2|95")),
              QStringLiteral("Sendora Propagation: SFI=120   A=8   K=2   SSN=95"));
    EXPECT_EQ(PropagationCaption(last, QStringLiteral("Connection Timed Out")),
              QStringLiteral("Sendora Propagation: SFI=120   A=8   K=2   SSN=95"));
    // One "|" is enough for an answer to count as figures. It replaces all the old ones, and the
    // missing fields stay blank instead of keeping 8, 2 and 95.
    EXPECT_EQ(PropagationCaption(last, QStringLiteral("130|")),
              QStringLiteral("Sendora Propagation: SFI=130   A=   K=   SSN="));
}

TEST(SiteTexts, TrackDataTakesTheLastLineAndOnlyARealSplit)
{
    // The older first line would give 700000 and "OLD". The file ends with a line end, which must
    // neither count as an empty last line nor leave a carriage return in the call.
    std::optional<TrackData> t = ParseTrackData(
        QStringLiteral("x|7.000.00|0|LSB|OLD\r\nx|14.025.00|14.027.00|CW|K1ABC\r\n"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->frequency, 1402500);
    EXPECT_EQ(t->split, 1402700);
    EXPECT_EQ(t->mode, QStringLiteral("CW"));
    EXPECT_EQ(t->call, QStringLiteral("K1ABC"));
    t = ParseTrackData(QStringLiteral("x|14.025.00||USB|K1ABC"));
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->split); // empty: split is not turned on at 0
    // "0.00" becomes "000" without its point, and its value 0 is refused just like an empty field.
    EXPECT_FALSE(ParseTrackData(QStringLiteral("x|14.025.00|0.00"))->split);
    // An unreadable frequency does not discard the line: the result exists, with the frequency
    // empty and the call missing.
    t = ParseTrackData(QStringLiteral("x|abc"));
    EXPECT_FALSE(t->frequency);
    EXPECT_FALSE(t->call);
    // The text splits into three empty lines and only one is dropped, so the last line is still
    // empty.
    EXPECT_FALSE(ParseTrackData(QStringLiteral("\n\n")));
}

TEST(SiteTexts, PacketNodeTextsAreFoundAcrossChunks)
{
    PacketNodeWatch w;
    // The 23 characters of this chunk are cut to the last 21 on the next call, which keeps the
    // "W1" that the following "AW de" completes.
    EXPECT_EQ(w.take(QStringLiteral("welcome to the node, W1"), QStringLiteral("W1AW")),
              PacketNodeWatch::Change::None);
    EXPECT_EQ(w.take(QStringLiteral("AW de NODE >"), QStringLiteral("W1AW")),
              PacketNodeWatch::Change::Connected);
    PacketNodeWatch both;
    // The connect empties the tail first: the disconnect of the same chunk is not seen.
    EXPECT_EQ(both.take(QStringLiteral("*** CONNECTED to NODE ... DISCONNECT"), QString()),
              PacketNodeWatch::Change::Connected);
    // This text has no " to" after "CONNECTED", so only the disconnect matches.
    EXPECT_EQ(both.take(QStringLiteral("*** DISCONNECTED"), QString()),
              PacketNodeWatch::Change::Disconnected);
    // The search is case-sensitive, so the lower-case text is not a connect.
    EXPECT_EQ(both.take(QStringLiteral("connected to"), QString()), PacketNodeWatch::Change::None);
}

TEST(SiteTexts, LiveStatusPane)
{
    EXPECT_EQ(LiveStatusPane(2, true, false)->text, QStringLiteral("Live"));
    // `forceOrlimb` overrides the enabled live display.
    EXPECT_EQ(LiveStatusPane(2, true, true)->text, QStringLiteral("Orlimb"));
    EXPECT_TRUE(LiveStatusPane(1, false, false)->releaseHold);
    EXPECT_FALSE(LiveStatusPane(3, true, false)->releaseHold);
    EXPECT_EQ(LiveStatusPane(4, true, false)->text, QStringLiteral("Data..."));
    // An unlisted status leaves the pane alone.
    EXPECT_FALSE(LiveStatusPane(9, true, false));
}
