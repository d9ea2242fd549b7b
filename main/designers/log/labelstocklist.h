#pragma once

#include <QStringList>

namespace velorin::designers::log {

// The label stocks Report Settings offers for a sheet size (0 Letter,
// 1 A4, anything else Dymo), in list order.
QStringList LabelStockItems(int sheetSize);

// The stock number an item stands for: its first four characters read as
// a number (so the Dymo items give 3033 and 3025); 0 when they are none.
int LabelStockNumber(const QString &item);

// The first item of `items` with that stock number; 0 when none has it.
int LabelStockRow(const QStringList &items, int stockNumber);

} // namespace velorin::designers::log
