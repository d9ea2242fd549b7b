#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

// The entity pictures and atlas pages shipped with the program: flags from
// the ISO 3166 flag set, maps and atlas pages drawn from the country outlines
// of GMT's Digital Chart of the World (dcw-gmt.nc).

class QPainter;

namespace velorin::data {

// One line of entityflags.csv.
struct EntityFlag
{
    QString prefix;  // the entity's master prefix: its abbreviation
    QString flag;    // ISO 3166 code of the flag, lower case
    QString outline; // the outline's code in the chart, upper case
    bool part = false;
};
// Lines that cannot be read are reported in `errors` and skipped.
std::vector<EntityFlag> ParseEntityFlags(const QString &text, QStringList *errors = nullptr);

// One closed outline in degrees, longitudes -180 to 180.
struct Outline
{
    std::vector<QPointF> points; // x longitude, y latitude
    QRectF box;                  // x from left to right, y from south to north
};

// Every country's outlines, by its code; points closer than `thinDegrees`
// to the last one kept are left out.
struct CountryOutlines
{
    std::map<QString, std::vector<Outline>> countries;
};
// The codes of the countries to read are those of dcw-countries.txt, plus
// `extra` (state codes such as "USAK").
bool ReadCountryOutlines(const QString &chartPath, const QStringList &codes, double thinDegrees,
                         CountryOutlines *out, QString *error);

// The degrees an entity's map shows: its own outlines (those near its
// position for a part), with a margin. Longitudes may run past 180 where the
// frame crosses the date line. An entity the chart has nothing of near its
// position gets the sea round it; empty only for an outline the chart lacks.
QRectF EntityFrame(const CountryOutlines &chart, const EntityFlag &entity, double lat, double lon);

// The entity's map: its outlines highlighted on its neighbours, on sea;
// `widthPixels` wide, as high as the frame asks (clamped). Where none of its
// outlines shows, a mark at `position` (longitude, latitude) stands for it.
QImage RenderEntityMap(const CountryOutlines &chart, const QString &outline, const QRectF &frame,
                       int widthPixels, std::optional<QPointF> position = std::nullopt);

// Draws the countries in `frame` (degrees) into `target` with one of a few
// colours each, borders in dark grey; `timeZones` shades the 15 degree zones
// and writes their offsets from UTC along the top.
void DrawAtlasPage(QPainter &painter, const QRectF &target, const CountryOutlines &chart,
                   const QRectF &frame, bool timeZones);

// An atlas page: its file name and the degrees it shows.
struct AtlasPage
{
    QString fileName;
    QString title;
    QRectF frame;
    bool timeZones = false;
};
// The pages of the great circle map's atlas items.
std::vector<AtlasPage> AtlasPages();

// Renders an SVG flag file at the given size; a null picture when it cannot.
QImage RenderFlag(const QString &svgPath, QSize size);

} // namespace velorin::data
