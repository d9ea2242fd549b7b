/*
 * Runs an SMTP server as a child process for as long as the object lives. The constructor blocks
 * until the child prints its port line, so a test can connect straight after; the child and data()
 * share only the file path.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace velorin::testing {

// aiosmtpd on 127.0.0.1 (main/logwindow/tests/data/smtpsink.py, named by
// the test program's SMTP_SINK), writing what it accepts to a file.
class SmtpSink
{
public:
    explicit SmtpSink(const QString &file) : m_file(file)
    {
        m_process.setProgram(QStringLiteral(VELORIN_PYTHON3));
        m_process.setArguments({QStringLiteral(SMTP_SINK), file});
        m_process.start();
        // The line may come in pieces, so chunks gather until a newline; "port 40123\n" gives
        // 40123. Otherwise the test is marked failed and port() stays 0.
        QByteArray out;
        if (m_process.waitForStarted(10000))
            while (!out.contains('\n') && m_process.waitForReadyRead(30000))
                out += m_process.readAllStandardOutput();
        if (out.startsWith("port "))
            m_port = out.mid(5).trimmed().toInt();
        else
            ADD_FAILURE() << "smtp sink: " << out.constData()
                          << m_process.readAllStandardError().constData();
    }
    ~SmtpSink()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    int port() const { return m_port; }
    QByteArray data() const
    {
        // Opened afresh on each call, so later mail shows up; an unopenable file reads as empty.
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString m_file;
    QProcess m_process;
    int m_port = 0;
};

} // namespace velorin::testing
