#pragma once

#include "main/spots/rules/rulerecord.h"

#include <QString>
#include <array>

namespace velorin::spots {

// Lead text and placeholder of each condition (0..13) and action (0..14).
struct RulePhrase
{
    QString lead;
    QString placeholder;
    // What the upgrade of an older spot database wrote into the rules it
    // had, when not the placeholder (conditions 11 to 13 came later).
    QString upgradeFill{};
};
std::array<RulePhrase, 14> ConditionPhrases(bool kilometres);
std::array<RulePhrase, 15> ActionPhrases();

// One line per condition in use, joined by "And " or "Or ", then one line per
// action; every line ends with the two characters "\n".
QString DescribeRule(const ActiveRuleTable &rules, int row, bool kilometres);

} // namespace velorin::spots
