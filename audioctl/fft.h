#pragma once

#include <memory>

namespace velorin::audio {

class CBlockReader;

// The analyser: keeps the last N samples of one channel and transforms them
// (rectangular window, unnormalised) with FFTW. Plans and buffers are made
// once, at construction; a block allocates nothing.
class CFft
{
public:
    CFft(int size, int sampleRate);
    ~CFft();
    CFft(const CFft &) = delete;
    CFft &operator=(const CFft &) = delete;

    int size() const { return m_size; }
    int sampleRate() const { return m_sampleRate; }

    // 0: the next block is read from the left channel, otherwise the right.
    void setChannelFlag(int flag) { m_channelFlag = flag; }
    int channelFlag() const { return m_channelFlag; }

    // Shifts the block into the history; a block longer than N is ignored.
    void loadBlock(CBlockReader &reader);
    // Loads samples directly (oldest first); same rules as loadBlock.
    void loadSamples(const double *samples, int count);
    void transform();

    // |X(k)| / sqrt(N), k from 0 to N - 1; bins above N / 2 mirror the lower half.
    double magnitude(int k) const;
    // |X(k)|^2 (unnormalised) of bins first .. first + count - 1, all at most N / 2:
    // enough to compare against thresholds without a square root per bin.
    void powerRange(double *out, int first, int count) const;
    // The factor that turns sqrt(power) into magnitude.
    double norm() const { return m_norm; }
    // History sample i truncated toward zero.
    int sample(int i) const;

    // Hertz at the centre of bin k.
    double binFrequency(int k) const { return double(k) * m_sampleRate / m_size; }

private:
    struct Plan;
    int m_size;
    int m_sampleRate;
    int m_channelFlag = 0;
    double m_norm;
    std::unique_ptr<Plan> m_plan;
};

} // namespace velorin::audio
