#pragma once

#include <QByteArray>
#include <QString>

namespace tavrix::cat {

// What the command builders and reply parsers need to know of the current
// rig: its protocol family, its model text and its CI-V address.
struct RigContext
{
    int family = 0;
    QString model;
    quint8 civAddress = 0;

    QByteArray civHeader() const
    {
        return QByteArray("\xFE\xFE", 2) + char(civAddress) + char(0xE0);
    }
    QByteArray civOk() const
    {
        return QByteArray("\xFE\xFE\xE0", 3) + char(civAddress) + QByteArray("\xFB\xFD", 2);
    }
    bool modelHas(const char *text) const { return model.contains(QLatin1String(text)); }
    bool isElecraftK3() const
    {
        return modelHas("K3") || modelHas("KX3") || model == QLatin1String("Velorin VP");
    }
};

inline bool isIcomFamily(int f)
{
    return f == 7 || f == 10 || f == 12 || f == 16;
}
inline bool isKenwoodFamily(int f)
{
    return f == 6 || f == 9 || f == 14 || f == 22;
}
// Kenwood text families and the Elecraft family: "FA", "FB", "IF", "MD".
inline bool isKenwoodStyle(int f)
{
    return isKenwoodFamily(f) || f == 8;
}
// Yaesu five-byte binary families (four parameter bytes, then the opcode).
inline bool isYaesuBinary(int f)
{
    return (f >= 1 && f <= 5) || f == 13 || f == 15 || f == 17 || f == 19;
}

} // namespace tavrix::cat
