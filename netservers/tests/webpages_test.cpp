/*
 * Checks the text handling behind the web cluster pages, the live status records and the
 * connection test, with literal input and exact expected output. No test opens a socket or reads a
 * system file: pages, records and routing tables are all built in the test body. Most tests walk a
 * table of cases and print the case with a failure, so a new rule is usually one more row.
 */
#include "netservers/nimbrel/connectionstate.h"
#include "netservers/nimbrel/livestatus.h"
#include "netservers/nimbrel/webpages.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

using namespace velorin::netservers;
using PageKind = PageContent::Kind;

// The rows pin the order of decisions: whether a PRE block is cut, how the text around it sets the
// kind, and what cleaning leaves. Tag case matters: PRE and pre are cut, while Pre stays in the
// text as it is.
TEST(WebPages, WebClusterPagesAreCutCleanedAndClassified)
{
    struct Case
    {
        const char *name;
        QString page;
        std::optional<PageKind> kind;
        QString text;
    };
    // A kind of nullopt means the page must give no content at all, which differs from content
    // with an empty text. The row with an unclosed block opens in capitals and closes in small
    // letters, so the two do not pair.
    const Case cases[] = {
        {"spot block of a summit page",
         QStringLiteral("<html>DX Summit<PRE>\r\n<A href=\"x\">JA1ABC</A> 14025.0<br>\r\n</PRE>"),
         PageKind::Spots, QStringLiteral("JA1ABC 14025.0")},
        {"wwv page", QStringLiteral("<html>WWV-info <pre>SFI=150</pre>"), PageKind::Wwv,
         QStringLiteral("SFI=150")},
        {"announcements", QStringLiteral("<html>announcements <PRE>QRV soon</PRE>"),
         PageKind::Announcements, QStringLiteral("QRV soon")},
        {"no block and no marker: the raw page", QStringLiteral("plain text"),
         PageKind::Announcements, QStringLiteral("plain text")},
        {"summit with the last announcements is not spots",
         QStringLiteral("xsummit last 25 announcements <PRE>QRV</PRE>"), PageKind::Announcements,
         QStringLiteral("QRV")},
        {"mixed-case tag is not cut", QStringLiteral("x toptd <Pre>spots</Pre>"), PageKind::Spots,
         QStringLiteral("x toptd <Pre>spots</Pre>")},
        {"marker at the first character does not count", QStringLiteral("WWV-info<PRE>x</PRE>"),
         PageKind::Announcements, QStringLiteral("WWV-info<PRE>x</PRE>")},
        {"unclosed capital block fails", QStringLiteral("a<PRE>spots</pre>"), std::nullopt, {}},
        {"empty block raises nothing", QStringLiteral("a summit <PRE> </PRE>"), std::nullopt, {}},
        {"an anchor formed by removing another is removed too",
         QStringLiteral("x summit <PRE><A <A href=\"1\">href=\"2\">K1ABC</A></PRE>"),
         PageKind::Spots, QStringLiteral("K1ABC")},
    };
    for (const Case &c : cases) {
        const auto content = ReadWebClusterPage(c.page);
        // ASSERT, not EXPECT: the lines below dereference both optionals, so the test must end
        // here if only one of them is set.
        ASSERT_EQ(content.has_value(), c.kind.has_value()) << c.name;
        if (!content)
            continue;
        EXPECT_EQ(content->kind, *c.kind) << c.name;
        EXPECT_EQ(content->text, c.text) << c.name;
    }
}

TEST(WebPages, ServiceSpotLists)
{
    // The break is removed without leaving a space, and the ends are trimmed: " a<br>b " becomes
    // "ab".
    const auto spots = ReadServiceSpotList(QStringLiteral("x Sendora DX-spots<PRE> a<br>b </PRE>"));
    ASSERT_TRUE(spots);
    EXPECT_EQ(spots->kind, PageKind::Spots);
    EXPECT_EQ(spots->text, QStringLiteral("ab"));
    // Without an opening tag the text starts at the fifth character.
    const auto bare = ReadServiceSpotList(QStringLiteral("1234Sendora list</PRE>"));
    // The four characters "1234" are skipped, so the text begins with "Sendora".
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->text, QStringLiteral("Sendora list"));
    EXPECT_FALSE(ReadServiceSpotList(QStringLiteral("x DX-spots <PRE>never closed")));
}

// Cleaning repeats until no anchor is left, so one with no closing bracket must still shrink the
// text on each pass. Here only "<A href" goes, and the spaces on both sides of it stay, hence two
// between a and b.
TEST(WebPages, AnchorWithoutCloseDoesNotHang)
{
    const auto content = ReadWebClusterPage(QStringLiteral("x summit <PRE>a <A href b</PRE>"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text, QStringLiteral("a  b"));
}

TEST(LiveStatus, FrequencyText)
{
    // The value counts tens of hertz: 1402500 is 14 MHz, 025 kHz and 00, and below one megahertz
    // the first group is dropped, as in 472.50. Four digits or ten are out of range and give an
    // empty text.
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
    // The empty field after the mode must keep its separator, since a reader can find the fields
    // only by position.
    EXPECT_TRUE(text.startsWith(QStringLiteral("K1ABC|14.025.00|14.025.00|USB||False|")));
    EXPECT_TRUE(text.contains(QStringLiteral("|New_York|")));
    // The number of separators is fixed, however many values the record leaves empty.
    EXPECT_EQ(text.count(QLatin1Char('|')), 37);
}

TEST(LiveStatus, PostAddressesCarryEveryValueWhole)
{
    // An ampersand starts a new pair only when a key and an equals sign follow: "Bob & Al" keeps
    // its ampersand, encoded, while "&n=1" stays a separator. Escapes already present, such as
    // %26, are not encoded twice, but the lone percent sign in "50%" becomes %25.
    const struct
    {
        const char *address, *message, *expected;
    } cases[] = {
        {"http://h/a", "", "http://h/a"},
        {"http://h/a?x=1", "&y=2", "http://h/a?x=1&y=2"},
        {"http://h/a", "y=2", "http://h/a?y=2"},
        {"http://h/a", "msg=Bob & Al", "http://h/a?msg=Bob%20%26%20Al"},
        {"http://h/a", "room=Room #2&n=1", "http://h/a?room=Room%20%232&n=1"},
        {"http://h/a", "q=a+b=c", "http://h/a?q=a+b%3Dc"},
        {"http://h/a", "info=up+2+%26+qrz", "http://h/a?info=up+2+%26+qrz"},
        {"http://h/a",
         "city=Z\xc3\xbc"
         "rich",
         "http://h/a?city=Z%C3%BCrich"},
        {"http://h/a", "done=100%25&raw=50%", "http://h/a?done=100%25&raw=50%25"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // The message is read as UTF-8, so the two bytes of the u with umlaut become one character
        // and come out as %C3%BC.
        EXPECT_EQ(PostAddress(QString::fromLatin1(c.address), QString::fromUtf8(c.message)),
                  QString::fromLatin1(c.expected));
    }
}

TEST(LiveStatus, RecordValuesArePercentEncoded)
{
    LiveStatusRecord record;
    record.ownCall = QStringLiteral("K1ABC");
    record.rxFrequency = 1402500;
    record.mode = QStringLiteral("USB");
    record.product = QStringLiteral("Bob & Al #2");
    record.city = QStringLiteral("Room #2?x=1");
    const QString orlimb = OrlimbRecordText(record);
    // Spaces turn into underscores and the other special characters into escapes, so "Bob & Al #2"
    // becomes "Bob_%26_Al_%232".
    EXPECT_EQ(orlimb, QStringLiteral("K1ABC|14.025.00|USB|Bob_%26_Al_%232|"));
    const QString live = LiveStatusRecordText(record);
    EXPECT_TRUE(live.contains(QStringLiteral("|Room_%232%3Fx%3D1|")));
    EXPECT_EQ(live.count(QLatin1Char('|')), 37);
    // Parsing the whole address shows what a server would see: a raw ampersand would split off a
    // second query item, and a raw hash would move the rest into the fragment.
    for (const QString &text : {orlimb, live}) {
        const QUrl url(QStringLiteral("https://h/p.php?update=") + text);
        EXPECT_EQ(QUrlQuery(url).queryItems().size(), 1) << text.toStdString();
        EXPECT_TRUE(url.fragment().isEmpty());
    }
}

TEST(LiveStatus, SecretsAreMaskedWhereverTheKeyStands)
{
    // The key may follow a question mark, an ampersand or a space, in either letter case. The mask
    // ends at the next ampersand or space, so the text behind the value stays readable.
    const struct
    {
        const char *text, *expected;
    } cases[] = {
        {"http://h/p.php?call=K1ABC&password=hunter2&x=1",
         "http://h/p.php?call=K1ABC&password=***&x=1"},
        {"user=a&pwd=b", "user=a&pwd=***"},
        {"post message: password=hunter2", "post message: password=***"},
        {"return test: token=abc123 ok", "return test: token=*** ok"},
        {"post message: call=K1ABC&Secret=x", "post message: call=K1ABC&Secret=***"},
        {"http report: api_key=zz", "http report: api_key=***"},
        {"call=K1ABC", "call=K1ABC"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RedactSecrets(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected));
}

TEST(ConnectionState, DefaultRouteFromRoutingTables)
{
    // The rows have the layout of Linux's /proc/net/route, tabs included, where a default route
    // has destination and mask both zero.
    const QByteArray header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const QByteArray withDefault =
        header + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    const QByteArray lanOnly =
        header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    // Differs from withDefault only in the flags, 0002 for 0003: without the lowest bit the route
    // is not up and must not count.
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
    // Either table is enough: an IPv6 default route counts although the IPv4 table has only the
    // local network.
    EXPECT_TRUE(HasDefaultRoute(lanOnly, v6Default));
}
