#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

namespace velorin {
struct Globals;
} // namespace velorin

namespace velorin::spots::manager {

// The release of the spot manager's selection: after the idle time of
// "DXSMReleaseTime" (minutes, counted in the window's ticks) since the
// operator's last click the selection goes back to the list's top.
class SelectionRelease : public QObject
{
    Q_OBJECT

public:
    SelectionRelease(const Globals &g, int tickMs, QObject *parent);

    // The operator clicked: the idle time starts again.
    void restart();
    // The setting read again, when Settings has changed since.
    void followSettings();
    // A closed window releases nothing until it shows again.
    void setRunning(bool running);

signals:
    void released();

private:
    void schedule();
    void timeUp();
    qint64 due() const;

    const Globals &m_g;
    const int m_tickMs;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_sinceActivity;
    quint64 m_revision = 0; // the settings' revision the release read
    qint32 m_minutes = 0;
    bool m_running = true;
};

} // namespace velorin::spots::manager
