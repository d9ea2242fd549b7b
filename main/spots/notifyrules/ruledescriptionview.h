#pragma once

#include "main/spots/notifyrules/rulelist.h"

#include <QString>

namespace velorin::spots::notifyrules {

// The Notify Rules window's description of a rule as HTML: one line per
// condition in use (joined by "And " or "Or "), then one per action in use.
// Values are escaped.
QString RuleDescriptionHtml(const RuleRow &rule, bool kilometres);

} // namespace velorin::spots::notifyrules
