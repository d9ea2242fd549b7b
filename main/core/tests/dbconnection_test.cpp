#include "main/core/dbconnection.h"

#include "testsupport/tempfolder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace velorin;

// A table's columns and a query's come back by name in their order; a table
// that is not there has none.
TEST(FieldNames, ColumnsInTheirOrder)
{
    velorin::testing::TempFolder folder;
    DbConnection c(folder.file(QStringLiteral("a.db")), DbConnection::Mode::CreateIfMissing);
    ASSERT_TRUE(c.isOpen()) << c.errorText().toStdString();
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE MainLog (id INTEGER, call TEXT, band TEXT)")));
    EXPECT_EQ(FieldNames(c.db().record(QStringLiteral("MainLog"))),
              (QStringList{QStringLiteral("id"), QStringLiteral("call"), QStringLiteral("band")}));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT band, call AS who FROM MainLog")));
    EXPECT_EQ(FieldNames(q.record()), (QStringList{QStringLiteral("band"), QStringLiteral("who")}));
    EXPECT_TRUE(FieldNames(c.db().record(QStringLiteral("Missing"))).isEmpty());
}

// Columns come back as the table spells and declares them, in order, whatever
// letter case names the table; a table that is not there has none.
TEST(TableColumns, NamesAndDeclarationsInTheirOrder)
{
    velorin::testing::TempFolder folder;
    DbConnection c(folder.file(QStringLiteral("a.db")), DbConnection::Mode::CreateIfMissing);
    ASSERT_TRUE(c.isOpen()) << c.errorText().toStdString();
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE MainLog (id INTEGER, Call VARCHAR(20), "
                                      "\"log name\" text, stamp)")));
    const QList<ColumnInfo> columns = TableColumns(c.db(), QStringLiteral("mainlog"));
    ASSERT_EQ(columns.size(), 4);
    const std::pair<const char *, const char *> want[] = {
        {"id", "INTEGER"}, {"Call", "VARCHAR(20)"}, {"log name", "TEXT"}, {"stamp", ""}};
    for (int i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].name, QLatin1String(want[i].first));
        EXPECT_EQ(columns[i].declaration, QLatin1String(want[i].second));
    }
    EXPECT_TRUE(TableColumns(c.db(), QStringLiteral("Missing")).isEmpty());
    EXPECT_TRUE(TableColumns(c.db(), QStringLiteral("x') UNION SELECT 1, 2 --")).isEmpty());
}
