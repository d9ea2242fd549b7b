/*
 * Answers the spot look-ups from fixed values, without a database or the network, so tests can
 * work out the expected rows by hand. Entities come from a table filled in the constructor, and
 * the other answers are simple sums or tests on the call. The public counters and home position
 * let a test see how often it was asked and move the home.
 */
#pragma once

#include "main/spots/spotlookups.h"

#include <QHash>
#include <cmath>

namespace velorin::spots::fakes {

// Look-ups from a small table: a call's entity by its first two characters.
class FakeLookups : public SpotLookups
{
public:
    FakeLookups()
    {
        // 36 and 140 are latitude and longitude in degrees; south and west are negative in the
        // entries below.
        m_entities.insert(QStringLiteral("JA"), {QStringLiteral("Japan"), 339, QStringLiteral("AS"),
                                                 36, 140, QStringLiteral("25")});
        m_entities.insert(QStringLiteral("ZS"),
                          {QStringLiteral("South Africa"), 462, QStringLiteral("AF"), -29, 24,
                           QStringLiteral("38")});
        m_entities.insert(QStringLiteral("K1"),
                          {QStringLiteral("United States"), 291, QStringLiteral("NA"), 42, -71,
                           QStringLiteral("05")});
        m_entities.insert(QStringLiteral("W1"),
                          {QStringLiteral("United States"), 291, QStringLiteral("NA"), 42, -71,
                           QStringLiteral("05")});
        m_entities.insert(QStringLiteral("W3"),
                          {QStringLiteral("United States"), 291, QStringLiteral("NA"), 39, -77,
                           QStringLiteral("05")});
    }
    Entity entity(const QString &call) override
    {
        ++entityCalls;
        // Case does not matter here, and a call outside the table, such as OH2BH, gets a default
        // Entity.
        return m_entities.value(call.left(2).toUpper());
    }
    // Goes through entity(), so it raises entityCalls too.
    QString continent(const QString &call) override { return entity(call).continent; }
    QString wpxPrefix(const QString &call) override { return call.left(3).toUpper(); }
    bool isLotwUser(const QString &call) override { return call.startsWith(QLatin1String("JA")); }
    int bearingFromHome(double latitude, double longitude) override
    {
        return int(latitude + longitude) % 360;
    }
    Station callbook(const QString &call) override
    {
        ++callbookCalls;
        // Only the third value depends on the call; state and county are the same for all.
        return {1,
                2,
                call.startsWith(QLatin1String("W3")) ? 300.0 : 0.0,
                45,
                QStringLiteral("MD"),
                QStringLiteral("Howard")};
    }
    // Degrees apart from the home, standing in for miles.
    double distanceFromHome(double latitude, double longitude) override
    {
        // With the home at 0, 0 a K1 call is 42 + 71 = 113 away.
        return std::abs(latitude - homeLatitude) + std::abs(longitude - homeLongitude);
    }

    double homeLatitude = 0;
    double homeLongitude = 0;
    int entityCalls = 0;
    int callbookCalls = 0;

private:
    QHash<QString, Entity> m_entities;
};

} // namespace velorin::spots::fakes
