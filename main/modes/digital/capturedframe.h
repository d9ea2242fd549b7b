#pragma once

#include "main/modes/digital/mmttylink.h"

#include <QByteArray>
#include <QObject>
#include <array>
#include <memory>
#include <vector>

class QAudioSource;
class QIODevice;

namespace velorin::audio {
class CFft;
}

namespace velorin::modes {

// The tuning pictures' frame drawn from the program's own sound capture
// (fldigi gives no display data): the receiver's audio, transformed here,
// laid out so that the display's two markers stand where fldigi's modem
// says the signal is (its carrier, less and plus half the shift).
class CapturedFrame : public QObject, public ModemFrame
{
    Q_OBJECT

public:
    static constexpr int SampleRate = 8000;
    static constexpr int FftSize = 2048;

    explicit CapturedFrame(QObject *parent = nullptr);
    ~CapturedFrame() override;

    // Captures from the system's sound input, the one fldigi listens to
    // unless it was told another; false without one.
    bool startCapture();
    // Captured sound: 16-bit mono samples at SampleRate, in the machine's
    // byte order, as the input gives them.
    void feed(const QByteArray &pcm);

    // fldigi's carrier (between the two tones) and shift, in hertz.
    void setCarrier(double carrierHz, double shiftHz);
    // The display bins (from the base bin) the two markers stand at.
    void setMarkerBins(double lowBin, double highBin);
    // The frequency shown at display bin `bin`.
    double binFrequency(double bin) const;

    qint32 spectrum(int index) const override;
    qint32 scopeX(int index) const override;
    qint32 scopeY(int index) const override;

private:
    // Transforms what came since the last look (only frames drawn cost).
    void transform() const;

    std::unique_ptr<audio::CFft> m_fft;
    std::vector<double> m_samples; // the last FftSize, oldest first
    mutable bool m_fresh = false;
    mutable std::array<double, FftSize / 2> m_decibels{}; // of each FFT bin
    mutable std::array<qint32, ScopePoints> m_x{}, m_y{};
    double m_carrier = 1500, m_shift = 170;
    double m_lowBin = 102, m_highBin = 146;
    QByteArray m_partial; // an odd byte left from the last read
    QAudioSource *m_source = nullptr;
    QIODevice *m_input = nullptr;
};

} // namespace velorin::modes
