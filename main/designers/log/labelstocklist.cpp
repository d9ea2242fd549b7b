/*
 * Keeps the fixed lists of label stocks per sheet size and converts between a list line and its
 * stock number. A line is both the text and the source of the number, so a new one must begin with
 * its number. LabelStockRow reads lines through LabelStockNumber, which keeps both directions in
 * step.
 */
#include "main/designers/log/labelstocklist.h"

namespace velorin::designers::log {

// A stock number has meaning only together with its sheet size: 8160 is row 16 with 10 x 3 labels
// in the Letter list, but row 1 with 3 x 7 in the A4 list.
QStringList LabelStockItems(int sheetSize)
{
    // Letter: stock, height " x width " (rows x columns).
    static const QStringList letter = {
        QStringLiteral("5260  1\" x 2-5/8\" (10 x 3)"),
        QStringLiteral("5261  1\" x 4\" (10 x 2)"),
        QStringLiteral("5262  1-1/3\" x 4\" (7 x 2)"),
        QStringLiteral("5263  2\" x 4\" (5 x 2)"),
        QStringLiteral("5264  3-1/3\" x 4\" (3 x 2)"),
        QStringLiteral("5267  1/2\" x 1-3/4\" (20 x 4)"),
        QStringLiteral("5160  1\" x 2-5/8\" (10 x 3)"),
        QStringLiteral("5161  1\" x 4\" (10 x 2)"),
        QStringLiteral("5162  1-1/3\" x 4\" (7 x 2)"),
        QStringLiteral("5163  2\" x 4\" (5 x 2)"),
        QStringLiteral("5164  3-1/3\" x 4\" (3 x 2)"),
        QStringLiteral("5167  1/2\" x 1-3/4\" (20 x 4)"),
        QStringLiteral("8250  1\" x 2-5/8\" (10 x 3)"),
        QStringLiteral("8252  1-1/3\" x 4\" (7 x 2)"),
        QStringLiteral("8253  2\" x 4\" (5 x 2)"),
        QStringLiteral("8254  3-1/3\" x 4\" (3 x 2)"),
        QStringLiteral("8160  1\" x 2-5/8\" (10 x 3)"),
        QStringLiteral("8161  1\" x 4\" (10 x 2)"),
        QStringLiteral("8162  1-1/3\" x 4\" (7 x 2)"),
        QStringLiteral("8163  2\" x 4\" (5 x 2)"),
        QStringLiteral("8164  3-1/3\" x 4\" (3 x 2)"),
        QStringLiteral("8167  1\" x 2-5/8\" (10 x 3)"),
    };
    // A4: stock, width x height in mm (columns x rows).
    static const QStringList a4 = {
        QStringLiteral("8159  64 x 34 mm (3 x 8)"),
        QStringLiteral("8160  63.5 x 38.1 mm (3 x 7)"),
        QStringLiteral("8161  63.5 x 46.6 mm (3 x 6)"),
        QStringLiteral("8162  99.1 x 34 mm (2 x 8)"),
        QStringLiteral("8163  99.1 x 38.1 mm (2 x 7)"),
        QStringLiteral("8164  63.5 x 72 mm (3 x 4)"),
        QStringLiteral("9000  105 x 57 mm (2 x 5)"),
    };
    // Only four digits are read back, so these lines must differ within their first four.
    static const QStringList dymo = {
        QStringLiteral("30330  2\" x .75\""),
        QStringLiteral("30252  3-1/2\" x 1.0\""),
    };
    if (sheetSize == 0)
        return letter;
    if (sheetSize == 1)
        return a4;
    return dymo;
}

int LabelStockNumber(const QString &item)
{
    bool ok = false;
    const int n = item.left(4).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Row 0 is also the answer for the first item: in the A4 list 8163 gives row 4, while 5260, absent
// there, gives 0, the 8159 line.
int LabelStockRow(const QStringList &items, int stockNumber)
{
    for (int i = 0; i < items.size(); ++i)
        if (LabelStockNumber(items[i]) == stockNumber)
            return i;
    return 0;
}

} // namespace velorin::designers::log
