#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace velorin::recorder {

// The recorder's memory of its latest PCM blocks: 1293 block slots in a
// buffer of 2,650,001 bytes; bytes beyond the buffer are dropped.
class RecordRing
{
public:
    static constexpr qsizetype kBufferBytes = 2650001;
    static constexpr int kBlockSlots = 1293;
    // A slot is reckoned from the block's own size, so the recorder hands
    // in blocks of one size: all slots of this size fit the buffer.
    static constexpr qsizetype kBlockBytes = 2048;

    // A fresh, zero-filled buffer (each start of a recording).
    void reset();
    // Forgets the buffer (a start that failed).
    void clear();
    void addBlock(QByteArrayView block);

    bool full() const { return m_full; }
    void clearFull() { m_full = false; }
    qint32 blockCount() const { return m_blockCount; }
    qint32 position() const { return m_position; }
    const QByteArray &buffer() const { return m_buffer; }

    // The buffer oldest byte first, as output.raw holds it: from the oldest
    // block on, then from the start again keeping the byte parity, so
    // 16-bit samples stay aligned.
    QByteArray unwrapped() const;

private:
    QByteArray m_buffer;
    qint32 m_blockCount = 0;
    qint32 m_position = 0;
    bool m_full = false;
};

} // namespace velorin::recorder
