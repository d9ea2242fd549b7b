#pragma once

#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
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
        ContactRow r = row;
        r.append({QStringLiteral("log_name"), QStringLiteral("Main")});
        const InsertResult result = InsertContact(logbook, r);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        return result.id;
    }

    QVariantMap contact(qint64 id) const
    {
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT * FROM MainLog WHERE id = ?"));
        q.addBindValue(id);
        QVariantMap out;
        if (q.exec() && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i), q.value(i));
        return out;
    }

    void exec(const QString &sql, const QVariantList &binds = {}) const
    {
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        q.prepare(sql);
        for (const QVariant &v : binds)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }

    TempFolder tmp;
    QString logbook = tmp.file(QStringLiteral("Logbook.db"));
};

} // namespace velorin::testing
