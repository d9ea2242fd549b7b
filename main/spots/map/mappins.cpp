/*
 * Turns the spot table into the pins on the map. The ignored band ranges and the band filter
 * become one SQL statement with its bind values, which ReadMapPins runs and walks from the newest
 * row back, applying the folder and position rules that the SQL leaves out. A pin keeps its record
 * id, so its frequency can be looked up again later. The column order in the SELECT and the
 * indexes in ReadMapPins must change together.
 */
#include "main/spots/map/mappins.h"

#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/spots/rules/spotfolders.h"
#include "main/spots/rules/spotlistquery.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velorin::radio::map {

// A failed query gives an empty list, so no range is excluded. Rows whose limits do not convert to
// numbers are dropped.
std::vector<IgnoredRange> ReadIgnoredRanges(QSqlDatabase bandPlan)
{
    std::vector<IgnoredRange> out;
    QSqlQuery q(bandPlan);
    if (!q.exec(QStringLiteral("SELECT freql, freqh FROM BandDetails WHERE ignore <> 0")))
        return out;
    while (q.next()) {
        bool okLow = false;
        bool okHigh = false;
        const double low = q.value(0).toDouble(&okLow);
        const double high = q.value(1).toDouble(&okHigh);
        if (okLow && okHigh)
            out.push_back({low, high});
    }
    return out;
}

// The placeholders are positional, so each value must be appended to `binds` in the order its
// condition enters the text.
MapSpotQuery BuildMapSpotQuery(const std::vector<IgnoredRange> &ignored,
                               const SpotQuickFilter &filter, int radioBand)
{
    MapSpotQuery q;
    QStringList conditions;
    for (const IgnoredRange &r : ignored) {
        // Stored frequencies are in 10 Hz units: 1402550 / 100.0 is 14025.5 kHz, and dividing by
        // 100.0 keeps the fraction. BETWEEN includes both limits, so a spot on the edge of a range
        // is hidden too.
        conditions << QStringLiteral("(spots.frequency / 100.0 NOT BETWEEN ? AND ?)");
        q.binds << r.lowKHz << r.highKHz;
    }
    // A NULL in `hide` counts as visible. As this condition is always added, the WHERE clause is
    // never empty.
    conditions << QStringLiteral("COALESCE(spots.hide, 0) = 0");
    if (filter.engaged) {
        // Without a known radio band, the current-band choice falls back to the chosen bands. If
        // none is chosen, no band condition is added and spots of every band pass.
        if (radioBand > 0 && filter.currentBand) {
            conditions << QStringLiteral("spots.band = ?");
            q.binds << radioBand;
        } else {
            QStringList bands;
            for (size_t i = 0; i < MapFilterBands.size(); ++i) {
                if (!filter.bands[i])
                    continue;
                bands << spots::SpotBandTerm(MapFilterBands[i]);
            }
            // The parentheses are needed because AND binds tighter than OR.
            if (!bands.isEmpty())
                conditions << u'(' + bands.join(QStringLiteral(" OR ")) + u')';
        }
    }
    q.sql = QStringLiteral("SELECT DISTINCT id, dx, frequency, webtime, longitude, latitude, "
                           "pinstyle, color, foldername FROM spots WHERE ") +
            conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY id");
    return q;
}

QColor PinColour(const QVariant &stored, int colourDepth)
{
    if (stored.isNull() || !stored.isValid())
        return QColor(0, 0, 0);
    bool ok = false;
    const qint64 value = stored.toLongLong(&ok);
    if (!ok)
        return QColor(0, 0, 0);
    // Tested before masking, so only a stored 0 means "no colour". Otherwise the low 24 bits
    // count: 255 gives pure red, and 16744448 (0xFF8000) gives red 0, green 128, blue 255.
    if (value == 0)
        return colourDepth > 8 ? QColor(240, 240, 240) : QColor(192, 192, 192);
    const auto bits = quint32(value) & 0xFFFFFF;
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

QString PinTooltip(const QString &call, qint32 frequency, const QString &webTime)
{
    return call.trimmed() + QStringLiteral(" on ") + FormatFrequency(frequency, 2) +
           QStringLiteral(" at ") + webTime + QStringLiteral(" UTC");
}

std::vector<MapPin> ReadMapPins(QSqlDatabase spots, const MapSpotQuery &query,
                                const PinFolders &folders, int maxPins, int colourDepth,
                                QString *error)
{
    std::vector<MapPin> pins;
    QSqlQuery q(spots);
    // The walk uses last() and previous(), which a forward-only query does not support.
    q.setForwardOnly(false);
    if (!q.prepare(query.sql)) {
        if (error)
            *error = q.lastError().text();
        return pins;
    }
    for (const QVariant &v : query.binds)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return pins;
    }
    // Newest first: walk from the last row back.
    if (!q.last())
        return pins;
    // Remembers the answer for each folder, so the Inbox test runs once per folder name and not
    // once per spot.
    QHash<QString, bool> underInbox;
    // A `continue` in this loop still evaluates q.previous(), so skipped rows move on to the next
    // older one and do not count towards the limit.
    do {
        if (int(pins.size()) > maxPins)
            break;
        const QString folder = q.value(8).toString();
        bool shown = false;
        if (folders.selectedOnly) {
            shown = folder == folders.selected;
        } else {
            auto it = underInbox.find(folder);
            if (it == underInbox.end())
                it = underInbox.insert(folder, spots::IsUnderInboxFolder(spots, folder));
            shown = *it;
        }
        if (!shown)
            continue;
        bool okLat = false;
        bool okLon = false;
        const QVariant lat = q.value(5);
        const QVariant lon = q.value(4);
        const double latitude = lat.toDouble(&okLat);
        const double longitude = lon.toDouble(&okLon);
        // A spot without a position cannot be placed.
        if (lat.isNull() || lon.isNull() || !okLat || !okLon || std::abs(latitude) > 90 ||
            std::abs(longitude) > 360)
            continue;
        MapPin pin;
        pin.id = q.value(0).toLongLong();
        pin.call = q.value(1).toString().trimmed();
        pin.frequency = q.value(2).toInt();
        pin.tooltip = PinTooltip(pin.call, pin.frequency, q.value(3).toString());
        pin.latitude = latitude;
        pin.longitude = longitude;
        pin.square = q.value(6).toInt() == 1;
        pin.fill = PinColour(q.value(7), colourDepth);
        pins.push_back(pin);
    } while (q.previous());
    return pins;
}

// An id without a record and a failed query both give nothing.
std::optional<qint32> PinSpotFrequency(QSqlDatabase spots, qint64 id)
{
    QSqlQuery q(spots);
    q.prepare(QStringLiteral("SELECT frequency FROM spots WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

QString PinName(int number)
{
    return QStringLiteral("Ball") + QString::number(number);
}

// Each arg() fills the lowest-numbered marker left, so the calls must stay in the order red,
// green, blue.
QString PinAttributes(const QColor &fill)
{
    return QStringLiteral("FillColor=RGB(%1,%2,%3);ForeColor=RGB(0,0,0);Transparent=1;"
                          "ObjectBorder=0;Mask=0")
        .arg(fill.red())
        .arg(fill.green())
        .arg(fill.blue());
}

} // namespace velorin::radio::map
