#pragma once

#include <QString>
#include <QVariant>

namespace velorin::calldata::testing {

struct EntityFixture
{
    int id = 0;
    QVariant masterPrefix, dxcc, country, latitude, longitude, timeOffset;
    QVariant cqZone, ituZone, continent, abbreviation, beginDate, endDate;
};

// A band-plan database file with the three entity tables, filled by a test.
class FixtureDatabase
{
public:
    explicit FixtureDatabase(const QString &path);
    ~FixtureDatabase();

    void addEntity(const EntityFixture &e);
    // A plain entity: ID and DXCC `id`, the country named.
    void addEntity(int id, const QString &country, double lat = 0, double lon = 0);
    void addLink(const QString &key, int id, const QVariant &inactive = QVariant());
    void addRetired(const QString &key, int id, const QString &before);
    void exec(const QString &sql, const QVariantList &values = {});

    // A LoTW users database beside the band plan, which the control expects.
    static void createLoTWUsers(const QString &path);

private:
    QString m_connection;
};

} // namespace velorin::calldata::testing
