#pragma once

#include "main/spots/clusterspotline.h"
#include "main/spots/dupekey.h"
#include "main/spots/incomingspot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The web cluster's spot lists and HTML pages, and the station service's
// spot list in the same layouts.
namespace velorin::spots {

// A service line's marker and tags: "<Sendora><SRC>VLL<ID>1234".
struct ServiceTag
{
    QString source;        // empty on a line of the web cluster itself
    qint64 spotNumber = 0; // 0: none, or none that fits 64 bits
};
// Cuts the service marker off `line` and reads it.
ServiceTag TakeServiceTag(QString &line);

// One line of a text spot list in fixed columns; `wide` is the layout of
// the "summit" pages. Nothing for headers and other lines that hold no spot.
struct WebListSpot
{
    QString spotter;
    QString frequencyWord;
    QString dxCall;
    QString note;
    QString timeText;
    QString dateText; // "23 Nov"
};
std::optional<WebListSpot> ParseWebListLine(const QString &line, bool wide);

// One row of the HTML spot table: the five cells as text.
struct WebPageRow
{
    QString spotter;
    QString frequencyText;
    QString dxCall;
    QString note;
    QString timeAndDate;
    ServiceTag service;
};
// The rows of a page, in page order, and the largest station service spot
// number of the table, a row that cannot be read included. A page without
// the table gives none.
struct WebClusterPage
{
    QList<WebPageRow> rows;
    qint64 highestServiceNumber = 0;
};
WebClusterPage ParseWebClusterPage(const QString &page);

// The table as fixed-width text lines for the Internet Cluster window.
QString ParseWebSpotTable(const QString &page);

// Spots with their keys; `reject` hears why a line or row was left out.
struct WebParseOutcome
{
    QList<IncomingSpot> spots;
    QStringList rejected;
    qint64 highestServiceNumber = 0;
};
WebParseOutcome WebListSpots(const QString &text, bool wide, const SpotDupeRule &rule,
                             const QDateTime &utcNow);
WebParseOutcome WebPageSpots(const QString &page, const SpotDupeRule &rule,
                             const QDateTime &utcNow);

// A cluster spot with its key, for the given source ("Packet", "Telnet").
IncomingSpot ClusterIncomingSpot(const ClusterSpot &spot, const QString &source,
                                 const SpotDupeRule &rule, const QDate &utcToday);

} // namespace velorin::spots
