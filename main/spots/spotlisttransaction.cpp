/*
 * Leaves commit or rollback to the caller; the connection is checked first so that the reason it
 * did not open is reported rather than a failed begin.
 */
#include "main/spots/spotlisttransaction.h"

#include "main/logbook/dbconnection.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace velorin::spots {

bool BeginSpotListTransaction(const DbConnection &connection, QString *error)
{
    if (!connection.isOpen()) {
        if (error)
            *error = connection.errorText();
        return false;
    }
    QSqlDatabase db = connection.db();
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace velorin::spots
