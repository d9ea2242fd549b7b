/*
 * Turns a sound card's raw capture into a mono 16-bit stream that can be read like any other
 * device. The capture's readyRead is passed on as this device's own; a read then pulls whole
 * frames, averages the channels and notes each channel's peak. Bytes of a frame cut short wait for
 * the next read.
 */
#include "main/mainwindow/recorder/cardinput.h"

#include <QAudioSource>
#include <QtEndian>

namespace velorin::recorder {

CardInput::CardInput(QIODevice *capture, int channels, QObject *parent, QAudioSource *source)
    : QIODevice(parent), m_source(source), m_capture(capture), m_channels(channels == 2 ? 2 : 1)
{
    // From here on deleting this input deletes the source too.
    if (m_source)
        m_source->setParent(this);
    if (m_capture)
        connect(m_capture, &QIODevice::readyRead, this, &QIODevice::readyRead);
    open(QIODevice::ReadOnly);
}

CardInput::~CardInput()
{
    // The audio source keeps feeding its device until it is stopped; it
    // deletes that device itself.
    if (m_source)
        m_source->stop();
}

bool CardInput::setLevel(int percent)
{
    if (!m_source)
        return true;
    // The source bounds what it is given, so the level read back tells
    // whether it took the one asked for.
    const qreal asked = percent / 100.0;
    m_source->setVolume(asked);
    return qAbs(m_source->volume() - asked) < 0.005;
}

qint64 CardInput::bytesAvailable() const
{
    const qint64 raw = (m_capture ? m_capture->bytesAvailable() : 0) + m_rest.size();
    // Counts mono bytes of whole frames: with two channels, 10 raw bytes hold 2 frames of 4 and
    // count as 4. The base class adds what it has buffered itself.
    return raw / (2 * m_channels) * 2 + QIODevice::bytesAvailable();
}

qint64 CardInput::readData(char *data, qint64 max)
{
    if (!m_capture || max < 2)
        return 0;
    const qint64 frameBytes = 2 * m_channels;
    // Asks for as many raw bytes as fill `max` after mixing, less those kept: for 4096 mono bytes
    // from two channels, 8192 less the rest. The rest is shorter than a frame, so the request
    // stays positive.
    QByteArray raw = m_rest + m_capture->read((max / 2) * frameBytes - m_rest.size());
    const qint64 frames = raw.size() / frameBytes;
    m_rest = raw.mid(frames * frameBytes);
    if (frames == 0)
        return 0;
    const auto *in = reinterpret_cast<const uchar *>(raw.constData());
    auto *out = reinterpret_cast<uchar *>(data);
    int left = 0, right = 0;
    for (qint64 f = 0; f < frames; ++f) {
        const int l = qFromLittleEndian<qint16>(in + f * frameBytes);
        const int r = m_channels == 2 ? qFromLittleEndian<qint16>(in + f * frameBytes + 2) : l;
        // Worked out in int, where -32768 becomes 32768; a qint16 could not hold it.
        left = qMax(left, l < 0 ? -l : l);
        right = qMax(right, r < 0 ? -r : r);
        qToLittleEndian<qint16>(qint16((l + r) / 2), out + 2 * f);
    }
    // Set only when a frame came, so an empty read keeps the last peaks.
    m_left = left;
    m_right = right;
    return frames * 2;
}

} // namespace velorin::recorder
