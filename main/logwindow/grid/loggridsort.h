#pragma once

#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/grid/logquery.h"

#include <QStringList>
#include <optional>

namespace velorin {

// The sort class of a grid column by its caption: zones, entity numbers,
// frequencies and the band sort as numbers, the photo by its length.
SortKey::Kind SortKindOf(const QString &caption);

// The grid's sort: the kept order (stored across restarts), the keys of the
// clicks since, the direction the next click takes and whether the next click
// adds to a composite sort.
class LogGridSort
{
public:
    LogGridSort() = default;
    explicit LogGridSort(SortOrder kept) : m_order(std::move(kept)) {}

    const SortOrder &order() const { return m_order; }
    // The next header click adds its column to the kept order.
    void startComposite() { m_composite = true; }
    bool composite() const { return m_composite; }
    // A click on the header of `column` (`known`: the logbook's columns):
    // the order the grid sorts by now, nullopt when the column does not sort
    // (only the composite sort ends then). A click ends the composite sort.
    std::optional<SortOrder> click(const GridColumn &column, const QStringList &known);
    // Takes back a click whose sort failed; the composite sort stays ended.
    void undoClick(const LogGridSort &before);

private:
    SortKey::Dir nextDirection();

    SortOrder m_order;      // kept
    SortOrder m_sortFields; // the clicks since the last plain sort
    bool m_descNext = true;
    bool m_composite = false;
};

} // namespace velorin
