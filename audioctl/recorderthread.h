#pragma once

#include "audioctl/blockassembler.h"
#include "audioctl/fft.h"
#include "audioctl/recorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <atomic>

class QAudioSource;
class QIODevice;

namespace velorin::audio {

// The recorder's worker: lives on the capture thread, owns the input device
// and the analyser, and processes each completed block there.
class CRecorderThread : public QObject
{
    Q_OBJECT
public:
    CRecorderThread(const QList<QAudioDevice> &inputs, CRecorder::BlockHandler onBlock,
                    CRecorder::MessageHandler onMessage);
    ~CRecorderThread() override;

    // These run on the capture thread.
    bool OpenAndStart(int device, bool withMessages);
    void StopDevice();
    // Processes the blocks that arrive on io from now on (the device's
    // stream, or any other source of 16-bit stereo frames).
    void attachStream(QIODevice *io);

    bool isRecording() const { return m_recording; }

private:
    void readAvailable();
    void processBlock(const qint16 *frames, int count);
    void report(const QString &text);

    QList<QAudioDevice> m_inputs;
    QAudioFormat m_format;
    CRecorder::BlockHandler m_onBlock;
    CRecorder::MessageHandler m_onMessage;
    CFft m_analyser;
    BlockAssembler m_assembler;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_io = nullptr;
    std::atomic<bool> m_recording{false};
    bool m_messagesWanted = false;
};

} // namespace velorin::audio
