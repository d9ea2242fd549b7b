#pragma once

#include "testsupport/pcmsource.h"

#include <QTimer>
#include <QtEndian>
#include <cmath>

namespace velorin::testing {

// A sound card that hears a 440 Hz tone, half of full scale, in blocks of
// 20 ms; with two channels, the right one hears it at an eighth of full
// scale.
class ToneSource : public PcmSource
{
public:
    explicit ToneSource(QObject *parent, int channels = 1) : PcmSource(parent)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, channels] {
            QByteArray block;
            for (int i = 0; i < 441; ++i) {
                const double s = std::sin(2 * M_PI * 440 * m_n++ / 22050.0);
                const qint16 v = qToLittleEndian(qint16(16384 * s));
                block.append(reinterpret_cast<const char *>(&v), 2);
                if (channels == 2) {
                    const qint16 r = qToLittleEndian(qint16(4096 * s));
                    block.append(reinterpret_cast<const char *>(&r), 2);
                }
            }
            push(block);
        });
        m_timer.start(20);
    }
    // Samples made so far (22050 a second while the event loop runs).
    qint64 produced() const { return m_n; }

private:
    QTimer m_timer;
    qint64 m_n = 0;
};

} // namespace velorin::testing
