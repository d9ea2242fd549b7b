/*
 * Builds the one-line XML for an own spot and encodes it for the web request.
 * CollectSpotXmlValues() fills the values from the entry, the settings and the callsign control;
 * SpotXml() puts them in the message's order and SpotElementsXml() writes them out;
 * EncodeSpotXml() works on that finished text. XmlNoteText() stands apart and treats a note by
 * itself.
 */
#include "main/spots/spotxml.h"

#include "calldata/entity/geometry.h"
#include "calldata/lookup/pellumcontrol.h"
#include "main/core/conversions.h"
#include "main/core/globals.h"
#include "main/core/textencoders.h"
#include "main/spots/sendspot.h"

#include <QXmlStreamWriter>

namespace velorin::spots {

// The brackets are replaced after the encoding, so the & and ; of the entities are not themselves
// encoded.
QString XmlNoteText(const QString &note)
{
    QString text = UrlEncode(note);
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

// No XML declaration is written, and an empty value still gets its element, so the set of elements
// does not depend on what is known.
QString SpotElementsXml(std::span<const std::pair<const char *, QString>> elements)
{
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(false);
    w.writeStartElement(QStringLiteral("spots"));
    w.writeStartElement(QStringLiteral("spot"));
    for (const auto &[name, value] : elements)
        w.writeTextElement(QLatin1String(name), value);
    w.writeEndElement();
    w.writeEndElement();
    return out;
}

QString SpotXml(const SpotXmlValues &v)
{
    const std::pair<const char *, QString> elements[] = {
        {"dx", v.dx},
        {"freq", v.freq},
        {"bnd", v.bnd},
        {"cty", v.cty},
        {"mode", v.mode},
        {"entity", QString::number(v.entity)},
        {"src", QStringLiteral("VLL")},
        {"srcstation", v.srcstation},
        {"spotter", v.spotter},
        {"comment", v.comment},
        {"cont", v.cont},
        {"dxlat", calldata::PlainNumberText(v.dxlat)},
        {"dxlon", calldata::PlainNumberText(v.dxlon)},
        {"cqzone", v.cqzone},
        {"ituzone", v.ituzone},
        {"dxname", v.dxname},
        {"dxcity", v.dxcity},
        {"dxtemp", v.dxtemp},
        {"dxgrid", v.dxgrid},
        {"spottercty", v.spottercty},
        {"spottersubcty", v.spottersubcty},
        {"spotterlat", v.spotterlat},
        {"spotterlon", v.spotterlon},
        {"spottergrid", v.spottergrid},
        {"spottercqzone", v.spottercqzone},
        {"spotterituzone", v.spotterituzone},
        {"spottercont", v.spottercont},
        {"index", v.index},
        {"longcomment", v.longcomment},
        {"spottime", v.spottime},
    };
    return SpotElementsXml(elements);
}

QString EncodeSpotXml(const QString &xml)
{
    QString text = xml;
    // Taken out while they are still plain characters: "it's loud" goes on to the encoding as "its
    // loud".
    text.remove(QLatin1Char('\''));
    return UrlEncode(text);
}

SpotXmlValues CollectSpotXmlValues(const OwnSpotEntry &entry, const QString &bandName,
                                   const QString &hhmm, const QString &webdate, const Globals &g,
                                   calldata::PellumControl &pellum)
{
    const QString dxu = entry.call.toUpper();
    pellum.ClearQuickCheckCall();
    SpotXmlValues v;
    // Text that is no number gives 0, and entity 0 skips both zone queries below, leaving cqzone
    // and ituzone empty.
    v.entity = qint16(pellum.GetQuickPrefixDXCCNumber(dxu).toInt());
    v.dx = dxu;
    v.freq = entry.frequencyText;
    // Works on a copy, as remove() changes the string in place: "20M" is sent as "20".
    v.bnd = QString(bandName).remove(QLatin1Char('M'));
    v.cty = pellum.GetPrefixCountry(dxu);
    v.mode = entry.mode;
    v.srcstation = g.MyCall;
    v.spotter = g.MyCall;
    v.comment = entry.note;
    v.cont = pellum.GetQuickContinent(dxu);
    // A call with a slash, such as QQ1ABC/P, takes the position of its prefix, not the one held
    // for the call. Text that is no number becomes 0.
    const bool portable = dxu.contains(QLatin1Char('/'));
    v.dxlat = (portable ? pellum.GetPrefixDXLatitude(dxu) : pellum.GetDXLatitude(dxu)).toDouble();
    v.dxlon = (portable ? pellum.GetPrefixDXLongitude(dxu) : pellum.GetDXLongitude(dxu)).toDouble();
    if (v.entity != 0) {
        v.cqzone = pellum.GetCQZoneFromDXCC(qint16(v.entity));
        v.ituzone = pellum.GetITUZoneFromDXCC(qint16(v.entity));
    }
    v.dxname = ToProperCase(pellum.GetFullName(dxu).trimmed());
    v.dxcity = ToProperCase(pellum.GetCity(dxu));
    v.dxgrid = pellum.GetGridSquare(dxu);
    v.spottercty = g.MyCountry;
    v.spottersubcty = g.MyState;
    v.spotterlat = g.MyLatitude.toString();
    v.spotterlon = g.MyLongitude.toString();
    v.spottergrid = g.MyGridSquare;
    v.spottercqzone = g.MyCQZone;
    v.spotterituzone = g.MyITUZone;
    v.spottercont = g.MyContinent;
    // Both calls run together without a separator, the spotted one as entered, not in the upper
    // case of `dxu`.
    v.index = entry.call + g.MyCall;
    v.longcomment = entry.longComment;
    v.spottime = hhmm + QLatin1Char(' ') + webdate;
    return v;
}

} // namespace velorin::spots
