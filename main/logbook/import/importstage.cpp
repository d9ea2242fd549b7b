/*
 * Stages an import in a scratch SQLite database and in memory, then moves it into the logbook in a
 * single transaction. The constructor copies the column layout of MainLog into stage.db and opens
 * a transaction there that stays open while records are read. New logs, log comments and changes
 * to existing contacts wait in memory meanwhile. store() commits the stage, closes its connection
 * and hands copies of the pending data to a worker thread, which runs StoreStagedImport on
 * connections of its own. The m_storeDone flag tells the owner when the result may be read.
 */
#include "main/logbook/import/importstage.h"

#include "main/logbook/contactfields.h"

#include "main/core/workfiles.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin {

namespace {

QString Quoted(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << QuoteIdentifier(n);
    return out.join(QLatin1Char(','));
}

// Runs one statement; on failure the driver's text goes to *error, which is otherwise left
// untouched.
bool Run(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.exec(sql))
        return true;
    *error = q.lastError().text();
    return false;
}

} // namespace

// Each failed step returns early with m_error set, and m_open turns true only after the last one.
// stage() dereferences m_stage, which is still null after the early failures, so isOpen() has to
// be checked first.
ImportStage::ImportStage(const QString &logbookPath)
    : m_logbookPath(logbookPath), m_logbook(logbookPath),
      // Beside the logbook it is for, where the next start clears it away
      // after a killed import.
      m_dir(WorkFolderTemplate(QFileInfo(logbookPath).absolutePath(), QStringLiteral("import")))
{
    if (!m_logbook.isOpen()) {
        m_error = m_logbook.errorText();
        return;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no room for the import's stage: ") + m_dir.errorString();
        return;
    }
    QStringList definitions{QStringLiteral("id INTEGER PRIMARY KEY")};
    QSqlQuery info(m_logbook.db());
    if (!info.exec(QStringLiteral("PRAGMA table_info(MainLog)"))) {
        m_error = info.lastError().text();
        return;
    }
    // In each row, value 1 is the column's name and value 2 its declared type. Only these two are
    // copied, so constraints and defaults of the logbook's table do not apply in the stage. The id
    // is left out because the stage numbers its own rows.
    while (info.next()) {
        const QString name = info.value(1).toString();
        if (name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            continue;
        m_columns << name;
        definitions << QuoteIdentifier(name) + QLatin1Char(' ') + info.value(2).toString();
    }
    // SQLite answers table_info for a table that does not exist with no rows rather than an error,
    // so a missing table shows up here.
    if (m_columns.isEmpty()) {
        m_error = QStringLiteral("the logbook has no MainLog table");
        return;
    }
    m_stage = std::make_unique<DbConnection>(m_dir.filePath(QStringLiteral("stage.db")),
                                             DbConnection::Mode::CreateIfMissing);
    if (!m_stage->isOpen()) {
        m_error = m_stage->errorText();
        return;
    }
    // The stage is thrown away after the import: no journal, no syncing.
    QSqlQuery q(m_stage->db());
    if (!Run(q, QStringLiteral("PRAGMA journal_mode=OFF"), &m_error) ||
        !Run(q, QStringLiteral("PRAGMA synchronous=OFF"), &m_error) ||
        !Run(q,
             QStringLiteral("CREATE TABLE MainLog (") + definitions.join(QLatin1Char(',')) +
                 QLatin1Char(')'),
             &m_error) ||
        !Run(q,
             QStringLiteral("CREATE TABLE AdifFields (contact_id INTEGER NOT NULL, name TEXT NOT "
                            "NULL, value TEXT)"),
             &m_error) ||
        !Run(q,
             QStringLiteral("CREATE TABLE TimesWithoutSeconds (contact_id INTEGER NOT NULL, "
                            "field TEXT NOT NULL)"),
             &m_error) ||
        !Run(q, QStringLiteral("BEGIN"), &m_error))
        return;
    m_open = true;
}

ImportStage::~ImportStage()
{
    // Destroying a std::thread that is still joinable ends the program, and the worker writes to
    // members of this object.
    if (m_worker.joinable())
        m_worker.join();
    m_stage.reset();
}

// Checks a name against the logbook once; m_knownLogs then answers for it in any letter case, so
// "Contest" and "contest" put one entry in m_newLogs. False means the query failed, not that the
// log is missing.
bool ImportStage::ensureLog(const QString &logName)
{
    const QString key = logName.toLower();
    if (m_knownLogs.contains(key))
        return true;
    QSqlQuery q(logbook());
    q.prepare(QStringLiteral("SELECT 1 FROM LogList WHERE log_name = ? COLLATE NOCASE LIMIT 1"));
    q.addBindValue(logName);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    if (!q.next())
        m_newLogs << logName;
    m_knownLogs.insert(key);
    return true;
}

void ImportStage::appendLogComment(const QString &logName, const QString &text)
{
    m_comments.append({logName, text});
}

// A second change to the same column of the same contact replaces the first.
void ImportStage::updateContact(qint64 id, const QString &column, const QVariant &value)
{
    m_updates[id].insert(column, value);
}

// No value means that nothing is staged for the column; a staged null comes back as a QVariant
// that is null.
std::optional<QVariant> ImportStage::stagedValue(qint64 id, const QString &column) const
{
    const auto it = m_updates.constFind(id);
    if (it == m_updates.cend() || !it->contains(column))
        return std::nullopt;
    return it->value(column);
}

void ImportStage::store()
{
    if (m_storing)
        return;
    m_storing = true;
    QSqlQuery q(stage());
    // Ends the transaction begun in the constructor; the worker's connection could not see the
    // staged rows before that. A failure still sets m_storeDone, so that storing() turns false and
    // storeError() gives the reason.
    if (!q.exec(QStringLiteral("COMMIT"))) {
        m_storeError = q.lastError().text();
        m_storeDone = true;
        return;
    }
    // Lets go of the query before its connection is closed below.
    q = QSqlQuery();
    StagePlan plan{m_logbookPath, m_dir.filePath(QStringLiteral("stage.db")),
                   m_columns,     m_newLogs,
                   m_comments,    m_updates};
    m_stage.reset(); // the worker reads the stage through its own connection
    m_worker = std::thread([this, plan = std::move(plan)] {
        // The error is written before the atomic flag is set, so a thread that sees the flag true
        // also sees the finished text.
        m_storeError = StoreStagedImport(plan);
        m_storeDone.store(true);
    });
}

QString ImportStage::storeError() const
{
    // Empty while the store still runs too, so it means success only once storing() has turned
    // false.
    return m_storeDone.load() ? m_storeError : QString();
}

// Returns an empty text on success, else the error. The order matters: logs are added before their
// comments, and contacts before the fields that refer to them.
QString StoreStagedImport(const StagePlan &plan)
{
    DbConnection c(plan.logbookPath);
    if (!c.isOpen())
        return c.errorText();
    QSqlDatabase db = c.db();
    QString error;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS stage"));
    q.addBindValue(plan.stagePath);
    if (!q.exec())
        return q.lastError().text();
    // The error text is taken from the failed query before q rolls everything back.
    const auto fail = [&q, &error](const QSqlQuery &failed) {
        error = failed.lastError().text();
        q.exec(QStringLiteral("ROLLBACK"));
        return error;
    };
    // IMMEDIATE: the write lock is taken now. Another writer (a bulk change)
    // may hold it for a while: this thread can wait, a few busy time-outs.
    if (QString why; !BeginWriteTransaction(db, &why, 16))
        return why;
    for (const QString &log : plan.newLogs) {
        QSqlQuery add(db);
        // The logbook was not locked while the file was read, so the log may have been added since
        // ensureLog looked; the condition avoids a second row.
        add.prepare(QStringLiteral("INSERT INTO LogList (log_name) SELECT ? WHERE NOT EXISTS "
                                   "(SELECT 1 FROM LogList WHERE log_name = ? COLLATE NOCASE)"));
        add.addBindValue(log);
        add.addBindValue(log);
        if (!add.exec())
            return fail(add);
    }
    for (const auto &[log, text] : plan.comments) {
        QSqlQuery comment(db);
        // Without COALESCE a NULL comment would stay NULL, since joining text to NULL gives NULL
        // in SQL.
        comment.prepare(QStringLiteral("UPDATE LogList SET comment = COALESCE(comment, '') || ? "
                                       "WHERE log_name = ? COLLATE NOCASE"));
        comment.addBindValue(text);
        comment.addBindValue(log);
        if (!comment.exec())
            return fail(comment);
    }
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM stage.MainLog), "
                                   "(SELECT COUNT(*) FROM stage.AdifFields) + "
                                   "(SELECT COUNT(*) FROM stage.TimesWithoutSeconds)")) ||
        !count.next())
        return fail(count);
    const bool contacts = count.value(0).toLongLong() > 0;
    const bool fields = count.value(1).toLongLong() > 0;
    count.finish();
    if (contacts) {
        // The staged ids follow the logbook's last one, in the file's order.
        QSqlQuery base(db);
        // The higher of the last id handed out and the highest id present is taken, so ids of
        // deleted contacts are not reused. With a sequence at 120 and a highest id of 118 the
        // offset is 120, and staged contact 1 becomes 121. The write lock already held keeps other
        // writers from taking those ids.
        if (!base.exec(QStringLiteral("SELECT max(COALESCE((SELECT seq FROM sqlite_sequence "
                                      "WHERE name = 'MainLog'), 0), COALESCE((SELECT max(id) "
                                      "FROM main.MainLog), 0))")) ||
            !base.next())
            return fail(base);
        const qint64 offset = base.value(0).toLongLong();
        base.finish();
        const QString columns = Quoted(plan.columns);
        QSqlQuery move(db);
        move.prepare(QStringLiteral("INSERT INTO main.MainLog (id,") + columns +
                     QStringLiteral(") SELECT id + ?,") + columns +
                     QStringLiteral(" FROM stage.MainLog ORDER BY id"));
        move.addBindValue(offset);
        if (!move.exec())
            return fail(move);
        if (fields) {
            QString tableError;
            if (!EnsureContactFieldsTable(db, &tableError)) {
                q.exec(QStringLiteral("ROLLBACK"));
                return tableError;
            }
            // contact_id holds the staged id, so it needs the same offset as the contacts to keep
            // pointing at its own row.
            for (const char *sql :
                 {"INSERT INTO main.AdifFields (contact_id, name, value) SELECT contact_id + ?, "
                  "name, value FROM stage.AdifFields ORDER BY rowid",
                  "INSERT INTO main.TimesWithoutSeconds (contact_id, field) SELECT contact_id + "
                  "?, field FROM stage.TimesWithoutSeconds ORDER BY rowid"}) {
                QSqlQuery extra(db);
                extra.prepare(QLatin1String(sql));
                extra.addBindValue(offset);
                if (!extra.exec())
                    return fail(extra);
            }
        }
    }
    // These ids are the logbook's own and take no offset. Both inner loops walk the same sorted
    // map, so each value meets its column's placeholder, and the id is bound last for the WHERE.
    for (auto it = plan.updates.cbegin(); it != plan.updates.cend(); ++it) {
        QStringList sets;
        for (auto v = it->cbegin(); v != it->cend(); ++v)
            sets << QuoteIdentifier(v.key()) + QStringLiteral(" = ?");
        QSqlQuery update(db);
        update.prepare(QStringLiteral("UPDATE MainLog SET ") + sets.join(QLatin1Char(',')) +
                       QStringLiteral(" WHERE id = ?"));
        for (auto v = it->cbegin(); v != it->cend(); ++v)
            update.addBindValue(*v);
        update.addBindValue(it.key());
        if (!update.exec())
            return fail(update);
    }
    // A COMMIT that fails, for example on a busy database, can leave the transaction open, hence
    // the ROLLBACK.
    if (!Run(q, QStringLiteral("COMMIT"), &error)) {
        q.exec(QStringLiteral("ROLLBACK"));
        return error;
    }
    // The contacts are already committed, so a failure here is not reported as a failed import.
    q.exec(QStringLiteral("DETACH DATABASE stage"));
    return {};
}

} // namespace velorin
