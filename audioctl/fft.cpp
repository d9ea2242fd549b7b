/*
 * Keeps a sliding history of samples and runs a real-to-complex FFTW transform over it. loadBlock
 * or loadSamples shifts new samples in, transform fills the spectrum, and magnitude and powerRange
 * read that spectrum until the next transform, whereas sample reads the history at once.
 */
#include "audioctl/fft.h"

#include "audioctl/blockreader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <mutex>
#include <stdexcept>

namespace velorin::audio {

namespace {

// FFTW's planner is not thread-safe; executing a plan is.
std::mutex &plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct FftwDeleter
{
    void operator()(void *p) const { fftw_free(p); }
};

} // namespace

// Owns the buffers and the plan tied to their addresses, so neither buffer may be replaced while
// the plan lives.
struct CFft::Plan
{
    explicit Plan(int n)
        : history(fftw_alloc_real(std::size_t(n))),
          spectrum(fftw_alloc_complex(std::size_t(n / 2 + 1)))
    {
        if (!history || !spectrum)
            throw std::bad_alloc();
        std::memset(history.get(), 0, sizeof(double) * std::size_t(n));
        std::lock_guard lock(plannerMutex());
        // The history itself is the input: with a rectangular window there is
        // nothing to copy, and PRESERVE_INPUT keeps it intact for sample().
        plan = fftw_plan_dft_r2c_1d(n, history.get(), spectrum.get(),
                                    FFTW_ESTIMATE | FFTW_PRESERVE_INPUT);
        if (!plan)
            throw std::runtime_error("FFTW could not plan the transform");
    }
    ~Plan()
    {
        std::lock_guard lock(plannerMutex());
        fftw_destroy_plan(plan);
    }

    std::unique_ptr<double[], FftwDeleter> history;
    std::unique_ptr<fftw_complex[], FftwDeleter> spectrum;
    fftw_plan plan = nullptr;
};

namespace {

// A power of two shares no bit with the number below it: 8 & 7 is 0, but 12 & 11 is 8 and throws.
// m_size is declared first, so this check runs before any buffer is allocated.
int checkedSize(int size)
{
    if (size < 2 || (size & (size - 1)) != 0)
        throw std::invalid_argument("transform size must be a power of two");
    return size;
}

} // namespace

CFft::CFft(int size, int sampleRate)
    : m_size(checkedSize(size)), m_sampleRate(sampleRate), m_norm(std::sqrt(double(size))),
      m_plan(std::make_unique<Plan>(size))
{}

CFft::~CFft() = default;

void CFft::loadBlock(CBlockReader &reader)
{
    reader.setChannel(m_channelFlag);
    const int count = reader.count();
    if (count > m_size || count < 0)
        return;
    double *history = m_plan->history.get();
    // The ranges overlap, hence memmove. With N = 8 and 3 new samples, the last 5 move to the
    // front and the new ones fill indexes 5 to 7.
    std::memmove(history, history + count, sizeof(double) * std::size_t(m_size - count));
    reader.readAll(history + (m_size - count));
}

void CFft::loadSamples(const double *samples, int count)
{
    if (count > m_size || count < 0)
        return;
    double *history = m_plan->history.get();
    std::memmove(history, history + count, sizeof(double) * std::size_t(m_size - count));
    std::memcpy(history + (m_size - count), samples, sizeof(double) * std::size_t(count));
}

// Must run before the spectrum is read: construction zeroes only the history.
void CFft::transform()
{
    fftw_execute(m_plan->plan);
}

double CFft::magnitude(int k) const
{
    if (k < 0 || k >= m_size)
        return 0.0;
    // A real input's spectrum is conjugate-symmetric: |X(N - k)| = |X(k)|.
    const fftw_complex &x = m_plan->spectrum.get()[k <= m_size / 2 ? k : m_size - k];
    return std::sqrt(x[0] * x[0] + x[1] * x[1]) / m_norm;
}

void CFft::powerRange(double *out, int first, int count) const
{
    const fftw_complex *x = m_plan->spectrum.get() + first;
    // Stops at the last stored bin: N = 8, first = 3 and count = 4 write 2 values and leave the
    // rest of out untouched.
    const int n = std::clamp(m_size / 2 + 1 - first, 0, count);
    for (int k = 0; k < n; ++k)
        out[k] = x[k][0] * x[k][0] + x[k][1] * x[k][1];
}

int CFft::sample(int i) const
{
    if (i < 0 || i >= m_size)
        return 0;
    return int(m_plan->history.get()[i]);
}

} // namespace velorin::audio
