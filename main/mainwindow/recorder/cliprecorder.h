#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "main/mainwindow/recorder/recordformat.h"
#include "main/mainwindow/recorder/recordring.h"

class QTimer;

namespace velorin {
struct Globals;
}

namespace velorin::platform {
class Mp3Encoder;
}

namespace velorin::recorder {

// What the recorder needs of the station: the sound card and the main window.
class ClipRecorderHost
{
public:
    virtual ~ClipRecorderHost() = default;
    // Opens the sound card input; nothing (with the failure line in `error`)
    // when it cannot be used.
    virtual QIODevice *openInput(QObject *owner, QString *error) = 0;
    // Sets the opened input's record level in percent; false when the input
    // refuses it.
    virtual bool setLevel(QIODevice &input, int percent) = 0;
    // The clock waits for the main window's first activation.
    virtual bool windowActivated() = 0;
};

// The card and line the Live Settings recorder page chose.
QIODevice *OpenRecorderInput(const Globals &g, QObject *owner, QString *error);
// The record level of a sound card's input (OpenSoundCard); false when the
// card does not take it. Any other input takes every level.
bool SetRecordLevel(QIODevice &input, int percent);

// The clip recorder: the sound card's audio into "audio/temprec.mp3" of the
// data folder, in the MP3 format the Live Settings recorder page chose
// (WaveFormatIdx), and at the same time, as PCM of that format's channels at
// 11025 Hz, into the ring of the latest blocks. A one-second clock counts the
// seconds and, in auto-record mode, cuts the recording into five-second
// pieces.
class ClipRecorder : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSampleRate = kInputRate;

    ClipRecorder(Globals &g, QString audioFolder, std::unique_ptr<ClipRecorderHost> host,
                 QObject *parent = nullptr);
    ~ClipRecorder() override;

    // The host; a test may put its own in its place (it feeds blocks itself).
    ClipRecorderHost &host() { return *m_host; }
    std::unique_ptr<ClipRecorderHost> replaceHost(std::unique_ptr<ClipRecorderHost> host);

    void StartRecorder();
    void StopRecorder();
    bool RecordingNow() const;
    // Seconds the clock counted since the recorder last started or stopped.
    qint32 lAudioTimer() const { return m_seconds; }
    // The input levels of the last block, each channel's largest sample, 0
    // to 32768 (a mono card: the same for both).
    int leftLevel() const { return m_left; }
    int rightLevel() const { return m_right; }

    // One read of 16-bit mono PCM at kSampleRate from the sound card (the
    // source's data event); its peak is the level of both channels unless
    // the card's input tells them apart.
    void pcmBlock(const QByteArray &block);

    RecordRing &ring() { return m_ring; }
    QTimer *Timer2() const { return m_timer2; }
    QString recordingFile() const;
    QString audioFolder() const { return m_folder; }

signals:
    // The operator's message box (information icon, title "Velorin").
    void inform(const QString &text);
    // The record command's caption (the seconds counted).
    void showSeconds(const QString &text);
    // The auto-record piece: stop, convert, start, then publish.
    void pieceCycle();
    // The recording began or ended.
    void recordingChanged(bool recording);

private:
    void Timer2_Timer();
    void readInput();
    void failed(const QString &line);

    Globals &m_g;
    QString m_folder;
    std::unique_ptr<ClipRecorderHost> m_host;
    RecordRing m_ring;
    QTimer *m_timer2 = nullptr;
    QPointer<QIODevice> m_input;
    std::unique_ptr<platform::Mp3Encoder> m_mp3;
    FrameShaper m_shaper;
    QByteArray m_ringPending; // frames short of a whole ring block
    bool m_recording = false;
    qint32 m_seconds = 0;
    int m_left = 0, m_right = 0;
};

// The sound card input of the Live Settings' choice: a CardInput of 16-bit
// mono at kSampleRate at full level, captured in both channels where the
// card has two; nothing when the card or format fails.
QIODevice *OpenSoundCard(int cardIndex, QObject *owner, QString *error);

} // namespace velorin::recorder
