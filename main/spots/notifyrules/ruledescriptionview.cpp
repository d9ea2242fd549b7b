#include "main/spots/notifyrules/ruledescriptionview.h"

#include "main/spots/rules/ruledescription.h"
#include "main/spots/rules/rulerecord.h"

namespace velorin::spots::notifyrules {

QString RuleDescriptionHtml(const RuleRow &rule, bool kilometres)
{
    const auto conditions = ConditionPhrases(kilometres);
    const auto actions = ActionPhrases();
    auto cell = [&rule](int column) { return column < rule.size() ? rule.at(column) : QVariant(); };
    // On exactly when the rule pass takes it as on.
    auto on = [&cell](int column) { return RuleCellTrue(cell(column)); };
    QStringList lines;
    for (int k = 0; k < 14; ++k) {
        if (!on(rcol::conditionUsed(k)))
            continue;
        QString line;
        if (!lines.isEmpty())
            line = on(rcol::AndOr) ? QStringLiteral("    And ") : QStringLiteral("    Or ");
        lines << line + conditions[k].lead + cell(rcol::conditionValue(k)).toString();
    }
    const qsizetype conditionLines = lines.size();
    static const char *const destinations[] = {"Packet", "Web", "Ext Pgm", "Sendora"};
    for (int k = 0; k < 15; ++k) {
        if (!on(rcol::action(k)))
            continue;
        QString line = lines.size() > conditionLines ? QStringLiteral("    And ") : QString();
        line += actions[k].lead;
        if (k == 6) {
            bool ok = false;
            const int type = cell(rcol::SpotForwardType).toString().trimmed().toInt(&ok);
            line += ok && type >= 1 && type <= 4 ? QLatin1String(destinations[type - 1])
                                                 : actions[k].placeholder;
        } else if (k == 8) {
            line += cell(rcol::MoveFolder).toString();
        } else if (k == 9) {
            line += cell(rcol::CopyFolder).toString();
        } else {
            line += actions[k].placeholder;
        }
        lines << line;
    }
    QString html;
    for (const QString &line : lines)
        html += QStringLiteral("<div style=\"white-space:pre\">") + line.toHtmlEscaped() +
                QStringLiteral("</div>");
    return html;
}

} // namespace velorin::spots::notifyrules
