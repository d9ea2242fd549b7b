#pragma once

#include <QString>

namespace velorin {

// The trace log "vllog.txt": emptied at every start and held, under an
// exclusive lock, for the whole run. The lock is how a second copy of the
// program learns that the first one is running.
class TraceLog
{
public:
    enum class OpenResult { Opened, HeldByAnotherInstance, Failed };

    TraceLog() = default;
    ~TraceLog();
    TraceLog(const TraceLog &) = delete;
    TraceLog &operator=(const TraceLog &) = delete;

    // Takes the lock, then empties the file; a file held by another
    // instance is left as it is. A symbolic link in the file's place is
    // removed (never what it points at) and a file of the program's own
    // made there; replacedLink() tells so. On failure errorText() tells why.
    OpenResult open(const QString &path);
    bool replacedLink() const { return m_replacedLink; }
    bool isOpen() const { return m_fd >= 0; }
    QString errorText() const { return m_error; }
    QString path() const { return m_path; }

    // Appends one line ended by CR LF. Failures are ignored.
    void writeLine(const QString &text);
    void close();

private:
    int m_fd = -1;
    QString m_path;
    QString m_error;
    bool m_replacedLink = false;
};

// The time stamp of a trace line: seconds since midnight, at most seven
// significant digits, the locale's decimal separator.
QString TraceTimeStamp(double secondsSinceMidnight);

// Appends a time-stamped line to the program's trace log while the debug
// flag ("Devel") is on; does nothing, and touches no file, otherwise.
void DebugTrace(const QString &text);

// Whether DebugTrace writes: asked before building a line that costs work.
bool DebugTracing();

// Writes a line whatever the debug flag: the entry and the start-up stages.
void TraceAlways(const QString &text);

} // namespace velorin
