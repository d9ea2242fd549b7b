/*
 * Checks rotor control at two levels: plain functions that turn names, headings and replies into
 * bytes, text and degrees, and a whole server driven through its public calls. In the serial tests
 * the server opens one end of a pty, f.pty.rigEnd(), while the test or a simulator reads and
 * writes the other end, f.far. Results are seen through signal spies, the simulator's azimuth and
 * received bytes, and the text of rclog.txt. Calls act on the port number selected last, so
 * SetRotorPortNumber comes before an opening or a command for that port. Bytes, datagrams and
 * answers arrive through the event loop, so checks on them wait with a time limit, while checks
 * placed directly after a call need its effect to be immediate.
 */
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <algorithm>

#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixserver.h"
#include "rigserver/links/stationlinks.h"
#include "rigserver/rotor/rotorprotocol.h"
#include "rigserver/tests/ptyserverfixture.h"
#include "rigserver/tests/radiosimulators.h"
#include "testsupport/ptypair.h"
#include "testsupport/tempfolder.h"

using namespace tavrix;
using namespace tavrix::rotor;
using velorin::testing::TempFolder;

TEST(RotorProtocol, Catalogue)
{
    // 1 and 12 have names; 0 and 13, just outside them, must give an empty string rather than a
    // neighbour's name or a read past the names.
    EXPECT_EQ(rotorModelName(1), QStringLiteral("Rotor-EZ"));
    EXPECT_EQ(rotorModelName(12), QStringLiteral("PstRotator3"));
    EXPECT_TRUE(rotorModelName(0).isEmpty());
    EXPECT_TRUE(rotorModelName(13).isEmpty());
    // Several names may share one protocol, as ROTOR-EZ and Green Heron share 1. Letter case is
    // ignored, so "yaesu 'a'" gives 3, but a blank before or after the name is not trimmed and
    // makes it unknown, which is 0.
    const struct
    {
        const char *name;
        int protocol;
    } names[] = {{"ROTOR-EZ", 1},  {"Green Heron", 1}, {"HyGain DCU-1", 6}, {"PstRotator2", 8},
                 {"Yaesu 'B'", 9}, {"yaesu 'a'", 3},   {"M2", 2},           {"Heath", 4},
                 {"ARSWIN", 5},    {"Prosistel", 7},   {" Heath", 0},       {"Heath ", 0},
                 {"", 0},          {"Unknown", 0}};
    for (const auto &n : names)
        EXPECT_EQ(rotorProtocolForName(QLatin1String(n.name)), n.protocol) << n.name;
}

TEST(RotorProtocol, CommandBytes)
{
    using L = QList<QByteArray>;
    // goTo is a list because one heading can take several commands in a fixed order: protocol 1
    // sends the bearing and then "AM1;", and protocol 2 with m2New false sends "A\r" before the
    // number. The list is empty for 8, whose heading is built by pstRotatorAzimuth instead, and
    // for the unknown protocol 0.
    const struct
    {
        int protocol;
        int azimuth;
        bool m2New;
        L goTo;
        // Literals that begin with \x02 are split in two because a hex escape swallows each hex
        // digit after it: written in one piece, the A that follows would become part of the escape
        // and not a letter of the command.
        QByteArray stop;
    } cases[] = {
        {1, 180, false, {"AP1180;", "AM1;"}, ";\r"},
        {2, 7, false, {"A\r", "007\r"}, "S\r"},
        {2, 7, true, {"A007\r"}, "S\r"},
        {3, 45, false, {"M045\r"}, "S\r"},
        {9, 359, false, {"M359\r"}, "S\r"},
        {4, 90, false, {"090\r"}, "S\r"},
        {6, 90, false, {";AP1090;", "AM1;"}, "AS1;"},
        {7,
         5,
         false,
         {"\x02"
          "AG005\r"},
         "\x02"
         "AG977\r"},
        {8, 90, false, {}, "<PST><STOP>1</STOP></PST>"},
        {0, 90, false, {}, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(rotorGoToCommands(c.protocol, c.azimuth, c.m2New), c.goTo) << c.protocol;
        EXPECT_EQ(rotorStopCommand(c.protocol), c.stop) << c.protocol;
    }
    // The trace depends on the count that the write returned, not on the whole command having gone
    // out: Heath with 1 character of 4 still reads as written, while 0 and -1 give the fault text
    // with that count in it. Protocols 1 and 6 yield an empty text even when all 4 characters were
    // written.
    const struct
    {
        int protocol;
        const char *command;
        qint64 written;
        const char *trace;
    } traces[] = {{2, "A045\r", 5, "A045 azimuth written to M2 rotor."},
                  {2, "045\r", 0, "0 characters written to M2 (fault)."},
                  {3, "M045\r", 5, "045 azimuth written to Yaesu rotor."},
                  {9, "M045\r", -1, "-1 characters written to Yaesu (fault)."},
                  {4, "045\r", 1, "045 azimuth written to Heath rotor."},
                  {7,
                   "\x02"
                   "AG045\r",
                   7, "045 azimuth written to Prosistel rotor."},
                  {1, "AM1;", 4, ""},
                  {6, "AM1;", 4, ""}};
    for (const auto &t : traces)
        EXPECT_EQ(
            goToTraceText(t.protocol, QLatin1String(t.command), QStringLiteral("045"), t.written),
            QLatin1String(t.trace))
            << t.protocol;
    // The text has three characters even for a value outside the circle: 1000 gives "000". It is
    // not wrapped to 280 here; SetRotorAzimuth does that, as the datagram test shows.
    EXPECT_EQ(azimuthText(5), QStringLiteral("005"));
    EXPECT_EQ(azimuthText(1000), QStringLiteral("000"));
    EXPECT_EQ(pstRotatorAzimuth(90), QByteArray("<PST><AZIMUTH>090</AZIMUTH></PST>"));
    // True asks for a clockwise turn, "R", and false for the other way, "L". A protocol without
    // such a command gives no bytes, as 1 does.
    EXPECT_EQ(rotorTurnCommand(9, true), QByteArray("R\r"));
    EXPECT_EQ(rotorTurnCommand(3, false), QByteArray("L\r"));
    EXPECT_TRUE(rotorTurnCommand(1, true).isEmpty());

    // The M2 query depends on the flag that decoding sets: a bare carriage return for the early
    // form and "?" for the new one. Protocols 5, 6 and 8 have no query, and an empty array says
    // so.
    const struct
    {
        int protocol;
        bool m2New;
        QByteArray query;
    } queries[] = {{1, false, "AI1;"},
                   {2, false, "\r"},
                   {2, true, "?\r"},
                   {3, false, "C\r"},
                   {9, false, "C\r"},
                   {4, false, "b\r"},
                   {7, false,
                    "\x02"
                    "A?\r"},
                   {5, false, {}},
                   {6, false, {}},
                   {8, false, {}}};
    for (const auto &q : queries)
        EXPECT_EQ(rotorPositionQuery(q.protocol, q.m2New), q.query) << q.protocol;
}

TEST(RotorProtocol, ReplyDecoding)
{
    // text is the bearing cut out of the reply and degrees is the whole number made from that
    // text. Halves go to the even neighbour, so 245.5 becomes 246 but 244.5 becomes 244, and 360
    // folds to 0. Protocols 3 and 9 cut "+0123" differently, to "123" and "0123", yet both mean
    // 123 degrees. A Prosistel reply that carries no azimuth gives an empty text, so an
    // acknowledgement such as "A,G,R" is not taken for a heading.
    const struct
    {
        int protocol;
        const char *reply;
        const char *text;
        int degrees;
        bool m2New;
    } cases[] = {
        {1, ";123", "123", 123, false},
        {1, "123;45", "123", 123, false},
        {2, "A P= 245.5 S=9", "245.5", 246, false},
        {2, "A=245.5 S=9", "245", 245, true},
        {2, "", "", 0, false},
        {3, "+0123", "123", 123, false},
        {9, "+0123", "0123", 123, false},
        {9, "AZ=123", "123", 123, false},
        {3, "AZ=271\r\n", "271", 271, false},
        {4, "360", "360", 0, false},
        {4, "244.5", "244.5", 244, false},
        {6, "garbage", "garbage", 0, false},
        // No whole number in these: bearing 0 without undefined conversion.
        {4, "nan", "nan", 0, false},
        {4, "-inf", "-inf", 0, false},
        {4, "1e300", "1e300", 0, false},
        {4, "-1e300", "-1e300", 0, false},
        {7,
         "\x02"
         "A,?,123,R",
         "123", 123, false},
        {7,
         "\x02"
         "A,?,E,00003",
         "", 0, false},
        {7,
         "\x02"
         "A,G,R",
         "", 0, false},
        {8, "090", "", 0, false},
    };
    for (const auto &c : cases) {
        // Reset for each case, because decoding reports the newer M2 form by setting this
        // argument: "A=245.5" turns it on and "A P= 245.5" leaves it off. A flag carried over from
        // an earlier case would hide a wrong result.
        bool m2 = false;
        const QString text = decodeRotorBearing(c.protocol, QLatin1String(c.reply), m2);
        EXPECT_EQ(text, QLatin1String(c.text)) << c.protocol << " " << c.reply;
        EXPECT_EQ(bearingDegrees(text), c.degrees) << c.reply;
        EXPECT_EQ(m2, c.m2New) << c.reply;
    }
    // bearingValue can say that there is no number, which bearingDegrees cannot, since its 0 is
    // also a real heading. It accepts surrounding blanks and does not limit the size, so 1e300
    // passes through unchanged.
    EXPECT_FALSE(bearingValue(QStringLiteral("nan")));
    EXPECT_FALSE(bearingValue(QStringLiteral("inf")));
    EXPECT_EQ(bearingValue(QStringLiteral(" 1e300 ")), 1e300);
}

namespace {

// M2 RC2800 with early firmware: "A" or "E" chooses the axis and reports it,
// a bare number turns the chosen axis, a bare carriage return reports it
// again. Nothing is chosen at power-on.
class M2EarlySimulator : public RotorSimulator
{
public:
    using RotorSimulator::RotorSimulator;
    // 0 means that no axis is chosen. Numbers and bare returns then neither move the rotor nor get
    // an answer, so a sender that leaves out the "A" is caught. It is public so that a test can
    // put the simulator back to its power-on state.
    char axis = 0;

private:
    // The command comes without its carriage return, so an empty one stands for a bare return. The
    // isEmpty test is needed because all_of is true for an empty range, and a bare return would
    // otherwise set the azimuth to 0.
    void answer(const QByteArray &c) override
    {
        if (c == "A" || c == "E")
            axis = c[0];
        else if (!c.isEmpty() && std::all_of(c.begin(), c.end(), ::isdigit) && axis == 'A')
            azimuth = c.toInt();
        // Choosing the azimuth axis and a bare return both report; a number turns the rotor
        // without an answer. The value is padded to six characters: 245 becomes " 245.0" and the
        // line "A P= 245.0 S=9 M", the form that the decoder takes for early firmware.
        if ((c == "A" || c.isEmpty()) && axis == 'A')
            send("A P=" + QByteArray::number(double(azimuth), 'f', 1).rightJustified(6, ' ') +
                 " S=9 M\r\n");
    }
};

// Prosistel D: STX, unit "A", the command, CR; every command is answered
// STX "A," command ",", the value when asked, and "R".
class ProsistelSimulator : public RotorSimulator
{
public:
    using RotorSimulator::RotorSimulator;

private:
    void answer(const QByteArray &c) override
    {
        // The length is tested first because the bytes at 0, 1 and 2 are read by index. A
        // malformed command gets no answer at all.
        if (c.size() < 3 || c[0] != '\x02' || c[1] != 'A')
            return;
        // The azimuth goes between the second and third commas, where the decoder looks for it:
        // STX "A,?,123,R" reads as 123.
        if (c[2] == '?') {
            send("\x02"
                 "A,?," +
                 azimuthDigits() + ",R\r");
            return;
        }
        // "AG200" turns to 200. The stop command "AG977" has the same shape but is above 360, so
        // it leaves the azimuth as it is and still gets the acknowledgement below.
        if (c[2] == 'G' && c.mid(3).toInt() <= 360)
            azimuth = c.mid(3).toInt();
        // The first literal is wrapped in a QByteArray so that + joins bytes; a plain literal plus
        // the char c[2] would move a pointer instead.
        send(QByteArray("\x02"
                        "A,") +
             c[2] + ",R\r");
    }
};

// What rotctl reads from a simulator after turning it there.
QString rotctlTurnAndRead(const QString &rotctl, const char *model, const QString &device)
{
    // In one run "P 90 0" turns to azimuth 90 and elevation 0, and "p" reads the position back.
    // The azimuth is the first line of the output, so that line alone is returned.
    QProcess hamlib;
    hamlib.start(rotctl, {QStringLiteral("-m"), QLatin1String(model), QStringLiteral("-r"), device,
                          QStringLiteral("P"), QStringLiteral("90"), QStringLiteral("0"),
                          QStringLiteral("p")});
    // The simulator lives in this process and has to answer while rotctl runs, so the wait keeps
    // the event loop turning; a blocking wait would leave rotctl without replies. After 30 seconds
    // the result is empty, which fails the caller's test for "90".
    if (!QTest::qWaitFor([&] { return hamlib.state() == QProcess::NotRunning; }, 30000))
        return {};
    return QString::fromLatin1(hamlib.readAllStandardOutput())
        .split(QLatin1Char('\n'))
        .first()
        .trimmed();
}

struct RotorFixture : PtyServerFixture
{
    RotorFixture()
    {
        // The short answer limit lets a silent rotor be reported within a fraction of the 5 second
        // waits, and the zero period makes tracking ask again without a pause. Both are set before
        // a test opens a port or starts tracking.
        links().rotors().answerTimeoutMs = 300;
        links().rotors().trackingPeriodMs = 0;
    }
};

// Searches each signal recorded so far, not just the latest. A heading that was raised earlier
// also matches, so a test that reuses its spy clears it before waiting for a fresh reading.
bool spyHasPosition(const QSignalSpy &spy, int value)
{
    for (const auto &args : spy)
        if (args.value(0).toInt() == value)
            return true;
    return false;
}

} // namespace

TEST(RotorServer, YaesuOnSecondPortTurnsAndTracks)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    Gs232Simulator rotor(f.far, 'B');
    QSignalSpy positions(f.server.get(), &clsTavrix::RotorPosition);
    f.server->SetRotorPortNumber(2);
    EXPECT_EQ(f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"),
                                      1, QString()),
              1);
    // The returned protocol number is what the later calls take as their first argument.
    EXPECT_EQ(f.server->RotorInit(QStringLiteral("Yaesu 'B'")), 9);
    f.server->SetRotorAzimuth(9, 90);
    // No wait here: the requested heading is raised within SetRotorAzimuth itself, before the
    // rotor has reported anything.
    EXPECT_TRUE(spyHasPosition(positions, 90));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rotor.azimuth == 90; }, 5000));
    // rotorGoToCommands gives just "M090\r" for this protocol, so the "X4\r" in front is added by
    // the server. startsWith also proves that nothing was sent before it.
    EXPECT_TRUE(rotor.received.startsWith("X4\rM090\r"));
    EXPECT_TRUE(f.folder.readFile("rclog.txt").contains("090 azimuth written to Yaesu rotor."));

    // Turning goes to the selected port, not always the first.
    f.server->SetRotorCW(9);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rotor.received.endsWith("R\r"); }, 5000));

    // The simulator is moved without a command, so the server can learn of 200 only by asking.
    // Clearing the spy removes the 90 raised by the earlier request.
    rotor.azimuth = 200;
    positions.clear();
    // The switch answers with a 16-bit 0, as the interface publishes it.
    const QVariant switched = f.server->SetTrackRotor(true).variant();
    EXPECT_EQ(switched.typeId(), QMetaType::Short);
    EXPECT_EQ(switched.value<qint16>(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHasPosition(positions, 200); }, 5000));
    f.server->SetTrackRotor(false);
    const QByteArray log = f.folder.readFile("rclog.txt");
    EXPECT_TRUE(log.contains("Rotor az query timed ****************"));
    EXPECT_TRUE(log.contains("Rotor GetPosition: 9"));
}

// A rotor's adapter pulled out while nothing is written to it is found gone
// by its failed reads, which are traced once, not at every wake-up.
TEST(RotorServer, AnAdapterPulledOutBetweenCommandsIsFoundGoneByItsReads)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    QSignalSpy statuses(f.server.get(), &clsTavrix::RotorStatus);
    f.server->SetRotorPortNumber(1);
    ASSERT_EQ(f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"),
                                      1, QString()),
              1);
    // Both steps take away the far side of the line while the server still holds its own end open.
    // Nothing is written afterwards, so the loss has to show on the reading side.
    f.far.close();
    f.pty.stop();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The first argument of the signal is the fault flag and the second its text; the text
            // is matched because other statuses may come first.
            for (const auto &args : statuses)
                if (args.value(1) == QStringLiteral("Rotor port lost"))
                    return true;
            return false;
        },
        5000));
    // A small bound and not an exact count: a few failed reads may be traced before the port is
    // given up, but one trace for each wake-up would soon pass five.
    EXPECT_LT(f.folder.readFile("rclog.txt").count("Rotor 1 event error: "), 5);
}

// An idle server sleeps: no tick runs until a radio opens or tracking starts.
TEST(RotorServer, TicksRunOnlyWithSomethingToWatch)
{
    RotorFixture f;
    EXPECT_FALSE(f.links().rotors().trackingTickActive());
    EXPECT_FALSE(f.server->hiddenWindow().meterTimer.isActive());
    EXPECT_FALSE(f.server->hiddenWindow().pollTimer.isActive());
    f.server->SetTrackRotor(true);
    EXPECT_TRUE(f.links().rotors().trackingTickActive());
    // Switching on twice is not counted: the tick keeps running, and the single switch-off below
    // stops it.
    f.server->SetTrackRotor(true);
    EXPECT_TRUE(f.links().rotors().trackingTickActive());
    f.server->SetTrackRotor(false);
    EXPECT_FALSE(f.links().rotors().trackingTickActive());
    // CW keyed by the radio goes out with the poll: no keyer queue tick.
    f.server->SetCWKeyer(2);
    EXPECT_EQ(f.server->CWSerialInit(QStringLiteral("COM9"), QStringLiteral("1200"),
                                     QStringLiteral("N"), 2),
              0);
    EXPECT_FALSE(f.server->hiddenWindow().winKeyTimer.isActive());
}

TEST(RotorServer, SilentRotorReportsAFaultAndKeepsTracking)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    Gs232Simulator rotor(f.far, 'A');
    // With no answers the tracking query has to run into the 300 ms limit set by the fixture, well
    // inside the wait below.
    rotor.silent = true;
    QSignalSpy status(f.server.get(), &clsTavrix::RotorStatus);
    QSignalSpy positions(f.server.get(), &clsTavrix::RotorPosition);
    f.server->SetRotorPortNumber(1);
    f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"), 1,
                            QString());
    f.server->RotorInit(QStringLiteral("Yaesu 'A'"));
    f.server->SetTrackRotor(true);
    ASSERT_TRUE(status.wait(5000));
    EXPECT_TRUE(status.first().at(0).toBool());
    // Not left busy: the port opens again and the answer comes through.
    f.server->SetTrackRotor(false);
    // A query may still be waiting for its answer when tracking stops, so it is given time to
    // expire before the port is opened again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.links().rotors().busy(); }, 5000));
    EXPECT_EQ(f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"),
                                      1, QString()),
              1);
    rotor.silent = false;
    rotor.azimuth = 123;
    f.server->SetTrackRotor(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHasPosition(positions, 123); }, 5000));
    // The newest status must have gone back to false: a reading that comes through clears the
    // fault.
    EXPECT_FALSE(status.last().at(0).toBool());
    f.server->SetTrackRotor(false);
}

TEST(RotorServer, HeathEchoIsNotABearing)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    QSignalSpy positions(f.server.get(), &clsTavrix::RotorPosition);
    f.server->SetRotorPortNumber(1);
    f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("4800"), QStringLiteral("N"), 1,
                            QString());
    f.server->RotorInit(QStringLiteral("Heath"));
    f.server->SetRotorAzimuth(4, 90);
    QByteArray got;
    // The bytes may arrive in pieces, so each pass appends what has come to got and searches the
    // whole of it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (got += f.far.readAll()).contains("090\r"); }, 5000));
    EXPECT_TRUE(f.folder.readFile("rclog.txt").contains("090 azimuth written to Heath rotor."));
    // The echo, ended by its line feed.
    f.far.write("090\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.links().rotors().heathEchoPending(); }, 5000));
    // The echo has the same digits as the requested heading, so looking for 90 would not tell the
    // two apart. The number of signals does: a second one would mean that the echo was taken for a
    // reading.
    EXPECT_EQ(positions.size(), 1); // only the requested heading
    f.server->GetRotorPosition(4);
    // The query has to be seen on the line before 123 is sent, so that this line comes as its
    // answer and not as text nobody asked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (got += f.far.readAll()).contains("b\r"); }, 5000));
    f.far.write("123\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHasPosition(positions, 123); }, 5000));
}

// A radio reached over the network carries the heading itself: the command
// goes through the radio's link, after the position is raised, and no rotor
// port is written.
TEST(RotorServer, ARemoteRadioTakesTheHeadingAndNoRotorPortIsWritten)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    f.server->SetRotorPortNumber(1);
    ASSERT_EQ(f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("4800"), QStringLiteral("N"),
                                      1, QString()),
              1);
    f.server->RotorInit(QStringLiteral("Rotor-EZ"));
    // Listening without a port number lets the system pick a free one, which is then handed to the
    // server.
    QTcpServer radio;
    ASSERT_TRUE(radio.listen(QHostAddress::LocalHost));
    f.server->InitRadioSocket(radio.serverPort(), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(radio.waitForNewConnection(5000));
    QTcpSocket *link = radio.nextPendingConnection();
    // The accepted connection proves just the radio's side. The log line shows that the server has
    // also noticed its link, and without that the heading could still take the way through the
    // rotor port.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.folder.readFile("rclog.txt").contains("Port open OK: Remote IP"); }, 5000));

    QSignalSpy positions(f.server.get(), &clsTavrix::RotorPosition);
    QByteArray heard;
    f.server->SetRotorAzimuth(1, 180);
    EXPECT_TRUE(spyHasPosition(positions, 180));
    // Protocol 1 would put "AP1180;" and "AM1;" on a serial port; over the radio's link the same
    // request is "RO180;".
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return (heard += link->readAll()).contains("RO180;"); }, 5000));
    EXPECT_TRUE(f.folder.readFile("rclog.txt").contains("Rotor bearing now 180"));
    EXPECT_FALSE(f.folder.readFile("rclog.txt").contains("bearing requested"));
    // The stop that follows is the first thing the rotor port gets.
    f.server->SetRotorStop(1);
    QByteArray rotorGot;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return (rotorGot += f.far.readAll()).contains(";\r"); }, 5000));
    // Equality and not a search: a heading written to the rotor port earlier would stand in front
    // of the stop and make this fail.
    EXPECT_EQ(rotorGot, QByteArray(";\r"));
}

// A Heath echo read cut short by the port being opened again must not leave
// position queries blocked for good.
TEST(RotorServer, HeathEchoCutShortByReopeningDoesNotBlockQueries)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    f.server->SetRotorPortNumber(1);
    const auto open = [&] {
        return f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("4800"), QStringLiteral("N"),
                                       1, QString());
    };
    f.server->RotorInit(QStringLiteral("Heath"));
    // No port open yet: no read, so no echo to wait for.
    f.server->SetRotorAzimuth(4, 90);
    EXPECT_FALSE(f.links().rotors().heathEchoPending());
    ASSERT_EQ(open(), 1);
    f.server->SetRotorAzimuth(4, 90);
    // The wait for the echo begins within the call, so it is certain to be open when the port is
    // opened again on the next line.
    ASSERT_TRUE(f.links().rotors().heathEchoPending());
    ASSERT_EQ(open(), 1);
    EXPECT_FALSE(f.links().rotors().heathEchoPending());
    // The query is held back while an echo is expected, so seeing "b\r" on the line proves that
    // the second opening really ended that wait.
    f.server->GetRotorPosition(4);
    QByteArray got;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (got += f.far.readAll()).contains("b\r"); }, 5000));
}

TEST(RotorServer, PstRotatorDatagramsAndBadInput)
{
    RotorFixture f;
    QUdpSocket pst;
    // Port 0 asks the system for a free port; localPort() then tells the server where to send.
    ASSERT_TRUE(pst.bind(QHostAddress::LocalHost, 0));
    QSignalSpy positions(f.server.get(), &clsTavrix::RotorPosition);
    f.server->InitRotor(pst.localPort(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(f.server->RotorInit(QStringLiteral("PstRotator")), 8);
    f.server->SetRotorAzimuth(8, 90);
    EXPECT_TRUE(spyHasPosition(positions, 90));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pst.hasPendingDatagrams(); }, 5000));
    EXPECT_EQ(pst.receiveDatagram().data(), QByteArray("<PST><AZIMUTH>090</AZIMUTH></PST>"));
    f.server->SetRotorStop(8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pst.hasPendingDatagrams(); }, 5000));
    EXPECT_EQ(pst.receiveDatagram().data(), QByteArray("<PST><STOP>1</STOP></PST>"));

    // Out of range: wrapped into the circle, nothing crashes.
    positions.clear();
    f.server->SetRotorAzimuth(8, -90);
    f.server->SetRotorAzimuth(8, 1000);
    // -90 + 360 is 270, and 1000 - 2 * 360 is 280. The two signals are read by position without a
    // wait because each call raises its own before it returns.
    EXPECT_EQ(positions.at(0).at(0).toInt(), 270);
    EXPECT_EQ(positions.at(1).at(0).toInt(), 280);
    EXPECT_EQ(f.server->RotorInit(QStringLiteral("Nothing")), 0);
    f.server->SetRotorPortNumber(7);
    EXPECT_EQ(f.server->RotorPortInit(QStringLiteral("COM1"), QStringLiteral("4800"),
                                      QStringLiteral("N"), 1, QString()),
              0);
    // The name NONE counts as a success even with port number 7 selected, for which COM1 has just
    // been refused with 0.
    EXPECT_EQ(f.server->RotorPortInit(QStringLiteral("NONE"), QStringLiteral("4800"),
                                      QStringLiteral("N"), 1, QString()),
              1);
    // An unknown protocol and a UDP port above 65535 with an unusable address: these calls have no
    // result to compare, and the test just has to get past them.
    f.server->SetRotorAzimuth(99, 10);
    f.server->InitRotor(70000, QStringLiteral("not an address"));
    // For protocol 9 the first character of a reply is dropped, as the "+" of "+0123" is, and the
    // rest is returned even when it holds no number.
    EXPECT_EQ(f.server->GetRotorBearing(9, QStringLiteral("garbage")), QStringLiteral("arbage"));
}

// The PstRotator address may be a computer's name as well as its number.
TEST(RotorServer, PstRotatorIsReachedByNameOrAddress)
{
    for (const char *address : {"localhost", "127.0.0.1", " 127.0.0.1 "}) {
        SCOPED_TRACE(address);
        RotorFixture f;
        QUdpSocket pst;
        ASSERT_TRUE(pst.bind(QHostAddress::LocalHost, 0));
        f.server->InitRotor(pst.localPort(), QString::fromLatin1(address));
        EXPECT_EQ(f.server->RotorInit(QStringLiteral("PstRotator")), 8);
        // A name has to be looked up before the link is up, so the test waits for the link; a
        // heading sent earlier might not go out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.links().rotatorLinkConnected(); }, 5000));
        f.server->SetRotorAzimuth(8, 45);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pst.hasPendingDatagrams(); }, 5000));
        EXPECT_EQ(pst.receiveDatagram().data(), QByteArray("<PST><AZIMUTH>045</AZIMUTH></PST>"));
    }
}

// The call being worked goes to PstRotator as one datagram, traced, once
// the link is up; before that the server only keeps it.
TEST(RotorServer, TheDxCallReachesPstRotatorOnlyOverItsLink)
{
    RotorFixture f;
    // Reads the log afresh on each call, so it can be polled inside a wait.
    const auto trace = [&] { return QString::fromLatin1(f.folder.readFile("rclog.txt")); };
    const QString unsent = QStringLiteral("<PST><CALL>W1AW</CALL></PST>");
    EXPECT_EQ(f.server->SetDXCall(QStringLiteral("W1AW")), 0);
    EXPECT_EQ(f.server->state().DXCall, QStringLiteral("W1AW"));
    EXPECT_FALSE(trace().contains(unsent));

    QUdpSocket pst;
    ASSERT_TRUE(pst.bind(QHostAddress::LocalHost, 0));
    f.server->InitRotor(pst.localPort(), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.links().rotatorLinkConnected(); }, 5000));
    // The call kept from before is not sent when the link comes up; the next SetDXCall is the
    // first to produce a datagram.
    EXPECT_FALSE(pst.hasPendingDatagrams());
    EXPECT_EQ(f.server->SetDXCall(QStringLiteral("K1ABC/P")), 0);
    EXPECT_EQ(f.server->state().DXCall, QStringLiteral("K1ABC/P"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pst.hasPendingDatagrams(); }, 5000));
    EXPECT_EQ(pst.receiveDatagram().data(), QByteArray("<PST><CALL>K1ABC/P</CALL></PST>"));
    EXPECT_FALSE(pst.hasPendingDatagrams());
    const QString sent = QStringLiteral("<PST><CALL>K1ABC/P</CALL></PST>");
    // The datagram can arrive before its trace is in the log, so the trace is waited for as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return trace().contains(sent); }, 5000))
        << trace().toStdString();
    EXPECT_FALSE(trace().contains(unsent));
}

TEST(RotorServer, OneSimulatorServesHamlibAndTavrix)
{
    const QString rotctl = QStandardPaths::findExecutable(QStringLiteral("rotctl"));
    if (rotctl.isEmpty())
        GTEST_SKIP() << "rotctl (libhamlib-utils) is not installed";
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    Gs232Simulator rotor(f.far, 'B');

    // rotctl runs to its end before the server opens the same pty end, so the two never share the
    // line. It also shows that the simulator works before the server is judged by it.
    const QString out = rotctlTurnAndRead(rotctl, "611", f.pty.rigEnd());
    EXPECT_EQ(rotor.azimuth, 90);
    EXPECT_TRUE(out.startsWith(QLatin1String("90"))) << out.toStdString();

    // Back to 0, so that the 90 awaited below can come only from the server's own command.
    rotor.azimuth = 0;
    QSignalSpy positions(f.server.get(), &clsTavrix::RotorPosition);
    f.server->SetRotorPortNumber(1);
    f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"), 1,
                            QString());
    f.server->RotorInit(QStringLiteral("Yaesu 'B'"));
    f.server->SetRotorAzimuth(9, 90);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rotor.azimuth == 90; }, 5000));
    f.server->GetRotorBearing(9, QStringLiteral("AZ=000")); // the last report is 0 again
    // SetRotorAzimuth has already raised 90 in this spy. Without clearing it, the last check would
    // pass before a single reading.
    positions.clear();
    f.server->SetTrackRotor(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHasPosition(positions, 90); }, 5000));
    f.server->SetTrackRotor(false);
}

TEST(RotorServer, NonsenseReadingsAndUnaskedFloodsAreBounded)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    QSignalSpy positions(f.server.get(), &clsTavrix::RotorPosition);
    f.server->SetRotorPortNumber(1);
    f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"), 1,
                            QString());
    f.server->RotorInit(QStringLiteral("Yaesu 'B'"));

    // A reading that is no number is unknown, not a heading of 0.
    f.server->GetRotorBearing(4, QStringLiteral("90"));
    positions.clear();
    // The text is still handed back to the caller, but no position is raised for it.
    EXPECT_EQ(f.server->GetRotorBearing(4, QStringLiteral("nan")), QStringLiteral("nan"));
    EXPECT_EQ(f.server->GetRotorBearing(4, QStringLiteral("inf")), QStringLiteral("inf"));
    EXPECT_TRUE(positions.isEmpty());

    // Bytes nobody asked for and no line end: only the newest are kept.
    f.far.write(QByteArray(200000, 'x'));
    // Waits first for some bytes to arrive, since an empty buffer would satisfy the limit of 256
    // below before the flood had begun.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.links().rotors().pendingBytes(1) > 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.links().rotors().pendingBytes(1) <= 256; }, 5000))
        << f.links().rotors().pendingBytes(1);
    // The line end completes whatever x's are still held together with this reply. The bearing
    // must be found at the end of that line, and the whole line must then leave the buffer.
    f.far.write("AZ=123\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHasPosition(positions, 123); }, 5000));
    EXPECT_EQ(f.links().rotors().pendingBytes(1), 0);
}

// The device's own protocol, as Hamlib's RC2800 and Prosistel back ends speak
// it, proves each simulator; Tavrix then turns and reads the same simulator.
TEST(RotorServer, M2EarlyFirmwareAndProsistelTurnAndReport)
{
    const QString rotctl = QStandardPaths::findExecutable(QStringLiteral("rotctl"));
    if (rotctl.isEmpty())
        GTEST_SKIP() << "rotctl (libhamlib-utils) is not installed";
    const struct
    {
        const char *hamlibModel;
        const char *rotor;
        int protocol;
        // The handshake handed to RotorPortInit; for the M2 the port is opened with RTS, for the
        // Prosistel with an empty text.
        QString hand;
    } cases[] = {{"1002", "M2", 2, QStringLiteral("RTS")}, {"1701", "Prosistel", 7, QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rotor);
        RotorFixture f;
        ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
        std::unique_ptr<RotorSimulator> rotor;
        if (c.protocol == 2)
            rotor = std::make_unique<M2EarlySimulator>(f.far);
        else
            rotor = std::make_unique<ProsistelSimulator>(f.far);
        const QString out = rotctlTurnAndRead(rotctl, c.hamlibModel, f.pty.rigEnd());
        ASSERT_EQ(rotor->azimuth, 90);
        ASSERT_TRUE(out.startsWith(QLatin1String("90"))) << out.toStdString();

        // rotctl has left the axis chosen. Unless it is reset, a server that never sent its own
        // "A" would pass unnoticed. The cast gives null for the Prosistel, which has no axis to
        // reset.
        if (auto *m2 = dynamic_cast<M2EarlySimulator *>(rotor.get()))
            m2->axis = 0; // as after power-on
        QSignalSpy positions(f.server.get(), &clsTavrix::RotorPosition);
        f.server->SetRotorPortNumber(1);
        ASSERT_EQ(f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("9600"),
                                          QStringLiteral("N"), 1, c.hand),
                  1);
        EXPECT_EQ(f.server->RotorInit(QLatin1String(c.rotor)), c.protocol);
        f.server->SetRotorAzimuth(qint16(c.protocol), 200);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rotor->azimuth == 200; }, 5000))
            << rotor->received.toHex(' ').constData();
        // A value that nobody commanded, so 245 can reach the spy only through a query and its
        // decoded reply.
        rotor->azimuth = 245;
        f.server->SetTrackRotor(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return spyHasPosition(positions, 245); }, 5000));
        f.server->SetTrackRotor(false);
        // "245.0" is the text after the padding is removed, and "old version" shows that the reply
        // form was recognised, so the bare return stays the right query.
        if (c.protocol == 2)
            EXPECT_TRUE(f.folder.readFile("rclog.txt")
                            .contains("M2 read (old version) position returned 245.0"));
    }
}

// The earlier opening records a failed open only on port 1 without a
// handshake; the status line names the open port's buffers.
TEST(RotorServer, PortOpeningsTraceTheirOutcome)
{
    const struct
    {
        bool old;
        int port;
        const char *hand;
        // True for both rows of the newer opening, whatever the port or handshake; for the older
        // one just on port 1 with an empty handshake.
        bool failureTraced;
    } cases[] = {{false, 1, "", true},    {false, 2, "RTS", true}, {true, 1, "", true},
                 {true, 1, "RTS", false}, {true, 2, "", false},    {true, 3, "", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.old << ' ' << c.port << ' ' << c.hand);
        RotorFixture f;
        ASSERT_TRUE(f.pty.ready());
        f.server->SetRotorPortNumber(qint16(c.port));
        const QString missing = f.folder.file(QStringLiteral("no-such-port"));
        const QString hand = QLatin1String(c.hand);
        const auto open = [&](const QString &port) {
            return c.old ? f.server->RotorPortInitOLD(port, QStringLiteral("4800"),
                                                      QStringLiteral("N"), 1, hand)
                         : f.server->RotorPortInit(port, QStringLiteral("4800"),
                                                   QStringLiteral("N"), 1, hand);
        };
        EXPECT_EQ(open(f.pty.rigEnd()), 1);
        const QString opened = QString::fromLatin1(f.folder.readFile("rclog.txt"));
        EXPECT_TRUE(opened.contains(QStringLiteral("Rotor %1 IO status: Transmit buffer empty; "
                                                   "Receive buffer empty; ")
                                        .arg(c.port)));
        // The same port number is now tried with a device that does not exist. The good opening
        // came first so that its status line could be checked before a failure was in the log.
        EXPECT_EQ(open(missing), 0);
        const QString trace = QString::fromLatin1(f.folder.readFile("rclog.txt"));
        EXPECT_EQ(trace.contains(QStringLiteral("Rotor %1 open failed").arg(c.port)),
                  c.failureTraced);
        // This line is expected in each case, also where the failure itself goes unrecorded. The
        // device name appears in it in upper case.
        EXPECT_TRUE(trace.contains(QStringLiteral("Rotor %1 port: ").arg(c.port) +
                                   missing.toUpper() +
                                   QStringLiteral(" Params: Baud=4800 "
                                                  "Parity=N Data=8 Stop=1")));
    }
}

// The legacy opening tells a failed open only on port 1 without handshake.
TEST(RotorServer, TheOlderOpeningRecordsItsOutcomeOnlyOnPortOne)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    const QString missing = f.folder.file(QStringLiteral("no-such-rotor"));
    const auto trace = [&f] { return QString::fromUtf8(f.folder.readFile("rclog.txt")); };
    const auto open = [&](int port, bool older, const char *hand) {
        f.server->SetRotorPortNumber(qint16(port));
        return older ? f.server->RotorPortInitOLD(missing, QStringLiteral("4800"),
                                                  QStringLiteral("N"), 1, QLatin1String(hand))
                     : f.server->RotorPortInit(missing, QStringLiteral("4800"), QStringLiteral("N"),
                                               1, QLatin1String(hand));
    };
    // The order matters because the log only grows: the two openings that must leave no "open
    // failed" come first, and the ones that do record it follow.
    EXPECT_EQ(open(2, true, ""), 0);
    EXPECT_EQ(open(1, true, "RTS"), 0);
    EXPECT_FALSE(trace().contains(QStringLiteral("open failed")));
    EXPECT_TRUE(trace().contains(QStringLiteral("Rotor 2 open returned 0")));
    EXPECT_EQ(open(1, true, ""), 0);
    EXPECT_TRUE(trace().contains(QStringLiteral("Rotor 1 open failed")));
    EXPECT_EQ(open(3, false, ""), 0);
    EXPECT_TRUE(trace().contains(QStringLiteral("Rotor 3 open failed")));
    // A port that exists opens either way.
    f.server->SetRotorPortNumber(2);
    EXPECT_EQ(f.server->RotorPortInitOLD(f.pty.rigEnd(), QStringLiteral("9600"),
                                         QStringLiteral("N"), 1, QString()),
              1);
}

// A position query to a rotor port that is not open is traced as the
// query's failure, not as a status of nothing written.
TEST(RotorServer, AQueryToAClosedPortIsTracedAsItsError)
{
    // No port is opened in this test, so the query that tracking makes has nothing to write to.
    RotorFixture f;
    const auto trace = [&f] { return QString::fromUtf8(f.folder.readFile("rclog.txt")); };
    f.server->SetRotorPortNumber(1);
    f.server->RotorInit(QStringLiteral("Yaesu 'A'"));
    f.server->SetTrackRotor(true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return trace().contains(QStringLiteral("GetRotorPosition error: ")); }, 5000));
    f.server->SetTrackRotor(false);
    EXPECT_FALSE(trace().contains(QStringLiteral("Rotor GetRotorPosition status: ")));
    // A query that failed at once must not count as waiting for an answer, or the next one would
    // be held back.
    EXPECT_FALSE(f.links().rotors().busy());
}

// Each azimuth command reports itself by its model; Rotor-EZ says nothing.
// A turn asked of a rotor opens its port again only when that port is
// closed, and as it was set up: a second rotor whose adapter is missing does
// not make the first reopen, nor at another speed.
TEST(RotorServer, OnlyAClosedRotorPortOpensAgainAndAsItWasSetUp)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    Gs232Simulator rotor(f.far, 'A');
    const auto trace = [&f] { return QString::fromUtf8(f.folder.readFile("rclog.txt")); };
    f.server->SetRotorPortNumber(1);
    ASSERT_EQ(f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"),
                                      1, QString()),
              1);
    f.server->SetRotorPortNumber(2);
    // The opening fails, but its settings are kept: 1200 baud, even parity and two stop bits must
    // come back in the later attempt.
    ASSERT_EQ(f.server->RotorPortInit(f.folder.file(QStringLiteral("unplugged")),
                                      QStringLiteral("1200"), QStringLiteral("E"), 2, QString()),
              0);
    f.server->SetRotorPortNumber(1);
    f.server->SetRotorAzimuth(3, 90);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rotor.azimuth == 90; }, 5000));
    f.server->SetRotorPortNumber(2);
    f.server->SetRotorAzimuth(3, 45);
    // One trace for port 1 means that it was opened once and left alone by both turns. The two
    // traces with 1200 baud are the failed opening above and the new attempt made by the turn on
    // port 2.
    EXPECT_EQ(trace().count(QStringLiteral("Rotor 1 port: ")), 1);
    EXPECT_EQ(trace().count(QStringLiteral("Params: Baud=1200 Parity=E Data=8 Stop=2")), 2);
    EXPECT_FALSE(trace().contains(QStringLiteral("Baud=4800")));
}

TEST(RotorServer, AzimuthTracesNameTheRotorModel)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    const auto trace = [&f] { return QString::fromUtf8(f.folder.readFile("rclog.txt")); };
    f.server->SetRotorPortNumber(1);
    ASSERT_EQ(f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"),
                                      1, QString()),
              1);
    // RotorInit is not called in this test: the model named in the trace follows the protocol
    // number passed with each command.
    f.server->SetRotorAzimuth(3, 45);
    EXPECT_TRUE(trace().contains(QStringLiteral("045 azimuth written to Yaesu rotor.")));
    f.server->SetRotorAzimuth(7, 120);
    EXPECT_TRUE(trace().contains(QStringLiteral("120 azimuth written to Prosistel rotor.")));
    f.server->SetRotorAzimuth(1, 200);
    EXPECT_FALSE(trace().contains(QStringLiteral("200 azimuth written")));
    f.server->SetRotorPortNumber(3); // never opened
    f.server->SetRotorAzimuth(9, 10);
    EXPECT_TRUE(trace().contains(QStringLiteral("0 characters written to Yaesu (fault).")));
}

// A stop sent just before the shut-down still reaches the rotor, which
// would otherwise turn on to its end stop.
TEST(RotorServer, AStopWrittenJustBeforeTheShutDownReachesTheRotor)
{
    RotorFixture f;
    ASSERT_TRUE(f.pty.ready() && f.far.isOpen());
    Gs232Simulator rotor(f.far, 'B');
    f.server->SetRotorPortNumber(1);
    ASSERT_EQ(f.server->RotorPortInit(f.pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"),
                                      1, QString()),
              1);
    ASSERT_EQ(f.server->RotorInit(QStringLiteral("Yaesu 'B'")), 9);
    f.server->SetRotorCW(9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rotor.received.endsWith("R\r"); }, 5000));
    // Drops the turn command, so that what is found below was sent after this point.
    rotor.received.clear();
    f.server->SetRotorStop(9);
    // Nothing runs the event loop between the stop and the shut-down, so bytes still queued have
    // to be sent out by the shut-down itself before the port closes.
    f.server->ShutDownRig();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rotor.received.endsWith("S\r"); }, 5000))
        << rotor.received.constData();
}
