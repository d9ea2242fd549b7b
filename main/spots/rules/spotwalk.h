#pragma once

#include "main/spots/rules/rulepass.h"

#include <QSqlDatabase>

namespace velorin::spots {

// One rule pass over table `spots`, on the calling thread, in one
// transaction of `spotList`. Visits only the open spots, newest row first.
RulePassOutcome RunRulePass(QSqlDatabase spotList, const RulePassInput &input);

} // namespace velorin::spots
