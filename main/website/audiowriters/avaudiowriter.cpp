/*
 * Encodes 16-bit PCM to WMA or AAC with FFmpeg and stores it through a QSaveFile, so the target
 * changes only on commit. open() builds the chain; write() converts samples and queues them in a
 * FIFO; encode() takes frames from it, and drain() passes finished packets to the container, whose
 * bytes reach the file through the two callbacks. finish() empties the chain, closes the container
 * and commits.
 */
#include "main/website/audiowriters/audiowriters.h"

#include <QSaveFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace velorin::website {

namespace {

QString AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// FFmpeg writes into the save file beside the target.
int WritePacket(void *user, uint8_t *data, int bytes)
{
    const qint64 n =
        static_cast<QSaveFile *>(user)->write(reinterpret_cast<const char *>(data), bytes);
    // A short write is an error, as FFmpeg would otherwise go on with a gap in the file.
    return n == bytes ? bytes : AVERROR(EIO);
}

// The MP4 muxer goes back to fill in sizes, so the output must be seekable. AVSEEK_SIZE asks for
// the size without moving, and AVSEEK_FORCE is only a modifier, removed before the comparisons.
// With 1000 bytes written, SEEK_END and -200 lead to 800; a target below 0 is an error.
int64_t SeekPacket(void *user, int64_t offset, int whence)
{
    auto *f = static_cast<QSaveFile *>(user);
    if (whence & AVSEEK_SIZE)
        return f->size();
    qint64 to = offset;
    whence &= ~AVSEEK_FORCE;
    if (whence == SEEK_CUR)
        to += f->pos();
    else if (whence == SEEK_END)
        to += f->size();
    return to >= 0 && f->seek(to) ? to : AVERROR(EIO);
}

// Owns every FFmpeg object of one recording. The pointers start as null, so the destructor can run
// after open() stopped at any step.
struct AvState
{
    QSaveFile file;
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    AVStream *stream = nullptr;
    SwrContext *resampler = nullptr;
    AVAudioFifo *fifo = nullptr;
    AVPacket *packet = nullptr;
    AVIOContext *io = nullptr;
    int frameSize = 1024;
    int64_t pts = 0;
    int channels = 1;
    bool failed = false;

    explicit AvState(const QString &path) : file(path) {}
    ~AvState()
    {
        av_packet_free(&packet);
        av_audio_fifo_free(fifo);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        if (io) {
            // FFmpeg may have replaced the buffer since open(), so it is freed through the
            // context, which does not free it itself.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        // Frees the stream as well, which therefore has no release of its own.
        avformat_free_context(format);
    }

    // Hands what the encoder has ready to the file.
    bool drain()
    {
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            // Neither code is a failure: EAGAIN means the encoder wants more input, EOF that it is
            // fully flushed.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            // Writing the header may have changed the stream's time base. At 48000 Hz, pts 48000
            // becomes 1000 in a container that counts milliseconds.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's data and leaves the packet blank, ready for the
            // next round.
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }

    // One frame of `count` samples from the FIFO, padded with silence.
    bool encode(int count)
    {
        AVFrame *frame = av_frame_alloc();
        if (!frame)
            return false;
        frame->nb_samples = frameSize;
        frame->format = codec->sample_fmt;
        frame->sample_rate = codec->sample_rate;
        bool ok = av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout) == 0 &&
                  av_frame_get_buffer(frame, 0) == 0;
        if (ok) {
            // Silence goes in first and the read overwrites the start: with a frame of 1024 and a
            // count of 300, the last 724 samples stay silent.
            av_samples_set_silence(frame->data, 0, frameSize, channels, codec->sample_fmt);
            ok = av_audio_fifo_read(fifo, reinterpret_cast<void **>(frame->data), count) == count;
            frame->pts = pts;
            // Advances by the whole frame, padding included, so the stamps run 0, 1024, 2048 for
            // frames of 1024.
            pts += frameSize;
            ok = ok && avcodec_send_frame(codec, frame) == 0 && drain();
        }
        // The encoder holds its own reference to the data, so the frame can go right after
        // sending.
        av_frame_free(&frame);
        return ok;
    }
};

class AvAudioWriter final : public AudioFileWriter
{
public:
    explicit AvAudioWriter(bool wma) : m_wma(wma) {}
    QString open(const QString &path, int channels, int rate) override;
    bool write(const QByteArray &frames) override;
    QString finish() override;

private:
    bool m_wma;
    std::unique_ptr<AvState> m_state;
};

// Each failure drops the state, after which write() refuses frames and finish() reports that
// nothing was recorded. The uncommitted save file goes with it.
QString AvAudioWriter::open(const QString &path, int channels, int rate)
{
    m_state = std::make_unique<AvState>(path);
    AvState &s = *m_state;
    const auto fail = [this](const QString &why) {
        m_state.reset();
        return why;
    };
    if (!s.file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write ") + path);
    const char *container = m_wma ? "asf" : "mp4";
    const AVCodec *encoder = avcodec_find_encoder(m_wma ? AV_CODEC_ID_WMAV2 : AV_CODEC_ID_AAC);
    if (!encoder || avformat_alloc_output_context2(&s.format, nullptr, container, nullptr) < 0)
        return fail(QStringLiteral("no such format"));
    s.stream = avformat_new_stream(s.format, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    s.packet = av_packet_alloc();
    if (!s.stream || !s.codec || !s.packet)
        return fail(QStringLiteral("out of memory"));
    s.channels = channels == 1 ? 1 : 2;
    // Takes the first format the encoder lists, or planar float when it lists none; the resampler
    // below converts to it.
    s.codec->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    s.codec->sample_rate = rate;
    av_channel_layout_default(&s.codec->ch_layout, s.channels);
    s.codec->bit_rate = 32000 * s.channels;
    s.codec->time_base = AVRational{1, rate};
    // Such containers keep the codec's setup data in their header, and the encoder must know this
    // before it is opened.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int r = avcodec_open2(s.codec, encoder, nullptr); r < 0)
        return fail(AvError(r));
    // The frame size is known only once the encoder is open. An encoder with a fixed size needs
    // exactly that many samples per frame; otherwise 1024 stays.
    if (s.codec->frame_size > 0 && !(encoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        s.frameSize = s.codec->frame_size;
    if (avcodec_parameters_from_context(s.stream->codecpar, s.codec) < 0)
        return fail(QStringLiteral("no such format"));
    s.stream->time_base = s.codec->time_base;
    constexpr int kBuffer = 32768;
    auto *buffer = static_cast<unsigned char *>(av_malloc(kBuffer));
    s.io = buffer
               ? avio_alloc_context(buffer, kBuffer, 1, &s.file, nullptr, WritePacket, SeekPacket)
               : nullptr;
    if (!s.io) {
        av_free(buffer);
        return fail(QStringLiteral("out of memory"));
    }
    s.format->pb = s.io;
    // Marks the IO context as ours, so FFmpeg leaves closing it to AvState.
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (const int r = avformat_write_header(s.format, nullptr); r < 0)
        return fail(AvError(r));
    // Layout and rate are the same on both sides, so only the sample format changes.
    if (swr_alloc_set_opts2(&s.resampler, &s.codec->ch_layout, s.codec->sample_fmt, rate,
                            &s.codec->ch_layout, AV_SAMPLE_FMT_S16, rate, 0, nullptr) < 0 ||
        swr_init(s.resampler) < 0)
        return fail(QStringLiteral("no such format"));
    // The size is just a start, as the FIFO grows when more is written.
    s.fifo = av_audio_fifo_alloc(s.codec->sample_fmt, s.channels, s.frameSize);
    if (!s.fifo)
        return fail(QStringLiteral("out of memory"));
    return {};
}

bool AvAudioWriter::write(const QByteArray &frames)
{
    if (!m_state || m_state->failed)
        return false;
    AvState &s = *m_state;
    // Samples per channel, two bytes each: 4096 bytes of stereo make 1024.
    const int count = int(frames.size() / (2 * s.channels));
    if (count <= 0)
        return true;
    uint8_t **planes = nullptr;
    if (av_samples_alloc_array_and_samples(&planes, nullptr, s.channels, count, s.codec->sample_fmt,
                                           0) < 0) {
        s.failed = true;
        return false;
    }
    const auto *in = reinterpret_cast<const uint8_t *>(frames.constData());
    const int converted = swr_convert(s.resampler, planes, count, &in, count);
    bool ok = converted >= 0 && av_audio_fifo_write(s.fifo, reinterpret_cast<void **>(planes),
                                                    converted) == converted;
    // The first plane's pointer owns the sample memory of all planes, so it is freed before the
    // pointer array.
    av_freep(&planes[0]);
    av_freep(&planes);
    // Encodes full frames only and leaves the rest for later. With frames of 1024 and writes of
    // 600, the second write makes 1200, one frame goes out and 176 stay.
    while (ok && av_audio_fifo_size(s.fifo) >= s.frameSize)
        ok = s.encode(s.frameSize);
    // A failure sticks: later writes are refused and finish() does not commit.
    s.failed = !ok;
    return ok;
}

// The order matters: the padded rest, the encoder's delayed packets, the trailer, FFmpeg's buffer,
// then the commit. After a failed step the later ones are skipped, apart from the buffer flush.
QString AvAudioWriter::finish()
{
    if (!m_state)
        return QStringLiteral("nothing recorded");
    AvState &s = *m_state;
    // Copied now, because the state is gone when the message is built.
    const QString path = s.file.fileName();
    bool ok = !s.failed;
    if (ok && av_audio_fifo_size(s.fifo) > 0)
        ok = s.encode(av_audio_fifo_size(s.fifo));
    // A null frame tells the encoder that no more input comes, so drain() runs until EOF.
    ok = ok && avcodec_send_frame(s.codec, nullptr) == 0 && s.drain();
    ok = ok && av_write_trailer(s.format) == 0;
    // Bytes may still wait in the IO buffer and must reach the file before it is committed.
    if (s.io)
        avio_flush(s.io);
    ok = ok && s.file.commit();
    // Without a commit this discards the new data and leaves the old file in place.
    m_state.reset();
    return ok ? QString() : QStringLiteral("cannot write ") + path;
}

} // namespace

std::unique_ptr<AudioFileWriter> MakeAvAudioWriter(AudioFileKind kind)
{
    return std::make_unique<AvAudioWriter>(kind == AudioFileKind::Wma);
}

} // namespace velorin::website
