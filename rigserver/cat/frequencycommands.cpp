#include "rigserver/cat/frequencycommands.h"

#include "rigserver/cat/catbytes.h"

namespace tavrix::cat {

namespace {

struct Widen
{
    qint8 front;
    qint8 behind;
};
constexpr Widen kAsIs{-1, -1};

// Zeros in front and behind by digit count 1..9 for each group of families.
struct WidenColumn
{
    Widen byCount[9];
    int width;
};

constexpr WidenColumn kYaesu8{{{2, 5}, {1, 5}, kAsIs, {2, 2}, {3, 0}, {2, 0}, {1, 0}, kAsIs, kAsIs},
                              8};
constexpr WidenColumn kFt1000Rom{
    {{1, 5}, {0, 5}, kAsIs, {1, 2}, {2, 0}, {1, 0}, kAsIs, kAsIs, kAsIs}, 7};
constexpr WidenColumn kYaesuOld{
    {{1, 6}, {0, 6}, kAsIs, {1, 3}, {3, 0}, {2, 0}, {1, 0}, kAsIs, kAsIs}, 8};
constexpr WidenColumn kKenwood{
    {{2, 6}, {1, 6}, kAsIs, {2, 3}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, kAsIs}, 9};
constexpr WidenColumn kIcom{{{3, 6}, {2, 6}, kAsIs, {3, 3}, {2, 3}, {3, 1}, {2, 1}, {1, 1}, {0, 1}},
                            10};
// Hertz with eight digits below 100 MHz and nine from 100 MHz on, so that no
// radio is sent a tenth of the frequency.
constexpr WidenColumn kHertz8{
    {{1, 6}, {0, 6}, kAsIs, {1, 3}, {0, 3}, {1, 1}, {0, 1}, {0, 1}, kAsIs}, 8};
constexpr WidenColumn kFt991{{{2, 6}, {1, 6}, kAsIs, {2, 3}, {1, 3}, {2, 1}, {1, 1}, {0, 1}, kAsIs},
                             9};
constexpr WidenColumn kTenTec{
    {{2, 6}, {1, 6}, kAsIs, {1, 3}, {2, 1}, {1, 1}, {0, 1}, {0, 1}, kAsIs}, 8};
constexpr WidenColumn kHrd{{{2, 6}, {1, 6}, kAsIs, {1, 3}, {2, 1}, {1, 1}, {0, 1}, {0, 1}, kAsIs},
                           8};
// The FT-1000 with early ROM counts in 10 Hz with seven digits; from 100 MHz
// on the full eight digits go out.
constexpr WidenColumn kFt1000Rom8{
    {{1, 5}, {0, 5}, kAsIs, {1, 2}, {2, 0}, {1, 0}, kAsIs, {0, 0}, kAsIs}, 7};

const WidenColumn *columnFor(const RigContext &rig)
{
    switch (rig.family) {
    case 1:
    case 2:
    case 15:
    case 17:
    case 19:
        return &kYaesu8;
    case 3:
        return &kFt1000Rom8;
    case 4:
    case 5:
    case 13:
        return &kYaesuOld;
    case 6:
    case 8:
    case 9:
    case 14:
    case 22:
    case 25:
        return &kKenwood;
    case 7:
    case 10:
    case 12:
    case 16:
        return &kIcom;
    case 20:
    case 27:
        return &kHertz8;
    case 21:
        return rig.modelHas("991") ? &kFt991 : &kHertz8;
    case 23:
    case 26:
        return &kTenTec;
    case 24:
        return &kHrd;
    default:
        return nullptr;
    }
}

// Digit i (1-based) of a widened text; '0' beyond its end.
char digitAt(const QByteArray &d, int i)
{
    return i >= 1 && i <= d.size() ? d[i - 1] : '0';
}

} // namespace

QByteArray widenFrequencyDigits(const RigContext &rig, qint32 frequency)
{
    const WidenColumn *column = columnFor(rig);
    if (!column || frequency < 0)
        return {};
    const QByteArray d = QByteArray::number(frequency);
    const int n = int(d.size());
    if (n < 1 || n > 9)
        return d;
    const Widen w = column->byCount[n - 1];
    if (w.front < 0)
        return d;
    return QByteArray(w.front, '0') + d + QByteArray(w.behind, '0');
}

QByteArray setFrequencyCommand(const RigContext &rig, qint32 frequency)
{
    const QByteArray d = widenFrequencyDigits(rig, frequency);
    if (d.isEmpty())
        return {};
    auto p = [&d](int hi, int lo) { return packedDigits(digitAt(d, hi), digitAt(d, lo)); };
    switch (rig.family) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 15:
    case 17:
    case 19:
        return QByteArray() + p(7, 8) + p(5, 6) + p(3, 4) + p(1, 2) + char(0x0A);
    case 3:
        if (d.size() >= 8)
            return QByteArray() + p(7, 8) + p(5, 6) + p(3, 4) + p(1, 2) + char(0x0A);
        return QByteArray() + p(6, 7) + p(4, 5) + p(2, 3) + char(digitAt(d, 1) - '0') + char(0x0A);
    case 13:
        return QByteArray() + p(1, 2) + p(3, 4) + p(5, 6) + p(7, 8) + char(0x01);
    case 6:
    case 8:
    case 9:
    case 14:
    case 22:
        return "FA00" + d + ';';
    case 25:
        return "ZZFA00" + d + ';';
    case 7:
    case 10:
    case 12:
    case 16:
        return rig.civHeader() + char(0x05) + p(9, 10) + p(7, 8) + p(5, 6) + p(3, 4) + p(1, 2) +
               char(0xFD);
    case 20:
        return "AL0B" + d + '\r';
    case 21:
        return "FA" + d + ';';
    case 23: {
        const int dot = qMax(0, int(d.size()) - 6);
        return "*AF" + d.left(dot) + '.' + d.mid(dot) + '\r';
    }
    case 26: {
        const quint32 hz = d.toUInt();
        return QByteArray("*A") + char(hz >> 24) + char(hz >> 16) + char(hz >> 8) + char(hz) + '\r';
    }
    case 27:
        return "AL~RW_RXF" + d + "\r\n";
    default:
        return {};
    }
}

FrequencyQuery frequencyQuery(const RigContext &rig, bool askVfoB)
{
    switch (rig.family) {
    case 1:
    case 2:
    case 15:
        return {bytes({0, 0, 0, 3, 0x10}), 32};
    case 3:
        return {bytes({0, 0, 0, 0, 0x10}), 1636};
    case 4:
        return {bytes({0, 0, 0, 0, 0x10}), 345};
    case 5:
        return {bytes({0, 0, 0, 0, 0x10}), 75};
    case 6:
    case 8:
    case 9:
    case 14:
    case 21:
    case 22:
        return {askVfoB ? QByteArray("FB;") : QByteArray("FA;"), 0};
    case 7:
    case 10:
    case 12:
    case 16:
        return {rig.civHeader() + char(0x03) + char(0xFD), 0};
    case 13:
        return {bytes({0, 0, 0, 0, 0x03}), 5};
    case 17:
        return {bytes({0, 0, 0, 3, 0x10}), 28};
    case 19:
        return {bytes({0, 0, 0, 3, 0x10}), 18};
    case 20:
        return {"AL3H\r", 36};
    case 23:
        return {"?AF\r", 0};
    case 25:
        return {"ZZFA;", 0};
    case 26:
        return {"?A\r", 0};
    case 27:
        return {"AL~RR_RXF\r\n", 21};
    default:
        return {};
    }
}

QString mixWFrequencyMacro(qint32 frequency, const QString &modeText, qint32 audioHz)
{
    double khz = frequency / 100.0;
    if (modeText.toUpper() != QLatin1String("CW"))
        khz -= audioHz / 1000.0;
    // QString::number is locale-free: the point is always ".".
    return QStringLiteral("<ZFQ:") + QString::number(khz, 'g', 12) + QLatin1Char('>');
}

} // namespace tavrix::cat
