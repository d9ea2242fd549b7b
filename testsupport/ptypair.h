#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTest>

namespace velorin::testing {

// Two linked pseudo-terminals from socat: what is written to one is read
// from the other. `ready()` is false when socat is missing or did not come up.
class PtyPair
{
public:
    PtyPair(QString first, QString second) : m_first(std::move(first)), m_second(std::move(second))
    {
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + m_first,
                                                QStringLiteral("pty,raw,echo=0,link=") + m_second});
        m_ready = m_socat.waitForStarted() &&
                  QTest::qWaitFor(
                      [this] { return QFileInfo::exists(m_first) && QFileInfo::exists(m_second); },
                      10000);
    }
    ~PtyPair() { stop(); }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool ready() const { return m_ready; }
    QString first() const { return m_first; }
    // The second end's device, for opening it directly.
    QString secondDevice() const { return QFileInfo(m_second).canonicalFilePath(); }
    // Ends socat: both terminals go away.
    void stop()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            m_socat.waitForFinished();
        }
    }

private:
    QString m_first, m_second;
    QProcess m_socat;
    bool m_ready = false;
};

} // namespace velorin::testing
