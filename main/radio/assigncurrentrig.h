#pragma once

#include <QString>

namespace velorin {
struct Globals;
}

namespace velorin::radio {

// Makes set-up A..D (any letter case), or "Z" for none, the current radio:
// copies the set-up's configuration into the current radio record. Sends
// nothing to the radio server.
void AssignCurrentRig(Globals &g, const QString &letter);

// The index 0..3 of set-up "A".."D" (exact letters), -1 for any other text.
int RigSetupIndex(const QString &letter);

} // namespace velorin::radio
