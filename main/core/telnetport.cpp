/*
 * Reads the leading number of a text as a port, rounding before the range check.
 */
#include "main/core/telnetport.h"

#include "main/core/conversions.h"

#include <cmath>

namespace velorin {

std::optional<quint16> TelnetPortNumber(const QString &portText)
{
    const double port = std::nearbyint(LeadingNumberText(portText).toDouble());
    // Negated so that NaN is refused too, before the cast.
    if (!(port >= 1 && port <= 65535))
        return std::nullopt;
    return quint16(port);
}

} // namespace velorin
