/*
 * Reads one style's row from LogConfig and turns its columns into default values for a new
 * contact, letting the column names decide which of them count.
 */
#include "main/logwindow/styledefaults.h"

#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velorin {

std::optional<QList<StyleDefault>> ReadStyleDefaults(const QString &logbookPath,
                                                     const QString &style, qint32 contestCounter,
                                                     QString *error)
{
    if (logbookPath.isEmpty())
        return std::nullopt;
    DbConnection conn(logbookPath);
    if (!conn.isOpen()) {
        if (error)
            *error = conn.errorText();
        return std::nullopt;
    }
    QSqlQuery q(conn.db());
    bool read =
        q.prepare(QStringLiteral("SELECT * FROM LogConfig WHERE style_name = ? COLLATE NOCASE"));
    if (read) {
        q.addBindValue(style.isEmpty() ? QStringLiteral("All Fields") : style);
        read = q.exec();
    }
    if (!read) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    // An unknown style leaves `error` untouched, so a caller can tell it from a failed read only
    // if the text was empty beforehand.
    if (!q.next())
        return std::nullopt;
    QList<StyleDefault> out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QString name = r.fieldName(i);
        const QString lower = name.toLower();
        // The words match anywhere in the name, so a default column whose name merely contains
        // "line" would be dropped too.
        if (lower.contains(QLatin1String("show")) || lower.contains(QLatin1String("line")) ||
            lower.contains(QLatin1String("dupe")) || r.isNull(i))
            continue;
        StyleDefault d{name, r.value(i).toString(), {}, false};
        // Empty texts are left out, so the list can be empty although the style exists.
        if (d.stored.isEmpty())
            continue;
        d.value = d.stored;
        // With counter 12, "599 #" becomes "599 12". With counter 0 the "#" stays in the value and
        // serial remains false.
        if (d.stored.contains(QLatin1Char('#')) && contestCounter > 0) {
            d.serial = true;
            d.value.replace(QLatin1Char('#'), QString::number(contestCounter));
        }
        out << d;
    }
    return out;
}

} // namespace velorin
