/*
 * Drives a clsTavrix object directly in the test process and checks its return values, the signals
 * it emits, its state() and the two log files it writes. A fixture gives each test a new server
 * over a scratch folder, and a second fixture adds a pseudo-terminal pair so that RigInit can open
 * a port with a readable far end. The port name, port settings and radio address go in before
 * RigInit, which picks the catalogue row, opens the port and reports through signals. Where no
 * radio is started, a test sets the radio family straight in state() to reach the wanted branch,
 * and requests then stay parked there because no poll takes them.
 */
#include <QFileInfo>
#include <QList>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QTime>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

#include "platform/datafolder.h"
#include "rigserver/cat/tracetext.h"
#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixserver.h"
#include "testsupport/ptypair.h"
#include "testsupport/tempfolder.h"

using namespace tavrix;
using velorin::testing::TempFolder;

namespace {

// Holds a server built afresh for each test, with its logs and its settings path inside a scratch
// folder. The constructor does the set-up, so a derived fixture finds a finished server when its
// own members are built.
class TavrixTest : public ::testing::Test
{
protected:
    TavrixTest()
    {
        // The stale two-line log must exist before the server does: the start-up test expects
        // exactly one line afterwards, which shows that creation replaces the file and does not
        // append to it.
        m_folder.writeFile(QStringLiteral("riglog.txt"), "left from an earlier run\nsecond\n");
        TavrixOptions options;
        options.logFolder = m_folder.path();
        // The settings file is named here but not written. The COM name test writes it after the
        // server exists and expects its entry to count, so reading the settings once at
        // construction would not be enough.
        options.settingsFile = m_folder.file(QStringLiteral("Velorin.ini"));
        server = std::make_unique<clsTavrix>(options);
    }

    QString startLog() const { return QString::fromUtf8(m_folder.readFile("riglog.txt")); }
    QString traceLog() const { return QString::fromUtf8(m_folder.readFile("rclog.txt")); }

    // Declared before the server so that it is destroyed after it; the folder is still there while
    // the server shuts down and may still use its logs.
    TempFolder m_folder;
    std::unique_ptr<clsTavrix> server;
};

TEST_F(TavrixTest, StartUpWritesOneStartLineAndTheTraceHeader)
{
    ASSERT_TRUE(server->created());
    const QStringList lines = startLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Must be an ASSERT, since the next check indexes the first line and would read past an empty
    // list.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Tavrix version 4.10.0 started.")));
    EXPECT_TRUE(traceLog().contains(QStringLiteral(" Tavrix version 4.10.0 ")));
    EXPECT_EQ(server->GetVersion(), QStringLiteral("4.10.0"));
    EXPECT_EQ(server->GetRigSize(), 64);
    EXPECT_EQ(server->GetRotorSize(), 12);
    EXPECT_EQ(server->GetRigNumber(), 0);
    EXPECT_FALSE(server->GetRigHasDualRx());
    EXPECT_EQ(server->hiddenWindow().objectName(), QStringLiteral("RigHiddenWindow"));
    EXPECT_FALSE(server->hiddenWindow().pollTimer.isActive());
}

TEST_F(TavrixTest, TracingFollowsSetDevel)
{
    // Written without any SetDevel call before it, so its presence in the trace shows that tracing
    // is on from creation.
    server->WriteRigLog(QStringLiteral("before devel"));
    EXPECT_EQ(server->SetDevel(false), 1);
    server->WriteRigLog(QStringLiteral("after devel off"));
    EXPECT_TRUE(traceLog().contains(QStringLiteral("before devel")));
    EXPECT_FALSE(traceLog().contains(QStringLiteral("after devel off")));
}

TEST_F(TavrixTest, HousekeepingAndStoreOnlyMembersReturnTheirConstants)
{
    // The name TavrixOK belongs both to a method without arguments and to a signal carrying a
    // bool; qOverload<bool> picks the signal.
    QSignalSpy ok(server.get(), qOverload<bool>(&clsTavrix::TavrixOK));
    EXPECT_EQ(server->TavrixOK(), 0);
    ASSERT_EQ(ok.size(), 1);
    EXPECT_TRUE(ok.at(0).at(0).toBool());
    EXPECT_EQ(server->SetMyCall(QStringLiteral("K1ABC")), 2);
    EXPECT_EQ(server->SetOperatingSystem(2), 0);
    EXPECT_EQ(server->SetWatchDogHandle(1234), 0);
    EXPECT_EQ(server->SetPassword(QStringLiteral("anything")), 1);
    EXPECT_EQ(server->SetMasterSlave(true), 1);
    EXPECT_EQ(server->RemoteTelnetConnect(QStringLiteral("x"), 1), 1);
    EXPECT_EQ(server->ServerTelnetConnect(1), 0);
    EXPECT_EQ(server->SetTestTelnetCommand(QStringLiteral("x")), 1);
    EXPECT_EQ(server->SetRotorPortNumber(2), 1);
    EXPECT_EQ(server->LoadTCP(), 0);
    EXPECT_EQ(server->SetCWisCRW(1), 1);
    for (qint16 rotor : {0, 1, 3, -1})
        EXPECT_EQ(server->xxxGetRotorPosition(rotor), QString());
    // The answer is a variant holding 0 whatever mode was passed; the 2 itself shows up in the
    // state.
    EXPECT_EQ(server->SetSidetoneMode(2).variant().value<qint16>(), 0);
    EXPECT_EQ(server->state().SidetoneMode, 2);
    EXPECT_EQ(server->ListParallelPorts(1), QStringLiteral("LPT1:"));
    EXPECT_EQ(server->ListParallelPorts(2), QString());
    EXPECT_EQ(server->ListSerialPorts(256), QString());
    EXPECT_FALSE(server->PlayWaveLoop(QByteArray()));
}

// The stamp the client reads back is the second the call came in, the
// fraction dropped: late in a second it is not yet the next one.
TEST_F(TavrixTest, TimeOutStampsDropTheFractionOfTheSecond)
{
    // Both members set the same stamp and flag, so one loop body checks them in turn on the same
    // server.
    const struct
    {
        const char *member;
        std::function<void(clsTavrix &)> call;
    } cases[] = {
        {"SetTimeOutMode", [](clsTavrix &s) { EXPECT_EQ(s.SetTimeOutMode(true), 0); }},
        {"SetRigTimeoutTimer", [](clsTavrix &s) { s.SetRigTimeoutTimer(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.member);
        // Clears what the previous round left. No time of day gives -1, so a call that failed to
        // write the stamp could not pass on an old value.
        server->setBTimeoutTimerSet(false);
        server->setITimeoutTimer(-1);
        // Late in a second, where rounding would give the next one.
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                // From 600 ms on, rounding would go up; stopping short of 900 ms leaves about a
                // tenth of a second for the call to finish within the same second. At 12:34:56.700
                // the dropped fraction gives 45296, while rounding would give 45297 and exceed the
                // later reading.
                const int ms = QTime::currentTime().msec();
                return ms >= 600 && ms < 900;
            },
            5000));
        // Integer division drops the milliseconds, 45296700 / 1000 being 45296. Readings on both
        // sides of the call keep the check valid even if a second boundary passes in between.
        const int before = QTime::currentTime().msecsSinceStartOfDay() / 1000;
        c.call(*server);
        const int after = QTime::currentTime().msecsSinceStartOfDay() / 1000;
        const int stamp = server->property("iTimeoutTimer").toInt();
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        EXPECT_TRUE(server->property("bTimeoutTimerSet").toBool());
    }
    // Set by SetTimeOutMode(true) in the first round; the second member must leave it on.
    EXPECT_TRUE(server->property("bTimeoutOn").toBool());
}

TEST_F(TavrixTest, AllowEventsKeepsTheValueSet)
{
    EXPECT_EQ(server->SetAllowEvents(true), 0);
    EXPECT_TRUE(server->state().EventsAllowed);
    EXPECT_TRUE(traceLog().contains(QStringLiteral("Allow Events set to: True")));
    server->SetAllowEvents(false);
    EXPECT_FALSE(server->state().EventsAllowed);
}

TEST_F(TavrixTest, CatalogueMembersAnswerOutOfRangeCallsWithEmptyText)
{
    // The arguments are row, then column, and column 1 holds the model name. Row -1 and column 16
    // fall outside the table and give empty text. QString() compares equal to a null as well as an
    // empty string.
    EXPECT_EQ(server->GetRigData(57, 1), QStringLiteral("Velorin VP"));
    EXPECT_EQ(server->GetRigData(-1, 1), QString());
    EXPECT_EQ(server->GetRigData(1, 16), QString());
    EXPECT_EQ(server->GetRigDefaultBaud(38), QStringLiteral("57600"));
    EXPECT_EQ(server->GetRigDefaultBaud(0), QString());
    // GetRigSize answers 64, so 65 is the first row past the end; row 0 has no default speed
    // either.
    EXPECT_EQ(server->GetRigDefaultBaud(65), QString());
    // There are 12 manufacturers, so 13 is one too many. The two lookups differ here: the model
    // comes back as "none", the manufacturer as empty text.
    EXPECT_EQ(server->GetRigModel(13, 1), QStringLiteral("none"));
    EXPECT_EQ(server->GetRigManufacturer(13), QString());
    EXPECT_EQ(server->GetNumberOfManufacturers(), 12);
    EXPECT_EQ(server->GetIcomNumberModels(), 41);
    EXPECT_EQ(server->GetRemoteNumberModels(), 0);
    // The address is decimal text: 94 is hexadecimal 5E, the form in which it appears in the CI-V
    // frames.
    EXPECT_EQ(server->GetRigDefaultAddress(QStringLiteral("IC7300")), QStringLiteral("94"));
}

TEST_F(TavrixTest, SelectedRadioTakesOnlyTheFiveLetters)
{
    // Case matters for the first letter: "A" selects 1 but "a" selects 2. "D" and "E" both give 4.
    // Unknown, longer or empty text gives 0, and "Z" directly after "E" shows that a bad letter
    // resets the earlier choice instead of keeping it.
    const QList<QPair<QString, int>> cases = {{"B", 2}, {"a", 2},  {"D", 4}, {"E", 4},
                                              {"Z", 0}, {"AB", 0}, {"", 0},  {"A", 1}};
    for (const auto &[letter, number] : cases) {
        // The return value is 1 even for letters that are not accepted, so a caller learns nothing
        // from it; the state tells.
        EXPECT_EQ(server->SetSelectedRigNumber(QDBusVariant(letter)), 1);
        EXPECT_EQ(server->state().SelectedRadioNumber, number) << letter.toStdString();
    }
}

TEST_F(TavrixTest, RemoteRadioSelectionTakesOnlyRadiosAToD)
{
    EXPECT_EQ(server->SetCurrentRig(QStringLiteral("b")), 0);
    EXPECT_EQ(server->SetRemoteOn(true), 0);
    // An accepted and a refused radio both return 0. The refusal can be seen in the trace text.
    EXPECT_EQ(server->SetCurrentRig(QStringLiteral("E")), 0);
    EXPECT_TRUE(traceLog().contains(QStringLiteral("Select radio remote: no radio E")));
    EXPECT_EQ(server->SetRemoteClose(), 0);
    EXPECT_FALSE(server->state().RemoteOn);
}

TEST_F(TavrixTest, HandshakingLevels)
{
    // The first character stands for DTR and the second for RTS. A "0" lowers its line, and a
    // missing character leaves it high: "0" lowers DTR alone, and the empty text keeps both high.
    const QList<std::tuple<QString, bool, bool>> cases = {{"10", true, false}, {"00", false, false},
                                                          {"0", false, true},  {"", true, true},
                                                          {"1", true, true},   {"01", false, true}};
    for (const auto &[text, dtr, rts] : cases) {
        EXPECT_EQ(server->SetRigHandshaking(text), 1);
        EXPECT_EQ(server->state().RigDTRHigh, dtr) << text.toStdString();
        EXPECT_EQ(server->state().RigRTSHigh, rts) << text.toStdString();
    }
}

TEST_F(TavrixTest, RigInitWithoutACatalogueRowFails)
{
    QSignalSpy changed(server.get(), &clsTavrix::RigChanged);
    // One known maker with an unknown model, then two maker numbers outside the range 1 to 12. All
    // of them must end in the same failure, with the array position at 0.
    for (qint16 maker : {2, 99, -3}) {
        EXPECT_EQ(server->RigInit(maker, QStringLiteral("no such rig")), 0) << maker;
        EXPECT_FALSE(server->state().RigSerialOn);
        EXPECT_EQ(server->GetRigArrayPos(), 0);
    }
    // RigChanged is emitted for these failed starts too, once per call, unlike the Ham Radio
    // Deluxe exit tested further down. A client cannot take the signal as proof of a running
    // radio.
    EXPECT_EQ(changed.size(), 3);
    EXPECT_TRUE(
        traceLog().contains(QStringLiteral("Error: Rig not found in list of supported rigs.")));
}

TEST_F(TavrixTest, KeypadAndProgramLinkRigsStartWithoutAPort)
{
    EXPECT_EQ(server->RigInit(12, QStringLiteral("fldigi")), 1);
    EXPECT_EQ(server->GetRigNumber(), 28);
    // Polling runs although no serial port is open, so an active poll timer must not be read as an
    // open port.
    EXPECT_TRUE(server->hiddenWindow().pollTimer.isActive());
    EXPECT_EQ(server->hiddenWindow().pollTimer.interval(), 400);
    EXPECT_FALSE(server->hiddenWindow().rigPort.isOpen());
    server->CloseRig();
    EXPECT_FALSE(server->hiddenWindow().pollTimer.isActive());
    // Ham Radio Deluxe is not there: the error exit, no RigChanged.
    QSignalSpy changed(server.get(), &clsTavrix::RigChanged);
    EXPECT_EQ(server->RigInit(8, QStringLiteral("Ham Radio Deluxe")), 0);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_FALSE(server->bTimeoutTimerSet());
    // The Ten-Tec bridge needs its folder.
    EXPECT_EQ(server->RigInit(6, QStringLiteral("Pegasus")), 0);
    server->SetTenTecControlPath(m_folder.path());
    EXPECT_EQ(server->RigInit(6, QStringLiteral("Pegasus")), 1);
}

// Adds the pseudo-terminal pair to the fixture. The base is built first, so the scratch folder
// exists when the pair is made in it; on the way out the pair goes before the server does.
class TavrixPortTest : public TavrixTest
{
protected:
    TavrixPortTest() : pty(m_folder.path()) {}
    // An IC-7300 at CI-V address 5E on the pair.
    void startIcom()
    {
        // A fatal assertion leaves just this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE; without that a test would run on with no radio started.
        ASSERT_TRUE(pty.ready());
        server->setPortNo(pty.rigEnd());
        // Decimal 94 is hexadecimal 5E. It has to be set before RigInit, which builds the CI-V
        // frames from it.
        server->SetRigAddress(94);
        ASSERT_EQ(server->RigInit(3, QStringLiteral("IC7300")), 1);
    }
    velorin::testing::PtyPair pty;
};

TEST_F(TavrixPortTest, RigInitOpensThePortAndTheRigAnswersOnTheFarEnd)
{
    ASSERT_TRUE(pty.ready());
    // The spy must exist before RigInit, because the signal is emitted during that call; its count
    // is checked below without running an event loop.
    QSignalSpy afterInit(server.get(), &clsTavrix::RigStatusAfterInit);
    server->setPortNo(pty.rigEnd());
    server->setPortParams(QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(server->RigInit(4, QStringLiteral("K3 Dual Rx")), 1);
    EXPECT_TRUE(server->hiddenWindow().rigPort.isOpen());
    EXPECT_EQ(server->hiddenWindow().rigPort.baudRate(), 9600);
    EXPECT_TRUE(server->state().RigSerialOn);
    ASSERT_EQ(afterInit.size(), 1);
    EXPECT_TRUE(afterInit.at(0).at(0).toBool());
    // GetRigNumber answers the family, here 8, not the catalogue row, which is 45 for this model
    // and comes from GetRigArrayPos.
    EXPECT_EQ(server->GetRigNumber(), 8);
    EXPECT_TRUE(server->GetRigHasDualRx());
    EXPECT_EQ(server->GetRigCWUSB(), QStringLiteral("S"));
    // The meter tick feeds only the Orlimb link, which this server has not.
    EXPECT_FALSE(server->state().OrlimbLinkOpen);
    EXPECT_FALSE(server->hiddenWindow().meterTimer.isActive());

    // Bytes cross the pair: the start-up commands, then ours.
    QSerialPort far;
    far.setPortName(pty.farEnd());
    ASSERT_TRUE(far.open(QIODevice::ReadWrite));
    server->hiddenWindow().rigPort.write("IF;");
    // QSerialPort buffers its writes and no event loop runs here, so this wait is what pushes the
    // bytes out.
    server->hiddenWindow().rigPort.waitForBytesWritten(1000);
    QByteArray got;
    // Bytes may arrive in several pieces, so they are gathered until our own command closes the
    // text. Two seconds without data end the loop, and the comparison below then fails instead of
    // hanging.
    while (!got.endsWith("IF;") && far.waitForReadyRead(2000))
        got += far.readAll();
    EXPECT_EQ(got, QByteArray("AI0;MD;K31;IF;"));

    EXPECT_EQ(server->CloseRig(), 0);
    EXPECT_FALSE(server->hiddenWindow().rigPort.isOpen());
    EXPECT_FALSE(server->state().RigSerialOn);
    // Closing a radio that is already closed is harmless and gives the same answer.
    EXPECT_EQ(server->CloseRig(), 0);
}

// The single-receiver K3 shares the family of the dual one but not its second
// receiver; starts and lookups leave every cell as the server was created.
TEST_F(TavrixPortTest, StartsAndLookupsLeaveTheCatalogueAsCreated)
{
    ASSERT_TRUE(pty.ready());
    server->setPortNo(pty.rigEnd());
    // Row and family are separate numbers: the two K3 models sit in rows 45 and 56 but share
    // family 8, so the second receiver has to be decided by the row.
    const struct
    {
        qint16 maker;
        const char *model;
        qint16 row;
        qint16 family;
        bool dualRx;
    } starts[] = {{4, "K3 Dual Rx", 45, 8, true},
                  {4, "K3", 56, 8, false},
                  {2, "TS-2000", 13, 9, false},
                  {3, "IC7800", 33, 10, true}};
    for (const auto &start : starts) {
        SCOPED_TRACE(start.model);
        ASSERT_EQ(server->RigInit(start.maker, QString::fromLatin1(start.model)), 1);
        EXPECT_EQ(server->GetRigArrayPos(), start.row);
        EXPECT_EQ(server->GetRigNumber(), start.family);
        EXPECT_EQ(server->GetRigHasDualRx(), start.dualRx);
        // A lookup of another model in the middle of each round, so that any write it made to the
        // table would show in the comparison at the end.
        EXPECT_EQ(server->GetRigArrayPosBeforeInit(3, QStringLiteral("IC706")), 10);
        EXPECT_EQ(server->CloseRig(), 0);
    }
    // A newly built table is the reference. Both loops include their upper bound as well as row
    // and column 0, so the edge cells are compared too.
    const RigTable created;
    for (qint16 row = 0; row <= RigSize; ++row)
        for (qint16 column = 0; column <= RigColumns; ++column)
            ASSERT_EQ(server->GetRigData(row, column), created.cell(row, column))
                << row << "/" << column;
}

TEST_F(TavrixPortTest, AComNameReachesItsConfiguredDevice)
{
    ASSERT_TRUE(pty.ready());
    // The key is lower case while callers ask for "COM7"; the lookup has to match the two.
    m_folder.writeFile(QStringLiteral("Velorin.ini"),
                       ("[Ports]\ncom7=" + pty.rigEnd() + "\n").toUtf8());
    EXPECT_EQ(server->ListSerialPorts(7), QStringLiteral("COM7:"));
    EXPECT_FALSE(server->GetIsPortUsed(QStringLiteral("COM7")));
    server->setPortNo(QStringLiteral("COM7"));
    // Empty settings text: the catalogue's defaults, 4800,N,8,2 for the FT1000mp.
    EXPECT_EQ(server->RigInit(1, QStringLiteral("FT1000mp")), 1);
    EXPECT_EQ(server->hiddenWindow().rigPort.baudRate(), 4800);
    EXPECT_EQ(server->hiddenWindow().rigPort.stopBits(), QSerialPort::TwoStop);
    EXPECT_TRUE(server->GetIsPortUsed(QStringLiteral("COM7")));
    // Answers -1 when it closed the port and 0 when there was nothing left to close.
    EXPECT_EQ(server->SetCloseRigPort(QStringLiteral("COM7")), -1);
    EXPECT_EQ(server->SetCloseRigPort(QStringLiteral("COM7")), 0);
}

// The Express Setup's test hands over the port as its list names it, with
// the closing ":" of a Windows device name.
TEST_F(TavrixPortTest, APortNamedAsTheListNamesItOpens)
{
    ASSERT_TRUE(pty.ready());
    server->setPortNo(pty.rigEnd() + QLatin1Char(':'));
    server->setPortParams(QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(server->RigInit(2, QStringLiteral("TS-2000")), 1);
    EXPECT_TRUE(server->hiddenWindow().rigPort.isOpen());
    // The closing colon must be gone from the name the port was opened with, as no such device
    // exists on the pair.
    EXPECT_EQ(server->hiddenWindow().rigPort.portName(), pty.rigEnd());
    EXPECT_EQ(server->CloseRig(), 0);
}

TEST_F(TavrixTest, APortThatCannotBeOpenedIsAFailure)
{
    const QStringList names = {m_folder.file(QStringLiteral("no-such-device")),
                               QStringLiteral("COM250"), QStringLiteral("../../etc/passwd")};
    for (const QString &name : names) {
        // Made anew in each round, so the count of one belongs to this port name alone. A failed
        // start still reports, with false.
        QSignalSpy afterInit(server.get(), &clsTavrix::RigStatusAfterInit);
        server->setPortNo(name);
        EXPECT_EQ(server->RigInit(2, QStringLiteral("TS-2000")), 0) << name.toStdString();
        EXPECT_FALSE(server->state().RigSerialOn);
        ASSERT_EQ(afterInit.size(), 1);
        EXPECT_FALSE(afterInit.at(0).at(0).toBool());
        // A name that cannot be opened counts as used as well, so true does not mean that this
        // server holds the port.
        EXPECT_TRUE(server->GetIsPortUsed(name));
    }
    // A settings text that is not one fails the same way.
    server->setPortNo(m_folder.file(QStringLiteral("Velorin.ini")));
    server->setPortParams(QStringLiteral("fast,please"));
    EXPECT_EQ(server->RigInit(2, QStringLiteral("TS-2000")), 0);
    // The server keeps serving.
    EXPECT_EQ(server->GetRigData(13, 1), QStringLiteral("TS-2000"));
}

TEST_F(TavrixPortTest, ModelLookupLeavesTheRunningRigAlone)
{
    ASSERT_NO_FATAL_FAILURE(startIcom());
    EXPECT_EQ(formatHexBytes(server->state().CIVPreamble), QStringLiteral("FE|FE|5E|E0|"));
    ASSERT_EQ(server->GetRigNumber(), 7);
    // A configuration window looks up other models while the rig runs.
    EXPECT_EQ(server->GetRigArrayPosBeforeInit(2, QStringLiteral("TS-2000")), 13);
    // Neither lookup may touch the running radio: family 7, row 63 and the address are checked
    // right after, and a poll working with another model's family would talk to the radio in the
    // wrong way.
    EXPECT_EQ(server->GetRigArrayPosBeforeInit(6, QStringLiteral("Omni VI+")), 42);
    EXPECT_EQ(server->GetRigNumber(), 7);
    EXPECT_EQ(server->GetRigArrayPos(), 63);
    EXPECT_EQ(server->GetRigAddress(), QStringLiteral("5E"));
    EXPECT_EQ(formatHexBytes(server->state().CIVReplyOK), QStringLiteral("FE|FE|E0|5E|FB|FD|"));
    // The next start applies the lookup: a Kenwood clears the address, the
    // frames stay.
    server->CloseRig();
    ASSERT_EQ(server->RigInit(2, QStringLiteral("TS-2000")), 1);
    EXPECT_EQ(server->GetRigNumber(), 9);
    EXPECT_EQ(server->GetRigAddress(), QStringLiteral("0"));
    EXPECT_EQ(formatHexBytes(server->state().CIVPreamble), QStringLiteral("FE|FE|5E|E0|"));
    // A re-initialisation keeps the rig.
    ASSERT_EQ(server->RigInit(1000, QStringLiteral("0")), 1);
    EXPECT_EQ(server->GetRigArrayPos(), 13);
}

// A radio whose address was changed gets all three frames of the new one
// when it is started again.
TEST_F(TavrixPortTest, TheNextStartFramesTheChangedIcomAddress)
{
    ASSERT_NO_FATAL_FAILURE(startIcom());
    EXPECT_EQ(formatHexBytes(server->state().CIVReplyNG), QStringLiteral("FE|FE|E0|5E|FA|FD|"));
    // Decimal 112 is hexadecimal 70. The address is the third byte in the preamble but the fourth
    // in the two replies, where E0 comes before it, so all three frames are compared.
    server->SetRigAddress(112);
    ASSERT_EQ(server->RigInit(1000, QStringLiteral("0")), 1);
    EXPECT_EQ(formatHexBytes(server->state().CIVPreamble), QStringLiteral("FE|FE|70|E0|"));
    EXPECT_EQ(formatHexBytes(server->state().CIVReplyOK), QStringLiteral("FE|FE|E0|70|FB|FD|"));
    EXPECT_EQ(formatHexBytes(server->state().CIVReplyNG), QStringLiteral("FE|FE|E0|70|FA|FD|"));
}

// Radios that are ready without an answer tell the client so in their
// family's order; the port's opening comes first.
TEST_F(TavrixPortTest, RadiosReadyAtOnceReportInTheirFamilysOrder)
{
    ASSERT_TRUE(pty.ready());
    // One list fed by three signals keeps the order between them, which separate spies would lose.
    // The lambdas run directly at each emission.
    QStringList events;
    QObject::connect(server.get(), &clsTavrix::RigStatus,
                     [&](const QString &s) { events << QStringLiteral("status ") + s; });
    QObject::connect(server.get(), &clsTavrix::RigStatusAfterInit, [&](bool ok) {
        events << (ok ? QStringLiteral("ready") : QStringLiteral("not ready"));
    });
    QObject::connect(server.get(), &clsTavrix::RigFault,
                     [&](qint16 v) { events << QStringLiteral("fault %1").arg(v); });
    // The first "ready" comes from opening the port, the second from the family's own report.
    const QStringList statusFirst{"ready", "status 0", "ready", "fault 0"};
    const struct
    {
        qint16 maker;
        const char *model;
        QStringList events;
    } rigs[] = {
        {1, "FT747GX", {"ready", "fault 0", "ready"}},
        {1, "FT757GX, II", {"ready", "fault 0", "ready"}},
        {1, "FT100D", {"ready", "fault 0", "status 0", "ready"}},
        {1, "FT817/57/97", statusFirst},
        {3, "IC751", statusFirst},
        {7, "DX-77", statusFirst},
    };
    server->setPortNo(pty.rigEnd());
    for (const auto &r : rigs) {
        SCOPED_TRACE(r.model);
        events.clear();
        ASSERT_EQ(server->RigInit(r.maker, QString::fromLatin1(r.model)), 1);
        // Some reports may come after RigInit has returned, so the event loop runs until enough
        // are there. The whole list is then compared, so a surplus or misplaced report fails as
        // well.
        EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() >= r.events.size(); }, 5000));
        EXPECT_EQ(events, r.events);
        EXPECT_TRUE(server->hiddenWindow().pollTimer.isActive());
        server->CloseRig();
    }
}

TEST_F(TavrixTest, SetFreqEchoesAndParksTheFrequency)
{
    QSignalSpy frequency(server.get(), &clsTavrix::NewFrequency);
    // Zero and negative frequencies are refused with 0 and are not echoed to the client.
    EXPECT_EQ(server->SetFreq(0), 0);
    EXPECT_EQ(frequency.size(), 0);
    EXPECT_EQ(server->SetFreq(-5), 0);
    EXPECT_EQ(server->SetSplitFreq(-5, false, false), 0);
    EXPECT_EQ(server->state().SplitSetCount, 0);
    EXPECT_EQ(frequency.size(), 0);
    EXPECT_EQ(server->SetFreq(1402500), 1);
    ASSERT_EQ(frequency.size(), 1);
    EXPECT_EQ(frequency.at(0).at(0).toInt(), 1402500);
    EXPECT_EQ(server->state().PendingFrequency, 1402500);

    // With a family that polls, the transmit offset is added to what is parked.
    server->state().RigFamily = 6;
    // A tenth of each offset is applied, and to different values. The echo gets 600 / 10: 1402500
    // + 60 = 1402560. The parked value gets -15 / 10: 1402498.5, held as 1402498.
    EXPECT_EQ(server->SetFreqTXOffset(-15), 1);
    EXPECT_EQ(server->SetFreqOffset(600), 1);
    frequency.clear();
    EXPECT_EQ(server->SetFreq(1402500), 1);
    ASSERT_EQ(frequency.size(), 1);
    EXPECT_EQ(frequency.at(0).at(0).toInt(), 1402560);
    EXPECT_EQ(server->state().PendingFrequency, 1402498);
    // At the top of the frequency range the reported frequency holds the
    // top and nothing beyond it is parked for the radio, never a frequency
    // wrapped below zero.
    constexpr qint32 top = std::numeric_limits<qint32>::max();
    EXPECT_EQ(server->SetFreqTXOffset(600), 1);
    frequency.clear();
    // Both sums pass the 32-bit limit: top - 10 + 60 would be 50 too high. The echo stops at the
    // top, and the 1402498 parked before gives way to 0, which stands for nothing to send.
    EXPECT_EQ(server->SetFreq(top - 10), 1);
    ASSERT_EQ(frequency.size(), 1);
    EXPECT_EQ(frequency.at(0).at(0).toInt(), top);
    EXPECT_EQ(server->state().PendingFrequency, 0);
    EXPECT_EQ(server->SetFreqOffset(0), 0);
}

TEST_F(TavrixTest, ReadsThatDifferFromACommandedFrequencyAreDropped)
{
    QSignalSpy frequency(server.get(), &clsTavrix::NewFrequency);
    server->state().CommandedFrequency = 700000;
    // The first read that differs from the commanded 700000 is swallowed. The next two pass and
    // each gives a signal although the value is the same, so a radio that never took the command
    // is not muted for good.
    server->ReportFrequency(1402500);
    EXPECT_EQ(frequency.size(), 0);
    server->ReportFrequency(1402500);
    server->ReportFrequency(1402500);
    EXPECT_EQ(frequency.size(), 2);
}

TEST_F(TavrixTest, ModeRequests)
{
    QSignalSpy mode(server.get(), &clsTavrix::RigMode);
    QSignalSpy pitch(server.get(), &clsTavrix::NewCWPitch);
    // Without a rig the mode is reported back at once.
    EXPECT_EQ(server->SetMode(QStringLiteral("USB")), 1);
    ASSERT_EQ(mode.size(), 1);
    EXPECT_EQ(mode.at(0).at(0).toString(), QStringLiteral("USB"));
    // Reporting the mode the client already has gives no second signal.
    server->ReportRigMode(QStringLiteral("USB"));
    EXPECT_EQ(mode.size(), 1);

    server->state().RigFamily = 9;
    // With this switch at 1 a request for "cw" is sent as "cwr" on family 9, and it waits as
    // pending for the poll.
    server->SetCWisCRW(1);
    server->SetMode(QStringLiteral("cw"));
    EXPECT_EQ(server->state().ModeToSend, QStringLiteral("cwr"));
    EXPECT_TRUE(server->state().ModePending);
    ASSERT_EQ(pitch.size(), 1);
    EXPECT_EQ(pitch.at(0).at(0).toInt(), 100);

    server->state().RigFamily = 5;
    // No poll runs here to take the earlier request, so the flag is cleared by hand; otherwise the
    // check below would see the old one.
    server->state().ModePending = false;
    server->SetMode(QStringLiteral("LSB"));
    EXPECT_FALSE(server->state().ModePending);
    EXPECT_EQ(server->state().ModeToSend, QStringLiteral("lsb"));
    EXPECT_EQ(server->state().CurrentModeText, QStringLiteral("CWR"));

    server->state().RigFamily = 28;
    mode.clear();
    server->GetMode();
    ASSERT_EQ(mode.size(), 1);
}

TEST_F(TavrixTest, SplitAndReceiverRequestsWaitForThePoll)
{
    QSignalSpy split(server.get(), &clsTavrix::NewSplitFrequency);
    server->state().RigFamily = 9;
    EXPECT_EQ(server->SetSplitFreq(0, false, false), 0);
    EXPECT_EQ(split.size(), 0);
    EXPECT_EQ(server->SetSplitFreq(1403000, true, false), 0);
    // The client hears of the split frequency at once, while the value for the radio stays parked
    // in the state.
    EXPECT_EQ(split.size(), 1);
    EXPECT_EQ(server->state().SplitSetCount, 2);
    EXPECT_EQ(server->state().SplitFrequencyToSet, 1403000);
    EXPECT_EQ(server->EndSplitFreq(), 1);
    EXPECT_TRUE(server->state().EndSplitPending);
    EXPECT_EQ(server->SetSplit(QStringLiteral("B")), 0);
    EXPECT_TRUE(server->state().SplitVFOPending);
    // Only "ON" among these gives 2; empty and unknown text both count as 1.
    for (const auto &[text, request] : QList<QPair<QString, int>>{{"ON", 2}, {"", 1}, {"x", 1}}) {
        server->SetRxDual(text);
        EXPECT_EQ(server->state().DualRxRequest, request);
    }
    EXPECT_EQ(server->CopyAtoB(), 0);
    EXPECT_EQ(server->state().CopyAtoBPending, 0);
    server->state().RigFamily = 21;
    server->CopyAtoB();
    EXPECT_EQ(server->state().CopyAtoBPending, 1);
    EXPECT_FALSE(server->RigComm(false).variant().toBool());
    EXPECT_FALSE(server->state().RigSerialOn);
}

TEST_F(TavrixTest, TransmitAndCwSettings)
{
    EXPECT_EQ(server->SetPTTCustom(QStringLiteral("TX1;")), 0);
    EXPECT_EQ(server->SetPTT(true), 1);
    EXPECT_EQ(server->state().PTTRequest, 2);
    EXPECT_EQ(server->state().PTTPending, 1);
    EXPECT_EQ(server->PTTOff(), 0);
    EXPECT_EQ(server->SetCWLine(QStringLiteral("DTR")), 0);
    EXPECT_EQ(server->state().CWLine, QStringLiteral("DTR"));
    EXPECT_EQ(server->SetCWSideband(QStringLiteral("USB")), 0);
    EXPECT_EQ(server->state().CWSideband, QStringLiteral("usb"));
    // An interval of 3 is refused and leaves 0 in place; 4 is the smallest value tried that is
    // taken.
    server->SetCWInterval(3);
    EXPECT_EQ(server->state().CWInterval, 0);
    server->SetCWInterval(4);
    EXPECT_EQ(server->state().CWInterval, 4);
    EXPECT_TRUE(server->state().CWIntervalPending);
    // A WinKeyer whose port is closed stores nothing.
    server->state().KeyerKind = 1;
    server->SetCWInterval(60);
    // Still the 4 from the earlier call, as the 60 was dropped.
    EXPECT_EQ(server->state().NewCWInterval, 4);
    // The suite's own rig keys through CAT.
    server->state().CurrentRigPos = 57;
    server->SetCWInterval(70);
    EXPECT_EQ(server->state().KeyerKind, 2);
    EXPECT_EQ(server->state().NewCWInterval, 70);
    // The codes fit (hz - 300) / 3 with the fraction dropped: 750 gives 150, 300 gives 0, and 200
    // gives -33.3, reported as -33. Pitches below 300 therefore go out as negative codes.
    for (const auto &[hz, code] : QList<QPair<int, int>>{{750, 150}, {300, 0}, {200, -33}}) {
        server->SetPassiveCWPitch(qint16(hz));
        QSignalSpy pitch(server.get(), &clsTavrix::NewCWPitch);
        // The return value is 0 throughout; the pitch travels in the signal, caught by a spy made
        // anew for each value.
        EXPECT_EQ(server->GetCWPitch(), 0);
        EXPECT_EQ(pitch.at(0).at(0).toInt(), code);
    }
}

TEST_F(TavrixTest, ShutDownTwiceAndSmartSdrSwitchesStayOff)
{
    server->ShutDownRig();
    server->ShutDownRig();
    EXPECT_FALSE(server->state().ReceiveEnabled);
    // Answers 1 as if accepted, yet the transmit-only flag below stays false.
    EXPECT_EQ(server->SmartSDRUseTX(true), 1);
    EXPECT_FALSE(server->SmartSDRUsingSliceB());
    EXPECT_FALSE(server->state().bSetFreqFromTXOnly);
}

TEST(TavrixLogs, LogFolderRule)
{
    TempFolder docs;
    // Whether or not the folder exists yet: never the program's folder.
    const QString logs = docs.path() + QStringLiteral("/Quorvane/Velorin/Logs");
    // The first call creates the folder and the second finds it; both must give the same path.
    EXPECT_EQ(velorin::platform::SuiteLogFolder(docs.path()), logs);
    EXPECT_TRUE(QFileInfo(logs).isDir()) << "made when missing";
    EXPECT_EQ(velorin::platform::SuiteLogFolder(docs.path()), logs);
    // Seconds since midnight with two decimals: 12:34:56.13 is 45296.13.
    EXPECT_EQ(traceSecondsText(45296.13), QStringLiteral("45296.13"));
}

} // namespace
