#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTest>

namespace velorin::testing {

// Two linked pseudo-terminals from socat: what is written to one is read
// from the other. The program under test opens `rigEnd()`, the test's own
// peer `farEnd()`. `ready()` is false when socat is missing or did not come up.
class PtyPair
{
public:
    // The two ends as links "ttyA" and "ttyB" in `folder`.
    explicit PtyPair(const QString &folder)
        : PtyPair(folder + QStringLiteral("/ttyA"), folder + QStringLiteral("/ttyB"))
    {}
    PtyPair(QString rigEnd, QString farEnd) : m_rig(std::move(rigEnd)), m_far(std::move(farEnd))
    {
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + m_rig,
                                                QStringLiteral("pty,raw,echo=0,link=") + m_far});
        m_ready =
            m_socat.waitForStarted() &&
            QTest::qWaitFor([this] { return QFileInfo::exists(m_rig) && QFileInfo::exists(m_far); },
                            10000);
    }
    ~PtyPair() { stop(); }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool ready() const { return m_ready && QFileInfo::exists(m_rig) && QFileInfo::exists(m_far); }
    QString rigEnd() const { return m_rig; }
    QString farEnd() const { return m_far; }
    // The far end's device itself, for a peer that must not follow the link.
    QString farDevice() const { return QFileInfo(m_far).canonicalFilePath(); }
    // Ends socat: both terminals go away.
    void stop()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            m_socat.waitForFinished(2000);
        }
    }

private:
    QString m_rig, m_far;
    QProcess m_socat;
    bool m_ready = false;
};

} // namespace velorin::testing
