#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QSqlDatabase;

namespace velorin {

struct Globals;

// The names of the logbook's log styles in name order, with `current` among
// them even when no style row carries it yet.
QStringList LogStyleNames(const QString &logbookPath, const QString &current);

// Makes `style` the log style of the log `logName`; false when it could not
// be stored.
bool StoreLogStyle(const QString &logbookPath, const QString &logName, const QString &style);

// The style row of LogConfig with its column names in lower case; nothing
// when the logbook has no row of that name, or could not be read (`error`
// then says why).
std::optional<QVariantMap> LogStyleRow(const QString &logbookPath, const QString &style,
                                       QString *error = nullptr);
// The same on an open logbook (inside a transaction of the caller's).
std::optional<QVariantMap> LogStyleRow(QSqlDatabase db, const QString &style,
                                       QString *error = nullptr);

// The log_style of a log's LogList row (null when it holds none); nothing
// when the logbook has no row for the log, or could not be read (`error`
// then says why).
std::optional<QVariant> LogStyleOf(const QString &logbookPath, const QString &logName,
                                   QString *error = nullptr);

// The style a log is shown in: its own when the layout file and LogConfig
// both have it, else "All Fields".
QString ResolveLogStyle(const std::optional<QVariant> &logStyle, const QStringList &layoutNames,
                        const std::function<bool(const QString &)> &hasStyleRow);

// The look a style row gives, in the colour numbers &H00BBGGRR; a column
// without value takes its default.
struct StyleLook
{
    qint32 editColor = 0xFFFF00;
    qint32 gridFore = 0;
    qint32 gridBack = 0xFFFFFF;
    qint32 gridOdd = 0xFFFFFF;
    std::optional<bool> labelAbove; // unset: left as it was
};
StyleLook ReadStyleLook(const QVariantMap &row);

// The grid colours of a style for the history tree: black on white when the
// logbook lacks the style.
qint32 GetStyleGridFore(const QString &logbookPath, const QString &style);
qint32 GetStyleGridBack(const QString &logbookPath, const QString &style);

// A log's style and the grid colours it gives, for the history tree's nodes
// of other logs; nullopt when the logbook has no such log.
struct LogStyleColours
{
    QString style;
    qint32 fore = 0;
    qint32 back = 0xFFFFFF;
};
std::optional<LogStyleColours> GetLogStyleColors(const QString &logbookPath,
                                                 const QString &logName);

// Records the style as the style of the log. When LogList lacks the log,
// "Main" takes it and `logName` becomes "Main" (`reverted` set); false when
// nothing was stored. `changed`: the log had another style before.
bool SaveLogStyleOf(const QString &logbookPath, QString &logName, const QString &style,
                    bool *reverted, bool *changed = nullptr);

// The default report of a mode: "59" for phone modes, "599" otherwise.
QString DefaultReportForMode(const QString &mode);

// Copies a style row under a new name; false when the name is taken or the
// style is missing.
bool CopyLogStyle(const QString &logbookPath, const QString &from, const QString &to);

// The operator's log font.
QFont LogGridFont(const Globals &g);

} // namespace velorin
