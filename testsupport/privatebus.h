#pragma once

#include <QProcess>
#include <QString>
#include <QTest>

namespace velorin::testing {

// A session bus of the test's own (a dbus-daemon child), so a test can end
// the bus under a server and watch what the server does.
class PrivateBus
{
public:
    PrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted())
            return;
        QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 10000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() { end(); }

    bool up() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    void end()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace velorin::testing
