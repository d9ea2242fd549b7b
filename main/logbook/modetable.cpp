/*
 * Reads and extends the `modes` table of the band-plan database and translates between a mode's
 * short, ADIF and award names. The single-value lookups share ModeColumn, which opens a connection
 * per call, so no result is cached. The list readers go through ForEachRow and keep table order.
 * LogbookShortMode touches no database: it searches a list its caller read beforehand, such as
 * that of ModeNameTable.
 */
#include "main/logbook/modetable.h"

#include "main/logbook/dbconnection.h"

#include <QSqlQuery>
#include <QVariant>

namespace velorin {

namespace {

// The first row whose `short` matches the mode, letter case ignored.
QVariant ModeColumn(const QString &bandPlanPath, const char *column, const QString &mode, bool *ok)
{
    DbConnection c(bandPlanPath);
    // Set before anything can fail, so that the early returns report failure. A mode without a row
    // still counts as read: `ok` is true and the value is null.
    if (ok)
        *ok = false;
    if (!c.isOpen())
        return {};
    QSqlQuery q(c.db());
    // A column name cannot be bound as a parameter, so it is pasted into the text; pass only
    // literals here, never input.
    q.prepare(
        QStringLiteral("SELECT %1 FROM modes WHERE short = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
            .arg(QLatin1String(column)));
    q.addBindValue(mode);
    if (!q.exec())
        return {};
    if (ok)
        *ok = true;
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

QString ConvertModeToLog(const QString &bandPlanPath, const QString &mode, bool *ok)
{
    const QString adif = ModeColumn(bandPlanPath, "adifmode", mode, ok).toString();
    // Only the lengths are compared: a row "USB" with ADIF mode "SSB" stays "USB", while "PSK31"
    // with ADIF mode "PSK" is stored as "PSK".
    if (adif.isEmpty() || adif.size() == mode.size())
        return mode;
    return adif;
}

QString GetAdifMode(const QString &bandPlanPath, const QString &mode)
{
    return ModeColumn(bandPlanPath, "adifmode", mode, nullptr).toString();
}

QString GetModeAwardName(const QString &bandPlanPath, const QString &mode)
{
    return ModeColumn(bandPlanPath, "awardname", mode, nullptr).toString();
}

QStringList AwardModeShorts(const QString &bandPlanPath, const QString &awardMode)
{
    QStringList out;
    ForEachRow(bandPlanPath,
               QStringLiteral("SELECT short FROM modes WHERE awardname = ? ORDER BY rowid"),
               {awardMode}, [&](const QSqlQuery &q) { out << q.value(0).toString(); });
    return out;
}

QStringList ModeShortNames(const QString &bandPlanPath, bool *ok)
{
    QStringList out;
    const bool read =
        ForEachRow(bandPlanPath, QStringLiteral("SELECT short FROM modes ORDER BY rowid"), {},
                   [&](const QSqlQuery &q) { out << q.value(0).toString(); });
    if (ok)
        *ok = read;
    return out;
}

AddModeResult AddMode(const QString &bandPlanPath, const ModeRow &row)
{
    if (row.shortName.isEmpty())
        return AddModeResult::Empty;
    DbConnection c(bandPlanPath);
    if (!c.isOpen())
        return AddModeResult::Failed;
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("SELECT 1 FROM modes WHERE short = ? COLLATE BINARY"));
    q.addBindValue(row.shortName);
    if (!q.exec())
        return AddModeResult::Failed;
    if (q.next())
        return AddModeResult::Exists;
    q.finish();
    q.prepare(QStringLiteral(
        "INSERT INTO modes (short, adifmode, modes, notes, awardname) VALUES (?,?,?,?,?)"));
    // The order must match the column list above; the long name goes into the column `modes`.
    for (const QString &v : {row.shortName, row.adifMode, row.longName, row.notes, row.awardName})
        q.addBindValue(v);
    return q.exec() ? AddModeResult::Added : AddModeResult::Failed;
}

QList<ModeNames> ModeNameTable(const QString &bandPlanPath)
{
    QList<ModeNames> out;
    ForEachRow(bandPlanPath, QStringLiteral("SELECT short, adifmode FROM modes ORDER BY rowid"), {},
               [&](const QSqlQuery &q) {
                   out.append({q.value(0).toString(), q.value(1).toString()});
               });
    return out;
}

QString LogbookShortMode(const QString &modem, const QList<ModeNames> &modes)
{
    QString name = modem.trimmed().toUpper();
    if (name.isEmpty())
        return name;
    // fldigi and others name binary PSK "BPSK"; logbooks and ADIF say "PSK".
    if (name.startsWith(QLatin1String("BPSK")))
        name.remove(0, 1);
    // Tries the short names of all rows before any ADIF mode, so an exact short name wins over an
    // earlier row that merely shares the ADIF mode.
    const auto find = [&](const QString &candidate) -> QString {
        for (const ModeNames &m : modes)
            if (m.shortName.compare(candidate, Qt::CaseInsensitive) == 0)
                return m.shortName;
        for (const ModeNames &m : modes)
            if (m.adifMode.compare(candidate, Qt::CaseInsensitive) == 0)
                return m.shortName;
        return {};
    };
    if (const QString known = find(name); !known.isEmpty())
        return known;
    // "OLIVIA-8/500" stops at the hyphen and is looked up as "OLIVIA". A name of letters only has
    // been tried already, and one that starts with a figure has no family.
    qsizetype letters = 0;
    while (letters < name.size() && name[letters].isLetter())
        ++letters;
    if (letters > 0 && letters < name.size())
        if (const QString family = find(name.left(letters)); !family.isEmpty())
            return family;
    // Built from the argument again, so an unknown "BPSK31" keeps its "B".
    return modem.trimmed().toUpper();
}

} // namespace velorin
