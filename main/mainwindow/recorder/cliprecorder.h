#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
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

    ClipRecorder(Globals &g, QString audioFolder, QObject *parent = nullptr);
    ~ClipRecorder() override;

    // Opens the sound card input; nothing (with the failure line in `error`)
    // when it cannot be used. Replaceable (tests feed blocks themselves).
    std::function<QIODevice *(QObject *owner, QString *error)> openInput;
    // The operator's message box (information icon, title "Velorin").
    std::function<void(const QString &text)> inform;
    // The record command's caption (the seconds counted).
    std::function<void(const QString &text)> showSeconds;
    // The clock waits for the main window's first activation.
    std::function<bool()> windowActivated;
    // The auto-record piece: stop, convert, start, then publish.
    std::function<void()> pieceCycle;

    void StartRecorder();
    void StopRecorder();
    bool RecordingNow() const;
    // The input levels of the last block, each channel's largest sample, 0
    // to 32768 (a mono card: the same for both).
    int leftLevel() const { return m_left; }
    int rightLevel() const { return m_right; }

    // One block of 16-bit mono PCM at kSampleRate from the sound card (the
    // source's data event); its peak is the level of both channels unless
    // the card's input tells them apart.
    void pcmBlock(const QByteArray &block);

    RecordRing &ring() { return m_ring; }
    QTimer *Timer2() const { return m_timer2; }
    QString recordingFile() const;
    QString audioFolder() const { return m_folder; }

private:
    void Timer2_Timer();
    void readInput();
    void failed(const QString &line);

    Globals &m_g;
    QString m_folder;
    RecordRing m_ring;
    QTimer *m_timer2 = nullptr;
    QPointer<QIODevice> m_input;
    std::unique_ptr<platform::Mp3Encoder> m_mp3;
    FrameShaper m_shaper;
    bool m_recording = false;
    int m_left = 0, m_right = 0;
};

// The sound card input of the Live Settings' choice: a CardInput of 16-bit
// mono at kSampleRate at the record level, captured in both channels where
// the card has two; nothing when the card or format fails.
QIODevice *OpenSoundCard(int cardIndex, int levelPercent, QObject *owner, QString *error);

} // namespace velorin::recorder
