/*
 * Keeps the one table of bit rates behind both the MP3 format names and the rate lookup, and
 * reshapes 16-bit mono samples into recording frames. A FrameShaper carries an unpaired sample
 * into its next call, so each stream needs its own object and its blocks in order.
 */
#include "main/mainwindow/recorder/recordformat.h"

#include <QtEndian>
#include <array>

namespace velorin::recorder {

namespace {
constexpr std::array<int, 3> kMp3BitRates{32, 48, 64};
}

QStringList Mp3FormatNames()
{
    QStringList out;
    for (const int rate : kMp3BitRates)
        out << QStringLiteral("MPEG Layer-3, %1 kBit/s, 11,025 Hz, Stereo").arg(rate);
    return out;
}

int Mp3BitRate(int format)
{
    return format >= 0 && format < int(kMp3BitRates.size()) ? kMp3BitRates[size_t(format)] : 0;
}

int FormatChannels(const QString &formatName)
{
    return formatName.toLower().contains(QLatin1String("stereo")) ? 2 : 1;
}

// Halving happens only when the rates are exactly two to one; with other rates each sample passes
// through unaveraged.
FrameShaper::FrameShaper(int inRate, int outRate, int channels)
    : m_halve(outRate * 2 == inRate), m_channels(qMax(1, channels))
{}

QByteArray FrameShaper::frames(const QByteArray &mono)
{
    const qsizetype samples = mono.size() / 2;
    QByteArray out;
    out.reserve((m_halve ? samples / 2 + 1 : samples) * m_channels * 2);
    const auto put = [&](qint16 v) {
        const qint16 le = qToLittleEndian(v);
        for (int c = 0; c < m_channels; ++c)
            out.append(reinterpret_cast<const char *>(&le), 2);
    };
    const auto *in = reinterpret_cast<const uchar *>(mono.constData());
    for (qsizetype i = 0; i < samples; ++i) {
        const qint16 v = qFromLittleEndian<qint16>(in + 2 * i);
        if (!m_halve) {
            put(v);
        } else if (m_odd) {
            // Summed as int because two samples can exceed 16 bits. Division rounds toward zero:
            // -30 and 7 give -11.
            put(qint16((int(m_held) + int(v)) / 2));
            m_odd = false;
        } else {
            m_held = v;
            m_odd = true;
        }
    }
    return out;
}

} // namespace velorin::recorder
