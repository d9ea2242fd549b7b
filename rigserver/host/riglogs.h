#pragma once

#include <QFile>
#include <QString>

namespace tavrix {

QString GetDocumentsFolder();
// This user's log folder, the suite's data folder's Logs (<documents>/
// Quorvane/Velorin/Logs, never beside the program, which may be read-only),
// made when missing (empty when it cannot be made).
QString GetLogFolder();

// Seconds since midnight as the trace writes them (up to seven significant
// digits, 45296.13).
QString traceSecondsText(double seconds);
// Whole seconds since midnight, rounded.
qint32 wholeSecondsSinceMidnight();
// Whole seconds since midnight, the fraction dropped: never a second ahead
// of the clock.
qint32 truncatedSecondsSinceMidnight();
// The local date and time in the system's general format.
QString localDateTimeText();

// The trace log rclog.txt: one line per call while tracing is on; kept open
// for the life of the server so a line costs one append.
class RigTrace
{
public:
    bool open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }

    bool on() const { return m_on; }
    void setOn(bool on) { m_on = on; }

    // Appends "<seconds> <text>" when tracing is on; never fails its caller.
    void write(const QString &text);

private:
    QFile m_file;
    bool m_on = false;
};

} // namespace tavrix
