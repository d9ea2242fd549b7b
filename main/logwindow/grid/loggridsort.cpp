/*
 * Turns a click on a grid header into the order the grid sorts by and keeps that order for later
 * clicks. click() works out the key and updates three things together: the kept order, the keys
 * clicked since the last plain sort and the direction the next repeated click takes. undoClick()
 * puts these back from a copy of the sort, which has to be taken before click() runs.
 */
#include "main/logwindow/grid/loggridsort.h"

#include <algorithm>
#include <utility>

namespace velorin {

SortKey::Kind SortKindOf(const QString &caption)
{
    static const QStringList numeric{"ITU Zone",    "CQ Zone",     "DXCC Num",
                                     "Frequency R", "Frequency T", "Band"};
    if (numeric.contains(caption))
        return SortKey::Kind::Numeric;
    if (caption == QLatin1String("Photo"))
        return SortKey::Kind::Length;
    return SortKey::Kind::Plain;
}

// Flips the stored direction as it returns it, so one click may call it once only: a new sort
// gives Desc, then Asc, then Desc again.
SortKey::Dir LogGridSort::nextDirection()
{
    const SortKey::Dir d = m_descNext ? SortKey::Dir::Desc : SortKey::Dir::Asc;
    m_descNext = !m_descNext;
    return d;
}

std::optional<SortOrder> LogGridSort::click(const GridColumn &column, const QStringList &known)
{
    // Every click ends the composite sort, one that cannot sort too.
    const bool composite = std::exchange(m_composite, false);
    const SortKey::Kind kind = SortKindOf(column.caption);
    QString field = column.field;
    const bool start =
        column.caption == QLatin1String("Time") || column.caption == QLatin1String("Date");
    const bool end =
        column.caption == QLatin1String("Time End") || column.caption == QLatin1String("Date End");
    if (start)
        field = QStringLiteral("time_start");
    else if (end)
        field = QStringLiteral("time_end");
    else if (kind == SortKey::Kind::Length)
        field = QStringLiteral("image");
    // Columns are compared exactly from here on, so the key needs the logbook's own spelling.
    field = KnownColumn(field, known);
    if (field.isEmpty())
        return std::nullopt;
    const SortKey plainKey{field, start || end ? SortKey::Kind::Plain : kind};
    const bool sameField = m_sortFields.size() == 1 && m_sortFields.first().column == field;
    SortOrder shown;
    // An end-time column added before any click of this window's starts the
    // order afresh rather than extending the stored one.
    const bool freshEnd = end && m_sortFields.isEmpty();
    if (!composite || m_order.isEmpty() || freshEnd) {
        SortKey k = plainKey;
        // A first click on Call leaves the direction at Default, which sorts ascending; the second
        // gives Desc, the third Asc. The start time takes a direction on its first click already,
        // Desc in a new sort.
        if (start || sameField)
            k.dir = nextDirection();
        else if (!end && kind != SortKey::Kind::Length)
            m_descNext = true;
        m_sortFields = {k};
        shown = {k};
        // A Photo sort is shown but not kept.
        if (kind != SortKey::Kind::Length || start || end)
            m_order = shown;
    } else {
        const SortKey &k = plainKey;
        m_sortFields << k;
        shown = m_order;
        // The photo's length goes last in the order shown, while m_order stays as it was.
        if (kind == SortKey::Kind::Length && !start && !end) {
            shown << k;
        } else {
            // A column already in the kept order stays at its place with its direction; adding it
            // again could not change the sort.
            const bool seen = std::any_of(m_order.cbegin(), m_order.cend(),
                                          [&](const SortKey &o) { return o.column == k.column; });
            if (!seen)
                m_order << k;
            shown = m_order;
        }
    }
    return shown;
}

void LogGridSort::undoClick(const LogGridSort &before)
{
    m_order = before.m_order;
    m_sortFields = before.m_sortFields;
    m_descNext = before.m_descNext;
}

} // namespace velorin
