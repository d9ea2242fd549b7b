#include "fixturedb.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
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

QString TwoDigits(const QString &zone)
{
    return zone.size() == 1 ? QStringLiteral("0") + zone : zone;
}

} // namespace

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
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void FixtureDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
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
    e.dxcc = id;
    e.country = country;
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

int FixtureDatabase::fillFromCtyCsv(const QString &ctyCsvPath)
{
    QFile file(ctyCsvPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << ctyCsvPath.toStdString();
    const QRegularExpression overrides(QStringLiteral(R"(\(.*?\)|\[.*?\]|<.*?>|\{.*?\}|~.*?~)"));
    QSqlDatabase::database(m_connection, false).transaction();
    QSet<QString> keys;
    QSet<int> ids;
    int count = 0;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(','));
        if (f.size() != 10)
            continue;
        const int dxcc = f[2].toInt();
        QString master = f[0];
        const bool waeOnly = master.startsWith(QLatin1Char('*'));
        if (waeOnly)
            master.remove(0, 1);
        master = master.toUpper();
        if (!waeOnly && !ids.contains(dxcc)) {
            ids.insert(dxcc);
            EntityFixture e;
            e.id = dxcc;
            e.dxcc = dxcc;
            e.masterPrefix = master;
            e.country = f[1];
            e.continent = f[3];
            e.cqZone = TwoDigits(f[4]);
            e.ituZone = TwoDigits(f[5]);
            e.latitude = f[6].toDouble();
            e.longitude = -f[7].toDouble(); // the file counts west positive
            e.timeOffset = f[8].toDouble();
            e.abbreviation = master;
            e.beginDate = QString();
            e.endDate = QString();
            addEntity(e);
            if (master.contains(QLatin1Char('/')) && !keys.contains(master)) {
                keys.insert(master);
                addLink(master, dxcc);
                ++count;
            }
        }
        QString list = f[9];
        list.remove(QLatin1Char(';'));
        for (QString token : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            token.remove(overrides);
            const bool whole = token.startsWith(QLatin1Char('='));
            if (whole)
                token.remove(0, 1);
            if (token.isEmpty() || keys.contains(token))
                continue;
            keys.insert(token);
            addLink(token, dxcc, whole ? QVariant(QStringLiteral("!")) : QVariant());
            ++count;
        }
    }
    QSqlDatabase::database(m_connection, false).commit();
    return count;
}

void FixtureDatabase::createLoTWUsers(const QString &path)
{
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
