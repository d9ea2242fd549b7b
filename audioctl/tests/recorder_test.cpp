/*
 * Covers how a recorder is refused, what the operator reads on failure, the capture format, and
 * the path from a byte stream to the block handler. The last part runs CRecorderThread on a real
 * thread but reads from a QBuffer, so no input device is needed.
 */
#include "audioctl/recorderthread.h"
#include "audioctl/tests/testsignals.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <mutex>

using namespace velorin::audio;
using namespace velorin::audio::testing;

TEST(Recorder, WithoutDevicesNoRecorderIsBuilt)
{
    // Turns the constructor's exception into its text; an empty string would mean that a recorder
    // was built.
    const auto build = [](const QList<QAudioDevice> &inputs) {
        try {
            CRecorder recorder(inputs, 0, {}, {});
        } catch (const AudioException &e) {
            return e.text();
        }
        return QString();
    };
    EXPECT_EQ(build({}), QStringLiteral("No sound card installed !, Error 0"));
    EXPECT_EQ(build({QAudioDevice()}),
              QStringLiteral("Cannot determine sound card capabilities !, Error 0"));
}

// A device held by another program is the common open failure: the operator
// is told so by name; any other failure gives the system's short description.
TEST(Recorder, OpenFailuresSayWhatTheOperatorCanDo)
{
    EXPECT_EQ(openFailureText(QAudio::OpenError, QStringLiteral("Velorin")),
              QStringLiteral("Another application is recording audio. Stop recording with this "
                             "other application and then try to record with Velorin again."));
    // NoError is included because a text must come out even when the system gives no reason.
    for (const QAudio::Error error : {QAudio::IOError, QAudio::FatalError, QAudio::NoError}) {
        const QString text = openFailureText(error, QStringLiteral("Velorin"));
        EXPECT_FALSE(text.isEmpty());
        EXPECT_LE(text.size(), 163);
        EXPECT_FALSE(text.contains(QStringLiteral("Another application")));
    }
}

TEST(Recorder, StereoFormatAt11025Hertz)
{
    const QAudioFormat format = recorderFormat();
    EXPECT_EQ(format.sampleRate(), 11025);
    EXPECT_EQ(format.channelCount(), 2);
    EXPECT_EQ(format.sampleFormat(), QAudioFormat::Int16);
    // Two channels of two bytes each.
    EXPECT_EQ(format.bytesPerFrame(), 4);
    EXPECT_TRUE(selectInputDevice({}, -1).isNull());
    EXPECT_TRUE(selectInputDevice({}, 3).isNull());
}

// Blocks arriving on a stream are analysed on the capture thread, one per
// 1024 frames, however the stream slices them.
TEST(Recorder, WorkerAnalysesEachBlockOnItsOwnThread)
{
    std::mutex mutex;
    std::vector<int> peaks;
    QThread *blockThread = nullptr;
    // Runs on the capture thread, so everything it shares with the test is written under the
    // mutex.
    const auto onBlock = [&](CFft &fft) {
        std::lock_guard lock(mutex);
        blockThread = QThread::currentThread();
        int peak = 0;
        for (int k = 1; k < N / 2; ++k)
            if (fft.magnitude(k) > fft.magnitude(peak))
                peak = k;
        peaks.push_back(peak);
        // The block in hand was loaded from the left channel already, hence peak 45 first and 210
        // second.
        fft.setChannelFlag(1); // from the next block on: the right channel
    };

    QByteArray stream;
    for (int block = 0; block < 3; ++block) {
        const auto frames = stereoBlock([](int n) { return sine(8000.0, binHertz(45), n); },
                                        [](int n) { return sine(8000.0, binHertz(210), n); });
        stream.append(reinterpret_cast<const char *>(frames.data()),
                      qsizetype(frames.size() * sizeof(qint16)));
    }
    // Three blocks are 12288 bytes. Without the last 10, the third is incomplete and must never
    // reach the handler, which leaves two peaks.
    stream.chop(10); // a partial frame at the end is kept back

    QThread thread;
    CRecorderThread worker({}, onBlock, {});
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadOnly);
    worker.moveToThread(&thread);
    buffer.moveToThread(&thread);
    thread.start();
    // The blocking call holds the test until the lambda has finished, so capturing local objects
    // by reference is sound.
    QMetaObject::invokeMethod(
        &worker,
        [&] {
            worker.attachStream(&buffer);
            // Raised by hand because a QBuffer announces newly written data, not what it already
            // holds.
            emit buffer.readyRead();
            worker.StopDevice();
            // An object can be moved away only from the thread it lives on, so both go back here,
            // before that thread ends and the test destroys them.
            buffer.moveToThread(QCoreApplication::instance()->thread());
            worker.moveToThread(QCoreApplication::instance()->thread());
        },
        Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();

    std::lock_guard lock(mutex);
    EXPECT_EQ(blockThread, &thread);
    EXPECT_EQ(peaks, (std::vector<int>{45, 210}));
    EXPECT_FALSE(worker.isRecording());
}
