#pragma once

#include "main/awards/award.h"

#include <QList>

namespace velorin::awards {

// The awards the program tracks, in the Awards menu's order: DXCC, WAS, WAC,
// WAZ. A new award is one more class and one more line here.
const QList<const Award *> &Awards();

// The award of that name; nullptr for none.
const Award *AwardNamed(const QString &name);

} // namespace velorin::awards
