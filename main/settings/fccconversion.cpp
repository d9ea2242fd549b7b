/*
 * Converts a ZIP archive of licence files into an SQLite database and looks up a name and address
 * in it by call sign. FccConverter::run unpacks the known files into a temporary folder, then
 * empties the tables and fills them again inside one transaction. Records are lines split at '|',
 * and field 2, the `usi`, ties the tables together. The lambdas in `run` share `ok` and `failure`:
 * after the first failure or a cancel the remaining steps do nothing, and the transaction is
 * rolled back. FccLookupText works apart from this, on a read-only connection of its own.
 */
#include "main/settings/fccconversion.h"

#include "calldata/fcc/fccschema.h"
#include "platform/filecase.h"
#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>
#include <zip.h>

namespace velorin::settings {

// Fields are counted from 1, so `n` must be at least 1. A number past the end reads the last
// field: for the fields "HS", "42", "x", n = 2 gives "42" and n = 6 gives "x".
QString UlsField(const QStringList &fields, int n)
{
    if (fields.isEmpty())
        return {};
    return (n <= fields.size() ? fields[n - 1] : fields.last()).trimmed();
}

// The connection stays registered under `name` even on failure, so the caller must remove it in
// either case.
bool OpenFccDatabase(const QString &path, const QString &name, QString *error)
{
    // SQLite creates a missing database file but not the folder it lies in.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return calldata::CreateFccTables(db, error);
}

namespace {

// Discards instead of closing because the archive is opened read-only and has no changes to write
// back.
struct ZipCloser
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// Unpacks the licence files of the archive, by their plain names in lower
// case, into `folder`; the archive's own paths are never used.
QString Unpack(const QString &zipPath, const QString &folder)
{
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code));
    if (!archive)
        return QStringLiteral("ZIP extraction failed.");
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        // An entry stored as "x/AM.DAT" becomes "am.dat". Only the four names listed below are
        // ever written, so an entry cannot choose where it lands.
        const QString name =
            QFileInfo(QString::fromUtf8(zip_get_name(archive.get(), i, 0))).fileName().toLower();
        if (!QStringList{"am.dat", "en.dat", "hd.dat", "hs.dat"}.contains(name))
            continue;
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive.get(), i, 0));
        QFile out(folder + QLatin1Char('/') + name);
        if (!in || !platform::OpenPrivateFile(out, QIODevice::WriteOnly))
            return QStringLiteral("ZIP extraction failed.");
        char buffer[1 << 16];
        zip_int64_t n = 0;
        // zip_fread gives 0 at the end of the entry and a negative number on an error. Both end
        // the loop, so the sign has to be tested afterwards to tell a complete file from a broken
        // one.
        while ((n = zip_fread(in.get(), buffer, sizeof buffer)) > 0)
            if (out.write(buffer, n) != n)
                return QStringLiteral("ZIP extraction failed: ") + out.errorString();
        if (n < 0)
            return QStringLiteral("ZIP extraction failed: ") +
                   QString::fromUtf8(zip_file_strerror(in.get()));
    }
    return {};
}

// The choice is made line by line, so one Latin-1 record does not change how the others are read.
QString Decode(const QByteArray &line)
{
    // Licence files are plain text; names with accents come either way.
    return QUtf8StringView(line).isValidUtf8() ? QString::fromUtf8(line)
                                               : QString::fromLatin1(line);
}

// A numeric `usi` is stored as an integer and anything else as its text. The record handlers in
// `run` all use this, so equal ids give equal keys across the tables.
QVariant Usi(const QString &text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    return ok ? QVariant(v) : QVariant(text);
}

} // namespace

FccConverter::FccConverter(QString databasePath, QString workFolder)
    : m_database(std::move(databasePath)), m_work(std::move(workFolder))
{}

FccConversionResult FccConverter::run(const QString &zipPath, const std::atomic_bool &cancel,
                                      const Progress &progress)
{
    FccConversionResult r;
    const auto report = [&](FccStep s, qint64 done, qint64 total) {
        if (progress)
            progress(s, done, total);
    };
    report(FccStep::Unpack, 0, 1);
    QDir().mkpath(m_work);
    // The folder and the unpacked files are deleted when this object goes out of scope, whichever
    // way `run` returns. Its parent has to exist first, hence the mkpath.
    QTemporaryDir unpacked(m_work + QStringLiteral("/unpack-XXXXXX"));
    if (!unpacked.isValid()) {
        r.message = QStringLiteral("No temporary folder in ") + m_work;
        return r;
    }
    r.message = Unpack(zipPath, unpacked.path());
    if (!r.message.isEmpty()) {
        r.unpackFailed = true;
        return r;
    }
    const auto file = [&](const char *name) {
        return platform::FindPathAnyCase(unpacked.path() + QLatin1Char('/') + QLatin1String(name));
    };
    // These three are required; hs.dat is optional and is tested for where it is read.
    for (const char *needed : {"am.dat", "en.dat", "hd.dat"})
        if (!QFileInfo::exists(file(needed))) {
            // Only the extension goes back to lower case, so "am.dat" is reported as "AM.dat".
            r.message = QStringLiteral("The archive holds no %1 file.")
                            .arg(QString::fromLatin1(needed).toUpper().replace(".DAT", ".dat"));
            return r;
        }
    // Last chance to stop before the database is opened or created.
    if (cancel) {
        r.cancelled = true;
        return r;
    }

    const QString connection = QUuid::createUuid().toString();
    {
        QString error;
        if (!OpenFccDatabase(m_database, connection, &error)) {
            r.message = error;
            // The handle inside OpenFccDatabase is gone by now and `db` is not declared yet, so
            // the connection can be removed here.
            QSqlDatabase::removeDatabase(connection);
            return r;
        }
        QSqlDatabase db = QSqlDatabase::database(connection);
        // Emptying and refilling belong to one transaction, so a failed or cancelled run brings
        // the previous rows back. It also spares SQLite a commit for each inserted row.
        bool ok = db.transaction();
        QString failure = ok ? QString() : db.lastError().text();
        // After a failure this returns a query that is not prepared; that does no harm because
        // `insert` checks `ok` before using it.
        const auto prepare = [&](const char *sql) {
            QSqlQuery q(db);
            if (ok && !q.prepare(QLatin1String(sql))) {
                failure = q.lastError().text();
                ok = false;
            }
            return q;
        };
        for (const char *table : {"Amateur", "Entity", "EntityName", "Email", "History"}) {
            // The SELECT only yields a query tied to `db`; the exec below replaces it with the
            // DELETE.
            QSqlQuery q = prepare("SELECT 1");
            if (ok && !q.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)))) {
                failure = q.lastError().text();
                ok = false;
            }
        }
        QSqlQuery amateur = prepare(
            "INSERT INTO Amateur (usi, callsign, OperatorClass, TrusteeCallSign, TrusteeIndicator, "
            "PreviousCallSign, PreviousOperatorClass, TrusteeName) VALUES (?,?,?,?,?,?,?,?)");
        QSqlQuery entity = prepare(
            "INSERT INTO Entity (usi, firstname, mi, lastname, Suffix, streetaddress, city, State, "
            "zipcode, pobox) VALUES (?,?,?,?,?,?,?,?,?,?)");
        // `club` and `header` fill different columns of the same EntityName row. The upsert lets
        // whichever comes second update its own columns; a plain replace would wipe the name when
        // the dates arrive.
        QSqlQuery club = prepare("INSERT INTO EntityName (usi, entityname) VALUES (?,?) ON "
                                 "CONFLICT(usi) DO UPDATE SET entityname = excluded.entityname");
        QSqlQuery email = prepare("INSERT OR REPLACE INTO Email (usi, email) VALUES (?,?)");
        QSqlQuery header = prepare(
            "INSERT INTO EntityName (usi, GrantedDate, ExpirationDate) VALUES (?,?,?) ON "
            "CONFLICT(usi) DO UPDATE SET GrantedDate = excluded.GrantedDate, ExpirationDate = "
            "excluded.ExpirationDate");
        QSqlQuery history = prepare("INSERT INTO History (usi, Code) VALUES (?,?)");

        const auto insert = [&](QSqlQuery &q, std::initializer_list<QVariant> values) {
            if (!ok)
                return;
            int i = 0;
            for (const QVariant &v : values)
                q.bindValue(i++, v);
            if (!q.exec()) {
                failure = q.lastError().text();
                ok = false;
            }
        };
        const auto convert = [&](const QString &path, FccStep step, auto &&row) {
            QFile in(path);
            if (!ok)
                return;
            if (!in.open(QIODevice::ReadOnly)) {
                failure = path + QStringLiteral(": ") + in.errorString();
                ok = false;
                return;
            }
            // The counter reads records: a first pass counts the lines that hold one.
            qint64 total = 0;
            // `total` grows only for lines that are not blank, and the cancel flag is looked at
            // once every 65536 records. Blank lines are skipped the same way in the second pass,
            // so `lines` ends equal to `total` on a full run.
            while (!in.atEnd())
                if (!in.readLine().trimmed().isEmpty() && ++total % 65536 == 0 && cancel) {
                    r.cancelled = true;
                    ok = false;
                    return;
                }
            in.seek(0);
            qint64 lines = 0;
            report(step, 0, total);
            while (ok && !in.atEnd()) {
                const QByteArray raw = in.readLine().trimmed();
                if (raw.isEmpty())
                    continue;
                row(Decode(raw).split(QLatin1Char('|')));
                // With 5000 records, progress is reported at 0, 2048, 4096 and, after the loop,
                // 5000.
                if (++lines % 2048 == 0) {
                    if (cancel) {
                        r.cancelled = true;
                        ok = false;
                        return;
                    }
                    report(step, lines, total);
                }
            }
            report(step, lines, total);
        };
        convert(file("am.dat"), FccStep::Amateur, [&](const QStringList &f) {
            insert(amateur, {Usi(UlsField(f, 2)), UlsField(f, 5), UlsField(f, 6), UlsField(f, 9),
                             UlsField(f, 10), UlsField(f, 16), UlsField(f, 17), UlsField(f, 18)});
            ++r.amateur;
        });
        convert(file("en.dat"), FccStep::Entity, [&](const QStringList &f) {
            const QVariant usi = Usi(UlsField(f, 2));
            insert(entity, {usi, UlsField(f, 9), UlsField(f, 10), UlsField(f, 11), UlsField(f, 12),
                            UlsField(f, 16), UlsField(f, 17), UlsField(f, 18), UlsField(f, 19),
                            UlsField(f, 20)});
            // Field 8 is kept as a club name only when field 11, stored as `lastname`, is empty. A
            // record with both filled adds no EntityName row here.
            if (UlsField(f, 11).isEmpty() && !UlsField(f, 8).isEmpty())
                insert(club, {usi, UlsField(f, 8)});
            if (!UlsField(f, 15).isEmpty())
                insert(email, {usi, UlsField(f, 15)});
            ++r.entity;
        });
        // Shares the Entity step with en.dat, so a progress display sees that step start again
        // from 0.
        convert(file("hd.dat"), FccStep::Entity, [&](const QStringList &f) {
            insert(header, {Usi(UlsField(f, 2)), UlsField(f, 8), UlsField(f, 9)});
            ++r.headers;
        });
        if (QFileInfo::exists(file("hs.dat")))
            convert(file("hs.dat"), FccStep::History, [&](const QStringList &f) {
                insert(history, {Usi(UlsField(f, 2)), UlsField(f, 6)});
                ++r.history;
            });
        // Resets the statements so that none is still active on the connection when the
        // transaction ends.
        for (QSqlQuery *q : {&amateur, &entity, &club, &email, &header, &history})
            q->finish();
        // Catches a cancel that came after the last check inside `convert`. From the commit on, a
        // cancel has no effect.
        if (ok && cancel)
            r.cancelled = true, ok = false;
        if (ok && !db.commit()) {
            failure = db.lastError().text();
            ok = false;
        }
        if (!ok)
            db.rollback();
        r.ok = ok;
        // A cancelled run leaves `message` empty, so the caller tells it from a failure by
        // `cancelled`.
        if (!ok && !r.cancelled)
            r.message = QStringLiteral("The licence data could not be written: ") + failure;
        db.close();
    }
    // Runs after the block so that `db` and all the queries are destroyed first, as Qt requires.
    QSqlDatabase::removeDatabase(connection);
    if (r.ok)
        report(FccStep::Done, 1, 1);
    return r;
}

namespace {

// First letter of each word kept, the rest in lower case.
QString WordCase(const QString &text)
{
    // Only a space starts a new word: "MAIN ST" becomes "Main St", but "O'NEIL" becomes "O'neil".
    // Starting at 1 leaves the first letter alone and keeps i - 1 in range; empty text passes
    // through.
    QString out = text;
    for (qsizetype i = 1; i < out.size(); ++i)
        if (out[i - 1] != QLatin1Char(' '))
            out[i] = out[i].toLower();
    return out;
}

} // namespace

QString FccLookupText(const QString &databasePath, const QString &call)
{
    const QString upper = call.trimmed().toUpper();
    const QString notFound = upper + QStringLiteral(" not found.");
    const QString connection = QUuid::createUuid().toString();
    // Preset so that a missing file, a failed open or query and an unknown call all give the same
    // answer.
    QString answer = notFound;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        // Read-only mode keeps a look-up from creating or changing the database.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (QFileInfo::exists(databasePath) && db.open()) {
            QSqlQuery q(db);
            // A call sign may occur in several Amateur rows; the one inserted last decides which
            // `usi` is used. The comparison is with the upper-cased call, so the table is expected
            // to hold upper-case calls.
            q.prepare(QStringLiteral(
                "SELECT e.firstname, e.mi, e.lastname, e.streetaddress, e.pobox, e.city, e.State, "
                "e.zipcode FROM Entity e WHERE e.usi = (SELECT usi FROM Amateur WHERE callsign = ? "
                "ORDER BY rowid DESC LIMIT 1) LIMIT 1"));
            q.addBindValue(upper);
            if (q.exec() && q.next()) {
                const auto v = [&q](int i) { return q.value(i).toString(); };
                QStringList lines{WordCase(v(0)) + QLatin1Char(' ') + v(1) + QLatin1Char(' ') +
                                  WordCase(v(2))};
                // Street and PO box each get a line only when filled, so the answer has two to
                // four lines.
                if (!v(3).trimmed().isEmpty())
                    lines << WordCase(v(3));
                if (!v(4).trimmed().isEmpty())
                    lines << QStringLiteral("PO Box ") + v(4);
                lines << WordCase(v(5)) + QStringLiteral(", ") + v(6) + QLatin1Char(' ') + v(7);
                answer = lines.join(QStringLiteral("\r\n"));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return answer;
}

} // namespace velorin::settings
