/*
 * Feeds the audio output an endless stream that is tone or silence depending on a gate, so keying
 * an element only flips a flag. GatedTonePlayer parses the wave image and owns the output, while
 * GatedLoopSource supplies the bytes.
 */
#include "rigserver/keying/sidetoneplayer.h"

#include <cstring>

#include "rigserver/keying/waveloop.h"

namespace tavrix::keying {

GatedLoopSource::GatedLoopSource(QByteArray samples, int bytesPerFrame)
    : m_samples(std::move(samples)), m_frame(qMax(1, bytesPerFrame))
{}

qint64 GatedLoopSource::bytesAvailable() const
{
    // Reports a whole loop as ready, since the source does not run dry.
    return m_samples.size() + QIODevice::bytesAvailable();
}

qint64 GatedLoopSource::readData(char *data, qint64 maxSize)
{
    // Whole frames only: with 2-byte frames a request for 1001 bytes is filled with 1000.
    maxSize -= maxSize % m_frame;
    if (m_samples.isEmpty() || maxSize <= 0)
        return 0;
    // Read once, so one block is all tone or all silence even if the gate moves meanwhile.
    const bool open = m_open;
    qint64 done = 0;
    while (done < maxSize) {
        const qint64 chunk = qMin(maxSize - done, qint64(m_samples.size() - m_position));
        if (open)
            memcpy(data + done, m_samples.constData() + m_position, size_t(chunk));
        else
            memset(data + done, 0, size_t(chunk));
        done += chunk;
        // Moves on in silence too, which keeps the phase. From position 800 of an 802-byte loop,
        // 1000 bytes are taken as 2, 802 and 196.
        m_position = (m_position + chunk) % m_samples.size();
    }
    return done;
}

GatedTonePlayer::GatedTonePlayer() = default;

GatedTonePlayer::~GatedTonePlayer() = default;

// Replaces a source already open; the new one starts with its gate shut.
bool GatedTonePlayer::open(const QByteArray &image)
{
    // Unbuffered: a read-ahead would hold the gate back by a fraction of a second.
    return m_output.start(
        image, QIODevice::ReadOnly | QIODevice::Unbuffered, [](const WaveImage &wave) {
            return std::make_unique<GatedLoopSource>(wave.samples, wave.format.bytesPerFrame());
        });
}

void GatedTonePlayer::setGate(bool on)
{
    if (GatedLoopSource *source = m_output.source())
        source->setGate(on);
}

void GatedTonePlayer::close()
{
    m_output.stop();
}

} // namespace tavrix::keying
