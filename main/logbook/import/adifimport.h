#pragma once

#include "main/logbook/import/importrun.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace velorin {

class ImportEntitySource;

// Where an ADIF import reads and writes, and what the operator chose.
struct AdifImportOptions
{
    QString logbookPath;
    QString bandPlanPath;
    QString filePath;
    QString displayPath; // the path as the window shows it
    QString targetLog;
    QString checkLogPath;
    bool useFileLogNames = false;
    QString qslSentDefault;
    QString qslReceivedDefault;
};

// True when some record names the log it belongs to (APP_VELORIN_LOGNAME).
bool FileCarriesLogNames(const QByteArray &data);

// Adds every contact of an ADIF file to a log, repairing what it can and
// writing every repair and doubt to the check log. The whole import is one
// transaction: it runs in steps (slices of records) and nothing reaches the
// logbook unless it ends normally; cancel, a failure or a crash leave the
// logbook as it was. New modes go to the band plan after the commit.
class AdifImport : public ImportRun
{
public:
    AdifImport(AdifImportOptions options, ImportEntitySource &entities);
    ~AdifImport() override;

    // Reads and checks the file, opens the check log and the transaction.
    // False with the operator's message when the import cannot start.
    bool start(QString *message);
    qint32 stored() const { return m_stored; }
    qint32 refused() const { return m_refused; }
    qint32 checkCount() const { return m_log.count(); }
    bool frequenciesConverted() const { return m_freqConverted; }

protected:
    void importRecord(const AdifRecord &record) override;
    void finish() override;
    void releaseQueries() override { m_insert.reset(); }

private:
    using Row = QHash<QString, QVariant>;
    void storeValue(Row &row, const QString &field, const QString &value, class RecordChecks &c);
    void complete(Row &row, const QString &date, const QString &start, const QString &end,
                  const QString &endDate, class RecordChecks &c);
    bool insert(const Row &row, QString *error);
    void writeChecks(const QStringList &lines);

    AdifImportOptions m_o;
    ImportEntitySource &m_entities;
    std::unique_ptr<QSqlQuery> m_insert;
    QStringList m_insertColumns;
    QHash<QString, LogColumn> m_columns;
    QSet<QString> m_modes;
    QStringList m_newModes;
    QMap<QString, qint32> m_unknownTags;
    QString m_source;
    qint32 m_stored = 0;
    qint32 m_refused = 0;
    bool m_freqConverted = false;
    bool m_cancel = false;
};

// "now" as the check log writes it.
QString CheckLogNow();

} // namespace velorin
