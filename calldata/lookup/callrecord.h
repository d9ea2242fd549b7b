#pragma once

#include <QString>
#include <QVariant>

namespace velorin::calldata {

// Everything the control answers about the call looked up last: the callbook
// fields, the entity of the call and of its prefix, distances and sun times.
// One record serves every control instance of the process.
struct CallRecord
{
    // Callbook fields.
    QString LicenseClass, LicenseType, FirstName, MiddleName, Lastname, NameSuffix;
    QString Street, ReciprocalAddress, AlienAddress, City, State, PostalCode;
    QString BirthDate, DateFirstIssue, ExpirationDate, ProcessDate, County;
    QString HoursOffset, DXLatitude, DXLongitude, GridSquare, IOTA, AreaCode;
    QString PreviousCall, PreviousClass, TransactionType, EmailAddress, QSLManager, URL;
    QString VanityFlag, FAXNumber, Comment, QTH, Country, CQZone, ITUZone, FullName;
    QString DataStatus, DataSource, Continent, Biography, Photo, Trustee, Address;
    QString Last, Mode, Frequency;
    qint16 DXCCNumber = 0;

    // Entity of the call.
    QString PrefixHoursOffset, QuickLatitude, QuickLongitude, QuickCountry, QuickMasterPrefix;
    QString QuickContinent, QuickCQZone, QuickITUZone, CountryAbbreviation;
    qint16 QuickDXCCNumber = 0;
    QString QuickBeginDate, QuickEndDate;
    qint16 QuickEntityID = 0;

    // Entity of the prefix; never cleared.
    QString PrefixDXLatitude, PrefixDXLongitude, PrefixCountry, PrefixMasterPrefix;
    QString PrefixContinent, PrefixCQZone, PrefixITUZone, PrefixCountryAbbreviation;
    QString PrefixBeginDate, PrefixEndDate;
    qint16 PrefixDXCCNumber = 0;
    qint16 PrefixEntityID = 0;
    QString PrefixWPX, DigitPrefix;

    // Distance and bearing from home: a double, or the whole number 0.
    QVariant MilesToDX = 0, KmToDX = 0, BearingToDX = 0;
    QVariant PrefixMilesToDX = 0, PrefixKmToDX = 0, PrefixBearingToDX = 0;

    QString Sunrise, Sunset;

    // Weather near the station.
    QString WeatherURL, WeatherSiteCode, WeatherDateTime, Altimeter, Dew, Temperature;
    QString Visibility, Wind, Relative, Sky, Tendency, CurrentWeather, WeatherCall;
    QString DistanceToWeatherStation, WeatherStation;
    QVariant Precipitation = QString();
};

// Empties the fields a lookup under no callbook source resets; the prefix
// entity, the call entity's dates and ids, DataSource, Mode and Frequency stay.
// The per-call fields every look-up answers (name, address, position, ...).
void ClearLookupFields(CallRecord &r);
void ClearCallRecord(CallRecord &r);

// One set of entity values: the call's ("Quick...") or the prefix's
// ("Prefix..."). The prefix set has no time offset.
struct EntitySlots
{
    QString &masterPrefix;
    qint16 &dxcc;
    QString &country;
    QString &latitude;
    QString &longitude;
    QString *hoursOffset;
    QString &cqZone;
    QString &ituZone;
    QString &continent;
    QString &abbreviation;
    QString &endDate;
    QString &beginDate;
    qint16 &entityId;
};

EntitySlots CallEntitySlots(CallRecord &r);
EntitySlots PrefixEntitySlots(CallRecord &r);

} // namespace velorin::calldata
