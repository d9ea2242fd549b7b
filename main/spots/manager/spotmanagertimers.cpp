#include "main/spots/manager/spotmanager.h"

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

// The spot manager's timers: the pump's window steps, the release of the
// selection and the announcements the rules queued.
namespace velorin::spots::manager {

// --- Timers ---------------------------------------------------------------------

void Form6::pumpTick()
{
    if (!m_userHold)
        m_hold = m_g.SpotHold;
    const bool working = busy();
    m_busy->setVisible(working && !m_webStopped);
    m_country->setVisible(!m_busy->isVisible());
    // The quick filter's triggers: the window's own request, or with the
    // filter on a band other than the list's (1000 after any change).
    SpotQuickFilter &f = m_g.SpotFilter;
    const int band = int(LeadingValue(m_g.Rig.sBand));
    if (m_rebuildRequest || (f.engaged && band != f.spotListBand)) {
        m_rebuildRequest = false;
        f.spotListBand = qint16(band);
        m_g.CurrentRadioBand = m_g.Rig.sBand;
        BuildSpotListQuery(m_g.GridIndex);
    }
    if (f.mapRefreshList) {
        f.mapRefreshList = false;
        m_rebuildRequest = true;
        f.spotListBand = 1000;
    }
    // A spot another window stored (an own spot, the DX tracker, an outside
    // program) shows as a refresh of the list does.
    if ((m_refreshGridNow || m_g.SpotsAddedElsewhere) && !m_g.ShuttingDown) {
        m_refreshGridNow = false;
        m_g.SpotsAddedElsewhere = false;
        RefreshSpotGrid();
    }
    // Program Settings took another spot font: the grid shows it at once.
    if (m_g.SpotFontChanged && !m_g.SpotHold) {
        m_g.SpotFontChanged = false;
        applyGridFont();
        RefreshSpotGrid();
    }
    if (!m_g.SpotHold && !m_webStopped)
        showSpotAge();
    // Another window's station: its spot, at its frequency when it gave one.
    // The operator chose it there, so the grid moves without speech or tune.
    if (!m_g.SpotToSelect.isEmpty()) {
        const QString call = std::exchange(m_g.SpotToSelect, QString());
        const RadioFrequency frequency = std::exchange(m_g.SpotToSelectFrequency, 0);
        const QScopedValueRollback<bool> refreshing(m_refreshing, true);
        if (selectRow(m_model->findSpot(call, frequency)))
            RefreshSpotGrid();
    }
    if (m_g.FolderCountsChanged && !m_shortcutBar->isHidden()) {
        m_g.FolderCountsChanged = false;
        m_folders->UpdateFolderCounts();
    }
    // The rules run again every five minutes from here, counted in UTC (a
    // local time looks at the zone file on every call).
    if (m_lastRuleRun.isValid() && m_lastRuleRun.secsTo(QDateTime::currentDateTimeUtc()) > 300) {
        m_lastRuleRun = QDateTime::currentDateTimeUtc();
        RerunSpotRules();
    }
}

void Form6::showSpotAge()
{
    const int row = currentRow();
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const QString age = row < 0 ? QString()
                                : SpotAgeLabel(utc.time().hour(), utc.time().minute(),
                                               m_model->text(row, QStringLiteral("webtime")));
    if (m_elapsed->text() != age)
        m_elapsed->setText(age);
}

void Form6::timer2Tick()
{
    m_releaseTime = setting(QStringLiteral("DXSMReleaseTime"), QStringLiteral("0")).toInt();
    if (m_releaseReset) {
        m_releaseReset = false;
        m_releaseTicks = 0;
    } else if (m_releaseCounting) {
        ++m_releaseTicks;
    } else {
        m_releaseTicks = 0;
    }
    if (m_releaseTime >= 1 && m_releaseTicks > m_releaseTime * 60) {
        if (m_model->rowCount() > 0)
            selectRow(0);
        m_releaseTicks = 0;
        if (!m_g.ContactInProgress)
            SetFocusCallSign(m_g, QString());
    }
    bool paused = false;
    if (m_announcePause) {
        paused = true;
        if (++m_pauseTicks > 5) {
            m_pauseTicks = 0;
            m_announcePause = false;
            m_done = true;
        }
    } else if (m_g.AnnounceQueue.isEmpty()) {
        m_done = true;
    } else if (m_done) {
        if (m_g.ActiveAnnounceDestination == 0) {
            m_g.AnnouncePending = false;
            m_done = false;
            playNextAnnouncement();
        } else if (m_s.callPhone && m_s.callPhone()) {
            // The queue waits for the phone's call to come up; the next
            // rule pass makes the announcer ready again.
            m_g.AnnouncePending = false;
            m_done = false;
        }
    }
    if (!paused && !m_g.AlertPopupQueue.isEmpty()) {
        if (m_s.popMessage)
            m_s.popMessage(m_g.AlertPopupQueue);
        m_g.AlertPopupQueue.clear();
    }
    if (m_infoRefresh) {
        m_infoRefresh = false;
        GetInfo(QString());
    }
}

void Form6::playNextAnnouncement()
{
    QString &queue = m_g.AnnounceQueue;
    if (m_waveFileFailed || m_g.NoAudio) {
        // Speech is no way out either: dropped unheard.
        if (!(m_g.SpeechAvailable && m_g.SpeakControl.contains(QLatin1String("|dxsma|"))) ||
            m_g.NoAudio) {
            queue.clear();
            m_done = true;
            return;
        }
    }
    if (m_g.SpotHold) {
        queue.clear();
        StopWave();
        m_done = true;
        return;
    }
    queue = CollapseApostrophes(queue);
    if (m_g.SpeechAvailable && m_g.SpeakControl.contains(QLatin1String("|dxsma|"))) {
        speakAnnouncementQueue();
        return;
    }
    if (queue.isEmpty()) {
        m_done = true;
        return;
    }
    const ClipStep step = NextClip(queue);
    if (step.pause) {
        m_announcePause = true;
        return;
    }
    playWave(step.file.isEmpty() ? dataFile(QStringLiteral("audio/comb3.wav")) : step.file,
             step.start, step.end);
}

void Form6::playWave(const QString &file, qint32 start, qint32 end)
{
    if (m_s.playClip) {
        m_s.playClip(file, start, end);
        return;
    }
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
            if (m_clipEnd > 0 && position >= m_clipEnd) {
                m_wave->pause();
                m_clipEnd = 0;
                m_done = true;
            }
        });
        connect(m_wave, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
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
    const SpeechText speech = SpeechOfQueue(m_g.AnnounceQueue);
    // A sound file named in the queue plays on the window's player unless
    // the announcer is pausing.
    if (!m_announcePause)
        for (const QString &file : speech.files)
            playWave(file, 0, 0);
    if (!speech.text.trimmed().isEmpty() && !m_announcePause && m_s.speak)
        m_s.speak(speech.text);
    m_announcePause = false;
    m_done = true;
}

void Form6::speakSelectedSpot(const QString &call, const QString &freq, const QString &note,
                              const QString &spotter)
{
    const QString country = m_s.callbook.text
                                ? m_s.callbook.text(call, QStringLiteral("QuickPrefixCountry"))
                                : QString();
    const QString text = SelectedSpotSpeech(call, freq, note, spotter, country,
                                            BandFromFrequency(FrequencyOfKhzText(freq)).band);
    if (text != m_holdAnnounce && m_s.speak)
        m_s.speak(text);
    m_holdAnnounce = text;
}

void Form6::StopWave()
{
    if (m_s.stopClip)
        m_s.stopClip();
    if (m_wave)
        m_wave->stop();
    m_clipEnd = 0;
}

void Form6::VoicePurgeHook()
{
    StopWave();
}

} // namespace velorin::spots::manager
