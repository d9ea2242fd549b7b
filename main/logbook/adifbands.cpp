/*
 * Translates UHF band names between log and ADIF spelling by searching one shared table in either
 * direction, so a new pair serves both functions.
 */
#include "main/logbook/adifbands.h"

namespace velorin {

namespace {

struct BandName
{
    const char *log;
    const char *adif;
};
constexpr BandName UhfBands[] = {
    {".7M", "70CM"}, {".33M", "33CM"}, {".23M", "23CM"}, {".13M", "13CM"}};

} // namespace

QString AdifBandFromLog(const QString &band)
{
    // Case is ignored, so "70cm" and "70CM" match alike; the result takes the table's spelling.
    for (const BandName &b : UhfBands)
        if (band.compare(QLatin1String(b.log), Qt::CaseInsensitive) == 0)
            return QLatin1String(b.adif);
    return band;
}

QString LogBandFromAdif(const QString &band)
{
    for (const BandName &b : UhfBands)
        if (band.compare(QLatin1String(b.adif), Qt::CaseInsensitive) == 0)
            return QLatin1String(b.log);
    return band;
}

} // namespace velorin
