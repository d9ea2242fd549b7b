/*
 * Imports a plain list of calls into a log, one row per line. start() reads and splits the file,
 * prepares the insert on the stage database and sets the counters; importNext() then takes one
 * line a call until it returns false at the end of the list or at a line holding "EoF". m_done is
 * both the progress count and the index of the next line.
 */
#include "main/logbook/import/scpimport.h"

#include "main/core/fieldtext.h"
#include "main/core/tracelog.h"
#include "main/logbook/import/adifimport.h"
#include "main/logbook/import/importtext.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>

namespace velorin {

ScpImport::ScpImport(ScpImportOptions options) : m_o(std::move(options)) {}

bool ScpImport::start(QString *message)
{
    // Failed stands until everything below has worked, so an early return needs no status of its
    // own.
    m_status = Status::Failed;
    QByteArray data;
    if (!ReadImportFile(m_o.filePath, QStringLiteral("Please enter SCP file name."),
                        QStringLiteral("SCP"), QStringLiteral("SCP"), &data, message,
                        EmptyImportFile::NothingToImport) ||
        !openOutputs(QString(), m_o.logbookPath, m_o.targetLog, message))
        return false;
    // The line reader drops NUL and DLE characters.
    QString text = DecodeText(data);
    text.remove(QChar(0)).remove(QChar(16));
    m_lines = SplitTextLines(text);
    const QHash<QString, LogColumn> columns = ReadLogColumns(m_db->logbook());
    m_callLength = columns.value(QStringLiteral("call")).length;
    m_source = QStringLiteral("SCP Import ") + ShortenedPath(m_o.displayPath);
    if (const int length = columns.value(QStringLiteral("source")).length; length > 0)
        m_source = CutToLength(m_source, length);
    m_insert = std::make_unique<QSqlQuery>(m_db->stage());
    m_insert->prepare(QStringLiteral(
        "INSERT INTO MainLog (call, time_start, log_name, source) VALUES (?, ?, ?, ?)"));
    // The header is not counted: 101 lines give a total of 100, and an empty list gives 0.
    m_total = qint32(qMax<qsizetype>(0, m_lines.size() - 1));
    m_done = 1; // the header line
    m_status = Status::Running;
    return true;
}

bool ScpImport::importNext()
{
    if (m_ended || m_done >= m_lines.size())
        return false;
    const QString line = m_lines[m_done++];
    if (line.contains(QLatin1String("EoF"))) {
        m_ended = true;
        return false;
    }
    if (line.size() < 2 || line.contains(QLatin1Char('#')) || line.contains(QLatin1String("Error")))
        return true;
    m_insert->addBindValue(CutToLength(line, m_callLength));
    // Each row carries the moment it is made: a long list takes seconds.
    const QDateTime now = QDateTime::currentDateTime();
    m_insert->addBindValue(LogbookDateTimeText(now.date(), now.time()));
    m_insert->addBindValue(m_o.targetLog);
    m_insert->addBindValue(m_source);
    // A refused row is only traced and the import goes on; m_stored counts the accepted ones.
    if (m_insert->exec())
        ++m_stored;
    else
        DebugTrace(QStringLiteral("SCP Import line ") + QString::number(m_done) +
                   QStringLiteral(": call not imported, the logbook refused it (") +
                   m_insert->lastError().text() + QStringLiteral(")"));
    return true;
}

QString ScpImport::doneMessage() const
{
    return QStringLiteral("Import complete: ") + QString::number(m_stored) +
           QStringLiteral(" records.");
}

} // namespace velorin
