#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <sys/ioctl.h>

#include "rigserver/cat/rigcatengine.h"
#include "rigserver/cat/textcommandport.h"
#include "rigserver/host/rigcatalogue.h"
#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixserver.h"
#include "rigserver/links/stationlinks.h"
#include "rigserver/tests/hexbytes.h"
#include "rigserver/tests/radiosimulators.h"
#include "testsupport/ptypair.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

using namespace tavrix;
using velorin::testing::TempFolder;

namespace {

constexpr int Wait = 5000;

// Whether the poll reports more than `count` frequencies from now on.
bool pollsGoOn(QSignalSpy &frequencies, int count)
{
    frequencies.clear();
    return QTest::qWaitFor([&] { return frequencies.size() > count; }, Wait);
}

bool spyHas(const QSignalSpy &spy, const QVariant &value)
{
    for (const auto &args : spy)
        if (args.value(0) == value)
            return true;
    return false;
}

// Faults of value 2 (the radio does not answer) raised so far.
int silenceFaults(const QSignalSpy &faults)
{
    int n = 0;
    for (const auto &args : faults)
        n += args.value(0) == QVariant(qint16(2));
    return n;
}

class CatEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TavrixOptions options;
        options.logFolder = m_folder.path();
        options.settingsFile = m_folder.file(QStringLiteral("Velorin.ini"));
        server = std::make_unique<clsTavrix>(options);
        ASSERT_TRUE(server->created());
        pty = std::make_unique<velorin::testing::PtyPair>(m_folder.path());
        ASSERT_TRUE(pty->ready());
        far.setPortName(pty->farEnd());
        ASSERT_TRUE(far.open(QIODevice::ReadWrite));
    }
    void TearDown() override
    {
        if (server)
            server->CloseRig();
    }
    cat::RigCatEngine &engine() { return static_cast<cat::RigCatEngine &>(server->catEngine()); }

    // A line of its own for the next radio: what the server sent the last
    // one before its close does not reach it.
    void freshLine(int n)
    {
        far.close();
        pty = std::make_unique<velorin::testing::PtyPair>(
            m_folder.file(QStringLiteral("rig%1").arg(n)),
            m_folder.file(QStringLiteral("far%1").arg(n)));
        ASSERT_TRUE(pty->ready());
        far.setPortName(pty->farEnd());
        ASSERT_TRUE(far.open(QIODevice::ReadWrite));
    }

    // A fence on the port: bytes go out in order, so whatever the server
    // wrote before has reached the radio once a marker written now has
    // (one the simulated radios do not answer).
    bool writtenSince(const RadioSimulator &radio)
    {
        const qsizetype from = radio.received.size();
        engine().writeRigCommand(QStringLiteral("ID;"), QStringLiteral("test fence"));
        return QTest::qWaitFor([&] { return radio.received.indexOf("ID;", from) >= 0; }, Wait);
    }

    // Starts an Orion at the slowest cadence and stops its poll timer once
    // the first exchange of the poll has been sent: each tick is the test's.
    void startSilentOrion(QByteArray &received)
    {
        QObject::connect(&far, &QIODevice::readyRead, [&] { received += far.readAll(); });
        server->SetRigRefreshFactor(QStringLiteral("10"));
        server->setPortNo(pty->rigEnd());
        server->setPortParams(QStringLiteral("57600,N,8,1"));
        ASSERT_EQ(server->RigInit(6, QStringLiteral("Orion")), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains("?RMM\r"); }, Wait));
        far.write("@RMM1\r");
        QTimer &poll = server->hiddenWindow().pollTimer;
        ASSERT_TRUE(QTest::qWaitFor([&] { return poll.isActive(); }, Wait));
        poll.stop();
        received.clear();
        if (!server->state().bRigBusy)
            engine().pollTick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains("?AF\r"); }, Wait));
        for (int tick = 1; tick <= 3; ++tick)
            engine().pollTick();
        EXPECT_EQ(received.count("?AF\r"), 1);
    }

    // Starts a rig on the pair and waits until the poll reports it.
    void startRig(qint16 maker, const char *model, const char *params, QSignalSpy &frequencies)
    {
        server->setPortNo(pty->rigEnd());
        server->setPortParams(QString::fromLatin1(params));
        ASSERT_EQ(server->RigInit(maker, QString::fromLatin1(model)), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frequencies.isEmpty(); }, Wait));
    }

    // An Icom at `address` on the pair, started as startRig starts a rig.
    void startIcom(quint8 address, const char *model, const char *params, QSignalSpy &frequencies)
    {
        server->SetRigAddress(address);
        startRig(3, model, params, frequencies);
    }

    // Stops the poll between two exchanges, so that a test runs its ticks.
    bool stopPollWhenIdle()
    {
        QTimer &poll = server->hiddenWindow().pollTimer;
        const bool idle = QTest::qWaitFor(
            [&] {
                if (server->state().bRigBusy)
                    return false;
                poll.stop();
                return true;
            },
            Wait);
        // An exchange already out when the poll stopped ends first.
        return idle && QTest::qWaitFor([&] { return !server->state().bRigBusy; }, Wait);
    }

    // The rig's adapter pulled out: both ends of the pair go away, and the
    // server tells the port lost (a spy on its RigStatus).
    bool pullAdapter(const QSignalSpy &statuses)
    {
        far.close();
        pty.reset();
        return QTest::qWaitFor([&] { return spyHas(statuses, QStringLiteral("Rig port lost")); },
                               Wait);
    }
    // ... and plugged in again under the same name, the far end open on it.
    bool plugAdapterBack()
    {
        pty = std::make_unique<velorin::testing::PtyPair>(portFolder());
        if (!pty->ready())
            return false;
        far.setPortName(pty->farEnd());
        return far.open(QIODevice::ReadWrite);
    }

    // The adapter pulled out between two exchanges, `whileOut` run then, and
    // the adapter plugged in again with a new radio on it.
    template <class Radio, class WhileOut>
    bool adapterOutAndBack(std::unique_ptr<Radio> &radio, const QSignalSpy &statuses,
                           WhileOut whileOut)
    {
        if (!stopPollWhenIdle())
            return false;
        radio.reset();
        if (!pullAdapter(statuses))
            return false;
        whileOut();
        server->hiddenWindow().pollTimer.start();
        if (!plugAdapterBack())
            return false;
        radio = std::make_unique<Radio>(&far);
        return true;
    }

    // The pair made again in `folder`, the far end open on it.
    bool movePairTo(const QString &folder)
    {
        far.close();
        m_portFolder = folder;
        pty = std::make_unique<velorin::testing::PtyPair>(folder);
        if (!pty->ready())
            return false;
        far.setPortName(pty->farEnd());
        return far.open(QIODevice::ReadWrite);
    }
    QString portFolder() const { return m_portFolder.isEmpty() ? m_folder.path() : m_portFolder; }

    TempFolder m_folder;
    QString m_portFolder;
    std::unique_ptr<clsTavrix> server;
    std::unique_ptr<velorin::testing::PtyPair> pty;
    QSerialPort far;
};

} // namespace

TEST_F(CatEndToEnd, KenwoodStartUpPollFollowSetSplitAndPtt)
{
    KenwoodSimulator radio(&far);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    QSignalSpy splits(server.get(), &clsTavrix::RigSplit);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    EXPECT_TRUE(radio.received.startsWith("AI0;IF;"));
    EXPECT_TRUE(spyHas(faults, qint16(0)));
    EXPECT_EQ(frequencies.first().at(0).toInt(), 1402500);
    EXPECT_EQ(server->hiddenWindow().pollTimer.interval(), 300);

    // Every reply is reported, changed or not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frequencies.size() >= 3; }, Wait));
    for (const auto &args : frequencies)
        EXPECT_EQ(args.at(0).toInt(), 1402500);

    // Frequency and mode follow the radio, also when replies come in pieces.
    radio.dribble = true;
    radio.frequencyHz = 7012340;
    radio.modeDigit = 3;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 701234); }, Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("cw")); }, Wait));
    radio.dribble = false;

    server->SetFreq(1410000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.frequencyHz == 14100000; }, Wait));

    server->SetSplitFreq(1403500, false, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.split && radio.vfoBHz == 14035000; }, Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(splits, qint16(1)); }, Wait));
    server->EndSplitFreq();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !radio.split; }, Wait));

    server->SetPTT(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.transmitting; }, Wait));
    server->SetPTT(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !radio.transmitting; }, Wait));
}

// A transmit goes out at once and once more on a following poll; a custom
// command replaces "TX;" for the Kenwood family, and receive stays "RX;".
TEST_F(CatEndToEnd, TransmitIsSentAtOnceAndRepeatedByThePoll)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    radio.received.clear();
    EXPECT_EQ(server->SetPTT(true), 1); // three bytes written, not five
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.count("TX;") >= 2; }, Wait))
        << radio.received.constData();
    EXPECT_EQ(server->state().PTTPending, 0);
    EXPECT_EQ(radio.received.count("TX;"), 2);

    server->SetPTTCustom(QStringLiteral("TX1;"));
    radio.received.clear();
    server->SetPTT(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.count("TX1;") >= 2; }, Wait))
        << radio.received.constData();
    EXPECT_FALSE(radio.received.contains("TX;"));
    server->SetPTT(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.count("RX;") >= 2; }, Wait));
}

// The row the start-up chose answers the family and the dual receiver.
TEST_F(CatEndToEnd, TheChosenRowGivesTheFamilyAndTheDualReceiver)
{
    const struct
    {
        const char *model;
        int row;
        bool dual;
    } cases[] = {{"K3 Dual Rx", 45, true}, {"K3", 56, false}, {"K3/KX3", 54, false}};
    const RigTable fresh;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        KenwoodSimulator radio(&far);
        QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
        startRig(4, c.model, "38400,N,8,1", frequencies);
        EXPECT_EQ(server->GetRigArrayPos(), c.row);
        EXPECT_EQ(server->GetRigNumber(), 8);
        EXPECT_EQ(server->GetRigHasDualRx(), c.dual);
        server->CloseRig();
    }
    // The look-ups left the catalogue as it was made.
    for (int row = 0; row <= RigSize; ++row)
        for (int column = 0; column <= RigColumns; ++column)
            EXPECT_EQ(server->GetRigData(qint16(row), qint16(column)), fresh.cell(row, column));
}

// What the radio sends on behind an answer, in the same read, was sent
// before the next query went out: it is never taken for that query's answer.
TEST_F(CatEndToEnd, BytesBehindAnAnswerAreNotTakenForTheNextQuerysAnswer)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy splitFrequencies(server.get(), &clsTavrix::NewSplitFrequency);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(splitFrequencies, 1403000); }, Wait));

    // An auto-information line behind every frequency answer.
    radio.afterFrequency = "IF00021074000     +00000000002000000;";
    radio.vfoBHz = 14033000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(splitFrequencies, 1403300); }, Wait));
    const int asked = int(radio.received.count("FA;"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.count("FA;") > asked + 8; }, 4 * Wait));
    ASSERT_TRUE(stopPollWhenIdle());
    EXPECT_FALSE(spyHas(faults, cat::RigCatEngine::UnreadableFault));
    EXPECT_FALSE(spyHas(splitFrequencies, 2107400));
    for (const auto &args : frequencies)
        EXPECT_EQ(args.at(0).toInt(), 1402500);
}

// RTTY is FSK on a TS-2000 ("MD6;"); the poll goes on after the mode change,
// and so do frequency changes both ways.
TEST_F(CatEndToEnd, KenwoodKeepsPollingAfterTheRttyMode)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);

    // As the main program tunes to a spot: the mode, then the frequency at once.
    radio.frequencyHz = 7000000;
    server->SetMode(QStringLiteral("RTTY"));
    server->SetFreq(1402500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.modeDigit == 6; }, Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.frequencyHz == 14025000; }, Wait))
        << radio.received.right(200).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("rtty")); }, Wait));

    radio.frequencyHz = 14083000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1408300); }, Wait));
    server->SetFreq(1408500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.frequencyHz == 14085000; }, Wait));
    frequencies.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1408500); }, Wait));
    EXPECT_EQ(radio.modeDigit, 6);
}

TEST_F(CatEndToEnd, KenwoodCatCwGoesOutInKeyCommandsOfFifteen)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    engine().queueCATCW(QStringLiteral("CQ CQ CQ DE VELORIN VELORIN TEST K 12345"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("KY ST K 12345;"); }, Wait));
    EXPECT_TRUE(radio.received.contains("KY CQ CQ CQ DE VEL;KY ORIN VELORIN TE;KY ST K 12345;"));
    EXPECT_FALSE(radio.received.contains("TB;"));
}

// With no keying line and no keyer of its own chosen, CW goes to a radio
// that keys it from text; Backspace takes back what it was not yet given. A
// radio without such commands cannot send CW, and says so.
TEST_F(CatEndToEnd, WithoutAKeyingLineTheRadioKeysCwItselfWhereItCan)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    server->CWSame(false);
    server->CWSerialInit(QStringLiteral("none"), QStringLiteral("1200"), QStringLiteral("N"), 2);
    EXPECT_TRUE(server->CanSendCW());
    // Nothing to key: the radio is said not to be sending.
    QSignalSpy sending(server.get(), &clsTavrix::CWSending);
    server->SendCW(QStringLiteral("'X"), 0);
    ASSERT_EQ(sending.size(), 1);
    EXPECT_FALSE(sending.at(0).at(0).toBool());
    server->SendCW(QStringLiteral("TESTX"), 0);
    server->SendCW(QStringLiteral("="), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("KY TEST;"); }, Wait))
        << radio.received.toStdString();
    EXPECT_FALSE(radio.received.contains("TESTX"));
    // A keying line of the radio's own port keys it instead.
    server->CWSame(true);
    radio.received.clear();
    server->SendCW(QStringLiteral("E"), 0);
    EXPECT_FALSE(engine().catCWWaiting());
    ASSERT_TRUE(writtenSince(radio)); // what it wrote has reached the radio
    EXPECT_FALSE(radio.received.contains("KY")) << radio.received.toStdString();
    EXPECT_TRUE(server->CanSendCW());
    server->CloseRig();

    startRig(2, "TS-570", "9600,N,8,2", frequencies);
    server->CWSame(false);
    server->CWSerialInit(QStringLiteral("none"), QStringLiteral("1200"), QStringLiteral("N"), 2);
    EXPECT_FALSE(server->CanSendCW());
}

// Once the software sender has keyed, a speed change retunes its element
// timer; a radio that later keys the text itself still gets that speed.
TEST_F(CatEndToEnd, SpeedChangedAfterSoftwareKeyingReachesARadioKeyingCwItself)
{
    struct Case
    {
        int maker;
        const char *model;
        const char *line;
        const char *text;
        QByteArray speed; // 24 WPM, the speed given after the software run
    } cases[] = {
        {2, "TS-2000", "9600,N,8,2", "TEST", "KS024;KY TEST;"},
        // The K3 hears the speed where a fast section ends.
        {4, "K3", "38400,N,8,1", ">A<B", ";KS024;KYWB;"},
    };
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy sending(server.get(), &clsTavrix::CWSending);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        startRig(c.maker, c.model, c.line, frequencies);
        server->CWSame(true);
        server->SetCWInterval(60);
        sending.clear();
        server->SendCW(QStringLiteral("E"), 0);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !sending.isEmpty() && !sending.last().at(0).toBool(); }, Wait));
        server->SetCWInterval(50);
        server->CWSame(false);
        server->CWSerialInit(QStringLiteral("none"), QStringLiteral("1200"), QStringLiteral("N"),
                             2);
        radio.received.clear();
        server->SendCW(QString::fromLatin1(c.text), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(c.speed); }, Wait))
            << radio.received.toStdString();
        EXPECT_FALSE(radio.received.contains("KS020;"));
        server->CloseRig();
    }
}

// Esc, "[" and "]" stop CW sent through the radio: the radio's buffer is
// cleared, the queued chunks never follow, and the radio hears nothing for a
// second; text given after the clear goes out after that second.
TEST_F(CatEndToEnd, CatCwStopsAtEscapeAndKeyKeysAndTheRadioRestsASecond)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy sending(server.get(), &clsTavrix::CWSending);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    ASSERT_EQ(server->SetCWKeyer(2), 2);
    const QString stops[] = {QString(QChar(0x1B)), QStringLiteral("["), QStringLiteral("]")};
    for (const QString &stop : stops) {
        SCOPED_TRACE(stop.toStdString());
        radio.received.clear();
        server->SendCW(QStringLiteral("CQ CQ CQ DE VELORIN VELORIN VELORIN TEST TEST K"), 0);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return radio.received.contains("KY CQ CQ CQ DE VEL;"); }, Wait));
        sending.clear();
        QElapsedTimer clock;
        clock.start();
        server->SendCW(stop, 0);
        EXPECT_TRUE(engine().holdingWrites());
        EXPECT_FALSE(sending.isEmpty() || sending.last().at(0).toBool());
        // Given during the second: waits for its end.
        server->SendCW(QStringLiteral("TU"), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("RX;"); }, Wait));
        const qsizetype cleared = radio.received.indexOf("RX;") + 3;
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.size() > cleared; }, 2 * Wait));
        EXPECT_GE(clock.elapsed(), cat::RigCatEngine::ClearHoldMs - 50);
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("KY TU;"); }, Wait));
        const QByteArray after = radio.received.mid(cleared);
        EXPECT_FALSE(after.contains("VELORIN")) << after.constData();
        EXPECT_EQ(after.count("KY "), 1) << after.constData();
    }
}

// Once the K3 has sent all it was given, Escape has nothing to clear: the
// radio is neither told to clear its buffer nor left resting a second.
TEST_F(CatEndToEnd, AnEscapeAfterTheK3HasSentEverythingLeavesTheRadioAlone)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy done(server.get(), &clsTavrix::CWDone);
    startRig(4, "K3", "38400,N,8,1", frequencies);
    ASSERT_EQ(server->SetCWKeyer(2), 2);
    radio.cwSentAtOnce = true;
    server->SendCW(QStringLiteral("TEST"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("KY TEST;"); }, Wait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !done.isEmpty(); }, 4 * Wait));
    server->SendCW(QString(QChar(0x1B)), 0);
    EXPECT_FALSE(engine().holdingWrites());
    ASSERT_TRUE(writtenSince(radio));
    EXPECT_FALSE(radio.received.contains("RX;"));

    // While it is still sending, Escape clears it.
    radio.cwSentAtOnce = false;
    radio.cwWaiting = 9;
    server->SendCW(QStringLiteral("CQ"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("KY CQ;"); }, Wait));
    server->SendCW(QString(QChar(0x1B)), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("RX;"); }, Wait));
}

// An empty command (a copy to the sub receiver before any mode was given)
// is traced and reaches nothing.
TEST_F(CatEndToEnd, AnEmptyCommandIsTracedAndWritesNothing)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(4, "K3 Dual Rx", "38400,N,8,1", frequencies);
    radio.received.clear();
    EXPECT_EQ(engine().writeRigCommand(QString(), QStringLiteral("VFO B mode")), 0);
    const QString trace = QString::fromLatin1(m_folder.readFile("rclog.txt"));
    EXPECT_TRUE(trace.contains(QStringLiteral("VFO B mode  to ")));
    ASSERT_TRUE(writtenSince(radio));
    EXPECT_FALSE(radio.received.contains(";;"));
}

// A K3 without the sub receiver has no copy of VFO A to B: the request
// the main program makes before a split reaches neither radio nor trace.
TEST_F(CatEndToEnd, ACopyToVfoBOnAK3WithoutSubReceiverIsSentAndTracedNothing)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(4, "K3/KX3", "38400,N,8,1", frequencies);
    const qsizetype before = m_folder.readFile("rclog.txt").size();
    EXPECT_EQ(server->CopyAtoB(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->state().CopyAtoBPending == 0; }, Wait));
    ASSERT_TRUE(writtenSince(radio));
    const QString trace = QString::fromLatin1(m_folder.readFile("rclog.txt").mid(before));
    // An empty command's trace: no bytes between the label and " to ".
    EXPECT_FALSE(trace.contains(QStringLiteral("  to "))) << trace.toStdString();
}

// With the sub receiver the copy is VFO A's last mode command, and before
// any mode was given an empty one, traced and sent nowhere.
TEST_F(CatEndToEnd, ACopyToVfoBOnAK3DualRxRepeatsTheSubReceiversModeCommand)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(4, "K3 Dual Rx", "38400,N,8,1", frequencies);
    server->CopyAtoB();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->state().CopyAtoBPending == 0; }, Wait));
    ASSERT_TRUE(writtenSince(radio));
    EXPECT_TRUE(QString::fromLatin1(m_folder.readFile("rclog.txt"))
                    .contains(QStringLiteral("VFO B mode  to ")));
    EXPECT_FALSE(radio.received.contains("MD$"));

    // The simulated radio is in USB: another mode goes out.
    server->SetMode(QStringLiteral("LSB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("MD$"); }, Wait))
        << radio.received.right(300).constData();
    const qsizetype from = radio.received.size();
    server->CopyAtoB();
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.indexOf("MD$", from) >= 0; }, Wait))
        << radio.received.mid(from).constData();
}

TEST_F(CatEndToEnd, TheK2GetsItsCwTextInKeyCommands)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(4, "K2", "4800,N,8,2", frequencies);
    ASSERT_EQ(server->SetCWKeyer(2), 2);
    server->SendCW(QStringLiteral("cq de velorin velorin k"), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("KY ELORIN K;"); }, Wait))
        << radio.received.right(200).constData();
    EXPECT_TRUE(radio.received.contains("KY CQ DE VELORIN V;"));
    EXPECT_FALSE(radio.received.contains("TB;"));
}

// While the program keys CW itself the poll asks the radio nothing new.
TEST_F(CatEndToEnd, ThePollRestsWhileTheSoftwareKeyerSends)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    auto &links = dynamic_cast<links::RigStationLinks &>(server->stationLinks());
    server->CWParallelInit(QStringLiteral("LPT9"));
    server->SetCWInterval(30);
    server->SendCW(QStringLiteral("TTTTTTTT"), 0);
    ASSERT_TRUE(links.morse().running());
    // An exchange already out may finish; none starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->state().bRigBusy; }, Wait));
    const qsizetype from = radio.received.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !links.morse().running(); }, 5 * Wait));
    EXPECT_GT(frequencies.size(), 0);
    EXPECT_FALSE(radio.received.mid(from).contains("FA;")) << radio.received.mid(from).constData();
    const qsizetype ended = radio.received.size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.indexOf("FA;", ended) >= 0; }, Wait));
}

// A speed the operator sets while a text is keyed takes over at once, and
// with it the Farnsworth gap of that speed: at 12 words per minute the
// characters stand G + G + 67 ms apart, not run together at the old speed's gap.
TEST_F(CatEndToEnd, ASpeedSetWhileKeyingGivesTheCharacterGapsOfThatSpeed)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    server->CWParallelInit(QStringLiteral("LPT9"));
    server->SetFarnsworthOn(true);
    server->SetCWInterval(50);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> sentAt;
    const QObject listening;
    QObject::connect(server.get(), &clsTavrix::CWCharacterSent, &listening,
                     [&](const QString &) { sentAt.push_back(clock.elapsed()); });
    server->SendCW(QStringLiteral("EEEEEE"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentAt.size() >= 2; }, Wait));
    server->SetCWInterval(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentAt.size() >= 5; }, 5 * Wait));
    const int gap = tavrix::keying::MorseEngine::farnsworthGapMs(100);
    EXPECT_GE(sentAt[4] - sentAt[3], 67 + 2 * gap + 67 - 20);
}

TEST_F(CatEndToEnd, ARigThatStopsAnsweringIsReportedAndFollowedAgainWhenItReturns)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);

    radio.silent = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(faults, qint16(2)); }, Wait));
    // Each busy tick traces the port's counters; the recovery says so.
    const QString trace = QString::fromLatin1(m_folder.readFile("rclog.txt"));
    EXPECT_TRUE(trace.contains(QStringLiteral("Asking for handshake status returned: ")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Asking outcount returned: 0")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Asking incount returned: 0")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Rig port is open: True")));
    // Silent: the poll goes on asking at its pace, no busier.
    const int asked = int(radio.received.count("FA;"));
    QTest::qWait(1000); // the pace over a second: the period is the measurement
    EXPECT_LE(radio.received.count("FA;") - asked, 5);

    frequencies.clear();
    radio.silent = false;
    radio.frequencyHz = 21074000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 2107400); }, Wait));
}

TEST_F(CatEndToEnd, ARadioAnsweringNonsenseIsReportedOnceAndFollowedWhenItReadsAgain)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1402500); }, Wait));
    EXPECT_TRUE(spyHas(faults, qint16(0)));

    faults.clear();
    frequencies.clear();
    radio.garbled = true;
    const qint16 unreadable = cat::RigCatEngine::UnreadableFault;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(faults, unreadable); }, Wait));
    // Told once, however many answers come garbled; the poll keeps asking
    // and nothing garbled is taken for a frequency.
    const int asked = int(radio.received.count("FA;"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.count("FA;") > asked + 1; }, 4 * Wait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->state().bRigBusy; }, Wait));
    EXPECT_EQ(faults.size(), 1);
    EXPECT_TRUE(frequencies.isEmpty());

    radio.garbled = false;
    radio.frequencyHz = 21074000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 2107400); }, Wait));
    EXPECT_TRUE(spyHas(faults, qint16(0)));
    EXPECT_EQ(faults.size(), 2);
}

struct PitchCase
{
    qint16 maker;
    const char *model;
    const char *params;
    const char *query;
};

class CatPitch : public CatEndToEnd, public ::testing::WithParamInterface<PitchCase>
{};

TEST_P(CatPitch, TheRadiosOwnCWPitchIsAskedWhenItGoesToCW)
{
    const PitchCase &c = GetParam();
    KenwoodSimulator radio(&far);
    radio.modeDigit = 3; // CW
    radio.pitchHz = 750;
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy pitches(server.get(), &clsTavrix::NewCWPitch);
    startRig(c.maker, c.model, c.params, frequencies);
    // The pitch code is (Hz - 300) / 3.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(pitches, qint16(150)); }, Wait));
    EXPECT_EQ(server->state().CWPitch, 750);
    // Asked once while the radio stays in CW.
    EXPECT_TRUE(pollsGoOn(frequencies, 3));
    EXPECT_EQ(radio.received.count(c.query), 1);
    // Back to CW from USB: asked again.
    radio.modeDigit = 2;
    EXPECT_TRUE(pollsGoOn(frequencies, 3));
    radio.pitchHz = 600;
    radio.modeDigit = 3;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(pitches, qint16(100)); }, Wait));
    EXPECT_EQ(radio.received.count(c.query), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Radios, CatPitch,
    ::testing::Values(PitchCase{4, "K3", "38400,N,8,1", "CW;"},
                      PitchCase{2, "TS-2000", "9600,N,8,2", "PT;"}),
    [](const auto &info) {
        return QString::fromLatin1(info.param.model).remove(QLatin1Char('-')).toStdString();
    });

// One start-up answer per case: what the server reports and traces.
struct StartUpCase
{
    const char *name;
    qint16 maker;
    const char *model;
    const char *params;
    quint8 civAddress; // 0: not an Icom
    bool noRigTimeout;
    QByteArray query;
    QByteArray answer;
    int fault;            // -1: none raised
    const char *status;   // hex of the RigStatus value; nullptr: none raised
    const char *trace;    // a line the answer gives
    const char *notTrace; // a line it must not give
};

void PrintTo(const StartUpCase &c, std::ostream *os)
{
    *os << c.name;
}

class CatStartUpAnswer : public CatEndToEnd, public ::testing::WithParamInterface<StartUpCase>
{};

TEST_P(CatStartUpAnswer, IsJudgedByTheRadiosFamily)
{
    using tavrix::testing::hx;
    const StartUpCase &c = GetParam();
    QByteArray received;
    QObject::connect(&far, &QIODevice::readyRead, [&] { received += far.readAll(); });
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    QSignalSpy statuses(server.get(), &clsTavrix::RigStatus);
    QSignalSpy changed(server.get(), &clsTavrix::RigChanged);
    if (c.civAddress)
        server->SetRigAddress(c.civAddress);
    server->SetNoRigTimeout(c.noRigTimeout);
    server->setPortNo(pty->rigEnd());
    server->setPortParams(QString::fromLatin1(c.params));
    ASSERT_EQ(server->RigInit(c.maker, QString::fromLatin1(c.model)), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(c.query); }, Wait))
        << received.toHex(' ').toStdString();
    // The start itself raises RigChanged and may tell a status.
    const qsizetype statusesBefore = statuses.size();
    changed.clear();
    far.write(c.answer);
    ASSERT_TRUE(far.waitForBytesWritten(Wait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, Wait));
    EXPECT_EQ(changed.size(), 1);
    QList<int> raised;
    for (const auto &args : faults)
        raised << args.value(0).toInt();
    EXPECT_EQ(raised, c.fault < 0 ? QList<int>{} : QList<int>{c.fault});
    QStringList told;
    for (qsizetype i = statusesBefore; i < statuses.size(); ++i)
        told << QString::fromLatin1(statuses.at(i).value(0).toString().toLatin1().toHex());
    EXPECT_EQ(told, c.status ? QStringList{QLatin1String(c.status)} : QStringList{});
    const QString trace = QString::fromLatin1(m_folder.readFile("rclog.txt"));
    EXPECT_TRUE(trace.contains(QLatin1String(c.trace))) << trace.toStdString();
    if (c.notTrace)
        EXPECT_FALSE(trace.contains(QLatin1String(c.notTrace))) << trace.toStdString();
    EXPECT_EQ(server->state().RigInitDone, c.fault == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Families, CatStartUpAnswer,
    ::testing::Values(
        StartUpCase{"Ft1000mp", 1, "FT1000mp", "4800,N,8,2", 0, false,
                    tavrix::testing::hx("00 00 00 00 FA"), tavrix::testing::hx("01 02 00 03 00"), 0,
                    "010200", "Test for FT1000mp connection succeeded", nullptr},
        StartUpCase{"Ft990", 1, "FT990 ROM 1.3+", "4800,N,8,2", 0, false,
                    tavrix::testing::hx("00 00 00 00 FA"), tavrix::testing::hx("00 00 00 10 00"), 1,
                    "000000", "FT990 found", "connection succeeded"},
        StartUpCase{"Ft1000d", 1, "FT1000D", "4800,N,8,2", 0, false,
                    tavrix::testing::hx("00 00 00 00 FA"), tavrix::testing::hx("00 00 00 10 00"), 0,
                    "000000", "Test for FT1000D connection succeeded", "FT990 found"},
        StartUpCase{"Ft920", 1, "FT920", "4800,N,8,2", 0, false,
                    tavrix::testing::hx("00 00 00 01 FA"), tavrix::testing::hx("00 00 00 03 00"),
                    -1, "31", "Got Init0: ", "Test for FT920"},
        StartUpCase{"K3Refusal", 4, "K3", "38400,N,8,1", 0, false, "MD;", "?;", 0, nullptr,
                    "Test for K3 connection failed", "connection succeeded"},
        StartUpCase{"Ts2000Wrong", 2, "TS-2000", "9600,N,8,2", 0, false, "IF;", "FA00014250000;", 1,
                    nullptr, "Test for TS-2000 connection failed", "connection succeeded"},
        StartUpCase{"IcomRefusal", 3, "IC7300", "9600,N,8,1", 0x94, false,
                    tavrix::testing::hx("FE FE 94 E0 0F 00 FD"),
                    tavrix::testing::hx("FE FE E0 94 FA FD"), 1, nullptr,
                    "Test for IC7300 connection failed", "RigOn set to true in AfterInitRead0"},
        StartUpCase{"IcomRefusalWithoutTimeOut", 3, "IC7300", "9600,N,8,1", 0x94, true,
                    tavrix::testing::hx("FE FE 94 E0 0F 00 FD"),
                    tavrix::testing::hx("FE FE E0 94 FA FD"), 0, nullptr,
                    "Test for IC7300 connection failed", "RigOn set to true in AfterInitRead0"}),
    [](const auto &info) { return std::string(info.param.name); });

// The Icom's meter level is its first two data bytes; a longer answer is
// raised as those two read, never as a number run past the meter's range.
TEST_F(CatEndToEnd, AnIcomMeterAnswerIsReadFromItsTwoLevelBytes)
{
    const struct
    {
        const char *name;
        QByteArray data;
        qint16 expected;
    } cases[] = {
        {"two bytes", QByteArray("\x01\x23", 2), 123},
        {"one byte", QByteArray("\x45", 1), 45},
        {"four bytes", QByteArray("\x01\x20\x00\x00", 4), 120},
        {"eight bytes", QByteArray(8, char(0x99)), 9999},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IcomSimulator radio(&far, 0x94);
        radio.sMeterData = c.data;
        QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
        QSignalSpy signal(server.get(), &clsTavrix::RigSignalStrength);
        server->SetSignalMeterOn(true);
        server->SetRigAddress(0x94);
        startRig(3, "IC7300", "9600,N,8,1", frequencies);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !signal.isEmpty(); }, Wait));
        for (const auto &args : signal)
            EXPECT_EQ(args.at(0).toInt(), c.expected);
        server->CloseRig();
    }
}

TEST_F(CatEndToEnd, AnIcomIsAskedItsPitchAndARefusalIsNoFault)
{
    IcomSimulator radio(&far, 0x94);
    radio.modeByte = 0x03; // CW
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    QSignalSpy pitches(server.get(), &clsTavrix::NewCWPitch);
    server->SetRigAddress(0x94);
    startRig(3, "IC7300", "9600,N,8,1", frequencies);
    const QByteArray query = QByteArray::fromHex("FEFE94E01409FD");
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(query); }, Wait));
    // Refused: the poll goes on without a fault.
    EXPECT_TRUE(pollsGoOn(frequencies, 4));
    EXPECT_FALSE(spyHas(faults, qint16(2)));
    EXPECT_TRUE(pitches.isEmpty());
    // Back to CW from USB on a radio that answers: level 255 is 900 Hz.
    radio.modeByte = 0x01;
    EXPECT_TRUE(pollsGoOn(frequencies, 3));
    radio.pitchLevel = 255;
    radio.modeByte = 0x03;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(pitches, qint16(200)); }, Wait));
    EXPECT_EQ(server->state().CWPitch, 900);
}

TEST_F(CatEndToEnd, ElecraftK3ExchangeReadsSplitAndMode)
{
    KenwoodSimulator radio(&far);
    radio.split = true;
    radio.modeDigit = 7;
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    QSignalSpy splitFrequencies(server.get(), &clsTavrix::NewSplitFrequency);
    QSignalSpy splits(server.get(), &clsTavrix::RigSplit);
    startRig(4, "K3", "38400,N,8,1", frequencies);
    EXPECT_TRUE(radio.received.startsWith("AI0;MD;K31;"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("cwr")); }, Wait));
    EXPECT_TRUE(spyHas(splits, qint16(1)));
    EXPECT_TRUE(spyHas(splitFrequencies, 1403000));

    server->SetMode(QStringLiteral("USB"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("MD2;MD$2;"); }, Wait));
    const QString rigLog = QString::fromLatin1(m_folder.readFile("rclog.txt"));
    EXPECT_TRUE(rigLog.contains(QStringLiteral("Set Mode 4D|44|32|3B| to ")));
    EXPECT_TRUE(rigLog.contains(QStringLiteral("K3 Dual Mode 4D|44|24|32|3B| to ")));
    // The CW buffer is asked after each mode reply; CAT CW goes out in pieces.
    EXPECT_TRUE(radio.received.contains("TB;"));
    engine().queueCATCW(QStringLiteral("CQ CQ DE VELORIN TEST"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return radio.received.contains("KY CQ CQ DE VELORI;"); }, Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.contains("KY N TEST;"); }, Wait));
}

// A newer Yaesu's mode character that is a letter (its data modes) reads as
// the digit 0: the mode is reported as LSB, not left as it was.
TEST_F(CatEndToEnd, ANewerYaesuModeLetterReadsAsTheFirstMode)
{
    KenwoodSimulator radio(&far);
    radio.frequencyDigits = 8;
    radio.mainMode = '2'; // USB
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startRig(1, "FT950", "4800,N,8,1", frequencies);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("usb")); }, Wait));
    modes.clear();
    radio.mainMode = 'A'; // DATA-FM
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("lsb")); }, Wait));
}

// The trace of a newer Yaesu's split set-up names the commands the radio got.
TEST_F(CatEndToEnd, ANewerYaesuSplitSetUpIsTracedAsSent)
{
    const struct
    {
        const char *model, *sent, *trace;
    } cases[] = {
        {"FT2000", "FB07030000;FR0;FT3;FR2;", "Set split freq: FR0 and FT3 written to rig."},
        {"FT950", "FB07030000;FR0;FT3;", "Set split freq: FR0 and FT3 written to rig."},
        {"FT450", "FB07030000;FR0;FT1;FR2;", "Set split freq: FR0 and FT1 written to rig."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        KenwoodSimulator radio(&far);
        radio.frequencyDigits = 8;
        QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
        startRig(1, c.model, "4800,N,8,1", frequencies);
        const qsizetype traced = m_folder.readFile("rclog.txt").size();
        radio.received.clear();
        server->SetSplitFreq(703000, false, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(c.sent); }, Wait))
            << radio.received.constData();
        const QString trace = QString::fromLatin1(m_folder.readFile("rclog.txt").mid(traced));
        EXPECT_TRUE(trace.contains(QLatin1String(c.trace))) << trace.toStdString();
    }
}

// A meter answer garbled beyond any reading is raised as 0, and the next
// good answer is raised as it is.
TEST_F(CatEndToEnd, AGarbledSMeterAnswerIsRaisedAsZero)
{
    KenwoodSimulator radio(&far);
    radio.frequencyDigits = 8;
    radio.sMeter = 40000;
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy signal(server.get(), &clsTavrix::RigSignalStrength);
    server->SetSignalMeterOn(true);
    startRig(1, "FT950", "4800,N,8,1", frequencies);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !signal.isEmpty(); }, Wait));
    EXPECT_EQ(signal.first().at(0).toInt(), 0);
    radio.sMeter = 123;
    EXPECT_TRUE(QTest::qWaitFor([&] { return signal.last().at(0).toInt() == 123; }, Wait));
    for (const auto &args : signal)
        EXPECT_GE(args.at(0).toInt(), 0);
}

// The S-meter query goes out under its family's label.
TEST_F(CatEndToEnd, TheSMeterQueryIsTracedUnderItsFamilysLabel)
{
    struct Case
    {
        const char *model;
        const char *params;
        bool text;
        const char *traced;
    };
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    int line = 0;
    for (const Case &c :
         {Case{"FT950", "4800,N,8,1", true, "Get S-Meter 53|4D|30|3B|"},
          Case{"FT817/57/97", "4800,N,8,2", false, "Get S-Meter 00|00|00|00|E7|"}}) {
        SCOPED_TRACE(c.model);
        freshLine(++line);
        std::unique_ptr<RadioSimulator> radio;
        if (c.text) {
            auto kenwood = std::make_unique<KenwoodSimulator>(&far);
            kenwood->frequencyDigits = 8;
            radio = std::move(kenwood);
        } else {
            radio = std::make_unique<YaesuSimulator>(&far);
        }
        QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
        server->SetSignalMeterOn(true);
        startRig(1, c.model, c.params, frequencies);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return rigLog().contains(QString::fromLatin1(c.traced)); }, Wait));
        server->CloseRig();
    }
}

// The DX-SR8 reports its transmit frequency on every exchange and traces it.
TEST_F(CatEndToEnd, TheDxSr8ReportsAndTracesItsSplitFrequency)
{
    DxSr8Simulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy splitFrequencies(server.get(), &clsTavrix::NewSplitFrequency);
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    startRig(6, "DX-SR8", "9600,N,8,2", frequencies);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(splitFrequencies, 1403000); }, Wait));
    EXPECT_TRUE(spyHas(frequencies, 1402500));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rigLog().contains(QStringLiteral("Got split freq: 1403000")); }, Wait));
}

// A DX-SR8 that refuses a frequency, a PTT or a mode command is traced with
// the command's own words and the answer it gave.
TEST_F(CatEndToEnd, TheDxSr8sRefusalsAreTracedWithTheirCommand)
{
    DxSr8Simulator radio(&far);
    radio.refused << "AL~RW_RXF14"
                  << "AL~RW_PTT01"
                  << "AL~RW_RFM00"
                  << "AL~RW_RFM01";
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    startRig(6, "DX-SR8", "9600,N,8,2", frequencies);
    const struct
    {
        const char *sent;
        std::function<void()> command;
        QString trace;
    } cases[] = {
        {"AL~RW_RXF14", [&] { server->SetFreq(1410000); },
         QStringLiteral("Alinco bad data after set freq: AL~RW_RXF14100000")},
        {"AL~RW_RFM", [&] { server->SetMode(QStringLiteral("LSB")); },
         QStringLiteral("Alinco bad data after set mode: AL~RW_RFM0")},
        {"AL~RW_PTT01", [&] { server->SetPTT(true); },
         QStringLiteral("Alinco bad data after set PTT: AL~RW_PTT01")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent);
        c.command();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rigLog().contains(c.trace); }, Wait))
            << rigLog().toStdString();
    }
    EXPECT_FALSE(rigLog().contains(QStringLiteral("Alinco bad data after : ")));
}

// A DX-SR8 asked for a split without a transmit frequency is switched to
// split only when the request turns split on.
TEST_F(CatEndToEnd, TheDxSr8IsSwitchedToSplitOnlyWhenTheRequestTurnsItOn)
{
    const struct
    {
        bool onlyFrequency;
        bool splitOff;
        bool switched;
    } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "only frequency " << c.onlyFrequency << ", split off " << c.splitOff);
        DxSr8Simulator radio(&far);
        QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
        startRig(6, "DX-SR8", "9600,N,8,2", frequencies);
        server->SetSplitFreq(0, c.onlyFrequency, c.splitOff);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->state().SplitSetCount == 0; }, Wait));
        // The switch would go out on the next idle tick.
        ASSERT_TRUE(pollsGoOn(frequencies, 2));
        EXPECT_EQ(radio.received.contains("AL~SW_SPL01"), c.switched);
        EXPECT_EQ(radio.split, c.switched);
        EXPECT_EQ(server->state().SplitActive, c.switched);
        server->CloseRig();
    }
}

// A Kenwood's VFO B frequency alone still brings the mode last set back to
// the radio first.
TEST_F(CatEndToEnd, AKenwoodSplitFrequencyAloneResendsTheModeLastSet)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    radio.modeDigit = 3; // CW on the radio
    server->SetMode(QStringLiteral("USB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.modeDigit == 2; }, Wait));
    radio.modeDigit = 3; // the operator turns the radio to CW again
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("cw")); }, Wait));
    radio.received.clear();
    server->SetSplitFreq(1403500, true, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.vfoBHz == 14035000; }, Wait));
    const qsizetype mode = radio.received.indexOf("MD2;");
    EXPECT_GE(mode, 0) << radio.received.constData();
    EXPECT_LT(mode, radio.received.indexOf("FB00014035000;"));
    EXPECT_FALSE(radio.received.contains("FR0;"));
}

// After CW, the operator turns the radio to USB with its knob and takes a USB
// split spot: the mode asked for is the radio's mode already, and the split
// set-up sends USB again, not the CW of before.
class KenwoodModeAsked : public CatEndToEnd, public ::testing::WithParamInterface<const char *>
{};

TEST_P(KenwoodModeAsked, ASplitSpotInTheRadiosOwnModeKeepsThatMode)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startRig(2, GetParam(), "9600,N,8,2", frequencies);
    server->SetMode(QStringLiteral("CW"));
    // The radio reads back in CW.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->state().LastReportedMode.startsWith(QLatin1String("cw")); }, Wait));
    radio.modeDigit = 2; // the knob
    modes.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("usb")); }, Wait));
    radio.received.clear();
    server->SetMode(QStringLiteral("USB"));
    server->SetFreq(1402000);
    server->SetSplitFreq(1402500, false, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.split && radio.vfoBHz == 14025000; }, Wait))
        << radio.received.constData();
    EXPECT_EQ(radio.modeDigit, 2) << radio.received.constData();
    EXPECT_FALSE(radio.received.contains("MD3;") || radio.received.contains("MD7;"))
        << radio.received.constData();
}

INSTANTIATE_TEST_SUITE_P(Models, KenwoodModeAsked,
                         ::testing::Values("TS-2000", "TS-870", "TS-440s", "TS-570"),
                         [](const auto &info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

// A reply that arrives after the rig was marked off decodes no new mode.
TEST_F(CatEndToEnd, AModeReadAfterTheRigWentOffKeepsTheLastMode)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("usb")); }, Wait));
    ASSERT_TRUE(stopPollWhenIdle());
    radio.modeDigit = 3; // CW
    engine().pollTick();
    server->state().RigSerialOn = false;
    modes.clear();
    radio.received.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.endsWith("IF;"); }, Wait));
    // The answer to "IF;" has been read when the exchange ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->state().bRigBusy; }, Wait));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_FALSE(spyHas(modes, QStringLiteral("cw")));
    EXPECT_EQ(server->state().ReportedMode, QStringLiteral("usb"));
}

namespace {

// An FT-900: status flags, the 18-byte frequency block and the meter.
class Ft900Simulator : public FiveByteSimulator
{
public:
    using FiveByteSimulator::FiveByteSimulator;
    int modeBits = 1;
    bool onVfoB = false;
    int vfoBMode = -1; // the mode byte last set while VFO B was selected

private:
    void answer(const QByteArray &c) override
    {
        switch (quint8(c[4])) {
        case 0x05:
            onVfoB = quint8(c[3]) == 1;
            break;
        case 0x0C:
            if (onVfoB)
                vfoBMode = quint8(c[3]);
            break;
        case 0xFA:
            send(QByteArray(quint8(c[3]) == 1 ? 6 : 5, '\0'));
            break;
        case 0x10: {
            // VFO A and B in sixteenths of 10 Hz, big-endian, from byte 2.
            QByteArray block(18, '\0');
            const quint32 a = quint32(frequencyHz / 10 * 16);
            const quint32 b = quint32(vfoBHz / 10 * 16);
            for (int i = 0; i < 4; ++i) {
                block[1 + i] = char(a >> (24 - 8 * i));
                block[10 + i] = char(b >> (24 - 8 * i));
            }
            block[6] = char(modeBits);
            send(block);
            break;
        }
        case 0xF7:
            send(QByteArray(5, '\0'));
            break;
        default:
            break;
        }
    }
};

// An FT-1000MP that answers its start-up test and reads nothing back.
class Ft1000mpSimulator : public FiveByteSimulator
{
public:
    using FiveByteSimulator::FiveByteSimulator;

private:
    void answer(const QByteArray &c) override
    {
        if (quint8(c[4]) == 0xFA)
            send(QByteArray::fromHex("000000030000"));
    }
};

} // namespace

// The FT-900's mode bits have no names: it reports the mode last set, never
// an empty mode.
TEST_F(CatEndToEnd, TheFt900ReportsTheModeLastSet)
{
    Ft900Simulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startRig(1, "FT900", "4800,N,8,2", frequencies);
    EXPECT_EQ(frequencies.first().at(0).toInt(), 1402500);
    server->SetMode(QStringLiteral("LSB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("lsb")); }, Wait));
    radio.frequencyHz = 7012000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 701200); }, Wait));
    ASSERT_TRUE(pollsGoOn(frequencies, 2));
    EXPECT_FALSE(spyHas(modes, QString()));
    EXPECT_EQ(modes.last().at(0).toString(), QStringLiteral("lsb"));
    EXPECT_EQ(server->state().ReportedMode, QStringLiteral("lsb"));
}

// CW on the lower sideband: the split set-up sends the mode last commanded
// again, and a radio put in normal CW stays there.
TEST_F(CatEndToEnd, TheSplitSetUpKeepsTheFt900InTheCwSent)
{
    Ft900Simulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startRig(1, "FT900", "4800,N,8,2", frequencies);
    server->SetCWSideband(QStringLiteral("LSB"));
    const QByteArray cw = tavrix::testing::hx("00 00 00 02 0C");
    const QByteArray cwr = tavrix::testing::hx("00 00 00 03 0C");
    server->SetMode(QStringLiteral("CWR"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(cw); }, Wait))
        << radio.received.toHex(' ').toStdString();
    radio.received.clear();
    modes.clear();
    server->SetSplitFreq(1402800, false, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->state().SplitSetCount == 0; }, Wait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(cw); }, Wait))
        << radio.received.toHex(' ').toStdString();
    EXPECT_FALSE(radio.received.contains(cwr)) << radio.received.toHex(' ').toStdString();
    EXPECT_FALSE(spyHas(modes, QStringLiteral("cwr")));
}

// The FT-900 sets the mode of the VFO selected: the mode sent again with a
// split set-up goes while VFO B is selected, and the radio ends on VFO A.
TEST_F(CatEndToEnd, TheFt900SplitSetUpGivesVfoBTheMode)
{
    Ft900Simulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(1, "FT900", "4800,N,8,2", frequencies);
    server->SetCWSideband(QStringLiteral("LSB"));
    const QByteArray cw = tavrix::testing::hx("00 00 00 02 0C");
    server->SetMode(QStringLiteral("CWR"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(cw); }, Wait));
    EXPECT_EQ(radio.vfoBMode, -1);
    radio.received.clear();
    server->SetSplitFreq(1402800, false, false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return radio.received.contains(tavrix::testing::hx("00 00 00 01 01")); }, Wait))
        << radio.received.toHex(' ').toStdString();
    EXPECT_EQ(radio.vfoBMode, 2) << radio.received.toHex(' ').toStdString();
    EXPECT_FALSE(radio.onVfoB);
}

TEST_F(CatEndToEnd, IcomWithBusEchoStartUpPollFollowSetSplitAndPtt)
{
    IcomSimulator radio(&far, 0x94);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    server->SetRigAddress(0x94);
    startRig(3, "IC7300", "9600,N,8,1", frequencies);
    EXPECT_TRUE(radio.received.startsWith(QByteArray::fromHex("FEFE94E00F00FD")));
    EXPECT_TRUE(spyHas(faults, qint16(0)));
    // The start-up answer's CI-V check is in the trace.
    const QString trace = QString::fromLatin1(m_folder.readFile("rclog.txt"));
    EXPECT_TRUE(trace.contains(
        QStringLiteral("Icom status check: offset=0; checkstatus= True; source=fInitRig")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Icom status check read FE|FE|E0|94|FB|FD|")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Icom status check returns TRUE (OK)")));
    // Every frame the radio sends is traced as it comes in.
    EXPECT_TRUE(trace.contains(QStringLiteral("Icom sent: FE|FE|E0|94|FB|FD|")));
    EXPECT_EQ(frequencies.first().at(0).toInt(), 1402500);
    // The readings pass the CI-V check, which names the query they answer.
    server->SetSignalMeterOn(true);
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rigLog().contains(QStringLiteral("source=Get Sig Level")); }, Wait));
    for (const char *line : {"Icom status check: offset=0; checkstatus= False; source=fGetFreq",
                             "Icom status check (checkstatus = False) read FE|FE|E0|94|03|",
                             "Icom status check: offset=0; checkstatus= False; source=Get Mode",
                             "Icom status check (checkstatus = False) read FE|FE|E0|94|04|",
                             "Icom status check (checkstatus = False) read FE|FE|E0|94|15|02|"})
        EXPECT_TRUE(rigLog().contains(QString::fromLatin1(line))) << line;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("usb")); }, Wait));

    radio.frequencyHz = 144300000;
    radio.modeByte = 0x03;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 14430000); }, Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("cw")); }, Wait));

    server->SetFreq(1407000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.frequencyHz == 14070000; }, Wait));

    server->SetSplitFreq(1407500, false, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.split && radio.vfoBHz == 14075000; }, Wait));
    EXPECT_FALSE(radio.onVfoB);
    EXPECT_EQ(radio.frequencyHz, 14070000);
    server->EndSplitFreq();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !radio.split; }, Wait));

    server->SetPTT(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.transmitting; }, Wait));
    server->SetPTT(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !radio.transmitting; }, Wait));

    // A radio without the bus echo is followed just the same.
    radio.echo = false;
    radio.frequencyHz = 7074000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 707400); }, Wait));
}

// A filter rule the Icom mode command cannot follow sends nothing, says so
// in the trace and still reports the mode asked for.
TEST_F(CatEndToEnd, AnIcomModeWithAnUnknownFilterRuleIsReportedButNotSent)
{
    IcomSimulator radio(&far, 0x94);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    server->SetRigAddress(0x94);
    startRig(3, "IC7300", "9600,N,8,1", frequencies);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("usb")); }, Wait));
    server->SetBWDefaults(QStringLiteral("522"));
    modes.clear();
    radio.received.clear();
    server->SetMode(QStringLiteral("LSB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("lsb")); }, Wait));
    EXPECT_FALSE(radio.received.contains(QByteArray::fromHex("FEFE94E006")));
    EXPECT_EQ(radio.modeByte, 0x01);
    const QString trace = QString::fromLatin1(m_folder.readFile("rclog.txt"));
    EXPECT_TRUE(trace.contains(QStringLiteral("Icom BW Defaults: 522 mode set to: lsb")));
    EXPECT_TRUE(trace.contains(QStringLiteral("Mode error, stemp len=0")));
}

// A filter number of the operator's Icom settings is a digit 0-9: a digit
// of another script stands for no filter (0), on the mode command as on the
// filter width command.
TEST_F(CatEndToEnd, AnIcomFilterNumberIsReadFromPlainDigitsOnly)
{
    IcomSimulator radio(&far, 0x5C);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startIcom(0x5C, "IC756PRO, II, III", "9600,N,8,1", frequencies);
    radio.modeByte = 0x00; // LSB
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("lsb")); }, Wait));
    const struct
    {
        const char *road;
        std::function<void()> send;
        const char *frame;
    } roads[] = {
        // In LSB the wide filter is the fourth choice (an Arabic-Indic one).
        {"filter width",
         [&] {
             server->SetBWChoices(QStringLiteral("212") + QChar(0x0661));
             server->SetBandwidth(QStringLiteral("wide"));
         },
         "FEFE5CE0060000FD"},
        // When "3": the SSB filter (third digit, an Arabic-Indic three) goes with USB.
        {"mode",
         [&] {
             server->SetBWDefaults(QStringLiteral("32") + QChar(0x0663));
             server->SetMode(QStringLiteral("USB"));
         },
         "FEFE5CE0060100FD"},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        radio.received.clear();
        road.send();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return radio.received.contains(QByteArray::fromHex(road.frame)); }, Wait))
            << radio.received.toHex(' ').constData();
    }
}

// A mode byte the Icom table does not list leaves the mode code as it was:
// each poll reports the mode read last again, as it reports a listed one.
TEST_F(CatEndToEnd, AnIcomModeByteWithoutANameReportsTheModeReadLast)
{
    IcomSimulator radio(&far, 0x94);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startIcom(0x94, "IC7300", "9600,N,8,1", frequencies);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("usb")); }, Wait));
    radio.modeByte = 0x09;
    const qsizetype before = m_folder.readFile("rclog.txt").size();
    const QByteArray raw("Icom raw mode 9");
    QByteArray trace;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            trace = m_folder.readFile("rclog.txt").mid(before);
            return trace.count(raw) >= 2;
        },
        Wait));
    // One whole poll between two readings of the byte.
    const qsizetype first = trace.indexOf(raw);
    const QByteArray poll = trace.mid(first, trace.indexOf(raw, first + 1) - first);
    EXPECT_TRUE(poll.contains("Got mode:usb")) << poll.constData();
    EXPECT_EQ(modes.constLast().value(0), QVariant(QStringLiteral("usb")));
}

// The FT-1000MP's DSP cut-off goes out in 20 Hz steps.
TEST_F(CatEndToEnd, TheFt1000mpDspCutOffIsSentIn20HzSteps)
{
    Ft1000mpSimulator radio(&far);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    server->setPortNo(pty->rigEnd());
    server->setPortParams(QStringLiteral("4800,N,8,2"));
    ASSERT_EQ(server->RigInit(1, QStringLiteral("FT1000mp")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(faults, qint16(0)); }, Wait));
    radio.received.clear();
    EXPECT_EQ(server->SetEDSP(200, QStringLiteral("lpf")), 5);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return radio.received.contains(QByteArray::fromHex("0000004275") +
                                           QByteArray::fromHex("00000A4175"));
        },
        Wait))
        << radio.received.toHex(' ').constData();
    radio.received.clear();
    server->SetEDSP(300, QStringLiteral("hpf"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return radio.received.contains(QByteArray::fromHex("0000964175") +
                                           QByteArray::fromHex("00000F4275"));
        },
        Wait))
        << radio.received.toHex(' ').constData();
}

// LSB data 1 on an IC-7800: the mode command, and once it is confirmed the
// data-mode command.
TEST_F(CatEndToEnd, AnIcomGetsLsbData1InTwoConfirmedCommands)
{
    IcomSimulator radio(&far, 0x6A);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    server->SetRigAddress(0x6A);
    startRig(3, "IC7800", "9600,N,8,1", frequencies);
    radio.received.clear();
    server->SetMode(QStringLiteral("LSB-D1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.dataMode == 1; }, Wait))
        << radio.received.toHex(' ').constData();
    const QByteArray mode = QByteArray::fromHex("FEFE6AE00600FD");
    const QByteArray data = QByteArray::fromHex("FEFE6AE01A060101FD");
    EXPECT_LT(radio.received.indexOf(mode), radio.received.indexOf(data));
    EXPECT_EQ(radio.modeByte, 0x00);
}

// The IC-781 gets the operator's filter with every SSB and CW mode.
TEST_F(CatEndToEnd, TheIc781GetsItsFilterWithEverySsbMode)
{
    IcomSimulator radio(&far, 0x26);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    server->SetRigAddress(0x26);
    startRig(3, "IC781", "1200,N,8,2", frequencies);
    // Each mode change carries the filter (BWDefaults "122": SSB filter 2).
    const QByteArray lsb = QByteArray::fromHex("FEFE26E0060002FD");
    const QByteArray usb = QByteArray::fromHex("FEFE26E0060102FD");
    server->SetMode(QStringLiteral("LSB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(lsb); }, Wait))
        << radio.received.toHex(' ').constData();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->state().ReportedMode == QLatin1String("lsb"); }, Wait));
    server->SetMode(QStringLiteral("USB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(usb); }, Wait));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->state().ReportedMode == QLatin1String("usb"); }, Wait));
    server->SetMode(QStringLiteral("LSB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.count(lsb) == 2; }, Wait));
}

// The operator's wide and narrow filter reach an Icom at once with the
// filter numbers first stored for it; the radio's answer is checked as the
// acknowledgement it is, and the poll goes on reading the radio.
TEST_F(CatEndToEnd, AnIcomTakesTheFilterWidthWhileItIsPolled)
{
    IcomSimulator radio(&far, 0x5C);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    server->SetRigAddress(0x5C);
    startRig(3, "IC756PRO, II, III", "9600,N,8,1", frequencies);
    radio.modeByte = 0x00; // LSB
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->state().ReportedMode == QLatin1String("lsb"); }, Wait));
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    struct Case
    {
        const char *word;
        const char *frame;
        bool refused;
        const char *checked;
    } cases[] = {
        {"WIDE", "FEFE5CE0060001FD", false, "Icom status check returns TRUE (OK)"},
        {"narrow", "FEFE5CE0060002FD", true, "Icom status check returns FALSE (not OK)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        radio.refused =
            c.refused ? QList<QByteArray>{QByteArray::fromHex("0600")} : QList<QByteArray>{};
        radio.received.clear();
        const QString before = rigLog();
        server->SetBandwidth(QString::fromLatin1(c.word));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return radio.received.contains(QByteArray::fromHex(c.frame)); }, Wait))
            << radio.received.toHex(' ').constData();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return rigLog().mid(before.size()).contains(QLatin1String(c.checked)); }, Wait));
    }
    radio.refused.clear();
    // The poll still follows the radio.
    radio.frequencyHz = 7074000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 707400); }, Wait));
}

TEST_F(CatEndToEnd, YaesuFiveByteStartUpPollFollowSetSplitAndPtt)
{
    YaesuSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startRig(1, "FT817/57/97", "4800,N,8,2", frequencies);
    EXPECT_TRUE(radio.catOn);
    EXPECT_EQ(frequencies.first().at(0).toInt(), 1402500);
    EXPECT_TRUE(spyHas(modes, QStringLiteral("usb")));

    radio.frequencyHz = 3573000;
    radio.modeByte = 0x00;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 357300); }, Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("lsb")); }, Wait));

    server->SetFreq(357500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.frequencyHz == 3575000; }, Wait));

    server->SetSplitFreq(357800, false, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.split && radio.vfoBHz == 3578000; }, Wait));
    EXPECT_FALSE(radio.onVfoB);

    server->SetPTT(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.transmitting; }, Wait));
    server->SetPTT(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !radio.transmitting; }, Wait));
    // The one-byte answers never shift the five-byte replies.
    radio.frequencyHz = 3580000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 358000); }, Wait));
    for (const auto &args : frequencies)
        EXPECT_GT(args.at(0).toInt(), 300000);
}

// The FT-817 class gets the radio's mode code first and the mode's number
// in the fourth byte.
TEST_F(CatEndToEnd, TheFt817GetsBothModeBytes)
{
    YaesuSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    startRig(1, "FT817/57/97", "4800,N,8,2", frequencies);
    const struct
    {
        const char *mode;
        int modeByte;
        const char *command;
    } cases[] = {{"FM", 0x08, "08 00 00 06 07"},
                 {"RTTY", 0x01, "01 00 00 08 07"},
                 {"LSB", 0x00, "00 00 00 00 07"},
                 {"PKTF", 0x01, "01 00 00 0B 07"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        radio.received.clear();
        modes.clear();
        server->SetMode(QString::fromLatin1(c.mode));
        const QString name = QString::fromLatin1(c.mode).toLower();
        ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, name); }, Wait));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return radio.received.contains(tavrix::testing::hx(c.command)); }, Wait))
            << radio.received.toHex(' ').toStdString();
        EXPECT_EQ(radio.modeByte, c.modeByte);
    }
}

// A rig that acknowledges a read ("OK") instead of its five bytes: the
// short text is dropped with a trace line, and the replies that follow are
// read whole, not shifted by the two stray bytes.
TEST_F(CatEndToEnd, AShortAcknowledgementIsDroppedAndTheNextReplyReadWhole)
{
    YaesuSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(1, "FT817/57/97", "4800,N,8,2", frequencies);
    radio.acknowledgeReads = 1;
    radio.frequencyHz = 7025000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 702500); }, Wait));
    EXPECT_EQ(radio.acknowledgeReads, 0);
    EXPECT_TRUE(pollsGoOn(frequencies, 2));
    for (const auto &args : frequencies)
        EXPECT_EQ(args.at(0).toInt(), 702500);
    EXPECT_TRUE(m_folder.readFile("rclog.txt").contains("Short incoming text: OK"));
}

// The status-block radios end their read cycle with the block: read after
// read, none of them is taken for a radio that stopped answering, and a
// frequency set between two reads reaches the radio.
TEST_F(CatEndToEnd, StatusBlockRadiosArePolledOnWithoutAFault)
{
    Ft747Simulator radio(&far);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(1, "FT747GX", "4800,N,8,2", frequencies);
    EXPECT_EQ(frequencies.first().at(0).toInt(), 1402500);
    // More reads than the busy watchdog lets pass between two of its resets.
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.reads >= 8; }, 3 * Wait)) << radio.reads;
    for (const auto &args : faults)
        EXPECT_EQ(args.at(0).toInt(), 0) << "a fault while the radio answers";
    EXPECT_FALSE(m_folder.readFile("rclog.txt").contains("Resetting Polling"));

    server->SetFreq(702500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.frequencyHz == 7025000; }, Wait))
        << radio.frequencyHz;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 702500); }, Wait));
}

// The FT-747GX takes the split set-up one command a tick. Requests made
// before the next tick set it up once, with the latest frequency; one made
// while the steps go out starts them over.
class Ft747SplitRequests : public CatEndToEnd, public ::testing::WithParamInterface<bool>
{};

TEST_P(Ft747SplitRequests, TheSplitStepsGoOutOnceForTheLatestRequest)
{
    const bool whileStepsGoOut = GetParam();
    Ft747Simulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(1, "FT747GX", "4800,N,8,2", frequencies);
    const QByteArray selectB = tavrix::testing::hx("00 00 00 01 05");
    const QByteArray splitOn = tavrix::testing::hx("00 00 00 01 01");
    const qsizetype before = radio.commands.size();
    server->SetSplitFreq(703000, false, false);
    if (whileStepsGoOut) {
        radio.onCommand = [&](const QByteArray &command) {
            if (command != selectB)
                return;
            radio.onCommand = nullptr;
            server->SetSplitFreq(703500, false, false);
        };
    } else {
        server->SetSplitFreq(703500, false, false);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return radio.split && radio.vfoBHz == 7035000 && !radio.onVfoB; }, Wait));
    // The poll reads the radio again only once nothing of the split waits.
    const int reads = radio.reads;
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.reads > reads; }, Wait));
    const QList<QByteArray> sent = radio.commands.mid(before);
    EXPECT_EQ(sent.count(selectB), whileStepsGoOut ? 2 : 1);
    EXPECT_EQ(sent.count(splitOn), 1);
    EXPECT_EQ(radio.vfoBHz, 7035000);
    EXPECT_EQ(radio.frequencyHz, 14025000);
}

INSTANTIATE_TEST_SUITE_P(Requests, Ft747SplitRequests, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "WhileTheStepsGoOut" : "BeforeTheNextTick");
});

// The early FT-1000 is never read back; what the operator sets still reaches it.
TEST_F(CatEndToEnd, EarlyFt1000GetsFrequencyModeAndSplitWrittenBlind)
{
    Ft1000EarlyRomSimulator radio(&far);
    server->setPortNo(pty->rigEnd());
    server->setPortParams(QStringLiteral("4800,N,8,2"));
    ASSERT_EQ(server->RigInit(1, QStringLiteral("FT1000 ROM 1-5")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(char(0xFA)); }, Wait));

    server->SetFreq(702500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.frequencyHz == 7025000; }, Wait));
    // The mode sent is reported, as the radio is never read back.
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    server->SetMode(QStringLiteral("cw"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.modeByte == 0x02; }, Wait));
    EXPECT_TRUE(spyHas(modes, QStringLiteral("cw")));
    server->SetSplitFreq(703000, false, false);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return radio.split && radio.vfoBHz == 7030000 && !radio.onVfoB; }, Wait));
    EXPECT_EQ(radio.frequencyHz, 7025000);
    server->EndSplitFreq();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !radio.split; }, Wait));
    server->SetSplit(QStringLiteral("B"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.split; }, Wait));
}

// Raised DTR/RTS settle before the first command; the call itself returns at
// once and nothing runs inside it.
TEST_F(CatEndToEnd, SettlingLinesDoNotHoldTheStartCall)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    ASSERT_EQ(server->SetRigHandshaking(QStringLiteral("11")), 1);
    server->setPortNo(pty->rigEnd());
    server->setPortParams(QStringLiteral("9600,N,8,2"));
    ASSERT_EQ(server->RigInit(2, QStringLiteral("TS-2000")), 1);
    EXPECT_FALSE(server->state().bRigBusy); // the start-up query is not out yet
    EXPECT_TRUE(frequencies.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frequencies.isEmpty(); }, Wait));
    EXPECT_TRUE(radio.received.startsWith("AI0;IF;"));

    // A start overtaken by CloseRig and a new start sends its start-up once.
    server->CloseRig();
    radio.received.clear();
    ASSERT_EQ(server->RigInit(2, QStringLiteral("TS-2000")), 1);
    server->CloseRig();
    ASSERT_EQ(server->RigInit(2, QStringLiteral("TS-2000")), 1);
    frequencies.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frequencies.isEmpty(); }, Wait));
    EXPECT_EQ(radio.received.count("AI0;"), 1);
}

TEST_F(CatEndToEnd, NonsenseFromTheRadioIsSurvived)
{
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    server->SetRigAddress(0x94);
    server->setPortNo(pty->rigEnd());
    server->setPortParams(QStringLiteral("9600,N,8,1"));
    ASSERT_EQ(server->RigInit(3, QStringLiteral("IC7300")), 1);
    quint32 seed = 99;
    for (int i = 0; i < 50; ++i) {
        QByteArray junk;
        for (int n = 0; n < 64; ++n) {
            seed = seed * 1664525 + 1013904223;
            junk += char(seed >> 24);
        }
        far.write(junk);
        QTest::qWait(5);
    }
    // Truncated frame, frame for another address, a frame without its end.
    far.write(QByteArray::fromHex("FEFEE0940300"));
    far.write(QByteArray::fromHex("FEFEE05C030000501400FD"));
    far.write(QByteArray::fromHex("FEFEE09403005002"));
    // No answer to the start-up query: a fault the main program shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(faults, qint16(2)); }, Wait));
    EXPECT_TRUE(frequencies.isEmpty());
    EXPECT_FALSE(server->state().bRigBusy);
    // A real radio taking over is followed after the main program's new set-up.
    IcomSimulator radio(&far, 0x94);
    ASSERT_EQ(server->RigInit(3, QStringLiteral("IC7300")), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1402500); }, Wait));
}

// Also a port under /dev, as every real adapter is, which Qt names without
// that folder.
class VanishedPort : public CatEndToEnd, public ::testing::WithParamInterface<bool>
{};

TEST_P(VanishedPort, IsReportedAndOpenedAgainWhenItReturns)
{
    QTemporaryDir devFolder(QStringLiteral("/dev/shm/velorin-XXXXXX"));
    if (GetParam()) {
        ASSERT_TRUE(devFolder.isValid());
        ASSERT_TRUE(movePairTo(devFolder.path()));
    }
    auto radio = std::make_unique<KenwoodSimulator>(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy statuses(server.get(), &clsTavrix::RigStatus);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);

    // The adapter is pulled out.
    radio.reset();
    EXPECT_TRUE(pullAdapter(statuses));
    EXPECT_TRUE(spyHas(faults, qint16(2)));
    EXPECT_FALSE(server->hiddenWindow().rigPort.isOpen());

    // ... and plugged in again under the same name.
    ASSERT_TRUE(plugAdapterBack());
    radio = std::make_unique<KenwoodSimulator>(&far);
    radio->frequencyHz = 10136000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1013600); }, 3 * Wait));
    EXPECT_TRUE(server->hiddenWindow().rigPort.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Folders, VanishedPort, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "UnderDev" : "InAFolder");
});

// An adapter pulled out while nothing is written to it is found gone by its
// failed reads, which stop there.
TEST_F(CatEndToEnd, AnAdapterPulledOutBetweenCommandsIsFoundGoneByItsReads)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy statuses(server.get(), &clsTavrix::RigStatus);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    ASSERT_TRUE(stopPollWhenIdle());
    EXPECT_TRUE(pullAdapter(statuses));
    EXPECT_FALSE(server->hiddenWindow().rigPort.isOpen());
    const QByteArray log = m_folder.readFile(QStringLiteral("rclog.txt"));
    EXPECT_LT(log.count("Communications error: "), 10);
}

// CW text the radio had not yet been given when its adapter was pulled out
// is not keyed when the adapter returns, maybe long after.
TEST_F(CatEndToEnd, CatCwNotYetGivenIsNotKeyedWhenAPulledAdapterReturns)
{
    auto radio = std::make_unique<KenwoodSimulator>(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy statuses(server.get(), &clsTavrix::RigStatus);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    ASSERT_TRUE(stopPollWhenIdle());
    engine().queueCATCW(QStringLiteral("CQ CQ CQ DE VELORIN VELORIN TEST K 12345"));
    engine().pollTick();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return radio->received.contains("KY CQ CQ CQ DE VEL;"); }, Wait));
    ASSERT_TRUE(adapterOutAndBack(radio, statuses, [] {}));
    radio->frequencyHz = 10136000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1013600); }, 3 * Wait));
    EXPECT_TRUE(pollsGoOn(frequencies, 2));
    EXPECT_FALSE(radio->received.contains("KY")) << radio->received.toStdString();
}

// CW text queued for the radio's own keyer when the radio is closed (the
// operator switches radios) is not keyed on the radio set up next.
TEST_F(CatEndToEnd, CatCwQueuedWhenTheRadioClosesIsNotKeyedOnTheNextOne)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    ASSERT_TRUE(stopPollWhenIdle());
    engine().queueCATCW(QStringLiteral("CQ CQ CQ DE VELORIN VELORIN TEST K 12345"));
    engine().pollTick();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return radio.received.contains("KY CQ CQ CQ DE VEL;"); }, Wait));
    server->CloseRig();
    EXPECT_FALSE(engine().catCWWaiting());

    radio.received.clear();
    frequencies.clear();
    startRig(2, "TS-590S", "9600,N,8,2", frequencies);
    EXPECT_TRUE(pollsGoOn(frequencies, 2));
    EXPECT_FALSE(radio.received.contains("KY")) << radio.received.toStdString();
}

// Transmit asked for while the adapter is out is not keyed when it returns,
// maybe long after; a receive asked for then still goes out.
TEST_F(CatEndToEnd, TransmitAskedWhileTheAdapterIsOutIsNotKeyedWhenItReturns)
{
    auto radio = std::make_unique<KenwoodSimulator>(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy statuses(server.get(), &clsTavrix::RigStatus);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    ASSERT_TRUE(adapterOutAndBack(radio, statuses, [&] { server->SetPTT(true); }));
    radio->frequencyHz = 10136000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1013600); }, 3 * Wait));
    EXPECT_TRUE(pollsGoOn(frequencies, 2));
    EXPECT_FALSE(radio->received.contains("TX")) << radio->received.toStdString();

    ASSERT_TRUE(adapterOutAndBack(radio, statuses, [&] { server->SetPTT(false); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio->received.contains("RX;"); }, 3 * Wait))
        << radio->received.toStdString();
}

// A command the closed port did not take still starts the receive time-out:
// the answer it awaited never comes, and the time-out ends the exchange with
// the fault instead of leaving the rig busy.
TEST_F(CatEndToEnd, ACommandTheClosedPortDidNotTakeEndsInTheReceiveTimeout)
{
    YaesuSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    startRig(1, "FT817/57/97", "4800,N,8,2", frequencies);
    ASSERT_TRUE(stopPollWhenIdle());
    server->SetCloseRigPort(QStringLiteral("Rig port"));
    faults.clear();
    // The PTT command awaits its one-byte answer.
    server->SetPTT(true);
    ASSERT_TRUE(server->state().bRigBusy);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server->state().bRigBusy; }, Wait));
    EXPECT_EQ(silenceFaults(faults), 1);
    const QByteArray log = m_folder.readFile(QStringLiteral("rclog.txt"));
    const qsizetype failed = log.lastIndexOf("Rig port Write failed, no characters written for ");
    ASSERT_GE(failed, 0);
    EXPECT_GT(
        log.indexOf("Connection to FT817/57/97 timed out, data not received from radio", failed),
        failed);
}

// After the adapter is pulled out a command fails the same way: its time-out
// ends the exchange, the loss stays reported once, and the port is opened
// again when the adapter returns.
TEST_F(CatEndToEnd, ACommandAfterThePortVanishedEndsWithoutASecondFault)
{
    auto radio = std::make_unique<YaesuSimulator>(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy statuses(server.get(), &clsTavrix::RigStatus);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    startRig(1, "FT817/57/97", "4800,N,8,2", frequencies);
    faults.clear();
    radio.reset();
    ASSERT_TRUE(pullAdapter(statuses));
    ASSERT_EQ(silenceFaults(faults), 1);
    // Only the time-out may answer the command below.
    server->hiddenWindow().pollTimer.stop();

    server->SetPTT(true);
    ASSERT_TRUE(server->state().bRigBusy);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server->state().bRigBusy; }, Wait));
    EXPECT_EQ(silenceFaults(faults), 1);
    EXPECT_TRUE(m_folder.readFile(QStringLiteral("rclog.txt"))
                    .contains("Connection to FT817/57/97 timed out, data not received from radio"));

    server->hiddenWindow().pollTimer.start();
    ASSERT_TRUE(plugAdapterBack());
    radio = std::make_unique<YaesuSimulator>(&far);
    radio->frequencyHz = 10136000;
    frequencies.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1013600); }, 3 * Wait));
    EXPECT_EQ(silenceFaults(faults), 1);
}

// The program's own new set-up after the fault opens the returned port; a
// radio silent after that is reported again when its answer times out.
TEST_F(CatEndToEnd, APortOpenedAgainByANewStartReportsTheNextSilence)
{
    auto radio = std::make_unique<YaesuSimulator>(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy statuses(server.get(), &clsTavrix::RigStatus);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    startRig(1, "FT817/57/97", "4800,N,8,2", frequencies);
    radio.reset();
    ASSERT_TRUE(pullAdapter(statuses));
    // Only the new set-up may open the port.
    server->hiddenWindow().pollTimer.stop();
    ASSERT_TRUE(plugAdapterBack());
    radio = std::make_unique<YaesuSimulator>(&far);
    frequencies.clear();
    startRig(1, "FT817/57/97", "4800,N,8,2", frequencies);
    ASSERT_TRUE(stopPollWhenIdle());

    faults.clear();
    radio->silent = true;
    server->SetPTT(true);
    ASSERT_TRUE(server->state().bRigBusy);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server->state().bRigBusy; }, Wait));
    EXPECT_EQ(silenceFaults(faults), 1);
}

TEST_F(CatEndToEnd, ANetworkRadioThatDropsIsReportedAndReconnected)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    std::unique_ptr<KenwoodSimulator> radio;
    QTcpSocket *peer = nullptr;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        peer = listener.nextPendingConnection();
        radio = std::make_unique<KenwoodSimulator>(peer);
    });
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy afterInit(server.get(), &clsTavrix::RigStatusAfterInit);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    server->InitRadioSocket(listener.serverPort(), QStringLiteral("127.0.0.1"));
    ASSERT_EQ(server->RigInit(2, QStringLiteral("TS-2000")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1402500); }, Wait));
    EXPECT_TRUE(engine().rigSocketConnected());

    radio.reset();
    peer->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !engine().rigSocketConnected(); }, Wait));
    EXPECT_TRUE(spyHas(faults, qint16(2)));
    EXPECT_TRUE(spyHas(afterInit, false));

    frequencies.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio && spyHas(frequencies, 1402500); }, 3 * Wait));
    EXPECT_TRUE(engine().rigSocketConnected());
}

// A network Icom whose link drops inside a split set-up, after it went to
// VFO B, is put back on VFO A once it is connected again.
TEST_F(CatEndToEnd, ANetworkIcomSplitCutShortByTheDropIsPutBackOnReconnect)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    std::unique_ptr<IcomSimulator> radio;
    bool onVfoB = false; // the radio's own state, kept over the links
    QTcpSocket *peer = nullptr;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        peer = listener.nextPendingConnection();
        radio = std::make_unique<IcomSimulator>(peer, 0x94);
        radio->onVfoB = onVfoB;
    });
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    server->SetRigAddress(0x94);
    server->InitRadioSocket(listener.serverPort(), QStringLiteral("127.0.0.1"));
    ASSERT_EQ(server->RigInit(3, QStringLiteral("IC7300")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1402500); }, Wait));
    ASSERT_TRUE(stopPollWhenIdle());
    radio->unanswered << QByteArray::fromHex("0500");
    engine().setSplitFreq(1403000, false);
    const QByteArray head = QByteArray::fromHex("FEFE94E0");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return radio->received.contains(head + QByteArray::fromHex("0500")); }, Wait));
    onVfoB = radio->onVfoB;
    ASSERT_TRUE(onVfoB);

    radio.reset();
    peer->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine().rigSocketConnected(); }, Wait));
    EXPECT_FALSE(server->state().SplitActive);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return radio && radio->received.contains(head + QByteArray::fromHex("0700FD")) &&
                   !radio->onVfoB && !server->state().bRigBusy;
        },
        5 * Wait));
    EXPECT_FALSE(radio && radio->split);
}

TEST_F(CatEndToEnd, TheTextPortIsClosedUnlessConfiguredAndTakesOnlyFrequencies)
{
    EXPECT_FALSE(engine().textCommandPort()->isListening());
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startRig(2, "TS-2000", "9600,N,8,2", frequencies);
    ASSERT_TRUE(engine().openTextCommandPort(0));
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, engine().textCommandPort()->serverPort());
    ASSERT_TRUE(peer.waitForConnected(Wait));
    peer.write("rm -rf /\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.bytesAvailable() > 0; }, Wait));
    EXPECT_EQ(peer.readAll(), QByteArray("ERR"));
    peer.write("1815000\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.bytesAvailable() > 0; }, Wait));
    EXPECT_EQ(peer.readAll(), QByteArray("OK"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.frequencyHz == 18150000; }, Wait));
    // A peer that sends the bare number, with no line end, and waits for the
    // answer has its frequency set too.
    for (const auto &[request, hz] :
         {std::pair{QByteArray("2107400"), 21074000}, {QByteArray("702500 usb"), 7025000}}) {
        peer.write(request);
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.bytesAvailable() > 0; }, Wait))
            << request.constData();
        EXPECT_EQ(peer.readAll(), QByteArray("OK"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return radio.frequencyHz == hz; }, Wait))
            << request.constData();
    }
    // The line end sent after the number gets no answer of its own.
    peer.write("\r\n1402500\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.frequencyHz == 14025000; }, Wait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.bytesAvailable() >= 2; }, Wait));
    EXPECT_EQ(peer.readAll(), QByteArray("OK"));
}

TEST_F(CatEndToEnd, PegasusBridgeWritesOnlyItsOwnFile)
{
    const QString folder = m_folder.path();
    m_folder.writeFile(QStringLiteral("pegasus.out"), "14.025\nusb\n\n");
    server->SetTenTecControlPath(folder);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    ASSERT_EQ(server->RigInit(6, QStringLiteral("Pegasus")), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1402500); }, Wait));
    server->SetFreq(702500);
    QFile request(folder + QStringLiteral("/pegasus.in"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return request.exists(); }, Wait));
    QFile state(folder + QStringLiteral("/pegasus.out"));
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_EQ(state.readAll(), QByteArray("14.025\nusb\n\n"));
    // The request names the mode in capitals; split on adds VFO B and the
    // mode again, split off forgets VFO B.
    EXPECT_EQ(m_folder.readFile("pegasus.in"), QByteArray("7.025000\r\nUSB\r\n"));
    server->SetSplitFreq(703000, false, false);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return m_folder.readFile("pegasus.in") ==
                   QByteArray("7.025000\r\nUSB\r\n7.030000\r\nUSB\r\n");
        },
        Wait))
        << m_folder.readFile("pegasus.in").constData();
    server->EndSplitFreq();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_folder.readFile("pegasus.in") == QByteArray("7.025000\r\nUSB\r\n"); },
        Wait));
}

// The mode asked of the control program is traced as every radio's is.
TEST_F(CatEndToEnd, PegasusModeRequestsAreTraced)
{
    m_folder.writeFile(QStringLiteral("pegasus.out"), "14.025\nusb\n\n");
    server->SetTenTecControlPath(m_folder.path());
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    ASSERT_EQ(server->RigInit(6, QStringLiteral("Pegasus")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("usb")); }, Wait));
    server->SetFreq(702500);
    server->SetMode(QStringLiteral("LSB"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_folder.readFile("pegasus.in") == QByteArray("7.025000\r\nLSB\r\n"); },
        Wait));
    EXPECT_TRUE(QString::fromLatin1(m_folder.readFile("rclog.txt"))
                    .contains(QStringLiteral("Setting mode: lsb")));
}

// The end of split reaches the program once, while the control program has
// not yet taken the request and still reports split on.
TEST_F(CatEndToEnd, PegasusEndOfSplitIsReportedOnce)
{
    m_folder.writeFile(QStringLiteral("pegasus.out"), "14.025\nusb\n14.030\n");
    server->SetTenTecControlPath(m_folder.path());
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy split(server.get(), &clsTavrix::RigSplit);
    ASSERT_EQ(server->RigInit(6, QStringLiteral("Pegasus")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1402500); }, Wait));
    ASSERT_EQ(split.count(), 1);
    EXPECT_EQ(split.at(0).value(0), QVariant::fromValue<qint16>(1));
    server->EndSplitFreq();
    ASSERT_TRUE(QTest::qWaitFor([&] { return split.count() >= 2; }, Wait));
    // A poll of the unchanged state file after it tells nothing new.
    frequencies.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1402500); }, Wait));
    ASSERT_EQ(split.count(), 2);
    EXPECT_EQ(split.at(1).value(0), QVariant::fromValue<qint16>(0));
}

// A transmit line that holds no number leaves split as it was; only an
// empty one turns it off.
TEST_F(CatEndToEnd, PegasusSplitEndsOnlyWithAnEmptyTransmitLine)
{
    m_folder.writeFile(QStringLiteral("pegasus.out"), "14.025\nusb\n14.030\n");
    server->SetTenTecControlPath(m_folder.path());
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy split(server.get(), &clsTavrix::RigSplit);
    ASSERT_EQ(server->RigInit(6, QStringLiteral("Pegasus")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return split.count() == 1; }, Wait));
    EXPECT_EQ(split.at(0).value(0), QVariant::fromValue<qint16>(1));
    m_folder.writeFile(QStringLiteral("pegasus.out"), "14.026\nusb\n--\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1402600); }, Wait));
    frequencies.clear();
    // A further poll of the same file: still nothing about split.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1402600); }, Wait));
    EXPECT_EQ(split.count(), 1);
    m_folder.writeFile(QStringLiteral("pegasus.out"), "14.025\nusb\n\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return split.count() == 2; }, Wait));
    EXPECT_EQ(split.at(1).value(0), QVariant::fromValue<qint16>(0));
}

// A control folder gone while the radio runs: the mode command skips the
// bridge quietly; only the end of split still says the folder is missing.
TEST_F(CatEndToEnd, AGonePegasusFolderIsTracedByTheEndOfSplitOnly)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("pegasus")));
    const QString folder = m_folder.file(QStringLiteral("pegasus"));
    server->SetTenTecControlPath(folder);
    ASSERT_EQ(server->RigInit(6, QStringLiteral("Pegasus")), 1);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const qsizetype before = m_folder.readFile("rclog.txt").size();
    const QString missing = QStringLiteral("Pegasus folder not found: ") + folder;
    QSignalSpy modes(server.get(), &clsTavrix::RigMode);
    server->SetMode(QStringLiteral("USB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spyHas(modes, QStringLiteral("usb")); }, Wait));
    EXPECT_FALSE(QString::fromLatin1(m_folder.readFile("rclog.txt").mid(before)).contains(missing));
    QSignalSpy split(server.get(), &clsTavrix::RigSplit);
    server->EndSplitFreq();
    ASSERT_TRUE(QTest::qWaitFor([&] { return split.count() > 0; }, Wait));
    EXPECT_TRUE(QString::fromLatin1(m_folder.readFile("rclog.txt").mid(before)).contains(missing));
}

// The end of split per CI-V family: split off, then VFO A; the dual-receive
// radios go back to the main receiver and, with dual watch on, turn it off.
struct EndSplitCase
{
    const char *name;
    const char *model;
    const char *params;
    quint8 address;
    bool dualOn;
    const char *frames;
};

class IcomEndSplit : public CatEndToEnd, public ::testing::WithParamInterface<EndSplitCase>
{};

TEST_P(IcomEndSplit, AnIcomEndsSplitWithTheStepsOfItsFamily)
{
    const EndSplitCase &c = GetParam();
    IcomSimulator radio(&far, c.address);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startIcom(c.address, c.model, c.params, frequencies);
    if (c.dualOn) {
        server->SetRxDual(QStringLiteral("on"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->state().DualRxOn; }, Wait));
    }
    ASSERT_TRUE(stopPollWhenIdle());
    radio.received.clear();
    engine().endSplitFreq();
    const QByteArray expected = QByteArray::fromHex(QByteArray(c.frames).replace(' ', ""));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(expected); }, Wait))
        << radio.received.toHex(' ').toStdString();
    if (!c.dualOn)
        EXPECT_FALSE(radio.received.contains(QByteArray::fromHex("07C0FD")));
}

INSTANTIATE_TEST_SUITE_P(Families, IcomEndSplit,
                         ::testing::Values(EndSplitCase{"Family7", "IC718", "4800,N,8,1", 0x5E,
                                                        false, "FEFE5EE00F00FD FEFE5EE00700FD"},
                                           EndSplitCase{"Family16", "IC781", "1200,N,8,1", 0x26,
                                                        false, "FEFE26E00F00FD FEFE26E00700FD"},
                                           EndSplitCase{"Family10", "IC7600", "9600,N,8,1", 0x7A,
                                                        false, "FEFE7AE00F00FD FEFE7AE007D0FD"},
                                           EndSplitCase{
                                               "Family10DualOn", "IC7600", "9600,N,8,1", 0x7A, true,
                                               "FEFE7AE00F00FD FEFE7AE007D0FD FEFE7AE007C0FD"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A radio that refuses split off is still taken back to its main receiver
// with dual watch off: each step of the end of split is tried.
TEST_F(CatEndToEnd, AnIcomEndOfSplitGoesOnPastARefusedStep)
{
    IcomSimulator radio(&far, 0x7A);
    radio.refused << QByteArray::fromHex("0F00");
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startIcom(0x7A, "IC7600", "9600,N,8,1", frequencies);
    server->SetRxDual(QStringLiteral("on"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->state().DualRxOn; }, Wait));
    ASSERT_TRUE(stopPollWhenIdle());
    radio.received.clear();
    engine().endSplitFreq();
    const QByteArray steps = QByteArray::fromHex("FEFE7AE00F00FDFEFE7AE007D0FDFEFE7AE007C0FD");
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.received.contains(steps); }, Wait))
        << radio.received.toHex(' ').toStdString();
    EXPECT_FALSE(server->state().SplitActive);
}

// A frequency frame the radio never answers waits no longer than the receive
// time-out: the acknowledgements of the next split go to its own steps, and
// the split is set without a fault.
TEST_F(CatEndToEnd, AnUnansweredIcomFrequencyLeavesNoWaitForTheNextSplit)
{
    IcomSimulator radio(&far, 0x94);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    startIcom(0x94, "IC7300", "9600,N,8,1", frequencies);
    ASSERT_TRUE(stopPollWhenIdle());
    radio.unanswered << QByteArray::fromHex("0500");
    server->SetFreq(1407000);
    engine().pollTick();
    ASSERT_EQ(engine().jobFlag(cat::Job::JobSetFreqAck), 1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return engine().jobFlag(cat::Job::JobSetFreqAck) == 0; }, Wait));

    radio.unanswered.clear();
    faults.clear();
    server->hiddenWindow().pollTimer.start();
    server->SetSplitFreq(1407500, false, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.split && radio.vfoBHz == 14075000; }, Wait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server->state().bRigBusy; }, Wait));
    EXPECT_EQ(silenceFaults(faults), 0);
}

// Split off by the transmit VFO letter ("A") takes the same steps as the end
// of split: a radio that refuses split off still goes back to VFO A.
TEST_F(CatEndToEnd, AnIcomSplitOffByVfoLetterGoesBackToVfoAPastARefusal)
{
    IcomSimulator radio(&far, 0x94);
    radio.refused << QByteArray::fromHex("0F00");
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    startIcom(0x94, "IC7300", "9600,N,8,1", frequencies);
    radio.onVfoB = true;
    radio.received.clear();
    server->SetSplit(QStringLiteral("A"));
    const QByteArray steps = QByteArray::fromHex("FEFE94E00F00FDFEFE94E00700FD");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return radio.received.contains(steps) && !radio.onVfoB; }, Wait))
        << radio.received.toHex(' ').toStdString();
    const QString trace = QString::fromLatin1(m_folder.readFile("rclog.txt"));
    EXPECT_TRUE(trace.contains(QStringLiteral("Icom split off error")));
}

// Split on is reported once the radio has taken every step, and a refused
// step reports it off: the indicator never says on while the radio said no.
class RadioRefuses : public CatEndToEnd, public ::testing::WithParamInterface<bool>
{};

TEST_P(RadioRefuses, AnIcomSplitIsReportedOnlyWhenTheRadioTakesIt)
{
    const bool refuses = GetParam();
    IcomSimulator radio(&far, 0x94);
    if (refuses)
        radio.refused << QByteArray::fromHex("0F01");
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy split(server.get(), &clsTavrix::RigSplit);
    startIcom(0x94, "IC7300", "9600,N,8,1", frequencies);
    ASSERT_TRUE(stopPollWhenIdle());
    split.clear();
    engine().setSplitFreq(1403000, false);
    // Nothing is said before the radio's answers.
    EXPECT_TRUE(split.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !split.isEmpty(); }, Wait));
    EXPECT_EQ(server->state().SplitActive, !refuses);
    EXPECT_EQ(radio.split, !refuses);
    for (const auto &args : split)
        EXPECT_EQ(args.at(0).toInt(), refuses ? 0 : 1);

    // The switch alone, asked of the server, waits for the radio too.
    split.clear();
    server->hiddenWindow().pollTimer.start();
    server->SetSplit(QStringLiteral("B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !split.isEmpty(); }, Wait));
    for (const auto &args : split)
        EXPECT_EQ(args.at(0).toInt(), refuses ? 0 : 1);
}

// A split already on stays on when the radio refuses a new transmit
// frequency or a silence cuts the new set-up short: the radio still
// transmits on its second VFO, and the indicator says so.
TEST_F(CatEndToEnd, AnIcomSplitAlreadyOnStaysOnWhenANewSplitFrequencyIsNotTaken)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "unanswered");
        IcomSimulator radio(&far, 0x94);
        QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
        QSignalSpy split(server.get(), &clsTavrix::RigSplit);
        startIcom(0x94, "IC7300", "9600,N,8,1", frequencies);
        ASSERT_TRUE(stopPollWhenIdle());
        engine().setSplitFreq(1403011, false);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return server->state().SplitActive && !server->state().bRigBusy; }, Wait));
        ASSERT_TRUE(radio.split);
        // Frequencies ending in 00 Hz are not taken.
        (refused ? radio.refused : radio.unanswered) << QByteArray::fromHex("0500");
        split.clear();
        engine().setSplitFreq(1404000, false);
        // The poll's busy watchdog ends a silent set-up.
        server->hiddenWindow().pollTimer.start();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !server->state().bRigBusy && !radio.onVfoB && radio.vfoBHz == 14030110; },
            Wait));
        EXPECT_TRUE(radio.split);
        EXPECT_TRUE(server->state().SplitActive);
        for (const auto &args : split)
            EXPECT_EQ(args.at(0).toInt(), 1);
        server->CloseRig();
    }
}

// The DX-SR8 waits for the radio's OK to the split frequency, then switches
// split on an idle tick of the poll and reads that answer too; a refusal is
// traced and split is reported off.
TEST_P(RadioRefuses, TheDxSr8SplitWaitsForEachAnswer)
{
    const bool refuses = GetParam();
    DxSr8Simulator radio(&far);
    if (refuses)
        radio.refused << "AL~SW_SPL01";
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy split(server.get(), &clsTavrix::RigSplit);
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    startRig(6, "DX-SR8", "9600,N,8,2", frequencies);
    split.clear();
    radio.received.clear();
    server->SetSplitFreq(1404000, false, false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return rigLog().contains(
                QStringLiteral("Alinco got OK on set split freq, now set split after timer."));
        },
        Wait));
    const QString answerTrace = refuses ? QStringLiteral("Alinco bad data after set split: ")
                                        : QStringLiteral("Alinco confirmed set split OK: ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rigLog().contains(answerTrace); }, Wait))
        << rigLog().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !split.isEmpty(); }, Wait));
    EXPECT_EQ(split.last().at(0).toInt(), refuses ? 0 : 1);
    EXPECT_EQ(radio.split, !refuses);
    EXPECT_EQ(radio.vfoBHz, 14040000);
    // The switch went after the frequency's answer, never with it.
    const qsizetype frequencyAt = radio.received.indexOf("AL~RW_TXF14040000");
    ASSERT_GE(frequencyAt, 0) << radio.received.toStdString();
    EXPECT_GT(radio.received.indexOf("AL~SW_SPL01"), frequencyAt);
}

INSTANTIATE_TEST_SUITE_P(Answers, RadioRefuses, ::testing::Values(false, true),
                         [](const auto &info) {
                             return std::string(info.param ? "Refused" : "Taken");
                         });

// A refused step of a CI-V split names that step in the rig trace, ends the
// sequence and leaves split off.
struct RefusedStepCase
{
    const char *name;
    const char *model;
    quint8 address;
    const char *refused; // the command and first data byte answered NG
    bool refusedAgain;   // taken the first time, refused the next
    bool switchOnly;     // the split switch alone, else the split frequency
    const char *traced;
};

class IcomRefusedStep : public CatEndToEnd, public ::testing::WithParamInterface<RefusedStepCase>
{};

TEST_P(IcomRefusedStep, TheRefusedStepIsNamedInTheTrace)
{
    const RefusedStepCase &c = GetParam();
    IcomSimulator radio(&far, c.address);
    (c.refusedAgain ? radio.refusedAgain : radio.refused) << QByteArray::fromHex(c.refused);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    startIcom(c.address, c.model, "9600,N,8,1", frequencies);
    ASSERT_TRUE(stopPollWhenIdle());
    if (c.switchOnly) {
        server->hiddenWindow().pollTimer.start();
        server->SetSplit(QStringLiteral("B"));
    } else {
        engine().setSplitFreq(1403000, false);
    }
    const QString traced = QLatin1String(c.traced);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rigLog().contains(traced); }, Wait))
        << rigLog().toStdString();
    EXPECT_FALSE(rigLog().contains(QStringLiteral(", sequence ended")));
    EXPECT_FALSE(server->state().SplitActive);
    EXPECT_FALSE(radio.split);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, IcomRefusedStep,
    ::testing::Values(RefusedStepCase{"Family7Frequency", "IC7300", 0x94, "0500", false, false,
                                      "4a. Error writing new frequency using 05, exiting"},
                      RefusedStepCase{"Family7VfoA", "IC7300", 0x94, "0700", false, false,
                                      "2a. Error selecting VFO A using 07 00, exiting"},
                      RefusedStepCase{"Family7SplitOn", "IC7300", 0x94, "0F01", false, false,
                                      "7a. Error start split using 0F 01, exiting"},
                      RefusedStepCase{"Family7Switch", "IC7300", 0x94, "0F01", false, true,
                                      "Icom split on error"},
                      RefusedStepCase{"Family10Copy", "IC7600", 0x7A, "07B0", false, false,
                                      "Icom Copy Main error"},
                      RefusedStepCase{"Family10Frequency", "IC7600", 0x7A, "0500", false, false,
                                      "Icom Set Split freq error"},
                      RefusedStepCase{"Family10SwapBack", "IC7600", 0x7A, "07B0", true, false,
                                      "Icom swap vfo error"},
                      RefusedStepCase{"Family10SplitOn", "IC7600", 0x7A, "0F01", false, false,
                                      "Icom split on error"}),
    [](const auto &info) { return std::string(info.param.name); });

// A split set-up that the radio refuses a step of, or leaves a step of
// unanswered until the watchdog gives up, still puts the radio back: an
// IC-7300 on VFO A, an IC-7600 with main and sub where they were. Split is
// reported off.
struct PutBackCase
{
    const char *name;
    const char *model;
    quint8 address;
    const char *failed; // the command and first data byte refused or left unanswered
    bool silent;        // left unanswered rather than refused
    const char *back;   // the frame that puts the radio back; empty: none is due
    bool echo = true;   // the bus echo, which the receive time-out takes as an answer
};

void PrintTo(const PutBackCase &c, std::ostream *os)
{
    *os << c.name;
}

class IcomSplitPutBack : public CatEndToEnd, public ::testing::WithParamInterface<PutBackCase>
{};

TEST_P(IcomSplitPutBack, ARefusedOrUnansweredStepLeavesTheRadioAsItWas)
{
    const PutBackCase &c = GetParam();
    IcomSimulator radio(&far, c.address);
    (c.silent ? radio.unanswered : radio.refused) << QByteArray::fromHex(c.failed);
    radio.echo = c.echo;
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy split(server.get(), &clsTavrix::RigSplit);
    startIcom(c.address, c.model, "9600,N,8,1", frequencies);
    ASSERT_TRUE(stopPollWhenIdle());
    split.clear();
    radio.received.clear();
    engine().setSplitFreq(1403000, false);
    // The watchdog counts the poll's ticks; without them, and without the
    // echo, the receive time-out ends the sequence.
    if (c.silent && c.echo)
        server->hiddenWindow().pollTimer.start();
    const QByteArray head = QByteArray::fromHex("FEFE") + char(c.address) + char(0xE0);
    const QByteArray failed = head + QByteArray::fromHex(c.failed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !split.isEmpty(); }, 5 * Wait))
        << radio.received.toHex(' ').toStdString();
    for (const auto &args : split)
        EXPECT_EQ(args.at(0).toInt(), 0);
    const qsizetype failedAt = radio.received.indexOf(failed);
    ASSERT_GE(failedAt, 0) << radio.received.toHex(' ').toStdString();
    if (*c.back) {
        const QByteArray back = head + QByteArray::fromHex(c.back);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return radio.received.indexOf(back, failedAt + failed.size()) >= 0 &&
                       !server->state().bRigBusy;
            },
            5 * Wait))
            << radio.received.toHex(' ').toStdString();
    } else {
        ASSERT_TRUE(stopPollWhenIdle());
        EXPECT_EQ(radio.received.count(head + char(0x07)), 1)
            << radio.received.toHex(' ').toStdString();
    }
    EXPECT_FALSE(radio.onVfoB);
    EXPECT_FALSE(radio.exchanged);
    EXPECT_FALSE(radio.split);
    EXPECT_FALSE(server->state().SplitActive);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, IcomSplitPutBack,
    ::testing::Values(
        PutBackCase{"Ic7300FrequencyRefused", "IC7300", 0x94, "0500", false, "0700FD"},
        PutBackCase{"Ic7600FrequencyRefused", "IC7600", 0x7A, "0500", false, "07B0FD"},
        PutBackCase{"Ic7300FrequencyUnanswered", "IC7300", 0x94, "0500", true, "0700FD"},
        PutBackCase{"Ic7600FrequencyUnanswered", "IC7600", 0x7A, "0500", true, "07B0FD"},
        PutBackCase{"Ic7300WithoutEchoUnanswered", "IC7300", 0x94, "0500", true, "0700FD", false},
        PutBackCase{"Ic7600WithoutEchoUnanswered", "IC7600", 0x7A, "0500", true, "07B0FD", false},
        PutBackCase{"Ic7600ExchangeRefused", "IC7600", 0x7A, "07B0", false, ""},
        PutBackCase{"Ic7300VfoBRefused", "IC7300", 0x94, "0701", false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A split set-up cut short by the adapter pulled out after the radio went
// to VFO B: split is reported off at once, and the radio is put back on VFO A
// once the adapter is back and the radio answers again.
TEST_F(CatEndToEnd, AnIcomSplitCutShortByAPulledAdapterIsPutBackWhenItReturns)
{
    IcomSimulator radio(&far, 0x94);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy statuses(server.get(), &clsTavrix::RigStatus);
    QSignalSpy split(server.get(), &clsTavrix::RigSplit);
    startIcom(0x94, "IC7300", "9600,N,8,1", frequencies);
    ASSERT_TRUE(stopPollWhenIdle());
    // The frequency's answer is lost with the adapter.
    radio.unanswered << QByteArray::fromHex("0500");
    split.clear();
    radio.received.clear();
    engine().setSplitFreq(1403000, false);
    const QByteArray head = QByteArray::fromHex("FEFE94E0");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return radio.received.contains(head + QByteArray::fromHex("0500")); }, Wait));
    ASSERT_TRUE(radio.onVfoB);
    ASSERT_TRUE(pullAdapter(statuses));
    EXPECT_FALSE(server->state().SplitActive);

    radio.unanswered.clear();
    radio.received.clear();
    server->hiddenWindow().pollTimer.start();
    ASSERT_TRUE(plugAdapterBack());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !radio.onVfoB && !server->state().bRigBusy; }, 5 * Wait))
        << radio.received.toHex(' ').toStdString();
    EXPECT_TRUE(radio.received.contains(head + QByteArray::fromHex("0700FD")));
    EXPECT_FALSE(radio.split);
    for (const auto &args : split)
        EXPECT_EQ(args.at(0).toInt(), 0);
    EXPECT_FALSE(server->state().SplitActive);
    EXPECT_TRUE(pollsGoOn(frequencies, 1));
}

// The IC-761, IC-751, IC-820 and Omni VI+ are sent no split, end-split or
// split-switch frames, and no split is reported.
TEST_F(CatEndToEnd, TheOlderCivRadiosAreSentNoSplitCommands)
{
    IcomSimulator radio(&far, 0x1E);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QSignalSpy split(server.get(), &clsTavrix::RigSplit);
    startIcom(0x1E, "IC761", "1200,N,8,1", frequencies);
    radio.received.clear();
    split.clear();
    server->SetSplitFreq(1403000, false, false);
    ASSERT_TRUE(pollsGoOn(frequencies, 1));
    server->SetSplit(QStringLiteral("B"));
    ASSERT_TRUE(pollsGoOn(frequencies, 1));
    server->EndSplitFreq();
    ASSERT_TRUE(pollsGoOn(frequencies, 1));
    for (const char *command : {"1EE00F", "1EE007", "1EE005"})
        EXPECT_FALSE(radio.received.contains(QByteArray::fromHex(command)))
            << command << ": " << radio.received.toHex(' ').toStdString();
    for (const auto &args : split)
        EXPECT_NE(args.at(0).toInt(), 1);
}

// The Orion's port lines stay low with hardware handshake, whatever the
// radio settings give DTR and RTS; a radio without fixed lines gets them.
TEST_F(CatEndToEnd, TheOrionKeepsItsLinesLowWhateverTheSettingsSay)
{
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    server->setPortNo(pty->rigEnd());
    server->setPortParams(QStringLiteral("57600,N,8,1"));
    server->SetRigHandshaking(QStringLiteral("11"));
    server->RigInit(6, QStringLiteral("Orion"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rigLog().contains(QStringLiteral("Orion/Omni VII handshaking enabled")); },
        Wait))
        << rigLog().toStdString();
    EXPECT_FALSE(rigLog().contains(QStringLiteral("Rig Port DTR set to")));
    EXPECT_FALSE(rigLog().contains(QStringLiteral("Rig Port RTS set to")));
}

// A K3 whose poll cycle is stuck is sent the transmit test; its TQ answer
// is traced and releases the cycle, which then follows the radio again.
TEST_F(CatEndToEnd, TheK3sTransmitTestAnswerReleasesAStuckCycle)
{
    KenwoodSimulator radio(&far);
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    // Ten missed ticks come before the receive time-out's two seconds at a
    // fast poll only.
    server->SetRigRefreshFactor(QStringLiteral("0.5"));
    startRig(4, "K3", "38400,N,8,1", frequencies);
    radio.answersOnlyTransmitTest = true;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rigLog().contains(QStringLiteral("Test for K3 Transmit succeeded")); },
        4 * Wait))
        << rigLog().toStdString();
    EXPECT_TRUE(radio.received.contains("TQ;"));
    EXPECT_TRUE(rigLog().contains(QStringLiteral("Rig is in Receive mode")));
    radio.answersOnlyTransmitTest = false;
    radio.frequencyHz = 7030000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 703000); }, Wait));
}

// An Orion that stops answering: the fourth busy tick asks again where the
// exchange stood, the fifth stops the poll and reports the fault.
TEST_F(CatEndToEnd, ASilentOrionIsAskedOnceMoreAndThenGivenUp)
{
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    QByteArray received;
    ASSERT_NO_FATAL_FAILURE(startSilentOrion(received));
    EXPECT_FALSE(rigLog().contains(QStringLiteral("TenTec Orion is not responding")));

    engine().pollTick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.count("?AF\r") == 2; }, Wait));
    EXPECT_FALSE(spyHas(faults, qint16(2)));

    QTimer &poll = server->hiddenWindow().pollTimer;
    poll.start();
    engine().pollTick();
    EXPECT_TRUE(rigLog().contains(QStringLiteral("TenTec Orion is not responding")));
    EXPECT_TRUE(spyHas(faults, qint16(2)));
    EXPECT_FALSE(poll.isActive());
    EXPECT_FALSE(server->state().RigSerialOn);
}

// The same Orion with the time-out bypassed is asked again on every silent
// tick from the fourth on, and neither given up nor reported.
TEST_F(CatEndToEnd, ASilentOrionWithoutTheTimeOutIsAskedAgainOnEveryRecovery)
{
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    QSignalSpy faults(server.get(), &clsTavrix::RigFault);
    QByteArray received;
    server->SetNoRigTimeout(true);
    ASSERT_NO_FATAL_FAILURE(startSilentOrion(received));
    for (int tick = 4; tick <= 7; ++tick) {
        engine().pollTick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.count("?AF\r") == tick - 2; }, Wait))
            << "tick " << tick;
    }
    EXPECT_FALSE(spyHas(faults, qint16(2)));
    EXPECT_TRUE(server->state().RigSerialOn);
    EXPECT_FALSE(rigLog().contains(QStringLiteral("TenTec Orion is not responding")));
}

// Bytes a silent Orion sends late, still unread when the poll asks again,
// are dropped with the question asked again: the answer reads alone.
TEST_F(CatEndToEnd, ALateOrionFragmentIsDroppedWhenTheQuestionIsAskedAgain)
{
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    QByteArray received;
    ASSERT_NO_FATAL_FAILURE(startSilentOrion(received));
    far.write("@AF1403");
    ASSERT_TRUE(far.waitForBytesWritten(Wait));
    // Waits without the event loop, so the fragment stays in the port.
    const int rigFd = int(server->hiddenWindow().rigPort.handle());
    QElapsedTimer waited;
    waited.start();
    int unread = 0;
    while (unread < 7 && waited.elapsed() < Wait)
        ASSERT_EQ(ioctl(rigFd, FIONREAD, &unread), 0);
    ASSERT_EQ(unread, 7);

    engine().pollTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count("?AF\r") == 2; }, Wait));
    far.write("@AF14250000\r");
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1425000); }, Wait));
    EXPECT_FALSE(spyHas(frequencies, 140));
}

// A rig port another program holds is reported as such, and nothing is sent.
TEST_F(CatEndToEnd, ARigPortHeldElsewhereIsReportedInUse)
{
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    QSerialPort holder;
    holder.setPortName(pty->rigEnd());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    QSignalSpy afterInit(server.get(), &clsTavrix::RigStatusAfterInit);
    server->setPortNo(pty->rigEnd());
    server->setPortParams(QStringLiteral("9600,N,8,2"));
    server->RigInit(2, QStringLiteral("TS-2000"));
    EXPECT_TRUE(rigLog().contains(pty->rigEnd() +
                                  QStringLiteral(" is reported to be in use or not available.")))
        << rigLog().toStdString();
    EXPECT_FALSE(rigLog().contains(QStringLiteral("XRigPort open error: ")));
    ASSERT_FALSE(afterInit.isEmpty());
    EXPECT_EQ(afterInit.last().at(0).toBool(), false);
}

// A settings text the port cannot take does not make the port look held by
// another program: the port opens and the radio is started.
TEST_F(CatEndToEnd, ASettingsTextThePortCannotTakeStillStartsTheRadio)
{
    const auto rigLog = [this] { return QString::fromLatin1(m_folder.readFile("rclog.txt")); };
    for (const char *params : {"9600;N;8;2", "9600,N,8", "fast,N,8,2"}) {
        SCOPED_TRACE(params);
        KenwoodSimulator radio(&far);
        QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
        startRig(2, "TS-2000", params, frequencies);
        EXPECT_FALSE(rigLog().contains(QStringLiteral(" is reported to be in use")))
            << rigLog().toStdString();
        EXPECT_TRUE(radio.received.contains("IF;"));
        server->CloseRig();
    }
}

// The main program connects a network radio's socket before it starts the
// radio; a connection made between those calls still gets the radio started
// and polled as the model chosen.
TEST_F(CatEndToEnd, ANetworkRadioConnectedBeforeItsStartIsStartedAsTheChosenModel)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    std::unique_ptr<KenwoodSimulator> radio;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        radio = std::make_unique<KenwoodSimulator>(listener.nextPendingConnection());
    });
    QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
    server->InitRadioSocket(listener.serverPort(), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine().rigSocketConnected(); }, Wait));
    ASSERT_EQ(server->RigInit(2, QStringLiteral("TS-2000")), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHas(frequencies, 1402500); }, Wait));
}

// The S-meter reading of a poll reaches the client in the family's scale:
// the Elecraft's 0..15, the Kenwood's 0..30, both raised as 0..250.
TEST_F(CatEndToEnd, TheSMeterReadingIsRaisedInTheFamilysScale)
{
    for (const auto &[model, maker, expected] :
         {std::tuple{"K3", 4, 200}, std::tuple{"TS-570", 2, 100}}) {
        SCOPED_TRACE(model);
        KenwoodSimulator radio(&far);
        radio.sMeter = 12;
        QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
        QSignalSpy signal(server.get(), &clsTavrix::RigSignalStrength);
        server->SetSignalMeterOn(true);
        startRig(qint16(maker), model, "38400,N,8,1", frequencies);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !signal.isEmpty(); }, Wait));
        EXPECT_EQ(signal.first().at(0).toInt(), expected);
        EXPECT_TRUE(radio.received.contains("SM;"));
        server->CloseRig();
    }
}

// A receive asked for right before the rig is closed still reaches the
// radio: the close must not drop bytes the port has not sent yet, or the
// transmitter stays keyed.
TEST_F(CatEndToEnd, AReceiveWrittenJustBeforeTheCloseReachesTheRadio)
{
    const struct
    {
        const char *road;
        std::function<void(clsTavrix &)> close;
    } roads[] = {
        {"CloseRig", [](clsTavrix &s) { s.CloseRig(); }},
        {"ShutDownRig", [](clsTavrix &s) { s.ShutDownRig(); }},
    };
    int line = 0;
    for (const auto &road : roads) {
        freshLine(++line);
        KenwoodSimulator radio(&far);
        QSignalSpy frequencies(server.get(), &clsTavrix::NewFrequency);
        startRig(2, "TS-2000", "9600,N,8,2", frequencies);
        server->SetPTT(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.transmitting; }, Wait)) << road.road;
        server->SetPTT(false);
        road.close(*server);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !radio.transmitting; }, Wait)) << road.road;
    }
}
