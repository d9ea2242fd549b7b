/*
 * Captures 16-bit stereo audio on a thread of its own and passes each transformed block to a
 * handler. CRecorder lives with its caller and sends every open, restart and stop to the
 * CRecorderThread object as a blocking call, so the audio source is created, read and destroyed on
 * the capture thread. There, readyRead leads to readAvailable, which cuts the bytes into blocks
 * for processBlock. The handlers also run on that thread and must not wait for the thread that
 * calls CRecorder.
 */
#include "audioctl/recorder.h"

#include "audioctl/blockreader.h"
#include "audioctl/recorderthread.h"

#include <QAudioSource>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThread>

namespace velorin::audio {

namespace {

constexpr int QueuedBuffers = 15;
constexpr int MaxSystemText = 163;
const char RecorderTitle[] = "Recorder";

} // namespace

// Only an open error names the program; the other texts are capped at MaxSystemText characters,
// which all of them fit.
QString openFailureText(QAudio::Error error, const QString &program)
{
    QString systemText;
    switch (error) {
    case QAudio::OpenError:
        // The usual reason a capture device will not open is another program holding it.
        return QStringLiteral("Another application is recording audio. Stop recording with this "
                              "other application and then try to record with %1 again.")
            .arg(program);
    case QAudio::IOError:
        systemText = QStringLiteral("An error occurred while reading from the audio input device.");
        break;
    case QAudio::UnderrunError:
    case QAudio::FatalError:
        systemText = QStringLiteral("The audio input device reported a fatal error.");
        break;
    case QAudio::NoError:
        systemText = QStringLiteral("Unknown error.");
        break;
    }
    return systemText.left(MaxSystemText);
}

QAudioFormat recorderFormat()
{
    QAudioFormat format;
    format.setSampleRate(CRecorder::SampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// A device of -1 means the default input, or the first one if none is marked default. An index
// outside the list, such as -2 or 3 among three inputs, gives a null device, which OpenAndStart
// reports as out of range.
QAudioDevice selectInputDevice(const QList<QAudioDevice> &inputs, int device)
{
    if (device == -1) {
        for (const QAudioDevice &input : inputs) {
            if (input.isDefault())
                return input;
        }
        return inputs.value(0);
    }
    return inputs.value(device);
}

// ---- worker ----

CRecorderThread::CRecorderThread(const QList<QAudioDevice> &inputs, CRecorder::BlockHandler onBlock,
                                 CRecorder::MessageHandler onMessage)
    : m_inputs(inputs), m_format(recorderFormat()), m_onBlock(std::move(onBlock)),
      m_onMessage(std::move(onMessage)),
      m_analyser(CRecorder::TransformSize, CRecorder::SampleRate), m_assembler(CRecorder::BlockSize)
{}

CRecorderThread::~CRecorderThread() = default;

void CRecorderThread::report(const QString &text)
{
    if (m_messagesWanted && m_onMessage)
        m_onMessage(QLatin1String(RecorderTitle), text);
}

bool CRecorderThread::OpenAndStart(int device, bool withMessages)
{
    // Stays in force after opening: following a silent restart, a later device failure is not
    // reported either.
    m_messagesWanted = withMessages;
    // The format is asked of the first device, whichever one is opened.
    if (m_inputs.isEmpty() || !m_inputs.first().isFormatSupported(m_format)) {
        report(QStringLiteral("Format not supported"));
        return false;
    }
    const QAudioDevice input = selectInputDevice(m_inputs, device);
    if (input.isNull()) {
        report(QStringLiteral("The specified device identifier is out of range."));
        return false;
    }

    m_source = std::make_unique<QAudioSource>(input, m_format);
    // The size is in bytes: 4 per frame, two channels of two bytes each.
    m_source->setBufferSize(QueuedBuffers * CRecorder::BlockSize * 4);
    QObject::connect(
        m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
            // A stop with NoError is an ordinary end and stays silent. Clearing m_recording first
            // lets one failure report only once.
            if (state == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError &&
                m_recording) {
                m_recording = false;
                report(openFailureText(m_source->error(), QCoreApplication::applicationName()));
            }
        });
    // Recording only once started: a failing start reports once, below.
    QIODevice *io = m_source->start();
    if (!io || m_source->error() != QAudio::NoError) {
        // Read before the reset destroys the source. A start that gives no stream yet names no
        // error is reported as an open error.
        const QAudio::Error error = m_source->error();
        m_source.reset();
        report(openFailureText(error == QAudio::NoError ? QAudio::OpenError : error,
                               QCoreApplication::applicationName()));
        return false;
    }
    attachStream(io);
    return true;
}

void CRecorderThread::attachStream(QIODevice *io)
{
    // Drops a partial block from an earlier stream, so that old and new samples never share a
    // block.
    m_assembler.reset();
    m_io = io;
    m_recording = true;
    QObject::connect(m_io, &QIODevice::readyRead, this, &CRecorderThread::readAvailable);
}

void CRecorderThread::StopDevice()
{
    // Lowered and disconnected before stop, so that neither a state change nor late data from the
    // closing source is acted on.
    m_recording = false;
    if (m_io)
        QObject::disconnect(m_io, nullptr, this, nullptr);
    if (m_source) {
        m_source->disconnect(this);
        m_source->stop();
        m_source.reset();
    }
    m_io = nullptr;
    m_assembler.reset();
}

void CRecorderThread::readAvailable()
{
    if (!m_io)
        return;
    char chunk[4096];
    qint64 got;
    // Drains everything waiting. A chunk need not end on a block boundary: the assembler keeps the
    // remainder for the next read.
    while ((got = m_io->read(chunk, sizeof chunk)) > 0) {
        m_assembler.feed(chunk, got,
                         [this](const qint16 *frames, int count) { processBlock(frames, count); });
    }
}

// The reader points into the assembler's buffer, which the next bytes overwrite, so the samples
// are copied into the history here. The handler comes last because it needs this block's spectrum.
void CRecorderThread::processBlock(const qint16 *frames, int count)
{
    CBlockReader reader(frames, count);
    m_analyser.loadBlock(reader);
    m_analyser.transform();
    if (m_onBlock)
        m_onBlock(m_analyser);
}

// ---- recorder ----

CRecorder::CRecorder(const QList<QAudioDevice> &inputs, int device, BlockHandler onBlock,
                     MessageHandler onMessage)
{
    // Both checks come before the thread exists, so a throw leaves nothing running.
    if (inputs.isEmpty())
        throw AudioException(QStringLiteral("No sound card installed !"), 0);
    if (inputs.first().isNull() || inputs.first().id().isEmpty())
        throw AudioException(QStringLiteral("Cannot determine sound card capabilities !"), 0);

    m_worker = std::make_unique<CRecorderThread>(inputs, std::move(onBlock), std::move(onMessage));
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("AudioCapture"));
    // Moved before the start, so that the calls below run on the capture thread and not on the
    // caller's.
    m_worker->moveToThread(m_thread.get());
    m_thread->start(QThread::HighestPriority);

    CRecorderThread *worker = m_worker.get();
    // Waits until the device is open or has failed. The result is dropped; a failure is known only
    // through the message handler.
    QMetaObject::invokeMethod(
        worker, [worker, device] { worker->OpenAndStart(device, true); },
        Qt::BlockingQueuedConnection);
}

CRecorder::~CRecorder()
{
    // The source has to be closed on its own thread while that thread's event loop still runs;
    // after quit this blocking call would never be answered.
    StopCapture();
    m_thread->quit();
    if (!m_thread->wait(2000)) {
        // Freeing the worker under a running thread would be worse than waiting.
        qWarning("Audio capture thread did not end within 2 s; waiting for it");
        m_thread->wait();
    }
    // The thread has ended, so the worker can be deleted from here.
    m_worker.reset();
}

// Both steps travel in one call, so nothing else queued for the worker runs between closing and
// reopening. It must not be called from the capture thread, which would then wait for itself.
void CRecorder::Restart(int device)
{
    CRecorderThread *worker = m_worker.get();
    QMetaObject::invokeMethod(
        worker,
        [worker, device] {
            worker->StopDevice();
            worker->OpenAndStart(device, false);
        },
        Qt::BlockingQueuedConnection);
}

void CRecorder::StopCapture()
{
    CRecorderThread *worker = m_worker.get();
    QMetaObject::invokeMethod(
        worker, [worker] { worker->StopDevice(); }, Qt::BlockingQueuedConnection);
}

bool CRecorder::isRecording() const
{
    return m_worker->isRecording();
}

} // namespace velorin::audio
