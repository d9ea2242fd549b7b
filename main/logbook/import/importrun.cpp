#include "main/logbook/import/importrun.h"

#include <QDateTime>

namespace velorin {

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QString NothingImported = QStringLiteral("Nothing was imported: the log is as it was.");
} // namespace

QString CheckLogNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int ImportRun::percent() const
{
    if (m_total > 0)
        return int(qint64(m_done) * 100 / m_total);
    return m_status == Status::Done ? 100 : 0;
}

ImportRun::Status ImportRun::step(int records)
{
    for (int i = 0; i < records && m_status == Status::Running; ++i) {
        if (m_cancel) {
            cancel();
            break;
        }
        if (!importNext()) {
            finish();
            break;
        }
    }
    return m_status;
}

bool ImportRun::importNext()
{
    AdifRecord record;
    if (!m_reader->next(record))
        return false;
    importRecord(record);
    return true;
}

void ImportRun::cancel()
{
    m_cancel = true;
    if (m_status != Status::Running)
        return;
    releaseQueries();
    m_db.reset(); // rolls back
    m_log.plain(QStringLiteral("Log import cancelled at ") + CheckLogNow());
    m_log.close();
    m_status = Status::Cancelled;
    m_endMessage = QStringLiteral("Import cancelled.") + CrLf + CrLf + NothingImported;
}

void ImportRun::fail(const QString &error, const QString &prefix)
{
    releaseQueries();
    m_db.reset();
    m_log.plain(QStringLiteral("Log import failed at ") + CheckLogNow() + QStringLiteral(": ") +
                error);
    m_log.close();
    m_status = Status::Failed;
    m_endMessage = prefix + error + CrLf + CrLf + NothingImported;
}

bool ImportRun::commit(const QString &failurePrefix)
{
    releaseQueries();
    if (!m_db->commit()) {
        fail(m_db->errorText(), failurePrefix);
        return false;
    }
    m_db.reset();
    return true;
}

} // namespace velorin
