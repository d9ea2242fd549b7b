/*
 * Gives one owner object a SQLite connection of its own: open() registers it under a name built
 * from the owner's address, and the destructor closes and unregisters it.
 */
#include "calldata/entity/privateconnection.h"

namespace velorin::calldata {

PrivateConnection::~PrivateConnection()
{
    if (m_name.isEmpty())
        return;
    {
        // This handle must go out of scope before removeDatabase, which expects no live handle on
        // the connection.
        QSqlDatabase db = database();
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

bool PrivateConnection::open(const char *kind, const void *owner, const QString &path,
                             const QString &options)
{
    m_name = QStringLiteral("pellum-%1-%2").arg(QLatin1String(kind)).arg(quintptr(owner), 0, 16);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(options);
    m_open = db.open();
    return m_open;
}

} // namespace velorin::calldata
