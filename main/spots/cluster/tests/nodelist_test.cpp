#include <gtest/gtest.h>

#include "main/spots/cluster/telnetcheckin.h"
#include "main/spots/cluster/telnetnodes.h"

using namespace velorin::cluster;

namespace {
const QString kCall = QStringLiteral("W1AW");
const QString kFullList =
    QStringLiteral("dx.one.example|7300@K1TTT^dx.two.example|23@W3LPL^|23@^|23@^"
                   "{{login:#call:#Please enter your call:#Please enter your call:#"
                   "++password:~password:~password:~password:~``%secret%%%");
} // namespace

TEST(TelnetNodeList, EntriesBlocksAndDefaults)
{
    struct Case
    {
        const char *list;
        int node; // 1..4
        TelnetNodeEntry want;
    };
    const Case cases[] = {
        {"dx.one.example|7300@K1TTT^dx.two.example|23@W3LPL^|23@^|23@^"
         "{{login:#call:#Please enter your call:#Please enter your call:#"
         "++password:~password:~password:~password:~``%secret%%%",
         1,
         {"K1TTT", "dx.one.example", "7300", "login:", "W1AW", "password:", ""}},
        {"dx.one.example|7300@K1TTT^dx.two.example|23@W3LPL^|23@^|23@^"
         "{{login:#call:#Please enter your call:#Please enter your call:#"
         "++password:~password:~password:~password:~``%secret%%%",
         2,
         {"W3LPL", "dx.two.example", "23", "call:", "W1AW", "password:", "secret"}},
        // Two entries: the rest is empty; an unused entry stays out of the menu.
        {"a.example|23@A^b.example|7000@B^", 3, {"", "", "", "", "W1AW", "password:", ""}},
        // The last entry without its "^": host and port, the default name.
        {"a.example|23@A^b.example|7000@B",
         2,
         {"Telnet 2", "b.example", "7000", "", "W1AW", "password:", ""}},
        // A name left empty takes the default.
        {"a.example|23@^", 1, {"Telnet 1", "a.example", "23", "", "W1AW", "password:", ""}},
        // The short form: one node without check-in.
        {"dx.example|7300", 1, {"Telnet A", "dx.example", "7300", "", "", "", ""}},
        // A logins block replaces the own call; one prompt only for node 1.
        {"a|23@A^b|23@B^{{login:#??N0CALL!",
         1,
         {"A", "a", "23", "login:", "N0CALL", "password:", ""}},
        {"a|23@A^b|23@B^{{login:#??N0CALL!", 2, {"B", "b", "23", "", "W1AW", "password:", ""}},
        // Damaged: delimiters missing everywhere; nothing breaks.
        {"^^^^{{``", 1, {"", "", "", "", "W1AW", "password:", ""}},
        {"", 1, {"Telnet A", "", "", "", "", "", ""}},
        // The short form without "|": all of it is the port.
        {"nodeone", 1, {"Telnet A", "", "nodeone", "", "", "", ""}},
        // A record left open is the last: the nodes after it have no record
        // but their check-in values, here the defaults.
        {"a|1@x^b|2@y", 3, {"", "", "", "", "W1AW", "password:", ""}},
        {"a|1@x^b|2@y", 4, {"", "", "", "", "W1AW", "password:", ""}},
        {"a|1@x^b|2@y{{p1#p2#p3#p4#", 3, {"", "", "", "p3", "W1AW", "password:", ""}},
        // Without "|" the port is the text before "@"; without "@" the name
        // is the text up to "^".
        {"a23@A^", 1, {"A", "", "a23", "", "W1AW", "password:", ""}},
        {"a|23^", 1, {"a|23", "a", "", "", "W1AW", "password:", ""}},
        {"Home^", 1, {"Home", "", "", "", "W1AW", "password:", ""}},
        // A host with "@" in it: the name is the rest of the record.
        {"h@st|23@N^", 1, {"st|23@N", "h@st", "23", "", "W1AW", "password:", ""}},
        // The example of the stored form: an empty login stays empty.
        {"nodeone|7300@Alpha^nodetwo|23@^|23@^|@^{{login:#call:###??STATION!!!!++password:~"
         "password:~password:~password:~``%%%%",
         2,
         {"Telnet 2", "nodetwo", "23", "call:", "", "password:", ""}},
    };
    for (const Case &c : cases) {
        const TelnetNodeTable t = ParseTelnetNodeList(QString::fromLatin1(c.list), kCall);
        const TelnetNodeEntry &got = t[size_t(c.node - 1)];
        SCOPED_TRACE(std::string(c.list) + " node " + std::to_string(c.node));
        EXPECT_EQ(got.name, c.want.name);
        EXPECT_EQ(got.host, c.want.host);
        EXPECT_EQ(got.port, c.want.port);
        EXPECT_EQ(got.loginPrompt, c.want.loginPrompt);
        EXPECT_EQ(got.login, c.want.login);
        EXPECT_EQ(got.passwordPrompt, c.want.passwordPrompt);
        EXPECT_EQ(got.password, c.want.password);
    }
}

TEST(TelnetNodeList, PortsAndTheTraceForm)
{
    const std::pair<const char *, int> ports[] = {
        {"23", 23},    {"7300", 7300}, {"40000", 40000},  {"65535", 65535},
        {"23abc", 23}, {"0", 0},       {"65536", 0},      {"99999999", 0},
        {"", 0},       {"telnet", 0},  {"-23", 0},        {"23.5", 24},
        {"24.5", 24},  {"22.6x", 23},  {" 7300.4", 7300}, {"0.4", 0}};
    for (const auto &[text, want] : ports)
        EXPECT_EQ(velorin::TelnetPortNumber(QString::fromLatin1(text)).value_or(0), want) << text;

    const QString trace = TelnetListForTrace(kFullList);
    EXPECT_FALSE(trace.contains(QLatin1String("secret")));
    EXPECT_TRUE(trace.contains(QLatin1String("dx.two.example|23@W3LPL")));
    EXPECT_TRUE(trace.endsWith(QLatin1String("``%%%%")));
}

// The check-in answers each prompt once, the password only after its
// prompt, and only to text of the current connection.
TEST(TelnetCheckIn, LoginOncePasswordAfterItsPromptAndAutoSend)
{
    const TelnetNodeTable t = ParseTelnetNodeList(kFullList, kCall);
    TelnetCheckIn c;
    c.start(t[1]); // prompt "call:", password "secret"
    EXPECT_TRUE(c.feed(QStringLiteral("Welcome\r\n"), true).isEmpty());
    EXPECT_EQ(c.feed(QStringLiteral("Please enter your call: "), true), QStringList{kCall});
    EXPECT_TRUE(c.feed(QStringLiteral("Hello W1AW\r\n"), true).isEmpty());
    EXPECT_EQ(c.feed(QStringLiteral("password: "), true), QStringList{QStringLiteral("secret")});
    EXPECT_TRUE(c.checkedIn());
    EXPECT_EQ(c.feed(QStringLiteral("W1AW de K1TTT >\r\n"), true),
              QStringList{QStringLiteral("sh/dx/50")});
    EXPECT_TRUE(c.feed(QStringLiteral("more\r\n"), true).isEmpty());
    // A new connection starts afresh: the old prompt does not count.
    c.start(t[1]);
    EXPECT_FALSE(c.checkedIn());
    EXPECT_TRUE(c.feed(QStringLiteral("password: "), true).isEmpty());

    // No password: the login completes the check-in; auto-send off sends nothing.
    c.start(t[0]);
    EXPECT_EQ(c.feed(QStringLiteral("login: "), false), QStringList{kCall});
    EXPECT_TRUE(c.checkedIn());
    EXPECT_TRUE(c.feed(QStringLiteral("hi\r\n"), false).isEmpty());

    // A node without login prompt (short form) never checks in.
    c.start(ParseTelnetNodeList(QStringLiteral("dx.example|23"), kCall)[0]);
    EXPECT_TRUE(c.feed(QStringLiteral("login: password:"), true).isEmpty());
    EXPECT_FALSE(c.checkedIn());
}

TEST(TelnetLines, EveryCompleteLineWhateverTheLineEnd)
{
    QString pending = QStringLiteral("DX de A: 1\r\nDX de B: 2\rDX de C: 3\nhalf");
    EXPECT_EQ(TakeCompleteLines(pending), (QStringList{"DX de A: 1", "DX de B: 2", "DX de C: 3"}));
    EXPECT_EQ(pending, QStringLiteral("half"));
    pending += QStringLiteral(" line\r");
    EXPECT_EQ(TakeCompleteLines(pending), QStringList{QStringLiteral("half line")});
    // The LF of a CR LF split over two chunks makes no empty line.
    pending += QStringLiteral("\nnext\r\n");
    EXPECT_EQ(TakeCompleteLines(pending), QStringList{QStringLiteral("next")});
    // A line that never ends is given up instead of growing.
    pending = QString(20000, QLatin1Char('x'));
    EXPECT_TRUE(TakeCompleteLines(pending).isEmpty());
    EXPECT_TRUE(pending.isEmpty());
}
