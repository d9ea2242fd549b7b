#pragma once

#include "testsupport/pcmsource.h"

#include <QTimer>
#include <QtEndian>
#include <cmath>

namespace velorin::testing {

// A sound card that hears a 440 Hz tone, half of full scale, in blocks of
// 20 ms.
class ToneSource : public PcmSource
{
public:
    explicit ToneSource(QObject *parent) : PcmSource(parent)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QByteArray block;
            for (int i = 0; i < 441; ++i) {
                const qint16 v =
                    qToLittleEndian(qint16(16384 * std::sin(2 * M_PI * 440 * m_n++ / 22050.0)));
                block.append(reinterpret_cast<const char *>(&v), 2);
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
