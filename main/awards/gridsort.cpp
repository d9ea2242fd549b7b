/*
 * Orders two grid cells for SortedOrder: yes/no values become numbers, nulls are settled next, and
 * what remains is compared as dates, texts or numbers.
 */
#include "main/awards/gridsort.h"

#include <QDateTime>

namespace velorin::awards {

namespace {

QVariant Comparable(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    return v;
}

} // namespace

int CompareCells(const QVariant &left, const QVariant &right)
{
    const QVariant a = Comparable(left), b = Comparable(right);
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // One text side is enough to compare both as texts, so "10" then stands before "9".
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace velorin::awards
