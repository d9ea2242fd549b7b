#pragma once

#include <QString>

namespace velorin {

// What a settings dialog stores for a control: the value it read while the
// control still shows what the load put there, else what the control shows
// now. A dialog OK'd without a change so writes back what it read, also a
// value its control cannot show (a port this computer does not list, a
// stored spelling the list spells otherwise, a default for a key never
// stored).
inline QString StoredUnlessChanged(const QString &stored, const QString &shown, const QString &now)
{
    return now == shown ? stored : now;
}

} // namespace velorin
