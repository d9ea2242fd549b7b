#pragma once

#include <QString>
#include <QStringList>

namespace velorin {

// The counties of a two-letter state from the county database
// ("Databases/uscounty.db" of the data folder, else the one shipped beside
// the program), in table order; empty when it cannot be read.
QStringList CountiesOfState(const QString &dataPath, const QString &state);

} // namespace velorin
