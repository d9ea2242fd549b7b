#pragma once

#include <QString>

namespace tavrix::keying {

// The band decoder's byte for a band name ("20M" -> 65): the band's place n
// in 160M .. .23M with its low bit on D0 and the rest on D5-D7; 0 for
// bands outside the list.
quint8 bandRelayCode(const QString &band);

// The LPT number of a relay port name: "lpt1:" .. "lpt3:" in any case, the
// colon required; 0 for anything else.
int relayPortNumber(const QString &name);

} // namespace tavrix::keying
