#pragma once

#include "main/core/leadingnumber.h"
#include <QString>

namespace velorin::spots {

// A rule's text value against spot fields: "*" as the first or last
// character places the rest ("*" alone holds for everything), letter case is
// ignored and the first "#" stands for one digit. The value is taken apart
// once, for matching many fields.
class RuleTextPattern
{
public:
    explicit RuleTextPattern(const QString &value = {});
    bool matches(const QString &field) const;

private:
    enum class Place { Everything, Anywhere, AtStart, AtEnd, Whole };
    Place m_place = Place::Whole;
    QString m_pattern;         // upper case, without the placing "*"
    QString m_before, m_after; // around the first "#"
    qsizetype m_hash = -1;
};

// The decimal number at the start of a text (spaces skipped, optional sign,
// digits and one point); 0 when it starts with none.
inline double LeadingNumber(const QString &text)
{
    return velorin::LeadingNumber(text, {.blanks = LeadingNumberRules::Blanks::Spaces});
}

} // namespace velorin::spots
