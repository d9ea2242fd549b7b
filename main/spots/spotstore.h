#pragma once

#include "main/core/frequency.h"
#include "main/core/storedbandplan.h"
#include "main/spots/incomingspot.h"
#include "main/spots/spotlookups.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <span>
#include <utility>

namespace velorin::spots {

// One row the program writes into `spots` itself (a local spot): each
// column's name with its value, bound. False, with the database's reason.
using SpotColumn = std::pair<const char *, QVariant>;
bool InsertSpotRow(QSqlDatabase db, std::span<const SpotColumn> columns, QString *error);

// The settings the writers of the spot table read.
struct SpotStoreOptions
{
    bool countyLookup = false; // SpotWASCountyLookup
    bool spotterAuto = true;   // SpotterAuto
    bool lookupSpotter = true; // LookupSpotter
    bool kilometres = false;   // KM
    QString myCall;
    qint32 frequencyFormat = 0; // FrequencyFormat
};

struct StoreOutcome
{
    bool ok = true;
    QString error;
    int stored = 0;   // new rows, replacing duplicates included
    int replaced = 0; // older duplicates deleted for a newer spot
    int dropped = 0;  // duplicates not newer than the stored spot
    // How far a web list's batch came, numbered as its error trace counts:
    // 2 opened, 9 staging, 12 moving, 13 to 17 within a row, 18 committing.
    int progress = 0;
    int failedSpot = -1; // of the spots given, the one being written when it failed
};

// Writes spots into table `spots` of the spot list: one transaction per
// batch with prepared statements; a duplicate key seen before is replaced
// only by a newer spot, which starts again as a new row. Spotters are counted
// in `spotterdata` of the spotter-distance database when one is named.
class SpotStore
{
public:
    SpotStore(const QString &spotListPath, const QString &spotterDistancePath,
              StoredBandPlan *bandPlan = nullptr);
    ~SpotStore();
    SpotStore(const SpotStore &) = delete;
    SpotStore &operator=(const SpotStore &) = delete;

    // False, with the reason, when the spot list is missing or unusable.
    bool open(QString *error = nullptr);
    bool isOpen() const;

    // Cluster spots go straight to `spots`; web spots are first staged in
    // `tempspot`, one row per key (the newer spot wins), then moved from the
    // last staged row to the first. On a database failure nothing of the
    // batch stays.
    StoreOutcome store(const QList<IncomingSpot> &spots, SpotLookups &lookups,
                       const SpotStoreOptions &options);
    // A web run without spots: `tempspot` holds no spot of an earlier run.
    bool emptyStage(QString *error = nullptr);

    // A callbook answer for `call` that came after its spots were stored: a
    // spotter row added without it takes its place, the spots it sent their
    // distance, and under the county look-up its US spots stored without a
    // state take state and county. The number of spot rows changed, or -1
    // with the reason.
    int fillStation(const QString &call, const SpotLookups::Station &station, SpotLookups &lookups,
                    const SpotStoreOptions &options, QString *error = nullptr);

    QSqlDatabase database() const;

private:
    struct Statements;
    bool prepare(QString *error);
    StoreOutcome storeIn(const QList<IncomingSpot> &spots, SpotLookups &lookups,
                         const SpotStoreOptions &options);
    bool stage(const QList<IncomingSpot> &spots, QList<IncomingSpot> &staged, QString *error);
    bool writeRow(const IncomingSpot &spot, SpotLookups &lookups, const SpotStoreOptions &options,
                  StoreOutcome &outcome);
    bool countSpotter(const IncomingSpot &spot, SpotLookups &lookups,
                      const SpotStoreOptions &options, QString *error);
    double spotterDistance(const IncomingSpot &spot, SpotLookups &lookups,
                           const SpotStoreOptions &options, QString &from);

    QString m_spotListPath;
    QString m_spotterPath;
    StoredBandPlan *m_bandPlan;
    QString m_connection;
    bool m_open = false;
    bool m_hasSpotters = false;
    QString m_storedAt; // local time of the batch, the rows' "datehere"
    std::unique_ptr<Statements> m_q;
};

} // namespace velorin::spots
