/*
 * Turns program events into spoken phrases and passes them to one engine, a text at a time.
 * SpeakQueued hands a text over at once when idle and queues it otherwise; the engine's finished
 * signal then brings in the next. Queued texts go first, then the single held frequency phrase,
 * and m_busy falls only when both are used up. Spot announcements take their own path:
 * PlayPhoneAnnouncement either spells them into this queue or gives the caller's player one clip.
 */
#include "main/mainwindow/speech/mainspeech.h"

#include "main/core/alertqueues.h"
#include "main/core/speechtext.h"
#include "main/mainwindow/speech/speechphrases.h"

#include <algorithm>
#include <utility>

namespace velorin {

MainSpeech::MainSpeech(Globals &g, AlertQueues &queues, SpeechEngine *engine, QObject *parent)
    : QObject(parent), m_g(g), m_queues(queues), m_engine(engine)
{
    if (!m_engine) {
        m_g.Sound.setSpeechAvailable(false);
        return;
    }
    connect(m_engine, &SpeechEngine::started, this, &MainSpeech::onStarted);
    connect(m_engine, &SpeechEngine::finished, this, &MainSpeech::onFinished);
}

VoiceFlags MainSpeech::flags() const
{
    return ParseSpeakControl(m_g.SpeakControl);
}

void MainSpeech::hand(const QString &text)
{
    // Set before the engine reports its start, so a text that arrives in between is queued instead
    // of overtaking.
    m_busy = true;
    const QString said = PlainSpeechText(text);
    // The desktop's speech service drops a text with nothing to say (no
    // word, a pause at most) and never tells its end: such a text ends
    // here, or it would hold back every later one.
    if (std::none_of(said.cbegin(), said.cend(), [](QChar c) { return c.isLetterOrNumber(); })) {
        // May lead straight back into hand, so a run of blank texts is passed in one call.
        onFinished();
        return;
    }
    m_engine->say(said);
}

void MainSpeech::SpeakQueued(const QString &text)
{
    if (!m_engine)
        return;
    if (!m_busy)
        hand(text);
    else
        m_queue.append(text);
}

void MainSpeech::onStarted()
{
    m_busy = true;
}

void MainSpeech::onFinished()
{
    if (!m_queue.isEmpty()) {
        hand(m_queue.takeFirst());
        return;
    }
    if (!m_pendingFrequency.isEmpty()) {
        // The slot is emptied as its phrase is taken; left filled, it would be said again at each
        // finish and m_busy would not clear.
        hand(std::exchange(m_pendingFrequency, QString()));
        return;
    }
    m_busy = false;
}

void MainSpeech::SpeakTime()
{
    if (!available())
        return;
    const bool local = flags().VoiceLocalTime;
    const QString clock = local ? LocalClockText(localTime()) : UtcClockText(m_g.UtcTimeNumber);
    SpeakQueued(TimePhrase(clock, local));
}

void MainSpeech::SpeakRigFrequency()
{
    if (!available())
        return;
    const QString phrase = FrequencyPhrase(m_g.Rig().lFrequency, m_g.Rig().bSplitOn,
                                           m_g.Rig().lSplitFrequency, m_g.FrequencyFormat);
    // Compared with the last phrase built, even one that was replaced before it was spoken. Two
    // frequencies that format alike count as unchanged, and this return skips the rig phrase below
    // as well.
    if (phrase == m_lastFrequency)
        return;
    m_lastFrequency = phrase;
    // A newer phrase overwrites the waiting one, so tuning while busy leaves a single phrase to
    // say.
    if (m_busy)
        m_pendingFrequency = phrase;
    else
        SpeakQueued(phrase);
    // The rig phrase joins the queue, so it follows a frequency just handed over but comes before
    // one held in the slot.
    if (m_g.Rig().sRigModel.toLower() == QLatin1String("none"))
        SpeakCurrentRig();
}

void MainSpeech::SpeakActiveWindow(const QString &caption)
{
    if (!available() || !flags().VoiceWindowCaption)
        return;
    QString text = caption;
    // "Log - Main" becomes "Log :  Main": the blanks around the hyphen stay.
    SpeakQueued(text.replace(QLatin1Char('-'), QStringLiteral(": ")));
}

void MainSpeech::SpeakBearing(qint16 degrees)
{
    if (available() && flags().VoiceGetBearing)
        SpeakQueued(QStringLiteral("bearing is ") + QString::number(degrees) +
                    QStringLiteral(" degrees"));
}

void MainSpeech::SpeakSetBearing(qint16 degrees)
{
    if (available() && flags().VoiceSetBearing)
        SpeakQueued(SetBearingSpeech(degrees));
}

void MainSpeech::SpeakInstantWebPage(const QString &text)
{
    if (available() && flags().VoiceInstantWebPage)
        SpeakQueued(text);
}

void MainSpeech::SpeakCurrentRig()
{
    if (!available() || !flags().VoiceRigStatus)
        return;
    const QString phrase = CurrentRigPhrase(m_g.Rig().sRigModel, m_g.RemoteEnabled);
    if (!phrase.isEmpty())
        SpeakQueued(phrase);
}

void MainSpeech::SpeakDialog(const QString &prompt, bool escapeToClose, bool okToAccept)
{
    if (available() && flags().VoiceDialogs && !m_g.Sound.noAudio())
        SpeakQueued(DialogPhrase(prompt, escapeToClose, okToAccept));
}

void MainSpeech::SpeakRigMode(const QString &reportedMode)
{
    if (available() && flags().VoiceRigStatus && !m_g.Sound.noAudio())
        SpeakQueued(ModePhrase(reportedMode));
}

void MainSpeech::VoiceSpeak(const QString &text)
{
    if (available() && !m_g.Sound.noAudio())
        SpeakQueued(text);
}

void MainSpeech::VoicePurge()
{
    if (available()) {
        // Only the sentence being spoken is cut short; what waits behind it
        // (time, frequency, prompts) is still said, the blank after it.
        SpeakQueued(QStringLiteral(" "));
        m_engine->stop();
    }
    emit stopSpotManagerWave();
    m_queues.clearAnnouncements();
}

void MainSpeech::PlayPhoneAnnouncement(const ClipPlayer &player)
{
    if (!player.clipFileUsable || m_g.Sound.noAudio()) {
        m_queues.clearAnnouncements();
        return;
    }
    if (m_g.SpotList->hold()) {
        m_queues.clearAnnouncements();
        if (player.stop)
            player.stop();
        return;
    }
    if (available() && flags().VoiceSpotActions) {
        const QString phrase = m_queues.takeAnnouncements([&](QString &queue) {
            return TakeAnnouncementMarkup(queue, m_stopAfterFile, [&player](const QString &file) {
                if (player.play)
                    player.play({AnnouncementClip::Kind::File, 0, 0, file});
            });
        });
        // A queue of file markers alone gives only blanks here, since the files went to the
        // player.
        if (!phrase.trimmed().isEmpty())
            SpeakQueued(phrase);
        m_stopAfterFile = false;
        return;
    }
    if (m_queues.announcements().isEmpty())
        return;
    const AnnouncementClip clip = m_queues.takeAnnouncements(
        [this](QString &queue) { return TakeAnnouncementClip(queue, m_stopAfterFile); });
    // The step has already left the queue, whether or not it is played.
    if (!m_stopAfterFile && clip.kind != AnnouncementClip::Kind::None && player.play)
        player.play(clip);
}

} // namespace velorin
