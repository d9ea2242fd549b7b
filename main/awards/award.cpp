#include "main/awards/award.h"

namespace velorin::awards {

bool Award::refreshTables(const QString &, QString *) const
{
    return true;
}

} // namespace velorin::awards
