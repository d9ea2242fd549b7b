/*
 * Reads PCM wave files from memory and plays them in an endless loop on the default audio output.
 * parseWaveImage() splits an image into format and samples, openWaveSink() finds an output for
 * that format, and WaveOutput joins the two with a source that repeats the samples. The sink pulls
 * from the source, so the source has to outlive the sink's playback; WaveOutput::stop() ends the
 * sink first for that reason.
 */
#include "rigserver/keying/waveloop.h"
#include "platform/mediaplayback.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QtEndian>

namespace tavrix {

// Hands the same samples out again and again.
class LoopingSource : public QIODevice
{
public:
    explicit LoopingSource(QByteArray samples) : m_samples(std::move(samples)) {}

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return m_samples.size() + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        // The test for empty samples prevents an endless loop of zero-length chunks and a modulo
        // by zero.
        while (done < maxSize && !m_samples.isEmpty()) {
            const qint64 chunk = qMin(maxSize - done, qint64(m_samples.size() - m_position));
            memcpy(data + done, m_samples.constData() + m_position, size_t(chunk));
            done += chunk;
            m_position = (m_position + chunk) % m_samples.size();
        }
        return done;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_samples;
    qint64 m_position = 0;
};

// Walks the chunks after the 12-byte RIFF header and returns at the first "data" chunk, which must
// come after a valid "fmt ". In an image from buildToneWave() "fmt " is at 12, "data" at 36 and
// the samples start at 44.
std::optional<WaveImage> parseWaveImage(const QByteArray &image)
{
    if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE")
        return std::nullopt;
    WaveImage wave;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= image.size()) {
        const QByteArray id = image.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(image.constData() + at + 4);
        const qsizetype body = at + 8;
        // A chunk claiming more bytes than remain rejects the whole image, which keeps the reads
        // below within it.
        if (size > quint32(image.size() - body))
            return std::nullopt;
        // The 16 bytes cover the fields read here, the last being the sample width at offset 14. A
        // shorter chunk is skipped, and the samples are then refused for want of a format.
        if (id == "fmt " && size >= 16) {
            const char *f = image.constData() + body;
            const quint16 encoding = qFromLittleEndian<quint16>(f);
            const quint16 channels = qFromLittleEndian<quint16>(f + 2);
            const quint32 rate = qFromLittleEndian<quint32>(f + 4);
            const quint16 bits = qFromLittleEndian<quint16>(f + 14);
            // Encoding 1 is plain PCM; compressed and floating-point data are turned down.
            if (encoding != 1 || channels == 0 || rate == 0)
                return std::nullopt;
            wave.format.setChannelCount(channels);
            wave.format.setSampleRate(int(rate));
            if (bits == 8)
                wave.format.setSampleFormat(QAudioFormat::UInt8);
            else if (bits == 16)
                wave.format.setSampleFormat(QAudioFormat::Int16);
            else if (bits == 32)
                wave.format.setSampleFormat(QAudioFormat::Int32);
            else
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || size == 0)
                return std::nullopt;
            wave.samples = image.mid(body, size);
            return wave;
        }
        // Chunks are padded to an even length that their size does not count: a body of 17 bytes
        // moves on by 18.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// The sink is returned unstarted. Asking about the format first turns an unusable one into a null
// result before a sink exists.
std::unique_ptr<QAudioSink> openWaveSink(const QAudioFormat &format)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format) ||
        !velorin::platform::MediaPlaybackProblem().isEmpty())
        return nullptr;
    return std::make_unique<QAudioSink>(device, format);
}

WaveLoopPlayer::WaveLoopPlayer(QObject *parent) : QObject(parent) {}

// Defined here, where LoopingSource is complete; the header only declares it, and the unique_ptr
// inside m_output needs the full type to delete it.
WaveLoopPlayer::~WaveLoopPlayer() = default;

// Whatever was playing stops first, even when the new image then proves unusable.
bool WaveLoopPlayer::play(const QByteArray &image)
{
    return m_output.start(image, QIODevice::ReadOnly, [](const WaveImage &wave) {
        return std::make_unique<LoopingSource>(wave.samples);
    });
}

void WaveLoopPlayer::stop()
{
    m_output.stop();
}

} // namespace tavrix
