/*
 * Gives each test an empty logbook file of its own in a temporary folder, made in SetUp before
 * contacts are added. The helpers pass the file's path with each call and hold no open connection
 * between calls.
 */
#pragma once

#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "testsupport/tempfolder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace velorin::testing {

// A real logbook file with contacts the tests add.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CreateEmptyLogbook(logbook)); }

    qint64 add(const ContactRow &row)
    {
        // The log name is added to a copy, so callers leave it out of their row.
        ContactRow r = row;
        r.append({QStringLiteral("log_name"), QStringLiteral("Main")});
        const InsertResult result = InsertContact(logbook, r);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        return result.id;
    }

    QVariantMap contact(qint64 id) const
    {
        // An id without a contact gives an empty map.
        return Records(logbook, QStringLiteral("SELECT * FROM MainLog WHERE id = ?"), {id})
            .value(0);
    }

    void exec(const QString &sql, const QVariantList &binds = {}) const
    {
        ASSERT_TRUE(RunStatement(logbook, sql, binds)) << sql.toStdString();
    }

    // Must stay declared before logbook, whose initial value is a path inside this folder.
    TempFolder tmp;
    QString logbook = tmp.file(QStringLiteral("Logbook.db"));
};

} // namespace velorin::testing
