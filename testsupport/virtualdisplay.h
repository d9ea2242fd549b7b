#pragma once

#include <QProcess>
#include <QString>
#include <QTest>

namespace velorin::testing {

// An X server of the test's own (Xvfb). It takes the first free display
// number itself and tells it (-displayfd): picking a number beforehand, as
// xvfb-run -a does, races with every other X server starting beside it.
// It ends with the object.
class VirtualDisplay
{
public:
    // False when Xvfb did not start or named no display in time.
    bool start()
    {
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("1280x1024x24")});
        if (!m_xvfb.waitForStarted() ||
            !QTest::qWaitFor(
                [this] { return m_xvfb.canReadLine() || m_xvfb.state() == QProcess::NotRunning; },
                30000))
            return false;
        const QString number = QString::fromLatin1(m_xvfb.readLine()).trimmed();
        if (number.isEmpty())
            return false;
        m_display = QLatin1Char(':') + number;
        return true;
    }
    // ":N", empty before a successful start.
    QString display() const { return m_display; }

    ~VirtualDisplay()
    {
        if (m_xvfb.state() == QProcess::NotRunning)
            return;
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(5000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(2000);
    }

private:
    QProcess m_xvfb;
    QString m_display;
};

} // namespace velorin::testing
