/*
 * Keeps the lines of a rule's description in step with the ticked conditions and actions and
 * renders them as HTML with links or as plain text. The rows hold the texts, while two lists of
 * row numbers say which are shown and in what order; code that changes a tick directly has to
 * rebuild these lists. Lines() turns them into pieces that Html() and Plain() join, so both forms
 * carry the same words. LinkHref() gives the address of a clickable piece, and ParseLinkHref()
 * turns it back into a part and a row.
 */
#include "main/spots/ruleeditor/ruledescriptionlines.h"

#include <algorithm>

namespace velorin::spots::ruleeditor {

namespace {

const QString LineIndent = QStringLiteral("    ");

struct Piece
{
    QString text;
    QString href; // empty: plain text
};
using Line = QVector<Piece>;

QString Html(const QVector<Line> &lines)
{
    QString out;
    for (const Line &line : lines) {
        out += QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">");
        for (const Piece &p : line) {
            // The two-argument arg() fills both places in one pass, so a %1 inside a value text is
            // not replaced. A link with an empty text is left out.
            if (p.href.isEmpty())
                out += p.text.toHtmlEscaped();
            else if (!p.text.isEmpty())
                out += QStringLiteral("<a href=\"%1\">%2</a>").arg(p.href, p.text.toHtmlEscaped());
        }
        out += QStringLiteral("</p>");
    }
    return out;
}

QString Plain(const QVector<Line> &lines)
{
    QStringList out;
    for (const Line &line : lines) {
        QString text;
        for (const Piece &p : line)
            text += p.text;
        out << text;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

ValueKind ConditionKind(int condition)
{
    // Condition 3 gives ValueKind(7); -1 and 14 lie outside the table and give None. The numbers
    // are cast, so they have to follow the values of ValueKind.
    static const int kinds[] = {1, 2, 1, 7, 1, 3, 4, 5, 10, 11, 15, 5, 16, 17};
    return condition >= 0 && condition < 14 ? ValueKind(kinds[condition]) : ValueKind::None;
}

ValueKind ActionKind(int action)
{
    static const int kinds[] = {6, 9, 0, 8, 8, 0, 12, 0, 13, 13, 0, 0, 0, 14, 14};
    return action >= 0 && action < 15 ? ValueKind(kinds[action]) : ValueKind::None;
}

bool EditorRow::isTicked() const
{
    // A variant holding the number 1 would pass toBool() as well, so the type is tested too: only
    // a real bool counts.
    return ticked.typeId() == QMetaType::Bool && ticked.toBool();
}

QString LinkHref(const DescriptionLink &link)
{
    // Indexed by the part, so the names must keep the order of its values. Condition row 3 gives
    // "condition:3".
    static const char *const parts[] = {"join", "condition", "action"};
    return QStringLiteral("%1:%2").arg(QLatin1String(parts[link.part])).arg(link.row);
}

std::optional<DescriptionLink> ParseLinkHref(const QString &href)
{
    const QStringList p = href.split(QLatin1Char(':'));
    if (p.size() != 2)
        return std::nullopt;
    // The row is checked against the size of its own table, as it will be used as an index:
    // "action:14" is accepted, "condition:14" is not.
    bool ok = false;
    const int row = p.at(1).toInt(&ok);
    if (!ok || row < 0)
        return std::nullopt;
    if (p.at(0) == QLatin1String("join") && row < 14)
        return DescriptionLink{DescriptionLink::JoinWord, row};
    if (p.at(0) == QLatin1String("condition") && row < 14)
        return DescriptionLink{DescriptionLink::ConditionValue, row};
    if (p.at(0) == QLatin1String("action") && row < 15)
        return DescriptionLink{DescriptionLink::ActionValue, row};
    return std::nullopt;
}

void RuleDescriptionLines::toggleCondition(int row, bool ticked)
{
    EditorRow &r = conditions.at(row);
    r.ticked = ticked;
    if (ticked)
        r.join = andOrWord;
    buildConditionText();
}

// Ticking appends, so actions appear in the order they were ticked; unticking rebuilds the list in
// row order. Ticking 4 and then 1 shows 4, 1; ticking and unticking 6 after that leaves 1, 4. The
// contains() test stops a row ticked twice from showing twice.
void RuleDescriptionLines::toggleAction(int row, bool ticked)
{
    actions.at(row).ticked = ticked;
    if (!ticked) {
        buildActionText();
        return;
    }
    if (!m_actionLines.contains(row))
        m_actionLines.append(row);
}

void RuleDescriptionLines::buildConditionText()
{
    m_conditionLines.clear();
    for (int i = 0; i < 14; ++i)
        if (conditions[i].isTicked())
            m_conditionLines.append(i);
}

void RuleDescriptionLines::buildActionText()
{
    m_actionLines.clear();
    for (int i = 0; i < 15; ++i)
        if (actions[i].isTicked())
            m_actionLines.append(i);
}

void RuleDescriptionLines::setJoinWord(const QString &word)
{
    // The word is also kept for rows ticked later, which take it in toggleCondition(). The join
    // texts of the actions are left alone.
    andOrWord = word;
    for (EditorRow &r : conditions)
        r.join = word;
}

QString RuleDescriptionLines::firstUnsetLine(const std::array<QStringList, 14> &conditionUnset,
                                             const std::array<QString, 15> &actionStarts) const
{
    // A line counts as unset when its row is ticked, its kind has a value to choose, and the value
    // still reads as one of the given texts. Conditions are searched before actions, and an empty
    // result means nothing was found.
    const auto unset = [](const EditorRow &r, const QStringList &texts) {
        return r.isTicked() && r.kind != ValueKind::None && r.kind != ValueKind::NoLink &&
               texts.contains(r.valueText());
    };
    for (int i = 0; i < 14; ++i)
        if (unset(conditions[size_t(i)], conditionUnset[size_t(i)]))
            return conditions[size_t(i)].lead + conditions[size_t(i)].valueText();
    for (int i = 0; i < 15; ++i) {
        const ValueKind kind = actions[size_t(i)].kind;
        if ((kind == ValueKind::Forward || kind == ValueKind::Folder) &&
            !actionStarts[size_t(i)].isEmpty() &&
            unset(actions[size_t(i)], {actionStarts[size_t(i)]}))
            return actions[size_t(i)].lead + actions[size_t(i)].valueText();
    }
    return {};
}

bool RuleDescriptionLines::anyConditionTicked() const
{
    return std::any_of(conditions.begin(), conditions.end(),
                       [](const EditorRow &r) { return r.isTicked(); });
}

bool RuleDescriptionLines::anyActionTicked() const
{
    return std::any_of(actions.begin(), actions.end(),
                       [](const EditorRow &r) { return r.isTicked(); });
}

static QVector<Line> Lines(const RuleDescriptionLines &d)
{
    QVector<Line> lines;
    // The first condition and the first action get no join word, hence the reset between the
    // loops. The join word of a condition is a link, that of an action plain text.
    bool first = true;
    for (int i : d.conditionLines()) {
        const EditorRow &r = d.conditions[i];
        Line line;
        if (!first)
            line << Piece{LineIndent, {}} << Piece{r.join, LinkHref({DescriptionLink::JoinWord, i})}
                 << Piece{QStringLiteral(" "), {}};
        line << Piece{r.lead, {}}
             << Piece{r.valueText(), LinkHref({DescriptionLink::ConditionValue, i})};
        lines << line;
        first = false;
    }
    first = true;
    for (int i : d.actionLines()) {
        const EditorRow &r = d.actions[i];
        Line line;
        if (!first)
            line << Piece{LineIndent + r.join + QLatin1Char(' '), {}};
        line << Piece{r.lead, {}}
             << Piece{r.valueText(), LinkHref({DescriptionLink::ActionValue, i})};
        lines << line;
        first = false;
    }
    return lines;
}

QString RuleDescriptionLines::html() const
{
    return Html(Lines(*this));
}

QString RuleDescriptionLines::plainText() const
{
    return Plain(Lines(*this));
}

} // namespace velorin::spots::ruleeditor
