/*
 * Reads the earlier comments of a call from the logbook and puts them in the comment box, keeping
 * a failed read apart from a call without comments.
 */
#include "main/logwindow/callcomments.h"

#include "main/core/dbconnection.h"
#include "main/core/globals.h"
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/entryrules.h"

#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QStringList>

namespace velorin {

std::optional<QString> CallCommentsText(const QString &logbookPath, const QString &call)
{
    QStringList entries;
    // An empty call or path skips the query, so the list stays empty and one of the fixed texts
    // below is used.
    if (!call.isEmpty() && !logbookPath.isEmpty() &&
        !ForEachRow(logbookPath,
                    QStringLiteral("SELECT time_start, comment FROM MainLog WHERE call = ? "
                                   "COLLATE NOCASE AND trim(comment) <> '' ORDER BY "
                                   "julianday(time_start) DESC"),
                    {call}, [&](const QSqlQuery &q) {
                        entries << CommentEntry(ParseMainLogDateTime(q.value(0).toString()),
                                                q.value(1).toString());
                    }))
        return std::nullopt;
    if (entries.isEmpty())
        return call.isEmpty() ? QStringLiteral("Comments")
                              : QStringLiteral("No comments found for ") + call;
    // Nothing is put between the entries here, so any separation has to come with each entry's own
    // text.
    return entries.join(QString());
}

void CallComments::show(const QString &call)
{
    if (!m_box.isVisible())
        return;
    // A failed read empties the box, since "No comments found" would be a false claim.
    if (const std::optional<QString> text = CallCommentsText(m_g.Log.path(), call))
        m_box.setPlainText(*text);
    else
        m_box.clear();
}

void CallComments::clear()
{
    m_box.clear();
}

} // namespace velorin
