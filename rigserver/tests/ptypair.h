/*
 * Runs socat to link two pseudo-terminals under a given folder, so that serial code can be tested
 * without a device. The constructor blocks until both links exist or five seconds pass, and
 * reports no failure itself: ask ready() before opening either end.
 */
#pragma once

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

// Two linked pseudo-terminals made by socat: what one end writes the other
// reads. Ends with the test.
class PtyPair
{
public:
    explicit PtyPair(const QString &folder)
        : m_a(folder + QStringLiteral("/ttyA")), m_b(folder + QStringLiteral("/ttyB"))
    {
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + m_a,
                                                QStringLiteral("pty,raw,echo=0,link=") + m_b});
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && !(QFileInfo::exists(m_a) && QFileInfo::exists(m_b)))
            QThread::msleep(20);
    }
    ~PtyPair()
    {
        // Asks socat to end and waits up to two seconds for it.
        m_socat.terminate();
        m_socat.waitForFinished(2000);
    }
    bool ready() const { return QFileInfo::exists(m_a) && QFileInfo::exists(m_b); }
    QString rigEnd() const { return m_a; }
    QString farEnd() const { return m_b; }

private:
    QString m_a;
    QString m_b;
    QProcess m_socat;
};
