#pragma once

#include <QString>

namespace velorin {

// A file that exists while the program runs: found at the next start, it
// tells that the last run did not end cleanly (a crash, a kill, a power
// loss), so its databases deserve a full check.
class RunMarker
{
public:
    // Notes whether the file is there, then makes it.
    explicit RunMarker(const QString &path);
    // The run ended: the file goes.
    ~RunMarker();
    RunMarker(const RunMarker &) = delete;
    RunMarker &operator=(const RunMarker &) = delete;

    bool lastRunEndedCleanly() const { return m_lastRunEndedCleanly; }

private:
    QString m_path;
    bool m_lastRunEndedCleanly = false;
    bool m_made = false;
};

} // namespace velorin
