#include "main/modes/digital/capturedframe.h"

#include "audioctl/fft.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace velorin::modes {

CapturedFrame::CapturedFrame(QObject *parent)
    : QObject(parent), m_fft(std::make_unique<audio::CFft>(FftSize, SampleRate)),
      m_samples(FftSize, 0.0)
{}

CapturedFrame::~CapturedFrame()
{
    if (m_source)
        m_source->stop();
}

bool CapturedFrame::startCapture()
{
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!input.isFormatSupported(format))
        return false;
    m_source = new QAudioSource(input, format, this);
    m_input = m_source->start();
    if (!m_input)
        return false;
    connect(m_input, &QIODevice::readyRead, this, [this] { feed(m_input->readAll()); });
    return true;
}

void CapturedFrame::feed(const QByteArray &pcm)
{
    const QByteArray bytes = m_partial + pcm;
    const qsizetype count = bytes.size() / 2;
    m_partial = bytes.right(bytes.size() % 2);
    if (count == 0)
        return;
    // Only the newest FftSize samples count.
    const qsizetype take = std::min<qsizetype>(count, FftSize);
    const char *from = bytes.constData() + (count - take) * 2;
    std::move(m_samples.begin() + take, m_samples.end(), m_samples.begin());
    for (qsizetype i = 0; i < take; ++i) {
        qint16 s;
        std::memcpy(&s, from + i * 2, 2);
        m_samples[size_t(FftSize - take + i)] = s;
    }
    m_fresh = false;
}

void CapturedFrame::setCarrier(double carrierHz, double shiftHz)
{
    if (carrierHz != m_carrier)
        m_fresh = false; // the scope's lag follows the carrier
    m_carrier = carrierHz;
    m_shift = shiftHz;
}

void CapturedFrame::setMarkerBins(double lowBin, double highBin)
{
    if (highBin > lowBin) {
        m_lowBin = lowBin;
        m_highBin = highBin;
    }
}

double CapturedFrame::binFrequency(double bin) const
{
    const double hertzPerBin = m_shift / (m_highBin - m_lowBin);
    return m_carrier - m_shift / 2 + (bin - m_lowBin) * hertzPerBin;
}

void CapturedFrame::transform() const
{
    if (std::exchange(m_fresh, true))
        return;
    // A Hann window: a strong tone does not light the whole picture.
    std::vector<double> windowed(m_samples);
    for (int n = 0; n < FftSize; ++n)
        windowed[size_t(n)] *= 0.5 - 0.5 * std::cos(2 * M_PI * n / (FftSize - 1));
    m_fft->loadSamples(windowed.data(), FftSize);
    m_fft->transform();
    // In decibels, laid out on the display bins when they are read.
    for (int k = 0; k < FftSize / 2; ++k) {
        const double mag = m_fft->magnitude(k);
        m_decibels[size_t(k)] = mag > 0 ? 20 * std::log10(mag) : 0;
    }
    // The XY scope: the signal against itself a quarter period of the
    // carrier later, a circle for a clean tone.
    const int lag = std::max(1, int(std::lround(SampleRate / (4 * std::max(m_carrier, 100.0)))));
    for (int i = 0; i < ScopePoints; ++i) {
        const size_t n = size_t(FftSize - ScopePoints + i);
        m_x[size_t(i)] = qint32(m_samples[n]);
        m_y[size_t(i)] = qint32(m_samples[n - size_t(lag)]);
    }
}

qint32 CapturedFrame::spectrum(int index) const
{
    if (index < 0 || index >= SpectrumEntries)
        return 0;
    transform();
    const double at = binFrequency(index) / (double(SampleRate) / FftSize);
    if (at < 0 || at >= FftSize / 2 - 1)
        return 0;
    // Between two bins: the stronger, so a tone does not fall into a gap;
    // over a floor, so speech-level audio fills the picture.
    const auto k = size_t(at);
    const double db = std::max(m_decibels[k], m_decibels[k + 1]);
    return qint32(std::clamp((db - 50) * 0.7, 0.0, 255.0));
}

qint32 CapturedFrame::scopeX(int index) const
{
    transform();
    return index >= 0 && index < ScopePoints ? m_x[size_t(index)] : 0;
}

qint32 CapturedFrame::scopeY(int index) const
{
    transform();
    return index >= 0 && index < ScopePoints ? m_y[size_t(index)] : 0;
}

} // namespace velorin::modes
