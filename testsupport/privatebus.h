#pragma once

#include <QProcess>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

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
        if (!QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 10000))
            return; // no address: up() says so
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

// A session bus of the test program's own for its whole run: the radio
// server is one per bus, and the process keeps one session-bus connection,
// so a bus ended by one test would be dead for every later one. Register it
// with ::testing::AddGlobalTestEnvironment.
class ProgramSessionBus : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_bus = std::make_unique<PrivateBus>();
        if (m_bus->up())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    }
    void TearDown() override { m_bus.reset(); }

private:
    std::unique_ptr<PrivateBus> m_bus;
};

} // namespace velorin::testing
