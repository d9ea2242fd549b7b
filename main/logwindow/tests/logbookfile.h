#pragma once

#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "testsupport/tempfolder.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace velorin::testing {

// An empty logbook in the folder with what `sql` puts in; empty when either failed.
inline QString LogbookWith(const TempFolder &tmp, const QString &sql)
{
    const QString logbook = tmp.file(QStringLiteral("Logbook.db"));
    if (!CreateEmptyLogbook(logbook))
        return {};
    DbConnection c(logbook);
    QSqlQuery q(c.db());
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString();
        return {};
    }
    return logbook;
}

} // namespace velorin::testing
