/*
 * Turns a band name into a relay byte by its place in a fixed list, and a relay port name into its
 * LPT number.
 */
#include "rigserver/keying/bandrelay.h"

#include <QStringList>

namespace tavrix::keying {

quint8 bandRelayCode(const QString &band)
{
    static const QStringList bands = {
        QStringLiteral("160M"), QStringLiteral("80M"),  QStringLiteral("40M"),
        QStringLiteral("30M"),  QStringLiteral("20M"),  QStringLiteral("17M"),
        QStringLiteral("15M"),  QStringLiteral("12M"),  QStringLiteral("10M"),
        QStringLiteral("6M"),   QStringLiteral("2M"),   QStringLiteral("1.25M"),
        QStringLiteral(".7M"),  QStringLiteral(".33M"), QStringLiteral(".23M")};
    const int n = int(bands.indexOf(band.toUpper())) + 1;
    if (n <= 0)
        return 0;
    // "80M" has n = 2 and gives 32; the last band has n = 15 and gives 1 + 32 * 7 = 225, which
    // still fits the byte.
    return quint8((n & 1) + 32 * (n / 2));
}

int relayPortNumber(const QString &name)
{
    const QString lower = name.toLower();
    for (int i = 1; i <= 3; ++i)
        if (lower == QStringLiteral("lpt%1:").arg(i))
            return i;
    return 0;
}

} // namespace tavrix::keying
