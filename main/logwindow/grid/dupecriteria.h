#pragma once

#include "main/logwindow/grid/logquery.h"

#include <functional>

namespace velorin {

// What counts as the same contact: the style's Dupe-flagged fields turned
// into conditions from the entry boxes. Mode and band come from their boxes;
// the radio's mode and split band stand in only when a box is empty.
struct DupeSources
{
    std::function<QString(const QString &column)> box; // the entry box of a MainLog column
    QString radioMode;
    QString radioBand; // band of the split frequency ("UNK" without one)
};

QList<QueryCondition> BuildDupeConditions(const QStringList &dupeColumns, const DupeSources &s);

// The MainLog columns whose Dupe flag the style sets (LogConfig "<column>Dupe").
QStringList StyleDupeColumns(const QString &logbookPath, const QString &styleName);

} // namespace velorin
