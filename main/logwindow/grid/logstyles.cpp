#include "main/logwindow/grid/logstyles.h"

#include "main/canvas/canvasattributes.h"
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace velorin {

QStringList LogStyleNames(const QString &logbookPath, const QString &current)
{
    QStringList names;
    ForEachRow(logbookPath,
               QStringLiteral("SELECT style_name FROM LogConfig WHERE style_name IS NOT NULL AND "
                              "style_name <> '' ORDER BY style_name COLLATE NOCASE"),
               {}, [&](const QSqlQuery &q) { names << q.value(0).toString(); });
    if (!current.isEmpty() && !names.contains(current, Qt::CaseInsensitive))
        names << current;
    return names;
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

namespace {

// Runs a statement with one bound value; false with the database's reason.
bool RunWithValue(QSqlQuery &q, const QString &sql, const QVariant &value, QString *error)
{
    if (q.prepare(sql)) {
        q.addBindValue(value);
        if (q.exec())
            return true;
    }
    if (error)
        *error = q.lastError().text();
    return false;
}

// False, with the reason, when the logbook did not open.
bool Opened(const DbConnection &conn, QString *error)
{
    if (!conn.isOpen() && error)
        *error = conn.errorText();
    return conn.isOpen();
}

} // namespace

std::optional<QVariantMap> LogStyleRow(const QString &logbookPath, const QString &style,
                                       QString *error)
{
    DbConnection conn(logbookPath);
    if (!Opened(conn, error))
        return std::nullopt;
    return LogStyleRow(conn.db(), style, error);
}

std::optional<QVariantMap> LogStyleRow(QSqlDatabase db, const QString &style, QString *error)
{
    QSqlQuery q(db);
    if (!RunWithValue(q,
                      QStringLiteral("SELECT * FROM LogConfig WHERE style_name = ? COLLATE NOCASE"),
                      style, error) ||
        !q.next())
        return std::nullopt;
    QVariantMap row;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        row.insert(r.fieldName(i).toLower(), r.isNull(i) ? QVariant() : r.value(i));
    return row;
}

std::optional<QVariant> LogStyleOf(const QString &logbookPath, const QString &logName,
                                   QString *error)
{
    DbConnection conn(logbookPath);
    if (!Opened(conn, error))
        return std::nullopt;
    QSqlQuery q(conn.db());
    if (!RunWithValue(
            q, QStringLiteral("SELECT log_style FROM LogList WHERE Log_Name = ? COLLATE NOCASE"),
            logName, error) ||
        !q.next())
        return std::nullopt;
    return q.isNull(0) ? QVariant() : q.value(0);
}

QString ResolveLogStyle(const std::optional<QVariant> &logStyle, const QStringList &layoutNames,
                        const std::function<bool(const QString &)> &hasStyleRow)
{
    const QString fallback = QStringLiteral("All Fields");
    QString name = logStyle && !logStyle->isNull() ? logStyle->toString() : fallback;
    if (name.isEmpty() || !layoutNames.contains(name))
        name = fallback;
    if (hasStyleRow && !hasStyleRow(name))
        name = fallback;
    return name;
}

StyleLook ReadStyleLook(const QVariantMap &row)
{
    StyleLook out;
    const auto colour = [&row](const char *column, qint32 *into) {
        *into = canvas::StoredColourNumber(row.value(QLatin1String(column)), *into);
    };
    colour("editcolor", &out.editColor);
    colour("gridfore", &out.gridFore);
    colour("gridback", &out.gridBack);
    colour("gridodd", &out.gridOdd);
    const QVariant above = row.value(QStringLiteral("labelabove"));
    if (!above.isNull() && above.isValid())
        out.labelAbove = above.toBool();
    return out;
}

qint32 GetStyleGridFore(const QString &logbookPath, const QString &style)
{
    const std::optional<QVariantMap> row = LogStyleRow(logbookPath, style);
    return canvas::StoredColourNumber(row ? row->value(QStringLiteral("gridfore")) : QVariant(), 0);
}

qint32 GetStyleGridBack(const QString &logbookPath, const QString &style)
{
    const std::optional<QVariantMap> row = LogStyleRow(logbookPath, style);
    return canvas::StoredColourNumber(row ? row->value(QStringLiteral("gridback")) : QVariant(),
                                      0xFFFFFF);
}

std::optional<LogStyleColours> GetLogStyleColors(const QString &logbookPath, const QString &logName)
{
    const std::optional<QVariant> style = LogStyleOf(logbookPath, logName);
    if (!style)
        return std::nullopt;
    LogStyleColours c;
    c.style = style->isNull() ? QString() : style->toString();
    c.fore = GetStyleGridFore(logbookPath, c.style);
    c.back = GetStyleGridBack(logbookPath, c.style);
    return c;
}

bool SaveLogStyleOf(const QString &logbookPath, QString &logName, const QString &style,
                    bool *reverted, bool *changed)
{
    if (reverted)
        *reverted = false;
    if (changed)
        *changed = false;
    std::optional<QVariant> before = LogStyleOf(logbookPath, logName);
    if (!before) {
        if (reverted)
            *reverted = true;
        logName = QStringLiteral("Main");
        before = LogStyleOf(logbookPath, logName);
        if (!before)
            return false;
    }
    if (!StoreLogStyle(logbookPath, logName, style))
        return false;
    if (changed)
        *changed = before->isNull() || before->toString() != style;
    return true;
}

QString DefaultReportForMode(const QString &mode)
{
    static const QStringList phone{"usb", "ssb", "voic", "phone", "lsb", "am", "fm"};
    return phone.contains(mode.toLower()) ? QStringLiteral("59") : QStringLiteral("599");
}

bool CopyLogStyle(const QString &logbookPath, const QString &from, const QString &to)
{
    const std::optional<QVariantMap> row = LogStyleRow(logbookPath, from);
    if (!row || LogStyleRow(logbookPath, to))
        return false;
    DbConnection conn(logbookPath);
    QSqlQuery q(conn.db());
    QStringList columns, marks;
    QVariantList values;
    for (auto it = row->cbegin(); it != row->cend(); ++it) {
        columns << QuoteIdentifier(it.key());
        marks << QStringLiteral("?");
        values << (it.key() == QLatin1String("style_name") ? QVariant(to) : it.value());
    }
    q.prepare(QStringLiteral("INSERT INTO LogConfig (%1) VALUES (%2)")
                  .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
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
