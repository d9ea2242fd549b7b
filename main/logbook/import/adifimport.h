#pragma once

#include "main/logbook/import/adiffile.h"
#include "main/logbook/import/importrun.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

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

// The file of an ADIF import, for ReadAdifFile.
AdifFileRequest AdifImportFile(const QString &path);

// Adds every contact of an ADIF file to a log, repairing what it can and
// writing every repair and doubt to the check log. Fields the log has no
// column for stay with their contact (AdifFields). The import runs in steps
// (slices of records) into a stage, and reaches the logbook as one change
// only when it ends normally; cancel, a failure or a crash leave the
// logbook as it was. New modes go to the band plan after the store.
class AdifImport : public ImportRun
{
public:
    AdifImport(AdifImportOptions options, ImportEntitySource &entities);
    ~AdifImport() override;

    // Opens the check log and the transaction for a file read by
    // ReadAdifFile(AdifImportFile(...)). False with the operator's message
    // when the import cannot start.
    bool start(AdifFileRead file, QString *message);
    // The same, the file read here.
    bool start(QString *message);
    qint32 stored() const { return m_stored; }
    qint32 refused() const { return m_refused; }
    qint32 checkCount() const { return m_log.count(); }
    bool frequenciesConverted() const { return m_freqConverted; }
    // Whether the import added modes to the band plan's mode table.
    bool modesAdded() const { return m_modesAdded; }
    // Values cut to their column's length; records stored without a date or
    // a start time (1900-01-01, 00:00); values read as Latin-1.
    qint32 valuesCut() const { return m_cut; }
    qint32 withoutDate() const { return m_noDate; }
    // Records whose date was there but names no day (20230231).
    qint32 withImpossibleDate() const { return m_badDate; }
    qint32 withoutTime() const { return m_noTime; }
    qint32 latin1Values() const { return m_reader ? m_reader->latin1Values() : m_latin1; }

protected:
    void importRecord(const AdifRecord &record) override;
    void finish() override;
    void releaseQueries() override
    {
        m_inserts.clear();
        m_fieldInsert.reset();
        m_timeInsert.reset();
    }

private:
    using Row = QHash<QString, QVariant>;
    void storeValue(Row &row, const QString &field, const QString &value, class RecordChecks &c);
    void complete(Row &row, const QString &date, const QString &start, const QString &end,
                  const QString &endDate, const QString &whyNoCall, class RecordChecks &c);
    bool prepareInsert(const QByteArray &columns);
    bool insert(Row &row, const AdifRecord &record,
                const QList<std::pair<QString, QString>> &fields,
                const struct TimesWithoutSeconds &minutesOnly, class RecordChecks &c,
                QString *error);
    QString fieldOfTag(const QString &tag);
    QString tagOfField(const AdifRecord &record, const QString &field);
    void writeChecks(const QStringList &lines);
    QString closingMessage() const;

    AdifImportOptions m_o;
    ImportEntitySource &m_entities;
    struct Insert
    {
        std::unique_ptr<QSqlQuery> query;
        QList<int> columns; // indexes into m_insertColumns
    };
    // The insert of each set of filled columns (one flag byte per column).
    std::unordered_map<QByteArray, Insert> m_inserts;
    std::unique_ptr<QSqlQuery> m_fieldInsert;
    std::unique_ptr<QSqlQuery> m_timeInsert;
    QStringList m_insertColumns;
    QHash<QString, int> m_columnIndex;
    std::vector<int> m_textLimits;  // by column index; 0: no limit
    std::vector<QVariant> m_values; // the record being stored, by column index
    QHash<QString, QString> m_fieldOfTag;
    QHash<QString, LogColumn> m_columns;
    QSet<QString> m_modes;
    QStringList m_newModes;
    bool m_modesAdded = false;
    QMap<QString, qint32> m_keptTags;
    QString m_source;
    qint32 m_stored = 0;
    qint32 m_refused = 0;
    qint32 m_cut = 0;
    qint32 m_noDate = 0;
    qint32 m_badDate = 0;
    qint32 m_noTime = 0;
    qint32 m_latin1 = 0;
    bool m_freqConverted = false;
    bool m_cancel = false;
};

// "now" as the check log writes it.
QString CheckLogNow();

} // namespace velorin
