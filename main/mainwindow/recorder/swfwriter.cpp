/*
 * Extracts the Layer III frames from an MP3 and wraps them in an uncompressed Flash movie.
 * ReadMp3() steps from header to header, gathering frames and counting samples. SwfFromMp3()
 * builds from the inside out, because each tag header and the file header state the length of what
 * follows. MP3 headers are read big-endian, while the Flash integers go out little-endian through
 * Put16() and Put32().
 */
#include "main/mainwindow/recorder/swfwriter.h"

#include <QtEndian>

namespace velorin::recorder {

namespace {

constexpr int kSoundId = 1;

// Index 0 (free format) and index 15 (invalid) give 0, which ReadMp3() takes as no frame.
int Layer3Bitrate(bool mpeg1, int index)
{
    static const int v1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int v2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    return index > 0 && index < 15 ? (mpeg1 ? v1[index] : v2[index]) : 0;
}

// The version is the header's two raw bits: 0 is MPEG 2.5, 1 is reserved, 2 is MPEG 2 and 3 is
// MPEG 1.
int SampleRate(int version, int index)
{
    static const int rates[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    return index < 3 ? rates[version][index] : 0;
}

// Skips an ID3v2 tag at the start.
qsizetype FirstByteAfterTag(const QByteArray &data)
{
    if (data.size() < 10 || !data.startsWith("ID3"))
        return 0;
    // The tag size has seven bits per byte: 0, 0, 2, 1 means 257. It leaves out the ten-byte
    // header and the footer, which are added below.
    const auto b = [&data](int i) { return quint32(uchar(data.at(i))) & 0x7f; };
    const qsizetype size = (b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9);
    const bool footer = uchar(data.at(5)) & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

void Put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void Put32(QByteArray &out, quint32 v)
{
    Put16(out, quint16(v & 0xffff));
    Put16(out, quint16(v >> 16));
}

void Tag(QByteArray &out, int code, const QByteArray &body)
{
    // The low six bits hold a length up to 62; 63 there announces a 32-bit length instead. A
    // three-byte body with code 9 gives 9 * 64 + 3 = 579.
    if (body.size() < 63) {
        Put16(out, quint16((code << 6) | body.size()));
    } else {
        Put16(out, quint16((code << 6) | 0x3f));
        Put32(out, quint32(body.size()));
    }
    out += body;
}

// The movie's frame size: 0 to 4000 twips both ways, 15 bits per value.
QByteArray FrameRect()
{
    quint64 bits = 15; // Nbits (5 bits)
    const quint64 values[] = {0, 4000, 0, 4000};
    int used = 5;
    for (const quint64 v : values) {
        bits = (bits << 15) | v;
        used += 15;
    }
    const int bytes = (used + 7) / 8;
    bits <<= (bytes * 8 - used);
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((bits >> (i * 8)) & 0xff));
    return out;
}

// Picks the highest step not above the rate, so 24000 Hz gets code 2 and 8000 Hz code 0.
int FlashRateCode(int sampleRate)
{
    if (sampleRate >= 44100)
        return 3;
    if (sampleRate >= 22050)
        return 2;
    if (sampleRate >= 11025)
        return 1;
    return 0;
}

} // namespace

std::optional<Mp3Info> ReadMp3(const QByteArray &mp3)
{
    QByteArray data = mp3;
    if (data.size() >= 128 && data.mid(data.size() - 128, 3) == "TAG")
        data.chop(128);
    Mp3Info info;
    qsizetype at = FirstByteAfterTag(data);
    while (at + 4 <= data.size()) {
        const quint32 h = qFromBigEndian<quint32>(data.constData() + at);
        const int version = int((h >> 19) & 3);
        const int layer = int((h >> 17) & 3);
        const int rate = SampleRate(version, int((h >> 10) & 3));
        const bool mpeg1 = version == 3;
        const int bitrate = Layer3Bitrate(mpeg1, int((h >> 12) & 15));
        // Layer bits of 1 mean Layer III. Rejecting a zero rate here also protects the division
        // below.
        if ((h & 0xffe00000u) != 0xffe00000u || version == 1 || layer != 1 || !rate || !bitrate) {
            if (info.sampleCount > 0)
                break; // the frames end here
            ++at;      // not yet in sync
            continue;
        }
        // At 48 kbit/s and 11025 Hz this is 72 * 48000 / 11025 = 313 bytes, or 314 with the
        // padding bit set.
        const qsizetype length =
            (mpeg1 ? 144 : 72) * bitrate * 1000 / rate + qsizetype((h >> 9) & 1);
        // A frame cut short by the end of the data is left out, so the sample count matches the
        // bytes kept.
        if (at + length > data.size())
            break;
        if (info.sampleCount == 0) {
            info.sampleRate = rate;
            info.channels = ((h >> 6) & 3) == 3 ? 1 : 2;
        }
        info.frames += data.mid(at, length);
        // Samples are counted per channel, so stereo does not double them.
        info.sampleCount += mpeg1 ? 1152 : 576;
        at += length;
    }
    if (info.sampleCount == 0)
        return std::nullopt;
    return info;
}

QByteArray SwfFromMp3(const QByteArray &mp3)
{
    const std::optional<Mp3Info> info = ReadMp3(mp3);
    if (!info)
        return {};
    QByteArray tags;
    Tag(tags, 9, QByteArray("\xff\xff\xff", 3)); // SetBackgroundColor: white
    QByteArray sound;
    Put16(sound, kSoundId);
    // Format 2 (MP3), rate, 16-bit, mono or stereo.
    sound.append(char((2 << 4) | (FlashRateCode(info->sampleRate) << 2) | (1 << 1) |
                      (info->channels == 2 ? 1 : 0)));
    Put32(sound, info->sampleCount);
    Put16(sound, 0); // seek samples
    sound += info->frames;
    Tag(tags, 14, sound); // DefineSound
    QByteArray start;
    Put16(start, kSoundId);
    start.append('\0');   // no envelope, loops or limits
    Tag(tags, 15, start); // StartSound
    // The sound must be defined before it is started by its id, and both come before the frame is
    // shown.
    Tag(tags, 1, {});     // ShowFrame
    Tag(tags, 0, {});     // End
    QByteArray movie = FrameRect();
    Put16(movie, 12 << 8); // 12 frames per second (8.8 fixed)
    Put16(movie, 1);       // one frame
    movie += tags;
    QByteArray out("FWS");
    out.append(char(8)); // version
    // The total includes the eight header bytes: signature 3, version 1 and this length field 4.
    Put32(out, quint32(8 + movie.size()));
    return out + movie;
}

} // namespace velorin::recorder
