#include "main/mainwindow/mainwindow.h"

#include "main/core/globals.h"
#include "main/mainwindow/fldigi/fldigixmlrpc.h"
#include "main/mainwindow/windowopener.h"

#include <QFutureWatcher>
#include <QtConcurrent>
#include <utility>

namespace velorin {

bool MDIForm1::OpenSpectrum()
{
    return m_opener->open(QStringLiteral("OpenSpectrum"));
}

bool MDIForm1::OpenClock()
{
    return m_opener->open(QStringLiteral("OpenClock"));
}

bool MDIForm1::OpenSpotManager()
{
    return m_opener->open(QStringLiteral("OpenSpotManager"));
}

bool MDIForm1::OpenDXCCEntityStatus()
{
    return m_opener->open(QStringLiteral("OpenDXCCEntityStatus"));
}

bool MDIForm1::OpenDXTracker()
{
    return m_opener->open(QStringLiteral("OpenDXTracker"));
}

bool MDIForm1::OpenInstantWebPage()
{
    return m_opener->open(QStringLiteral("OpenInstantWebPage"));
}

bool MDIForm1::OpenRTTY()
{
    bool shown = false;
    switch (m_g.UseMMTTY.engine()) {
    case 1: // the RTTY terminal
        shown = m_opener->open(QStringLiteral("OpenRTTY"));
        break;
    case 2: // the PSK terminal, same token
        shown = m_opener->open(QStringLiteral("OpenPSK"));
        break;
    case 3: // fldigi: started unless it runs already
        startFldigiUnlessRunning();
        break;
    default:
        break;
    }
    hooks.radio->setMode();
    return shown;
}

void MDIForm1::startFldigiUnlessRunning(const QString &program,
                                        std::function<void(bool running)> done)
{
    // The settings as they stand in this run, their defaults included.
    const QString path = program.isEmpty() ? m_g.FldigiPath : program;
    if (path.isEmpty()) {
        if (done)
            done(false);
        return;
    }
    // One look at a time; the window goes on meanwhile. A caller asking
    // during a look hears its outcome.
    if (done)
        m_fldigiWaiters.push_back(std::move(done));
    if (m_fldigiCheck)
        return;
    // fldigi's XML-RPC port is asked, not the process list: another fldigi
    // of the user, serving elsewhere or not at all, does not count.
    const int port = m_g.FldigiPort;
    const int fldigiPort = port > 0 && port <= 65535 ? port : 7362;
    auto *check = new QFutureWatcher<bool>(this);
    check->setObjectName(QStringLiteral("FldigiCheck"));
    m_fldigiCheck = check;
    connect(check, &QFutureWatcher<bool>::finished, this, [this, check, path, fldigiPort] {
        check->deleteLater();
        const bool running = check->result();
        bool ok = running;
        if (!running)
            ok = startProgramWith(
                path, {QStringLiteral("--xmlrpc-server-address"), QStringLiteral("127.0.0.1"),
                       QStringLiteral("--xmlrpc-server-port"), QString::number(fldigiPort)});
        for (const auto &waiter : std::exchange(m_fldigiWaiters, {}))
            waiter(ok);
    });
    check->setFuture(QtConcurrent::run([fldigiPort] {
        return FldigiEndpoint(QStringLiteral("127.0.0.1"), fldigiPort, 2000)
            .query(QStringLiteral("fldigi.name"))
            .has_value();
    }));
}

bool MDIForm1::OpenBasicLog()
{
    return m_opener->open(QStringLiteral("OpenBasicLog"));
}

bool MDIForm1::OpenMorseCode()
{
    return m_opener->open(QStringLiteral("OpenMorseCode"));
}

bool MDIForm1::OpenWASStatus()
{
    return m_opener->open(QStringLiteral("OpenWASStatus"));
}

bool MDIForm1::OpenTuner()
{
    return m_opener->open(QStringLiteral("OpenTuner"));
}

bool MDIForm1::OpenMap()
{
    return m_opener->open(QStringLiteral("OpenMap"));
}

bool MDIForm1::OpenAdvancedLog()
{
    return m_opener->open(QStringLiteral("OpenAdvancedLog"));
}

bool MDIForm1::OpenBandSpotter()
{
    return m_opener->open(QStringLiteral("OpenBandSpotter"));
}

} // namespace velorin
