/*
 * Works through the announcement queue one timer step at a time, by voice, by sound clip or by a
 * phone call. m_done is the gate: tick() starts something new only while it is true, and the end
 * of a clip, an empty queue or readyAgain() opens it again. A pause step closes the gate until
 * enough ticks have passed. Clips go to the services' player first and to a player of this class
 * only when that one declines.
 */
#include "main/spots/manager/spotannouncer.h"

#include "main/core/alertqueues.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/spotliststate.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/stretchplayer.h"
#include "main/spots/manager/managerlogic.h"
#include "platform/mediaplayback.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTime>
#include <QUrl>

namespace velorin::spots::manager {

// The clip file is looked for once, here; if it is absent, playNext() drops announcements for the
// life of the object.
SpotAnnouncer::SpotAnnouncer(Globals &g, AlertQueues &queues, SpotManagerServices &services,
                             QObject *parent)
    : QObject(parent), m_g(g), m_queues(queues), m_s(services),
      m_waveFileFailed(!QFileInfo::exists(dataFile(QStringLiteral("audio/comb3.wav"))))
{}

QString SpotAnnouncer::dataFile(const QString &relative) const
{
    return m_g.DataPath + QLatin1Char('/') + relative;
}

bool SpotAnnouncer::hasWork() const
{
    // With the queue empty the next tick makes the announcer ready again.
    return !m_queues.announcements().isEmpty() || !m_queues.popups().isEmpty() || m_pause ||
           !m_done;
}

void SpotAnnouncer::tick()
{
    bool paused = false;
    if (m_pause) {
        paused = true;
        // The counter goes 1 to 5 without effect and the sixth tick ends the pause. Nothing is
        // played in that tick; the next one goes on with the queue.
        if (++m_pauseTicks > 5) {
            m_pauseTicks = 0;
            m_pause = false;
            m_done = true;
        }
    } else if (m_queues.announcements().isEmpty()) {
        m_done = true;
    } else if (m_done) {
        if (m_queues.announceDestination() == AlertQueues::AnnounceDestination::Local) {
            m_done = false;
            playNext();
        } else if (m_s.callPhone()) {
            // The queue waits for the phone's call to come up; the next
            // rule pass makes the announcer ready again.
            m_done = false;
        }
    }
    // Pop-ups wait while the announcer pauses, the tick that ends the pause included, but not for
    // a clip that is playing.
    if (!paused && !m_queues.popups().isEmpty()) {
        // Seconds since midnight: 01:00:30.5 gives 3630.5.
        const double seconds = QTime(0, 0).msecsTo(QTime::currentTime()) / 1000.0;
        DebugTrace(QStringLiteral("Popup test in: ") + TraceTimeStamp(seconds) +
                   QStringLiteral(" Messsage: ") + m_queues.popups());
        m_s.popMessage(m_queues.takePopups());
    }
}

void SpotAnnouncer::playNext()
{
    const bool speech =
        m_g.Sound.speechAvailable() && m_g.SpeakControl.contains(QLatin1String("|dxsma|"));
    if (m_waveFileFailed || m_g.Sound.noAudio()) {
        // Dropped unheard, by speech too.
        m_queues.clearAnnouncements();
        m_done = true;
        return;
    }
    // A held list silences everything: the queue is emptied and a clip already playing is cut off.
    if (m_g.SpotList->hold()) {
        m_queues.clearAnnouncements();
        stopWave();
        m_done = true;
        return;
    }
    // The lambda edits the queue in place. This runs ahead of both the speech and the clip path,
    // and the queue is tested for emptiness only afterwards.
    m_queues.takeAnnouncements([](QString &queue) { queue = CollapseApostrophes(queue); });
    if (speech) {
        speakQueue();
        return;
    }
    if (m_queues.announcements().isEmpty()) {
        m_done = true;
        return;
    }
    const ClipStep step =
        m_queues.takeAnnouncements([](QString &queue) { return NextClip(queue); });
    // m_done stays false here; the pause branch of tick() sets it when the pause is over.
    if (step.pause) {
        m_pause = true;
        return;
    }
    // A blank row of the clip tables (0 to 0) says nothing: an empty span
    // would play the whole clip file.
    if (step.file.isEmpty() && step.end <= step.start) {
        m_done = true;
        return;
    }
    // A step without a file is a span of the shared clip file; one with a file plays that file.
    playWave(step.file.isEmpty() ? dataFile(QStringLiteral("audio/comb3.wav")) : step.file,
             step.start, step.end);
}

// When the services take the clip, nothing here notices its end, so readyAgain() has to be called
// from outside.
void SpotAnnouncer::playWave(const QString &file, qint32 start, qint32 end)
{
    if (m_s.playClip(file, start, end))
        return;
    if (!m_wave) {
        // Made on first use: a machine without sound never builds a player.
        if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty()) {
            DebugTrace(problem);
            // Without playback the clip counts as done, or the queue would stand still. m_wave
            // stays null, so the next clip asks again.
            m_done = true;
            return;
        }
        m_wave = new QMediaPlayer(this);
        m_wave->setObjectName(QStringLiteral("Wave1"));
        m_waveOut = new QAudioOutput(this);
        m_wave->setAudioOutput(m_waveOut);
        // Positions arrive in steps, so the test is "at or past": a clip ending at 2500 stops at
        // the first report of 2500 or more. Clearing m_clipEnd keeps later reports from ending it
        // twice.
        connect(m_wave, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
            if (m_clipEnd > 0 && position >= m_clipEnd) {
                m_wave->pause();
                m_clipEnd = 0;
                m_done = true;
            }
        });
        connect(m_wave, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    // Ends clips without an end position, and files that cannot be played, which
                    // would otherwise block the queue.
                    if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                        m_done = true;
                });
    }
    // Set before playing starts, because the position handler compares against it.
    m_clipEnd = end;
    PlayFrom(*m_wave, QUrl::fromLocalFile(file), start);
}

void SpotAnnouncer::speakQueue()
{
    const SpeechText speech =
        m_queues.takeAnnouncements([](QString &queue) { return SpeechOfQueue(queue); });
    // A sound file named in the queue plays on the window's player unless
    // the announcer is pausing.
    if (!m_pause)
        for (const QString &file : speech.files)
            playWave(file, 0, 0);
    if (!speech.text.trimmed().isEmpty() && !m_pause)
        m_s.speak(speech.text);
    m_pause = false;
    // Ready at once: the end of a file started above is not awaited.
    m_done = true;
}

// The comparison is on the finished text, so a changed note or frequency is spoken again.
// Selecting A, A, B, A speaks three times. Without a callbook the country is left empty.
void SpotAnnouncer::speakSelectedSpot(const QString &call, const QString &freq, const QString &note,
                                      const QString &spotter)
{
    SpotManagerCallbook *callbook = m_s.callbook();
    const QString country =
        callbook ? callbook->text(call, QStringLiteral("QuickPrefixCountry")) : QString();
    const QString text = SelectedSpotSpeech(call, freq, note, spotter, country,
                                            BandFromFrequency(FrequencyOfKhzText(freq)).band);
    if (text != m_lastSpoken)
        m_s.speak(text);
    m_lastSpoken = text;
}

void SpotAnnouncer::stopWave()
{
    m_s.stopClip();
    if (m_wave)
        m_wave->stop();
    // With no end position left, a late position report cannot mark a clip as done.
    m_clipEnd = 0;
}

} // namespace velorin::spots::manager
