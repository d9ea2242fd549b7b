/*
 * Posts a contact after its save, reading it back from the logbook by id instead of taking the
 * entry's boxes, so the row must be stored before either post is asked for. A contact that cannot
 * be read is dropped without a message.
 */
#include "main/logwindow/savedcontactposts.h"

#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/netlogrecord.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/logwindowservices.h"

#include <QSqlQuery>

namespace velorin {

std::optional<QString> SavedContactSocialPost(const Globals &g, qint64 id, const QString &call)
{
    // Declared before the query, so the query is destroyed first, while its connection object
    // still exists.
    DbConnection conn(g.Log.path());
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT rx_frequency, tx_frequency, mode FROM MainLog WHERE id = ?"));
    q.addBindValue(id);
    if (!conn.isOpen() || !q.exec() || !q.next())
        return std::nullopt;
    const qint64 rx = q.value(0).toLongLong();
    // A null or empty transmit column means no transmit frequency, which stays distinct from a
    // stored 0.
    const std::optional<qint64> tx = q.value(1).isNull() || q.value(1).toString().isEmpty()
                                         ? std::nullopt
                                         : std::optional<qint64>(q.value(1).toLongLong());
    const QString host = g.StationSiteHost.isEmpty() ? DefaultStationSiteHost() : g.StationSiteHost;
    return SocialPostText(g.MyCall, call, FormatFrequency(RadioFrequency(rx), g.FrequencyFormat),
                          SocialSplitText(tx, rx), q.value(2).toString(), host, g.MyCall);
}

void SavedContactPosts::postSocial(qint64 id, const QString &call)
{
    if (const std::optional<QString> text = SavedContactSocialPost(m_g, id, call))
        m_s.putTwitter(*text);
}

void SavedContactPosts::postNetLog(qint64 id)
{
    // An id of 0 marks a record that was not read.
    const NetLogRecord r = ReadNetLogRecord(m_g.Log.path(), id);
    if (r.id == 0)
        return;
    m_s.putNetLog(r);
}

} // namespace velorin
