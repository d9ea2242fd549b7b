/*
 * Turns the check log of a LoTW import into repairs of logged contacts. ReadLogUpdateLists sorts
 * the log's lines into warnings and unmatched confirmations, which Form91 shows in its two lists.
 * Repair in that window passes each checked warning through ParseLogRepair and hands the results
 * to ApplyLogRepairs, which writes them in one transaction. The warning text itself carries the
 * contact's id, field and value between these steps, so a change to its wording also changes what
 * can be repaired.
 */
#include "main/logbook/import/logupdate.h"

#include "main/core/leadingnumber.h"
#include "main/core/wholenumber.h"
#include "main/logbook/import/importdb.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace velorin {

LogUpdateLists ReadLogUpdateLists(const QStringList &lines, LineProgress *progress)
{
    LogUpdateLists out;
    bool inSection = false;
    // A bound on the read, which runs in the main tick.
    constexpr qsizetype MaxLines = 32000;
    const qsizetype count = std::min(lines.size(), MaxLines);
    // An empty log never enters the loop, so the percentage never divides by a zero count.
    for (qsizetype i = 0; i < count; ++i) {
        const QString &line = lines.at(i);
        if (progress)
            progress->linesRead(int((i + 1) * 100 / count));
        if (line.contains(QLatin1String("------------")))
            inSection = false;
        if (inSection) {
            if (line.startsWith(QLatin1String("QSO not f")) ||
                line.startsWith(QLatin1String("QSO found")))
                out.notInLog << line;
            else if (!line.startsWith(QLatin1String("QSO")) && !line.isEmpty())
                out.warnings << QString(line).remove(QStringLiteral("WARNING: "));
        }
        // Tested after the line is filed, so the heading that opens a section is not listed as a
        // warning; the dashes are tested before, so the closing line is not listed either.
        if (line.contains(QLatin1String("LoTW File contains")))
            inSection = true;
    }
    return out;
}

namespace {

QString Zone(const QString &text)
{
    // Pads to two digits: 5 is stored as "05", and text that yields no whole number as "00".
    return QStringLiteral("%1").arg(WholeNumberOf<int>(LeadingNumber(text)).value_or(0), 2, 10,
                                    QLatin1Char('0'));
}

// The entity column is a whole number: a fraction rounds as the logbook
// rounds, and a number it cannot hold stores 0 like no number.
qint32 EntityNumber(const QString &text)
{
    return WholeNumberOf<qint32>(std::nearbyint(LeadingNumber(text))).value_or(0);
}

} // namespace

LogRepair ParseLogRepair(const QString &line)
{
    LogRepair r;
    const qsizetype rec = line.indexOf(QLatin1String("rec#"));
    if (rec < 0)
        return r;
    bool ok = false;
    r.id = line.mid(rec + 4).trimmed().toLongLong(&ok);
    if (!ok) {
        // A failed conversion has set the id to 0, so -1 is put back for ApplyLogRepairs to skip.
        r.id = -1;
        return r;
    }
    const qsizetype lotw = line.indexOf(QLatin1String("LoTW:"));
    const qsizetype close = lotw < 0 ? -1 : line.indexOf(QLatin1Char(')'), lotw);
    // The id is kept without a field: nothing is written, but the contact is still looked up and
    // can be reported missing.
    if (close < 0)
        return r;
    // In "(LoTW:05)" the mark is at 1 and the bracket at 8, so 8 - 1 - 5 = 2 characters, "05", are
    // taken.
    const QString value = line.mid(lotw + 5, close - lotw - 5);
    struct Kind
    {
        const char *text;
        const char *field;
        int shape; // 0 text, 1 zone, 2 number
    };
    static const Kind kinds[] = {
        {"CQ Zone mismatch", "cqzone", 1}, {"County", "county", 0}, {"State", "state", 0},
        {"DXCC Number", "dxcc", 2},        {"IOTA", "iota", 0},     {"ITU", "ituzone", 1},
        {"Gridsquare", "gridsquare", 0},
    };
    // The kind stands before the call: the values and the contact's details
    // (a country "United States", the entity "ITU HQ") never name it.
    const QString kind = line.left(line.indexOf(QLatin1String(" for ")));
    // The first match wins. Without " for " the whole line is searched, as left() with -1 returns
    // all of it.
    for (const Kind &k : kinds) {
        if (!kind.contains(QLatin1String(k.text)))
            continue;
        r.field = QLatin1String(k.field);
        r.value = k.shape == 0   ? QVariant(value)
                  : k.shape == 1 ? QVariant(Zone(value))
                                 : QVariant(EntityNumber(value));
        break;
    }
    return r;
}

bool ApplyLogRepairs(const QString &logbookPath, const QString &logName,
                     const QList<LogRepair> &repairs, QList<qint64> *missing, qsizetype *repaired,
                     QString *error)
{
    qsizetype changed = 0;
    ImportTransaction t(logbookPath);
    if (!t.isOpen()) {
        if (error)
            *error = t.errorText();
        return false;
    }
    QSqlQuery find(t.db());
    // Log names compare without regard to letter case, as the log's own look-ups do.
    find.prepare(
        QStringLiteral("SELECT 1 FROM MainLog WHERE id = ? AND log_name = ? COLLATE NOCASE"));
    for (const LogRepair &r : repairs) {
        if (r.id < 0)
            continue;
        find.addBindValue(r.id);
        find.addBindValue(logName);
        if (!find.exec() || !find.next()) {
            missing->append(r.id);
            continue;
        }
        // Ends the select before the contact is updated and the query is bound again.
        find.finish();
        if (r.field.isEmpty())
            continue;
        QSqlQuery set(t.db());
        // A column name cannot be bound, so it is quoted into the text; ParseLogRepair takes it
        // from its fixed table.
        set.prepare(QStringLiteral("UPDATE MainLog SET ") + QuoteIdentifier(r.field) +
                    QStringLiteral(" = ? WHERE id = ?"));
        set.addBindValue(r.value);
        set.addBindValue(r.id);
        if (!set.exec()) {
            if (error)
                *error = set.lastError().text();
            return false;
        }
        // Counts updates: two warnings repaired on one contact add 2.
        ++changed;
    }
    if (!t.commit()) {
        if (error)
            *error = t.errorText();
        return false;
    }
    if (repaired)
        *repaired = changed;
    return true;
}

QString CallOfLogLine(const QString &line)
{
    const qsizetype at = line.indexOf(QLatin1String(" for "));
    if (at < 0)
        return {};
    QString call = line.mid(at + 5).section(QLatin1Char(' '), 0, 0);
    if (call.endsWith(QLatin1Char(':')))
        call.chop(1);
    return call;
}

} // namespace velorin
