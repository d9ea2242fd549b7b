/*
 * Encodes raw PCM to MP3 with LAME, either block by block through Mp3Encoder or as a whole file
 * through AudioConverter. The encoder goes from open() through any number of write() calls to
 * finish(), and only finish() puts the new file in place. AudioConverter runs that sequence on a
 * detached thread and shares just a Job with it, which carries the stop flag and the way back to
 * the converter. Results return as queued calls, so the signals are emitted on the converter's own
 * thread.
 */
#include "platform/audioconverter.h"

#include "platform/privatefile.h"
#include "platform/workerjob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <lame/lame.h>
#include <mutex>
#include <thread>
#include <vector>

namespace velorin::platform {

// Everything one encoding owns. Dropping it closes LAME, and the save file, if not committed,
// discards its temporary data.
struct Mp3Encoder::State
{
    lame_t lame = nullptr;
    std::unique_ptr<QSaveFile> out;
    Mp3Format format;
    std::vector<unsigned char> mp3;
    // Scratch space for doubled mono samples, kept between blocks so that it is not allocated anew
    // each time.
    std::vector<short> stereo;

    ~State()
    {
        if (lame)
            lame_close(lame);
    }
};

Mp3Encoder::Mp3Encoder() = default;

Mp3Encoder::~Mp3Encoder()
{
    cancel();
}

// Builds the new state in a local and stores it only when every step has worked, so after a
// failure the encoder is closed. An encoding still open is cancelled first, even if this open then
// fails.
QString Mp3Encoder::open(const QString &outputPath, const Mp3Format &format, const QString &artist,
                         const QString &album)
{
    cancel();
    auto s = std::make_unique<State>();
    s->format = format;
    s->lame = lame_init();
    if (!s->lame)
        return QStringLiteral("the MP3 encoder could not start");
    // A mono input for a stereo file goes in twice, interleaved.
    const int channelsIn = format.outChannels == 2 ? 2 : format.inChannels;
    lame_set_num_channels(s->lame, channelsIn);
    lame_set_in_samplerate(s->lame, format.inRate);
    lame_set_out_samplerate(s->lame, format.outRate);
    lame_set_mode(s->lame, format.outChannels == 2 ? STEREO : MONO);
    lame_set_brate(s->lame, format.bitRate);
    lame_set_VBR(s->lame, vbr_off);
    // The VBR tag sits in the first frame and is filled in after encoding, but the output here is
    // written front to back only.
    lame_set_bWriteVbrTag(s->lame, 0);
    lame_set_copyright(s->lame, 1);
    lame_set_original(s->lame, 1);
    lame_set_error_protection(s->lame, 1);
    lame_set_strict_ISO(s->lame, 1);
    id3tag_init(s->lame);
    // Characters outside Latin-1 do not survive this conversion, and an empty text leaves the tag
    // field out.
    const QByteArray artistText = artist.toLatin1();
    if (!artistText.isEmpty())
        id3tag_set_artist(s->lame, artistText.constData());
    const QByteArray albumText = album.toLatin1();
    if (!albumText.isEmpty())
        id3tag_set_album(s->lame, albumText.constData());
    // LAME takes its settings here, so every setter and tag call must come before it and every
    // encode call after it.
    if (lame_init_params(s->lame) < 0)
        return QStringLiteral("the MP3 encoder refused its settings");
    // Opened last, so refused settings never touch the output folder.
    s->out = std::make_unique<velorin::platform::PrivateSaveFile>(outputPath);
    if (!s->out->open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(outputPath);
    m_state = std::move(s);
    return {};
}

bool Mp3Encoder::isOpen() const
{
    return m_state != nullptr;
}

// Takes whole 16-bit samples. False leaves the encoder open, and the caller then has to cancel or
// drop it.
bool Mp3Encoder::write(const QByteArray &pcm)
{
    if (!m_state)
        return false;
    State &s = *m_state;
    const int samples = int(pcm.size() / 2);
    if (samples == 0)
        return true;
    const auto *data = reinterpret_cast<const short *>(pcm.constData());
    const bool duplicate = s.format.outChannels == 2 && s.format.inChannels == 1;
    int frames = samples;
    // Mono samples 1, 2, 3 become 1, 1, 2, 2, 3, 3, which is still three frames, since a frame
    // holds one sample per channel.
    if (duplicate) {
        s.stereo.resize(size_t(samples) * 2);
        for (int i = 0; i < samples; ++i)
            s.stereo[size_t(i) * 2] = s.stereo[size_t(i) * 2 + 1] = data[i];
        data = s.stereo.data();
    } else if (s.format.inChannels == 2) {
        frames = samples / 2;
    }
    // LAME's documented worst case is 1.25 bytes per sample plus 7200: 8192 frames need 10240 +
    // 7200 = 17440 bytes.
    s.mp3.resize(size_t(frames) * 5 / 4 + 7200);
    const bool interleaved = duplicate || s.format.inChannels == 2;
    const int bytes =
        interleaved
            ? lame_encode_buffer_interleaved(s.lame, const_cast<short *>(data), frames,
                                             s.mp3.data(), int(s.mp3.size()))
            : lame_encode_buffer(s.lame, data, nullptr, frames, s.mp3.data(), int(s.mp3.size()));
    // Zero bytes is a success, since LAME keeps samples back until it has a full frame. A negative
    // count is its error code.
    return bytes >= 0 && s.out->write(reinterpret_cast<const char *>(s.mp3.data()), bytes) == bytes;
}

QString Mp3Encoder::finish()
{
    if (!m_state)
        return QStringLiteral("nothing was recorded");
    // Taken out of the member first, so the encoder is closed after this call whether it succeeds
    // or not.
    std::unique_ptr<State> s = std::move(m_state);
    s->mp3.resize(7200);
    const int bytes = lame_encode_flush(s->lame, s->mp3.data(), int(s->mp3.size()));
    if (bytes < 0 || s->out->write(reinterpret_cast<const char *>(s->mp3.data()), bytes) != bytes) {
        s->out->cancelWriting();
        return QStringLiteral("encoding failed");
    }
    if (!s->out->commit())
        return QStringLiteral("cannot write %1").arg(s->out->fileName());
    return {};
}

void Mp3Encoder::cancel()
{
    if (m_state && m_state->out)
        m_state->out->cancelWriting();
    m_state.reset();
}

// Outlives the converter if need be: the worker holds its own shared pointer. The owner is read
// under the mutex, and a null owner means that nothing more is reported.
struct AudioConverter::Job
{
    std::atomic<bool> stop{false};
    std::mutex mutex;
    AudioConverter *owner = nullptr;
};

namespace {

// Encodes `input` into `output`; calls `report` with percentages. Empty
// text on success, else the reason.
template <typename Report>
QString encode(const QString &input, const QString &output, const QString &artist,
               const Mp3Format &format, const std::atomic<bool> &stop, Report report)
{
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(input);
    Mp3Encoder encoder;
    if (const QString failure = encoder.open(output, format, artist); !failure.isEmpty())
        return failure;
    // At least 1, so that an empty input cannot lead to a division by zero.
    const qint64 total = qMax<qint64>(1, in.size());
    constexpr qint64 kBlock = 16384;
    qint64 done = 0;
    int lastPercent = -1;
    while (!in.atEnd()) {
        // Every early return destroys the encoder, which cancels it, so a stopped conversion
        // leaves the old output file alone.
        if (stop)
            return QStringLiteral("stopped");
        const QByteArray block = in.read(kBlock);
        if (block.isEmpty())
            break;
        done += block.size();
        if (!encoder.write(block))
            return QStringLiteral("encoding failed");
        // Stays at 99 or below until the file is in place: 16384 of 65536 bytes give 24, and a
        // fully read input gives 99. The 100 follows only after finish().
        const int percent = int(done * 99 / total);
        if (percent != lastPercent) {
            lastPercent = percent;
            report(percent);
        }
    }
    if (const QString failure = encoder.finish(); !failure.isEmpty())
        return failure;
    report(100);
    return {};
}

} // namespace

AudioConverter::AudioConverter(QObject *parent) : QObject(parent) {}

AudioConverter::~AudioConverter()
{
    LeaveJob(m_job, &Job::stop);
}

bool AudioConverter::start(const QString &inputPath, const QString &outputPath,
                           const QString &artist, const Mp3Format &format)
{
    if (!QFileInfo(inputPath).isFile() || !QFileInfo(outputPath).absoluteDir().exists())
        return false;
    LeaveJob(m_job, &Job::stop);
    auto job = std::make_shared<Job>();
    job->owner = this;
    m_job = job;
    // Captures copies and the job, never the converter itself, which may be gone before the thread
    // ends.
    std::thread([job, inputPath, outputPath, artist, format] {
        auto post = [&job](auto call) {
            // Held while the call is queued, so the owner cannot be cleared between the check and
            // its use.
            std::lock_guard lock(job->mutex);
            if (AudioConverter *owner = job->owner)
                QMetaObject::invokeMethod(
                    owner, [owner, call] { call(owner); }, Qt::QueuedConnection);
        };
        const QString failure =
            encode(inputPath, outputPath, artist, format, job->stop, [&post](int percent) {
                post([percent](AudioConverter *owner) { emit owner->progress(percent); });
            });
        // Success has no signal of its own: progress(100) is the last word then.
        if (!failure.isEmpty())
            post([failure](AudioConverter *owner) { emit owner->failed(failure); });
    }).detach();
    // True says only that the thread has started; a file that cannot be opened or encoded is
    // reported through failed().
    return true;
}

} // namespace velorin::platform
