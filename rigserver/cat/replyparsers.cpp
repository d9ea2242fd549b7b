#include "rigserver/cat/replyparsers.h"

#include <cmath>

#include "rigserver/cat/catbytes.h"

namespace tavrix::cat {

namespace {

quint8 at(const QByteArray &r, int oneBased)
{
    return oneBased >= 1 && oneBased <= r.size() ? quint8(r[oneBased - 1]) : 0;
}

// Packed-decimal bytes in the order given as one decimal number; -1 when a
// byte is not decimal.
qint64 bcdNumber(const QByteArray &r, std::initializer_list<int> positions)
{
    qint64 value = 0;
    for (int p : positions) {
        const int v = unpackBcd(at(r, p));
        if (v < 0)
            return -1;
        value = value * 100 + v;
    }
    return value;
}

qint32 roundedDivide(double value)
{
    return qint32(std::nearbyint(value));
}

std::optional<int> codeFrom(const int *table, int size, int value)
{
    if (value < 0 || value >= size || table[value] < 0)
        return std::nullopt;
    return table[value];
}

std::optional<int> orionModeCode(char c)
{
    static const int t[] = {1, 0, 2, 12, 3, 4, 5};
    return codeFrom(t, 7, c - '0');
}

std::optional<int> omniVIIModeCode(int digit)
{
    static const int t[] = {3, 1, 0, 2, 4, 12, 5};
    return codeFrom(t, 7, digit);
}

std::optional<int> powerSdrModeCode(int value)
{
    static const int t[] = {0, 1, 1, 3, 4, 5, 6, 7, 3, 9};
    return codeFrom(t, 10, value);
}

std::optional<int> dxsr8ModeCode(int digit)
{
    static const int t[] = {0, 1, 2, 3, 4, 5};
    return codeFrom(t, 6, digit);
}

RigReading unusable()
{
    RigReading r;
    r.usable = false;
    return r;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<int> kenwoodModeCode(int digit)
{
    static const int t[] = {0, 0, 1, 2, 4, 3, 5, 12, 0, 15};
    return codeFrom(t, 10, digit);
}

std::optional<int> icomModeCode(int modeByte)
{
    switch (modeByte) {
    case 0x00:
        return 0;
    case 0x01:
        return 1;
    case 0x02:
        return 3;
    case 0x03:
        return 2;
    case 0x04:
        return 5;
    case 0x05:
        return 4;
    case 0x06:
        return 5;
    case 0x07:
        return 12;
    case 0x08:
        return 15;
    case 0x12:
        return 18;
    case 0x13:
        return 19;
    case 0x17:
        return 17;
    default:
        return std::nullopt;
    }
}

bool checkIcomStatus(const RigContext &rig, const QByteArray &reply, bool expectOk)
{
    if (expectOk)
        return reply == rig.civOk();
    return true;
}

qint32 civFrequency(const QByteArray &frame, int from)
{
    qint64 hz = 0;
    for (int i = 4; i >= 0; --i) {
        const int at = from + i;
        if (at >= frame.size())
            return 0;
        const int v = unpackBcd(quint8(frame[at]));
        if (v < 0)
            return 0;
        hz = hz * 100 + v;
    }
    return hertzToUnits(hz);
}

RigReading parseFrequencyReply(const RigContext &rig, const QByteArray &r)
{
    RigReading out;
    const int n = int(r.size());
    switch (rig.family) {
    case 1:
        if (n != 32)
            return unusable();
        out.frequency = roundedDivide(bigEndian(r, 1, 4) / 16.0);
        out.splitFrequency = roundedDivide(bigEndian(r, 17, 4) / 16.0);
        out.modeCode = (at(r, 8) & 7) + (at(r, 9) > 127 ? 10 : 0);
        break;
    case 2:
        if (n < 32)
            return unusable();
        out.frequency = qint32(bigEndian(r, 1, 3));
        out.splitFrequency = qint32(bigEndian(r, 17, 3));
        out.modeCode = (at(r, 8) & 7) + (at(r, 9) > 127 ? 10 : 0);
        break;
    case 3:
        if (n < 1636)
            return unusable();
        out.frequency = qint32(bigEndian(r, 24, 3));
        out.splitFrequency = qint32(bigEndian(r, 40, 3));
        out.modeCode = at(r, 9) & 7;
        out.splitState = at(r, 1) & 1;
        break;
    case 4: {
        const qint64 a = bcdNumber(r, {9, 10, 11, 12});
        const qint64 b = bcdNumber(r, {17, 18, 19, 20});
        out.frequency = a > 0 ? qint32(a * 10) : 0;
        if (b >= 0)
            out.splitFrequency = qint32(b * 10);
        out.modeCode = at(r, 10) & 0x16;
        out.splitState = (at(r, 1) >> 1) & 1;
        break;
    }
    case 5: {
        const qint64 a = bcdNumber(r, {14, 13, 12, 11});
        const qint64 b = bcdNumber(r, {19, 18, 17, 16});
        out.frequency = a > 0 ? qint32(a) : 0;
        if (b >= 0)
            out.splitFrequency = qint32(b);
        out.modeCode = at(r, 10) & 7;
        out.splitState = (at(r, 1) >> 1) & 1;
        break;
    }
    case 13: {
        if (n < 5)
            return unusable();
        const QByteArray last = r.right(5);
        const qint64 a = bcdNumber(last, {1, 2, 3, 4});
        out.frequency = a > 0 ? qint32(a) : 0;
        out.modeCode = at(last, 5);
        break;
    }
    case 15:
    case 17: {
        const bool fam15 = rig.family == 15;
        if (at(r, 2) < 32) {
            const double scale = fam15 ? 0.125 : 0.1;
            out.frequency = roundedDivide(bigEndian(r, 1, 4) * scale);
            out.splitFrequency = roundedDivide(bigEndian(r, fam15 ? 17 : 15, 4) * scale);
        }
        if (fam15) {
            static const int map[] = {0, 1, 2, 12, 3, 6, 4, 4};
            out.modeCode = map[at(r, 6) & 7];
        } else {
            const int b = at(r, 8);
            const int code = b & 7;
            out.modeCode = (b & 0x40) ? 1 : (code > 0 ? code + 1 : code);
        }
        break;
    }
    case 19:
        if (n < 14)
            return unusable();
        out.frequency = roundedDivide(bigEndian(r, 1, 4) / 16.0);
        out.splitFrequency = roundedDivide(bigEndian(r, 10, 4) / 16.0);
        out.modeCode = at(r, 7) & 7;
        break;
    case 6:
    case 8:
    case 9:
    case 14:
    case 22:
        if (n == 14 && (r.startsWith("FA") || r.startsWith("FB")))
            out.frequency = hertzToUnits(leadingNumber(r.mid(2)));
        break;
    case 21:
        if ((n == 11 || rig.modelHas("991")) && r.startsWith("FA"))
            out.frequency = hertzToUnits(leadingNumber(r.mid(2)));
        break;
    case 7:
    case 10:
    case 12:
    case 16:
        // FE FE E0 addr 03 f1..f5 FD; a frame of another kind carries no
        // frequency.
        if (n != 11 || quint8(r[4]) != 0x03)
            return unusable();
        out.frequency = civFrequency(r, 5);
        break;
    case 20: {
        if (n < 34)
            return unusable();
        out.frequency = hertzToUnits(leadingNumber(r.mid(14, 10)));
        out.splitFrequency = hertzToUnits(leadingNumber(r.mid(24, 10)));
        const char m = r[11];
        if (isDigit(m))
            out.modeCode = m - '0' <= 5 ? m - '0' : 0;
        break;
    }
    case 23: {
        if (!r.startsWith("@AF"))
            return out;
        const qint32 f = hertzToUnits(leadingNumber(r.mid(3, n - 4)));
        out.frequency = f > 0 ? f : 0;
        break;
    }
    case 25:
        if (r.startsWith("ZZFA"))
            out.frequency = hertzToUnits(leadingNumber(r.mid(4)));
        break;
    case 26:
        if (n >= 6 && r[0] == 'A')
            out.frequency = hertzToUnits(qint64(bigEndian(r, 1, 4)));
        break;
    case 27:
        out.frequency = hertzToUnits(leadingNumber(r.mid(11)));
        break;
    default:
        return unusable();
    }
    if (out.frequency < 0)
        out.frequency = 0;
    return out;
}

RigReading parseStatusReply(const RigContext &rig, const QByteArray &r)
{
    RigReading out;
    const int n = int(r.size());
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
    case 15:
    case 17:
    case 19: {
        const bool five = rig.family == 2 || rig.family == 3 || rig.model == QLatin1String("FT840");
        if (n < (five ? 5 : 6))
            return unusable();
        out.splitState = at(r, 1) & 1;
        break;
    }
    case 6:
    case 8:
    case 9:
    case 14:
    case 22:
        if (n == 14 && r.startsWith("FB"))
            out.splitFrequency = hertzToUnits(leadingNumber(r.mid(2)));
        break;
    case 7:
    case 10:
    case 12:
    case 16: {
        if (n < 7 || quint8(r[4]) != 0x04)
            return unusable();
        if (auto code = icomModeCode(quint8(r[5])))
            out.modeCode = *code;
        break;
    }
    case 20:
        out.splitState = r.contains("ON") ? 1 : 0;
        break;
    case 21:
        if ((n == 11 || n == 12) && r.startsWith("FB"))
            out.splitFrequency = hertzToUnits(leadingNumber(r.mid(2)));
        break;
    case 23:
        if (r.startsWith("@B") && n > 4)
            out.splitFrequency = hertzToUnits(leadingNumber(r.mid(3, n - 4)));
        break;
    case 25:
        if (r.startsWith("ZZFB"))
            out.splitFrequency = hertzToUnits(leadingNumber(r.mid(4)));
        break;
    case 26:
        if (n >= 6 && r[0] == 'B')
            out.splitFrequency = hertzToUnits(qint64(bigEndian(r, 1, 4)));
        break;
    case 27:
        out.splitFrequency = hertzToUnits(leadingNumber(r.mid(11)));
        break;
    default:
        return unusable();
    }
    return out;
}

RigReading parseSplitStatusReply(const RigContext &rig, const QByteArray &r)
{
    RigReading out;
    const int n = int(r.size());
    switch (rig.family) {
    case 8:
    case 21: {
        const int i = int(r.indexOf("FT"));
        if (i >= 0 && i + 2 < n && isDigit(r[i + 2]))
            out.splitState = r[i + 2] - '0';
        break;
    }
    case 6:
    case 9:
    case 14:
    case 22:
        if (n > 32 && r.startsWith("IF")) {
            out.splitState = int(leadingNumber(r.mid(32, 1)));
            if (auto code = kenwoodModeCode(int(leadingNumber(r.mid(29, 1)))))
                out.modeCode = *code;
        }
        break;
    case 7:
    case 10: {
        if (n < 7 || quint8(r[4]) != 0x0F)
            return unusable();
        out.splitState = quint8(r[5]);
        break;
    }
    case 23:
        if (n >= 6 && r.startsWith("@K")) {
            if (r[5] == 'B')
                out.splitState = 1;
            else if (r[5] == 'A')
                out.splitState = 0;
        }
        break;
    case 25:
        if (n >= 36 && r.startsWith("ZZIF")) {
            out.splitState = int(leadingNumber(r.mid(35, 1)));
            if (auto code = powerSdrModeCode(int(leadingNumber(r.mid(31, 2)))))
                out.modeCode = *code;
        }
        break;
    case 26:
        out.splitState = leadingNumber(r.mid(1, 1)) == 1 ? 1 : 0;
        break;
    case 27:
        if (auto code = dxsr8ModeCode(int(leadingNumber(r.mid(11)))))
            out.modeCode = *code;
        break;
    default:
        return unusable();
    }
    return out;
}

RigReading parseModeReply(const RigContext &rig, const QByteArray &r)
{
    RigReading out;
    const int n = int(r.size());
    switch (rig.family) {
    case 8: {
        const int i = int(r.indexOf("MD"));
        if (i >= 0 && i + 2 < n && isDigit(r[i + 2]))
            if (auto code = kenwoodModeCode(r[i + 2] - '0'))
                out.modeCode = *code;
        break;
    }
    case 21:
        if (n >= 5 && r.startsWith("MD") && isDigit(r[3]))
            if (auto code = kenwoodModeCode(r[3] - '0'))
                out.modeCode = *code;
        break;
    case 23:
        if (n >= 5 && r.startsWith("@RMM"))
            if (auto code = orionModeCode(r[4]))
                out.modeCode = *code;
        break;
    case 26:
        if (n >= 2 && r[0] == 'M')
            if (auto code = omniVIIModeCode(int(leadingNumber(r.mid(1, 1)))))
                out.modeCode = *code;
        break;
    case 27:
        out.splitState = int(leadingNumber(r.mid(11)));
        break;
    default:
        return unusable();
    }
    return out;
}

QString decodeRigMode(const RigContext &rig, int code, const QString &cwSideband,
                      qint32 pendingFrequency)
{
    auto common = [](int c) -> QString {
        switch (c) {
        case 0:
            return QStringLiteral("lsb");
        case 1:
            return QStringLiteral("usb");
        case 2:
            return QStringLiteral("cw");
        case 3:
            return QStringLiteral("am");
        case 4:
            return QStringLiteral("fm");
        case 5:
            return QStringLiteral("rtty");
        case 6:
            return QStringLiteral("pkt");
        case 12:
            return QStringLiteral("cwr");
        case 15:
            return QStringLiteral("rttyu");
        default:
            return {};
        }
    };
    auto list = [code](std::initializer_list<const char *> names) -> QString {
        if (code < 0 || code >= int(names.size()))
            return {};
        return QString::fromLatin1(names.begin()[code]);
    };
    switch (rig.family) {
    case 1:
    case 2:
    case 15:
    case 17:
    case 21: {
        const bool usb = cwSideband == QLatin1String("usb");
        if (code == 2)
            return usb ? QStringLiteral("cw") : QStringLiteral("cwr");
        if (code == 12)
            return usb ? QStringLiteral("cwr") : QStringLiteral("cw");
        return common(code);
    }
    case 6:
    case 9:
    case 14:
    case 18:
    case 22:
    case 23:
    case 24:
    case 26:
        return common(code);
    case 4:
    case 5:
        return list({"lsb", "usb", "cw", "cw", "am", "fm"});
    case 3:
        return {};
    case 7:
    case 10:
    case 12:
    case 16:
        switch (code) {
        case 17:
            return QStringLiteral("dv");
        case 18:
            return QStringLiteral("psk");
        case 19:
            return QStringLiteral("pskr");
        default:
            return common(code);
        }
    case 8:
        if (code == 2 || code == 12) {
            bool plain = code == 2;
            if (!rig.isElecraftK3() && pendingFrequency <= 2099999)
                plain = !plain;
            return plain ? QStringLiteral("cw") : QStringLiteral("cwr");
        }
        return common(code);
    case 13:
        switch (code) {
        case 0:
            return QStringLiteral("lsb");
        case 1:
            return QStringLiteral("usb");
        case 2:
            return QStringLiteral("cw");
        case 3:
            return QStringLiteral("cwr");
        case 4:
            return QStringLiteral("am");
        case 8:
            return QStringLiteral("fm");
        case 10:
            return QStringLiteral("rtty");
        default:
            return {};
        }
    case 20:
        return list({"lsb", "usb", "cw", "cwr", "am", "fm"});
    case 25:
        return list({"lsb", "usb", "lsb", "cw", "cwr", "fm", "am", "rtty", "rtty", "rttyu"});
    case 27:
        return list({"usb", "lsb", "cw", "cwr", "am", "fm"});
    default:
        return {};
    }
}

std::optional<int> parseSMeterReply(const RigContext &rig, int catalogueRow, const QByteArray &r)
{
    const int n = int(r.size());
    switch (rig.family) {
    case 1:
    case 2:
    case 3:
    case 15:
    case 17:
    case 19:
        return n > 0 ? int(quint8(r[0])) : 0;
    case 4:
    case 5:
        if (n == 0)
            return std::nullopt;
        return int(quint8(r[0])) * 17;
    case 6:
    case 8:
    case 22: {
        if (!r.startsWith("SM"))
            return std::nullopt;
        const qint64 v = leadingNumber(r.mid(4, 2));
        return int(v * 250 / (rig.family == 8 ? 15 : 30));
    }
    case 9: {
        if (!r.startsWith("SM"))
            return std::nullopt;
        const bool smart = rig.model == QLatin1String("SmartSDR");
        const qint64 v = leadingNumber(smart ? r.mid(2, 3) : r.mid(5, 2));
        return int(v * 250 / 30);
    }
    case 7:
    case 10: {
        // FE FE E0 addr 15 02 d1 [d2] FD: two packed-decimal bytes 0000..0255.
        if (n < 8 || quint8(r[4]) != 0x15 || quint8(r[5]) != 0x02)
            return std::nullopt;
        int v = 0;
        for (int i = 6; i < n - 1; ++i) {
            const int d = unpackBcd(quint8(r[i]));
            if (d < 0)
                return std::nullopt;
            v = v * 100 + d;
        }
        return v;
    }
    case 13:
        if (n == 0)
            return std::nullopt;
        if (catalogueRow == 31)
            return (quint8(r[0]) & 15) * 250 / 15;
        return (quint8(r[0]) & 31) * 6;
    case 20:
        return int(leadingNumber(r.mid(3)));
    case 21:
        if (!r.startsWith("SM"))
            return std::nullopt;
        return int(leadingNumber(r.mid(2)));
    case 23:
        if (!r.startsWith("@S"))
            return std::nullopt;
        return int(std::nearbyint(leadingNumber(r.mid(4)) * 5 / 3.0));
    case 25:
        if (!r.startsWith("ZZSM"))
            return std::nullopt;
        return int(leadingNumber(r.mid(5, 3)));
    case 26: {
        if (n < 5)
            return std::nullopt;
        const qint64 a = leadingNumber(r.mid(1, 2)) & 127;
        const qint64 b = qint64(std::nearbyint(leadingNumber(r.mid(3, 2)) / 6.0));
        return int((a + b) * 15);
    }
    default:
        return std::nullopt;
    }
}

} // namespace tavrix::cat
