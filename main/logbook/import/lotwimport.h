#pragma once

#include "main/logbook/import/adiffile.h"
#include "main/logbook/import/importrun.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace velorin {

struct LotwImportOptions
{
    QString logbookPath;
    QString filePath;
    QString displayPath;
    QString targetLog;
    QString checkLogPath;
    QString iniPath;         // LoTW.ini: `startdate` of a download goes there
    bool downloaded = false; // a report the download has just saved
};

// The file of a LoTW confirmation import, for ReadAdifFile.
AdifFileRequest LotwImportFile(const QString &path);

// Marks the contacts of a log that a LoTW confirmation report confirms and
// compares the location data LoTW sends with the contact's, one check-log
// line per finding. The marks reach the logbook together at the end: a
// cancel or a failure leaves the log as it was, and the newest
// confirmation's date is stored only after that.
class LotwImport : public ImportRun
{
public:
    // Questions with OK and Cancel: true for OK. A question about going on
    // is asked as one; the others warn of the file.
    enum class Asking { Warning, Question };
    using Confirm = std::function<bool(const QString &text, Asking kind)>;

    explicit LotwImport(LotwImportOptions options);
    ~LotwImport() override;

    // Starts on a file read by ReadAdifFile(LotwImportFile(...)). False when
    // the import does not start; `message` is empty when the operator chose
    // Cancel at a question.
    bool start(AdifFileRead file, const Confirm &confirm, QString *message);
    // The same, the file read here.
    bool start(const Confirm &confirm, QString *message);
    qint32 updated() const { return m_updated; }
    qint32 warnings() const { return m_warnings; }
    qint32 inOtherLogs() const { return m_other; }
    qint32 notFound() const { return m_notFound; }
    // Whether the Log Update window has something to show.
    bool wantsLogUpdate() const;

protected:
    void importRecord(const AdifRecord &record) override;
    void finish() override;
    void releaseQueries() override;

private:
    LotwImportOptions m_o;
    std::unique_ptr<QSqlQuery> m_matchSsb, m_matchPsk, m_matchMode;
    QString m_startDate;
    qint32 m_updated = 0;
    qint32 m_warnings = 0;
    qint32 m_other = 0;
    qint32 m_notFound = 0;
    bool m_large = false;
};

// The box of a LoTW import that failed begins so; it carries no icon.
QString LotwImportError(const QString &description);
bool IsLotwImportError(const QString &message);

// The date-time of a confirmation as the check-log lines show it
// ("15 Jan 2024 1230").
QString LotwLineDateTime(const QDateTime &at);

// Whether two IOTA references name different groups ("EU-005" and "eu5"
// are the same).
bool IotaDiffers(const QString &a, const QString &b);

} // namespace velorin
