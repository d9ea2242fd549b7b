#pragma once

#include "main/awards/awardtables.h"

#include <QString>
#include <array>

namespace velorin::awards {

// The texts of status panels 1 to 4 (index 0 to 3).
using AwardTotals = std::array<QString, 4>;

// A single category: entities shown, found, submitted and checked, each
// active/deleted.
AwardTotals EntityTotals(const QVector<EntityRow> &rows, bool worked);
// The composite: chosen contacts and how many carry the Multi mark.
AwardTotals CompositeTotals(const QVector<EntityRow> &rows, bool worked);
// The log view: its contacts.
AwardTotals LogViewTotals(qsizetype rows, bool worked);

// Panel 5: "Using Confirmed Entities from Current Log".
QString AwardViewStatus(bool worked, bool allLogs);

} // namespace velorin::awards
