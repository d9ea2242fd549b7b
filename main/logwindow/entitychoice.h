#pragma once

#include "main/logwindow/logwindowservices.h"

namespace velorin {

// The entities a master prefix links to (table plink of the band plan), in
// link order; empty when the band plan cannot be read.
QList<EntityCandidate> EntityCandidates(const QString &bandPlanPath, const QString &masterPrefix);

} // namespace velorin
