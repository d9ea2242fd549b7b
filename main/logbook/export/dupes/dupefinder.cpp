/*
 * Finds contacts logged more than once and removes the surplus ones, in the order load, find,
 * delete. LoadDupeRows reads the rows of one log, FindDuplicates groups them in memory by the text
 * DupeKey builds and decides from the QSL flags which row of a group stays, and DeleteDuplicates
 * works through the candidates in a transaction. Each candidate carries the id of the row kept in
 * its place, so the deletion can first move a confirmation over to it.
 */
#include "main/logbook/export/dupes/dupefinder.h"

#include "main/core/conversions.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/export/logbooktransaction.h"
#include "main/logbook/mainlogdates.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace velorin {

namespace {

// A flag another program wrote as "y" is as much a confirmation as "Y": the
// award windows count it, so a record carrying it must not be the one dropped.
bool IsY(const QVariant &v)
{
    return !v.isNull() && v.toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

bool Both(const DupeRow &r)
{
    return IsY(r.qslSent) && IsY(r.qslReceived);
}

// Null fields, an empty mode or missing QSL flags: the row starts no group.
bool StartsGroup(const DupeRow &r)
{
    // DupeKey asks for less: a row with missing QSL flags still has a key, so it can join a group
    // that another row starts.
    return !r.call.isNull() && !r.mode.isNull() && !r.band.isNull() && !r.timeStart.isNull() &&
           !r.qslSent.isNull() && !r.qslReceived.isNull() && !r.mode.toString().isEmpty();
}

// Treats the sidebands as one mode: "USB", "LSB" and "SSB" all give "SB", while "CW" passes
// unchanged. DupeKey lowers the case afterwards.
QString ModeKey(const QString &mode)
{
    if (mode.contains(QLatin1String("SB"), Qt::CaseInsensitive))
        return mode.right(2);
    return mode;
}

QString TimeText(const QVariant &stored)
{
    const QDateTime t = ParseMainLogDateTime(stored.toString());
    // A time that does not parse is shown as stored, so the report line does not lose it.
    if (!t.isValid())
        return stored.toString();
    return GeneralDateTimeText(t);
}

struct Keyed
{
    QString key;
    size_t index;
};

} // namespace

// An empty result keeps the row out of all grouping. Otherwise call, band, mode and minute are
// joined by U+001F, a control character that keeps neighbouring fields from running together.
// Seconds are dropped, so 12:34:05 and 12:34:50 share a key while 12:34:59 and 12:35:00 do not.
QString DupeKey(const DupeRow &r)
{
    if (r.call.isNull() || r.mode.isNull() || r.band.isNull() || r.timeStart.isNull() ||
        r.mode.toString().isEmpty())
        return {};
    const QDateTime t = ParseMainLogDateTime(r.timeStart.toString());
    const QString minute =
        t.isValid() ? t.toString(QStringLiteral("yyyyMMddHHmm")) : r.timeStart.toString().left(16);
    return r.call.toString().toLower() + QChar(0x1f) + r.band.toString().toLower() + QChar(0x1f) +
           ModeKey(r.mode.toString()).toLower() + QChar(0x1f) + minute;
}

// The id, mode and flags come from the candidate; call, time, frequency and band come from the row
// that started the group.
QString DupeReportLine(int number, const DupeRow &c, const DupeRow &start, bool combined)
{
    QString line = QString::number(number) + QStringLiteral("   ID") + QString::number(c.id) +
                   QStringLiteral("   ") + start.call.toString();
    // Rounds the length up to a multiple of 14 so that the times line up: for 17 characters, (17 +
    // 13) / 14 is 2 in whole numbers, and the line is padded to 28.
    const qsizetype column = ((line.size() + 13) / 14) * 14;
    line = line.leftJustified(column, QLatin1Char(' '));
    const QString startMode = start.mode.toString();
    line += TimeText(start.timeStart) + QStringLiteral("   ") + start.rxFrequency +
            QStringLiteral("   ") + start.band.toString() + QStringLiteral("   ") +
            c.mode.toString() +
            QString(qMax<qsizetype>(0, 6 - startMode.size()), QLatin1Char(' ')) +
            c.qslSent.toString() + QLatin1Char(' ') + c.qslReceived.toString();
    if (combined)
        line += QStringLiteral(" (Combined with another record.)");
    return line;
}

// In a group without confirmations the last row in walk order stays; otherwise the first row with
// both flags wins, or failing that the first with either. Three unconfirmed rows with ids 1, 2 and
// 3 thus keep 3 when walked first to last and 1 when walked last to first.
DupeOutcome FindDuplicates(std::vector<DupeRow> rows, bool lastToFirst)
{
    DupeOutcome out;
    // Walk order: ascending id, or descending for "Last to First".
    std::sort(rows.begin(), rows.end(), [lastToFirst](const DupeRow &a, const DupeRow &b) {
        return lastToFirst ? a.id > b.id : a.id < b.id;
    });
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        QString k = DupeKey(rows[i]);
        if (!k.isEmpty())
            keyed.push_back({std::move(k), i});
    }
    // Groups side by side, each in walk order (the sort keeps it).
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
    std::vector<bool> marked(rows.size(), false);
    // Candidates in walk order of their group's starting row.
    struct Found
    {
        size_t startWalk;
        std::vector<DupeCandidate> list;
    };
    std::vector<Found> found;
    for (size_t begin = 0; begin < keyed.size();) {
        size_t end = begin + 1;
        while (end < keyed.size() && keyed[end].key == keyed[begin].key)
            ++end;
        // Each row of a run may be the start as long as another follows it. Rows before s are left
        // out, so a later start can succeed where an earlier one was skipped.
        for (size_t s = begin; end - s >= 2; ++s) {
            const DupeRow &start = rows[keyed[s].index];
            if (!StartsGroup(start))
                continue;
            std::vector<size_t> g;
            bool handled = false;
            for (size_t i = s; i < end; ++i) {
                const size_t idx = keyed[i].index;
                g.push_back(idx);
                // One marked row, or one with "!!!" in its satName, rules out the group from this
                // start. Once a group has been dealt with, this also stops its later rows from
                // starting it again.
                if (marked[idx] || rows[idx].satName.contains(QLatin1String("!!!")))
                    handled = true;
            }
            if (handled)
                continue;
            Found f{keyed[s].index, {}};
            const auto candidate = [&](size_t idx, bool combined) {
                marked[idx] = true;
                f.list.push_back({rows[idx].id, 0, combined, QString()});
            };
            bool bothKept = false, sentKept = false, receivedKept = false;
            size_t passStart = 0;
            if (Both(rows[g[0]])) {
                bothKept = true;
                passStart = 1;
            }
            const size_t m = g.size() - passStart;
            for (size_t k = 1; k <= m; ++k) {
                const DupeRow &r = rows[g[passStart + k - 1]];
                bool stays = false;
                // A row stays for now when it brings a flag not kept yet, and is marked otherwise.
                // With sent "Y" on the first row and both flags on the second, both pass here and
                // the first is marked after the loop.
                if (Both(r) && !bothKept) {
                    bothKept = stays = true;
                } else if (IsY(r.qslSent) && !sentKept && !bothKept) {
                    sentKept = stays = true;
                } else if (IsY(r.qslReceived) && !receivedKept && !bothKept) {
                    receivedKept = stays = true;
                }
                if (!stays)
                    candidate(g[passStart + k - 1], false);
                // With no confirmation found up to the last row but one, the pass stops so that
                // the last row stays. For two unconfirmed rows m is 2: k = 1 marks the first and
                // breaks.
                if (k == m - 1 && !bothKept && !sentKept && !receivedKept)
                    break;
            }
            // One row holds the sent flag and another the received flag. The first unmarked one
            // stays and the other becomes a combined candidate, whose confirmation
            // DeleteDuplicates carries over.
            if (!bothKept && sentKept && receivedKept) {
                bool first = true;
                for (size_t idx : g) {
                    if (marked[idx] || Both(rows[idx]))
                        continue;
                    if (first)
                        first = false;
                    else
                        candidate(idx, true);
                }
            }
            // A row that stayed for a single flag is surplus once a row with both flags stays.
            if (bothKept)
                for (size_t idx : g)
                    if (!marked[idx] && !Both(rows[idx]))
                        candidate(idx, false);
            // Looked up after all marking, because a row that stayed during the pass can still be
            // marked by the steps above.
            qint64 kept = 0;
            for (size_t idx : g)
                if (!marked[idx]) {
                    kept = rows[idx].id;
                    break;
                }
            for (DupeCandidate &c : f.list)
                c.keptId = kept;
            found.push_back(std::move(f));
        }
        begin = end;
    }
    // The report follows the walk: groups by their starting row.
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return a.startWalk < b.startWalk; });
    QHash<qint64, size_t> indexOf;
    for (size_t i = 0; i < rows.size(); ++i)
        indexOf.insert(rows[i].id, i);
    int number = 0;
    for (Found &f : found) {
        const DupeRow &start = rows[f.startWalk];
        for (DupeCandidate &c : f.list) {
            c.reportLine = DupeReportLine(++number, rows[indexOf.value(c.id)], start, c.combined);
            out.candidates.push_back(std::move(c));
        }
    }
    return out;
}

bool LoadDupeRows(const QString &logbookPath, const QString &logName, std::vector<DupeRow> *rows,
                  DupeReadFailure *failure)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        *failure = {QString(), c.errorText()};
        return false;
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    const bool prepared = q.prepare(
        QStringLiteral("SELECT id, call, band, mode, time_start, rx_frequency, qsl_sent, "
                       "qsl_received, sat_name FROM MainLog WHERE log_name = ? COLLATE NOCASE "
                       "ORDER BY id"));
    q.addBindValue(logName);
    if (!prepared || !q.exec()) {
        *failure = {q.lastError().nativeErrorCode(), q.lastError().text()};
        return false;
    }
    rows->clear();
    while (q.next()) {
        DupeRow r;
        r.id = q.value(0).toLongLong();
        r.call = q.value(1);
        r.band = q.value(2);
        r.mode = q.value(3);
        r.timeStart = q.value(4);
        r.rxFrequency = q.value(5).isNull() ? QString() : q.value(5).toString();
        r.qslSent = q.value(6);
        r.qslReceived = q.value(7);
        r.satName = q.value(8).toString();
        rows->push_back(std::move(r));
    }
    // next() returns false both at the end and on an error; without this test a read broken off
    // halfway would pass for the complete log.
    if (q.lastError().isValid()) {
        *failure = {q.lastError().nativeErrorCode(), q.lastError().text()};
        return false;
    }
    return true;
}

bool DeleteDuplicates(const QString &logbookPath, const std::vector<DupeCandidate> &candidates,
                      QString *error)
{
    return InLogbookTransaction(
        logbookPath,
        [&candidates](QSqlDatabase &db, QString *failure) {
            QSqlQuery read(db), carrySent(db), carryReceived(db), remove(db);
            // The updates touch a kept row only where it lacks the flag, so its own date and type
            // are not overwritten; of several candidates, the first with a confirmation supplies
            // them. An update that matches no row still counts as a success.
            bool ok =
                read.prepare(QStringLiteral("SELECT qsl_sent, qsl_sent_date, qsl_sent_type, "
                                            "qsl_received, qsl_received_date, qsl_received_type "
                                            "FROM MainLog WHERE id = ?")) &&
                carrySent.prepare(QStringLiteral(
                    "UPDATE MainLog SET qsl_sent = 'Y', qsl_sent_date = ?, qsl_sent_type = ? "
                    "WHERE id = ? AND (qsl_sent IS NULL OR upper(qsl_sent) <> 'Y')")) &&
                carryReceived.prepare(QStringLiteral(
                    "UPDATE MainLog SET qsl_received = 'Y', qsl_received_date = ?, "
                    "qsl_received_type = ? WHERE id = ? AND (qsl_received IS NULL OR "
                    "upper(qsl_received) <> 'Y')")) &&
                remove.prepare(QStringLiteral("DELETE FROM MainLog WHERE id = ?"));
            QSqlQuery *failed = &read;
            // A deleted row's confirmation goes to the row that stays first.
            const auto carry = [&](QSqlQuery &q, const QVariant &date, const QVariant &type,
                                   qint64 kept) {
                q.addBindValue(date);
                q.addBindValue(type);
                q.addBindValue(kept);
                failed = &q;
                return q.exec();
            };
            for (const DupeCandidate &d : candidates) {
                if (!ok)
                    break;
                // The confirmation has to move before the DELETE below, while the row can still be
                // read. A candidate no longer in the table has nothing to carry, and its DELETE
                // succeeds without effect.
                if (d.keptId && d.keptId != d.id) {
                    read.addBindValue(d.id);
                    ok = read.exec();
                    if (ok && read.next()) {
                        const QVariantList v{read.value(0), read.value(1), read.value(2),
                                             read.value(3), read.value(4), read.value(5)};
                        read.finish();
                        if (IsY(v[0]))
                            ok = carry(carrySent, v[1], v[2], d.keptId);
                        if (ok && IsY(v[3]))
                            ok = carry(carryReceived, v[4], v[5], d.keptId);
                    }
                    read.finish();
                }
                if (ok) {
                    remove.addBindValue(d.id);
                    ok = remove.exec();
                    failed = &remove;
                }
            }
            if (!ok)
                *failure = failed->lastError().text();
            return ok;
        },
        error);
}

} // namespace velorin
