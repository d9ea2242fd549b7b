/*
 * Pins down the text rules for cluster lines and the login dialogue, without network or bus. Most
 * cases change one property of a valid line and expect a different outcome, so a failure points at
 * a single rule. The expected rewrites are built from padded fields, which makes the column widths
 * of both layouts visible. Since ClusterLogin keeps state between feeds, the order of the calls in
 * its tests is part of what they check.
 */
#include "netservers/common/clusterlines.h"
#include "netservers/common/clusterlogin.h"
#include "netservers/common/nodetext.h"

#include <gtest/gtest.h>

using namespace velorin::netservers;

namespace {

// A node listing as DX Spider sends it: the brackets from column 74 on.
const QString kListing = QStringLiteral(
    "  14025.0  JA1ABC      17-Dec-2026 1234Z  cq dx up 2                     <W1AW>");
// The same packed tighter: its "<" stands at column 68.
const QString kTightListing =
    QStringLiteral("14025.0 JA1ABC      17-Dec-2026 1234Z cq dx up 2                   <W1AW>");

// Pads but never shortens: a text longer than `width` comes back whole.
QString padded(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

} // namespace

TEST(ClusterLines, TelnetRewriteLaysTheListingIntoSpotColumns)
{
    const auto line = RewriteListingForTelnet(kListing);
    ASSERT_TRUE(line);
    // The widths add up to 16 + 10 + 13 + 30 = 69, and the blank before the time takes index 69,
    // so the time itself starts at index 70.
    const QString expected = QStringLiteral("DX de W1AW:     ") + QStringLiteral(" 14025.0  ") +
                             padded(QStringLiteral("JA1ABC"), 13) +
                             padded(QStringLiteral("cq dx up 2"), 30) +
                             QStringLiteral(" 1234Z 17-Dec-2026");
    EXPECT_EQ(*line, expected);
    EXPECT_EQ(line->mid(70, 4), QStringLiteral("1234")); // time at column 71
}

TEST(ClusterLines, PacketRewriteUsesItsOwnLayout)
{
    const auto line = RewriteListingForPacket(kListing + QStringLiteral("\r\n"));
    ASSERT_TRUE(line);
    // Here the widths are 20 + 8 + 12 + 30 = 70 with no blank before the time. The layouts differ,
    // yet both put the time at index 70.
    const QString expected = padded(QStringLiteral("DX de W1AW:"), 20) +
                             QStringLiteral("14025.0 ") + padded(QStringLiteral("JA1ABC"), 12) +
                             padded(QStringLiteral("cq dx up 2"), 30) +
                             QStringLiteral("1234Z 17-Dec-2026");
    EXPECT_EQ(*line, expected);
    EXPECT_EQ(line->mid(70, 4), QStringLiteral("1234"));
}

TEST(ClusterLines, BracketColumnsDecideWhichServerRewrites)
{
    // The packet call gets its line end, as in the accepted case above, so the position of the
    // brackets is what makes the difference.
    EXPECT_TRUE(RewriteListingForTelnet(kTightListing));
    EXPECT_FALSE(RewriteListingForPacket(kTightListing + QStringLiteral("\r\n")));
}

TEST(ClusterLines, ListingRejections)
{
    struct Case
    {
        const char *name;
        QString line;
    };
    const Case cases[] = {
        {"frequency not above 1000",
         QString(kListing).replace(QStringLiteral("14025.0"), QStringLiteral("  999.0"))},
        {"no brackets", QString(kListing).replace(QLatin1Char('<'), QLatin1Char(' '))},
        {"short line", QStringLiteral("14025.0 JA1ABC <W1AW>")},
        {"empty", QString()},
        {"binary", QString::fromLatin1(QByteArray(120, '\xff'))},
    };
    // Both rewriters must turn down every case; the name in the message tells which one failed.
    for (const Case &c : cases) {
        EXPECT_FALSE(RewriteListingForTelnet(c.line)) << c.name;
        EXPECT_FALSE(RewriteListingForPacket(c.line)) << c.name;
    }
}

TEST(ClusterLines, LongSpotterKeepsItsHeadWhole)
{
    // The head "DX de VERYLONGCALL/QRP:" has 23 characters and so exceeds the 16 of the usual
    // telnet head. The blank after the colon belongs to the frequency field, not to the padding.
    const QString line =
        QString(kListing).replace(QStringLiteral("<W1AW>"), QStringLiteral("<VERYLONGCALL/QRP>"));
    const auto telnet = RewriteListingForTelnet(line);
    ASSERT_TRUE(telnet);
    EXPECT_TRUE(telnet->startsWith(QStringLiteral("DX de VERYLONGCALL/QRP: 14025.0")));
    // Dunmere's head is padded to 20; a longer one gets no blank either.
    const QString longer =
        QString(kListing).replace(QStringLiteral("<W1AW>"), QStringLiteral("<VERYLONGCALL/QRPP>"));
    const auto packet = RewriteListingForPacket(longer + QStringLiteral("\r\n"));
    ASSERT_TRUE(packet);
    EXPECT_TRUE(packet->startsWith(QStringLiteral("DX de VERYLONGCALL/QRPP:14025.0 JA1ABC")));
}

TEST(ClusterLines, LeadingNumber)
{
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number, such as a second point. Text without a number gives 0.
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("   14025.5 JA1")), 14025.5);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("DX de")), 0.0);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("1.2.3")), 1.2);
}

TEST(ClusterLines, LineKinds)
{
    EXPECT_TRUE(IsClusterSpotLine(QStringLiteral("DX de W1AW:  14025.0 JA1ABC")));
    // A single leading blank is enough for the line not to count as a spot.
    EXPECT_FALSE(IsClusterSpotLine(QStringLiteral(" DX de W1AW:  14025.0 JA1ABC")));
    EXPECT_TRUE(IsWwvReport(QStringLiteral("WWV de W1AW <18>:   SFI=150, A=5, K=1, quiet")));
    EXPECT_FALSE(IsWwvReport(QStringLiteral("WWV deW1AW")));
    EXPECT_TRUE(IsDisconnectMessage(QStringLiteral("*** DISCONNECTED from GB7DJK")));
    // The line end survives the rewording, and without the leading asterisks there is no result at
    // all.
    EXPECT_EQ(ConnectedToNodeText(QStringLiteral("*** CONNECTED to GB7DJK\r\n")),
              QStringLiteral("Connected to GB7DJK\r\n"));
    EXPECT_FALSE(ConnectedToNodeText(QStringLiteral("CONNECTED to GB7DJK")));
}

TEST(ClusterLines, PrivateNotes)
{
    const QString me = QStringLiteral("K1ABC");
    // Only a line addressed to the own call counts; the same call as sender does not. Both
    // PatternOnly lines have the right addressing but no colon followed by a blank. An empty own
    // call matches nothing.
    EXPECT_EQ(ClassifyPrivateNote(QStringLiteral("K1ABC de W1AW: see you on 20m"), me),
              PrivateNoteKind::Note);
    EXPECT_EQ(ClassifyPrivateNote(QStringLiteral("W1AW de K1ABC: see you on 20m"), me),
              PrivateNoteKind::None);
    EXPECT_EQ(ClassifyPrivateNote(QStringLiteral("K1ABC de GB7DJK 17-Dec-2026 1234Z >"), me),
              PrivateNoteKind::PatternOnly);
    EXPECT_EQ(ClassifyPrivateNote(QStringLiteral("K1ABC de W1AW:nospace"), me),
              PrivateNoteKind::PatternOnly);
    EXPECT_EQ(ClassifyPrivateNote(QStringLiteral("K1ABC de W1AW: hi"), QString()),
              PrivateNoteKind::None);
}

TEST(ClusterLines, OutgoingLinesAndSplitHints)
{
    // With an empty note the blank after the frequency remains.
    EXPECT_EQ(OutgoingSpotLine(QStringLiteral("JA1ABC"), QStringLiteral("14025.0"), QString()),
              QStringLiteral("DX JA1ABC 14025.0 "));
    // A note never ends the line early nor reaches a TNC as a command.
    EXPECT_EQ(OutgoingSpotLine(QStringLiteral("JA1ABC"), QStringLiteral("14025.0"),
                               QStringLiteral("cq\rBYE\n\x03\x1b\x7f") + QChar(0x85) +
                                   QStringLiteral("r\u00e9v")),
              QStringLiteral("DX JA1ABC 14025.0 cqBYEr\u00e9v"));
    // The tab and the embedded NUL go, but the blank between command and number must stay.
    EXPECT_EQ(NodeLineText(QStringLiteral("\tSH/DX\x00 20")), QStringLiteral("SH/DX 20"));
    // The blanks around the call are trimmed. The plus sign in the note passes through unchanged.
    EXPECT_EQ(WebSpotQuery(QStringLiteral("K1ABC"), QStringLiteral(" JA1ABC "),
                           QStringLiteral("14025.0"), QStringLiteral("up+2")),
              QStringLiteral("callSign=K1ABC&dxCallSign=JA1ABC&frequency=14025.0&info=up+2"));
    // Typed fields cannot add or replace parameters; portable calls stay readable.
    EXPECT_EQ(WebSpotQuery(QStringLiteral("K1ABC&callSign=X"), QStringLiteral("VP2E/W1AW"),
                           QStringLiteral("14025#0"), QStringLiteral("cq")),
              QStringLiteral("callSign=K1ABC%26callSign%3DX&dxCallSign=VP2E/W1AW&frequency="
                             "14025%230&info=cq"));
    // Only spaces are trimmed: a line end or a tab at the edge stays, and spaces beyond it are
    // still removed.
    EXPECT_EQ(TrimBlanks(QStringLiteral("  a b\r\n  ")), QStringLiteral("a b\r\n"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("\tx ")), QStringLiteral("\tx"));
}

TEST(ClusterLogin, PasswordOnlyAfterItsPrompt)
{
    ClusterLogin login(
        {QStringLiteral("login:"), QStringLiteral("K1ABC"), QString(), QStringLiteral("s3cret")});
    EXPECT_TRUE(login.feed(QStringLiteral("Welcome to the node\r\n")).isEmpty());
    EXPECT_EQ(login.feed(QStringLiteral("login: ")), QStringList{QStringLiteral("K1ABC")});
    // Text that is not the password prompt never gets the password.
    EXPECT_TRUE(login.feed(QStringLiteral("Hello K1ABC\r\n")).isEmpty());
    EXPECT_FALSE(login.checkedIn());
    // The prompt arrives in two pieces. The first must not trigger an answer, and the second must
    // complete the match with what was kept.
    EXPECT_EQ(login.feed(QStringLiteral("Pass")), QStringList{});
    EXPECT_EQ(login.feed(QStringLiteral("word: ")), QStringList{QStringLiteral("s3cret")});
    EXPECT_TRUE(login.checkedIn());
    // Once checked in, a later password prompt is not answered, so the password is given out just
    // once.
    EXPECT_TRUE(login.feed(QStringLiteral("password: ")).isEmpty());
}

TEST(ClusterLogin, NoPasswordChecksInWithTheLogin)
{
    // With an empty password there is no second prompt to wait for, so sending the login completes
    // the check-in. The prompt is also found at the end of a longer sentence.
    ClusterLogin login({QStringLiteral("call:"), QStringLiteral("K1ABC"), QString(), QString()});
    EXPECT_EQ(login.feed(QStringLiteral("Please enter your call: ")),
              QStringList{QStringLiteral("K1ABC")});
    EXPECT_TRUE(login.checkedIn());
}
