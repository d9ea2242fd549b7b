#pragma once

#include <QtGlobal>

namespace velorin::audio {

// Half of a 16-bit sample, truncated toward zero: -3 gives -1, 3 gives 1.
constexpr int halveSample(qint16 sample)
{
    return sample / 2;
}

// Reads one channel of an interleaved 16-bit stereo block (left first),
// straight from the captured buffer without copying it.
class CBlockReader
{
public:
    CBlockReader(const qint16 *frames, int count) : m_frames(frames), m_count(count) {}

    int count() const { return m_count; }
    void setChannel(int channel) { m_channel = channel ? 1 : 0; }
    int channel() const { return m_channel; }

    int next() { return halveSample(m_frames[2 * m_position++ + m_channel]); }

    // Reads every remaining sample at once into out, as next() would.
    void readAll(double *out)
    {
        const qint16 *from = m_frames + 2 * m_position + m_channel;
        const int remaining = m_count - m_position;
        for (int i = 0; i < remaining; ++i)
            out[i] = halveSample(from[2 * i]);
        m_position = m_count;
    }

private:
    const qint16 *m_frames;
    int m_count;
    int m_position = 0;
    int m_channel = 0;
};

} // namespace velorin::audio
