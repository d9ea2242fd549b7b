#include "main/logwindow/grid/logstyles.h"

#include "main/canvas/canvasattributes.h"
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"

#include <QSqlQuery>
#include <QVariant>

namespace velorin {

QStringList LogStyleNames(const QString &logbookPath, const QString &current)
{
    QStringList names;
    DbConnection conn(logbookPath);
    QSqlQuery q(conn.db());
    if (conn.isOpen() &&
        q.exec(QStringLiteral("SELECT style_name FROM LogConfig WHERE style_name IS NOT NULL "
                              "AND style_name <> '' ORDER BY style_name COLLATE NOCASE")))
        while (q.next())
            names << q.value(0).toString();
    if (!current.isEmpty() && !names.contains(current, Qt::CaseInsensitive))
        names << current;
    return names;
}

StyleGridColours LogStyleGridColours(const QString &logbookPath, const QString &style)
{
    StyleGridColours out;
    DbConnection conn(logbookPath);
    QSqlQuery q(conn.db());
    if (!conn.isOpen())
        return out;
    q.prepare(QStringLiteral("SELECT GridFore, GridBack, GridOdd FROM LogConfig "
                             "WHERE style_name = ? COLLATE NOCASE"));
    q.addBindValue(style);
    if (!q.exec() || !q.next())
        return out;
    const auto colour = [&q](int column) -> std::optional<QColor> {
        bool ok = false;
        const int n = q.value(column).toInt(&ok);
        if (q.isNull(column) || !ok)
            return std::nullopt;
        return canvas::ColourFromNumber(n);
    };
    out.fore = colour(0);
    out.back = colour(1);
    out.odd = colour(2);
    return out;
}

bool StoreLogStyle(const QString &logbookPath, const QString &logName, const QString &style)
{
    DbConnection conn(logbookPath);
    if (!conn.isOpen())
        return false;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("UPDATE LogList SET log_style = ? WHERE Log_Name = ? COLLATE NOCASE"));
    q.addBindValue(style);
    q.addBindValue(logName);
    return q.exec() && q.numRowsAffected() > 0;
}

QFont LogGridFont(const Globals &g)
{
    QFont font(g.LogFontName.isEmpty() ? QStringLiteral("Arial") : g.LogFontName,
               g.LogFontSize > 0 ? g.LogFontSize : 8);
    font.setBold(g.LogFontBold);
    font.setItalic(g.LogFontItalic);
    return font;
}

} // namespace velorin
