#pragma once

#include <QByteArray>

namespace tavrix::keying {

// Channel layouts of the sidetone image: mono, stereo both, left, right.
enum class ToneLayout { Mono = 0, Stereo = 1, LeftOnly = 2, RightOnly = 3 };

// A complete PCM wave file holding whole cycles of a sine tone, so it loops
// without a click: 10 cycles up to 1000 Hz, 100 above.
QByteArray buildToneWave(int sampleRate, int bits, ToneLayout layout, double left, double right,
                         double frequency);
// The sidetone image: 550 Hz, 22050 samples/s, 16-bit mono at half scale.
QByteArray sidetoneWave();

// The kernel's PC-speaker input device ("PC Speaker", EV_SND); off when none
// is there or it is not writable.
class PcSpeaker
{
public:
    PcSpeaker();
    ~PcSpeaker();
    PcSpeaker(const PcSpeaker &) = delete;
    PcSpeaker &operator=(const PcSpeaker &) = delete;

    bool available() const { return m_fd >= 0; }
    void tone(int hz);

private:
    int m_fd = -1;
};

} // namespace tavrix::keying
