#include "main/logbook/callnote.h"

#include "main/logbook/dbconnection.h"

#include <QSqlQuery>

namespace velorin {

std::optional<QString> ReadCallNote(const QString &path, const QString &call)
{
    std::optional<QString> note;
    // A call is the same call whatever its letter case, as in the log.
    ReadFirstRow(path,
                 QStringLiteral("SELECT Text FROM LogText WHERE Call = ? COLLATE NOCASE LIMIT 1"),
                 {call}, [&](const QSqlQuery &q) { note = q.value(0).toString(); });
    return note;
}

} // namespace velorin
