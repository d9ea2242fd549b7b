#pragma once

#include <QString>

namespace velorin {

// The log keeps the UHF bands as ".7M", ".33M", ".23M" and ".13M"; ADIF
// names them "70CM", "33CM", "23CM" and "13CM". Other bands pass unchanged.
QString AdifBandFromLog(const QString &band);
QString LogBandFromAdif(const QString &band);

} // namespace velorin
