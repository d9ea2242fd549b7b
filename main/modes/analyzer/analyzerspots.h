#pragma once

#include "main/modes/analyzer/analyzerlogic.h"

#include <QSqlDatabase>
#include <optional>

// What the spectrum window reads of the spot list (table `spots`).
namespace velorin::modes::analyzer {

// The spots not hidden with a frequency in [low, high], in the order they
// were stored. False, with the reason, when the table could not be read.
bool ReadSpotsInRange(const QSqlDatabase &db, qint32 low, qint32 high, QList<SpectrumSpot> &spots,
                      QString *error = nullptr);

// The labels of the spots around the displayed frequency whose folder lies
// in the Inbox or the Band Edges tree.
QList<SpotLabel> SpotLabelsOf(const QSqlDatabase &db, const QString &mode, bool reversed,
                              const RadioView &radio, double canvasHeightTwips,
                              QString *error = nullptr);

// The spot "Who Is Here?" offers: the one stored last strictly within
// 2 kHz of the frequency, else within 5 kHz.
struct NearbySpot
{
    qint32 frequency = 0;
    QString dx;
    QString webtime;
};
std::optional<NearbySpot> FindNearbySpot(const QSqlDatabase &db, qint32 frequency);

// The question asked about it, and the offset it tunes by (10-Hz units).
QString WhoIsHereQuestion(const NearbySpot &spot, qint32 frequency);
qint32 WhoIsHereOffset(const NearbySpot &spot, qint32 frequency);

} // namespace velorin::modes::analyzer
