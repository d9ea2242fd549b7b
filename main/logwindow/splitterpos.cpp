/*
 * Converts between a splitter's pane sizes and a whole percentage for the first pane.
 */
#include "main/logwindow/splitterpos.h"

#include <QSplitter>
#include <cmath>

namespace velorin {

int SplitterPos(const QSplitter *s)
{
    const QList<int> sizes = s->sizes();
    if (sizes.size() < 2)
        return 100;
    const int total = sizes.at(0) + sizes.at(1);
    // Also keeps the division below from a zero total.
    if (total <= 0 || sizes.at(1) == 0)
        return 100;
    return int(std::lround(sizes.at(0) * 100.0 / total));
}

void SetSplitterPos(QSplitter *s, int percent)
{
    percent = qBound(0, percent, 100);
    int total = 0;
    for (int size : s->sizes())
        total += size;
    if (total <= 0)
        total = 1000; // not laid out yet: the proportion is what counts
    // Rounding can shift a small splitter: 33 percent of 50 pixels sets 17, which SplitterPos
    // reads as 34.
    const int first = int(std::lround(total * percent / 100.0));
    s->setSizes({first, total - first});
}

} // namespace velorin
