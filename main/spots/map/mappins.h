#pragma once

#include <QColor>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>
#include <vector>

namespace velorin {
struct SpotQuickFilter;
}

namespace velorin::radio::map {

// The bands of the map's band filter menu in the spot filter's order, in
// metres: 125 is 1.25 m.
inline constexpr std::array<int, 13> MapFilterBands = {160, 80, 75, 40, 30, 20, 17,
                                                       15,  12, 10, 6,  2,  125};

struct IgnoredRange
{
    double lowKHz = 0;
    double highKHz = 0;
};

// The ignored band-plan segments ("BandDetails" rows with ignore set).
std::vector<IgnoredRange> ReadIgnoredRanges(QSqlDatabase bandPlan);

struct MapSpotQuery
{
    QString sql;
    QVariantList binds;
};

// The map's spot query: visible spots outside the ignored ranges, narrowed
// by the spot band filter (the radio's band, or the bands chosen), oldest
// first. `radioBand` is the number at the start of the radio's band text.
MapSpotQuery BuildMapSpotQuery(const std::vector<IgnoredRange> &ignored,
                               const SpotQuickFilter &filter, int radioBand);

struct MapPin
{
    qint64 id = 0;
    QString call;
    qint32 frequency = 0; // 10 Hz units
    QString tooltip;      // "K1ABC on 14.025.00 at 1234 UTC"
    double latitude = 0;
    double longitude = 0;
    QColor fill;
    bool square = false; // pin style 1
};

// The fill of a stored colour number (red in the lowest byte); 0 is no
// colour: light grey, or 192 grey on a display of 8 bits or fewer. No value
// at all gives black.
QColor PinColour(const QVariant &stored, int colourDepth);
QString PinTooltip(const QString &call, qint32 frequency, const QString &webTime);

// Which folders' spots get pins.
struct PinFolders
{
    bool selectedOnly = false;
    QString selected;
};

// The newest spots of the query that lie in the folders (the Inbox and
// below, or the selected folder), newest first: the walk stops once more
// than `maxPins` are taken, so it takes `maxPins` + 1. Spots without a
// position are skipped. Nothing when the query fails (`error` says why).
std::vector<MapPin> ReadMapPins(QSqlDatabase spots, const MapSpotQuery &query,
                                const PinFolders &folders, int maxPins, int colourDepth,
                                QString *error = nullptr);

// The spot of a pin, by its record id: its frequency, nothing when it is gone.
std::optional<qint32> PinSpotFrequency(QSqlDatabase spots, qint64 id);

// "Ball1", "Ball2", ...: the canvas names of the pins.
QString PinName(int number);
// The attribute string of a pin's marker.
QString PinAttributes(const QColor &fill);

} // namespace velorin::radio::map
