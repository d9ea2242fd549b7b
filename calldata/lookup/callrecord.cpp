/*
 * Resets the shared call record and hands out views on its two entity sets, so that the same code
 * can fill either the call's or the prefix's fields. ClearCallRecord builds on ClearLookupFields
 * and goes on to the weather, the sun times and the distances. The slot functions copy no values:
 * they return references into the record, which must outlive them.
 */
#include "calldata/lookup/callrecord.h"

namespace velorin::calldata {

// Leaves DataStatus, Continent and DXCCNumber alone; ClearCallRecord resets those on top. A new
// per-call text in CallRecord has to join this list, or the previous station's value would stay.
void ClearLookupFields(CallRecord &r)
{
    for (QString *f : {&r.LicenseClass,
                       &r.LicenseType,
                       &r.FirstName,
                       &r.MiddleName,
                       &r.Lastname,
                       &r.NameSuffix,
                       &r.Street,
                       &r.ReciprocalAddress,
                       &r.AlienAddress,
                       &r.City,
                       &r.State,
                       &r.PostalCode,
                       &r.BirthDate,
                       &r.DateFirstIssue,
                       &r.ExpirationDate,
                       &r.ProcessDate,
                       &r.County,
                       &r.HoursOffset,
                       &r.DXLatitude,
                       &r.DXLongitude,
                       &r.GridSquare,
                       &r.IOTA,
                       &r.AreaCode,
                       &r.PreviousCall,
                       &r.PreviousClass,
                       &r.TransactionType,
                       &r.EmailAddress,
                       &r.QSLManager,
                       &r.URL,
                       &r.VanityFlag,
                       &r.FAXNumber,
                       &r.Comment,
                       &r.QTH,
                       &r.Country,
                       &r.CQZone,
                       &r.ITUZone,
                       &r.FullName,
                       &r.Biography,
                       &r.Photo,
                       &r.Trustee,
                       &r.Address,
                       &r.Last})
        f->clear();
}

void ClearCallRecord(CallRecord &r)
{
    ClearLookupFields(r);
    for (QString *f : {&r.DataStatus,
                       &r.Continent,
                       &r.PrefixHoursOffset,
                       &r.QuickLatitude,
                       &r.QuickLongitude,
                       &r.QuickCountry,
                       &r.QuickMasterPrefix,
                       &r.QuickContinent,
                       &r.QuickCQZone,
                       &r.QuickITUZone,
                       &r.CountryAbbreviation,
                       &r.Sunrise,
                       &r.Sunset,
                       &r.WeatherURL,
                       &r.WeatherSiteCode,
                       &r.WeatherDateTime,
                       &r.Altimeter,
                       &r.Dew,
                       &r.Temperature,
                       &r.Visibility,
                       &r.Wind,
                       &r.Relative,
                       &r.Sky,
                       &r.Tendency,
                       &r.CurrentWeather,
                       &r.WeatherCall,
                       &r.DistanceToWeatherStation,
                       &r.WeatherStation})
        f->clear();
    r.DXCCNumber = 0;
    // The variants become the whole number 0 and not an invalid variant, so a reader that turns
    // them into a number or a text gets 0.
    for (QVariant *v : {&r.MilesToDX, &r.KmToDX, &r.BearingToDX, &r.PrefixMilesToDX,
                        &r.PrefixKmToDX, &r.PrefixBearingToDX})
        *v = 0;
    // Holds an empty text, as in a new record, and not the 0 given to the distances.
    r.Precipitation = QString();
}

// The members are filled by position, and as many of them are QString references, two swapped
// entries would compile and write to the wrong field. The end date comes before the begin date.
// PrefixHoursOffset belongs to this set in spite of its name.
EntitySlots CallEntitySlots(CallRecord &r)
{
    return {r.QuickMasterPrefix, r.QuickDXCCNumber,     r.QuickCountry, r.QuickLatitude,
            r.QuickLongitude,    &r.PrefixHoursOffset,  r.QuickCQZone,  r.QuickITUZone,
            r.QuickContinent,    r.CountryAbbreviation, r.QuickEndDate, r.QuickBeginDate,
            r.QuickEntityID};
}

// hoursOffset is null here, so code that fills the slots has to test it before writing through it.
EntitySlots PrefixEntitySlots(CallRecord &r)
{
    return {r.PrefixMasterPrefix, r.PrefixDXCCNumber,
            r.PrefixCountry,      r.PrefixDXLatitude,
            r.PrefixDXLongitude,  nullptr,
            r.PrefixCQZone,       r.PrefixITUZone,
            r.PrefixContinent,    r.PrefixCountryAbbreviation,
            r.PrefixEndDate,      r.PrefixBeginDate,
            r.PrefixEntityID};
}

} // namespace velorin::calldata
