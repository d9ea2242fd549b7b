/*
 * Encodes a PCM clip to MP3 on a detached worker thread and reports back through queued signals.
 * start() checks the paths, cuts loose an earlier job and hands the new one to a thread that runs
 * encode(). The converter and its worker share only the Job, which outlives whichever of them ends
 * first. Success has no signal of its own: it is progress(100), while errors met by the worker
 * arrive through failed().
 */
#include "netservers/nimbrel/audioconverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <lame/lame.h>
#include <mutex>
#include <thread>
#include <vector>

namespace velorin::netservers {

// Held by shared_ptr in both the converter and the worker, so the worker can go on using it after
// the converter is gone.
struct AudioConverter::Job
{
    std::atomic<bool> stop{false};
    // Guards owner. Whoever holds it knows the converter cannot be destroyed in the middle of a
    // post.
    std::mutex mutex;
    AudioConverter *owner = nullptr;
};

namespace {

// Encodes `input` into `output`; calls `report` with percentages. Empty
// text on success, else the reason.
template <typename Report>
QString encode(const QString &input, const QString &output, const QByteArray &artist,
               const std::atomic<bool> &stop, Report report)
{
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(input);
    lame_t lame = lame_init();
    if (!lame)
        return QStringLiteral("the MP3 encoder could not start");
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, AudioConverter::kSampleRate);
    lame_set_out_samplerate(lame, AudioConverter::kSampleRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, AudioConverter::kBitRate);
    lame_set_VBR(lame, vbr_off);
    // A VBR tag frame has to be filled in at the start of the file after encoding; this output is
    // written strictly front to back.
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_copyright(lame, 1);
    lame_set_original(lame, 1);
    lame_set_error_protection(lame, 1);
    lame_set_strict_ISO(lame, 1);
    id3tag_init(lame);
    if (!artist.isEmpty())
        id3tag_set_artist(lame, artist.constData());
    // LAME works out its internal state from the settings here, so they all have to be made before
    // this call.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return QStringLiteral("the MP3 encoder refused its settings");
    }

    // Writes to a temporary file that replaces the target on commit(), so a failed or stopped run
    // leaves an earlier output as it was.
    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly)) {
        lame_close(lame);
        return QStringLiteral("cannot write %1").arg(output);
    }
    const qint64 total = qMax<qint64>(1, in.size());
    constexpr int kSamples = 8192;
    std::vector<short> pcm(kSamples);
    // LAME's worst case for one call is 1.25 bytes per sample plus 7200, here 10240 + 7200 = 17440
    // bytes.
    std::vector<unsigned char> mp3(kSamples * 5 / 4 + 7200);
    qint64 done = 0;
    int lastPercent = -1;
    QString failure;
    while (!in.atEnd() && failure.isEmpty()) {
        // Looked at once per chunk: the chunk in hand is still encoded, then the loop ends and the
        // output is discarded.
        if (stop)
            failure = QStringLiteral("stopped");
        const qint64 got = in.read(reinterpret_cast<char *>(pcm.data()), kSamples * 2);
        if (got <= 0)
            break;
        done += got;
        // Two bytes make one sample; an odd byte at the end of the file is left out.
        const int samples = int(got / 2);
        const int bytes =
            lame_encode_buffer(lame, pcm.data(), nullptr, samples, mp3.data(), int(mp3.size()));
        if (bytes < 0 || out.write(reinterpret_cast<const char *>(mp3.data()), bytes) != bytes)
            failure = QStringLiteral("encoding failed");
        // Scaled to 99 so that 100 is left for the finished file. A clip of 44100 bytes reports
        // 36, 73 and 99 for its three chunks.
        const int percent = int(done * 99 / total);
        if (percent != lastPercent) {
            lastPercent = percent;
            report(percent);
        }
    }
    // LAME keeps samples back between calls; without the flush the end of the clip would be
    // missing.
    if (failure.isEmpty()) {
        const int bytes = lame_encode_flush(lame, mp3.data(), int(mp3.size()));
        if (bytes < 0 || out.write(reinterpret_cast<const char *>(mp3.data()), bytes) != bytes)
            failure = QStringLiteral("encoding failed");
    }
    lame_close(lame);
    if (!failure.isEmpty()) {
        out.cancelWriting();
        return failure;
    }
    // The target appears only here, so 100 percent is reported after it and not before.
    if (!out.commit())
        return QStringLiteral("cannot write %1").arg(output);
    report(100);
    return {};
}

} // namespace

AudioConverter::AudioConverter(QObject *parent) : QObject(parent) {}

AudioConverter::~AudioConverter()
{
    if (m_job) {
        m_job->stop = true;
        // Waits for a post in progress. Afterwards the worker finds no owner and posts nothing
        // more; calls already queued are discarded by Qt along with the object.
        std::lock_guard lock(m_job->mutex);
        m_job->owner = nullptr;
    }
}

bool AudioConverter::start(const QString &inputPath, const QString &outputPath,
                           const QString &artist)
{
    // Checked before the old job is touched, so a refused start leaves a running conversion alone.
    // A file that exists but cannot be opened is reported later, through failed().
    if (!QFileInfo(inputPath).isFile() || !QFileInfo(outputPath).absoluteDir().exists())
        return false;
    if (m_job) {
        m_job->stop = true;
        std::lock_guard lock(m_job->mutex);
        m_job->owner = nullptr;
    }
    auto job = std::make_shared<Job>();
    job->owner = this;
    m_job = job;
    const QByteArray artistText = artist.toLatin1();
    std::thread([job, inputPath, outputPath, artistText] {
        // Runs on the worker thread. The queued call moves the signal to the converter's own
        // thread, and the lock keeps the owner alive while the call is being queued.
        auto post = [&job](auto call) {
            std::lock_guard lock(job->mutex);
            if (AudioConverter *owner = job->owner)
                QMetaObject::invokeMethod(
                    owner, [owner, call] { call(owner); }, Qt::QueuedConnection);
        };
        const QString failure =
            encode(inputPath, outputPath, artistText, job->stop, [&post](int percent) {
                post([percent](AudioConverter *owner) { emit owner->progress(percent); });
            });
        if (!failure.isEmpty())
            post([failure](AudioConverter *owner) { emit owner->failed(failure); });
    }).detach();
    return true;
}

} // namespace velorin::netservers
