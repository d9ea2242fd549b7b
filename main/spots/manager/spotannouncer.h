#pragma once

#include "main/spots/manager/spotmanagerservices.h"

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

namespace velorin {
class AlertQueues;
struct Globals;
} // namespace velorin

namespace velorin::spots::manager {

// The spot manager's announcer: the announcements the rules queued, spoken
// or played clip by clip on the window's player, the pop-ups beside them,
// and the selected spot read out.
class SpotAnnouncer : public QObject
{
    Q_OBJECT

public:
    SpotAnnouncer(Globals &g, AlertQueues &queues, SpotManagerServices &services, QObject *parent);

    // Queued announcements or pop-ups, a pause or a clip still playing.
    bool hasWork() const;
    // One step of the announcement timer.
    void tick();
    // The selected spot's call, frequency, note and spotter, unless it was
    // the last thing said.
    void speakSelectedSpot(const QString &call, const QString &freq, const QString &note,
                           const QString &spotter);
    void stopWave();
    // A clip has played, or a rule pass is over (a call placed for the
    // queue has had its turn): the next announcement may go.
    void readyAgain() { m_done = true; }
    bool ready() const { return m_done; }

private:
    void playNext();
    void speakQueue();
    // Plays a span of a sound file (end 0: to its end) on the window's player.
    void playWave(const QString &file, qint32 start, qint32 end);
    QString dataFile(const QString &relative) const;

    Globals &m_g;
    AlertQueues &m_queues;
    SpotManagerServices &m_s;
    QString m_lastSpoken;
    bool m_done = true;
    bool m_pause = false;
    int m_pauseTicks = 0;
    bool m_waveFileFailed = false;
    QMediaPlayer *m_wave = nullptr;
    QAudioOutput *m_waveOut = nullptr;
    qint32 m_clipEnd = 0;
};

} // namespace velorin::spots::manager
