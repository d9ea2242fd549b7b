/*
 * Checks, on fixed strings alone, the text built for fldigi's XML-RPC calls and the reading of
 * what comes back. The first test compares whole requests, the second feeds replies to the two
 * readers, and the third covers the small conversions of frequencies, modem names, times and
 * status text. No connection is opened and the tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "main/mainwindow/fldigi/fldigixmlrpc.h"

namespace velorin {
namespace {

// Wraps the value in a full response, with a newline and tab before the value tag, so the readers
// must also cope with white space between tags.
QByteArray reply(const QByteArray &value)
{
    return "<?xml version=\"1.0\"?>\n<methodResponse><params><param>\n\t<value>" + value +
           "</value>\n</param></params></methodResponse>\n";
}

TEST(FldigiXmlRpc, RequestsAreOneLineWithTheirTextEscaped)
{
    EXPECT_EQ(FldigiRequest(QStringLiteral("log.get_call")),
              QByteArray("<?xml version=\"1.0\"?><methodCall><methodName>log.get_call"
                         "</methodName></methodCall>"));
    EXPECT_EQ(FldigiRequest(QStringLiteral("log.set_call"), QStringLiteral("K<1&X")),
              QByteArray("<?xml version=\"1.0\"?><methodCall><methodName>log.set_call"
                         "</methodName><params><param><value>K&lt;1&amp;X</value></param>"
                         "</params></methodCall>"));
    // The frequency counts tens of hertz and the offset whole hertz: 14071500 - 1500 = 14070000,
    // written with a trailing point.
    EXPECT_TRUE(
        FldigiFrequencyRequest(QStringLiteral("main.set_frequency"), FldigiDialText(1407150, 1500))
            .contains("<value><double>14070000.</double></value>"));
}

TEST(FldigiXmlRpc, RepliesGiveTheirValueOrNothing)
{
    struct Case
    {
        QByteArray reply;
        std::optional<QString> value;
    };
    // An empty value is still an answer and gives an empty string; only a reply that cannot be
    // read as a single value gives nothing. The copy cut to 60 bytes ends inside the opening value
    // tag, before any text.
    const Case cases[] = {
        {reply("<i4>1500</i4>"), QStringLiteral("1500")},
        {reply("14071.500"), QStringLiteral("14071.500")},
        {reply("K&lt;1&amp;X"), QStringLiteral("K<1&X")},
        {reply("\n  W1AW \f"), QStringLiteral("W1AW")},
        {reply(""), QString()},
        {reply("<double>14070000.000000</double>"), QStringLiteral("14070000.000000")},
        // A fault is a failed query, whatever text it holds.
        {"<?xml version=\"1.0\"?><methodResponse><fault><value><struct><member><name>"
         "faultCode</name><value><i4>-1</i4></value></member><member><name>faultString"
         "</name><value>log.get_call: unknown method name</value></member></struct>"
         "</value></fault></methodResponse>",
         std::nullopt},
        {QByteArray(), std::nullopt},
        {reply("W1AW").left(60), std::nullopt},
        {"HTTP/1.1 200 OK", std::nullopt},
        {reply("<array><data><value>CW</value></data></array>"), std::nullopt},
    };
    // The reply is printed on failure, since the loop otherwise would not tell which case broke.
    for (const Case &c : cases)
        EXPECT_EQ(ReadFldigiReply(c.reply), c.value) << c.reply.constData();
    // The array that the single-value reader refuses above is read here in order, "NULL" being
    // kept as an ordinary name.
    EXPECT_EQ(ReadFldigiArray(reply("<array><data><value>NULL</value><value>CW</value>"
                                    "<value>BPSK31</value></data></array>")),
              (QStringList{"NULL", "CW", "BPSK31"}));
}

TEST(FldigiXmlRpc, FrequenciesModesTimesAndTheLogbookPath)
{
    // Kilohertz to tens of hertz: 14070.150 * 100 = 1407015.
    EXPECT_EQ(FldigiFrequency10Hz(QStringLiteral("14070.150")), 1407015);
    EXPECT_EQ(FldigiFrequency10Hz(QStringLiteral("no frequency")), std::nullopt);
    EXPECT_EQ(FldigiFrequency10Hz(QString()), std::nullopt);
    EXPECT_EQ(FldigiFrequencyHz(QStringLiteral("14070.150")), QStringLiteral("14070150"));
    EXPECT_EQ(FldigiDialText(704000, 1500), QStringLiteral("7038500."));
    // 7040000 - 1505 = 7038495 lies midway between two steps of 10 Hz, and 7038500 is expected.
    EXPECT_EQ(FldigiDialText(704000, 1505), QStringLiteral("7038500.")); // halves to even
    // Both sidebands map to the one "SSB" entry, "PSK31" finds its "BPSK31" name, and a match that
    // differs in case returns the spelling of this list.
    const QStringList modems{"NULL", "CW", "BPSK31", "SSB", "RTTY", "Cont-4/125", "8PSK125"};
    EXPECT_EQ(FldigiModemName(QStringLiteral("USB"), modems), QStringLiteral("SSB"));
    EXPECT_EQ(FldigiModemName(QStringLiteral("lsb"), modems), QStringLiteral("SSB"));
    EXPECT_EQ(FldigiModemName(QStringLiteral("PSK31"), modems), QStringLiteral("BPSK31"));
    EXPECT_EQ(FldigiModemName(QStringLiteral("CONT-4/125"), modems), QStringLiteral("Cont-4/125"));
    EXPECT_EQ(FldigiModemName(QStringLiteral("JT65"), modems), QString());
    EXPECT_EQ(FldigiTimeOn(QStringLiteral("1234")), QStringLiteral("12:34"));
    EXPECT_EQ(FldigiTimeOn(QStringLiteral("12")), QStringLiteral("12"));
    // The last matching line wins, with or without the colon, and the carriage return is not part
    // of the path.
    EXPECT_EQ(
        LogbookPathFromStatus(QStringLiteral("x\nLoaded logbook: /home/radio/adif/one.adif\n"
                                             "Loaded logbook /home/radio/logs/two.adif\r\nrest\n")),
        QStringLiteral("/home/radio/logs/two.adif"));
    EXPECT_EQ(LogbookPathFromStatus(QStringLiteral("no such line")), QString());
}

} // namespace
} // namespace velorin
