/*
 * Reads what an import has to know from the logbook and the band plan, and holds the transaction
 * its writes go through. A transaction begins in the constructor and is rolled back in the
 * destructor, so a caller tests isOpen, writes through db() and must reach a successful commit.
 */
#include "main/logbook/import/importdb.h"

#include <QSqlError>
#include <QVariant>

namespace velorin {

QHash<QString, LogColumn> ReadLogColumns(const QSqlDatabase &db)
{
    QHash<QString, LogColumn> out;
    for (const ColumnInfo &column : TableColumns(db, QStringLiteral("MainLog"))) {
        const DeclaredType type = TypeOfDeclaration(column.declaration);
        LogColumn c;
        switch (type.kind) {
        case DeclaredType::Kind::DateTime:
            c.kind = LogColumn::Kind::DateTime;
            break;
        case DeclaredType::Kind::Boolean:
            c.kind = LogColumn::Kind::Boolean;
            break;
        case DeclaredType::Kind::SmallInteger:
        case DeclaredType::Kind::Integer:
            c.kind = LogColumn::Kind::Integer;
            break;
        case DeclaredType::Kind::Number:
            c.kind = LogColumn::Kind::Number;
            break;
        // Text and memo columns keep the default kind, Text, and are the ones that carry a length
        // limit.
        case DeclaredType::Kind::Text:
        case DeclaredType::Kind::Memo:
            c.length = type.textSize;
            break;
        }
        // The keys are lower case, so a look-up must use the lower-case name.
        out.insert(column.name.toLower(), c);
    }
    return out;
}

ImportTransaction::ImportTransaction(const QString &logbookPath) : m_connection(logbookPath)
{
    if (!m_connection.isOpen()) {
        m_error = m_connection.errorText();
        return;
    }
    QSqlDatabase db = m_connection.db();
    // Stays false when the logbook cannot be opened or the transaction cannot begin; commit and
    // rollback then do nothing.
    m_begun = db.transaction();
    if (!m_begun)
        m_error = db.lastError().text();
}

ImportTransaction::~ImportTransaction()
{
    rollback();
}

bool ImportTransaction::commit()
{
    if (!m_begun)
        return false;
    QSqlDatabase d = db();
    if (!d.commit()) {
        // The transaction still counts as begun after a failed commit, so the destructor rolls it
        // back.
        m_error = d.lastError().text();
        return false;
    }
    m_begun = false;
    return true;
}

void ImportTransaction::rollback()
{
    if (!m_begun)
        return;
    QSqlDatabase d = db();
    d.rollback();
    // Makes a second call harmless, such as the destructor's after an explicit rollback.
    m_begun = false;
}

QSet<QString> ReadModeNames(const QString &bandPlanPath)
{
    QSet<QString> out;
    ForEachRow(bandPlanPath, QStringLiteral("SELECT short FROM modes"), {},
               [&](const QSqlQuery &q) { out.insert(q.value(0).toString().toLower()); });
    return out;
}

std::optional<QslDefaults> StyleQslDefaults(const QString &logbookPath, const QString &style)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return std::nullopt;
    QSqlQuery q(c.db());
    // Style names compare without regard to letter case, as the log window's.
    q.prepare(QStringLiteral("SELECT qsl_received, qsl_sent FROM LogConfig "
                             "WHERE style_name = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"));
    q.addBindValue(style);
    if (!q.exec())
        return std::nullopt;
    if (!q.next())
        return QslDefaults{QStringLiteral("N"), QStringLiteral("N")};
    return QslDefaults{q.value(0).toString(), q.value(1).toString()};
}

} // namespace velorin
