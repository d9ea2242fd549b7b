#pragma once

#include <QList>
#include <QString>
#include <QtMultimedia/qaudio.h>
#include <functional>
#include <memory>
#include <stdexcept>

class QAudioDevice;
class QAudioFormat;
class QThread;

namespace velorin::audio {

class CFft;
class CRecorderThread;

// A failure while a recorder is built: its message and an error code.
class AudioException : public std::runtime_error
{
public:
    AudioException(const QString &message, int code)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
    {}
    QString message() const { return m_message; }
    int code() const { return m_code; }
    // "%s, Error %d"
    QString text() const { return QStringLiteral("%1, Error %2").arg(m_message).arg(m_code); }

private:
    QString m_message;
    int m_code;
};

// What the operator is told when the capture device fails to open or read;
// program is the name the operator knows this program by.
QString openFailureText(QAudio::Error error, const QString &program);

// 16-bit stereo PCM at 11025 samples per second.
QAudioFormat recorderFormat();

// The device the Device setting names: -1 the default input, otherwise its
// index in inputs; a null device when there is none.
QAudioDevice selectInputDevice(const QList<QAudioDevice> &inputs, int device);

// Captures blocks of 1024 stereo frames on a worker thread of its own and
// hands each one, analysed, to the block handler on that thread.
class CRecorder
{
public:
    static constexpr int BitsPerSample = 16;
    static constexpr int SampleRate = 11025;
    static constexpr int TransformSize = 1024;
    static constexpr int BlockSize = 1024;

    using BlockHandler = std::function<void(CFft &)>;
    // title, text; called on the worker thread
    using MessageHandler = std::function<void(const QString &, const QString &)>;

    // Throws AudioException when there is no usable input device at all.
    CRecorder(const QList<QAudioDevice> &inputs, int device, BlockHandler onBlock,
              MessageHandler onMessage);
    ~CRecorder();
    CRecorder(const CRecorder &) = delete;
    CRecorder &operator=(const CRecorder &) = delete;

    // Closes and reopens the device silently (QuickReset).
    void Restart(int device);
    void StopCapture();
    bool isRecording() const;

private:
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<CRecorderThread> m_worker;
};

} // namespace velorin::audio
