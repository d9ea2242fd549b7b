#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace velorin {

// Runs `work` on the logbook inside one transaction: committed when it
// returns true, rolled back otherwise, so a failure leaves the logbook as
// it was. False with the database's message.
bool InLogbookTransaction(const QString &logbookPath,
                          const std::function<bool(QSqlDatabase &db, QString *error)> &work,
                          QString *error);

} // namespace velorin
