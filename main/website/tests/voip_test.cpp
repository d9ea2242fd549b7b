#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/filledalertqueues.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/tracelog.h"
#include "main/website/voip/lineopener.h"
#include "main/website/voip/rtpaudio.h"
#include "main/website/voip/sdpmedia.h"
#include "main/website/voip/sipagent.h"
#include "main/website/voip/sipcallers.h"
#include "main/website/voip/sipcontact.h"
#include "main/website/voip/voiplink.h"
#include "testsupport/fakehooks.h"
#include "testsupport/portclaim.h"
#include "testsupport/tempfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace velorin;
using namespace velorin::voip;
using velorin::testing::CallIfSet;
using velorin::testing::SetAnnouncements;
using velorin::testing::TempFolder;

namespace {

// The ports as a test sets them; an empty one does nothing, and an account
// field it was not given comes back empty.
struct TestVoipPorts final : VoipPorts
{
    struct
    {
        std::function<void(const QString &field, std::function<void(const QString &)> done)>
            accountField;
        std::function<void(const QString &text, const QString &title)> message;
        std::function<void()> voicePurge;
        std::function<void(const QString &text)> say;
        std::function<void()> playAnnouncements;
        std::function<void(const QString &file)> playSound;
    } on;
    void accountField(const QString &field, std::function<void(const QString &)> done) override
    {
        if (on.accountField)
            on.accountField(field, std::move(done));
        else
            done(QString());
    }
    void message(const QString &text, const QString &title) override
    {
        CallIfSet(on.message, text, title);
    }
    void voicePurge() override { CallIfSet(on.voicePurge); }
    void say(const QString &text) override { CallIfSet(on.say, text); }
    void playAnnouncements() override { CallIfSet(on.playAnnouncements); }
    void playSound(const QString &file) override { CallIfSet(on.playSound, file); }
};

constexpr int kCallWaitMs = 20000;

// A run of UDP and TCP ports nobody holds now (the peers bind both), in the
// SIP ports' range below 7000, claimed against the other test processes: two
// that took the same port in the moment before their agents bind it would
// take it from each other.
quint16 FreePorts(int count)
{
    return velorin::testing::ClaimFreePorts(count, 5100, 6990);
}
quint16 FreePort()
{
    return FreePorts(1);
}
// sipp's media: audio and video, each with its control port above it.
QString FreeMediaPorts()
{
    return QString::number(FreePorts(4));
}

// Whether a UDP socket is bound to `port`, read from the kernel's table so
// that asking takes nothing from the one about to bind it.
bool UdpPortBound(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local =
        ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0') + ' ';
    for (const QByteArray &line : table.readAll().split('\n'))
        if (line.simplified().split(' ').value(1).append(' ').endsWith(local))
            return true;
    return false;
}

// sipp started and holding its SIP port: a call sent before it binds is
// refused, and a loaded machine can take longer than any fixed pause.
bool SippListens(const QProcess &sipp, quint16 port)
{
    return QTest::qWaitFor([&] { return sipp.state() == QProcess::Running && UdpPortBound(port); },
                           kCallWaitMs);
}

TEST(VoipCodec, MuLawAndKeys)
{
    for (const qint16 s : {qint16(0), qint16(1000), qint16(-1000), qint16(32000), qint16(-32000)})
        EXPECT_NEAR(MuLawDecode(MuLawEncode(s)), s, std::abs(s) / 16 + 8) << s;
    EXPECT_EQ(MuLawEncode(0), 0xff);
    EXPECT_EQ(DtmfDigit(0), "0");
    EXPECT_EQ(DtmfDigit(10), "*");
    EXPECT_EQ(DtmfDigit(11), "#");
    EXPECT_EQ(DtmfDigit(12), "A");
    EXPECT_EQ(DtmfDigit(99), "");
    EXPECT_TRUE(VoipErrorText(0).isEmpty());
    EXPECT_TRUE(VoipErrorText(99).isEmpty());
    EXPECT_TRUE(VoipErrorText(11).startsWith("Can't open local communication port."));
}

TEST(VoipCodec, ALawRoundTrip)
{
    for (const qint16 s : {qint16(0), qint16(1000), qint16(-1000), qint16(32000), qint16(-32000)})
        EXPECT_NEAR(ALawDecode(ALawEncode(s)), s, std::abs(s) / 16 + 16) << s;
    EXPECT_EQ(ALawEncode(0), 0xd5);
}

// A baresip-like offer, and what we answer it.
// Noise cancellation: a frame that stays below the floor goes out silent;
// one sample at the floor keeps the whole frame.
TEST(VoipCodec, QuietFramesAreGatedToSilence)
{
    struct Case
    {
        qint16 loudest;
        bool gated;
    };
    for (const Case c :
         {Case{0, true}, Case{NoiseFloorPeak - 1, true}, Case{-(NoiseFloorPeak - 1), true},
          Case{NoiseFloorPeak, false}, Case{-8000, false}}) {
        std::vector<qint16> frame(160, qint16(c.loudest / 2));
        frame[80] = c.loudest;
        const std::vector<qint16> before = frame;
        EXPECT_EQ(GateQuietFrame(frame.data(), int(frame.size()), NoiseFloorPeak), c.gated)
            << c.loudest;
        if (c.gated)
            EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](qint16 s) { return s == 0; }));
        else
            EXPECT_EQ(frame, before);
    }
}

TEST(VoipSdp, AnswerKeepsTheOfferedKeys)
{
    const QString offer = "v=0\r\no=- 1 2 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\n"
                          "t=0 0\r\nm=audio 10004 RTP/AVP 9 0 8 97\r\n"
                          "a=rtpmap:9 G722/8000\r\na=rtpmap:97 telephone-event/8000\r\n"
                          "a=fmtp:97 0-15\r\n";
    const SdpMedia m = ParseSdp(offer);
    EXPECT_EQ(m.address, QHostAddress("127.0.0.1"));
    EXPECT_EQ(m.port, 10004);
    EXPECT_EQ(m.payloads, QList<int>({9, 0, 8, 97}));
    EXPECT_EQ(m.eventPayload, 97);
    SdpChoice c;
    const auto answer = SdpAnswer(m, QHostAddress("127.0.0.1"), 7000, &c);
    ASSERT_TRUE(answer);
    EXPECT_EQ(c.audioPayload, 0);
    EXPECT_EQ(c.eventPayload, 97);
    EXPECT_TRUE(answer->contains("m=audio 7000 RTP/AVP 0 97\r\n"));
    EXPECT_TRUE(answer->contains("a=rtpmap:97 telephone-event/8000\r\n"));
    EXPECT_TRUE(answer->contains("c=IN IP4 127.0.0.1\r\n"));

    struct Row
    {
        const char *media;
        int audio, event;
        bool answered;
    };
    const Row rows[] = {
        {"m=audio 5004 RTP/AVP 8 0\r\n", 8, -1, true},     // A-law first: A-law, no keys
        {"m=audio 5004 RTP/AVP 0\r\n", 0, -1, true},       // no keys offered: none answered
        {"m=audio 5004 RTP/AVP 9 18\r\n", -1, -1, false},  // no G.711
        {"m=audio 0 RTP/AVP 0\r\n", -1, -1, false},        // stream refused
        {"m=audio 99999999 RTP/AVP 0\r\n", -1, -1, false}, // no such port: no stream
        {"m=audio 65536 RTP/AVP 0\r\n", -1, -1, false},
        {"m=audio 65535/2 RTP/AVP 0\r\n", 0, -1, true},
        // The keys on payload 0: 0 is not mu-law here, and no number
        // carries two codecs.
        {"m=audio 5004 RTP/AVP 0\r\na=rtpmap:0 telephone-event/8000\r\n", -1, -1, false},
        {"m=audio 5004 RTP/AVP 0 8\r\na=rtpmap:0 telephone-event/8000\r\n", 8, 0, true},
        {"m=audio 5004 RTP/AVP 8 0\r\na=rtpmap:8 PCMA/8000\r\na=rtpmap:0 PCMU/8000\r\n", 8, -1,
         true},
    };
    for (const Row &r : rows) {
        SdpChoice got;
        const auto a = SdpAnswer(ParseSdp(QString("v=0\r\nc=IN IP4 10.0.0.2\r\n") + r.media),
                                 QHostAddress("10.0.0.1"), 7000, &got);
        EXPECT_EQ(bool(a), r.answered) << r.media;
        if (a) {
            EXPECT_EQ(got.audioPayload, r.audio) << r.media;
            EXPECT_EQ(got.eventPayload, r.event) << r.media;
            EXPECT_FALSE(a->contains(QString("RTP/AVP %1 %1").arg(got.audioPayload))) << r.media;
        }
    }
    // What an answer to our offer settles: no law apart from the keys'
    // payload is no call.
    const struct
    {
        const char *media;
        int audio, event; // -1, -1 with answered false: refused
        bool answered;
    } answers[] = {
        {"m=audio 5004 RTP/AVP 0 101\r\na=rtpmap:101 telephone-event/8000\r\n", 0, 101, true},
        {"m=audio 5004 RTP/AVP 8\r\n", 8, -1, true},
        {"m=audio 5004 RTP/AVP 0\r\na=rtpmap:0 telephone-event/8000\r\n", -1, -1, false},
        {"m=audio 5004 RTP/AVP 8 0\r\na=rtpmap:0 telephone-event/8000\r\n", 8, 0, true},
        {"m=audio 5004 RTP/AVP 9\r\n", -1, -1, false},
        {"", -1, -1, false},
    };
    for (const auto &r : answers) {
        const auto got =
            ChoiceFromAnswer(ParseSdp(QString("v=0\r\nc=IN IP4 10.0.0.2\r\n") + r.media));
        ASSERT_EQ(bool(got), r.answered) << r.media;
        if (got) {
            EXPECT_EQ(got->audioPayload, r.audio) << r.media;
            EXPECT_EQ(got->eventPayload, r.event) << r.media;
        }
    }
    // IPv6 on the media line wins over the session's.
    const SdpMedia v6 = ParseSdp("c=IN IP4 10.0.0.2\r\nm=audio 4000 RTP/AVP 0\r\nc=IN IP6 ::1\r\n");
    EXPECT_EQ(v6.address, QHostAddress("::1"));
    EXPECT_TRUE(SdpOffer(QHostAddress("::1"), 7000).contains("c=IN IP6 ::1\r\n"));
}

TEST(VoipContact, UserAndAddressOfTheRequest)
{
    EXPECT_EQ(ContactHeader("", QHostAddress("127.0.0.1"), 5060, false),
              "<sip:velorin@127.0.0.1:5060>");
    EXPECT_EQ(ContactHeader("1234", QHostAddress("::1"), 5062, true),
              "<sip:1234@[::1]:5062;transport=tcp>");
    // The site's extension is outside text: it cannot take other values in
    // nor end the address.
    EXPECT_EQ(ContactHeader("%1%2>;x", QHostAddress("10.0.0.1"), 5060, true),
              "<sip:%251%252%3E%3Bx@10.0.0.1:5060;transport=tcp>");
    EXPECT_EQ(ContactHeader("12 34@evil", QHostAddress("10.0.0.1"), 5060, false),
              "<sip:12%2034%40evil@10.0.0.1:5060>");
    // A scope in an IPv6 address ("%1") stays as it is.
    EXPECT_EQ(Ipv6NextHop(QHostAddress("fe80::1%1"), 5062), "sip:[fe80::1%1]:5062;maddr=fe80::1%1");
    EXPECT_EQ(SipUriAddress("sip:1234@[::1]:5062"), QHostAddress("::1"));
    EXPECT_EQ(SipUriAddress("sip:peer@127.0.0.1:5070;transport=tcp"), QHostAddress("127.0.0.1"));
    EXPECT_TRUE(SipUriAddress("sip:1234@sip.example.org").isNull());
    EXPECT_EQ(SipUriPort("sip:1234@[::1]:5062"), 5062);
    EXPECT_EQ(SipUriPort("sip:peer@127.0.0.1:5070;transport=tcp"), 5070);
    EXPECT_EQ(SipUriPort("sip:1234@sip.example.org"), 0);
    // Requests to IPv6 peers name their socket's family by a bare maddr.
    EXPECT_EQ(Ipv6NextHop(QHostAddress("::1"), 5062), "sip:[::1]:5062;maddr=::1");
    EXPECT_EQ(Ipv6NextHop(QHostAddress("::1"), 0), "sip:[::1]:5060;maddr=::1");
    EXPECT_TRUE(Ipv6NextHop(QHostAddress("127.0.0.1"), 5062).isEmpty());
    EXPECT_TRUE(Ipv6NextHop(QHostAddress(), 5062).isEmpty());
    EXPECT_EQ(LocalAddressTowards(QHostAddress("127.0.0.1")), QHostAddress("127.0.0.1"));
    EXPECT_EQ(LocalAddressTowards(QHostAddress("::1")), QHostAddress("::1"));
}

struct VoipFixture
{
    TempFolder tmp;
    Globals g;
    AlertQueues queues;
    QStringList messages;
    bool up = false;
    std::unique_ptr<VoipLink> link;

    VoipFixture()
    {
        g.Settings = std::make_shared<SettingsStore>(
            tmp.file("Velorin.ini"), platform::DataProtection::Backend::KeyFileOnly);
        g.Live.enableVoip(true);
        WritableRig(g).sRadioLetter = "A";
        auto p = std::make_unique<TestVoipPorts>();
        p->on.message = [this](const QString &text, const QString &title) {
            messages << title + ": " + text;
        };
        link = std::make_unique<VoipLink>(g, queues, std::move(p));
        QObject::connect(link.get(), &VoipLink::callUp, [this](bool on) { up = on; });
    }
};

TEST(Voip, TakenPortGivesTheNext)
{
    VoipFixture f;
    const quint16 port = FreePort();
    ASSERT_GT(port, 0);
    QUdpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress::AnyIPv4, port));
    f.g.Settings->save("Settings", "VoIPPort", port);
    EXPECT_TRUE(f.link->StartVoIPAgent());
    // The next one up, or further when someone else holds that one meanwhile.
    EXPECT_GT(f.link->agent()->sipPort(), port);
    EXPECT_LT(f.link->agent()->sipPort(), 7000);
    EXPECT_GE(f.link->agent()->mediaPort(), 7000);
    EXPECT_EQ(f.link->agent()->mediaPort() % 2, 0);
    // From 7000 on: no agent, the message.
    VoipFixture high;
    high.g.Settings->save("Settings", "VoIPPort", 7000);
    EXPECT_FALSE(high.link->StartVoIPAgent());
    EXPECT_EQ(high.messages, QStringList({"Velorin: Can't open SIP communication port."}));
}

// The stored port is read as every stored number: written with a fraction or
// blanks it is still the agent's port.
TEST(Voip, AStoredPortWithAFractionIsThePort)
{
    VoipFixture f;
    const quint16 port = FreePort();
    ASSERT_GT(port, 0);
    f.g.Settings->save("Settings", "VoIPPort", QStringLiteral(" %1.0 ").arg(port));
    ASSERT_TRUE(f.link->StartVoIPAgent());
    EXPECT_EQ(f.link->agent()->sipPort(), port);
}

// A stored port below 1 is no port: the agent says so and listens nowhere,
// instead of on the port its low 16 bits name (or one the system picks).
TEST(Voip, AStoredPortBelowOneIsRefusedNotCut)
{
    for (const int stored : {0, -1, -5000}) {
        SCOPED_TRACE(stored);
        const velorin::testing::TraceCapture trace;
        VoipFixture f;
        f.g.Settings->save("Settings", "VoIPPort", stored);
        EXPECT_FALSE(f.link->StartVoIPAgent());
        EXPECT_FALSE(f.link->agent()->running());
        EXPECT_EQ(f.messages, QStringList({"Velorin VoIP: Provided value is not valid.",
                                           "Velorin VoIP: Line is not open."}));
        EXPECT_EQ(trace.linesStartingWith({QLatin1String("VoIP is listening on port ")}),
                  QStringList({QStringLiteral("VoIP is listening on port %1").arg(stored)}));
    }
}

// A start on an agent that runs already keeps its port, and traces its
// start as the first one did.
TEST(Voip, AStartAgainTracesTheAgentsAnswerAsTheFirstDid)
{
    const velorin::testing::TraceCapture trace;
    VoipFixture f;
    const quint16 port = FreePort();
    ASSERT_GT(port, 0);
    f.g.Settings->save("Settings", "VoIPPort", port);
    for (int i = 0; i < 2; ++i)
        f.link->startAndRegister("", "", "");
    const QString listening = QStringLiteral("VoIP is listening on port %1").arg(port);
    EXPECT_EQ(trace.linesStartingWith({QLatin1String("VoIP InitializeEx returns: "),
                                       QLatin1String("VoIP is listening on port ")}),
              QStringList({"VoIP InitializeEx returns: True", listening,
                           "VoIP InitializeEx returns: True", listening}));
    EXPECT_EQ(f.link->agent()->sipPort(), port);
}

// A line opener answering from a script: one code per try (0 opens the
// line), its last code for every try after that.
struct ScriptedLines final : LineOpener
{
    explicit ScriptedLines(QList<int> script) : codes(std::move(script)) {}
    const QList<int> codes;
    QList<std::pair<int, int>> tries; // line, media port
    int error = 0;
    bool openLine(int line, quint16 mediaPort) override
    {
        tries.append({line, mediaPort});
        error = codes.value(tries.size() - 1, codes.last());
        return error == 0;
    }
    int lastError() const override { return error; }
};

TEST(VoipLines, TakenPortsMoveTheLineOnAndOtherErrorsEndTheSetUp)
{
    const QString noPort = "Velorin VoIP: Unable to open VoIP RTP communication port.";
    struct Case
    {
        const char *name;
        int count;
        QList<int> codes;
        int tries;
        bool open;
        int line;
        QStringList messages;
    };
    const Case cases[] = {
        {"every port taken", 1, {11}, 1001, false, 0, {noPort}},
        {"every port taken, two lines", 2, {11}, 1002, false, 0, {noPort}},
        {"the second line's ports all taken", 2, {0, 11}, 1003, false, 1, {noPort}},
        {"a few taken, then each line opens", 2, {11, 11, 0, 11, 0}, 5, true, 2, {}},
        {"another error is shown once",
         1,
         {30},
         1,
         false,
         0,
         {"Velorin VoIP: Line is already busy."}},
        {"an error without a text shows nothing", 1, {11, 99}, 2, false, 0, {}},
        {"the second line refused",
         2,
         {0, 29},
         2,
         false,
         1,
         {"Velorin VoIP: Line No is not valid."}},
        // 65534 is the last even port: the set-up stops there, not at a wrapped-round one.
        {"the ports run out before the lines", 40000, {0}, 29268, false, 29268, {noPort}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLines lines(c.codes);
        TestVoipPorts ports;
        QStringList shown;
        ports.on.message = [&shown](const QString &text, const QString &title) {
            shown << title + ": " + text;
        };
        const LinesOpened r = OpenVoIPLines(lines, ports, c.count);
        EXPECT_EQ(r.open, c.open);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(shown, c.messages);
        ASSERT_EQ(lines.tries.size(), c.tries);
        // Every try on the next even port, the line going on only after an open one.
        int line = 0;
        for (int i = 0; i < lines.tries.size(); ++i) {
            ASSERT_EQ(lines.tries[i], std::make_pair(line, 7000 + 2 * i)) << i;
            if (c.codes.value(i, c.codes.last()) == 0)
                ++line;
        }
    }
}

// The real agent on loopback: the even media ports held here are passed over
// for a free one. Other programs (and tests running alongside) take and free
// ports in the same range at any time, so only what this test holds is known.
TEST(Voip, TakenMediaPortsGiveTheNextFreeOne)
{
    VoipFixture f;
    f.g.Settings->save("Settings", "VoIPPort", FreePort());
    // Every even port from 7000 that binds, until two are held: the start of
    // the range is then taken, by this test or by someone else.
    std::vector<std::unique_ptr<QUdpSocket>> held;
    for (quint16 p = 7000; held.size() < 2 && p < 7400; p += 2) {
        auto socket = std::make_unique<QUdpSocket>();
        if (socket->bind(QHostAddress::LocalHost, p, QAbstractSocket::DontShareAddress))
            held.push_back(std::move(socket));
    }
    ASSERT_EQ(held.size(), 2u);
    f.link->startAndRegister("", "", "");
    ASSERT_EQ(f.link->agent()->boundAddress(), QHostAddress("127.0.0.1"));
    const quint16 media = f.link->agent()->mediaPort();
    EXPECT_GE(media, 7000);
    EXPECT_EQ(media % 2, 0);
    for (const auto &socket : held)
        EXPECT_NE(media, socket->localPort());
    // The line has it now.
    QUdpSocket probe;
    EXPECT_FALSE(probe.bind(QHostAddress::LocalHost, media, QAbstractSocket::DontShareAddress));
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
}

// Every media port taken: the set-up tells it once, and the announcement
// timer's calls place nothing and tell nothing again.
TEST(Voip, AnnouncementCallsWaitForALineThatOpened)
{
    std::vector<std::unique_ptr<QUdpSocket>> held;
    const auto holdMediaPorts = [&held] {
        for (quint16 p = 7000; p <= 9000; p += 2) {
            auto socket = std::make_unique<QUdpSocket>();
            if (socket->bind(QHostAddress::LocalHost, p, QAbstractSocket::DontShareAddress))
                held.push_back(std::move(socket));
        }
    };
    // A port another test held may come free in between: the line then
    // opens there, and the next try holds that one too.
    for (int attempt = 0; attempt < 5; ++attempt) {
        holdMediaPorts();
        VoipFixture f;
        f.g.Settings->save("Settings", "VoIPPort", FreePort());
        f.link->startAndRegister("1234", "", "");
        ASSERT_TRUE(f.link->agent()->running());
        if (f.link->agent()->lineUsable())
            continue;
        EXPECT_EQ(f.messages.filter("Unable to open VoIP RTP").size(), 1)
            << f.messages.join('\n').toStdString();
        f.messages.clear();
        velorin::testing::TraceCapture trace;
        f.link->VoIPCallMobile();
        f.link->VoIPCallMobile();
        EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
        EXPECT_FALSE(f.link->lineBusy());
        EXPECT_FALSE(f.link->announceCall());
        EXPECT_TRUE(trace.linesStartingWith({QLatin1String("VoIP called:")}).isEmpty());
        return;
    }
    FAIL() << "a media port stayed free";
}

TEST(Voip, RemoteStationRegistersTwoAbove)
{
    VoipFixture f;
    f.g.Link.setRemote(true);
    f.g.Live.enableVoip(false); // nothing starts; the extension is still worked out
    f.link->startAndRegister("1234", "example.org", "pw");
    EXPECT_EQ(f.link->extension(), "1236");
    // Only a bounded run of digits is a number to count on; the largest
    // ones stay far from overflowing.
    const struct
    {
        const char *given, *registered;
        QStringList peers; // calling us through the registrar
    } rows[] = {
        {"999999999999997", "999999999999999", {"999999999999998", "999999999999997"}},
        {"9223372036854775807", "9223372036854775807", {}},
        {"-9223372036854775808", "-9223372036854775808", {}},
        {"+12", "+12", {}},
        {" 12", " 12", {}},
        {"1234x", "1234x", {}},
    };
    for (const auto &r : rows) {
        f.link->startAndRegister(r.given, "example.org", "pw");
        EXPECT_EQ(f.link->extension(), r.registered) << r.given;
        EXPECT_EQ(OwnPeerExtensions(f.link->extension(), true), r.peers) << r.given;
    }
    EXPECT_EQ(ExtensionNumber("000123"), 123);
    EXPECT_EQ(ExtensionNumber(QString(MaxExtensionDigits + 1, '1')), std::nullopt);
    EXPECT_EQ(OwnPeerExtensions("999999999999999", false),
              QStringList({"1000000000000000", "1000000000000001"}));
}

// The account from the site: an empty domain takes the defaults and asks no
// password.
TEST(Voip, AccountFromTheSite)
{
    VoipFixture f;
    f.g.Live.enableVoip(false);
    f.g.Settings->save("Settings", "VoIPDefaultDomain", "sip.example");
    QStringList asked;
    auto p = std::make_unique<TestVoipPorts>();
    p->on.accountField = [&asked](const QString &field, std::function<void(const QString &)> done) {
        asked << field;
        done(field == "SIPExtension" ? "1234" : "");
    };
    f.link = std::make_unique<VoipLink>(f.g, f.queues, std::move(p));
    // An old clear default password is read, then kept protected.
    ASSERT_TRUE(f.g.Settings->sync());
    {
        QSettings ini(f.tmp.file("Velorin.ini"), QSettings::IniFormat);
        ini.setValue("Settings/VoIPDefaultPassword", "hunter2");
    }
    f.g.Settings = std::make_shared<SettingsStore>(f.tmp.file("Velorin.ini"),
                                                   platform::DataProtection::Backend::KeyFileOnly);
    QSignalSpy done(f.link.get(), &VoipLink::connectDone);
    f.link->ConnectVoIP();
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(asked, QStringList({"SIPExtension", "SIPDomain"}));
    EXPECT_EQ(f.link->extension(), "1234");
    EXPECT_EQ(f.link->password(), "hunter2");
    ASSERT_TRUE(f.g.Settings->sync());
    const QString stored = QSettings(f.tmp.file("Velorin.ini"), QSettings::IniFormat)
                               .value("Settings/VoIPDefaultPassword")
                               .toString();
    EXPECT_FALSE(stored.contains("hunter2")) << stored.toStdString();
    EXPECT_TRUE(platform::DataProtection::isProtectedForm(stored));
    EXPECT_EQ(f.g.Settings->get("Settings", "VoIPDefaultPassword"), "hunter2");
}

// The phone's "*" (an RFC 4733 event) stops the announcements.
TEST(Voip, StarKeyStopsAnnouncements)
{
    VoipFixture f;
    QStringList heard;
    auto p = std::make_unique<TestVoipPorts>();
    p->on.voicePurge = [&heard] { heard << "purge"; };
    p->on.playSound = [&heard](const QString &file) { heard << file; };
    f.link = std::make_unique<VoipLink>(f.g, f.queues, std::move(p));
    ASSERT_TRUE(f.link->agent()->audio()->bind(QHostAddress::LocalHost, 0));
    const quint16 port = f.link->agent()->audio()->port();
    ASSERT_GT(port, 0);
    SetAnnouncements(f.queues, "K1ABC on 14025");
    QUdpSocket phone;
    ASSERT_TRUE(phone.bind(QHostAddress::LocalHost, 0));
    f.link->agent()->audio()->start({QHostAddress(QHostAddress::LocalHost), phone.localPort(), {}},
                                    -1, -1);
    QByteArray event(16, '\0');
    event[0] = char(0x80);
    event[1] = char(101);
    event[7] = 1;   // timestamp
    event[12] = 10; // "*"
    // Keys from any other socket are not the phone's.
    QByteArray hash = event;
    hash[7] = 2;
    hash[12] = 11;
    QUdpSocket stranger;
    stranger.writeDatagram(hash, QHostAddress::LocalHost, port);
    for (int i = 0; i < 3; ++i) // one key press is several packets
        phone.writeDatagram(event, QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() >= 2; }, kCallWaitMs));
    // The key's sound from the data folder, where a start puts the shipped ones.
    EXPECT_EQ(
        heard,
        QStringList({"purge", QDir(f.g.DataPath).filePath(QStringLiteral("audio/DTMF/star.wav"))}));
    EXPECT_TRUE(f.queues.announcements().isEmpty());
}

// sipp as the registrar: it challenges with 401, then takes the digest.
TEST(Voip, SippRegistersUsThroughAChallenge)
{
    VoipFixture f;
    const quint16 registrar = FreePort();
    const quint16 ours = FreePort();
    ASSERT_TRUE(registrar && ours && registrar != ours);
    QProcess sipp;
    sipp.setWorkingDirectory(f.tmp.path());
    sipp.start("sipp", {"-sf", QStringLiteral(VOIP_TEST_DATA) + "/sipregistrar.xml", "-i",
                        "127.0.0.1", "-p", QString::number(registrar), "-mp", FreeMediaPorts(),
                        "-m", "1", "-nostdin", "-timeout", "20s", "-trace_err"});
    ASSERT_TRUE(SippListens(sipp, registrar));
    SipAgent *agent = f.link->agent();
    QSignalSpy registered(agent, &SipAgent::registered);
    QSignalSpy failed(agent, &SipAgent::registrationFailed);
    ASSERT_TRUE(agent->initialize("127.0.0.1", ours, "1234", "secret",
                                  QString("127.0.0.1:%1").arg(registrar)));
    TestVoipPorts ports;
    ASSERT_TRUE(OpenVoIPLines(*agent, ports, 1).open);
    ASSERT_TRUE(agent->registerAccount(1800));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !registered.isEmpty() || !failed.isEmpty(); }, kCallWaitMs));
    EXPECT_EQ(registered.size(), 1)
        << (failed.isEmpty() ? "" : failed.first().first().toString().toStdString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, kCallWaitMs));
    EXPECT_EQ(sipp.exitCode(), 0) << sipp.readAllStandardError().toStdString();
}

// baresip, headless: a sine as its microphone, no speaker, commands on
// its prompt, SIP and media on one loopback family. By default it is the
// phone of extension 1234 on this computer.
struct Baresip
{
    QProcess process;
    QByteArray out;
    quint16 port = 0;

    Baresip(TempFolder &tmp, bool v6, bool autoAnswer, const QString &name = {},
            const QString &user = "1235", const QString &address = {})
        : m_v6(v6), m_autoAnswer(autoAnswer), m_user(user), m_host(!address.isEmpty() ? address
                                                                   : v6               ? "[::1]"
                                                                        : "127.0.0.1"),
          m_home(tmp.makeFolder(name.isEmpty() ? (v6 ? "baresip6" : "baresip") : name))
    {
        start();
    }
    ~Baresip()
    {
        process.kill();
        process.waitForFinished();
    }
    // Ready on its port; a port another test took between the check and
    // baresip's bind starts it again on another.
    bool ready()
    {
        static const QRegularExpression readyOrFailed("baresip is ready|init failed");
        for (int tries = 0; tries < 3; ++tries) {
            if (!process.waitForStarted() || !sees(readyOrFailed))
                return false;
            if (!out.contains("init failed"))
                return true;
            process.kill();
            process.waitForFinished();
            out.clear();
            start();
        }
        return false;
    }
    void command(const QString &line) { process.write(line.toUtf8() + "\n"); }
    void start()
    {
        // SIP on the port, and TLS on the one above it.
        port = FreePorts(2);
        QFile config(m_home + "/config");
        QFile accounts(m_home + "/accounts");
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !accounts.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        config.write(QString("sip_listen\t\t%1:%2\n"
                             "module_path\t\t/usr/lib/baresip/modules\n"
                             "module\t\t\tstdio.so\nmodule\t\t\tg711.so\n"
                             "module\t\t\tausine.so\nmodule\t\t\taubridge.so\n"
                             "module\t\t\taccount.so\nmodule_app\t\tmenu.so\n"
                             "audio_source\t\tausine,440\naudio_player\t\taubridge,nil\n"
                             "audio_alert\t\taubridge,nil\n"
                             "ausrc_srate\t\t48000\nauplay_srate\t\t48000\n"
                             "ausrc_channels\t\t2\nauplay_channels\t\t2\n")
                         .arg(m_host)
                         .arg(port)
                         .toUtf8());
        accounts.write(
            QString("<sip:%1@%2:%3>;regint=0%4\n")
                .arg(m_user, m_host, QString::number(port), m_autoAnswer ? ";answermode=auto" : "")
                .toUtf8());
        config.close();
        accounts.close();
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("baresip", {m_v6 ? "-6" : "-4", "-f", m_home, "-t", "60"});
    }
    bool sees(const QRegularExpression &pattern)
    {
        return QTest::qWaitFor(
            [&] {
                out += process.readAll();
                return pattern.match(QString::fromUtf8(out)).hasMatch();
            },
            kCallWaitMs);
    }
    bool sees(const QByteArray &text)
    {
        return QTest::qWaitFor(
            [&] {
                out += process.readAll();
                return out.contains(text);
            },
            kCallWaitMs);
    }
    std::string log()
    {
        out += process.readAll();
        return out.toStdString();
    }

private:
    const bool m_v6;
    const bool m_autoAnswer;
    const QString m_user;
    const QString m_host;
    const QString m_home;
};

// The program's side of a call test: the link on a free SIP port, what
// it showed the operator and the keys it heard.
struct CallFixture : VoipFixture
{
    QStringList keys;
    quint16 ours = FreePort();
    QHash<QString, QString> account; // the site's answers; empty for a field not set

    CallFixture()
    {
        g.Settings->save("Settings", "VoIPPort", ours);
        auto p = std::make_unique<TestVoipPorts>();
        p->on.accountField = [this](const QString &field,
                                    std::function<void(const QString &)> done) {
            done(account.value(field));
        };
        p->on.playSound = [this](const QString &file) { keys << file; };
        p->on.message = [this](const QString &text, const QString &title) {
            messages << title + ": " + text;
        };
        link = std::make_unique<VoipLink>(g, queues, std::move(p));
        QObject::connect(link.get(), &VoipLink::callUp, [this](bool on) { up = on; });
    }
    RtpAudio *audio() const { return link->agent()->audio(); }
};

// Audio goes both ways (baresip's status line counts what it sends and
// what it hears) and the peer's key reaches us as its sound.
void ExpectAudioAndKey(CallFixture &f, Baresip &peer, const QString &key)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.audio()->packetsReceived() > 10; }, kCallWaitMs))
        << peer.log();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.audio()->packetsSent() > 10; }, kCallWaitMs));
    EXPECT_TRUE(peer.sees(QRegularExpression("audio=[1-9][0-9]*/[1-9][0-9]*"))) << peer.log();
    peer.command("/sndcode " + key);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return f.keys.contains(QDir(f.g.DataPath).filePath("audio/DTMF/" + key + ".wav")); },
        kCallWaitMs))
        << peer.log();
}

// Either side ends the call; ours reaches the peer (its BYE went to our
// Contact, ours to its own), and no failure is shown.
void ExpectHangUp(CallFixture &f, Baresip &peer, bool theyHangUp)
{
    if (theyHangUp) {
        peer.command("/hangup");
    } else {
        f.link->hangUp();
        EXPECT_FALSE(f.up) << "told at the hang-up, not at the far end's answer";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.link->lineBusy(); }, kCallWaitMs)) << peer.log();
    EXPECT_FALSE(f.up);
    if (!theyHangUp)
        EXPECT_TRUE(peer.sees("session closed")) << peer.log();
    EXPECT_TRUE(f.messages.filter("did not go through").isEmpty())
        << f.messages.join('\n').toStdString();
}

// baresip calls us, we answer on the radio's devices: audio both ways, its
// keys reach us, and either side hangs up (IPv4, then IPv6 loopback).
TEST(Voip, BaresipCallsUs)
{
    for (const bool v6 : {false, true}) {
        for (const bool theyHangUp : {false, true}) {
            SCOPED_TRACE(v6 ? "IPv6" : "IPv4");
            SCOPED_TRACE(theyHangUp ? "they hang up" : "we hang up");
            CallFixture f;
            // Radio C is current: its devices take the call.
            WritableRig(f.g).sRadioLetter = "C";
            f.g.pVoIPInC = 7;
            f.g.pVoIPOutC = 9;
            // Its registrar on the loopback of the family in use.
            f.link->startAndRegister("1234", v6 ? "[::1]" : "127.0.0.1", "");
            ASSERT_EQ(f.link->agent()->sipPort(), f.ours);
            Baresip peer(f.tmp, v6, false);
            ASSERT_TRUE(peer.ready()) << peer.log();
            QSignalSpy connected(f.link->agent(), &SipAgent::connected);
            peer.command(
                QString("/dial sip:1234@%1:%2").arg(v6 ? "[::1]" : "127.0.0.1").arg(f.ours));
            ASSERT_TRUE(connected.wait(kCallWaitMs)) << peer.log();
            // Our 200's Contact took its ACK: the call is up on its side too.
            EXPECT_TRUE(peer.sees("Call established")) << peer.log();
            EXPECT_TRUE(f.up);
            EXPECT_TRUE(f.link->lineBusy());
            EXPECT_EQ(f.link->callDevices(), std::make_pair(7, 9));
            EXPECT_FALSE(QHostAddress(connected.first().first().toString()).isNull());
            ExpectAudioAndKey(f, peer, "5");
            ExpectHangUp(f, peer, theyHangUp);
        }
    }
}

// Connecting again (a radio selection, command 1216) hangs up the call on
// line 0 first, and the station hears at once that the call is over.
TEST(Voip, ConnectingAgainHangsUpTheCallAndTellsItAtOnce)
{
    CallFixture f;
    f.account = {{"SIPExtension", "1234"}, {"SIPDomain", "127.0.0.1"}};
    f.link->ConnectVoIP();
    ASSERT_EQ(f.link->agent()->sipPort(), f.ours);
    Baresip peer(f.tmp, false, false);
    ASSERT_TRUE(peer.ready()) << peer.log();
    QSignalSpy connected(f.link->agent(), &SipAgent::connected);
    peer.command(QString("/dial sip:1234@127.0.0.1:%1").arg(f.ours));
    ASSERT_TRUE(connected.wait(kCallWaitMs)) << peer.log();
    EXPECT_TRUE(peer.sees("Call established")) << peer.log();
    ASSERT_TRUE(f.up);
    f.link->ConnectVoIP();
    EXPECT_FALSE(f.up) << "told at the hang-up, not at the far end's answer";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.link->lineBusy(); }, kCallWaitMs)) << peer.log();
    EXPECT_FALSE(f.up);
    EXPECT_TRUE(peer.sees("session closed")) << peer.log();
    EXPECT_EQ(f.link->agent()->sipPort(), f.ours);
}

// baresip puts the call on hold and takes it back (each a new offer inside
// the call), whichever side called: the call stays up, nothing is shown,
// and the audio flows again.
TEST(Voip, BaresipHoldsAndResumesTheCall)
{
    for (const bool theyCall : {true, false}) {
        SCOPED_TRACE(theyCall ? "they call" : "we call");
        CallFixture f;
        // Our call goes out from the extension on its domain; no registrar
        // answers there.
        f.link->startAndRegister("1234", "127.0.0.1", "");
        Baresip peer(f.tmp, false, !theyCall);
        ASSERT_TRUE(peer.ready()) << peer.log();
        QSignalSpy incoming(f.link->agent(), &SipAgent::incomingCall);
        QSignalSpy connected(f.link->agent(), &SipAgent::connected);
        if (theyCall)
            peer.command(QString("/dial sip:1234@127.0.0.1:%1").arg(f.ours));
        else
            ASSERT_TRUE(
                f.link->agent()->dial(QString("sip:1235@127.0.0.1:%1").arg(peer.port), -1, -1));
        ASSERT_TRUE(connected.wait(kCallWaitMs)) << peer.log();
        ASSERT_TRUE(peer.sees("Call established")) << peer.log();
        peer.command("/hold");
        EXPECT_TRUE(peer.sees("call: hold")) << peer.log();
        peer.command("/resume");
        // Its stream takes our answer to the resume.
        EXPECT_TRUE(peer.sees(QRegularExpression("call: resume[\\s\\S]*stream: update 'audio'")))
            << peer.log();
        const qint64 heard = f.audio()->packetsReceived();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return f.audio()->packetsReceived() > heard + 10; }, kCallWaitMs))
            << peer.log();
        EXPECT_EQ(incoming.size(), theyCall ? 1 : 0);
        EXPECT_EQ(connected.size(), 1);
        EXPECT_TRUE(f.up);
        const QStringList shown =
            f.messages.filter(QRegularExpression("^(?!Velorin VoIP: Failed to register)"));
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        EXPECT_FALSE(peer.out.contains("session closed")) << peer.log();
        ExpectHangUp(f, peer, true);
    }
}

// A second caller while a call is up is turned away busy; the first call
// goes on.
TEST(Voip, SecondCallerGetsBusyAndTheCallStays)
{
    CallFixture f;
    f.link->startAndRegister("1234", "127.0.0.1", "");
    ASSERT_EQ(f.link->agent()->sipPort(), f.ours);
    const QString us = QString("/dial sip:1234@127.0.0.1:%1").arg(f.ours);
    Baresip first(f.tmp, false, false, "first");
    ASSERT_TRUE(first.ready()) << first.log();
    QSignalSpy connected(f.link->agent(), &SipAgent::connected);
    first.command(us);
    ASSERT_TRUE(connected.wait(kCallWaitMs)) << first.log();
    ASSERT_TRUE(first.sees("Call established")) << first.log();

    Baresip second(f.tmp, false, false, "second");
    ASSERT_TRUE(second.ready()) << second.log();
    const qint64 heard = f.audio()->packetsReceived();
    second.command(us);
    EXPECT_TRUE(second.sees("486 Busy Here")) << second.log();
    EXPECT_EQ(connected.size(), 1);
    EXPECT_TRUE(f.up);
    EXPECT_TRUE(f.link->lineBusy());
    // The first caller is still heard and still hears us.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return f.audio()->packetsReceived() > heard + 10; }, kCallWaitMs))
        << first.log();
    EXPECT_FALSE(first.out.contains("session closed")) << first.log();
    ExpectHangUp(f, first, true);
}

// Callers knock from one address as one user; the station answers or
// refuses with 403 (and a trace line).
void ExpectAnswers(CallFixture &f, const QString &address, const QString &user, bool answered)
{
    SCOPED_TRACE((user + "@" + address).toStdString());
    Baresip peer(f.tmp, false, false, "from" + address + user, user, address);
    ASSERT_TRUE(peer.ready()) << peer.log();
    QSignalSpy connected(f.link->agent(), &SipAgent::connected);
    peer.command(QString("/dial sip:1234@%1:%2")
                     .arg(f.link->agent()->boundAddress().toString())
                     .arg(f.ours));
    if (answered) {
        ASSERT_TRUE(connected.wait(kCallWaitMs)) << peer.log();
        EXPECT_TRUE(peer.sees("Call established")) << peer.log();
        ExpectHangUp(f, peer, true);
    } else {
        EXPECT_TRUE(peer.sees("403 Forbidden")) << peer.log();
        EXPECT_TRUE(connected.isEmpty());
        EXPECT_FALSE(f.link->lineBusy());
        EXPECT_FALSE(f.up);
    }
}

// With a registrar, given by name: the agent listens on the address it
// uses towards it (not the computer's first address, not every network),
// names that address in its Contact, and answers calls through it from
// the station's own extensions only.
TEST(Voip, ThroughTheRegistrarOnlyTheStationsOwnPeersAreAnswered)
{
    globals().Devel = true;
    CallFixture f;
    globals().TraceFile = std::make_shared<TraceLog>();
    globals().TraceFile->open(f.tmp.file("vllog.txt"));
    const quint16 registrar = FreePort();
    ASSERT_TRUE(registrar && f.ours && registrar != f.ours);
    QProcess sipp;
    sipp.setWorkingDirectory(f.tmp.path());
    sipp.start("sipp", {"-sf", QStringLiteral(VOIP_TEST_DATA) + "/sipregistrarcontact.xml", "-i",
                        "127.0.0.1", "-p", QString::number(registrar), "-mp", FreeMediaPorts(),
                        "-m", "1", "-nostdin", "-timeout", "20s", "-trace_err"});
    ASSERT_TRUE(SippListens(sipp, registrar));
    QSignalSpy done(f.link.get(), &VoipLink::connectDone);
    QSignalSpy registered(f.link->agent(), &SipAgent::registered);
    f.link->startAndRegister("1234", QString("localhost:%1").arg(registrar), "");
    ASSERT_TRUE(done.wait(kCallWaitMs));
    EXPECT_EQ(f.link->agent()->boundAddress(), QHostAddress("127.0.0.1"));
    EXPECT_EQ(f.link->agent()->sipPort(), f.ours);
    EXPECT_TRUE(registered.wait(kCallWaitMs) || !registered.isEmpty())
        << f.messages.join('\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, kCallWaitMs));
    EXPECT_EQ(sipp.exitCode(), 0) << sipp.readAllStandardError().toStdString();
    // Not on every network: the port is free on another address.
    QUdpSocket elsewhere;
    EXPECT_TRUE(
        elsewhere.bind(QHostAddress("127.0.0.2"), f.ours, QAbstractSocket::DontShareAddress));
    elsewhere.close();

    ExpectAnswers(f, "127.0.0.2", "1235", false); // not through the registrar
    ExpectAnswers(f, "127.0.0.1", "4711", false); // not one of ours
    ExpectAnswers(f, "127.0.0.1", "1235", true);  // the phone
    ExpectAnswers(f, "127.0.0.1", "1236", true);  // the remote station
    // The whole set-up: keep-alive on the line, then register, the fixed
    // microphone level and the noise gate, in that order.
    EXPECT_TRUE(f.link->agent()->audio()->noiseCancellation());
    globals().Devel = false;
    globals().TraceFile.reset();
    const QByteArray trace = f.tmp.readFile("vllog.txt");
    EXPECT_TRUE(trace.contains("VoIP call refused from 127.0.0.2 (1235): not one of the "
                               "station's peers."));
    const qsizetype keepAlive = trace.indexOf("VoIP KeepAlive returned: True");
    const qsizetype registering = trace.indexOf("VoIP about to register to Proxy.");
    const qsizetype completed = trace.indexOf("VoIP completed ConnectVoIP.");
    EXPECT_GE(keepAlive, 0) << trace.toStdString();
    EXPECT_GT(registering, keepAlive);
    EXPECT_GT(completed, registering);
    EXPECT_FALSE(trace.contains("failed.")) << trace.toStdString();
    // Each of the two answered calls ended once.
    EXPECT_EQ(trace.count("Call on line 0 disconnected."), 2) << trace.toStdString();
}

// Without a registrar: the allowed addresses, this computer by default.
TEST(Voip, WithoutARegistrarTheAllowedAddressesMayCall)
{
    CallFixture f;
    f.link->startAndRegister("", "", "");
    ASSERT_EQ(f.link->agent()->boundAddress(), QHostAddress("127.0.0.1"));
    ExpectAnswers(f, "127.0.0.2", "4711", false);
    ExpectAnswers(f, "127.0.0.1", "4711", true);

    f.g.Settings->save("Settings", "VoIPAllowedAddresses", "127.0.0.2/32, 10.1.2.0/24");
    f.link->startAndRegister("", "", "");
    ExpectAnswers(f, "127.0.0.1", "4711", false);
    ExpectAnswers(f, "127.0.0.2", "4711", true);
}

// Offers of a real caller (sipp) that cannot stand as they are: a port
// past 65535 is refused with 488; keys on payload 0 beside A-law are
// answered with A-law and the keys, each on a number of its own.
TEST(Voip, OffersAreAnsweredOnlyAsTheyCanBeCarried)
{
    for (const char *scenario : {"sipcallerbadport.xml", "sipcallerkeysonzero.xml"}) {
        SCOPED_TRACE(scenario);
        CallFixture f;
        f.link->startAndRegister("", "", "");
        ASSERT_EQ(f.link->agent()->sipPort(), f.ours);
        const quint16 theirs = FreePort();
        QProcess sipp;
        sipp.setWorkingDirectory(f.tmp.path());
        sipp.start("sipp", {QString("127.0.0.1:%1").arg(f.ours), "-sf",
                            QStringLiteral(VOIP_TEST_DATA "/") + QLatin1String(scenario), "-i",
                            "127.0.0.1", "-p", QString::number(theirs), "-mp", FreeMediaPorts(),
                            "-m", "1", "-nostdin", "-timeout", "20s", "-trace_err"});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, kCallWaitMs));
        EXPECT_EQ(sipp.exitCode(), 0) << sipp.readAllStandardError().toStdString();
        // sipp may end on our answer before the stack has told us the call is over.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.link->lineBusy(); }, kCallWaitMs));
    }
}

// A peer that answers with its keys on payload 0 and no audio law: we end
// the call at once (sipp waits for our BYE) and the operator is told.
TEST(Voip, AnAnswerWithoutAnAudioLawEndsTheCall)
{
    CallFixture f;
    f.g.Live.enableVoip(true);
    f.link->startAndRegister("", "127.0.0.1", "");
    const quint16 theirs = FreePort();
    QProcess sipp;
    sipp.setWorkingDirectory(f.tmp.path());
    sipp.start("sipp", {"-sf", QStringLiteral(VOIP_TEST_DATA "/sipanswerkeysonzero.xml"), "-i",
                        "127.0.0.1", "-p", QString::number(theirs), "-mp", FreeMediaPorts(), "-m",
                        "1", "-nostdin", "-timeout", "20s", "-trace_err"});
    ASSERT_TRUE(SippListens(sipp, theirs));
    SipAgent *agent = f.link->agent();
    QSignalSpy connected(agent, &SipAgent::connected);
    QSignalSpy failed(agent, &SipAgent::callFailed);
    ASSERT_TRUE(agent->dial(QString("sip:peer@127.0.0.1:%1").arg(theirs), -1, -1));
    ASSERT_TRUE(failed.wait(kCallWaitMs)) << sipp.readAllStandardError().toStdString();
    EXPECT_EQ(failed.first().at(1).toInt(), 488);
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_EQ(f.audio()->packetsSent(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, kCallWaitMs));
    EXPECT_EQ(sipp.exitCode(), 0) << sipp.readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.link->lineBusy(); }, kCallWaitMs));
    EXPECT_FALSE(f.up);
}

// We call baresip (it answers by itself): audio both ways, its keys, and
// its BYE reaches us through our INVITE's Contact; or we hang up.
TEST(Voip, WeCallBaresip)
{
    for (const bool v6 : {false, true}) {
        for (const bool theyHangUp : {true, false}) {
            SCOPED_TRACE(v6 ? "IPv6" : "IPv4");
            SCOPED_TRACE(theyHangUp ? "they hang up" : "we hang up");
            CallFixture f;
            f.link->startAndRegister("1234", v6 ? "[::1]" : "127.0.0.1", "");
            Baresip peer(f.tmp, v6, true);
            ASSERT_TRUE(peer.ready()) << peer.log();
            SipAgent *agent = f.link->agent();
            QSignalSpy connected(agent, &SipAgent::connected);
            ASSERT_TRUE(agent->dial(
                QString("sip:1235@%1:%2").arg(v6 ? "[::1]" : "127.0.0.1").arg(peer.port), -1, -1));
            ASSERT_TRUE(connected.wait(kCallWaitMs)) << peer.log();
            EXPECT_TRUE(peer.sees("Call established")) << peer.log();
            ExpectAudioAndKey(f, peer, "#");
            ExpectHangUp(f, peer, theyHangUp);
        }
    }
}

// A call to an address where nobody listens ends at once, and the
// operator is told.
TEST(Voip, DeadAddressIsReported)
{
    CallFixture f;
    f.link->startAndRegister("", "127.0.0.1", ""); // no account: nothing registers
    const quint16 nobody = FreePort();
    f.g.Live.enableVoip(true);
    const QString target = QString("sip:peer@127.0.0.1:%1").arg(nobody);
    ASSERT_TRUE(f.link->agent()->dial(target, -1, -1));
    QSignalSpy failed(f.link->agent(), &SipAgent::callFailed);
    ASSERT_TRUE(failed.wait(kCallWaitMs));
    EXPECT_FALSE(f.link->lineBusy());
    EXPECT_FALSE(f.up);
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages.first().startsWith("Velorin VoIP: The call to " + target +
                                              " did not go through: 503"))
        << f.messages.first().toStdString();
    EXPECT_EQ(CallFailedText("1235", 503, "Service Unavailable"),
              "The call to 1235 did not go through: 503 Service Unavailable.");
    EXPECT_EQ(CallFailedText("1235", 408, "Request Timeout"),
              "The call to 1235 did not go through: nobody answered.");
}

// The levels come on the settings' scale (0..255, 127 the sound as it
// is); a line switch silences one way and switching it back keeps the
// radio's level.
TEST(Voip, LevelsAndLineSwitchesKeepTheRadiosLevels)
{
    CallFixture f;
    f.link->startAndRegister("", "127.0.0.1", "");
    f.g.VoIPInLevelB = 127;
    f.g.VoIPOutLevelB = 51;
    WritableRig(f.g).sRadioLetter = "B";
    f.link->UpdateVoIPLevels();
    EXPECT_DOUBLE_EQ(f.audio()->inputGain(), 1.0);
    EXPECT_DOUBLE_EQ(f.audio()->outputVolume(), 0.2);
    // Without a call a switch fails, says why and mutes nothing.
    for (const int line : {1, 2}) {
        f.messages.clear();
        f.link->applyLineSwitch(line, true);
        EXPECT_EQ(f.messages, QStringList{"Velorin VoIP: Selected line is not in voice session."})
            << line;
        EXPECT_DOUBLE_EQ(f.audio()->inputGain(), 1.0);
        EXPECT_DOUBLE_EQ(f.audio()->outputVolume(), 0.2);
    }
    f.messages.clear();
    ASSERT_TRUE(f.link->agent()->dial(QString("sip:peer@127.0.0.1:%1").arg(FreePort()), -1, -1));
    ASSERT_TRUE(f.link->lineBusy());
    const struct
    {
        int line;
        bool on;
        double gain, volume;
    } steps[] = {
        {1, true, 0.0, 0.2}, {2, true, 0.0, 0.0}, {1, false, 1.0, 0.0}, {2, false, 1.0, 0.2}};
    for (const auto &s : steps) {
        f.link->applyLineSwitch(s.line, s.on);
        EXPECT_DOUBLE_EQ(f.audio()->inputGain(), s.gain) << s.line << s.on;
        EXPECT_DOUBLE_EQ(f.audio()->outputVolume(), s.volume) << s.line << s.on;
    }
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
    f.link->hangUp();
}

// We call a peer (sipp's answering scenario), the call comes up and ends.
TEST(Voip, WeCallAPeer)
{
    VoipFixture f;
    const quint16 ours = FreePort();
    const quint16 theirs = FreePort();
    ASSERT_TRUE(ours && theirs);
    QProcess sipp;
    sipp.setWorkingDirectory(f.tmp.path());
    sipp.start("sipp", {"-sn", "uas", "-i", "127.0.0.1", "-p", QString::number(theirs), "-mp",
                        FreeMediaPorts(), "-m", "1", "-nostdin", "-timeout", "20s"});
    ASSERT_TRUE(SippListens(sipp, theirs));
    SipAgent *agent = f.link->agent();
    ASSERT_TRUE(agent->initialize("127.0.0.1", ours, "1234", "", "127.0.0.1"));
    TestVoipPorts ports;
    ASSERT_TRUE(OpenVoIPLines(*agent, ports, 1).open);
    QSignalSpy connected(agent, &SipAgent::connected);
    QSignalSpy ended(agent, &SipAgent::callDisconnected);
    QSignalSpy ringing(agent, &SipAgent::ringing);
    EXPECT_TRUE(agent->dial(QString("sip:service@127.0.0.1:%1").arg(theirs), -1, -1));
    EXPECT_FALSE(agent->dial("5678", -1, -1)); // one line
    EXPECT_EQ(agent->lastError(), SipAgent::LineBusy);
    ASSERT_TRUE(connected.wait(kCallWaitMs)) << sipp.readAllStandardError().toStdString();
    // sipp rings before it answers: one start, one stop, for the same call.
    ASSERT_EQ(ringing.size(), 2);
    EXPECT_FALSE(ringing[0][0].toString().isEmpty());
    EXPECT_EQ(ringing[1][0], ringing[0][0]);
    EXPECT_TRUE(ringing[0][1].toBool());
    EXPECT_FALSE(ringing[1][1].toBool());
    // sipp's answering scenario waits for our BYE.
    agent->hangUp();
    EXPECT_TRUE(ended.wait(kCallWaitMs) || !ended.isEmpty());
    EXPECT_FALSE(agent->lineBusy());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, kCallWaitMs));
    EXPECT_EQ(sipp.exitCode(), 0);
}

// A request outside any call is taken and told, on one line, with where it came from.
TEST(Voip, AMessageOutsideACallIsTraced)
{
    CallFixture f;
    f.link->startAndRegister("", "", "");
    SipAgent *agent = f.link->agent();
    QSignalSpy message(agent, &SipAgent::diagnosticMessage);
    const quint16 theirs = FreePort();
    QProcess sipp;
    sipp.setWorkingDirectory(f.tmp.path());
    sipp.start("sipp", {QString("127.0.0.1:%1").arg(f.ours), "-sf",
                        QStringLiteral(VOIP_TEST_DATA "/sipmessage.xml"), "-i", "127.0.0.1", "-p",
                        QString::number(theirs), "-mp", FreeMediaPorts(), "-m", "1", "-nostdin",
                        "-timeout", "20s", "-trace_err"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty(); }, kCallWaitMs));
    EXPECT_EQ(message[0][0].toString().trimmed(), "link check second line");
    EXPECT_EQ(message[0][1].toString(), "127.0.0.1");
    EXPECT_EQ(message[0][2].value<quint16>(), theirs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, kCallWaitMs));
    EXPECT_EQ(sipp.exitCode(), 0) << sipp.readAllStandardError().toStdString();
    EXPECT_FALSE(f.link->lineBusy());
}

// A request from a caller the station does not know is refused like its
// calls: a MESSAGE from outside the allowed addresses gets 403, and its text
// reaches neither the program nor the trace.
TEST(Voip, AMessageFromAStrangerIsRefusedAndNotShown)
{
    globals().Devel = true;
    CallFixture f;
    globals().TraceFile = std::make_shared<TraceLog>();
    globals().TraceFile->open(f.tmp.file("vllog.txt"));
    f.link->startAndRegister("", "", "");
    SipAgent *agent = f.link->agent();
    ASSERT_EQ(agent->boundAddress(), QHostAddress("127.0.0.1"));
    QSignalSpy message(agent, &SipAgent::diagnosticMessage);
    QProcess sipp;
    sipp.setWorkingDirectory(f.tmp.path());
    sipp.start("sipp", {QString("127.0.0.1:%1").arg(f.ours), "-sf",
                        QStringLiteral(VOIP_TEST_DATA "/sipmessagestranger.xml"), "-i", "127.0.0.2",
                        "-p", QString::number(FreePort()), "-mp", FreeMediaPorts(), "-m", "1",
                        "-nostdin", "-timeout", "20s", "-trace_err"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, kCallWaitMs));
    EXPECT_EQ(sipp.exitCode(), 0) << sipp.readAllStandardError().toStdString();
    EXPECT_TRUE(message.isEmpty());
    globals().Devel = false;
    globals().TraceFile.reset();
    const QByteArray trace = f.tmp.readFile("vllog.txt");
    EXPECT_FALSE(trace.contains("stranger text")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("VoIP message refused from 127.0.0.2 (1235): not one of the "
                               "station's peers."))
        << trace.toStdString();
}

// Methods the agent has no use for (a transfer, a subscription) are refused
// outright, from a stranger and from an allowed caller alike: no 202, no
// NOTIFY to the Contact they name, nothing kept. No answer names them in
// Allow or tells the SIP stack's name and version.
TEST(Voip, TransfersAndSubscriptionsAreRefusedWithoutNotify)
{
    for (const char *source : {"127.0.0.2", "127.0.0.1"}) {
        SCOPED_TRACE(source);
        CallFixture f;
        f.link->startAndRegister("", "", "");
        ASSERT_EQ(f.link->agent()->boundAddress(), QHostAddress("127.0.0.1"));
        QSignalSpy incoming(f.link->agent(), &SipAgent::incomingCall);
        QSignalSpy message(f.link->agent(), &SipAgent::diagnosticMessage);
        const QString folder = f.tmp.makeFolder(QStringLiteral("sipp"));
        QProcess sipp;
        sipp.setWorkingDirectory(folder);
        sipp.start("sipp", {QString("127.0.0.1:%1").arg(f.ours), "-sf",
                            QStringLiteral(VOIP_TEST_DATA "/siprefusedmethods.xml"), "-i", source,
                            "-p", QString::number(FreePort()), "-mp", FreeMediaPorts(), "-m", "1",
                            "-nostdin", "-timeout", "20s", "-trace_err", "-trace_logs"});
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, kCallWaitMs));
        QString log;
        for (const QString &name : QDir(folder).entryList({"*_logs.log"}))
            log += QString::fromUtf8(f.tmp.readFile("sipp/" + name));
        QString errors;
        for (const QString &name : QDir(folder).entryList({"*_errors.log"}))
            errors += QString::fromUtf8(f.tmp.readFile("sipp/" + name));
        EXPECT_EQ(sipp.exitCode(), 0)
            << sipp.readAllStandardError().toStdString() << errors.toStdString();
        const QStringList answers = log.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(answers.size(), 3) << log.toStdString();
        for (const QString &answer : answers) {
            SCOPED_TRACE(answer.toStdString());
            const QRegularExpressionMatch allow =
                QRegularExpression("allow=\\|([^|]*)\\|").match(answer);
            ASSERT_TRUE(allow.hasMatch());
            const QStringList methods = allow.captured(1).remove(' ').split(',');
            EXPECT_TRUE(methods.contains("INVITE"));
            for (const char *unused : {"REFER", "SUBSCRIBE", "NOTIFY", "PUBLISH", "INFO"})
                EXPECT_FALSE(methods.contains(unused, Qt::CaseInsensitive)) << unused;
            EXPECT_FALSE(answer.contains("sofia", Qt::CaseInsensitive));
            EXPECT_FALSE(QRegularExpression("\\d+\\.\\d+\\.\\d+")
                             .match(answer.section("user-agent=", 1))
                             .hasMatch());
        }
        EXPECT_TRUE(incoming.isEmpty());
        EXPECT_TRUE(message.isEmpty());
        EXPECT_FALSE(f.link->lineBusy());
    }
}

// A MESSAGE inside a call from the station's peer is taken and shown, and
// the call goes on to its caller's BYE.
TEST(Voip, AMessageInACallLeavesTheCallUp)
{
    CallFixture f;
    f.link->startAndRegister("", "", "");
    QSignalSpy message(f.link->agent(), &SipAgent::diagnosticMessage);
    QSignalSpy connected(f.link->agent(), &SipAgent::connected);
    QProcess sipp;
    sipp.setWorkingDirectory(f.tmp.path());
    sipp.start("sipp", {QString("127.0.0.1:%1").arg(f.ours), "-sf",
                        QStringLiteral(VOIP_TEST_DATA "/sipcallermessage.xml"), "-i", "127.0.0.1",
                        "-p", QString::number(FreePort()), "-mp", FreeMediaPorts(), "-m", "1",
                        "-nostdin", "-timeout", "20s", "-trace_err"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, kCallWaitMs));
    EXPECT_EQ(sipp.exitCode(), 0) << sipp.readAllStandardError().toStdString();
    EXPECT_EQ(connected.size(), 1);
    ASSERT_EQ(message.size(), 1);
    EXPECT_EQ(message[0][0].toString().trimmed(), "in call text");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.link->lineBusy(); }, kCallWaitMs));
}

// The caller asks for its session again inside the call (a session
// refresh, a hold taken back), with an offer or for ours: that is no second
// call. It is answered with our description, the operator is shown nothing,
// and the call goes on to its caller's BYE.
TEST(Voip, ASessionAskedAgainInsideTheCallKeepsTheCall)
{
    for (const char *scenario : {"sipcallerreinvite.xml", "sipcallerreinvitenooffer.xml"}) {
        SCOPED_TRACE(scenario);
        CallFixture f;
        f.link->startAndRegister("", "", "");
        QSignalSpy incoming(f.link->agent(), &SipAgent::incomingCall);
        QSignalSpy connected(f.link->agent(), &SipAgent::connected);
        QSignalSpy ended(f.link->agent(), &SipAgent::callDisconnected);
        QProcess sipp;
        sipp.setWorkingDirectory(f.tmp.path());
        sipp.start("sipp", {QString("127.0.0.1:%1").arg(f.ours), "-sf",
                            QStringLiteral(VOIP_TEST_DATA "/") + QLatin1String(scenario), "-i",
                            "127.0.0.1", "-p", QString::number(FreePort()), "-mp", FreeMediaPorts(),
                            "-m", "1", "-nostdin", "-timeout", "20s", "-trace_err"});
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, kCallWaitMs));
        EXPECT_EQ(sipp.exitCode(), 0) << sipp.readAllStandardError().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.link->lineBusy(); }, kCallWaitMs));
        EXPECT_EQ(incoming.size(), 1);
        EXPECT_EQ(connected.size(), 1);
        EXPECT_EQ(ended.size(), 1);
        EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('\n').toStdString();
        EXPECT_FALSE(f.up);
    }
}

// The call's media port is taken only on the address the agent listens on,
// and follows it when the agent moves; a call's audio still flows.
TEST(Voip, TheMediaPortListensWhereTheAgentDoes)
{
    CallFixture f;
    f.link->startAndRegister("", "", "");
    ASSERT_EQ(f.link->agent()->boundAddress(), QHostAddress("127.0.0.1"));
    // The socket's own address, not a probe bind on another address: a test
    // running beside this one may hold the same port number there.
    ASSERT_GT(f.audio()->port(), 0);
    EXPECT_EQ(f.audio()->address(), QHostAddress("127.0.0.1"));

    f.g.Settings->save("Settings", "VoIPAllowedAddresses", "::1");
    f.link->startAndRegister("", "", "");
    ASSERT_EQ(f.link->agent()->boundAddress(), QHostAddress("::1"));
    ASSERT_GT(f.audio()->port(), 0);
    EXPECT_EQ(f.audio()->address(), QHostAddress("::1"));
    Baresip peer(f.tmp, true, false, "media", "4711");
    ASSERT_TRUE(peer.ready()) << peer.log();
    QSignalSpy connected(f.link->agent(), &SipAgent::connected);
    peer.command(QString("/dial sip:1234@[::1]:%1").arg(f.ours));
    ASSERT_TRUE(connected.wait(kCallWaitMs)) << peer.log();
    ExpectAudioAndKey(f, peer, "5");
    ExpectHangUp(f, peer, true);
}

// Without an extension there is no station to call: the operator's VoIP
// Call says why each time, the announcement calls once until the account
// changes. With one, the call goes out, and a dead address is told.
TEST(Voip, ACallWithoutAnExtensionSaysWhy)
{
    CallFixture f;
    f.g.Link.setRemote(true);
    f.link->startAndRegister("", "", "");
    ASSERT_TRUE(f.link->agent()->running());
    const auto told = [&] { return f.messages.filter("needs your VoIP extension").size(); };
    f.link->CallHomeStation();
    EXPECT_EQ(told(), 1) << f.messages.join('\n').toStdString();
    f.link->CallHomeStation();
    EXPECT_EQ(told(), 2);
    f.link->VoIPCallMobile();
    f.link->VoIPCallMobile();
    EXPECT_EQ(told(), 3);
    EXPECT_FALSE(f.link->lineBusy());

    const quint16 nobody = FreePort();
    f.link->startAndRegister("1234", QString("127.0.0.1:%1").arg(nobody), "");
    QSignalSpy failed(f.link->agent(), &SipAgent::callFailed);
    f.link->CallHomeStation();
    EXPECT_TRUE(f.link->lineBusy()) << f.messages.join('\n').toStdString();
    ASSERT_TRUE(failed.wait(kCallWaitMs) || !failed.isEmpty());
    EXPECT_EQ(failed.first().first().toString(), "1234");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !f.messages.filter("The call to 1234 did not go through").isEmpty(); },
        kCallWaitMs))
        << f.messages.join('\n').toStdString();
    EXPECT_EQ(told(), 3);
}

TEST(VoipCallEnd, WhoEndedTheCall)
{
    struct Case
    {
        bool wasUp, hungUpHere, byeFromPeer;
        int status;
        CallEnd end;
    };
    const Case cases[] = {
        {true, true, false, 200, CallEnd::Disconnected},   // our hang-up
        {true, false, true, 200, CallEnd::Disconnected},   // the peer's BYE
        {true, false, false, 408, CallEnd::Lost},          // the session timed out
        {true, false, false, 503, CallEnd::Lost},          // the transport failed
        {false, false, false, 486, CallEnd::Failed},       // busy
        {false, true, false, 487, CallEnd::Failed},        // our cancel
        {false, false, false, 200, CallEnd::Disconnected}, // ended before it came up
    };
    for (const Case &c : cases)
        EXPECT_EQ(EndOfCall(c.wasUp, c.hungUpHere, c.byeFromPeer, c.status), c.end)
            << c.wasUp << c.hungUpHere << c.byeFromPeer << ' ' << c.status;
}

} // namespace
