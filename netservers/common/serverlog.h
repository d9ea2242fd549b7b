#pragma once

#include <QFile>
#include <QString>

namespace velorin::netservers {

// A server's own log file ("weblog.txt", "tnclog.txt"): replaced at every
// start. Trace lines go in only while tracing is on. Callers never pass
// secrets to it.
class ServerLog
{
public:
    // Deletes an old file and creates it anew (creating its folder); false
    // with errorText() when that fails.
    bool open(const QString &folder, const QString &fileName);
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    QString errorText() const { return m_error; }

    void writeLine(const QString &text);
    void trace(const QString &text)
    {
        if (m_tracing)
            writeLine(text);
    }
    void setTracing(bool on) { m_tracing = on; }
    bool tracing() const { return m_tracing; }
    void close() { m_file.close(); }

    // "<date time> <name> version <x.y.z> started."
    static QString startedLine(const QString &serverName, const QString &version);

private:
    QFile m_file;
    QString m_error;
    bool m_tracing = false;
};

} // namespace velorin::netservers
