/*
 * Holds the wording of the rule conditions and actions and joins it into a readable description of
 * one rule. DescribeRule walks the row's condition columns and then its action columns, using the
 * loop index both for the column and for the phrase array. The order of the phrases is therefore
 * tied to the rcol numbering, and moving an entry would describe the wrong condition or action.
 */
#include "main/spots/rules/ruledescription.h"

namespace velorin::spots {

// `kilometres` changes only the unit named in the distance phrase; no distance is converted.
std::array<RulePhrase, 14> ConditionPhrases(bool kilometres)
{
    const QString unit = kilometres ? QStringLiteral("(km)") : QStringLiteral("(miles)");
    return {{
        {QStringLiteral("Where the DX callsign contains "), QStringLiteral("specified characters")},
        {QStringLiteral("Where the DX Frequency is "), QStringLiteral("in a specified range")},
        {QStringLiteral("Where the Spot Note contains "), QStringLiteral("specified characters")},
        {QStringLiteral("Where the Spot Time is "), QStringLiteral("in a specified range")},
        {QStringLiteral("Where the Spotter callsign contains "),
         QStringLiteral("specified characters")},
        {QStringLiteral("Where the Spot is from "), QStringLiteral("a specified source")},
        {QStringLiteral("Where the DX is from "), QStringLiteral("a specified DXCC entity")},
        {QStringLiteral("Where the DX is from "), QStringLiteral("a specified continent")},
        {QStringLiteral("Where the Spot is "), QStringLiteral("a number of minutes old")},
        {QStringLiteral("Where the DX Callsign/Entity has/hasn't been "),
         QStringLiteral("worked/confirmed")},
        {QStringLiteral("Where the DX mode is "), QStringLiteral("as specified")},
        {QStringLiteral("Where the Spotter is from "), QStringLiteral("a specified continent")},
        {QStringLiteral("Where the DX is on "), QStringLiteral("a specified band")},
        {QStringLiteral("Where the Spotter distance ") + unit + QStringLiteral(" is "),
         QStringLiteral("a distance"), QStringLiteral("a specified distance")},
    }};
}

// Entries 6, 8 and 9 (forward, move, copy) are picked out by index in DescribeRule, which must
// follow if they move. Actions without a second string need no further detail.
std::array<RulePhrase, 15> ActionPhrases()
{
    return {{
        {QStringLiteral("Highlight this Spot in the spot list with "), QStringLiteral("a color")},
        {QStringLiteral("Make a voice "), QStringLiteral("announcement")},
        {QStringLiteral("Delete this Spot from the Spot List"), {}},
        {QStringLiteral("Send this Spot as an e-mail message (use carefully!)"), {}},
        {QStringLiteral("Send this Spot my iPhone"), {}},
        {QStringLiteral("Tune Rig to the Spot frequency"), {}},
        {QStringLiteral("Forward this Spot to "), QStringLiteral("a selected destination")},
        {QStringLiteral("Make this Spot sticky"), {}},
        {QStringLiteral("Move this Spot to "), QStringLiteral("specified folder")},
        {QStringLiteral("Copy this Spot to "), QStringLiteral("specified folder")},
        {QStringLiteral("Stop processing more rules for this Spot"), {}},
        {QStringLiteral("Move this Spot to end of list"), {}},
        {QStringLiteral("Add this Spot to DX Tracker"), {}},
        {QStringLiteral("Give this spot a "), QStringLiteral("priority level")},
        {QStringLiteral("Repaint entire spot list"), {}},
    }};
}

QString DescribeRule(const ActiveRuleTable &rules, int row, bool kilometres)
{
    const auto conditions = ConditionPhrases(kilometres);
    const auto actions = ActionPhrases();
    // This is a backslash followed by the letter n, two characters, not a line break.
    const QString lineEnd = QStringLiteral("\\n");
    auto on = [&](int column) { return RuleCellTrue(rules.cell(row, column)); };
    QString out;
    bool first = true;
    for (int k = 0; k < 14; ++k) {
        if (!on(rcol::conditionUsed(k)))
            continue;
        // One AndOr cell serves the whole rule, so all its conditions are joined by the same word.
        // The first one used gets no joining word, whichever index it has.
        if (!first)
            out += on(rcol::AndOr) ? QStringLiteral("    And ") : QStringLiteral("    Or ");
        // The stored value takes the place of the placeholder: a used band condition holding
        // "/20/" reads "Where the DX is on /20/".
        out += conditions[k].lead + rules.cell(row, rcol::conditionValue(k)).toString() + lineEnd;
        first = false;
    }
    // Starts afresh so that the first action does not open with "And"; later actions are joined by
    // "And" whatever the AndOr cell holds.
    first = true;
    static const char *const destinations[] = {"Packet", "Web", "Ext Pgm", "Sendora"};
    for (int k = 0; k < 15; ++k) {
        if (!on(rcol::action(k)))
            continue;
        if (!first)
            out += QStringLiteral("    And ");
        out += actions[k].lead;
        if (k == 6) {
            bool ok = false;
            const int type = rules.cell(row, rcol::SpotForwardType).toString().trimmed().toInt(&ok);
            // The stored type counts from 1 and the array from 0, so 2 names "Web"; the range test
            // keeps the index within the four names.
            if (ok && type >= 1 && type <= 4)
                out += QLatin1String(destinations[type - 1]) + lineEnd;
        } else if (k == 8) {
            out += rules.cell(row, rcol::MoveFolder).toString() + lineEnd;
        } else if (k == 9) {
            out += rules.cell(row, rcol::CopyFolder).toString() + lineEnd;
        } else {
            // Other actions show the general wording, not the rule's own setting: a highlight
            // reads "with a color" whichever color is stored.
            out += actions[k].placeholder + lineEnd;
        }
        first = false;
    }
    return out;
}

} // namespace velorin::spots
