#pragma once

#include <QString>
#include <span>
#include <utility>

namespace velorin::calldata {
class PellumControl;
}

namespace velorin {
struct Globals;
}

namespace velorin::spots {

// A spot note as the service takes it: URL-encoded, angle brackets escaped.
QString XmlNoteText(const QString &note);

// The values of one spot as the station web site service takes it, in the
// order of the message's elements.
struct SpotXmlValues
{
    QString dx, freq, bnd, cty, mode;
    int entity = 0;
    QString srcstation, spotter, comment, cont;
    double dxlat = 0, dxlon = 0;
    QString cqzone, ituzone, dxname, dxcity, dxtemp, dxgrid;
    QString spottercty, spottersubcty, spotterlat, spotterlon, spottergrid, spottercqzone,
        spotterituzone, spottercont;
    QString index, longcomment, spottime;
};

// One spot's elements, in the order given, as one line of XML:
// "<spots><spot><name>value</name>...</spot></spots>", values escaped.
QString SpotElementsXml(std::span<const std::pair<const char *, QString>> elements);

// The own spot as one line of XML: "<spots><spot><dx>..</dx>...</spot></spots>",
// values escaped, numbers with "." whatever the locale.
QString SpotXml(const SpotXmlValues &values);

// What goes after "spot=": apostrophes removed, then URL-encoded.
QString EncodeSpotXml(const QString &xml);

// Fills the values from the callsign control and the station's settings, as
// soon as the control's lookup of the call answered; all but `dxtemp`, which
// is the control's GetTemperature once the weather near the station came.
struct OwnSpotEntry;
SpotXmlValues CollectSpotXmlValues(const OwnSpotEntry &entry, const QString &bandName,
                                   const QString &hhmm, const QString &webdate, const Globals &g,
                                   calldata::PellumControl &pellum);

} // namespace velorin::spots
