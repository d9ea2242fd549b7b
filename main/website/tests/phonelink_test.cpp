#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/website/phonelink/phonelink.h"
#include "main/website/phonelink/phonelinkprotocol.h"
#include "testsupport/fakehooks.h"
#include "testsupport/phonepeer.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QNetworkInterface>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <array>
#include <gtest/gtest.h>
#include <iostream>
#include <numeric>

using namespace velorin;
using namespace velorin::phonelink;
using velorin::testing::AnswerOr;
using velorin::testing::CallIfSet;
using velorin::testing::Phone;
using velorin::testing::TempFolder;

namespace {

// The ports as a test sets them; an empty one does nothing and answers
// empty (the radio link comes up, no virtual port, the main window has
// been activated).
struct TestPhoneLinkPorts final : PhoneLinkPorts
{
    struct
    {
        std::function<void(qint32 frequency)> setFrequencyDirect;
        std::function<void(qint32 frequency)> setSplitFrequencyDirect;
        std::function<void()> endSplit;
        std::function<void(bool on)> setPTT;
        std::function<bool()> ptt;
        std::function<void(const QString &letter)> radioSelect;
        std::function<bool(bool on)> rigComm;
        std::function<void()> setUpRig;
        std::function<void()> retune;
        std::function<void(qint16 rotor)> rotorStop;
        std::function<void(qint16 rotor, qint16 degrees)> rotorAzimuth;
        std::function<void()> keyDown;
        std::function<void()> keyUp;
        std::function<void(const QString &text)> sendCW;
        std::function<void(qint16 elementMs)> setCWInterval;
        std::function<void(const QString &command)> sendRadioCommand;
        std::function<void(qint32 message)> sendStoredMessage;
        std::function<void(const QString &type)> getSyncLog;
        std::function<void(const QString &text)> popState;
        std::function<void()> hangUpVoip;
        std::function<void(const QString &address)> postMessage;
        std::function<void(const QString &address)> postMeter;
        std::function<void(const QString &field, const QString &value)> sendSiteField;
        std::function<void(const QString &field, const QString &value)> sendMeterField;
        std::function<void(std::function<void(const QString &)> done)> publicAddress;
        std::function<QString()> siteHost;
        std::function<QString()> accountCall;
        std::function<QString()> siteStatusText;
        std::function<void(QString &lowest, QString &highest, QString &average)> meterWindow;
        std::function<void()> clearMeterWindow;
        std::function<bool()> viaVirtualPort;
        std::function<bool()> mainWindowActivated;
        std::function<void(const QString &text)> statusLine;
    } on;
    void setFrequencyDirect(qint32 frequency) override
    {
        CallIfSet(on.setFrequencyDirect, frequency);
    }
    void setSplitFrequencyDirect(qint32 frequency) override
    {
        CallIfSet(on.setSplitFrequencyDirect, frequency);
    }
    void endSplit() override { CallIfSet(on.endSplit); }
    void setPTT(bool value) override { CallIfSet(on.setPTT, value); }
    bool ptt() override { return AnswerOr(false, on.ptt); }
    void radioSelect(const QString &letter) override { CallIfSet(on.radioSelect, letter); }
    bool rigComm(bool value) override { return AnswerOr(true, on.rigComm, value); }
    void setUpRig() override { CallIfSet(on.setUpRig); }
    void retune() override { CallIfSet(on.retune); }
    void rotorStop(qint16 rotor) override { CallIfSet(on.rotorStop, rotor); }
    void rotorAzimuth(qint16 rotor, qint16 degrees) override
    {
        CallIfSet(on.rotorAzimuth, rotor, degrees);
    }
    void keyDown() override { CallIfSet(on.keyDown); }
    void keyUp() override { CallIfSet(on.keyUp); }
    void sendCW(const QString &t) override { CallIfSet(on.sendCW, t); }
    void setCWInterval(qint16 elementMs) override { CallIfSet(on.setCWInterval, elementMs); }
    void sendRadioCommand(const QString &command) override
    {
        CallIfSet(on.sendRadioCommand, command);
    }
    void sendStoredMessage(qint32 message) override { CallIfSet(on.sendStoredMessage, message); }
    void getSyncLog(const QString &type) override { CallIfSet(on.getSyncLog, type); }
    void popState(const QString &t) override { CallIfSet(on.popState, t); }
    void hangUpVoip() override { CallIfSet(on.hangUpVoip); }
    void postMessage(const QString &address) override { CallIfSet(on.postMessage, address); }
    void postMeter(const QString &address) override { CallIfSet(on.postMeter, address); }
    void sendSiteField(const QString &field, const QString &value) override
    {
        CallIfSet(on.sendSiteField, field, value);
    }
    void sendMeterField(const QString &field, const QString &value) override
    {
        CallIfSet(on.sendMeterField, field, value);
    }
    void publicAddress(std::function<void(const QString &)> done) override
    {
        CallIfSet(on.publicAddress, std::move(done));
    }
    QString siteHost() override { return AnswerOr(QString(), on.siteHost); }
    QString accountCall() override { return AnswerOr(QString(), on.accountCall); }
    QString siteStatusText() override { return AnswerOr(QString(), on.siteStatusText); }
    void meterWindow(QString &lowest, QString &highest, QString &average) override
    {
        CallIfSet(on.meterWindow, lowest, highest, average);
    }
    void clearMeterWindow() override { CallIfSet(on.clearMeterWindow); }
    bool viaVirtualPort() override { return AnswerOr(false, on.viaVirtualPort); }
    bool mainWindowActivated() override { return AnswerOr(true, on.mainWindowActivated); }
    void statusLine(const QString &text) override { CallIfSet(on.statusLine, text); }
};

constexpr int kPhoneWaitMs = 5000;

TEST(PhoneProtocol, PiecesJoinAcrossReads)
{
    PieceJoiner j;
    EXPECT_EQ(j.append("xyz^sync;0^mac"), QStringList({"sync;0"}));
    EXPECT_TRUE(j.holding());
    EXPECT_EQ(j.append("ro;0;!R"), QStringList());
    EXPECT_EQ(j.append("X^"), QStringList({"macro;0;!RX"}));
    EXPECT_EQ(j.flush(), QString());
    EXPECT_EQ(j.flush(), std::nullopt);
    // Garbage without "^" holds nothing; an endless piece is bounded.
    EXPECT_EQ(j.append(QString(1 << 20, 'g')), QStringList());
    EXPECT_FALSE(j.holding());
    j.append("^" + QString(1 << 20, 'g'));
    EXPECT_EQ(j.flush()->size(), PieceJoiner::MaxPiece);
}

TEST(PhoneProtocol, TokensMacrosAndTexts)
{
    EXPECT_EQ(PieceToken("macro;0;!TX;1E=secret=", ';'), "secret");
    EXPECT_EQ(PieceToken("mobile|1E=ab=|1402500", '|'), "ab");
    EXPECT_EQ(PieceToken("macro;0;!TX", ';'), std::nullopt);
    EXPECT_EQ(PieceToken("sync;1E==", ';'), std::nullopt);
    EXPECT_EQ(PieceWithoutToken("macro;0;1E=secret=;x", ';'), "macro;0;;x");
    // Every field that may hold the code is left out, not the first alone.
    EXPECT_EQ(PieceWithoutToken("macro;0;$K1EA;1E=secret=", ';'), "macro;0;$K;");
    EXPECT_EQ(PieceWithoutToken("sync|1E=a=|1E=secret=|x", '|'), "sync|||x");
    const struct
    {
        const char *argument;
        MacroRequest::Kind kind;
        qint32 number;
    } cases[] = {
        {"!TX", MacroRequest::Tx, 0},
        {"!RX", MacroRequest::Rx, 0},
        {"!ROTORSTOP", MacroRequest::RotorStop, 0},
        {"!ROTOR:270", MacroRequest::Rotor, 270},
        {"!ROTOR", MacroRequest::Rotor, 0},
        {"!TUNE", MacroRequest::Tune, 0},
        {"!KEY", MacroRequest::Key, 0},
        {"!CW25", MacroRequest::CwSpeed, 25},
        {"!ESC", MacroRequest::Escape, 0},
        {"!tx", MacroRequest::Nothing, 0},
        {"$CQ", MacroRequest::Cw, 0},
        {"*FA;", MacroRequest::RadioCommand, 0},
        {"3", MacroRequest::StoredMessage, 0},
        {"", MacroRequest::StoredMessage, 0},
    };
    for (const auto &c : cases) {
        const MacroRequest r = ParseMacroArgument(c.argument);
        EXPECT_EQ(r.kind, c.kind) << c.argument;
        EXPECT_EQ(r.number, c.number) << c.argument;
    }
    EXPECT_EQ(PhoneCwElementMs(21), 60);
    EXPECT_EQ(PhoneCwElementMs(1), std::nullopt);
    EXPECT_EQ(PhoneCwText("TEST%20'*", "W1AW", "K1ABC"), "TEST W1AW");
    EXPECT_EQ(PhoneCwText("$5NN 'X", "W1AW", "K1ABC"), "5NN K1ABC");
    EXPECT_EQ(PhoneNumber("1402500.6"), 1402501);
    EXPECT_EQ(PhoneNumber("abc"), 0);
    EXPECT_EQ(PhoneNumber("99999999999999"), 0);
}

TEST(PhoneProtocol, SMeterCalibrationTable)
{
    const struct
    {
        const char *calibration;
        qint32 raw, scaled;
    } cases[] = {
        {"128|212", 0, 0},
        {"128|212", 64, 64},
        {"128|212", 128, 128},
        {"128|212", 129, 128},
        {"128|212", 150, 149},
        {"128|212", 212, 212},
        {"128|212", 255, 256},
        {"100|200", 50, 64},
        {"100|200", 100, 128},
        {"100|200", 101, 129},
        {"100|200", 200, 213},
        // Unusable calibrations fall back to the default instead of failing.
        {"0|100", -5, -5},
        {"128|128", 150, 149},
        {"", 150, 149},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SMeterScale(c.raw, c.calibration), c.scaled) << c.calibration << " " << c.raw;
    EXPECT_EQ(WebMeterQuery("1", "2", "3"), "L=M1!&H=X2!&A=V3!");
}

TEST(PhoneProtocol, ListensEverywhereUnlessTheOperatorChoseOtherwise)
{
    EXPECT_EQ(PhoneListenAddress(""), QHostAddress(QHostAddress::Any));
    EXPECT_EQ(PhoneListenAddress("any"), QHostAddress(QHostAddress::Any));
    EXPECT_EQ(PhoneListenAddress("Loopback"), QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(PhoneListenAddress("192.168.1.5"), QHostAddress("192.168.1.5"));
    EXPECT_EQ(PhoneListenAddress("nonsense"), std::nullopt);
    // What a phone on the LAN is told to reach.
    const QList<QHostAddress> station = {QHostAddress::LocalHost, QHostAddress("fe80::1"),
                                         QHostAddress("fd00::2"), QHostAddress("192.0.2.2"),
                                         QHostAddress("10.1.1.1")};
    const struct
    {
        QHostAddress listening;
        QList<QHostAddress> local;
        const char *reached;
    } cases[] = {
        {QHostAddress(QHostAddress::Any), station, "192.0.2.2"},
        {QHostAddress(QHostAddress::AnyIPv4), station, "192.0.2.2"},
        {QHostAddress(QHostAddress::AnyIPv6), station, "fd00::2"},
        {QHostAddress(QHostAddress::Any),
         {QHostAddress::LocalHost, QHostAddress("fd00::2")},
         "fd00::2"},
        {QHostAddress(QHostAddress::Any), {QHostAddress::LocalHost}, "127.0.0.1"},
        {QHostAddress(QHostAddress::LocalHost), station, "127.0.0.1"},
        {QHostAddress("10.1.1.1"), station, "10.1.1.1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PhoneReachableAddress(c.listening, c.local).toString(), c.reached)
            << c.listening.toString().toStdString();
}

// The station's own addresses a phone on the LAN could reach.
const QList<QHostAddress> &LanAddresses()
{
    static const QList<QHostAddress> found = [] {
        QList<QHostAddress> out;
        for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
            if (i.flags().testFlag(QNetworkInterface::IsUp) &&
                i.flags().testFlag(QNetworkInterface::IsRunning) &&
                !i.flags().testFlag(QNetworkInterface::IsLoopBack))
                for (const QNetworkAddressEntry &e : i.addressEntries())
                    if (!e.ip().isLinkLocal())
                        out << e.ip();
        return out;
    }();
    return found;
}

struct PhoneFixture
{
    TempFolder tmp;
    Globals g;
    QStringList calls;
    QStringList status; // the main window's status line
    bool ptt = false;
    std::unique_ptr<PhoneLink> link;

    PhoneFixture()
    {
        g.Settings = std::make_shared<SettingsStore>(
            tmp.file("Velorin.ini"), platform::DataProtection::Backend::KeyFileOnly);
        g.Settings->save("Settings", "MobileEnabled", 1);
        g.Settings->save("Settings", "MobilePairingCode", "4711");
        g.Settings->save("Settings", "MobilePort", 0); // any free port: tests run side by side
        g.MyCall = "W1AW";
        WritableRig(g).lFrequency = 1402500;
        WritableRig(g).sMode = "CW";
        WritableRig(g).sRadioLetter = "A";
        // The band's antenna on rotor 1, which the radio server opened as 9.
        g.Antennas.useRxAntenna(1, 0, "Yagi");
        g.Antennas.rotorOpened(0, 9);
        g.Antennas.enableRotor(true);
        start();
    }

    // A new link on the same settings, as at the program's next start.
    void restart()
    {
        link.reset();
        ASSERT_TRUE(g.Settings->sync());
        g.Settings = std::make_shared<SettingsStore>(
            tmp.file("Velorin.ini"), platform::DataProtection::Backend::KeyFileOnly);
        start();
    }

    void start()
    {
        auto p = std::make_unique<TestPhoneLinkPorts>();
        p->on.setFrequencyDirect = [this](qint32 f) {
            calls << QString("freq %1").arg(f);
            WritableRig(g).lFrequency = f;
        };
        p->on.setSplitFrequencyDirect = [this](qint32 f) {
            calls << QString("split %1").arg(f);
            WritableRig(g).lSplitFrequency = f;
        };
        p->on.endSplit = [this] { calls << "endsplit"; };
        p->on.setPTT = [this](bool on) {
            calls << QString("ptt %1").arg(on);
            ptt = on;
        };
        p->on.ptt = [this] { return ptt; };
        p->on.radioSelect = [this](const QString &l) { calls << "radio " + l; };
        p->on.keyDown = [this] { calls << "keydown"; };
        p->on.keyUp = [this] { calls << "keyup"; };
        p->on.sendCW = [this](const QString &t) { calls << "cw " + t; };
        p->on.setCWInterval = [this](qint16 ms) { calls << QString("interval %1").arg(ms); };
        p->on.rotorAzimuth = [this](qint16 rotor, qint16 d) {
            calls << QString("rotor %1 %2").arg(rotor).arg(d);
        };
        p->on.rotorStop = [this](qint16 rotor) { calls << QString("rotor %1 stop").arg(rotor); };
        p->on.sendStoredMessage = [this](qint32 m) { calls << QString("message %1").arg(m); };
        p->on.sendRadioCommand = [this](const QString &c) { calls << "command " + c; };
        p->on.popState = [this](const QString &t) { calls << "pop " + t; };
        p->on.postMessage = [this](const QString &address) { calls << "post " + address; };
        p->on.statusLine = [this](const QString &t) { status << t; };
        link = std::make_unique<PhoneLink>(g, std::move(p));
        link->SetMobile(0);
        // The tests drive the 100 ms ticks themselves.
        link->findChild<QTimer *>("Timer3")->stop();
    }
};

// The stored port is read as every stored number: written with a fraction
// or blanks it is the port; one past 16 bits is no port, not its low bits.
TEST(PhoneLink, TheStoredPortIsReadAsEveryStoredNumber)
{
    PhoneFixture f;
    const quint16 free = [] {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : quint16(0);
    }();
    ASSERT_GT(free, 0);
    f.g.Settings->save("Settings", "MobilePort", QString(" %1.0 ").arg(free));
    f.restart();
    EXPECT_EQ(f.link->port(), free);
    f.g.Settings->save("Settings", "MobilePort", QString::number(65536 + free));
    f.restart();
    EXPECT_NE(f.link->port(), free);
}

// The start hands the link the loaded port as it was read: one outside
// 16 bits listens on the default, not on its low bits.
TEST(PhoneLink, AnAskedPortPastSixteenBitsIsNotCut)
{
    const quint16 free = [] {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : quint16(0);
    }();
    ASSERT_GT(free, 0);
    for (const qint32 asked : {65536 + qint32(free), qint32(free) - 65536}) {
        SCOPED_TRACE(asked);
        TempFolder tmp;
        Globals g;
        g.Settings = std::make_shared<SettingsStore>(
            tmp.file("Velorin.ini"), platform::DataProtection::Backend::KeyFileOnly);
        PhoneLink link(g, std::make_unique<TestPhoneLinkPorts>());
        link.SetMobile(asked);
        EXPECT_NE(link.port(), free);
    }
}

TEST(PhoneLink, PairingRefusedThenAccepted)
{
    PhoneFixture f;
    // The right code at once after a wrong one: no wait here (the wait has
    // its own test below).
    PhoneLinkLimits noWait;
    noWait.wrongCodeWaitMs = 0;
    f.link->setLimits(noWait);
    EXPECT_EQ(f.link->listenAddress(), QHostAddress(QHostAddress::Any));
    ASSERT_GT(f.link->port(), 0);
    {
        Phone stranger(f.link->port());
        ASSERT_TRUE(stranger.up());
        stranger.say("^macro;0;!TX^");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return stranger.socket.state() == QAbstractSocket::UnconnectedState; },
            kPhoneWaitMs));
        EXPECT_FALSE(f.calls.contains("ptt 1"));
    }
    {
        Phone wrong(f.link->port());
        ASSERT_TRUE(wrong.up());
        wrong.say("^macro;0;!TX;1E=471=^"); // part of the code is no code
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return wrong.socket.state() == QAbstractSocket::UnconnectedState; },
            kPhoneWaitMs));
        EXPECT_FALSE(f.calls.contains("ptt 1"));
    }
    Phone phone(f.link->port());
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=4711=^");
    ASSERT_TRUE(phone.hears("^OK;F=1402500;S=1402500;M=CW;O=0;C=;T=0"));
    EXPECT_TRUE(f.calls.contains("pop iPhone is connected"));
    EXPECT_TRUE(f.link->connected());
}

TEST(PhoneProtocol, WrongPairingCodesSlowThePeerThenStopIt)
{
    PairingGuard guard({5, 1000});
    qint64 now = 0;
    const qint64 waits[] = {1000, 2000, 4000, 8000};
    for (const qint64 wait : waits) {
        EXPECT_EQ(guard.verdict("10.0.0.9", now), PairingGuard::Verdict::Open) << wait;
        EXPECT_EQ(guard.wrongCode("10.0.0.9", now), PairingGuard::Verdict::Waiting) << wait;
        EXPECT_EQ(guard.waitMs("10.0.0.9", now), wait);
        EXPECT_EQ(guard.verdict("10.0.0.9", now + wait - 1), PairingGuard::Verdict::Waiting);
        EXPECT_EQ(guard.verdict("10.0.0.8", now), PairingGuard::Verdict::Open); // others may
        now += wait;
    }
    EXPECT_EQ(guard.wrongCode("10.0.0.9", now), PairingGuard::Verdict::Stopped);
    // A stop is bounded in time too: a day, then one more wrong code stops
    // it again.
    const qint64 day = 24 * PairingGuard::HourMs;
    EXPECT_EQ(guard.verdict("10.0.0.9", now + day - 1), PairingGuard::Verdict::Stopped);
    EXPECT_EQ(guard.waitMs("10.0.0.9", now + day - 1), 1);
    EXPECT_EQ(guard.wrongCodes("10.0.0.9"), 5);
    EXPECT_EQ(guard.verdict("10.0.0.9", now + day), PairingGuard::Verdict::Open);
    EXPECT_EQ(guard.wrongCode("10.0.0.9", now + day), PairingGuard::Verdict::Stopped);
    guard.reset(); // the code changed
    EXPECT_EQ(guard.verdict("10.0.0.9", now), PairingGuard::Verdict::Open);
    // Wrong codes count in a row: a peer that pairs starts from nothing.
    for (int i = 0; i < 4; ++i)
        guard.wrongCode("10.0.0.7", now);
    guard.paired("10.0.0.7");
    EXPECT_EQ(guard.wrongCode("10.0.0.7", now), PairingGuard::Verdict::Waiting);
    EXPECT_EQ(guard.waitMs("10.0.0.7", now), 1000);
    // The operator is told of a code shorter than six characters.
    for (const auto &[code, shortOne] : {std::pair{"", false},
                                         {"4711", true},
                                         {"K1ABC", true},
                                         {"K1ABC7", false},
                                         {"correct horse", false}})
        EXPECT_EQ(PairingCodeIsShort(code), shortOne) << code;
}

// The n-th of many addresses, 10.0.0.1 on.
QString ManyAddress(int n)
{
    return QHostAddress(quint32(0x0A000000u + quint32(n) + 1u)).toString();
}

// 2,000 strangers each try a wrong code whenever the guard lets them, for
// two hours of the guard's clock; the phone, which paired once, comes every
// second from a fresh address of its network.
TEST(PhoneProtocol, StrangersGetTwentyCodesAnHourAndTheKnownPhoneNoWait)
{
    PairingGuard guard(PhoneLinkLimits().pairing());
    guard.paired("192.0.2.1");
    constexpr int Strangers = 2000;
    constexpr qint64 Second = 1000, Hour = PairingGuard::HourMs;
    QList<qint64> looked;
    for (qint64 now = 0; now < 2 * Hour; now += Second) {
        for (int n = 0; n < Strangers && !guard.everyoneWaits(now); ++n)
            if (guard.verdict(ManyAddress(n), now) == PairingGuard::Verdict::Open) {
                guard.wrongCode(ManyAddress(n), now);
                looked << now;
            }
        const QString phone = QString("192.0.2.%1").arg(2 + now / Second % 250);
        ASSERT_EQ(guard.verdict(phone, now), PairingGuard::Verdict::Open) << now;
        guard.paired(phone);
    }
    const auto within = [&](qint64 from, qint64 length) {
        return std::count_if(looked.cbegin(), looked.cend(),
                             [&](qint64 t) { return t >= from && t < from + length; });
    };
    EXPECT_EQ(within(0, 60 * Second), 16);
    EXPECT_EQ(within(0, Hour), 20);
    for (const qint64 t : looked)
        EXPECT_LE(within(t, Hour), 20) << t;
    // A phone from a network it never paired from waits with the strangers:
    // until the oldest of the hour's twenty codes has left it.
    const qint64 end = 2 * Hour - Second; // the strangers' last second
    EXPECT_GT(guard.waitMs("198.51.100.7", end), 0);
    EXPECT_LE(guard.waitMs("198.51.100.7", end), Hour);
    // A wrong code from the phone's network makes its addresses wait as a
    // peer would, not with the strangers; a run of them makes it a
    // stranger's again.
    guard.wrongCode("192.0.2.250", end);
    EXPECT_EQ(guard.waitMs("192.0.2.3", end), 1000);
    EXPECT_EQ(guard.verdict("192.0.2.3", end + 1000), PairingGuard::Verdict::Open);
    for (int i = 1; i < guard.allowed(); ++i)
        guard.wrongCode(QString("192.0.2.%1").arg(240 + i), end + 1000 * (1 << i));
    EXPECT_FALSE(guard.known("192.0.2.3"));
    const qint64 after = end + 1000 * (1 << guard.allowed());
    EXPECT_EQ(guard.waitMs("192.0.2.3", after), guard.waitMs("198.51.100.7", after));
    EXPECT_EQ(PeerNetwork("192.0.2.77"), "192.0.2.0/24");
    EXPECT_EQ(PeerNetwork("2001:db8:1:2:3::9"), "2001:db8:1:2::/64");
}

// Waits that do not add up to more than the wrong codes warrant: a code
// now and then never makes anyone wait; of 2,000 silent addresses those
// with a record of their own wait, the rest are not held for their silence
// (a crowd past the table would hold every newcomer), and the known phone
// never waits.
TEST(PhoneProtocol, WaitsAcrossAddressesAreBounded)
{
    constexpr qint64 Minute = 60 * 1000;
    {
        PairingGuard guard(PhoneLinkLimits().pairing());
        for (int n = 0; n < 30; ++n) {
            const qint64 now = n * 59 * Minute;
            guard.wrongCode(ManyAddress(n), now);
            EXPECT_FALSE(guard.everyoneWaits(now)) << n;
            EXPECT_EQ(guard.waitMs("198.51.100.7", now), 0) << n;
        }
    }
    PairingGuard guard(PhoneLinkLimits().pairing());
    guard.paired("192.0.2.1");
    constexpr int Silent = 2000;
    for (int n = 0; n < Silent; ++n)
        guard.silent(ManyAddress(n), 0);
    int open = 0;
    for (int n = 0; n < Silent; ++n)
        open += guard.verdict(ManyAddress(n), 500) == PairingGuard::Verdict::Open;
    EXPECT_EQ(open, Silent - PairingGuard::MaxPeers);
    EXPECT_EQ(guard.verdict("192.0.2.99", 500), PairingGuard::Verdict::Open);
    // Each silence waits longer, up to the longest wait and no longer.
    for (int i = 0; i < 40; ++i)
        guard.silent(ManyAddress(0), 500);
    EXPECT_EQ(guard.waitMs(ManyAddress(0), 500), PhoneLinkLimits().longestWaitMs);
}

// A phone that offers a code and is let go (from 127.0.0.1 unless told);
// whether it heard a status answer (it was served).
bool OffersCode(PhoneFixture &f, const QByteArray &code, const QHostAddress &from = {})
{
    Phone phone(f.link->port(), from);
    if (!phone.up())
        return false;
    phone.say("^sync;0;1E=" + code + "=^");
    const bool settled = QTest::qWaitFor(
        [&] {
            return phone.heard.contains("^OK;F=") ||
                   phone.socket.state() == QAbstractSocket::UnconnectedState;
        },
        kPhoneWaitMs);
    return settled && phone.heard.contains("^OK;F=");
}

// After a wrong code its peer waits (even the right code is not looked at),
// and after five in a row it is stopped until the code changes; the status
// line says so each time.
TEST(PhoneLink, WrongCodesSlowThenStopThePeer)
{
    PhoneFixture f;
    PhoneLinkLimits limits;
    limits.wrongCodeWaitMs = 600000;
    f.link->setLimits(limits);
    EXPECT_FALSE(OffersCode(f, "0000"));
    ASSERT_FALSE(f.status.isEmpty());
    EXPECT_TRUE(f.status.last().contains("wrong pairing code from 127.0.0.1 (1 of 5)"))
        << f.status.join('\n').toStdString();
    EXPECT_EQ(f.link->pairingVerdict(QHostAddress::LocalHost), PairingGuard::Verdict::Waiting);
    EXPECT_FALSE(OffersCode(f, "4711"));
    EXPECT_FALSE(f.link->connected());
    EXPECT_FALSE(f.calls.contains("pop iPhone is connected"));

    // Without the wait: five wrong codes in a row stop the peer.
    limits.wrongCodeWaitMs = 0;
    f.link->setLimits(limits);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(OffersCode(f, QByteArray::number(1000 + i))) << i;
        ASSERT_FALSE(f.status.isEmpty());
        EXPECT_TRUE(f.status.last().contains(QString("(%1 of 5)").arg(i)) || i == 5)
            << f.status.last().toStdString();
    }
    EXPECT_TRUE(
        f.status.last().contains("127.0.0.1 was stopped after wrong pairing codes (5 in a row)"))
        << f.status.last().toStdString();
    EXPECT_EQ(f.link->pairingVerdict(QHostAddress::LocalHost), PairingGuard::Verdict::Stopped);
    EXPECT_FALSE(OffersCode(f, "4711"));
    EXPECT_FALSE(f.link->connected());
    // A new code: the phone pairs with it.
    f.g.Settings->save("Settings", "MobilePairingCode", "K1ABC-7Q");
    EXPECT_TRUE(OffersCode(f, "K1ABC-7Q"));
    EXPECT_TRUE(f.link->connected());
}

// The link tells the operator when it starts with a short code.
TEST(PhoneLink, AShortPairingCodeIsTold)
{
    PhoneFixture f; // started with "4711"
    ASSERT_EQ(f.status.size(), 1);
    EXPECT_TRUE(f.status.first().contains("fewer than 6 characters"));
    f.g.Settings->save("Settings", "MobilePairingCode", "K1ABC-7Q");
    f.link->SetMobile(0);
    EXPECT_EQ(f.status.size(), 1);
}

// The phone connects and pairs with the fixture's code.
bool Paired(Phone &phone)
{
    if (!phone.up())
        return false;
    phone.say("^sync;0;1E=4711=^");
    return phone.hears("^OK;F=");
}

TEST(PhoneLink, CommandsOfThePhone)
{
    PhoneFixture f;
    Phone phone(f.link->port());
    ASSERT_TRUE(Paired(phone));
    phone.heard.clear();
    phone.say("^mobile;1402500;1402700;1;USB;-;K1ABC;Velorin B^");
    ASSERT_TRUE(phone.hears("^OK"));
    EXPECT_TRUE(f.calls.contains("freq 1402500"));
    EXPECT_TRUE(f.calls.contains("split 1402700"));
    EXPECT_TRUE(f.calls.contains("radio B"));
    EXPECT_EQ(f.g.focus().call(), "K1ABC");
    EXPECT_EQ(f.g.Rig().sNewMode, "USB");
    // A call no contact carries is not taken from the phone.
    phone.heard.clear();
    phone.say("^mobile;1402500;1402700;1;USB;-;K1\tXYZ;Velorin B^");
    ASSERT_TRUE(phone.hears("^OK"));
    EXPECT_EQ(f.g.focus().call(), "K1ABC");
    phone.say("^mobile;1402500;1402700;0;USB;-;;Velorin A^");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.calls.contains("endsplit"); }, kPhoneWaitMs));
    phone.say("^macro;3;^");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.calls.contains("message 3"); }, kPhoneWaitMs));
    phone.say("^macro;0;!ROTOR:270^");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.calls.contains("rotor 9 270"); }, kPhoneWaitMs));
    f.g.Antennas.askMapBearing(720 + 90);
    phone.say("^macro;0;!ROTORSTOP^");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.calls.contains("rotor 9 stop"); }, kPhoneWaitMs));
    EXPECT_EQ(f.g.Antennas.pendingMapBearing(), 0);
    phone.heard.clear();
    phone.say("^cwmacro;0;TEST%20'*^");
    ASSERT_TRUE(phone.hears("^cwOK"));
    EXPECT_TRUE(f.calls.contains("cw TEST W1AW"));
    phone.say("^macro;0;!CW21^");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.calls.contains("interval 60"); }, kPhoneWaitMs));
    phone.say("^macro;0;!CW1^"); // no division by zero, nothing set
    phone.say("^macro;0;!TX^");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.ptt; }, kPhoneWaitMs));
    EXPECT_FALSE(f.calls.contains("interval -1"));
    // "!RX" cut by the read still switches the transmitter off.
    phone.say("^macro|2|!R");
    QTest::qWait(10);
    phone.say("X");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.ptt; }, kPhoneWaitMs));
    // Garbage and pieces without separators are passed over.
    phone.say(QByteArray(1 << 20, 'z'));
    phone.say("^stopmeter^");
    phone.say("^nonsense;1^");
    phone.heard.clear();
    phone.say("^sync;0^");
    EXPECT_TRUE(phone.hears("^OK;F="));
}

// A number past the keyer's and the rotor's whole-number range does nothing:
// cut to 16 bits it would turn the rotor, set a speed or pick a message the
// phone never asked for.
TEST(PhoneLink, NumbersOutOfRangeTurnAndSetNothing)
{
    PhoneFixture f;
    Phone phone(f.link->port());
    ASSERT_TRUE(Paired(phone));
    const qint16 speed = f.g.Keying.codeSpeed();
    phone.say("^macro;0;!ROTOR:65626^macro;0;!CW65557^macro;65538;^macro;0;!ROTOR:45^");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.calls.contains("rotor 9 45"); }, kPhoneWaitMs))
        << f.calls.join(", ").toStdString();
    EXPECT_FALSE(f.calls.contains("rotor 9 90"));
    EXPECT_FALSE(f.calls.contains("interval 0"));
    EXPECT_EQ(f.g.Keying.codeSpeed(), speed);
    // The message number goes on whole; the main window refuses it.
    EXPECT_TRUE(f.calls.contains("message 65538"));
    EXPECT_FALSE(f.calls.contains("message 2"));
}

// The phone's texts are decoded as the program decodes URL text: a "+" is
// a blank (never the AR prosign), "%2B" a plus.
TEST(PhoneLink, PhoneTextsAreDecodedAsTheProgramDecodes)
{
    const struct
    {
        const char *piece, *reply, *call;
    } cases[] = {
        {"^cwmacro;0;CQ+CQ+DE+'*^", "^cwOK", "cw CQ CQ DE W1AW"},
        {"^macro;0;$5NN+TU%2B^", "^cwOK", "cw 5NN TU+"},
        {"^macro;0;*%3CFE%3E+%3CE0%3E^", "^OK", "command <FE> <E0>"},
    };
    PhoneFixture f;
    Phone phone(f.link->port());
    ASSERT_TRUE(Paired(phone));
    for (const auto &c : cases) {
        f.calls.clear();
        phone.heard.clear();
        phone.say(c.piece);
        ASSERT_TRUE(phone.hears(c.reply)) << c.piece;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.calls.isEmpty(); }, kPhoneWaitMs)) << c.piece;
        EXPECT_EQ(f.calls, QStringList{c.call}) << c.piece;
    }
}

// The status message carries the focus call as it is, whatever it holds.
TEST(PhoneLink, StatusCarriesTheFocusCallAsItIs)
{
    PhoneFixture f;
    Phone phone(f.link->port());
    ASSERT_TRUE(Paired(phone));
    for (const char *call : {"DL%6X", "A%1B", "K1ABC"}) {
        phone.heard.clear();
        phone.say(QByteArray("^mobile;1402500;0;0;CW;-;") + call + ";;^");
        ASSERT_TRUE(phone.hears("^OK")) << call;
        ASSERT_EQ(GetFocusCallSign(f.g), QLatin1String(call));
        phone.heard.clear();
        phone.say("^sync;0^");
        EXPECT_TRUE(phone.hears(QByteArray("^OK;F=1402500;S=1402500;M=CW;O=0;C=") + call + ";T=0"))
            << call << ": " << phone.heard.toStdString();
    }
}

TEST(PhoneLink, HoldPushAndDropUnkeys)
{
    PhoneFixture f;
    Phone phone(f.link->port());
    ASSERT_TRUE(phone.up());
    phone.say("^mobile;1402500;0;0;CW;-;;;1E=4711=^");
    ASSERT_TRUE(phone.hears("^OK"));
    // The answer to a sync comes after whatever the pairing still sends.
    phone.say("^sync;0^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    phone.heard.clear();
    // The 20-tick hold: a change inside it is not echoed; after it the
    // snapshot takes it.
    for (int i = 0; i < 19; ++i)
        f.link->tick();
    f.ptt = true;
    f.link->tick(); // the 20th tick takes the snapshot
    f.link->tick();
    f.ptt = false;
    f.link->tick();
    // What the ticks before sent has come before the next change's echo.
    ASSERT_TRUE(phone.hears(";T=0"));
    EXPECT_FALSE(phone.heard.contains("T=1")) << phone.heard.toStdString();
    phone.heard.clear();
    f.link->tick(); // nothing changed, nothing sent
    // "^C=" and "^B=0" go through Send, after whatever the tick sent.
    EXPECT_TRUE(f.link->Send("^C=CQ|2|"));
    EXPECT_TRUE(f.link->Send("^B=0"));
    EXPECT_TRUE(phone.hears("^C=CQ|2|^B=0"));
    EXPECT_TRUE(phone.heard.startsWith("^C=CQ|2|")) << phone.heard.toStdString();
    // Keyed by "!TUNE", then the phone drops: key up and PTT off.
    phone.say("^macro;0;!TUNE^");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.calls.contains("keydown"); }, kPhoneWaitMs));
    f.ptt = true;
    phone.socket.abort();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.calls.contains("keyup"); }, kPhoneWaitMs));
    EXPECT_FALSE(f.ptt);
    EXPECT_TRUE(f.calls.contains("pop iPhone is disconnected"));
    EXPECT_FALSE(f.link->connected());
}

// A second phone that pairs is served from then on: the first one is let go
// once (one pop-up, one PTT off, and one push notice while
// "MobileDisconnectAlert" is on, read as the start-up reads it: a "1.0"
// stored by hand is on as well).
TEST(PhoneLink, ASecondPhoneTakesOverAndTheFirstIsLetGoOnce)
{
    const struct
    {
        const char *alert;
        qsizetype posts;
    } cases[] = {{"0", 0}, {"1", 1}, {" 1", 1}, {"1.0", 1}, {"2", 0}, {"abc", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.alert);
        PhoneFixture f;
        Phone first(f.link->port());
        Phone second(f.link->port());
        ASSERT_TRUE(first.up() && second.up());
        first.say("^sync;0;1E=4711=^");
        ASSERT_TRUE(first.hears("^OK;F="));
        f.g.Settings->save("Settings", "MobileDisconnectAlert", c.alert);
        f.calls.clear();
        second.say("^sync;0;1E=4711=^");
        ASSERT_TRUE(second.hears("^OK;F="));
        EXPECT_TRUE(first.closed());
        velorin::testing::DrainPostedEvents();
        const std::string calls = f.calls.join('|').toStdString();
        EXPECT_EQ(f.calls.count("pop iPhone is disconnected"), 1) << calls;
        EXPECT_EQ(f.calls.filter("post ").size(), c.posts) << calls;
        EXPECT_EQ(f.calls.count("ptt 0"), 1) << calls;
        EXPECT_EQ(f.calls.count("pop iPhone is connected"), 1) << calls;
        EXPECT_TRUE(f.link->connected());
    }
}

// The program closes with a keyed phone served and a stranger waiting: the
// key goes up and PTT off, both see their connection end, nothing listens,
// and the close is no drop of the phone (no pop-up, no push notice).
TEST(PhoneLink, TheProgramsCloseUnkeysAndEndsEveryConnection)
{
    PhoneFixture f;
    f.g.Settings->save("Settings", "MobileDisconnectAlert", 1);
    Phone phone(f.link->port());
    ASSERT_TRUE(phone.up());
    phone.say("^macro;0;!TUNE;1E=4711=^");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.calls.contains("keydown"); }, kPhoneWaitMs));
    ASSERT_TRUE(f.link->connected());
    Phone stranger(f.link->port());
    ASSERT_TRUE(stranger.up());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.link->unpairedCount() == 1; }, kPhoneWaitMs));
    f.ptt = true;
    f.calls.clear();
    f.link->close();
    EXPECT_EQ(f.calls, QStringList({"ptt 0", "keyup"}));
    EXPECT_FALSE(f.link->connected());
    EXPECT_EQ(f.link->GetMobileStatus(), 0);
    EXPECT_TRUE(phone.closed());
    EXPECT_TRUE(stranger.closed());
    // Nothing more once the link has heard the ends.
    EXPECT_EQ(f.calls, QStringList({"ptt 0", "keyup"})) << f.calls.join(", ").toStdString();
    EXPECT_EQ(f.link->unpairedCount(), 0);
}

TEST(PhoneLink, MissingFieldsNeverKey)
{
    PhoneFixture f;
    Phone phone(f.link->port());
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=4711=^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    for (const char *piece : {"^macro;^", "^macro;3^", "^mobile;^", "^mobile;abc;zz;1^",
                              "^cwmacro;^", "^macro;0;!^", "^macro;0;!ROTOR:abc^", "^;;;^"})
        phone.say(piece);
    phone.heard.clear();
    phone.say("^sync;0^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    EXPECT_FALSE(f.ptt);
    EXPECT_FALSE(f.calls.contains("keydown"));
    EXPECT_FALSE(f.calls.contains("ptt 1"));
    EXPECT_TRUE(f.calls.contains("rotor 9 0"));
}

TEST(PhoneLink, PublishesTheStationsAddresses)
{
    const struct
    {
        const char *internetIp;
        bool asked;
        const char *published;
    } cases[] = {
        {"myhost.DynDNS.org", false, "myhost.DynDNS.org"},
        {"203.0.113.9", true, "198.51.100.7"},
        {"", true, "198.51.100.7"},
        {"error", true, "198.51.100.7"},
    };
    for (const auto &c : cases) {
        TempFolder tmp;
        Globals g;
        g.Settings = std::make_shared<SettingsStore>(
            tmp.file("Velorin.ini"), platform::DataProtection::Backend::KeyFileOnly);
        g.Settings->save("Settings", "InternetIP", c.internetIp);
        g.Settings->save("Settings", "MobilePort", 0);
        g.VersionText = "1.2.3";
        QStringList fields;
        bool asked = false;
        auto p = std::make_unique<TestPhoneLinkPorts>();
        p->on.sendSiteField = [&fields](const QString &f, const QString &v) {
            fields << f + "=" + v;
        };
        p->on.publicAddress = [&asked](std::function<void(const QString &)> done) {
            asked = true;
            done("198.51.100.7");
        };
        PhoneLink link(g, std::move(p));
        link.SetMobile(0);
        EXPECT_EQ(asked, c.asked) << c.internetIp;
        EXPECT_TRUE(fields.contains(QString("InternetIP=") + c.published)) << c.internetIp;
        EXPECT_TRUE(fields.contains(QString("RemotePort=%1").arg(link.port())));
        EXPECT_TRUE(fields.contains("VelorinVer=1.2.3"));
        // The address stored and published is where a phone reaches the link.
        const QString published = g.Settings->get("Settings", "MobileIP");
        EXPECT_EQ(published, link.publishedAddress());
        EXPECT_TRUE(fields.contains("RemoteIP=" + published)) << fields.join(' ').toStdString();
        const bool lan =
            std::any_of(LanAddresses().begin(), LanAddresses().end(), [](const QHostAddress &a) {
                return a.protocol() == QAbstractSocket::IPv4Protocol;
            });
        EXPECT_EQ(QHostAddress(published).isLoopback(), !lan) << published.toStdString();
        QTcpSocket phone;
        phone.connectToHost(QHostAddress(published), link.port());
        EXPECT_TRUE(phone.waitForConnected(kPhoneWaitMs)) << published.toStdString();
    }
    // A station on the "Velorin VP" interface publishes nothing.
    TempFolder tmp;
    Globals g;
    g.Settings = std::make_shared<SettingsStore>(tmp.file("Velorin.ini"),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    g.Settings->save("Settings", "MobilePort", 0);
    QStringList fields;
    auto p = std::make_unique<TestPhoneLinkPorts>();
    p->on.sendSiteField = [&fields](const QString &f, const QString &v) { fields << f + "=" + v; };
    p->on.viaVirtualPort = [] { return true; };
    PhoneLink link(g, std::move(p));
    link.SetMobile(0);
    EXPECT_TRUE(fields.isEmpty());
}

TEST(PhoneLink, StatusIsUpOnlyWhileTheServerListens)
{
    TempFolder tmp;
    Globals g;
    g.Settings = std::make_shared<SettingsStore>(tmp.file("Velorin.ini"),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    // Another program holds the port: the listener stays down. It holds it
    // on every address, as the link listens: a port free on loopback alone
    // may be another test's on another address.
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::Any));
    const quint16 port = holder.serverPort();
    PhoneLink link(g, std::make_unique<TestPhoneLinkPorts>());
    EXPECT_EQ(link.GetMobileStatus(), 0) << "nothing opened yet";
    link.SetMobile(port);
    EXPECT_EQ(link.GetMobileStatus(), 0);
    holder.close();
    link.SetMobile(port);
    EXPECT_NE(link.GetMobileStatus(), 0);
    EXPECT_EQ(link.port(), port);
    // A phone on the link keeps it up.
    Phone phone(port);
    ASSERT_TRUE(phone.up());
    EXPECT_NE(link.GetMobileStatus(), 0);
}

TEST(PhoneLink, WebSMeterUploadsOnTime)
{
    TempFolder tmp;
    Globals g;
    g.VelorinLive = true;
    g.SMeter.include(true);
    g.SMeter.calibrate("128|212");
    QStringList posted, fields;
    int cleared = 0;
    QString status;
    auto p = std::make_unique<TestPhoneLinkPorts>();
    // The upload goes as the meter's, whose delivery the web server confirms.
    p->on.postMeter = [&posted](const QString &a) { posted << a; };
    p->on.sendMeterField = [&fields](const QString &f, const QString &v) { fields << f + "=" + v; };
    p->on.siteHost = [] { return QString("site.example"); };
    p->on.accountCall = [] { return QString("W1AW"); };
    p->on.siteStatusText = [&status] { return status; };
    p->on.meterWindow = [](QString &low, QString &high, QString &avg) {
        low = "100";
        high = "150";
        avg = "120";
    };
    p->on.clearMeterWindow = [&cleared] { ++cleared; };
    bool activated = false;
    p->on.mainWindowActivated = [&activated] { return activated; };
    PhoneLink link(g, std::move(p));
    link.findChild<QTimer *>("Timer3")->stop();
    // Until the main window's first activation the ticks do nothing.
    for (int i = 0; i < 50; ++i)
        link.tick();
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(cleared, 0);
    activated = true;
    // Unconfirmed: the 42nd tick uploads.
    for (int i = 0; i < 41; ++i)
        link.tick();
    EXPECT_TRUE(posted.isEmpty());
    link.tick();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0], "https://site.example/w1aw/submeter.php?L=M100!&H=X149!&A=V120!");
    EXPECT_EQ(fields, QStringList({"Smeter=149:120:100:"}));
    // Confirmed: the third tick after it.
    link.meterUploadAcknowledged();
    link.tick();
    link.tick();
    EXPECT_EQ(posted.size(), 1);
    link.tick();
    EXPECT_EQ(posted.size(), 2);
    // "Data" in the site pane: nothing goes out, the window is still emptied.
    status = "Data Off";
    const int before = cleared;
    for (int i = 0; i < 42; ++i)
        link.tick();
    EXPECT_EQ(posted.size(), 2);
    EXPECT_EQ(cleared, before + 1);
}

} // namespace

namespace {

// A flooding phone costs the window thread a bounded share per turn, and
// loses nothing: the rest comes on later turns.
TEST(PhoneLink, FloodIsReadInBoundedTurns)
{
    PhoneFixture f;
    PhoneLinkLimits limits;
    limits.bytesPerTurn = 100;
    f.link->setLimits(limits);
    Phone phone(f.link->port());
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=4711=^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    int handled = 0, beforeNextTurn = -1;
    QObject::connect(f.link.get(), &PhoneLink::pieceHandled, [&](const QString &command) {
        if (command != "stopmeter")
            return;
        // A zero timer set now runs before the link's next turn.
        if (++handled == 1)
            QTimer::singleShot(0, [&] { beforeNextTurn = handled; });
    });
    constexpr int Pieces = 2000;
    QByteArray flood;
    for (int i = 0; i < Pieces; ++i)
        flood += "^stopmeter;^";
    phone.say(flood);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled == Pieces; }, kPhoneWaitMs)) << handled;
    ASSERT_GT(beforeNextTurn, 0);
    EXPECT_LE(beforeNextTurn, 100 / 12 + 2); // a turn's 100 bytes hold 8 pieces
}

// Connections that do not pair are let go after a while, and only a few
// may wait at once: a newer one takes the place of the oldest.
TEST(PhoneLink, UnpairedConnectionsAreBounded)
{
    PhoneFixture f;
    PhoneLinkLimits limits;
    limits.unpaired = 2;
    limits.pairingMs = 60000;
    f.link->setLimits(limits);
    Phone a(f.link->port());
    ASSERT_TRUE(a.up());
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.link->unpairedCount() == 1; }, kPhoneWaitMs));
    Phone b(f.link->port());
    ASSERT_TRUE(b.up());
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.link->unpairedCount() == 2; }, kPhoneWaitMs));
    Phone c(f.link->port());
    EXPECT_TRUE(a.closed());
    ASSERT_TRUE(c.up());
    EXPECT_EQ(b.socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(f.link->unpairedCount(), 2);
    // One pairs: room for another. (The first one's address, 127.0.0.1,
    // waits after its silent connection: the phone comes from another.)
    Phone phone(f.link->port(), QHostAddress("127.0.0.2"));
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=4711=^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    EXPECT_EQ(f.link->unpairedCount(), 1);

    // A short pairing time: the silent ones go, the paired phone stays.
    limits.pairingMs = 50;
    f.link->setLimits(limits);
    Phone late(f.link->port(), QHostAddress("127.0.0.3"));
    EXPECT_TRUE(late.closed());
    EXPECT_EQ(phone.socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(f.link->connected());
}

} // namespace

namespace {

// The n-th stranger's own address on the loopback net (127.1.0.1 on).
QHostAddress Stranger(int n)
{
    return QHostAddress(quint32(0x7F010000u + quint32(n) + 1u));
}

// Strangers `who` each offer a wrong code of their own (`code` when given),
// `together` at a time; true when the link has closed them all.
bool StrangersTry(const QList<int> &who, int together, quint16 port, const QByteArray &code = {},
                  int round = 0)
{
    for (qsizetype batch = 0; batch < who.size(); batch += together) {
        std::vector<std::unique_ptr<Phone>> strangers;
        for (qsizetype i = batch; i < std::min<qsizetype>(batch + together, who.size()); ++i) {
            const int n = who[i];
            strangers.push_back(std::make_unique<Phone>(port, Stranger(n)));
            const QByteArray own = QByteArray::number(100000 + n) +
                                   (round ? "-" + QByteArray::number(round) : QByteArray());
            strangers.back()->sayWhenUp("^sync;0;1E=" + (code.isEmpty() ? own : code) + "=^");
        }
        const bool closed = QTest::qWaitFor(
            [&] {
                return std::all_of(strangers.begin(), strangers.end(), [](const auto &s) {
                    return s->socket.state() == QAbstractSocket::UnconnectedState;
                });
            },
            kPhoneWaitMs);
        if (!closed)
            return false;
    }
    return true;
}

// Strangers 0..`count - 1` each offer `code` (their own when empty),
// `together` at a time; true when the link has closed them all.
bool StrangersOffer(int count, int together, const QByteArray &code, quint16 port)
{
    QList<int> who(count);
    std::iota(who.begin(), who.end(), 0);
    return StrangersTry(who, together, port, code);
}

// What the link's status line said since `from`: one line per wrong code
// it looked at.
qsizetype CodesLookedAt(const PhoneFixture &f, qsizetype from)
{
    return std::count_if(f.status.cbegin() + from, f.status.cend(),
                         [](const QString &line) { return line.contains("wrong pairing code"); });
}

// Wrong codes from 2,000 addresses: past a burst from anywhere every peer
// waits, so the addresses gain nothing; the real phone waits as well.
TEST(PhoneLink, WrongCodesFromManyAddressesHoldOffEveryPeer)
{
    PhoneFixture f;
    PhoneLinkLimits limits;
    limits.wrongCodeWaitMs = 600000; // every wait outlasts the test
    f.link->setLimits(limits);
    const qsizetype before = f.status.size();
    constexpr int Strangers = 2000;
    ASSERT_TRUE(StrangersOffer(Strangers, 40, {}, f.link->port())); // within the backlog
    EXPECT_EQ(CodesLookedAt(f, before), limits.wrongCodeBurst + 1);
    const auto told = std::find_if(f.status.crbegin(), f.status.crend(), [](const QString &l) {
        return l.contains("wrong pairing code");
    });
    ASSERT_NE(told, f.status.crend());
    EXPECT_TRUE(told->contains("11 wrong pairing codes from strangers")) << told->toStdString();
    EXPECT_TRUE(told->contains("a phone waits")) << told->toStdString();
    EXPECT_TRUE(f.status.last().contains("first pairings are held for"))
        << f.status.last().toStdString();
    EXPECT_EQ(f.link->pairingVerdict(Stranger(Strangers + 1)), PairingGuard::Verdict::Waiting);
    Phone phone(f.link->port(), Stranger(Strangers + 1));
    phone.sayWhenUp("^sync;0;1E=4711=^");
    EXPECT_TRUE(phone.closed());
    EXPECT_FALSE(f.link->connected());
    EXPECT_EQ(CodesLookedAt(f, before), limits.wrongCodeBurst + 1);
}

// A stopped address stays stopped however many others come after it; the
// newcomers past the table are made to wait, never stopped.
TEST(PhoneLink, AStopIsNeverForgottenToMakeRoom)
{
    PhoneFixture f;
    PhoneLinkLimits limits;
    limits.wrongCodeWaitMs = 0;
    limits.wrongCodes = 1;
    limits.wrongCodeBurst = 1 << 20; // the count per address alone here
    limits.wrongCodesHourly = 1 << 20;
    f.link->setLimits(limits);
    constexpr int Strangers = int(PairingGuard::MaxPeers) + 100;
    // As many at once as may wait to pair: none makes room for another.
    ASSERT_TRUE(StrangersOffer(Strangers, limits.unpaired, "0000", f.link->port()));
    int stopped = 0;
    for (int n = 0; n < Strangers; ++n)
        stopped += f.link->pairingVerdict(Stranger(n)) == PairingGuard::Verdict::Stopped;
    EXPECT_EQ(stopped, PairingGuard::MaxPeers);
    Phone first(f.link->port(), Stranger(0));
    first.sayWhenUp("^sync;0;1E=4711=^");
    EXPECT_TRUE(first.closed());
    EXPECT_FALSE(first.heard.contains("^OK;F="));
    EXPECT_FALSE(f.link->connected());
}

// Strangers that connect and say nothing cannot keep the phone out: a newer
// connection takes the oldest one's place, a silent one goes after a short
// time and counts against its address; making room does not.
TEST(PhoneLink, ThePhonePairsWhileStrangersHoldConnections)
{
    PhoneFixture f;
    PhoneLinkLimits limits;
    limits.pairingMs = 600000;
    limits.wrongCodeWaitMs = 600000;
    limits.graceMs = 0; // each newer one makes room at once
    f.link->setLimits(limits);
    std::vector<std::unique_ptr<Phone>> strangers;
    constexpr int Held = 16;
    for (int n = 0; n < Held; ++n) {
        strangers.push_back(std::make_unique<Phone>(f.link->port(), Stranger(n)));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return f.link->unpairedCount() == std::min(n + 1, limits.unpaired); },
            kPhoneWaitMs))
            << n;
        if (n >= limits.unpaired) {
            ASSERT_TRUE(strangers[size_t(n - limits.unpaired)]->closed()) << n;
        }
    }
    Phone phone(f.link->port(), QHostAddress("127.0.77.1"));
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=4711=^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    EXPECT_TRUE(f.link->connected());
    // Those that made room did nothing wrong: they may come again at once.
    for (int n = 0; n < Held; ++n)
        EXPECT_EQ(f.link->pairingVerdict(Stranger(n)), PairingGuard::Verdict::Open) << n;
    // A silent one is closed after the pairing time and counted too.
    limits.pairingMs = 100;
    f.link->setLimits(limits);
    Phone silent(f.link->port(), Stranger(100));
    EXPECT_TRUE(silent.closed());
    EXPECT_EQ(f.link->pairingVerdict(Stranger(100)), PairingGuard::Verdict::Waiting);
    EXPECT_EQ(phone.socket.state(), QAbstractSocket::ConnectedState);
}

// A crowd that comes right behind the phone does not push it out before it
// has had the time to send its code.
TEST(PhoneLink, ACrowdBehindThePhoneLeavesItItsTurn)
{
    PhoneFixture f;
    PhoneLinkLimits limits;
    limits.pairingMs = 600000;
    limits.graceMs = 600000;
    f.link->setLimits(limits);
    Phone phone(f.link->port(), QHostAddress("127.0.77.1"));
    ASSERT_TRUE(phone.up());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.link->unpairedCount() == 1; }, kPhoneWaitMs));
    std::vector<std::unique_ptr<Phone>> crowd;
    const int Crowd = limits.unpaired * 3;
    for (int n = 0; n < Crowd; ++n)
        crowd.push_back(std::make_unique<Phone>(f.link->port(), Stranger(n)));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return f.link->unpairedCount() == Crowd + 1; }, kPhoneWaitMs));
    phone.say("^sync;0;1E=4711=^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    EXPECT_EQ(f.link->unpairedCount(), Crowd);
    // Past eight times the room the oldest goes at once, grace or not.
    for (int n = Crowd; n < limits.unpaired * 8 + 1; ++n)
        crowd.push_back(std::make_unique<Phone>(f.link->port(), Stranger(n)));
    EXPECT_TRUE(crowd.front()->closed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.link->unpairedCount() == limits.unpaired * 8; },
                                kPhoneWaitMs))
        << f.link->unpairedCount();
}

// The guard's clock, stepped by the test.
struct SteppedClock final : PairingClock
{
    explicit SteppedClock(std::shared_ptr<qint64> at) : at(std::move(at)) {}
    qint64 nowMs() const override { return *at; }
    std::shared_ptr<qint64> at;
};
std::shared_ptr<qint64> StepClock(PhoneLink &link)
{
    auto at = std::make_shared<qint64>(0);
    link.setClock(std::make_unique<SteppedClock>(at));
    return at;
}

// The operator's phone on the n-th address of its network, 127.2.0.1 on.
QHostAddress PhoneAddress(int n)
{
    return QHostAddress(quint32(0x7F020000u + quint32(n) + 1u));
}

// An hour of the guard's clock, a second a step: 2,000 strangers try wrong
// codes whenever the guard lets them (and once a minute forty that may
// not), while the operator's phone, which paired once, tries every twenty
// seconds, from a fresh address each second until it is served.
TEST(PhoneLink, ThePhonePairsAtOnceDuringAndAfterAnHourOfStrangers)
{
    PhoneFixture f;
    const auto clock = StepClock(*f.link);
    int fresh = 0;
    ASSERT_TRUE(OffersCode(f, "4711", PhoneAddress(fresh++)));
    constexpr int Strangers = 2000, Seconds = 3600, PhoneEvery = 20, PhoneTries = 10;
    const QHostAddress elsewhere("127.3.0.1"); // a network no phone paired from
    QList<int> lookedBy;                       // wrong codes looked at, after each second
    QList<int> triesToPair;
    int next = 0, tries = 0;
    qint64 waits = 0; // the longest a phone from elsewhere waits in the flood
    for (int second = 0; second < Seconds + 120; ++second, *clock += 1000) {
        if (second < Seconds) {
            QList<int> who;
            if (f.link->pairingVerdict(elsewhere) == PairingGuard::Verdict::Open)
                for (int k = 0; k < Strangers && who.size() < 200; ++k)
                    if (const int n = (next + k) % Strangers;
                        f.link->pairingVerdict(Stranger(n)) == PairingGuard::Verdict::Open)
                        who << n;
            if (second % 60 == 30)
                for (int k = 0; k < 40; ++k)
                    who << (next + k) % Strangers;
            next = (next + 200) % Strangers;
            ASSERT_TRUE(StrangersTry(who, 40, f.link->port(), {}, second + 1)) << second;
            waits = std::max(waits, f.link->pairingWaitMs(elsewhere));
        }
        lookedBy << f.link->wrongCodesLookedAt();
        if (second % PhoneEvery != 0 && tries == 0)
            continue;
        ++tries;
        ASSERT_LT(fresh, 250);
        if (OffersCode(f, "4711", PhoneAddress(fresh++)) || tries == PhoneTries + 1) {
            triesToPair << tries;
            tries = 0;
        }
    }
    EXPECT_LE(lookedBy[59], 16);
    EXPECT_LE(lookedBy[Seconds - 1], 20);
    EXPECT_EQ(lookedBy.last(), lookedBy[Seconds - 1]);
    ASSERT_EQ(triesToPair.size(), (Seconds + 120) / PhoneEvery);
    EXPECT_LE(*std::max_element(triesToPair.cbegin(), triesToPair.cend()), PhoneTries);
    // A phone from a network it never paired from waits with the strangers.
    EXPECT_GT(waits, 0);
    EXPECT_LE(waits, PairingGuard::HourMs);
    std::cout << "wrong codes looked at: " << lookedBy[59] << " in the first minute, "
              << lookedBy[Seconds - 1] << " in the hour; the known phone's tries to pair: at most "
              << *std::max_element(triesToPair.cbegin(), triesToPair.cend())
              << "; a phone from another network waits " << waits / 1000 << " s at most\n";
}

// A connection that must make room is heard out first: the phone's code,
// sent but not yet read, pairs it. Making room is not held against the
// addresses of those that had to go.
TEST(PhoneLink, ThePhoneIsHeardOutBeforeItMustMakeRoom)
{
    PhoneFixture f;
    PhoneLinkLimits limits;
    limits.unpaired = 2; // at once past sixteen
    limits.graceMs = 600000;
    limits.pairingMs = 600000;
    f.link->setLimits(limits);
    const int Room = limits.unpaired * 8;
    std::vector<std::unique_ptr<Phone>> held;
    for (int n = 0; n < Room - 1; ++n)
        held.push_back(std::make_unique<Phone>(f.link->port(), Stranger(n)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.link->unpairedCount() == Room - 1; }, kPhoneWaitMs));
    Phone phone(f.link->port(), QHostAddress("127.0.77.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.link->unpairedCount() == Room; }, kPhoneWaitMs));
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=4711=^");
    // As many newer ones, taken in before the link turns to the phone's data.
    for (int n = Room - 1; n < 2 * Room - 1; ++n) {
        held.push_back(std::make_unique<Phone>(f.link->port(), Stranger(n)));
        ASSERT_TRUE(held.back()->socket.waitForConnected(kPhoneWaitMs)) << n;
    }
    auto *server = f.link->findChild<QTcpServer *>();
    ASSERT_TRUE(server);
    ASSERT_TRUE(server->waitForNewConnection(kPhoneWaitMs));
    ASSERT_TRUE(phone.hears("^OK;F="));
    EXPECT_TRUE(f.link->connected());
    for (int n = 0; n < Room - 1; ++n) {
        EXPECT_TRUE(held[size_t(n)]->closed()) << n;
        EXPECT_EQ(f.link->pairingVerdict(Stranger(n)), PairingGuard::Verdict::Open) << n;
    }
}

// The trace switch on, a flood of refused connections writes one counted
// line, not one line each; the status line tells the operator the count.
// The trace switched on into `file` until the answer goes; none when the
// file does not open.
std::shared_ptr<void> TraceInto(const QString &file)
{
    globals().Devel = true;
    globals().TraceFile = std::make_shared<TraceLog>();
    std::shared_ptr<void> restore(&globals(), [](void *) {
        globals().Devel = false;
        globals().TraceFile.reset();
    });
    if (globals().TraceFile->open(file) != TraceLog::OpenResult::Opened)
        return {};
    return restore;
}

TEST(PhoneLink, RefusedConnectionsAreCountedNotTracedOneByOne)
{
    PhoneFixture f;
    const std::shared_ptr<void> restore = TraceInto(f.tmp.file("vllog.txt"));
    ASSERT_TRUE(restore);
    const auto clock = StepClock(*f.link);
    PhoneLinkLimits limits;
    limits.wrongCodeWaitMs = 600000;
    f.link->setLimits(limits);
    ASSERT_FALSE(OffersCode(f, "0000", Stranger(0))); // its address waits now
    constexpr int Refused = 300;
    ASSERT_TRUE(StrangersTry(QList<int>(Refused, 0), 30, f.link->port()));
    *clock += limits.summaryMs;
    ASSERT_TRUE(StrangersTry({0}, 1, f.link->port()));
    const QList<QByteArray> lines = f.tmp.readFile("vllog.txt").split('\n');
    const auto linkLines = std::count_if(lines.cbegin(), lines.cend(), [](const QByteArray &l) {
        return l.contains("Phone link:");
    });
    EXPECT_EQ(linkLines, 2) << f.tmp.readFile("vllog.txt").left(2000).toStdString();
    const QString counted = QString("in the last %1 s %2 connections were refused")
                                .arg(limits.summaryMs / 1000)
                                .arg(Refused + 1);
    EXPECT_TRUE(f.tmp.readFile("vllog.txt").contains(counted.toUtf8()));
    EXPECT_TRUE(f.status.last().contains(
        QString("%1 connections that did not pair were refused").arg(Refused + 1)))
        << f.status.last().toStdString();
    EXPECT_EQ(f.link->pairingVerdict(Stranger(0)), PairingGuard::Verdict::Waiting);
}

// With the code asked in every piece ("MobilePwdProt" read as the start-up
// reads it, "1.0" included), a piece of the served phone with a wrong code is
// traced, without its code, and ends the read unanswered.
TEST(PhoneLink, APieceWithAWrongCodeIsTracedAndDropped)
{
    for (const char *protect : {"1", " 1", "1.0"}) {
        SCOPED_TRACE(protect);
        PhoneFixture f;
        f.g.Settings->save("Settings", "MobilePwdProt", protect);
        const std::shared_ptr<void> restore = TraceInto(f.tmp.file("vllog.txt"));
        ASSERT_TRUE(restore);
        Phone phone(f.link->port());
        ASSERT_TRUE(phone.up());
        phone.say("^sync;0;1E=4711=^");
        ASSERT_TRUE(phone.hears("^OK;F="));
        phone.heard.clear();
        phone.say("^sync;7;1E=0000=^macro;3;1E=4711=^");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return f.tmp.readFile("vllog.txt").contains("Socket data: sync;7"); },
            kPhoneWaitMs));
        phone.say("^sync;8;1E=4711=^");
        ASSERT_TRUE(phone.hears("^OK;F="));
        const QByteArray trace = f.tmp.readFile("vllog.txt");
        EXPECT_FALSE(trace.contains("0000")) << trace.toStdString();
        EXPECT_FALSE(trace.contains("macro;3")) << trace.toStdString();
        EXPECT_FALSE(f.calls.contains("message 3"));
        EXPECT_EQ(phone.heard.count("^OK"), 1) << phone.heard.toStdString();
    }
}

// A pairing code put into the settings file by hand is sealed there once
// the link reads it, and still pairs the phone.
TEST(PhoneLink, APairingCodePlantedInClearIsSealedWhenRead)
{
    TempFolder tmp;
    const QString ini = tmp.file("Velorin.ini");
    {
        QSettings raw(ini, QSettings::IniFormat);
        raw.setValue("Settings/MobilePairingCode", "K1ABC-7Q");
        raw.setValue("Settings/MobilePort", 0);
    }
    Globals g;
    g.Settings =
        std::make_shared<SettingsStore>(ini, platform::DataProtection::Backend::KeyFileOnly);
    PhoneLink link(g, std::make_unique<TestPhoneLinkPorts>());
    link.SetMobile(0);
    Phone phone(link.port());
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=K1ABC-7Q=^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    ASSERT_TRUE(g.Settings->sync());
    const QString stored =
        QSettings(ini, QSettings::IniFormat).value("Settings/MobilePairingCode").toString();
    EXPECT_TRUE(platform::DataProtection::isProtectedForm(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains("K1ABC-7Q"));
    EXPECT_EQ(g.Settings->get("Settings", "MobilePairingCode"), "K1ABC-7Q");
}

// Each of `who` connects from its own address and says `text`, `together`
// at a time; true when the link has closed them all.
bool CrowdSays(const QList<QHostAddress> &who, int together, quint16 port, const QByteArray &text)
{
    for (qsizetype batch = 0; batch < who.size(); batch += together) {
        std::vector<std::unique_ptr<Phone>> crowd;
        for (qsizetype i = batch; i < std::min<qsizetype>(batch + together, who.size()); ++i) {
            crowd.push_back(std::make_unique<Phone>(port, who[i]));
            crowd.back()->sayWhenUp(text);
        }
        if (!QTest::qWaitFor(
                [&] {
                    return std::all_of(crowd.begin(), crowd.end(), [](const auto &p) {
                        return p->socket.state() == QAbstractSocket::UnconnectedState;
                    });
                },
                kPhoneWaitMs))
            return false;
    }
    return true;
}

QList<QHostAddress> Strangers(int from, int count)
{
    QList<QHostAddress> out;
    for (int n = from; n < from + count; ++n)
        out << Stranger(n);
    return out;
}

// How many of `who` the guard finds open, waiting and stopped.
std::array<int, 3> ByState(PhoneLink &link, const QList<QHostAddress> &who)
{
    std::array<int, 3> states{};
    for (const QHostAddress &a : who)
        ++states[size_t(link.pairingVerdict(a))];
    return states;
}

// Silent connections from more addresses than the guard keeps apart, then
// wrong codes from newcomers past them: the newcomers are made to wait, never
// stopped, a knock at the door while they wait lengthens nothing, the
// operator is told that first pairings are held, a phone that never paired
// pairs once the wait is over, and an hour after the last wait every record
// is forgotten, whatever came to the door meanwhile.
TEST(PhoneLink, ACrowdThatFillsTheTableCannotShutOutFirstPairings)
{
    PhoneFixture f;
    const auto clock = StepClock(*f.link);
    const int Table = int(PairingGuard::MaxPeers);
    // A piece without a code: closed at once as silent.
    ASSERT_TRUE(CrowdSays(Strangers(0, Table + 1), 16, f.link->port(), "^sync;0;^"));
    const std::array<int, 3> silent = ByState(*f.link, Strangers(0, Table + 1));
    EXPECT_EQ(silent[int(PairingGuard::Verdict::Waiting)], Table);
    EXPECT_EQ(silent[int(PairingGuard::Verdict::Open)], 1) << "past the table silence is not held";

    // Five wrong codes from newcomers, each when the door lets it.
    const PhoneLinkLimits limits;
    for (int k = 0; k < limits.wrongCodes; ++k) {
        const QHostAddress newcomer = Stranger(Table + 10 + k);
        *clock += f.link->pairingWaitMs(newcomer);
        ASSERT_EQ(f.link->pairingVerdict(newcomer), PairingGuard::Verdict::Open) << k;
        ASSERT_TRUE(CrowdSays({newcomer}, 1, f.link->port(), "^sync;0;1E=0000=^"));
    }
    const QList<QHostAddress> newcomers = Strangers(Table + 100, 200);
    const std::array<int, 3> held = ByState(*f.link, newcomers);
    EXPECT_EQ(held[int(PairingGuard::Verdict::Stopped)], 0);
    EXPECT_EQ(held[int(PairingGuard::Verdict::Waiting)], 200);
    const qint64 wait = f.link->pairingWaitMs(newcomers.first());
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, limits.longestWaitMs);
    // Knocks while they wait: refused, and the wait stays as it was.
    f.status.clear();
    ASSERT_TRUE(CrowdSays(newcomers, 20, f.link->port(), "^sync;0;1E=4711=^"));
    EXPECT_EQ(f.link->pairingWaitMs(newcomers.first()), wait);
    EXPECT_FALSE(f.link->connected());
    EXPECT_EQ(std::count_if(f.status.cbegin(), f.status.cend(),
                            [](const QString &l) { return l.contains("first pairings are held"); }),
              1)
        << f.status.join('\n').toStdString();

    // The wait over, a phone that never paired pairs from a new address.
    *clock += wait;
    EXPECT_TRUE(OffersCode(f, "4711", newcomers.last()));
    EXPECT_TRUE(f.link->connected());

    // An hour after the last wait: every address open again.
    *clock += PairingGuard::HourMs + limits.longestWaitMs;
    const std::array<int, 3> later = ByState(*f.link, Strangers(0, Table + 200));
    EXPECT_EQ(later[int(PairingGuard::Verdict::Open)], Table + 200);
}

// A phone that paired before a restart is served during a flood after it:
// the networks phones paired from are kept with the link's settings, sealed
// with the code they paired with, so a code changed meanwhile knows none.
TEST(PhoneLink, ThePhonePairedBeforeARestartIsServedDuringAFloodAfterIt)
{
    PhoneFixture f;
    ASSERT_TRUE(OffersCode(f, "4711", PhoneAddress(0)));
    f.restart();
    const QByteArray ini = f.tmp.readFile("Velorin.ini");
    EXPECT_TRUE(ini.contains("MobilePairedNetworks"));
    EXPECT_FALSE(ini.contains("127.2.0.0")) << ini.toStdString();
    const auto flood = [&](int round) {
        const auto clock = StepClock(*f.link);
        PhoneLinkLimits limits;
        QList<int> who(limits.wrongCodeBurst + 1);
        std::iota(who.begin(), who.end(), 0);
        EXPECT_TRUE(StrangersTry(who, 4, f.link->port(), {}, round));
        EXPECT_EQ(f.link->pairingVerdict(QHostAddress("127.3.0.1")),
                  PairingGuard::Verdict::Waiting);
        return clock;
    };
    flood(1);
    EXPECT_TRUE(OffersCode(f, "4711", PhoneAddress(3)));
    EXPECT_TRUE(f.link->connected());

    // A new code while the program was not running: no network is known.
    f.link.reset();
    ASSERT_TRUE(f.g.Settings->save("Settings", "MobilePairingCode", "K1ABC-7Q"));
    f.restart();
    flood(2);
    EXPECT_EQ(f.link->pairingVerdict(PhoneAddress(4)), PairingGuard::Verdict::Waiting);
    EXPECT_FALSE(OffersCode(f, "K1ABC-7Q", PhoneAddress(4)));
}

// During a flood one wrong code from the paired phone's own network makes
// its addresses wait a moment, as one peer's would, not for the rest of the
// flood; a run of them makes the network a stranger's again.
TEST(PhoneLink, OneWrongCodeFromThePhonesNetworkDoesNotShutItOut)
{
    PhoneFixture f;
    // A flood that holds every stranger for an hour after two codes.
    PhoneLinkLimits limits;
    limits.wrongCodeBurst = 1;
    limits.wrongCodesHourly = 2;
    f.link->setLimits(limits);
    const auto clock = StepClock(*f.link);
    ASSERT_TRUE(OffersCode(f, "4711", PhoneAddress(0)));
    QList<int> who(limits.wrongCodesHourly);
    std::iota(who.begin(), who.end(), 0);
    ASSERT_TRUE(StrangersTry(who, 4, f.link->port()));
    ASSERT_EQ(f.link->pairingVerdict(QHostAddress("127.3.0.1")), PairingGuard::Verdict::Waiting);
    EXPECT_FALSE(OffersCode(f, "0000", PhoneAddress(7)));
    const qint64 wait = f.link->pairingWaitMs(PhoneAddress(8));
    EXPECT_EQ(wait, limits.wrongCodeWaitMs);
    *clock += wait;
    EXPECT_TRUE(OffersCode(f, "4711", PhoneAddress(8)));
    std::cout << "after one wrong code from its network the paired phone waits " << wait
              << " ms; a stranger waits " << f.link->pairingWaitMs(QHostAddress("127.3.0.1"))
              << " ms\n";
    // Wrong codes in a row from the network: a stranger's again.
    for (int k = 0; k < limits.wrongCodes; ++k) {
        *clock += f.link->pairingWaitMs(PhoneAddress(20 + k));
        EXPECT_FALSE(OffersCode(f, "0000", PhoneAddress(20 + k))) << k;
    }
    *clock += limits.longestWaitMs;
    EXPECT_EQ(f.link->pairingWaitMs(PhoneAddress(30)),
              f.link->pairingWaitMs(QHostAddress("127.3.0.1")));
    EXPECT_GT(f.link->pairingWaitMs(PhoneAddress(30)), 0);
}

// With the trace on and the code asked in every piece, the code never
// reaches the trace, wherever the piece puts its token field and whichever
// separator it uses; each piece is served.
TEST(PhoneLink, ThePairingCodeNeverReachesTheTrace)
{
    PhoneFixture f;
    f.g.Settings->save("Settings", "MobilePairingCode", "735194");
    f.g.Settings->save("Settings", "MobilePwdProt", 1);
    const std::shared_ptr<void> restore = TraceInto(f.tmp.file("vllog.txt"));
    ASSERT_TRUE(restore);
    Phone phone(f.link->port());
    ASSERT_TRUE(phone.up());
    const QByteArray pieces[] = {
        "^1E|735194Y|GETFREQ^", "^sync|0|1E|735194Y|^",   "^1E;735194Y;sync;0^",
        "^sync;0;1E=735194=^",  "^macro;3;1E=735194=;x^", "^sync|1E=735194=^",
    };
    int handled = 0;
    QObject::connect(f.link.get(), &PhoneLink::pieceHandled, [&](const QString &) { ++handled; });
    for (const QByteArray &piece : pieces) {
        const int before = handled;
        phone.say(piece);
        EXPECT_TRUE(QTest::qWaitFor([&] { return handled == before + 1; }, kPhoneWaitMs))
            << piece.toStdString();
    }
    // CW text with a call holding "1E" before the code: the piece fails the
    // check, and the code after it stays out of the trace as well.
    phone.say("^macro;0;$CQ%20DE%20K1EA;1E=735194=^");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return f.tmp.readFile("vllog.txt").contains("Socket data: macro;0;$CQ"); },
        kPhoneWaitMs));
    EXPECT_TRUE(f.link->connected());
    const QByteArray trace = f.tmp.readFile("vllog.txt");
    EXPECT_TRUE(trace.contains("Socket data: |GETFREQ")) << trace.toStdString();
    EXPECT_FALSE(trace.contains("735194")) << trace.toStdString();
    EXPECT_EQ(PieceWithoutToken("1E|735194Y|GETFREQ", '|'), "|GETFREQ");
}

// The worst the guard lets a crowd do to a phone that never paired, on the
// guard's clock: 2,000 addresses that try a wrong code or stay silent
// whenever they may, for two hours, and then stop; and a table kept full of
// silent addresses while newcomers send wrong codes. A first pairing waits
// no longer than the hour of strangers' codes, and no record outlives its
// wait by more than an hour.
TEST(PhoneProtocol, AFloodHoldsFirstPairingsABoundedTime)
{
    constexpr qint64 Second = 1000, Hour = PairingGuard::HourMs;
    const PairingGuard::Limits limits = PhoneLinkLimits().pairing();
    qint64 worstFromMany = 0, worstFromFull = 0;
    {
        PairingGuard guard(limits);
        constexpr int Many = 2000;
        qint64 now = 0;
        for (; now < 2 * Hour; now += Second) {
            guard.sweep(now);
            for (int n = 0; n < Many; ++n)
                if (guard.verdict(ManyAddress(n), now) == PairingGuard::Verdict::Open) {
                    if ((n + now / Second) % 2)
                        guard.wrongCode(ManyAddress(n), now);
                    else
                        guard.silent(ManyAddress(n), now);
                }
            // Were the flood to stop now: how long a phone from a new network waits.
            worstFromMany = std::max(worstFromMany, guard.waitMs("198.51.100.7", now));
        }
        guard.sweep(now);
        EXPECT_LE(worstFromMany, Hour);
        EXPECT_EQ(guard.verdict("198.51.100.7", now + guard.waitMs("198.51.100.7", now)),
                  PairingGuard::Verdict::Open);
        guard.sweep(now + 26 * Hour);
        EXPECT_EQ(guard.recorded(), 0);
    }
    {
        PairingGuard guard(limits);
        for (int n = 0; n < PairingGuard::MaxPeers; ++n)
            guard.silent(ManyAddress(n), 0);
        qint64 now = 0;
        for (int k = 0; now < 2 * Hour; now += Second, ++k) {
            guard.sweep(now);
            const QString newcomer = ManyAddress(PairingGuard::MaxPeers + k);
            if (guard.verdict(newcomer, now) == PairingGuard::Verdict::Open)
                guard.wrongCode(newcomer, now);
            // The table kept full: every silent address comes again.
            for (int n = 0; n < PairingGuard::MaxPeers; n += 1)
                if (guard.verdict(ManyAddress(n), now) == PairingGuard::Verdict::Open)
                    guard.silent(ManyAddress(n), now);
            ASSERT_NE(guard.verdict(newcomer, now), PairingGuard::Verdict::Stopped) << now;
            worstFromFull = std::max(worstFromFull, guard.waitMs(ManyAddress(9000), now));
        }
        EXPECT_LE(worstFromFull, Hour);
        EXPECT_EQ(guard.verdict(ManyAddress(9000), now + guard.waitMs(ManyAddress(9000), now)),
                  PairingGuard::Verdict::Open);
    }
    std::cout << "a first pairing waits at most " << worstFromMany / Second
              << " s after a flood from 2,000 addresses, " << worstFromFull / Second
              << " s after one from a full table\n";
}

} // namespace
