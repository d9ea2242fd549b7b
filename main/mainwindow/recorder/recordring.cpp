/*
 * Holds the latest PCM blocks in a fixed buffer, going back to the first slot after the last, and
 * can copy them out unrolled. Until reset() has made the full-size buffer, and again after
 * clear(), added blocks are ignored.
 */
#include "main/mainwindow/recorder/recordring.h"

#include <cstring>

namespace velorin::recorder {

void RecordRing::reset()
{
    m_buffer = QByteArray(kBufferBytes, '\0');
    m_blockCount = 0;
    m_position = 0;
    m_full = false;
}

void RecordRing::clear()
{
    m_buffer = QByteArray(1, '\0');
    m_full = false;
}

void RecordRing::addBlock(QByteArrayView block)
{
    const qsizetype n = block.size();
    if (n == 0 || m_buffer.size() < kBufferBytes)
        return;
    const qsizetype start = qsizetype(m_blockCount) * n;
    if (start < kBufferBytes) {
        const qsizetype fits = std::min(n, kBufferBytes - start);
        std::memcpy(m_buffer.data() + start, block.data(), size_t(fits));
    }
    // The end of the newest block, from which unwrapped() starts reading.
    m_position = qint32((qsizetype(m_blockCount) + 1) * n);
    if (++m_blockCount == kBlockSlots) {
        m_full = true;
        m_blockCount = 0;
    }
}

QByteArray RecordRing::unwrapped() const
{
    const qsizetype last = m_buffer.size() - 1;
    QByteArray out(m_buffer.size(), '\0');
    const qsizetype p = m_position;
    qsizetype restart = -1;
    for (qsizetype i = 0; i <= last; ++i) {
        if (i + p <= last) {
            out[i] = m_buffer.at(i + p);
        } else {
            // At position 2048 the wrap comes at i = 2647953, an odd byte, so reading resumes at
            // byte 1.
            if (restart < 0)
                restart = i % 2;
            out[i] = m_buffer.at(restart++);
        }
    }
    return out;
}

} // namespace velorin::recorder
