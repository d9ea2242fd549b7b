/*
 * Runs the server against a real rigctlcom process over two pseudo-terminal pairs, with a relay
 * between them. A command goes from the server through the first pair to the relay, then through
 * the second pair to rigctlcom, and replies come back the same way. The server's signals, caught
 * by spies, show what it read. The relay works from the event loop, so the waits must be ones that
 * keep that loop running, such as QTest::qWaitFor.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "rigserver/host/tavrixserver.h"
#include "testsupport/ptypair.h"
#include "testsupport/tempfolder.h"

using namespace tavrix;
using velorin::testing::TempFolder;

namespace {

// Sits between Tavrix and Hamlib's rigctlcom. Debian 12's rigctlcom (Hamlib
// 4.5) crashes on "IF;" and "MD;" with the dummy rig; the relay answers those
// two itself, building the information answer from the dummy's own "FA;"
// reply, and passes every other byte through unchanged.
class HamlibRelay : public QObject
{
public:
    // Keeps references to both ports and owns neither, so they must outlive the relay; the test
    // declares them before it for that reason.
    HamlibRelay(QSerialPort &tavrixSide, QSerialPort &hamlibSide)
        : m_tavrix(tavrixSide), m_hamlib(hamlibSide)
    {
        connect(&m_tavrix, &QSerialPort::readyRead, this, [this] {
            m_fromTavrix += m_tavrix.readAll();
            int end;
            // One read may bring half a command or several, so whole commands are cut off at each
            // ';' and the rest waits for the next read.
            while ((end = int(m_fromTavrix.indexOf(';'))) >= 0) {
                const QByteArray command = m_fromTavrix.left(end + 1);
                m_fromTavrix.remove(0, end + 1);
                if (command == "MD;") {
                    m_tavrix.write("MD2;");
                } else if (command == "IF;") {
                    // The answer to "IF;" cannot be given yet: the flag marks the next frequency
                    // reply from Hamlib to be turned into it.
                    m_informationWanted = true;
                    m_hamlib.write("FA;");
                } else {
                    m_hamlib.write(command);
                }
            }
        });
        connect(&m_hamlib, &QSerialPort::readyRead, this, [this] {
            m_fromHamlib += m_hamlib.readAll();
            int end;
            while ((end = int(m_fromHamlib.indexOf(';'))) >= 0) {
                QByteArray reply = m_fromHamlib.left(end + 1);
                m_fromHamlib.remove(0, end + 1);
                // Fourteen is "FA", eleven digits and ';'. Replies of other kinds pass through and
                // leave the flag set.
                if (m_informationWanted && reply.startsWith("FA") && reply.size() == 14) {
                    m_informationWanted = false;
                    // The eleven frequency digits move over unchanged: "FA00014025000;" becomes
                    // "IF00014025000" followed by fixed text for the remaining fields.
                    reply = "IF" + reply.mid(2, 11) + "     +000000000200000000;";
                }
                m_tavrix.write(reply);
            }
        });
    }

private:
    QSerialPort &m_tavrix;
    QSerialPort &m_hamlib;
    QByteArray m_fromTavrix;
    QByteArray m_fromHamlib;
    bool m_informationWanted = false;
};

// Whether process `pid` has the device behind `path` open.
bool holdsOpen(qint64 pid, const QString &path)
{
    // The links under /proc name the real device, so a symbolic link in `path` has to be resolved
    // before comparing.
    const QString device = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // QDir::System is needed because links to device files are not listed as plain files.
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == device)
            return true;
    return false;
}

// Searches the recorded signals for one whose first argument is `value`, in tens of hertz:
// 14500000 is 145 MHz.
bool spyHasFrequency(const QSignalSpy &spy, qint32 value)
{
    for (const auto &args : spy)
        if (args.value(0).toInt() == value)
            return true;
    return false;
}

} // namespace

TEST(CatAgainstHamlib, KenwoodFamilyDrivesRigctlcomsDummyRig)
{
    const QString rigctlcom = QStandardPaths::findExecutable(QStringLiteral("rigctlcom"));
    if (rigctlcom.isEmpty())
        GTEST_SKIP() << "rigctlcom (libhamlib-utils) is not installed";
    TempFolder folder;
    QDir().mkpath(folder.path() + QStringLiteral("/a"));
    QDir().mkpath(folder.path() + QStringLiteral("/b"));
    velorin::testing::PtyPair toRelay(folder.path() + QStringLiteral("/a"));
    velorin::testing::PtyPair toHamlib(folder.path() + QStringLiteral("/b"));
    ASSERT_TRUE(toRelay.ready() && toHamlib.ready());

    // Hamlib's dummy rig behind its TS-2000 emulation.
    QProcess hamlib;
    // -m 1 selects the dummy rig; -R and -S name the port the emulation is served on and its
    // speed.
    hamlib.start(rigctlcom, {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-R"),
                             toHamlib.farEnd(), QStringLiteral("-S"), QStringLiteral("9600")});
    ASSERT_TRUE(hamlib.waitForStarted(5000));
    // Ready once it holds its end of the pair open.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return holdsOpen(hamlib.processId(), toHamlib.farEnd()); }, 10000));

    QSerialPort relayTavrix, relayHamlib;
    relayTavrix.setPortName(toRelay.farEnd());
    relayHamlib.setPortName(toHamlib.rigEnd());
    relayHamlib.setBaudRate(9600);
    ASSERT_TRUE(relayTavrix.open(QIODevice::ReadWrite));
    ASSERT_TRUE(relayHamlib.open(QIODevice::ReadWrite));
    HamlibRelay relay(relayTavrix, relayHamlib);

    TavrixOptions options;
    options.logFolder = folder.path();
    options.settingsFile = folder.file(QStringLiteral("Velorin.ini"));
    clsTavrix server(options);
    // The spies exist before RigInit, so signals from the first exchange are recorded too.
    QSignalSpy frequencies(&server, &clsTavrix::NewFrequency);
    QSignalSpy faults(&server, &clsTavrix::RigFault);
    server.setPortNo(toRelay.rigEnd());
    server.setPortParams(QStringLiteral("9600,N,8,2"));
    ASSERT_EQ(server.RigInit(2, QStringLiteral("TS-2000")), 1);

    // The dummy rig starts on 145 MHz.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHasFrequency(frequencies, 14500000); }, 10000));
    server.SetFreq(1402500);
    // Forgets the 145 MHz readings and whatever SetFreq emitted itself, so the wait below needs a
    // signal that comes after the change.
    frequencies.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spyHasFrequency(frequencies, 1402500); }, 10000));
    // The polls after the change read the dummy's new frequency.
    const qsizetype seen = frequencies.size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frequencies.size() >= seen + 2; }, 10000));
    // With two more signals in, a value that sprang back to 145 MHz would show here.
    EXPECT_EQ(frequencies.last().at(0).toInt(), 1402500);
    EXPECT_EQ(hamlib.state(), QProcess::Running);

    server.CloseRig();
    // Asks the process to end and kills it if it is still there after three seconds, so that it
    // does not outlive the test.
    hamlib.terminate();
    if (!hamlib.waitForFinished(3000))
        hamlib.kill();
}
