#pragma once

#include <QString>

namespace velorin {

// The station's time zone as the program last read it: the zone's biases in
// minutes (west of UTC positive), whether daylight time is on, the zone's
// short name, and the offset from UTC in hours ("UtcOffsetHours") every local
// time shown or stamped uses. The start and the main tick read the zone; the
// operator may enter the offset in the station settings.
class TimeZoneState
{
public:
    // The zone's rules at one moment.
    struct Reading
    {
        QString name;
        qint32 bias = 0;
        qint32 standardBias = 0;
        qint32 daylightBias = 0;
        bool daylightNow = false;
    };

    // Takes the zone; the offset follows from its biases.
    void take(const Reading &zone);
    // An offset without a zone: the operator's entry, or the system's own
    // when the zone cannot be read.
    void useOffset(double hours) { m_utcOffsetHours = hours; }

    double utcOffsetHours() const { return m_utcOffsetHours; }
    const QString &name() const { return m_zone.name; }
    bool daylightNow() const { return m_zone.daylightNow; }
    qint32 utcBiasMinutes() const { return m_zone.bias; }
    qint32 standardBiasMinutes() const { return m_zone.standardBias; }
    qint32 daylightBiasMinutes() const { return m_zone.daylightBias; }

private:
    Reading m_zone;
    double m_utcOffsetHours = -7;
};

} // namespace velorin
