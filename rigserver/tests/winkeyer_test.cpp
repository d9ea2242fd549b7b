#include <gtest/gtest.h>

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <functional>
#include <sys/resource.h>

#include "platform/parallelport.h"
#include "rigserver/cat/catengine.h"
#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixserver.h"
#include "rigserver/keying/keylines.h"
#include "rigserver/keying/winkeyer.h"
#include "rigserver/links/stationlinks.h"
#include "rigserver/tests/ptyserverfixture.h"
#include "testsupport/ptypair.h"
#include "testsupport/tempfolder.h"

using namespace tavrix;
using namespace tavrix::keying;
using velorin::testing::TempFolder;

namespace {

const QString Defaults =
    QStringLiteral("ON=0;MinWPM=10;Weight=50;Ratio=50;Mode=0;Hang=1.0;Swap=0;Output=0;Tone=800;");

QByteArray blockBytes(const QList<KeyerByte> &block)
{
    QByteArray out;
    for (const KeyerByte &b : block)
        out.append(char(b.value));
    return out;
}

} // namespace

TEST(WinKeyerBytes, LoadDefaultsBlock)
{
    const struct
    {
        QString settings;
        int mode, weight, tail, minWpm, ratio, pin;
    } cases[] = {
        {Defaults, 68, 50, 10, 10, 50, 4},
        {QStringLiteral("Iambic A;Swap=1;Weight=50.5;Hang=1.5;MinWPM=12;Ratio=51.5;Output=3;"), 92,
         50, 15, 12, 52, 8},
        {QStringLiteral("Ultimatic;Weight=51.5;Hang=0;Output=5;"), 100, 52, 0, 0, 0, 10},
        {QStringLiteral("Bug;Output=9;"), 116, 0, 0, 0, 0, 4},
    };
    for (const auto &c : cases) {
        const QList<KeyerByte> block = winKeyerLoadDefaults(c.settings, WinKeyer3Version);
        ASSERT_EQ(block.size(), 16);
        const QByteArray b = blockBytes(block);
        const QByteArray want = QByteArray::fromRawData("\x0F", 1) + char(c.mode) + char(18) +
                                char(78) + char(c.weight) + char(0) + char(c.tail) +
                                char(c.minWpm) + char(25) + char(0) + char(0) + char(12) +
                                char(37) + char(c.ratio) + char(c.pin) + char(0);
        EXPECT_EQ(b.toHex(' '), want.toHex(' ')) << c.settings.toStdString();
    }
    // A WK2 counts its sidetone as 4000 Hz / n: 5 is the same 800 Hz.
    for (const int version : {20, 23, 29})
        EXPECT_EQ(winKeyerLoadDefaults(Defaults, version).at(3).value, 5) << version;
    EXPECT_EQ(winKeyerLoadDefaults(Defaults, 31).at(3).value, 78);
}

TEST(WinKeyerBytes, TextAndReplies)
{
    MorseMacros m;
    m.dxCall = QStringLiteral("dl1abc");
    m.myCall = QStringLiteral("k1xyz");
    m.serialNumber = QStringLiteral("1007");
    m.send0AsT = true;
    const struct
    {
        const char *in;
        QByteArray out;
    } texts[] = {
        {"cq de 'x", "CQ DE DL1ABC"},
        {"de 'x 'x", "DE DL1ABC DL1ABC"},
        {"nr %", "NR 1TT7"},
        {"@_#", "\x1b"
                "AR\x1b"
                "BT\x1b"
                "KN"},
        {"'a'k'b'c's'z", "\x1b"
                         "AR\x1b"
                         "KN\x1b"
                         "BK\x1b"
                         "CL\x1b"
                         "SK\x1b"
                         "AS"},
        {"'*", "K1XYZ"},
    };
    for (const auto &t : texts) {
        EXPECT_EQ(winKeyerText(QLatin1String(t.in), m, 30).toHex(' '), t.out.toHex(' ')) << t.in;
    }
    EXPECT_EQ(winKeyerText(QStringLiteral(">5nn<"), m, 30),
              QByteArray("\x1c") + char(30) + "5NN\x1e");
    EXPECT_EQ(winKeyerText(QStringLiteral(">"), m, 500), QByteArray("\x1c") + char(99));

    // Events as "idle", the speed, or the character, in the order read.
    const auto described = [](const QList<WinKeyerEvent> &events) {
        QStringList out;
        for (const WinKeyerEvent &e : events)
            out << (e.kind == WinKeyerEvent::Idle    ? QStringLiteral("idle")
                    : e.kind == WinKeyerEvent::Speed ? QString::number(e.value)
                                                     : QString(QChar(e.value)));
        return out.join(QLatin1Char(' '));
    };
    const struct
    {
        QByteArray bytes;
        bool pending;
        int version;
        bool xoff, hasStatus;
        const char *events;
    } replies[] = {
        {"\x17\x43", true, 23, false, false, ""},
        {"\xC0", false, -1, false, true, "idle"},
        {"\xC4", false, -1, false, true, ""},
        {"\xC2", false, -1, false, true, "idle"}, // break-in, not busy
        {"\xC5", false, -1, true, true, ""},
        {"\x8F", false, -1, false, false, "25"},
        {"\x80", false, -1, false, false, "10"},
        {"CQ\x05\x7F", false, -1, false, false, "C Q"},
        {"Q\xC0", false, -1, false, true, "Q idle"},
        {"\xC0\xC4", false, -1, false, true, "idle"},
        {"\x8F\x90", false, -1, false, false, "25 26"},
    };
    for (const auto &r : replies) {
        const WinKeyerReport got = decodeWinKeyerBytes(r.bytes, r.pending, 10);
        EXPECT_EQ(got.version, r.version) << r.bytes.toHex().constData();
        EXPECT_EQ(got.xoff, r.xoff) << r.bytes.toHex().constData();
        EXPECT_EQ(got.hasStatus, r.hasStatus) << r.bytes.toHex().constData();
        EXPECT_EQ(described(got.events), QLatin1String(r.events)) << r.bytes.toHex().constData();
    }
}

namespace {

// A WinKeyer on the far end of a pseudo-terminal: answers host open with
// its version and echoes what it is given to send.
class FakeWinKeyer : public QObject
{
public:
    explicit FakeWinKeyer(QSerialPort &port) : m_port(port)
    {
        connect(&m_port, &QSerialPort::readyRead, this, [this] {
            const QByteArray data = m_port.readAll();
            received += data;
            if (silent)
                return;
            for (int i = 0; i < data.size(); ++i) {
                const char b = data.at(i);
                if (b == 0x00 && i + 1 < data.size() && data.at(i + 1) == 0x02) {
                    m_port.write(QByteArray(1, char(version)));
                    ++i;
                } else if (echo && b >= 'A' && b <= 'Z') {
                    m_port.write(QByteArray(1, b));
                }
            }
        });
    }
    QByteArray received;
    bool silent = false;
    bool echo = false;
    int version = 23; // a WK2

private:
    QSerialPort &m_port;
};

struct KeyerFixture : PtyServerFixture
{
    KeyerFixture()
    {
        links().winKeyer().openPauseMs = 10;
        links().winKeyer().answerTimeoutMs = 300;
    }
};

} // namespace

TEST(WinKeyerPort, HostOpenSettingsQueueEchoAndReopen)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    FakeWinKeyer keyer(f.far);
    QSignalSpy status(f.server.get(), &clsTavrix::WinKeyerStatus);
    QSignalSpy echoes(f.server.get(), &clsTavrix::CWCharacterSent);
    QSignalSpy speeds(f.server.get(), &clsTavrix::NewCWSpeed);
    QSignalSpy sending(f.server.get(), &clsTavrix::CWSending);

    EXPECT_EQ(f.server->SetCWKeyer(1), 1);
    EXPECT_EQ(
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2), -1);
    EXPECT_EQ(status.size(), 1);
    f.server->SetCWWinKeyer(Defaults);
    // A WK2: no WK3 mode command.
    const QByteArray settings =
        QByteArray("\x00\x02", 2) + blockBytes(winKeyerLoadDefaults(Defaults, keyer.version));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer.received.size() >= settings.size(); }, 5000));
    EXPECT_EQ(keyer.received.toHex(' '), settings.toHex(' '));
    EXPECT_EQ(status.size(), 2);

    keyer.received.clear();
    keyer.echo = true;
    f.server->SetCWInterval(60);
    f.server->SendCW(QStringLiteral("cq"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return echoes.size() == 2; }, 5000));
    EXPECT_EQ(echoes.at(0).at(0).toString(), QStringLiteral("C"));
    EXPECT_EQ(echoes.at(1).at(0).toString(), QStringLiteral("Q"));
    // The speed from SetCWInterval, again before the text, then the text.
    EXPECT_EQ(keyer.received, QByteArray("\x02\x14\x02\x14"
                                         "CQ"));

    // Speed knob (MinWPM 10) and status: busy, then idle.
    f.far.write("\x8F\x8F\xC4");
    ASSERT_TRUE(speeds.wait(5000));
    f.far.write("\xC0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sending.isEmpty(); }, 5000));
    EXPECT_EQ(speeds.size(), 1);
    EXPECT_EQ(speeds.first().at(0).toInt(), 25);
    EXPECT_FALSE(sending.last().at(0).toBool());

    // Buffer full: the queue holds its text until XOFF clears.
    f.far.write("\xC1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.links().winKeyer().xoff(); }, 5000));
    f.links().winKeyer().queue = "AB";
    f.links().winKeyer().queueTick();
    EXPECT_EQ(f.links().winKeyer().queue, QByteArray("AB"));
    f.far.write("\xC0");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            f.links().winKeyer().queueTick();
            return f.links().winKeyer().queue.isEmpty();
        },
        5000));

    // A keyer that stops answering is closed and asked again.
    keyer.silent = true;
    keyer.received.clear();
    f.server->SetCWWinKeyer(Defaults);
    const QByteArray reopen("\x00\x02\x00\x03\x00\x02", 6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyer.received.contains(reopen); }, 5000))
        << keyer.received.toHex(' ').constData();
}

// What the keyer reports in one read reaches the client in the keyer's
// order: the last character before the idle after it, an idle followed by
// busy, and each step of the speed knob.
TEST(WinKeyerPort, ReportsInOneReadReachTheClientInOrder)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    FakeWinKeyer keyer(f.far);
    QStringList heard;
    QObject::connect(f.server.get(), &clsTavrix::CWCharacterSent,
                     [&](const QString &c) { heard << c; });
    QObject::connect(f.server.get(), &clsTavrix::CWSending, [&](bool on) {
        heard << (on ? QStringLiteral("busy") : QStringLiteral("idle"));
    });
    QObject::connect(f.server.get(), &clsTavrix::NewCWSpeed,
                     [&](int wpm) { heard << QString::number(wpm); });
    EXPECT_EQ(f.server->SetCWKeyer(1), 1);
    f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2);
    f.server->SetCWWinKeyer(Defaults);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.links().winKeyer().initialising(); }, 5000));

    f.far.write("Q\xC0\xC4\x8F\x90");
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() >= 4; }, 5000))
        << heard.join(' ').toStdString();
    EXPECT_EQ(heard, QStringList({"Q", "idle", "25", "26"}));
}

// Every poll tick asks an open WinKeyer for its speed knob; the answer
// reaches the client as the new speed.
TEST(WinKeyerPort, ThePollAsksTheSpeedKnob)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    FakeWinKeyer keyer(f.far);
    QSignalSpy speeds(f.server.get(), &clsTavrix::NewCWSpeed);
    f.server->SetCWKeyer(1);
    ASSERT_EQ(
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2), -1);
    f.server->SetCWWinKeyer(Defaults);
    // Not while host open and its answer are still to come.
    f.server->catEngine().pollTick();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return keyer.received.contains(QByteArray("\x00\x02", 2)); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.links().winKeyer().initialising(); }, 5000));
    // The settings block that follows the answer has come whole.
    const QByteArray block = blockBytes(winKeyerLoadDefaults(Defaults, keyer.version));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer.received.endsWith(block); }, 5000))
        << keyer.received.toHex(' ').toStdString();
    EXPECT_FALSE(keyer.received.contains('\x07'));
    keyer.received.clear();
    f.server->catEngine().pollTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer.received.contains('\x07'); }, 5000));
    EXPECT_EQ(keyer.received, QByteArray(1, '\x07'));
    // The knob at 18 WPM (MinWPM 10).
    f.far.write("\x88");
    ASSERT_TRUE(speeds.wait(5000));
    EXPECT_EQ(speeds.last().at(0).toInt(), 18);
}

// Text given while the keyer is still being opened waits for host mode: a
// WinKeyer outside it would take the bytes for nothing.
TEST(WinKeyerPort, TextSentWhileTheKeyerOpensWaitsForHostMode)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    FakeWinKeyer keyer(f.far);
    f.server->SetCWKeyer(1);
    ASSERT_EQ(
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2), -1);
    f.links().winKeyer().openPauseMs = 60 * 1000;
    f.server->SetCWWinKeyer(Defaults);
    f.server->SendCW(QStringLiteral("cq"), 0);
    QSignalSpy ticks(&f.server->hiddenWindow().winKeyTimer, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 2; }, 5000));
    EXPECT_EQ(f.links().winKeyer().queue, QByteArray("CQ"));

    // The set-up given again, now with a short pause: host open, the
    // settings, then the text.
    f.links().winKeyer().openPauseMs = 10;
    f.server->SetCWWinKeyer(Defaults);
    const QByteArray want = QByteArray("\x00\x02", 2) +
                            blockBytes(winKeyerLoadDefaults(Defaults, keyer.version)) +
                            QByteArray("CQ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer.received.size() >= want.size(); }, 5000));
    EXPECT_EQ(keyer.received.toHex(' '), want.toHex(' '));
}

// Load Defaults puts the keyer at 18 WPM: once the set-up has been given
// again, the next text goes at the operator's speed.
TEST(WinKeyerPort, AKeyerSetUpAgainGetsTheSpeedBeforeTheNextText)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    FakeWinKeyer keyer(f.far);
    const QByteArray block = blockBytes(winKeyerLoadDefaults(Defaults, keyer.version));
    const QByteArray speed("\x02\x14", 2); // 20 WPM
    const auto setUp = [&] {
        f.server->SetCWKeyer(1);
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2);
        f.server->SetCWWinKeyer(Defaults);
        return QTest::qWaitFor([&] { return keyer.received.endsWith(block); }, 5000);
    };
    ASSERT_TRUE(setUp());
    f.server->SetCWInterval(60);
    f.server->SendCW(QStringLiteral("cq"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer.received.endsWith("CQ"); }, 5000));
    EXPECT_TRUE(keyer.received.endsWith(block + speed + speed + "CQ"))
        << keyer.received.toHex(' ').constData();

    keyer.received.clear();
    ASSERT_TRUE(setUp());
    f.server->SendCW(QStringLiteral("cq"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer.received.endsWith("CQ"); }, 5000));
    EXPECT_TRUE(keyer.received.endsWith(block + speed + "CQ"))
        << keyer.received.toHex(' ').constData();
}

// A WinKeyer port opened and host open sent to a keyer that does not answer.
bool OpenedToASilentKeyer(KeyerFixture &f)
{
    f.server->SetCWKeyer(1);
    if (f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2) !=
        -1)
        return false;
    f.server->SetCWWinKeyer(Defaults);
    QByteArray got;
    return QTest::qWaitFor(
        [&] { return (got += f.far.readAll()).contains(QByteArray("\x00\x02", 2)); }, 5000);
}

// A WinKeyer that does not answer is asked again and again; keying moved to
// the port's lines ends that: nothing is awaited on the port any more, so no
// host close and host open go out on the line-keyed port.
TEST(WinKeyerPort, LineKeyingOnThePortEndsTheWaitForASilentKeyer)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    ASSERT_TRUE(OpenedToASilentKeyer(f));
    ASSERT_TRUE(f.links().winKeyer().initialising());

    EXPECT_EQ(f.server->SetCWKeyer(0), 0);
    ASSERT_EQ(
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"), 1), -1);
    EXPECT_FALSE(f.links().winKeyer().initialising());
    EXPECT_FALSE(f.links().winKeyer().versionPending());
}

TEST(WinKeyerPort, SilenceAndGarbageLeaveNoStuckState)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    QSignalSpy echoes(f.server.get(), &clsTavrix::CWCharacterSent);
    ASSERT_TRUE(OpenedToASilentKeyer(f));
    EXPECT_TRUE(f.links().winKeyer().versionPending());
    // Out-of-range keyer types are refused.
    EXPECT_EQ(f.server->SetCWKeyer(7), 1);
    EXPECT_EQ(f.server->SetCWKeyer(-1), 1);
    EXPECT_TRUE(echoes.isEmpty());
}

namespace {

// Parallel port writes as a ppdev would get them.
struct FakePpdev : velorin::platform::ParallelDriver
{
    explicit FakePpdev(std::vector<int> &log) : writes(log) {}
    bool writeData(const QString &device, quint8 value) override
    {
        if (device != QLatin1String("/dev/parport0"))
            return false;
        writes.push_back(value);
        return true;
    }
    std::vector<int> &writes;
};

} // namespace

TEST(KeyAndRelayServer, BandChangesLeaveTheKeyBitsAlone)
{
    TempFolder folder;
    TavrixOptions options;
    options.logFolder = folder.path();
    options.settingsFile = folder.file(QStringLiteral("Velorin.ini"));
    // Outlives the server: its end keys up on the port too.
    std::vector<int> writes;
    clsTavrix server(options);
    auto &links = dynamic_cast<links::RigStationLinks &>(server.stationLinks());
    links.setParallelDriver(std::make_unique<FakePpdev>(writes));

    server.CWParallelInit(QStringLiteral("LPT1"));
    server.PTTParallelInit(QStringLiteral("LPT1"));
    writes.clear();
    server.PTTOn();
    server.KeyDown();
    server.KeyUp();
    server.PTTOff();
    EXPECT_EQ(writes, (std::vector<int>{13, 5, 13, 9}));

    // With a band decoder on the same port.
    server.ControlParallelInit(QStringLiteral("LPT1:"));
    writes.clear();
    server.SetBandRelay(QStringLiteral("20M"), 1);
    server.PTTOn();
    server.KeyDown();
    server.SetBandRelay(QStringLiteral("40M"), 1);
    server.KeyUp();
    server.SetBandRelay(QStringLiteral("60M"), 1);
    server.PTTOff();
    server.SetBandRelay(QStringLiteral("20M"), 2);
    server.SetBandRelay(QString(), 1);
    // 20M is 65 (D0, D6); PTT D2; key up D3.
    EXPECT_EQ(writes,
              (std::vector<int>{65 | 8, 65 | 4 | 8, 65 | 4, 33 | 4, 33 | 4 | 8, 4 | 8, 8, 8}));

    // A port that cannot be written leaves no stuck state.
    server.ControlParallelInit(QStringLiteral("LPT2:"));
    writes.clear();
    server.SetBandRelay(QStringLiteral("20M"), 1);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(links.relayOutput(), 65);
}

namespace {

// A server keying CW on LPT1, whose writes land in `writes`, and what it tells.
struct ParallelKeyerServer
{
    ParallelKeyerServer()
    {
        options.logFolder = folder.path();
        options.settingsFile = folder.file(QStringLiteral("Velorin.ini"));
        server = std::make_unique<clsTavrix>(options);
        links().setParallelDriver(std::make_unique<FakePpdev>(writes));
        sending = std::make_unique<QSignalSpy>(server.get(), &clsTavrix::CWSending);
        characters = std::make_unique<QSignalSpy>(server.get(), &clsTavrix::CWCharacterSent);
        done = std::make_unique<QSignalSpy>(server.get(), &clsTavrix::CWDone);
        server->CWParallelInit(QStringLiteral("LPT1"));
    }
    links::RigStationLinks &links()
    {
        return dynamic_cast<links::RigStationLinks &>(server->stationLinks());
    }
    TempFolder folder;
    TavrixOptions options;
    std::vector<int> writes; // outlives the server, whose end keys up
    std::unique_ptr<clsTavrix> server;
    std::unique_ptr<QSignalSpy> sending, characters, done;
};

} // namespace

TEST(KeyAndRelayServer, KeyingGivesUpD0OnlyToAPortTheDecoderDrives)
{
    struct Case
    {
        const char *relayPort;
        std::vector<int> writes; // PTT on, key down, key up, PTT off on LPT1
    };
    // The decoder was on LPT1 and set 80M (32: D0 off, D5 on); then the
    // relay port is named anew.
    const Case cases[] = {
        {"LPT1:", {32 | 12, 32 | 4, 32 | 12, 32 | 8}},
        {"lpt1:", {32 | 12, 32 | 4, 32 | 12, 32 | 8}},
        // Names the decoder writes nothing to leave D0 with the keying; the
        // band lines keep what the decoder last wrote.
        {"LPT1", {32 | 13, 32 | 5, 32 | 13, 32 | 9}},
        {"LPT2:", {32 | 13, 32 | 5, 32 | 13, 32 | 9}},
    };
    for (const Case &c : cases) {
        ParallelKeyerServer k;
        clsTavrix &server = *k.server;
        server.PTTParallelInit(QStringLiteral("LPT1"));
        server.ControlParallelInit(QStringLiteral("LPT1:"));
        server.SetBandRelay(QStringLiteral("80M"), 1);
        server.ControlParallelInit(QLatin1String(c.relayPort));
        server.SetBandRelay(QStringLiteral("80M"), 1);
        k.writes.clear();
        server.PTTOn();
        server.KeyDown();
        server.KeyUp();
        server.PTTOff();
        EXPECT_EQ(k.writes, c.writes) << c.relayPort;
    }
}

TEST(KeyAndRelayServer, SoftwareKeyerKeysTheParallelPort)
{
    ParallelKeyerServer k;
    clsTavrix &server = *k.server;
    auto &links = k.links();
    std::vector<int> &writes = k.writes;
    QSignalSpy &sending = *k.sending;
    QSignalSpy &characters = *k.characters;
    QSignalSpy &done = *k.done;

    server.SetCWInterval(10);
    // No rig link: the text is dropped.
    server.SendCW(QStringLiteral("e"), 0);
    EXPECT_TRUE(sending.isEmpty());

    server.state().RigSerialOn = true;
    server.SetFarnsworthOn(false);
    writes.clear();
    server.SendCW(QStringLiteral("e"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sending.size() == 2; }, 5000));
    EXPECT_TRUE(sending.at(0).at(0).toBool());
    EXPECT_FALSE(sending.at(1).at(0).toBool());
    EXPECT_EQ(characters.size(), 1);
    EXPECT_EQ(writes.front(), 1);
    EXPECT_EQ(writes.back(), 9);

    // "!" ends a run at once with the key up, and says sending has ended;
    // what was not yet keyed goes out first in the next run.
    writes.clear();
    sending.clear();
    characters.clear();
    server.SendCW(QStringLiteral("TTTTTTTTTT"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !writes.empty(); }, 5000));
    server.SendCW(QStringLiteral("!"), 0);
    EXPECT_EQ(writes.back(), 9);
    EXPECT_EQ(done.size(), 1);
    EXPECT_FALSE(links.elementTimer().isActive());
    ASSERT_EQ(sending.size(), 2);
    EXPECT_FALSE(sending.last().at(0).toBool());
    const qsizetype keyed = characters.size();
    EXPECT_EQ(links.morse().buffer().size(), 10 - keyed);
    // Idle, "!" has no run to end and says nothing.
    server.SendCW(QStringLiteral("!"), 0);
    EXPECT_EQ(sending.size(), 2);
    server.SendCW(QStringLiteral("E"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sending.size() == 4; }, 5000));
    EXPECT_EQ(characters.size(), 10 + 1);
}

// A stop reaches the software keyer even after the rig link has closed:
// the key line is not the rig's, and the transmitter would go on keying.
TEST(KeyAndRelayServer, StopsReachTheSoftwareKeyerWithTheRigClosed)
{
    struct Case
    {
        const char *name;
        QString stop;
    };
    const Case cases[] = {{"escape", QString(QChar(0x1B))}, {"end", QStringLiteral("!")}};
    for (const Case &c : cases) {
        ParallelKeyerServer k;
        clsTavrix &server = *k.server;
        const std::vector<int> &writes = k.writes;
        const QSignalSpy &sending = *k.sending;
        const QSignalSpy &characters = *k.characters;
        server.SetCWInterval(10);
        server.SetFarnsworthOn(false);
        server.state().RigSerialOn = true;
        server.SendCW(QStringLiteral("TTTTTTTTTTTTTTTTTTTT"), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return characters.size() >= 2; }, 5000)) << c.name;
        server.CloseRig();
        ASSERT_FALSE(server.state().RigSerialOn);
        server.SendCW(c.stop, 0);
        EXPECT_EQ(k.done->size(), 1) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !k.links().morse().running(); }, 5000)) << c.name;
        EXPECT_LT(characters.size(), 20) << c.name;
        EXPECT_EQ(writes.back(), 9) << c.name; // key up, PTT off
        ASSERT_FALSE(sending.isEmpty()) << c.name;
        EXPECT_FALSE(sending.last().at(0).toBool()) << c.name;
    }
}

// Escape stops a software run also when the keyer type has changed since it
// began: under the WinKeyer and under CW sent by the radio the run ends
// without keying the rest of its text.
TEST(KeyAndRelayServer, EscapeUnderAnotherKeyerTypeStopsTheSoftwareRun)
{
    for (const qint32 keyer : {1, 2}) {
        SCOPED_TRACE(keyer);
        ParallelKeyerServer k;
        clsTavrix &server = *k.server;
        const QSignalSpy &characters = *k.characters;
        server.SetCWInterval(10);
        server.SetFarnsworthOn(false);
        server.state().RigSerialOn = true;
        const QString text(20, QLatin1Char('T'));
        server.SendCW(text, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return characters.size() >= 2; }, 5000));
        server.SetCWKeyer(keyer);
        server.state().WinKeyerOpen = true;
        server.SendCW(QString(QChar(0x1B)), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !k.links().morse().running(); }, 10000));
        EXPECT_LT(characters.size(), text.size());
        EXPECT_TRUE(k.links().morse().buffer().isEmpty());
        EXPECT_EQ(k.done->size(), 1); // the run's end, at its next tick
    }
}

// An unplugged adapter is reported: found at the next write, or, while
// nothing is written, by its failed reads, which stop there. Unplugged while
// host open still waits for its pause or its answer, the keyer is not asked
// again on the port that is gone.
enum class Unplugged { AtTheNextWrite, ByItsReads, WhileHostOpenWaits };

// A server whose keying adapter can be unplugged: `pty.reset()` takes it away.
struct UnpluggableAdapter
{
    UnpluggableAdapter() : pty(std::make_unique<velorin::testing::PtyPair>(folder.path()))
    {
        options.logFolder = folder.path();
        options.settingsFile = folder.file(QStringLiteral("Velorin.ini"));
        server = std::make_unique<clsTavrix>(options);
    }
    links::RigStationLinks &links()
    {
        return dynamic_cast<links::RigStationLinks &>(server->stationLinks());
    }
    TempFolder folder;
    std::unique_ptr<velorin::testing::PtyPair> pty;
    TavrixOptions options;
    std::unique_ptr<clsTavrix> server;
};

class WinKeyerUnplugged : public ::testing::TestWithParam<Unplugged>
{};

TEST_P(WinKeyerUnplugged, TheAdapterIsReportedGone)
{
    UnpluggableAdapter a;
    ASSERT_TRUE(a.pty->ready());
    const keying::WinKeyer &keyer = a.links().winKeyer();
    QSignalSpy status(a.server.get(), &clsTavrix::WinKeyerStatus);
    a.server->SetCWKeyer(1);
    ASSERT_EQ(
        a.server->CWSerialInit(a.pty->rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2),
        -1);
    if (GetParam() == Unplugged::WhileHostOpenWaits) {
        a.server->SetCWWinKeyer(Defaults);
        ASSERT_TRUE(keyer.initialising());
    }
    const qsizetype before = status.size();
    a.pty.reset();
    if (GetParam() == Unplugged::AtTheNextWrite)
        a.server->SendCW(QStringLiteral("e"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status.size() > before; }, 5000));
    EXPECT_EQ(status.last().at(0).toInt(), 0);
    EXPECT_FALSE(a.server->state().WinKeyerOpen);
    EXPECT_FALSE(keyer.initialising());
    EXPECT_TRUE(a.folder.readFile(QStringLiteral("rclog.txt")).contains("CW port lost: "));
    // Text and keying after the loss go nowhere and harm nothing.
    a.server->SendCW(QStringLiteral("test"), 0);
    a.server->KeyDown();
    a.server->KeyUp();
}

INSTANTIATE_TEST_SUITE_P(WinKeyerPort, WinKeyerUnplugged,
                         ::testing::Values(Unplugged::AtTheNextWrite, Unplugged::ByItsReads,
                                           Unplugged::WhileHostOpenWaits),
                         [](const auto &info) {
                             switch (info.param) {
                             case Unplugged::AtTheNextWrite:
                                 return std::string("AtTheNextWrite");
                             case Unplugged::ByItsReads:
                                 return std::string("ByItsReads");
                             default:
                                 return std::string("WhileHostOpenWaits");
                             }
                         });

TEST(WinKeyerPort, Wk3ModeOnlyForAWinKeyer3AndTheKeyersOwnLineSettings)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    FakeWinKeyer keyer(f.far);
    keyer.version = 31;
    f.server->SetCWKeyer(1);
    // 1200 baud 8N2 whatever the caller passes.
    ASSERT_EQ(
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("E"), 1), -1);
    EXPECT_EQ(f.links().cwPort().baudRate(), 1200);
    EXPECT_EQ(f.links().cwPort().parity(), QSerialPort::NoParity);
    EXPECT_EQ(f.links().cwPort().stopBits(), QSerialPort::TwoStop);
    f.server->SetCWWinKeyer(Defaults);
    const QByteArray settings =
        QByteArray("\x00\x02\x00\x14", 4) + blockBytes(winKeyerLoadDefaults(Defaults, 31));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer.received.size() >= settings.size(); }, 5000));
    EXPECT_EQ(keyer.received.toHex(' '), settings.toHex(' '));
}

// A port opened for the software keyer is no WinKeyer port: a host open
// answered there is traced, and no settings follow it.
TEST(WinKeyerPort, PortOpenedForTheLineKeyerGetsNoSettingsBlock)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    FakeWinKeyer keyer(f.far);
    keyer.version = 31;
    f.server->SetCWKeyer(0);
    ASSERT_EQ(
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2), -1);
    f.server->SetCWKeyer(1);
    QSignalSpy versions(&f.links().winKeyer(), &WinKeyer::versionReceived);
    f.server->SetCWWinKeyer(Defaults);
    ASSERT_TRUE(versions.wait(5000));
    QTest::qWait(100); // nothing more, were it to come: the keyer has no answer to fence it
    EXPECT_EQ(keyer.received.toHex(' '), QByteArray("\x00\x02", 2).toHex(' '));
}

// The radio's shutdown stops the keyer's queue timer: an interval of 0 on a
// running timer would tick it on every turn of the loop until the release.
TEST(WinKeyerPort, ShutDownStopsTheQueueTimer)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    FakeWinKeyer keyer(f.far);
    f.server->SetCWKeyer(1);
    ASSERT_EQ(
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2), -1);
    const QTimer &queue = f.server->hiddenWindow().winKeyTimer;
    ASSERT_TRUE(queue.isActive());
    f.server->ShutDownRig();
    EXPECT_EQ(queue.interval(), 0);
    EXPECT_FALSE(queue.isActive());
}

// Host close (00 03) reaches the keyer before its port closes, on every way
// out: radio shut down with no radio port open, the keyer port set up again,
// the server ending.
TEST(WinKeyerPort, HostCloseReachesTheKeyerOnEveryShutdown)
{
    const QByteArray hostClose("\x00\x03", 2);
    for (const int path : {0, 1, 2}) {
        SCOPED_TRACE(path);
        KeyerFixture f;
        ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
        FakeWinKeyer keyer(f.far);
        f.server->SetCWKeyer(1);
        ASSERT_EQ(
            f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2),
            -1);
        ASSERT_FALSE(f.server->hiddenWindow().rigPort.isOpen());
        if (path == 0)
            f.server->ShutDownRig();
        else if (path == 1)
            f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2);
        else
            f.server.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return keyer.received.contains(hostClose); }, 5000))
            << keyer.received.toHex(' ').constData();
    }
}

// The keyer's own close: Host Close has left the port when close() returns,
// so a port closed straight after still delivers it.
TEST(WinKeyerPort, HostCloseHasLeftThePortBeforeItCloses)
{
    TempFolder folder;
    velorin::testing::PtyPair pty(folder.path());
    ASSERT_TRUE(pty.ready());
    QSerialPort near(pty.rigEnd());
    QSerialPort far(pty.farEnd());
    ASSERT_TRUE(near.open(QIODevice::ReadWrite));
    ASSERT_TRUE(far.open(QIODevice::ReadWrite));
    near.setBaudRate(1200);
    keying::WinKeyer keyer(near);
    QStringList traces;
    QObject::connect(&keyer, &keying::WinKeyer::trace, [&](const QString &t) { traces << t; });
    keyer.close();
    EXPECT_EQ(near.bytesToWrite(), 0);
    near.close();
    QByteArray received;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            received += far.readAll();
            return received.size() >= 2;
        },
        5000));
    EXPECT_EQ(received.toHex(' '), QByteArray("00 03"));
    EXPECT_EQ(traces, QStringList{QStringLiteral("WinKey close 00|03|")});
}

// The keyer's bytes in the rig log read as every CAT trace does, each byte
// with its "|"; the version read takes the first byte only, the rest of the
// read unexamined.
TEST(WinKeyerPort, KeyerBytesAreTracedAsTheRigsAre)
{
    KeyerFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    FakeWinKeyer keyer(f.far);
    keyer.silent = true;
    QSignalSpy echoes(f.server.get(), &clsTavrix::CWCharacterSent);
    f.server->SetCWKeyer(1);
    ASSERT_EQ(
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2), -1);
    f.links().winKeyer().answerTimeoutMs = 60 * 1000;
    f.server->SetCWWinKeyer(Defaults);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer.received.size() >= 2; }, 5000));
    keyer.received.clear();
    f.far.write("\x17\x43");
    const QByteArray block = blockBytes(winKeyerLoadDefaults(Defaults, 0x17));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyer.received.size() >= block.size(); }, 5000));
    EXPECT_EQ(keyer.received.toHex(' '), block.toHex(' '));
    const QString log = QString::fromLatin1(f.folder.readFile("rclog.txt"));
    for (const char *line : {"WinKey host open 00|02|",
                             "CW In: 17|43| \x17"
                             "C",
                             "Winkey version: 17|", "Mode register 44|"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("CW text: C")));
    EXPECT_TRUE(echoes.isEmpty());
}

// A PTT port of its own opens and its status is traced; the rig's own port,
// in any spelling, opens nothing.
TEST(KeyAndRelayServer, PttPortOfItsOwnOpensAndTracesItsStatus)
{
    PtyServerFixture f;
    ASSERT_TRUE(f.pty.ready());
    const QString port = f.pty.rigEnd();
    f.server->PTTSerialInit(port, 1);
    const QString trace = QString::fromLatin1(f.folder.readFile("rclog.txt"));
    EXPECT_TRUE(
        trace.contains(QStringLiteral("PTT Port Init ") + port + QStringLiteral(" returns 1")));
    EXPECT_TRUE(trace.contains(
        QStringLiteral("PTT Port Init says Transmit buffer empty; Receive buffer empty; ")));

    f.server->state().RigPortName = QStringLiteral("COM3");
    f.server->PTTSerialInit(QStringLiteral("com3:"), 2);
    EXPECT_EQ(QString::fromLatin1(f.folder.readFile("rclog.txt"))
                  .count(QStringLiteral("PTT Port Init says")),
              1);
}

// PTT named on the CW port or the rig's port in another spelling (lower
// case, a colon) opens no port of its own, and SetPTT then switches the line
// of that port, not a separate PTT port that is not there. A rig whose lines
// are not free keeps them, and the trace claims no PTT on its port.
TEST(KeyAndRelayServer, PttOnTheCwOrRigPortInAnotherSpellingSwitchesThatPort)
{
    PtyServerFixture f;
    ASSERT_TRUE(f.pty.ready());
    const QString cw = f.pty.rigEnd();
    ASSERT_EQ(f.server->CWSerialInit(cw, QStringLiteral("9600"), QStringLiteral("N"), 1), -1);
    f.server->state().RigPortName = QStringLiteral("COM3");
    const qint16 linesFree = 1; // FT1000mp
    const qint16 noRig = 0;
    ASSERT_FALSE(f.server->currentRig().portLinesFree);
    const struct
    {
        QString ptt;
        qint16 rig;
        QString place; // empty: no PTT trace of the port
    } cases[] = {{cw + QLatin1Char(':'), noRig, QStringLiteral("cw port ")},
                 {cw.toUpper(), noRig, QStringLiteral("cw port ")},
                 {QStringLiteral("com3"), linesFree, QStringLiteral("rig port ")},
                 {QStringLiteral("COM3:"), linesFree, QStringLiteral("rig port ")},
                 {QStringLiteral("COM3:"), noRig, {}}};
    for (const auto &c : cases) {
        f.server->state().CurrentRigPos = c.rig;
        const qsizetype start = f.folder.readFile(QStringLiteral("rclog.txt")).size();
        f.server->PTTSerialInit(c.ptt, 1);
        f.server->SetPTT(true);
        f.server->SetPTT(false);
        const QString log =
            QString::fromLatin1(f.folder.readFile(QStringLiteral("rclog.txt")).mid(start));
        EXPECT_FALSE(log.contains(QStringLiteral("PTT Port Init"))) << c.ptt.toStdString();
        if (c.place.isEmpty())
            EXPECT_FALSE(log.contains(QStringLiteral("fPTTOn rig port")))
                << c.ptt.toStdString() << "\n"
                << log.toStdString();
        else
            EXPECT_TRUE(log.contains(QStringLiteral("fPTTOn ") + c.place + c.ptt +
                                     QStringLiteral(" returns 0")))
                << c.ptt.toStdString() << "\n"
                << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("fPTTOn entered for port ")))
            << c.ptt.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("other port"))) << c.ptt.toStdString();
    }
}

// PTT moved from a port of its own to the rig's or the CW port lets the
// old port go, its lines released: a transmitter keyed there does not stay
// on with nothing left to release it.
TEST(KeyAndRelayServer, PttMovedToTheRigOrCwPortLetsItsOwnPortGo)
{
    for (const bool toCwPort : {false, true}) {
        SCOPED_TRACE(toCwPort ? "CW port" : "rig port");
        PtyServerFixture f;
        ASSERT_TRUE(f.pty.ready());
        velorin::testing::PtyPair cw(f.folder.file(QStringLiteral("cwA")),
                                     f.folder.file(QStringLiteral("cwB")));
        ASSERT_TRUE(cw.ready());
        const QString own = f.pty.rigEnd();
        f.server->PTTSerialInit(own, 1);
        f.server->SetPTT(true);
        QSerialPort other;
        other.setPortName(own);
        ASSERT_FALSE(other.open(QIODevice::ReadWrite)); // held as the PTT port
        if (toCwPort) {
            ASSERT_EQ(
                f.server->CWSerialInit(cw.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"), 1),
                -1);
            f.server->PTTSerialInit(cw.rigEnd(), 1);
        } else {
            f.server->state().RigPortName = QStringLiteral("COM3");
            f.server->PTTSerialInit(QStringLiteral("COM3"), 1);
        }
        EXPECT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();
        EXPECT_TRUE(f.server->state().PTTSerialOn);
    }
}

// The CW port set up on the device PTT had as a port of its own opens: the
// old PTT port lets the device go first, for the line keyer and the WinKeyer.
TEST(KeyAndRelayServer, CwPortOnTheOldPttPortOpens)
{
    for (const qint32 keyer : {0, 1}) {
        SCOPED_TRACE(keyer);
        PtyServerFixture f;
        ASSERT_TRUE(f.pty.ready());
        const QString device = f.pty.rigEnd();
        f.server->PTTSerialInit(device, 1);
        f.server->SetCWKeyer(keyer);
        EXPECT_EQ(f.server->CWSerialInit(device, QStringLiteral("1200"), QStringLiteral("N"), 2),
                  -1);
        f.server->PTTSerialInit(device, 1);
        EXPECT_TRUE(f.links().cwPort().isOpen());
    }
}

// Every set-up that moves, closes or gives up a port with the key down or
// PTT on lowers it there first and lets the device go: a line left up keeps
// the transmitter on with nothing left to release it.
TEST(KeyAndRelayServer, KeyAndPttGoDownBeforeTheirPortIsLetGo)
{
    using Step = std::function<void(PtyServerFixture &, const QString &other)>;
    const Step cwKeyed = [](PtyServerFixture &f, const QString &) {
        f.server->SetCWKeyer(0);
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2);
        f.server->KeyDown();
    };
    const Step pttKeyed = [](PtyServerFixture &f, const QString &) {
        f.server->PTTSerialInit(f.pty.rigEnd(), 1);
        f.server->SetPTT(true);
    };
    const Step pttOnCwPort = [](PtyServerFixture &f, const QString &) {
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2);
        f.server->PTTSerialInit(f.pty.rigEnd(), 1);
        f.server->SetPTT(true);
    };
    const struct
    {
        const char *row;
        Step keyed;
        Step road;
        const char *released; // traced once the line is down
        bool deviceFree;
    } cases[] = {
        {"keyer type 2", cwKeyed,
         [](PtyServerFixture &f, const QString &) {
             f.server->SetCWKeyer(2);
             f.server->CWSerialInit(QStringLiteral("x"), QStringLiteral("1200"),
                                    QStringLiteral("N"), 2);
         },
         "CW port released: ", true},
        {"CW to LPT", cwKeyed,
         [](PtyServerFixture &f, const QString &) {
             f.server->CWParallelInit(QStringLiteral("LPT1"));
         },
         "CW port released: ", true},
        {"CW port on another device", cwKeyed,
         [](PtyServerFixture &f, const QString &other) {
             f.server->CWSerialInit(other, QStringLiteral("1200"), QStringLiteral("N"), 2);
         },
         "CW port released: ", true},
        {"WinKeyer on another device", cwKeyed,
         [](PtyServerFixture &f, const QString &other) {
             f.server->SetCWKeyer(1);
             f.server->CWSerialInit(other, QStringLiteral("1200"), QStringLiteral("N"), 2);
         },
         "CW port released: ", true},
        {"CW port, radio shut down", cwKeyed,
         [](PtyServerFixture &f, const QString &) { f.server->ShutDownRig(); },
         "CW port released: ", true},
        {"CW port, server ends", cwKeyed,
         [](PtyServerFixture &f, const QString &) { f.server.reset(); },
         "CW port released: ", true},
        {"PTT to LPT", pttKeyed,
         [](PtyServerFixture &f, const QString &) {
             f.server->PTTParallelInit(QStringLiteral("LPT1"));
         },
         "PTT port released: ", true},
        {"PTT port, server ends", pttKeyed,
         [](PtyServerFixture &f, const QString &) { f.server.reset(); },
         "PTT port released: ", true},
        {"PTT off the CW port's line", pttOnCwPort,
         [](PtyServerFixture &f, const QString &other) { f.server->PTTSerialInit(other, 1); },
         "fPTTOff cw port returned 0", false},
        {"PTT off the CW port's line to LPT", pttOnCwPort,
         [](PtyServerFixture &f, const QString &) {
             f.server->PTTParallelInit(QStringLiteral("LPT1"));
             f.server->PTTSerialInit(QString(), 0);
         },
         "fPTTOff cw port returned 0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        PtyServerFixture f;
        ASSERT_TRUE(f.pty.ready());
        velorin::testing::PtyPair second(f.folder.file(QStringLiteral("ttyC")),
                                         f.folder.file(QStringLiteral("ttyD")));
        ASSERT_TRUE(second.ready());
        c.keyed(f, second.rigEnd());
        const qsizetype start = f.folder.readFile(QStringLiteral("rclog.txt")).size();
        c.road(f, second.rigEnd());
        const QString log =
            QString::fromLatin1(f.folder.readFile(QStringLiteral("rclog.txt")).mid(start));
        EXPECT_EQ(log.count(QLatin1String(c.released)), 1) << log.toStdString();
        if (c.deviceFree) {
            QSerialPort again(f.pty.rigEnd());
            EXPECT_TRUE(again.open(QIODevice::ReadWrite)) << again.errorString().toStdString();
        }
    }
}

// A key or PTT on the rig's own lines goes down before the rig's port
// closes, on every road that closes it.
TEST(KeyAndRelayServer, KeyAndPttOnTheRigsLinesGoDownBeforeItsPortCloses)
{
    using Road = std::function<void(PtyServerFixture &)>;
    const Road roads[] = {
        [](PtyServerFixture &f) { f.server->CloseRig(); },
        [](PtyServerFixture &f) { f.server->SetCloseRigPort(QStringLiteral("Rig port")); },
        [](PtyServerFixture &f) { f.server->ShutDownRig(); },
        [](PtyServerFixture &f) { f.server->RigInit(4, QStringLiteral("K3 Dual Rx")); },
        [](PtyServerFixture &f) { f.server.reset(); },
    };
    for (const bool ptt : {true, false}) {
        for (std::size_t road = 0; road < std::size(roads); ++road) {
            SCOPED_TRACE(testing::Message() << (ptt ? "PTT" : "key") << " road " << road);
            PtyServerFixture f;
            ASSERT_TRUE(f.pty.ready());
            f.server->setPortNo(f.pty.rigEnd());
            f.server->setPortParams(QStringLiteral("9600,N,8,1"));
            ASSERT_EQ(f.server->RigInit(4, QStringLiteral("K3 Dual Rx")), 1);
            f.server->state().CurrentRigPos = 1; // a rig whose lines are free
            if (ptt) {
                f.server->PTTSerialInit(f.pty.rigEnd(), 1);
                f.server->SetPTT(true);
            } else {
                f.server->SetCWKeyer(0);
                f.server->CWSame(true);
                f.server->KeyDown();
            }
            const qsizetype start = f.folder.readFile(QStringLiteral("rclog.txt")).size();
            roads[road](f);
            const QString log =
                QString::fromLatin1(f.folder.readFile(QStringLiteral("rclog.txt")).mid(start));
            EXPECT_EQ(log.count(QStringLiteral("Rig port lines released")), 1) << log.toStdString();
        }
    }
}

// CW moved between the rig's port and a CW port of its own keys up where
// it was keyed before: the line left down there keeps the transmitter on.
// A pty has no modem lines, so each line call on it answers with errors:
// the spy counts what one call raises, then what the move raises.
TEST(KeyAndRelayServer, CwMovedToOrFromTheRigsPortKeysUpWhereItWas)
{
    for (const bool fromRig : {true, false}) {
        SCOPED_TRACE(fromRig ? "from the rig's port" : "to the rig's port");
        PtyServerFixture f;
        ASSERT_TRUE(f.pty.ready());
        velorin::testing::PtyPair cw(f.folder.file(QStringLiteral("ttyC")),
                                     f.folder.file(QStringLiteral("ttyD")));
        ASSERT_TRUE(cw.ready());
        f.server->setPortNo(f.pty.rigEnd());
        f.server->setPortParams(QStringLiteral("9600,N,8,1"));
        ASSERT_EQ(f.server->RigInit(4, QStringLiteral("K3 Dual Rx")), 1);
        f.server->state().CurrentRigPos = 1; // a rig whose lines are free
        f.server->SetCWKeyer(0);
        ASSERT_EQ(
            f.server->CWSerialInit(cw.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2),
            -1);
        f.server->CWSame(fromRig);
        f.server->KeyDown();
        QSerialPort &keyed = fromRig ? f.server->hiddenWindow().rigPort : f.links().cwPort();
        ASSERT_TRUE(keyed.isOpen());
        QSignalSpy lineCalls(&keyed, &QSerialPort::errorOccurred);
        keyed.setRequestToSend(false);
        const qsizetype perCall = lineCalls.size();
        ASSERT_GT(perCall, 0);
        lineCalls.clear();
        f.server->CWSame(!fromRig);
        EXPECT_EQ(lineCalls.size(), perCall);
    }
}

// SetPTT takes one way: OmniRig before everything, a Ham Radio Deluxe rig
// through its link even with a PTT port named (and the port stays off until
// named again), else the port line, else the CAT command. PTTOff without a
// PTT line does nothing; PTTOn without one releases instead of keying.
TEST(KeyAndRelayServer, SetPttTakesOneWayAndPttOnWithoutALineReleases)
{
    const struct
    {
        const char *row;
        bool omniRig;
        qint16 family;
        qint16 result;
        const char *traced;
        bool portStaysOn;
    } cases[] = {{"OmniRig", true, 6, 1, "Omni set PTT to ON", true},
                 {"Ham Radio Deluxe", false, 24, 1, "PTT set to True via CAT", false},
                 {"port line", false, 6, 0, "PTT set to True via Port", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        PtyServerFixture f;
        ASSERT_TRUE(f.pty.ready());
        f.server->PTTSerialInit(f.pty.rigEnd(), 1);
        f.server->state().OmniRigOn = c.omniRig;
        f.server->state().RigFamily = c.family;
        const qsizetype start = f.folder.readFile(QStringLiteral("rclog.txt")).size();
        EXPECT_EQ(f.server->SetPTT(true), c.result);
        const QString log =
            QString::fromLatin1(f.folder.readFile(QStringLiteral("rclog.txt")).mid(start));
        EXPECT_TRUE(log.contains(QLatin1String(c.traced))) << log.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("PTT set to")), c.omniRig ? 0 : 1) << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("fPTTOn entered")), c.portStaysOn && !c.omniRig)
            << log.toStdString();
        EXPECT_EQ(f.server->state().PTTSerialOn, c.portStaysOn);
    }

    PtyServerFixture f;
    ASSERT_TRUE(f.pty.ready());
    qsizetype start = f.folder.readFile(QStringLiteral("rclog.txt")).size();
    EXPECT_EQ(f.server->PTTOff(), 0);
    EXPECT_FALSE(f.folder.readFile(QStringLiteral("rclog.txt")).mid(start).contains("fPTTO"));
    start = f.folder.readFile(QStringLiteral("rclog.txt")).size();
    EXPECT_EQ(f.server->PTTOn(), 0);
    const QByteArray log = f.folder.readFile(QStringLiteral("rclog.txt")).mid(start);
    EXPECT_TRUE(log.contains("fPTTOff entered for none")) << log.constData();
    EXPECT_FALSE(log.contains("fPTTOn")) << log.constData();
}

// A CW line port reports its opening as the port answers it, True or False.
TEST(CwLinePort, TheOpeningIsTracedWithItsResult)
{
    PtyServerFixture f;
    ASSERT_TRUE(f.pty.ready());
    const QString name = keying::plainPortName(f.pty.rigEnd());
    EXPECT_EQ(
        f.server->CWSerialInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"), 1), -1);
    const QString log = QString::fromLatin1(f.folder.readFile("rclog.txt"));
    EXPECT_TRUE(log.contains(QStringLiteral("CW init port ") + name +
                             QStringLiteral(", 9600,N,8,1 returned True")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("CW DTR and RTS set low for init")));
}

// A line-keying adapter unplugged in the middle of a run ends the run as
// its own end would: the process back at normal priority, and the next run
// asks the sound system for its sidetone afresh.
TEST(CwLinePort, AnAdapterLostInARunEndsItAsItsOwnEndWould)
{
    UnpluggableAdapter a;
    ASSERT_TRUE(a.pty->ready());
    const auto toneAsked = [&a] {
        return QString::fromLatin1(a.folder.readFile(QStringLiteral("rclog.txt")))
            .count(QStringLiteral("Sidetone: no sound output takes the tone"));
    };
    QSignalSpy characters(a.server.get(), &clsTavrix::CWCharacterSent);
    QSignalSpy sending(a.server.get(), &clsTavrix::CWSending);
    a.server->SetMyCall(QStringLiteral("DL1ABC"));
    a.server->SetSidetoneMode(2);
    a.server->SetCWInterval(10);
    a.server->SetFarnsworthOn(false);
    a.server->state().RigSerialOn = true;
    ASSERT_EQ(
        a.server->CWSerialInit(a.pty->rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2),
        -1);
    a.server->SendCW(QString(40, QLatin1Char('T')), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return characters.size() >= 2; }, 5000));
    // 1 where no sound output takes the tone, 0 where one does.
    const int askedPerRun = toneAsked();

    a.pty.reset();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return a.folder.readFile(QStringLiteral("rclog.txt")).contains("CW port lost: "); },
        5000));
    EXPECT_FALSE(a.links().morse().running());
    ASSERT_FALSE(sending.isEmpty());
    EXPECT_FALSE(sending.last().at(0).toBool());
    errno = 0;
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), 0);

    velorin::testing::PtyPair again(a.folder.file(QStringLiteral("ttyC")),
                                    a.folder.file(QStringLiteral("ttyD")));
    ASSERT_TRUE(again.ready());
    ASSERT_EQ(
        a.server->CWSerialInit(again.rigEnd(), QStringLiteral("1200"), QStringLiteral("N"), 2), -1);
    sending.clear();
    a.server->SendCW(QStringLiteral("E"), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !sending.isEmpty() && !sending.last().at(0).toBool(); }, 5000));
    EXPECT_EQ(toneAsked(), 2 * askedPerRun);
}
