/*
 * Turns rows already read, or just their number, into the short texts of the award window's status
 * panels. Nothing is read from the logbook here, so the figures are as fresh as the rows passed
 * in. Panels without a figure get an empty text.
 */
#include "main/awards/awardtotals.h"

namespace velorin::awards {

namespace {

QString Pair(qsizetype active, qsizetype deleted, const char *what)
{
    return QString::number(active) + QLatin1Char('/') + QString::number(deleted) +
           QLatin1String(what);
}

QString QsoWord(bool worked)
{
    return worked ? QStringLiteral(" worked QSO's") : QStringLiteral(" confirmed QSO's");
}

} // namespace

// The tallies are independent of each other: a row marked submitted or checked counts there even
// without a call.
AwardTotals EntityTotals(const QVector<EntityRow> &rows, bool worked)
{
    // Index 0 collects active entities and index 1 deleted ones. With 340 rows, 10 of them
    // deleted, the first panel reads "330/10 Entities Shown".
    qsizetype found[2] = {}, submitted[2] = {}, checked[2] = {}, deletedRows = 0;
    for (const EntityRow &r : rows) {
        const int d = r.deleted ? 1 : 0;
        if (!r.call.isEmpty())
            ++found[d];
        if (r.sub)
            ++submitted[d];
        if (r.chk)
            ++checked[d];
        deletedRows += d;
    }
    return {Pair(rows.size() - deletedRows, deletedRows, " Entities Shown"),
            Pair(found[0], found[1], worked ? " Worked" : " Confirmed"),
            Pair(submitted[0], submitted[1], " Submitted"),
            Pair(checked[0], checked[1], " Checked")};
}

// Each row counts as one contact, deleted or not.
AwardTotals CompositeTotals(const QVector<EntityRow> &rows, bool worked)
{
    qsizetype multi = 0;
    for (const EntityRow &r : rows)
        if (!r.dupeCall.isEmpty())
            ++multi;
    return {QString::number(rows.size()) + QsoWord(worked),
            QString::number(multi) + QStringLiteral(" multi"), QString(), QString()};
}

AwardTotals LogViewTotals(qsizetype rows, bool worked)
{
    return {QString::number(rows) + QsoWord(worked), QString(), QString(), QString()};
}

QString AwardViewStatus(bool worked, bool allLogs)
{
    return QStringLiteral("Using ") +
           (worked ? QStringLiteral("Worked") : QStringLiteral("Confirmed")) +
           QStringLiteral(" Entities from ") +
           (allLogs ? QStringLiteral("All Logs") : QStringLiteral("Current Log"));
}

} // namespace velorin::awards
