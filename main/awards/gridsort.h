#pragma once

#include <QList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <numeric>

namespace velorin::awards {

// One key of a grid order: a field and its direction.
struct SortKey
{
    int field = 0;
    bool ascending = true;
};

// Compares two cells the way the tables order them: nulls first, numbers
// by value, texts without regard to case, dates in time; a yes/no value
// counts as -1 for yes, so ascending lists ticked rows first.
int CompareCells(const QVariant &a, const QVariant &b);

// The row positions in key order; equal rows keep their order.
template <class Row, class Value>
QVector<int> SortedOrder(const QVector<Row> &rows, QVector<int> order, const QList<SortKey> &keys,
                         Value value)
{
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortKey &k : keys) {
            const int c = CompareCells(value(rows[a], k.field), value(rows[b], k.field));
            if (c != 0)
                return k.ascending ? c < 0 : c > 0;
        }
        return false;
    });
    return order;
}

} // namespace velorin::awards
