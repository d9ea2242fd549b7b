#pragma once

#include "main/spots/spotlookups.h"

// Entities by the call's first letter, as a cached callsign control answers
// them: the benchmarks of the spot road measure the road, not the look-ups.
class TableSpotLookups : public velorin::spots::SpotLookups
{
public:
    Entity entity(const QString &call) override
    {
        return {QStringLiteral("Entity ") + call.left(1),
                call.at(0).unicode() % 500,
                QStringLiteral("EU"),
                50,
                10,
                QStringLiteral("14")};
    }
    QString continent(const QString &) override { return QStringLiteral("NA"); }
    QString wpxPrefix(const QString &call) override { return call.left(3); }
    bool isLotwUser(const QString &) override { return false; }
    int bearingFromHome(double, double) override { return 45; }
    Station callbook(const QString &) override { return {}; }
    double distanceFromHome(double, double) override { return 1000; }
};
