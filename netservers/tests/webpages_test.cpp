#include "netservers/nimbrel/connectionstate.h"
#include "netservers/nimbrel/livestatus.h"
#include "netservers/nimbrel/webpages.h"

#include <gtest/gtest.h>

using namespace velorin::netservers;
using Kind = PageContent::Kind;

TEST(WebPages, WebClusterPagesAreCutCleanedAndClassified)
{
    struct Case
    {
        const char *name;
        QString page;
        std::optional<Kind> kind;
        QString text;
    };
    const Case cases[] = {
        {"spot block of a summit page",
         QStringLiteral("<html>DX Summit<PRE>\r\n<A href=\"x\">JA1ABC</A> 14025.0<br>\r\n</PRE>"),
         Kind::Spots, QStringLiteral("JA1ABC 14025.0")},
        {"wwv page", QStringLiteral("<html>WWV-info <pre>SFI=150</pre>"), Kind::Wwv,
         QStringLiteral("SFI=150")},
        {"announcements", QStringLiteral("<html>announcements <PRE>QRV soon</PRE>"),
         Kind::Announcements, QStringLiteral("QRV soon")},
        {"no block and no marker: the raw page", QStringLiteral("plain text"), Kind::Announcements,
         QStringLiteral("plain text")},
        {"summit with the last announcements is not spots",
         QStringLiteral("xsummit last 25 announcements <PRE>QRV</PRE>"), Kind::Announcements,
         QStringLiteral("QRV")},
        {"mixed-case tag is not cut", QStringLiteral("x toptd <Pre>spots</Pre>"), Kind::Spots,
         QStringLiteral("x toptd <Pre>spots</Pre>")},
        {"marker at the first character does not count", QStringLiteral("WWV-info<PRE>x</PRE>"),
         Kind::Announcements, QStringLiteral("WWV-info<PRE>x</PRE>")},
        {"unclosed capital block fails", QStringLiteral("a<PRE>spots</pre>"), std::nullopt, {}},
        {"empty block raises nothing", QStringLiteral("a summit <PRE> </PRE>"), std::nullopt, {}},
    };
    for (const Case &c : cases) {
        const auto content = ReadWebClusterPage(c.page);
        ASSERT_EQ(content.has_value(), c.kind.has_value()) << c.name;
        if (!content)
            continue;
        EXPECT_EQ(content->kind, *c.kind) << c.name;
        EXPECT_EQ(content->text, c.text) << c.name;
    }
}

TEST(WebPages, ServiceSpotLists)
{
    const auto spots = ReadServiceSpotList(QStringLiteral("x Sendora DX-spots<PRE> a<br>b </PRE>"));
    ASSERT_TRUE(spots);
    EXPECT_EQ(spots->kind, Kind::Spots);
    EXPECT_EQ(spots->text, QStringLiteral("ab"));
    // Without an opening tag the text starts at the fifth character.
    const auto bare = ReadServiceSpotList(QStringLiteral("1234Sendora list</PRE>"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->text, QStringLiteral("Sendora list"));
    EXPECT_FALSE(ReadServiceSpotList(QStringLiteral("x DX-spots <PRE>never closed")));
}

TEST(WebPages, AnchorWithoutCloseDoesNotHang)
{
    const auto content = ReadWebClusterPage(QStringLiteral("x summit <PRE>a <A href b</PRE>"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text, QStringLiteral("a  b"));
}

TEST(LiveStatus, FrequencyText)
{
    const std::pair<qint32, const char *> cases[] = {
        {1402500, "14.025.00"},     {47250, "472.50"}, {180000, "1.800.00"},
        {123456789, "1234.567.89"}, {9999, ""},        {1234567890, ""},
    };
    for (const auto &[frequency, text] : cases)
        EXPECT_EQ(FormatLiveFrequency(frequency), QString::fromLatin1(text)) << frequency;
}

TEST(LiveStatus, RecordText)
{
    LiveStatusRecord record;
    record.ownCall = QStringLiteral("K1ABC");
    record.rxFrequency = record.txFrequency = 1402500;
    record.mode = QStringLiteral("USB");
    record.city = QStringLiteral("New York");
    const QString text = LiveStatusRecordText(record);
    EXPECT_TRUE(text.startsWith(QStringLiteral("K1ABC|14.025.00|14.025.00|USB||False|")));
    EXPECT_TRUE(text.contains(QStringLiteral("|New_York|")));
    EXPECT_EQ(text.count(QLatin1Char('|')), 37);
}

TEST(LiveStatus, PostAddresses)
{
    EXPECT_EQ(PostAddress(QStringLiteral("http://h/a"), QString()), QStringLiteral("http://h/a"));
    EXPECT_EQ(PostAddress(QStringLiteral("http://h/a?x=1"), QStringLiteral("&y=2")),
              QStringLiteral("http://h/a?x=1&y=2"));
    EXPECT_EQ(PostAddress(QStringLiteral("http://h/a"), QStringLiteral("y=2")),
              QStringLiteral("http://h/a?y=2"));
}

TEST(LiveStatus, SecretsAreMaskedForLogs)
{
    EXPECT_EQ(RedactSecrets(QStringLiteral("http://h/p.php?call=K1ABC&password=hunter2&x=1")),
              QStringLiteral("http://h/p.php?call=K1ABC&password=***&x=1"));
    EXPECT_EQ(RedactSecrets(QStringLiteral("user=a&pwd=b")), QStringLiteral("user=a&pwd=***"));
    EXPECT_EQ(RedactSecrets(QStringLiteral("call=K1ABC")), QStringLiteral("call=K1ABC"));
}

TEST(ConnectionState, DefaultRouteFromRoutingTables)
{
    const QByteArray header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const QByteArray withDefault =
        header + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    const QByteArray lanOnly =
        header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const QByteArray downDefault =
        header + "eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
    const QByteArray v6Default = "00000000000000000000000000000000 00 "
                                 "00000000000000000000000000000000 00 "
                                 "fe800000000000000000000000000001 00000400 00000001 00000000 "
                                 "00000003 eth0\n";
    EXPECT_TRUE(HasDefaultRoute(withDefault, {}));
    EXPECT_FALSE(HasDefaultRoute(lanOnly, {}));
    EXPECT_FALSE(HasDefaultRoute(downDefault, {}));
    EXPECT_FALSE(HasDefaultRoute({}, {}));
    EXPECT_TRUE(HasDefaultRoute(lanOnly, v6Default));
}
