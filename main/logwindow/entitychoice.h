#pragma once

#include "main/logwindow/logwindowservices.h"

namespace velorin {

// The entities a master prefix may stand for: those it links to (table
// plink of the band plan), then the current entities of the prefixes that
// begin with it; each once, empty when the band plan cannot be read.
QList<EntityCandidate> EntityCandidates(const QString &bandPlanPath, const QString &masterPrefix);

} // namespace velorin
