#pragma once

#include "main/mainwindow/recorder/inputcards.h"
#include "main/mainwindow/recorder/recordformat.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;
class QSaveFile;

namespace velorin::platform {
class Mp3Encoder;
}

namespace velorin::website {

class AudioFileWriter;

// The file types the recorder page lists, each with its formats.
QStringList RecorderFileTypes();
// The formats of a file type (position in RecorderFileTypes()).
QStringList RecorderFormats(int fileType);

using recorder::AudioInput;
using recorder::GroupInputCards;
using recorder::InputCard;

// The desktop's audio inputs and one of them opened (16-bit mono PCM at
// 22050 Hz); `owner` keeps the device.
class SoundCards
{
public:
    virtual ~SoundCards() = default;
    virtual QList<AudioInput> soundCards() = 0;
    virtual QIODevice *openSoundCard(int input, QObject *owner, QString *error) = 0;
};

// The recording component of the Live Settings window: a sound card's input
// (16-bit mono PCM at 22050 Hz) at the record level, written in the chosen
// file type at the chosen channels and rate. The file is replaced when the recording
// stops.
class PageRecorder : public QObject
{
    Q_OBJECT
public:
    // The inputs are listed and opened through `cards`, which outlives it.
    explicit PageRecorder(SoundCards &cards, QObject *parent = nullptr);
    ~PageRecorder() override;

    int deviceCount() const;
    QString deviceName(int device) const;
    int device() const { return m_device; }
    bool selectDevice(int device);
    // The lines of the selected card: its inputs on the sound server ("Default"
    // alone while the desktop lists none).
    int lineCount() const;
    QString lineName(int line) const;
    int line() const { return m_line; }
    bool selectLine(int line);
    bool selectFileType(int fileType);
    int fileType() const { return m_fileType; }
    int formatCount() const;
    bool selectFormat(int format);
    int format() const { return m_format; }
    QString formatName() const;
    void setLevel(int percent);
    void setOutputFile(const QString &path) { m_output = path; }

    // Empty text when recording started.
    QString start(int channels, int rate);
    // Ends the recording and replaces the file; empty text when it was.
    QString stop();
    void pause() { m_paused = m_recording; }
    void resume() { m_paused = false; }
    bool recording() const { return m_recording; }
    // Peak input levels of the last block at the record level, full scale
    // 32768 (one for both channels where the card's input has only one).
    int left() const { return m_left; }
    int right() const { return m_right; }

private:
    void readInput();
    void take(const QByteArray &block);

    QList<InputCard> cards() const;

    SoundCards &m_cards;
    int m_device = 0;
    int m_line = 0;
    int m_fileType = 1;
    int m_format = 0;
    int m_level = 50;
    QString m_output;
    bool m_recording = false;
    bool m_paused = false;
    int m_left = 0, m_right = 0;
    int m_channels = 2;
    int m_rate = 11025;
    QPointer<QIODevice> m_input;
    std::unique_ptr<platform::Mp3Encoder> m_mp3;
    std::unique_ptr<QSaveFile> m_wav;
    qint64 m_wavBytes = 0;
    std::unique_ptr<AudioFileWriter> m_sound; // the types beside WAV and MP3
    recorder::FrameShaper m_shaper;
};

} // namespace velorin::website
