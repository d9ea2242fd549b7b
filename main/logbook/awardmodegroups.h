#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace velorin {

// A condition on one MainLog row to AND into a WHERE clause: SQL text with a
// "?" for each value, empty text for none.
struct ContactCondition
{
    QString sql;
    QVariantList values;

    bool isEmpty() const { return sql.isEmpty(); }
    // "((a) AND (b))"; an empty side drops out. "((a) OR (b))"; an empty side
    // matches everything, and so does the whole.
    ContactCondition operator&&(const ContactCondition &other) const;
    ContactCondition operator||(const ContactCondition &other) const;
};

// The modes of one award group of the band plan's mode table: the short
// names of the rows whose `awardname` is the group, and those together with
// the rows' ADIF names (a log keeps a mode by either).
struct AwardModeGroup
{
    QStringList shorts;
    QStringList names;
};

// The groups the award windows count by. `rtty` holds the digital modes.
struct AwardModeGroups
{
    AwardModeGroup phone, cw, rtty, psk31;
};
AwardModeGroups ReadAwardModeGroups(const QString &bandPlanPath);

// Every rule below is the one both an award window's tally and the log
// window's listing of that tally's cell use. `table` prefixes the columns
// ("MainLog." or "").

// The modes of the WAS Digital award: the digital group without RTTY.
QStringList WasDigitalModes(const QStringList &rttyGroup);

// The WAS status mode keys: "PHONE", "DIGITAL", "PACKET", "SAT", "QRP" alone
// or followed by another key, two keys joined by "+" (both hold), any
// other key a mode name ("CW", "SSTV", "EME", "NOVICE"); "" for none. The WAS award window's lists
// take them too.
ContactCondition WasModeKeyCondition(const QString &key, const AwardModeGroups &groups,
                                     const QString &table);
// The WAS status band text ("160", "1.25", ".7"), by the band's number:
// "2" is 2M, never 20M. "" for none.
ContactCondition WasBandCondition(const QString &band, const QString &table);
// The state of a WAS cell: Alaska (6) and Hawaii (110) are their entity, so
// their contacts are not tested for it.
ContactCondition WasStateCondition(const QString &state, int dxcc, const QString &table);

// The mode classes the Entity Status chart counts a contact in.
enum class ChartModeClass { None, Phone, Cw, Rtty };
// Phone, CW, and RTTY with the PSK31 group; None matches nothing.
ContactCondition ChartClassCondition(ChartModeClass mode, const AwardModeGroups &groups,
                                     const QString &table);
// A contact made through a satellite.
ContactCondition SatelliteCondition(const QString &table);
// The chart's award rows by their texts: "mixed" and the band awards ("160"
// ... "2", "5bdxcc") count the three classes, "phone", "cw" and "rtty" one,
// "satellite" the three classes through a satellite; letter case ignored;
// none for any other text.
ContactCondition ChartAwardCondition(const QString &award, const AwardModeGroups &groups,
                                     const QString &table);
// A chart band ("20M", letter case ignored) or "satellite" (any band through a
// satellite); none for any other text.
ContactCondition ChartBandCondition(const QString &band, const QString &table);

} // namespace velorin
