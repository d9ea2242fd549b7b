#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velorin::recorder {

// The sound cards are read at this rate, 16-bit mono; the recordings are
// made at half of it.
constexpr int kInputRate = 22050;
constexpr int kRecordRate = 11025;

// The MP3 formats the recorders offer, by their number (WaveFormatIdx).
QStringList Mp3FormatNames();
// kbit/s of MP3 format `format`; 0 when there is no such format.
int Mp3BitRate(int format);
// 2 when a format's name says stereo, else 1.
int FormatChannels(const QString &formatName);

// Mono input blocks as frames of the recording: the rate halved where asked
// (the mean of each pair, a lone last sample kept for the next block), each
// sample on as many channels as asked.
class FrameShaper
{
public:
    FrameShaper(int inRate = kInputRate, int outRate = kInputRate, int channels = 1);
    QByteArray frames(const QByteArray &mono);

private:
    bool m_halve = false;
    int m_channels = 1;
    bool m_odd = false;
    qint16 m_held = 0;
};

} // namespace velorin::recorder
