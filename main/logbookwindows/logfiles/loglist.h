#pragma once

#include "main/logbook/logbookschema.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velorin {

// The style a log without one, or with a style that has no LogConfig row, is
// shown with.
inline QString AllFieldsStyle()
{
    return QStringLiteral("All Fields");
}

// Why a (trimmed) name cannot become a new log; empty when it can.
QString NewLogNameProblem(const QString &name);

// The distinct log names of LogList, ascending.
QStringList SortedLogNames(const QString &logbookPath, QString *error = nullptr);
// The log name of every LogList row in the table's stored order.
QStringList StoredLogNames(const QString &logbookPath, QString *error = nullptr);

struct LogListRow
{
    QString name;
    QString comment;
    QString style; // empty when the row has none
};

// The first LogList row of the name, letter case ignored; nullopt when there
// is none or the logbook cannot be read (then `error` says why).
std::optional<LogListRow> FindLogListRow(const QString &logbookPath, const QString &name,
                                         QString *error = nullptr);

// The current log as the program holds it.
struct CurrentLog
{
    QString name;
    QString style;
    QString qslSent;
    QString qslReceived;
};

// The style that a log opens with and its QSL defaults: the style's
// LogConfig row, or "All Fields" when there is none. False when the logbook
// cannot be read; `log` is then unchanged.
bool TakeStyleDefaults(const QString &logbookPath, const QString &style, CurrentLog &log,
                       QString *error = nullptr);

// Makes a log current: stores the comment in its LogList row (a log without
// a row gets one, with the comment and the current style, only when
// `mayAddRow`), takes its style and that style's QSL defaults. One
// transaction: on failure `current` and the logbook stay as they were.
bool OpenNamedLog(const QString &logbookPath, const QString &name, const QString &comment,
                  bool mayAddRow, CurrentLog &current, QString *error = nullptr);

enum class CreateLogResult { Created, NameInUse, Failed };

// Adds the LogList row of a new log (name compared without regard to letter
// case against the existing ones, in the same transaction).
CreateLogResult CreateNamedLog(const QString &logbookPath, const QString &name,
                               const QString &comment, const QString &style,
                               QString *error = nullptr);

} // namespace velorin
