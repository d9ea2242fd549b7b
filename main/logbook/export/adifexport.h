#pragma once

#include "main/logbook/export/exportset.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QSaveFile;

namespace velorin {

enum class ExportKind { Adif = 1, Tab = 2, LotwFile = 3, LotwSign = 4 };
enum class ExportContents { None = 0, Entire = 1, StartDate = 2, ReportFilter = 3 };

inline bool IsLotwKind(ExportKind k)
{
    return k == ExportKind::LotwFile || k == ExportKind::LotwSign;
}

// "<TAG:n>value" behind the three-blank separator (none for CALL); n counts
// the value's UTF-8 bytes, as ADIF counts them. For a LoTW export a BAND
// line naming "SAT" comes back empty.
QString FormatAdifField(const QString &tag, const QString &value, bool lotw);
// "   <APP_VELORIN_TAG:n:S>value".
QString FormatAdifAppField(const QString &tag, const QString &value);

// A band of the joined list (case-sensitive).
bool IsValidAdifBand(const QString &band);

// A stored frequency as MHz with five decimals (1402500 -> "14.02500",
// 13600 -> ".13600"); fewer than five or more than ten digits unchanged.
QString AdifFrequencyText(const QString &stored);

// The header lines of the file, "<EOH>" last: ADIF_VER 3.1.4,
// CREATED_TIMESTAMP, PROGRAMID and PROGRAMVERSION, and the station's call
// in the text.
struct AdifHeader
{
    QString version; // "1.2.3"
    QString myCall;
    QDate created;
    QString webAddress;
    QString notice;
    QDateTime createdAt; // UTC; invalid: `created` at midnight
};
QStringList AdifHeaderLines(const AdifHeader &header);

// Bad modes, bands and dates of one record, with the text of their error
// lines.
struct AdifExportError
{
    enum class Kind { Mode, Band, Date };
    Kind kind = Kind::Mode;
    QString value;
    QString line; // "Bad mode: RTTYX K1ABC 03-Mar-2024 0905"
    bool isBand() const { return kind == Kind::Band; }
};

// One record: its lines (CALL first, "<EOR>" and " " last) and errors.
struct AdifExportRecord
{
    QStringList lines;
    QList<AdifExportError> errors;
    QDateTime start; // invalid when the row has none
};

struct AdifExportOptions
{
    bool lotw = false;
    bool omitFrequencies = false;
    const QHash<QString, QString> *modes = nullptr; // `short` -> `adifmode`
    // The station's own call: the STATION_CALLSIGN of a contact without one.
    QString stationCall;
};

// The date an import gives a record that had none: such a start is no date.
bool IsPlaceholderDate(const QDate &date);

// The record of one MainLog row: the field map in its order.
AdifExportRecord BuildAdifExportRecord(const ExportSet &set, int row,
                                       const AdifExportOptions &options);

// Writes an ADIF export and its error list ExportLog.txt in slices. The
// file is written beside its target and put in place only when complete;
// a cancel leaves an existing file as it was (a new one gets the whole
// records written so far); a write failure leaves nothing behind.
class AdifExportRun
{
public:
    struct Options
    {
        QString path;
        QString exportLogPath;
        ExportKind kind = ExportKind::Adif;
        ExportContents contents = ExportContents::Entire;
        bool omitFrequencies = false;
        AdifHeader header;
        QHash<QString, QString> modes;
        qint32 firstQso = 1; // used for the report filter only
        qint32 lastQso = 0;
    };
    enum class Status { Running, AskBadValue, AskCancel, Done, Cancelled, Failed };

    AdifExportRun(Options options, const ExportSet &set, qint32 &errorCounter);
    ~AdifExportRun();

    // Refuses a path without folder or a folder that does not exist, and a
    // file that cannot be made; false with the operator's message.
    bool start(QString *message);
    Status step(int rows);
    Status status() const { return m_status; }
    // The file and the kind it is written as, whatever the window shows
    // since.
    QString path() const { return m_o.path; }
    ExportKind kind() const { return m_o.kind; }

    // The question of an AskBadValue or AskCancel status.
    QString question() const { return m_question; }
    // AskBadValue: true ignores this and later errors, false aborts.
    void answerBadValue(bool ignoreAndContinue);
    // Cancel pressed; the next step asks.
    void requestCancel() { m_cancelFlag = true; }
    // AskCancel: true stops the export, false goes on.
    void answerCancel(bool stop);

    int percent() const;
    qint32 exported() const { return m_exported; }
    // Error lines written to the export log.
    qint32 errors() const { return m_errors; }
    bool errorsIgnored() const { return m_ignoreAll; }
    QDateTime lastContact() const { return m_last; }
    // ids of the rows written, for the LoTW marking.
    QList<qint64> writtenIds() const { return m_ids; }
    // The export file is in place (done, or a cancel that kept the records).
    bool fileWritten() const { return m_fileWritten; }
    // The closing message for the operator.
    QString endMessage() const { return m_endMessage; }
    qint32 firstQso() const { return m_first; }
    qint32 lastQso() const { return m_lastQso; }

private:
    void writeLines(QSaveFile &file, const QStringList &lines, bool keepEmpty);
    void writeLog(const QString &line, bool isError);
    void writeRecord(const AdifExportRecord &record, int from);
    void end(bool cancelled);

    Options m_o;
    const ExportSet &m_set;
    qint32 &m_errorCounter;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QSaveFile> m_log;
    Status m_status = Status::Running;
    QString m_question;
    QString m_endMessage;
    AdifExportRecord m_pending; // the record waiting for an answer
    int m_pendingError = 0;
    int m_row = 0;
    qint32 m_first = 1, m_lastQso = 0;
    qint32 m_exported = 0;
    qint32 m_errors = 0;
    bool m_ignoreAll = false;
    bool m_cancelFlag = false;
    bool m_targetExisted = false;
    bool m_fileWritten = false;
    bool m_writeFailed = false;
    QDateTime m_last;
    QList<qint64> m_ids;
};

// Sets qsl_sent "Y" and adds "LoTW" to qsl_sent_type of the contacts, in
// one transaction; false with the database's message.
bool MarkSentViaLotw(const QString &logbookPath, const QList<qint64> &ids, QString *error);

} // namespace velorin
