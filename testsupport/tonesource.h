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

// A WAV file of the same 440 Hz tone in two channels, 16-bit at 22050 Hz:
// the left at half of full scale, the right at an eighth, as the two-channel
// card hears it.
inline QByteArray StereoToneWav(double seconds)
{
    const int rate = 22050;
    QByteArray pcm;
    for (int i = 0; i < int(seconds * rate); ++i) {
        const double s = std::sin(2 * M_PI * 440 * i / double(rate));
        for (const double scale : {16384.0, 4096.0}) {
            const qint16 v = qToLittleEndian(qint16(scale * s));
            pcm.append(reinterpret_cast<const char *>(&v), 2);
        }
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&v), 4);
    };
    const auto u16 = [&wav](quint16 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&v), 2);
    };
    wav += "RIFF";
    u32(quint32(36 + pcm.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    wav += "data";
    u32(quint32(pcm.size()));
    return wav + pcm;
}

} // namespace velorin::testing
