#pragma once

#include "main/logwindow/logwindowservices.h"

#include <functional>
#include <optional>

namespace velorin {

// The entities a master prefix may stand for: those it links to (table
// plink of the band plan), then the current entities of the prefixes that
// begin with it; each once, empty when the band plan cannot be read.
QList<EntityCandidate> EntityCandidates(const QString &bandPlanPath, const QString &masterPrefix);

// How the entity of a call being saved was settled.
struct EntityResolution
{
    // The call's prefix stands for several entities.
    bool ambiguous = false;
    // The one the operator picked, as table prefixes names it; nullopt when
    // none could be listed or the pick has no row.
    std::optional<EntityCandidate> chosen;
};

// Asks the callsign control afresh whether the call's prefix is ambiguous
// and, when it is, lets `choose` pick among the candidates of the call's own
// master prefix (an index; out of range counts as the first).
EntityResolution
ResolveEntityChoice(calldata::PellumControl &pellum, const QString &call,
                    const QString &bandPlanPath,
                    const std::function<int(const QList<EntityCandidate> &)> &choose);

} // namespace velorin
