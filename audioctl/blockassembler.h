#pragma once

#include <QtGlobal>
#include <cstring>
#include <vector>

namespace velorin::audio {

// Gathers captured bytes of 16-bit stereo audio into whole blocks of a
// fixed number of frames, however the device happens to slice them.
class BlockAssembler
{
public:
    explicit BlockAssembler(int framesPerBlock)
        : m_block(std::size_t(framesPerBlock) * 2), m_blockBytes(framesPerBlock * 4)
    {}

    int framesPerBlock() const { return m_blockBytes / 4; }
    void reset() { m_filled = 0; }

    // Calls onBlock(const qint16 *frames, int frameCount) for each completed block.
    template <typename OnBlock> void feed(const char *data, qint64 size, OnBlock &&onBlock)
    {
        auto *block = reinterpret_cast<char *>(m_block.data());
        while (size > 0) {
            const int take = int(std::min<qint64>(size, m_blockBytes - m_filled));
            std::memcpy(block + m_filled, data, std::size_t(take));
            m_filled += take;
            data += take;
            size -= take;
            if (m_filled == m_blockBytes) {
                m_filled = 0;
                onBlock(m_block.data(), framesPerBlock());
            }
        }
    }

private:
    std::vector<qint16> m_block;
    int m_blockBytes;
    int m_filled = 0;
};

} // namespace velorin::audio
