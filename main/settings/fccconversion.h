#pragma once

#include <QString>
#include <atomic>
#include <functional>

class QSqlDatabase;

namespace velorin::settings {

// Field n (from 1) of a "|"-separated licence line, trimmed; a line with
// fewer fields gives its last one.
QString UlsField(const QStringList &fields, int n);

enum class FccStep { Unpack, Amateur, Entity, History, Done };

struct FccConversionResult
{
    bool ok = false;
    bool cancelled = false;
    QString message;           // why it failed, for the operator
    bool unpackFailed = false; // the message is the plain "ZIP extraction failed."
    qint64 amateur = 0, entity = 0, headers = 0, history = 0;
};

// Replaces the licence tables of the FCC database with the records of an
// FCC amateur licence archive (AM, EN, HD and, when present, HS files):
// everything in one transaction, so Cancel or any failure leaves the data
// that was there. Meant for a worker thread: it opens its own connection.
class FccConverter
{
public:
    using Progress = std::function<void(FccStep step, qint64 done, qint64 total)>;

    FccConverter(QString databasePath, QString workFolder);

    FccConversionResult run(const QString &zipPath, const std::atomic_bool &cancel,
                            const Progress &progress = {});

private:
    QString m_database, m_work;
};

// The test lookup's answer for a call: the licensee's name and address
// lines, or the call followed by " not found.".
QString FccLookupText(const QString &databasePath, const QString &call);

// Opens (creating when missing) the FCC database on a connection named `name`.
bool OpenFccDatabase(const QString &path, const QString &name, QString *error);

} // namespace velorin::settings
