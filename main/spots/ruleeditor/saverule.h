#pragma once

#include "main/spots/ruleeditor/ruleeditstate.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace velorin::spots::ruleeditor {

// The row of table response whose ID1 is `id`, read by column name; nothing
// when there is none or the table cannot be read.
std::optional<RuleRow> LoadRuleForEdit(const QSqlDatabase &spotList, qint64 id,
                                       QString *error = nullptr);

// What SaveRule writes beyond the row's values.
struct SaveRuleInput
{
    bool newRule = true;
    qint64 ruleId = 0;         // the row changed when not new
    QString actionForwardText; // the value shown for action 6
    QString ageText;           // the value shown for condition 8
    int ageMinutes = 0;        // set by the Spot Age dialog, else 0
    QString currentProfile;    // the setting CurrentRuleProfile
};

// Writes the rule: a new row (switched on, RuleNumber = its ID1) or the row
// `ruleId` (its RuleUsed and RuleNumber kept), in one transaction. The ID1
// written, or nothing after a failure (told in `error`).
std::optional<qint64> SaveRule(QSqlDatabase spotList, const RuleRow &rule,
                               const SaveRuleInput &input, QString *error = nullptr);

// The minutes of the Age column from condition 8's shown value.
int AgeMinutesFromText(const QString &text);
// spotforwardtype of the shown destination: 1..4, or 0 for none.
int ForwardTypeFromText(const QString &text);
// The profile a rule is stored under: "Normal" for "Notification Off".
QString ProfileForNewRows(const QString &currentProfile);

} // namespace velorin::spots::ruleeditor
