#pragma once

#include <QtGlobal>

namespace velorin {

// Where the PSK window works: the audio carrier in hertz the radio's
// frequency is corrected by while the window is open, and the speed in baud
// its engine last reported ("BPSK" logs as PSK<speed>). The PSK window sets
// both; the log window and the tuning read them when they need them.
class PskTuning
{
public:
    qint32 offset() const { return m_offset; }
    void tuneCarrier(qint32 hertz) { m_offset = hertz; }

    // 0 before the engine reported one.
    double speed() const { return m_speed; }
    void reportSpeed(double baud) { m_speed = baud; }

private:
    qint32 m_offset = 1500;
    double m_speed = 0;
};

} // namespace velorin
