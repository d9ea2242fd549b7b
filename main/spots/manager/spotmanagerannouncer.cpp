/*
 * Plays or speaks the queued alerts in step with Timer2. followAnnouncements starts that timer, a
 * tick calls playNextAnnouncement at most once, and the tick stops the timer when announcerHasWork
 * finds nothing left. m_done is the gate between them: cleared before an announcement starts, and
 * set again by the player's callbacks, by the paths that drop or speak the queue, or by a tick
 * that finds the queue empty. The idle release runs on m_release instead, but its delay is counted
 * in Timer2 intervals from m_sinceActivity.
 */
#include "main/spots/manager/spotmanager.h"

#include "main/core/alertqueues.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/spotlistmodel.h"
#include "platform/mediaplayback.h"

#include <QAudioOutput>
#include <QLabel>
#include <QMediaPlayer>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBox>
#include <algorithm>
#include <climits>

// The spot manager's release and announcement timer: the release of the
// selection after the idle time, the announcements and pop-ups the rules
// queued (the queues start the timer), and the deferred refresh of the
// information page.
namespace velorin::spots::manager {

bool Form6::announcerHasWork() const
{
    // With the queue empty the next tick makes the announcer ready again.
    return !m_queues.announcements().isEmpty() || !m_queues.popups().isEmpty() || m_announcePause ||
           !m_done || m_infoRefresh;
}

void Form6::followAnnouncements()
{
    // Starting a running QTimer begins its interval anew, so frequent calls would keep putting the
    // tick off; hence the isActive test.
    if (!m_closing && !m_timer2->isActive() && announcerHasWork())
        m_timer2->start();
}

void Form6::restartRelease()
{
    // The clock restarts first, because scheduleRelease subtracts the time already elapsed.
    m_sinceActivity.start();
    scheduleRelease();
}

void Form6::scheduleRelease()
{
    if (!m_release)
        return;
    if (m_g.Settings)
        m_releaseRevision = m_g.Settings->revision();
    m_releaseTime = setting(QStringLiteral("DXSMReleaseTime"), QStringLiteral("0")).toInt();
    // A setting that is not a number reads as 0 and so turns the release off.
    if (m_releaseTime < 1 || m_closing) {
        m_release->stop();
        return;
    }
    // The selection goes after more ticks of Timer2 than the minutes times 60.
    const qint64 due = (qint64(m_releaseTime) * 60 + 1) * m_timer2->interval();
    // With 2 minutes and a 1000 ms interval, due is 121000; after 100000 ms idle the timer gets
    // 21000. An overdue release gets 0.
    m_release->start(int(std::clamp<qint64>(due - m_sinceActivity.elapsed(), 0, INT_MAX)));
}

void Form6::releaseSelection()
{
    // This reads the setting again and sets the timer for the time that remains, so returning
    // early below still leaves a release pending.
    scheduleRelease();
    if (m_releaseTime < 1 ||
        m_sinceActivity.elapsed() < (qint64(m_releaseTime) * 60 + 1) * m_timer2->interval())
        return;
    if (m_model->rowCount() > 0)
        selectRow(0);
    if (!m_g.focus().contactInProgress())
        SetFocusCallSign(m_g, QString());
    // Without a fresh start the idle time would stay overdue and the next delay would be 0 again.
    restartRelease();
}

void Form6::timer2Tick()
{
    bool paused = false;
    if (m_announcePause) {
        paused = true;
        // Counting from 0, five ticks pass in the pause and the sixth ends it. That tick still
        // counts as paused, so pop-ups wait for the one after.
        if (++m_pauseTicks > 5) {
            m_pauseTicks = 0;
            m_announcePause = false;
            m_done = true;
        }
    } else if (m_queues.announcements().isEmpty()) {
        m_done = true;
    } else if (m_done) {
        if (m_queues.announceDestination() == AlertQueues::AnnounceDestination::Local) {
            // Cleared before the call, since playNextAnnouncement may set it again before
            // returning.
            m_done = false;
            playNextAnnouncement();
        } else if (m_s->callPhone()) {
            // The queue waits for the phone's call to come up; the next
            // rule pass makes the announcer ready again.
            m_done = false;
        }
    }
    if (!paused && !m_queues.popups().isEmpty())
        m_s->popMessage(m_queues.takePopups());
    if (m_infoRefresh) {
        // Cleared first, so that a refresh asked for during GetInfo is kept for the next tick.
        m_infoRefresh = false;
        GetInfo(QString());
    }
    if (!announcerHasWork())
        m_timer2->stop();
}

void Form6::playNextAnnouncement()
{
    const bool speech = m_g.SpeechAvailable && m_g.SpeakControl.contains(QLatin1String("|dxsma|"));
    // NoAudio drops the queue in every case; a failed wave file drops it only when speech is off.
    if ((m_waveFileFailed || m_g.NoAudio) && (!speech || m_g.NoAudio)) {
        // Speech is no way out either: dropped unheard.
        m_queues.clearAnnouncements();
        m_done = true;
        return;
    }
    if (m_g.SpotList->hold()) {
        m_queues.clearAnnouncements();
        StopWave();
        m_done = true;
        return;
    }
    m_queues.takeAnnouncements([](QString &queue) { queue = CollapseApostrophes(queue); });
    if (speech) {
        speakAnnouncementQueue();
        return;
    }
    if (m_queues.announcements().isEmpty()) {
        m_done = true;
        return;
    }
    const ClipStep step =
        m_queues.takeAnnouncements([](QString &queue) { return NextClip(queue); });
    if (step.pause) {
        // m_done stays false here; timer2Tick sets it when the pause runs out.
        m_announcePause = true;
        return;
    }
    playWave(step.file.isEmpty() ? dataFile(QStringLiteral("audio/comb3.wav")) : step.file,
             step.start, step.end);
}

void Form6::playWave(const QString &file, qint32 start, qint32 end)
{
    if (m_s->playClip(file, start, end))
        return;
    if (!m_wave) {
        // Made on first use: a machine without sound never builds a player.
        if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty()) {
            DebugTrace(problem);
            m_done = true;
            return;
        }
        m_wave = new QMediaPlayer(this);
        m_wave->setObjectName(QStringLiteral("Wave1"));
        m_waveOut = new QAudioOutput(this);
        m_wave->setAudioOutput(m_waveOut);
        connect(m_wave, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
            // An end of 0 means play to the end of the file. With an end of 1500, a report of 1480
            // plays on and one of 1530 pauses.
            if (m_clipEnd > 0 && position >= m_clipEnd) {
                m_wave->pause();
                m_clipEnd = 0;
                m_done = true;
            }
        });
        connect(m_wave, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    // A file that cannot be played also counts as finished, or it would hold up
                    // the queue.
                    if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                        m_done = true;
                });
    }
    m_wave->setSource(QUrl::fromLocalFile(file));
    m_wave->setPosition(start);
    m_clipEnd = end;
    m_wave->play();
}

void Form6::speakAnnouncementQueue()
{
    const SpeechText speech =
        m_queues.takeAnnouncements([](QString &queue) { return SpeechOfQueue(queue); });
    // A sound file named in the queue plays on the window's player unless
    // the announcer is pausing.
    if (!m_announcePause)
        for (const QString &file : speech.files)
            playWave(file, 0, 0);
    if (!speech.text.trimmed().isEmpty() && !m_announcePause)
        m_s->speak(speech.text);
    m_announcePause = false;
    // Set without waiting for the speech to finish.
    m_done = true;
}

void Form6::speakSelectedSpot(const QString &call, const QString &freq, const QString &note,
                              const QString &spotter)
{
    Callbook *callbook = m_s->callbook();
    const QString country =
        callbook ? callbook->text(call, QStringLiteral("QuickPrefixCountry")) : QString();
    const QString text = SelectedSpotSpeech(call, freq, note, spotter, country,
                                            BandFromFrequency(FrequencyOfKhzText(freq)).band);
    // The same text twice running is spoken once.
    if (text != m_holdAnnounce)
        m_s->speak(text);
    m_holdAnnounce = text;
}

void Form6::StopWave()
{
    m_s->stopClip();
    if (m_wave)
        m_wave->stop();
    // With the end cleared, a late position report cannot pass for the end of a clip. m_done is
    // left to the caller.
    m_clipEnd = 0;
}

void Form6::VoicePurgeHook()
{
    StopWave();
}

} // namespace velorin::spots::manager
