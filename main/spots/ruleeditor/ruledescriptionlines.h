#pragma once

#include "main/spots/ruleeditor/ruleeditstate.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <optional>

namespace velorin::spots::ruleeditor {

// Which dialog a click on a row's value opens.
enum class ValueKind {
    None = 0,
    Criteria = 1,
    Frequency = 2,
    Source = 3,
    Entity = 4,
    Continent = 5,
    Style = 6,
    Time = 7,
    NoLink = 8,
    Announce = 9,
    Age = 10,
    Status = 11,
    Forward = 12,
    Folder = 13,
    Priority = 14,
    Mode = 15,
    Band = 16,
    Distance = 17
};
ValueKind ConditionKind(int condition);
ValueKind ActionKind(int action);

// One condition or action of the editor: its phrase, the value shown (the
// link text until one is set), the join word of its line and its tick.
struct EditorRow
{
    QString lead;
    QVariant value;
    QString join = QStringLiteral("And");
    QVariant ticked; // only Boolean true counts as ticked
    ValueKind kind = ValueKind::None;

    bool isTicked() const;
    QString valueText() const { return value.toString(); }
};

// What a link of the description stands for.
struct DescriptionLink
{
    enum Part { JoinWord, ConditionValue, ActionValue };
    Part part = ConditionValue;
    int row = 0;
};
QString LinkHref(const DescriptionLink &link);
std::optional<DescriptionLink> ParseLinkHref(const QString &href);

// The rule written out as lines, one per ticked condition then one per ticked
// action. Values and the condition join words are links; values are escaped.
// A newly ticked action stands at the end of the action lines until the
// actions are rebuilt in number order.
class RuleDescriptionLines
{
public:
    std::array<EditorRow, 14> conditions;
    std::array<EditorRow, 15> actions;
    QString andOrWord = QStringLiteral("And");

    void toggleCondition(int row, bool ticked);
    void toggleAction(int row, bool ticked);
    void buildConditionText();
    void buildActionText();
    // The rule's join word, given to every condition row.
    void setJoinWord(const QString &word);

    bool anyConditionTicked() const;
    bool anyActionTicked() const;
    // The first ticked line whose value still shows a text no choice gives
    // (`conditionUnset`: each condition's link text and upgrade fill;
    // `actionStarts`: each action's link text), as the line reads; empty
    // when every value the rule needs is set. Actions whose dialogs keep their
    // choice apart (colour, voice, priority) are not looked at.
    QString firstUnsetLine(const std::array<QStringList, 14> &conditionUnset,
                           const std::array<QString, 15> &actionStarts) const;

    QString html() const;
    QString plainText() const; // the lines as shown, one per line
    const QVector<int> &conditionLines() const { return m_conditionLines; }
    const QVector<int> &actionLines() const { return m_actionLines; }

private:
    QVector<int> m_conditionLines; // rows in the order of their lines
    QVector<int> m_actionLines;
};

} // namespace velorin::spots::ruleeditor
