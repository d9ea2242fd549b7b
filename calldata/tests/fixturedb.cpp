/*
 * Writes small SQLite files for the tests: a band plan that stays open for adding rows as long as
 * its object lives, and an empty LoTW list that is created and closed in one call. Statements
 * reach the band plan by connection name rather than through a stored handle, and failures are
 * reported to GoogleTest instead of being returned.
 */
#include "fixturedb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace velorin::calldata::testing {

namespace {

const char *const Schema[] = {
    "CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix VARCHAR(20), DXCC SMALLINT, "
    "Country VARCHAR(60), Latitude DOUBLE, Longitude DOUBLE, Time_Offset DOUBLE, "
    "CQ_Zone VARCHAR(10), ITU_Zone VARCHAR(10), Continent VARCHAR(2), Abbreviation VARCHAR(20), "
    "Begin_Date VARCHAR(12), End_Date VARCHAR(12))",
    "CREATE INDEX prefixes_DXCC ON prefixes (DXCC)",
    "CREATE TABLE plink (prefix VARCHAR(30) NOT NULL, plink SMALLINT, inactive VARCHAR(1))",
    "CREATE INDEX plink_prefix ON plink (prefix)",
    "CREATE TABLE plinkold (prefix VARCHAR(30) NOT NULL, plink SMALLINT, Before VARCHAR(4))",
    "CREATE INDEX plinkold_prefix ON plinkold (prefix)",
};

} // namespace

// The object's address in hex makes the connection name, so two fixtures alive at once can't
// replace each other's connection.
FixtureDatabase::FixtureDatabase(const QString &path)
    : m_connection(QStringLiteral("fixture-%1").arg(quintptr(this), 0, 16))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    EXPECT_TRUE(db.open());
    for (const char *s : Schema)
        exec(QLatin1String(s));
}

FixtureDatabase::~FixtureDatabase()
{
    {
        // The handle is confined to a block because Qt expects no QSqlDatabase of a connection to
        // be left when it is removed. The false keeps the lookup from opening a closed database
        // again.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void FixtureDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // A failed assertion leaves only this function: the statement is dropped, but the calling test
    // runs on.
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant &v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

void FixtureDatabase::addEntity(const EntityFixture &e)
{
    exec(QStringLiteral("INSERT INTO prefixes (ID, master_prefix, DXCC, Country, Latitude, "
                        "Longitude, Time_Offset, CQ_Zone, ITU_Zone, Continent, Abbreviation, "
                        "Begin_Date, End_Date) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
         {e.id, e.masterPrefix, e.dxcc, e.country, e.latitude, e.longitude, e.timeOffset, e.cqZone,
          e.ituZone, e.continent, e.abbreviation, e.beginDate, e.endDate});
}

void FixtureDatabase::addEntity(int id, const QString &country, double lat, double lon)
{
    EntityFixture e;
    e.id = id;
    // One number serves as row ID and DXCC, so links and expected entity numbers can use the same
    // value.
    e.dxcc = id;
    e.country = country;
    // "United States" gives the master prefix "UNI" and the abbreviation "Un"; real prefixes come
    // from addLink. The zones and continent below are the same for whatever country is named.
    e.masterPrefix = country.left(3).toUpper();
    e.latitude = lat;
    e.longitude = lon;
    e.timeOffset = 0.0;
    e.cqZone = QStringLiteral("14");
    e.ituZone = QStringLiteral("28");
    e.continent = QStringLiteral("EU");
    e.abbreviation = country.left(2);
    e.beginDate = QString();
    e.endDate = QString();
    addEntity(e);
}

void FixtureDatabase::addLink(const QString &key, int id, const QVariant &inactive)
{
    exec(QStringLiteral("INSERT INTO plink (prefix, plink, inactive) VALUES (?,?,?)"),
         {key, id, inactive});
}

void FixtureDatabase::addRetired(const QString &key, int id, const QString &before)
{
    exec(QStringLiteral("INSERT INTO plinkold (prefix, plink, Before) VALUES (?,?,?)"),
         {key, id, before});
}

void FixtureDatabase::createLoTWUsers(const QString &path)
{
    // A fixed name is enough here, as the connection is gone again before the function returns.
    const QString name = QStringLiteral("fixture-lotw");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE LoTW (Call VARCHAR(20))"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace velorin::calldata::testing
