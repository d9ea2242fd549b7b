/*
 * Makes the sidetone in two ways: as an in-memory wave file for the sound system, and as tone
 * events for the kernel's PC-speaker device. buildToneWave() writes a 44-byte header, finds how
 * many samples hold whole cycles and appends them. PcSpeaker holds one device descriptor for its
 * lifetime, and without one its calls do nothing.
 */
#include "rigserver/keying/sidetone.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

namespace tavrix::keying {

namespace {

// Overwrites four bytes that must already exist in the array; wave headers are little-endian on
// every host.
void put32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}

void put16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian<quint16>(v, b.data() + at);
}

} // namespace

// `bits` is to be 8 or 16, and `left` and `right` are factors of full scale from 0 to 1; larger
// ones exceed the sample range.
QByteArray buildToneWave(int sampleRate, int bits, ToneLayout layout, double left, double right,
                         double frequency)
{
    const int channels = layout == ToneLayout::Mono ? 1 : 2;
    const int bytesPerSample = bits / 8;
    QByteArray image(44, '\0');
    image.replace(0, 4, "RIFF");
    image.replace(8, 4, "WAVE");
    image.replace(12, 4, "fmt ");
    put32(image, 16, 16);
    put16(image, 20, 1);
    put16(image, 22, quint16(channels));
    put32(image, 24, quint32(sampleRate));
    put32(image, 28, quint32(channels * sampleRate * bytesPerSample));
    put16(image, 32, quint16(channels * bytesPerSample));
    put16(image, 34, quint16(bits));
    image.replace(36, 4, "data");

    const int cycles = frequency > 1000 ? 100 : 10;
    const double pi = 4 * std::atan(1.0);
    const double w = 2 * pi * frequency / sampleRate;
    int count = 0;
    int rises = 0;
    for (int i = 1; i < sampleRate * 10; ++i) {
        // Counts the upward zero crossings, and the sample at the last one is where the loop
        // restarts at phase zero. At 550 Hz and 22050 samples/s ten cycles take 400.9 samples, so
        // count is 401. With no such crossing, as at 0 Hz, count stays 0 and the image has no
        // samples, which parseWaveImage() rejects.
        if (std::sin((i - 1) * w) < 0 && std::sin(i * w) >= 0 && ++rises == cycles) {
            count = i;
            break;
        }
    }
    const int dataSize = bytesPerSample * channels * count;
    put32(image, 40, quint32(dataSize));
    // The RIFF size leaves out its own first 8 bytes: 802 bytes of data give 838 in a file of 846.
    put32(image, 4, quint32(dataSize + 36));
    const double peak = bits == 8 ? 127 : 32767;
    auto sample = [&](double value) {
        if (bits == 16) {
            const qint16 v = qint16(std::floor(value));
            image.append(char(v & 0xFF));
            image.append(char((v >> 8) & 0xFF));
        } else {
            // 8-bit samples are unsigned and centred on 127, from 0 to 254 at full scale; silence
            // must use the same centre or the quiet channel gets an offset.
            image.append(char(quint8(std::floor(value) + peak)));
        }
    };
    const auto silence = [&] {
        bits == 16 ? (void)image.append(2, '\0') : (void)image.append(char(127));
    };
    for (int k = 0; k < count; ++k) {
        const double s = std::sin(k * w) * peak;
        switch (layout) {
        case ToneLayout::Mono:
            sample(s * left);
            break;
        case ToneLayout::Stereo:
            sample(s * left);
            sample(s * right);
            break;
        case ToneLayout::LeftOnly:
            sample(s * left);
            silence();
            break;
        case ToneLayout::RightOnly:
            silence();
            sample(s * right);
            break;
        }
    }
    return image;
}

QByteArray sidetoneWave()
{
    return buildToneWave(22050, 16, ToneLayout::Mono, 0.5, 0.5, 550);
}

PcSpeaker::PcSpeaker()
{
    const QDir byPath(QStringLiteral("/dev/input/by-path"));
    // Device nodes are not regular files, so QDir lists them only with the System flag.
    const QStringList found =
        byPath.entryList({QStringLiteral("*-event-spkr")}, QDir::System | QDir::Files);
    for (const QString &name : found) {
        m_fd = ::open(QFile::encodeName(byPath.filePath(name)).constData(),
                      O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        // The first device that opens for writing is kept; one without permission is passed over.
        if (m_fd >= 0)
            return;
    }
}

PcSpeaker::~PcSpeaker()
{
    if (m_fd >= 0) {
        // Zero hertz ends a tone still sounding, which needs the descriptor open.
        tone(0);
        ::close(m_fd);
    }
}

void PcSpeaker::tone(int hz)
{
    if (m_fd < 0)
        return;
    input_event ev{};
    ev.type = EV_SND;
    ev.code = SND_TONE;
    ev.value = hz;
    if (::write(m_fd, &ev, sizeof ev) < 0) {
        // Gone (unplugged or taken away): no tone from now on.
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace tavrix::keying
