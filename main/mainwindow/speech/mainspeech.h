#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

#include "main/core/globals.h"
#include "main/mainwindow/speech/phoneannouncement.h"
#include "main/mainwindow/speech/speechengine.h"

namespace velorin {

class AlertQueues;

// The main window's speech: one engine, a first-in first-out queue of texts
// and the one frequency phrase that waits behind them. Texts are spoken
// only while speech is available; each kind follows its "SpeakControl"
// token and NoAudio as the operator set them.
class MainSpeech : public QObject
{
    Q_OBJECT
public:
    // Without an engine nothing is spoken and SpeechAvailable stays off.
    // The spot announcements come from `queues`, which outlive the speech.
    MainSpeech(Globals &g, AlertQueues &queues, SpeechEngine *engine, QObject *parent = nullptr);

    bool available() const { return m_engine && m_g.Sound.speechAvailable(); }

    // The single way to the engine: spoken now, or queued while busy.
    void SpeakQueued(const QString &text);

    void SpeakTime();
    void SpeakRigFrequency();
    void SpeakActiveWindow(const QString &caption);
    void SpeakBearing(qint16 degrees);
    void SpeakSetBearing(qint16 degrees);
    void SpeakInstantWebPage(const QString &text);
    void SpeakCurrentRig();
    void SpeakDialog(const QString &prompt, bool escapeToClose, bool okToAccept);
    // The mode the radio reported last, in words.
    void SpeakRigMode(const QString &reportedMode);
    void VoiceSpeak(const QString &text);
    // Cuts the text being spoken short (the queue and the waiting
    // frequency phrase stay, a blank behind them); then stops the spot
    // manager's sound and drops the pending spot announcements.
    void VoicePurge();

    // Plays the pending spot announcements into a phone call: spoken when
    // "|dxsma|" is on, else one recorded clip (or file) per call.
    struct ClipPlayer
    {
        bool clipFileUsable = false;
        std::function<void(const AnnouncementClip &clip)> play;
        std::function<void()> stop;
    };
    void PlayPhoneAnnouncement(const ClipPlayer &player);

    // The clock for local time announcements (tests set it).
    QTime (*localTime)() = &QTime::currentTime;

    bool busy() const { return m_busy; }
    QStringList queued() const { return m_queue; }
    QString pendingFrequencyPhrase() const { return m_pendingFrequency; }

signals:
    // The spot manager's sound, stopped by VoicePurge.
    void stopSpotManagerWave();

private:
    void onStarted();
    void onFinished();
    void hand(const QString &text);
    VoiceFlags flags() const;

    Globals &m_g;
    AlertQueues &m_queues;
    QPointer<SpeechEngine> m_engine;
    QStringList m_queue;
    QString m_pendingFrequency;
    QString m_lastFrequency;
    bool m_busy = false;
    bool m_stopAfterFile = false;
};

} // namespace velorin
