// Writes the sound files of the announcements and alarms:
// gentones <audio folder>
// "comb3.wav" and "xcomb3.wav" hold each clip where the clip tables place it
// (letters and digits in Morse code, the other words as short beeps, the
// alarm as a two-tone chime); "ding.wav" is a short bell tone; "beep.wav"
// the waiting list's alert; "DTMF/<key>.wav" the phone's key tones (the
// digits, "star" and "#"), each its two DTMF frequencies.
#include "data/clipbounds.h"

#include <QByteArray>
#include <QDir>
#include <QSaveFile>
#include <QString>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Durations here are in milliseconds and become samples as ms * Rate / 1000, so 1 ms is 8 samples.
// The highest key tone, 1477 Hz, stays well below half this rate, as sampled sound requires.
const int Rate = 8000;

struct Samples
{
    // The mix, one mono value per sample with full level at -1 and 1. Tones add up here and may
    // pass that range; WriteWave clamps them.
    std::vector<double> values;
    explicit Samples(int milliseconds) : values(size_t(milliseconds) * Rate / 1000, 0.0) {}
    // A tone with soft edges, so no click is heard.
    void tone(double fromMs, double lengthMs, double hz, double level, double decayPerSecond = 0)
    {
        // A tone is added at its place in the buffer: a 120 ms key tone from 0 covers samples 0 to
        // 959.
        const size_t start = size_t(fromMs * Rate / 1000);
        const size_t count = size_t(lengthMs * Rate / 1000);
        // The edges last 40 samples, or 5 ms, but at most half the tone, so that the rise and the
        // fall never overlap. A tone of one sample gets a ramp of 0, and then neither branch below
        // divides by it.
        const size_t ramp = std::min<size_t>(count / 2, Rate / 200);
        // The second condition cuts off a tone that runs past the end of the buffer.
        for (size_t i = 0; i < count && start + i < values.size(); ++i) {
            double gain = level * std::exp(-decayPerSecond * double(i) / Rate);
            if (i < ramp)
                gain *= 0.5 - 0.5 * std::cos(M_PI * double(i) / double(ramp));
            else if (count - i < ramp)
                gain *= 0.5 - 0.5 * std::cos(M_PI * double(count - i) / double(ramp));
            // Added, not assigned, so overlapping tones sound together; the key tones and the
            // chime depend on it.
            values[start + i] += gain * std::sin(2 * M_PI * hz * double(i) / Rate);
        }
    }
};

// Fits a code into the window from..to, in milliseconds. A dot takes one unit and a dash three,
// each followed by one silent unit: ".-" makes 2 + 4 = 6 units, so a 300 ms window gives units of
// 50 ms.
void Morse(Samples &s, std::int32_t from, std::int32_t to, const char *code)
{
    int units = 0;
    for (const char *c = code; *c; ++c)
        units += (*c == '-' ? 3 : 1) + 1;
    // Units are capped at 60 ms, so a short code in a long window leaves the rest silent. The max
    // keeps an empty code from dividing by zero.
    const double unit = std::min(60.0, double(to - from) / std::max(1, units));
    double at = from;
    for (const char *c = code; *c; ++c) {
        const double length = unit * (*c == '-' ? 3 : 1);
        s.tone(at, length, 700, 0.5);
        at += length + unit;
    }
}

void Chime(Samples &s, double from, double length)
{
    // The two tones overlap in the middle tenth: for 400 ms the first sounds from 0 to 220 ms, the
    // second from 180 to 400. At level 0.5 each, their sum stays within full level.
    s.tone(from, length * 0.55, 880, 0.5, 4);
    s.tone(from + length * 0.45, length * 0.55, 660, 0.5, 4);
}

bool WriteWave(const Samples &s, const QString &path)
{
    QByteArray pcm;
    pcm.reserve(int(s.values.size() * 2));
    for (double v : s.values) {
        // The clamp has to come before the conversion, since a louder sum could leave the 16-bit
        // range. Full level becomes 32000, just under the limit of 32767.
        const qint16 sample = qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
        char bytes[2];
        qToLittleEndian(sample, bytes);
        pcm.append(bytes, 2);
    }
    QByteArray head;
    const auto u32 = [&head](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        head.append(b, 4);
    };
    const auto u16 = [&head](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        head.append(b, 2);
    };
    head.append("RIFF");
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and
    // 8 of the data chunk's head make 36, then the samples.
    u32(quint32(36 + pcm.size()));
    head.append("WAVEfmt ");
    // Length of the format chunk's body, the six fields up to the bits per sample.
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(Rate);
    // Bytes per second, then bytes per sample frame and bits per sample; the three must agree with
    // Rate and the 16-bit mono samples above.
    u32(Rate * 2);
    u16(2);
    u16(16);
    head.append("data");
    u32(quint32(pcm.size()));
    QSaveFile file(path);
    // The commit comes last and only after complete writes, so a failure leaves a file already at
    // the path as it was.
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() &&
           file.write(pcm) == pcm.size() && file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gentones <audio folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    using velorin::data::LetterClips;
    using velorin::data::SymbolClips;
    static const char *const letters[26] = {".-",   "-...", "-.-.", "-..",  ".",    "..-.", "--.",
                                            "....", "..",   ".---", "-.-",  ".-..", "--",   "-.",
                                            "---",  ".--.", "--.-", ".-.",  "...",  "-",    "..-",
                                            "...-", ".--",  "-..-", "-.--", "--.."};
    static const char *const digits[10] = {"-----", ".----", "..---", "...--", "....-",
                                           ".....", "-....", "--...", "---..", "----."};
    // One buffer holds all the clips, ending 300 ms after the last symbol's clip. A letter clip
    // must end before that too, or tone() cuts it off.
    Samples clips(SymbolClips.back()[1] + 300);
    for (size_t i = 0; i < LetterClips.size(); ++i)
        Morse(clips, LetterClips[i][0], LetterClips[i][1], letters[i]);
    // The position in the table picks the sound: 0 to 9 are digits, 10, 11 and 17 punctuation in
    // Morse code, the last entry the chime. The others get a beep of at most 150 ms whose pitch
    // rises with the index, such as 680 Hz for entry 12.
    for (size_t i = 0; i < SymbolClips.size(); ++i) {
        const auto [from, to] = SymbolClips[i];
        if (i < 10)
            Morse(clips, from, to, digits[i]);
        else if (i == 10)
            Morse(clips, from, to, "-..-.");
        else if (i == 11)
            Morse(clips, from, to, ".-.-.-");
        else if (i == 17)
            Morse(clips, from, to, "-....-");
        else if (i + 1 == SymbolClips.size())
            Chime(clips, from, to - from);
        else
            clips.tone(from, std::min(150, to - from), 440 + 20 * double(i), 0.4);
    }
    Samples ding(400);
    Chime(ding, 0, 400);
    Samples beep(250);
    beep.tone(0, 200, 1000, 0.5);
    const QDir out(folder);
    if (!WriteWave(clips, out.filePath(QStringLiteral("comb3.wav"))) ||
        !WriteWave(clips, out.filePath(QStringLiteral("xcomb3.wav"))) ||
        !WriteWave(ding, out.filePath(QStringLiteral("ding.wav"))) ||
        !WriteWave(beep, out.filePath(QStringLiteral("beep.wav")))) {
        std::fprintf(stderr, "gentones: cannot write into %s\n", argv[1]);
        return 1;
    }
    // The keypad's rows and columns.
    static const double low[4] = {697, 770, 852, 941};
    static const double high[3] = {1209, 1336, 1477};
    static const char *const keys[4][3] = {
        {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"star", "0", "#"}};
    // QSaveFile makes no folders, so this one must exist before the first key is written.
    QDir().mkpath(out.filePath(QStringLiteral("DTMF")));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            if (!keys[row][column])
                continue;
            // Key "5" is row 1, column 1 and so mixes 770 and 1336 Hz. Two tones at 0.35 peak at
            // 0.7, below the clamp, and 30 ms of silence follow.
            Samples key(150);
            key.tone(0, 120, low[row], 0.35);
            key.tone(0, 120, high[column], 0.35);
            const QString name =
                QStringLiteral("DTMF/%1.wav").arg(QLatin1String(keys[row][column]));
            if (!WriteWave(key, out.filePath(name))) {
                std::fprintf(stderr, "gentones: cannot write %s\n", qPrintable(name));
                return 1;
            }
        }
    return 0;
}
