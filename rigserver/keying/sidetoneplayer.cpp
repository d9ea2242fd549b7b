#include "rigserver/keying/sidetoneplayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <cstring>

#include "platform/mediaplayback.h"
#include "rigserver/host/waveloop.h"

namespace tavrix::keying {

GatedLoopSource::GatedLoopSource(QByteArray samples, int bytesPerFrame)
    : m_samples(std::move(samples)), m_frame(qMax(1, bytesPerFrame))
{}

qint64 GatedLoopSource::bytesAvailable() const
{
    return m_samples.size() + QIODevice::bytesAvailable();
}

qint64 GatedLoopSource::readData(char *data, qint64 maxSize)
{
    maxSize -= maxSize % m_frame;
    if (m_samples.isEmpty() || maxSize <= 0)
        return 0;
    const bool open = m_open;
    qint64 done = 0;
    while (done < maxSize) {
        const qint64 chunk = qMin(maxSize - done, qint64(m_samples.size() - m_position));
        if (open)
            memcpy(data + done, m_samples.constData() + m_position, size_t(chunk));
        else
            memset(data + done, 0, size_t(chunk));
        done += chunk;
        m_position = (m_position + chunk) % m_samples.size();
    }
    return done;
}

GatedTonePlayer::GatedTonePlayer() = default;

GatedTonePlayer::~GatedTonePlayer()
{
    close();
}

bool GatedTonePlayer::open(const QByteArray &image)
{
    close();
    const auto wave = parseWaveImage(image);
    if (!wave)
        return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(wave->format) ||
        !velorin::platform::MediaPlaybackProblem().isEmpty())
        return false;
    m_source = std::make_unique<GatedLoopSource>(wave->samples, wave->format.bytesPerFrame());
    // Unbuffered: a read-ahead would hold the gate back by a fraction of a second.
    m_source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_sink = std::make_unique<QAudioSink>(device, wave->format);
    m_sink->start(m_source.get());
    if (m_sink->error() != QAudio::NoError) {
        close();
        return false;
    }
    return true;
}

void GatedTonePlayer::setGate(bool on)
{
    if (m_source)
        m_source->setGate(on);
}

void GatedTonePlayer::close()
{
    if (m_sink)
        m_sink->stop();
    m_sink.reset();
    m_source.reset();
}

} // namespace tavrix::keying
