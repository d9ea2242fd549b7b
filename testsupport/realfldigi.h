#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <atomic>
#include <csignal>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/httpclient.h"
#include "testsupport/portclaim.h"
#include "testsupport/virtualdisplay.h"

namespace velorin::testing {

// A loopback port nobody listens on (at the moment of asking), below the
// kernel's range for the local ends of outgoing connections: a port from
// that range may be taken by any test's client before the program meant to
// listen on it binds it. It is claimed against the other test processes, so
// two that run side by side never ask for the same one.
inline int FreeLoopbackPort()
{
    return ClaimFreePorts(1, 20000, 32000);
}

// Debian's fldigi under its own X server with a configuration folder of
// the test's, on a free loopback port. Both processes end with the object.
class RealFldigi
{
public:
    static bool Installed()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("fldigi")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
    }

    // fldigi's configuration with the station call set (so the first-run
    // wizard does not hold back its XML-RPC server) and no sound card: the
    // tests use no audio, and fldigi has been seen to crash after probing for
    // absent cards and sound servers.
    static bool WriteDefinitions(const QString &configDir, const QString &myCall)
    {
        QDir().mkpath(configDir);
        QFile f(configDir + QStringLiteral("/fldigi_def.xml"));
        return f.open(QIODevice::WriteOnly) &&
               f.write("<FLDIGI_DEFS>\n<MYCALL>" + myCall.toUtf8() +
                       "</MYCALL>\n<AUDIOIO>3</AUDIOIO>\n"
                       "<ENABLE_AUDIO_ALERTS>0</ENABLE_AUDIO_ALERTS>\n</FLDIGI_DEFS>\n") > 0;
    }

    // Starts both, fldigi serving on `wantedPort`; files the caller put in
    // `configDir` stay. Without a port of the caller's, it is served on a
    // free one and start() returns once this fldigi answers there: a port
    // found free can be taken by another test's fldigi before this one
    // binds it, and then another is taken. False when either did not start.
    bool start(const QString &configDir, int wantedPort = 0)
    {
        if (!QFile::exists(configDir + QStringLiteral("/fldigi_def.xml")) &&
            !WriteDefinitions(configDir, QStringLiteral("N0CALL")))
            return false;
        if (!screen.start())
            return false;
        if (wantedPort)
            return launch(configDir, wantedPort);
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!launch(configDir, FreeLoopbackPort()))
                return false;
            switch (waitForOwnServer(configDir)) {
            case Server::Own:
                return true;
            case Server::Gone:
                return false;
            case Server::Other:
                stop();
                break;
            }
        }
        return false;
    }

    // What the operator does in fldigi, done over its own server: the
    // reply's body, waited for (tests only).
    QByteArray ask(const QByteArray &request) const
    {
        static const std::atomic<bool> never{false};
        platform::HttpClient::Options o;
        return platform::HttpClient::post(QStringLiteral("http://127.0.0.1:%1/RPC2").arg(port),
                                          request, {QByteArrayLiteral("Content-Type: text/xml")},
                                          {}, {}, o, never)
            .body;
    }

    // fldigi stops answering, as when it hangs, and goes on again.
    void pause() { ::kill(pid_t(fldigi.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(fldigi.processId()), SIGCONT); }

    // fldigi gone at once, as when it is killed.
    void killFldigi()
    {
        m_endedByTest = true;
        fldigi.kill();
        fldigi.waitForFinished(5000);
    }

    // fldigi ended (crashed, or lost its X server) without the test ending it.
    bool goneOnItsOwn()
    {
        QCoreApplication::processEvents();
        return m_launched && !m_endedByTest && fldigi.state() == QProcess::NotRunning;
    }

    ~RealFldigi() { stop(); }

    VirtualDisplay screen; // before fldigi: it ends after it
    QProcess fldigi;
    int port = 0;

private:
    enum class Server { Own, Other, Gone };

    bool m_launched = false;
    bool m_endedByTest = false;

    bool launch(const QString &configDir, int onPort)
    {
        m_launched = true;
        m_endedByTest = false;
        port = onPort;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A HOME of its own: the test's may be gone (fldigi keeps files there).
        env.insert(QStringLiteral("HOME"), configDir);
        env.insert(QStringLiteral("DISPLAY"), screen.display());
        fldigi.setProcessEnvironment(env);
        fldigi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fldigi.start(QStringLiteral("fldigi"),
                     {QStringLiteral("--config-dir"), configDir,
                      QStringLiteral("--xmlrpc-server-address"), QStringLiteral("127.0.0.1"),
                      QStringLiteral("--xmlrpc-server-port"), QString::number(port)});
        return fldigi.waitForStarted();
    }

    // Whose fldigi answers on the port: its configuration folder tells.
    Server waitForOwnServer(const QString &configDir)
    {
        const QByteArray own = QDir(configDir).absolutePath().toUtf8();
        const QByteArray request =
            "<?xml version=\"1.0\"?><methodCall><methodName>fldigi.config_dir</methodName>"
            "<params></params></methodCall>";
        Server found = Server::Gone;
        QTest::qWaitFor(
            [&] {
                if (fldigi.state() == QProcess::NotRunning)
                    return true;
                const QByteArray body = ask(request);
                if (body.isEmpty())
                    return false;
                found = body.contains(own) ? Server::Own : Server::Other;
                return true;
            },
            60000);
        return found;
    }

    void stop()
    {
        m_endedByTest = true;
        if (fldigi.state() == QProcess::NotRunning)
            return;
        resume();
        fldigi.terminate();
        if (!fldigi.waitForFinished(5000))
            fldigi.kill();
        fldigi.waitForFinished(2000);
    }
};

// fldigi itself has been seen to crash (a corrupted heap inside it) on a
// loaded machine. An attempt during which it went away without the test
// ending it says nothing of the program: what that attempt found is dropped
// and the attempt is made once more with a fresh `Station` (which holds the
// fldigi as `peer`); what the second attempt finds stands.
template <typename Station, typename Attempt> void AttemptOnLiveFldigi(Attempt attempt)
{
    for (int round = 0;; ++round) {
        Station station;
        ::testing::TestPartResultArray found;
        {
            const ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &found);
            attempt(station);
        }
        if (round == 0 && found.size() > 0 && station.peer.goneOnItsOwn()) {
            ::testing::Test::RecordProperty("fldigi_gone_on_its_own", "1");
            continue;
        }
        for (int i = 0; i < found.size(); ++i) {
            const ::testing::TestPartResult &r = found.GetTestPartResult(i);
            if (r.skipped())
                GTEST_SKIP() << r.message();
            ADD_FAILURE_AT(r.file_name() ? r.file_name() : "(unknown)", r.line_number())
                << r.message();
        }
        return;
    }
}

} // namespace velorin::testing
