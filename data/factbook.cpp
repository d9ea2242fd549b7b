/*
 * Turns the packed coordinates of a netCDF chart into polygons in degrees and paints maps from
 * them; it also parses the flag table and rasterises SVG flags. ReadCountryOutlines fills a
 * CountryOutlines, EntityFrame picks a rectangle of degrees for one entity, and RenderEntityMap or
 * DrawAtlasPage paints what falls inside such a rectangle. Both painters go through ForEachShown,
 * which repeats outlines by whole turns, then PathOf and Projection. Rectangles in degrees keep
 * south in top() and north in bottom(), the reverse of the picture, and Projection turns them
 * over. The functions keep no state between calls, so one chart serves many maps.
 */
#include "data/factbook.h"

#include <netcdf.h>

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <optional>

namespace velorin::data {

// The line is trimmed but its fields are not, so a space after a comma counts towards the two
// letters of the flag code. "KH6,US,ushi,part" yields flag "us", outline "USHI" and part set;
// without the fourth field part is false.
std::vector<EntityFlag> ParseEntityFlags(const QString &text, QStringList *errors)
{
    std::vector<EntityFlag> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(','));
        // A fourth field must be exactly "part"; an empty one left by a trailing comma rejects the
        // line as well.
        if (f.size() < 3 || f.size() > 4 || f.at(0).isEmpty() || f.at(1).size() != 2 ||
            f.at(2).isEmpty() || (f.size() == 4 && f.at(3) != QLatin1String("part"))) {
            // The number counts blank and comment lines too, so it matches the line in the file.
            if (errors)
                errors->append(QStringLiteral("line %1: %2").arg(i + 1).arg(line));
            continue;
        }
        out.push_back({f.at(0), f.at(1).toLower(), f.at(2).toUpper(), f.size() == 4});
    }
    return out;
}

namespace {

// One coordinate of a country's points, packed into 16 bits: a stored v stands for min + v /
// scale. With min -10 and scale 100, a stored 250 is -7.5 degrees.
struct Axis
{
    std::vector<unsigned short> values;
    double min = 0;
    double scale = 1;
};

// The netCDF calls return zero on success, so the chain stops at the first one that fails. A scale
// of zero or less is refused because the reader divides by it. The array is sized before the read,
// which writes the whole variable into it.
bool ReadAxis(int nc, const QString &name, Axis *axis)
{
    int id = 0;
    int dim = 0;
    size_t length = 0;
    const QByteArray n = name.toLatin1();
    if (nc_inq_varid(nc, n.constData(), &id) || nc_inq_vardimid(nc, id, &dim) ||
        nc_inq_dimlen(nc, dim, &length) || nc_get_att_double(nc, id, "min", &axis->min) ||
        nc_get_att_double(nc, id, "scale", &axis->scale) || axis->scale <= 0)
        return false;
    axis->values.resize(length);
    return nc_get_var_ushort(nc, id, axis->values.data()) == NC_NOERR;
}

// Needs at least one point, since the start values form an inside-out box. The southern edge
// becomes top() and the northern edge bottom(), which keeps the height positive.
QRectF BoxOf(const std::vector<QPointF> &points)
{
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const QPointF &p : points) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// The shift by whole turns that brings `x` nearest to `centre`.
double TurnShift(double x, double centre)
{
    // For x = -179 and centre = 179 the quotient 358 / 360 rounds to 1, so the shift is 360 and
    // the point lands at 181, two degrees from the centre.
    return 360.0 * std::round((centre - x) / 360.0);
}

// Degrees to the picture: plain longitude and latitude, the latitude
// squeezed by the cosine of the frame's middle.
struct Projection
{
    QRectF frame;
    QRectF target;
    // The offset from the southern edge is taken off the target's bottom, which puts north at the
    // top. The cosine squeeze is not applied here: it comes from the shape of the target, which
    // callers derive from AspectOf.
    QPointF map(QPointF p) const
    {
        return {target.left() + (p.x() - frame.left()) / frame.width() * target.width(),
                target.bottom() - (p.y() - frame.top()) / frame.height() * target.height()};
    }
};

// The shift is in degrees and applied before projecting, while minStep is in units of the target,
// measured as the sum of the horizontal and vertical distance from the last point kept. The first
// and last points stay whatever their distance, so the closing edge starts where the outline
// really ends.
QPainterPath PathOf(const Outline &o, double shift, const Projection &proj, double minStep)
{
    QPainterPath path;
    QPointF last;
    for (size_t i = 0; i < o.points.size(); ++i) {
        const QPointF p = proj.map(o.points[i] + QPointF(shift, 0));
        if (i == 0) {
            path.moveTo(p);
            last = p;
        } else if (std::abs(p.x() - last.x()) + std::abs(p.y() - last.y()) >= minStep ||
                   i + 1 == o.points.size()) {
            path.lineTo(p);
            last = p;
        }
    }
    path.closeSubpath();
    return path;
}

// Each outline of `outlines` that shows in the frame, as often as it shows
// (a frame wider than a turn sees an outline twice).
template <typename Draw>
void ForEachShown(const std::vector<Outline> &outlines, const QRectF &frame, Draw draw)
{
    // With a frame from 110 to 210, an outline at -175 shows through the shift of 360, at 185.
    // QRectF::intersects is false for a rectangle without width, so an outline thinned to a single
    // point is tested by its corner instead.
    for (const Outline &o : outlines)
        for (double shift : {-360.0, 0.0, 360.0})
            if (o.box.translated(shift, 0).intersects(frame) ||
                (o.box.width() == 0 && frame.contains(o.box.topLeft() + QPointF(shift, 0))))
                draw(o, shift);
}

// Height over width of the frame once a degree of longitude is shortened to its length at the
// middle latitude. A frame of 30 by 20 degrees centred on 60 north gives 20 / (30 * 0.5), about
// 1.33. The floor of 0.2 keeps the divisor away from zero near the poles.
double AspectOf(const QRectF &frame)
{
    const double midLat = frame.center().y() * M_PI / 180;
    return frame.height() / (frame.width() * std::max(0.2, std::cos(midLat)));
}

// The colour depends on the code alone, so a country keeps it from page to page, but neighbours
// can share one. The divisor must stay equal to the palette's length.
QColor CountryColour(const QString &code)
{
    static const QColor palette[] = {QColor(0xf4, 0xd6, 0x8c), QColor(0xc8, 0xe0, 0xa0),
                                     QColor(0xf2, 0xb8, 0xa0), QColor(0xd8, 0xc4, 0xe8),
                                     QColor(0xb8, 0xd8, 0xe0), QColor(0xe8, 0xe0, 0xb8)};
    return palette[qHash(code) % 6];
}

} // namespace

// A code without usable axes is skipped silently; the call fails only when the file cannot be
// opened or no code at all was found. `out` is written on success alone, and `error` must not be
// null because it is written unchecked.
bool ReadCountryOutlines(const QString &chartPath, const QStringList &codes, double thinDegrees,
                         CountryOutlines *out, QString *error)
{
    int nc = 0;
    if (nc_open(QFile::encodeName(chartPath).constData(), NC_NOWRITE, &nc) != NC_NOERR) {
        *error = QStringLiteral("cannot open ") + chartPath;
        return false;
    }
    CountryOutlines chart;
    for (const QString &code : codes) {
        Axis lon, lat;
        if (!ReadAxis(nc, code + QStringLiteral("_lon"), &lon) ||
            !ReadAxis(nc, code + QStringLiteral("_lat"), &lat) ||
            lon.values.size() != lat.values.size())
            continue;
        // The entry is created before any outline is accepted, so finding a code in the map means
        // its axes were readable, not that it has an outline.
        std::vector<Outline> &outlines = chart.countries[code];
        Outline o;
        // Counts the points of the current outline before thinning. An islet of 50 points within
        // one thinning step is therefore kept as a single point, while a piece of one or two raw
        // points is dropped.
        size_t read = 0;
        const auto flush = [&] {
            // A speck smaller than the thinning step stays as what is left of it.
            if (read >= 3 && !o.points.empty()) {
                o.box = BoxOf(o.points);
                outlines.push_back(std::move(o));
            }
            // Starts the next outline afresh, whether the last one was moved into the list or
            // discarded.
            o = Outline();
            read = 0;
        };
        for (size_t i = 0; i < lon.values.size(); ++i) {
            // 65535 in either axis separates outlines and is not a coordinate. Two separators in a
            // row do no harm, as the second flush finds nothing read.
            if (lon.values[i] == 65535 || lat.values[i] == 65535) {
                flush();
                continue;
            }
            double x = lon.min + lon.values[i] / lon.scale;
            const double y = lat.min + lat.values[i] / lat.scale;
            // Longitudes are first brought to -180 to 180, then turned to lie nearest the last
            // point kept. After 179.9 a value of 180.1 becomes -179.9 and goes back to 180.1, so
            // an outline can run past 180; its first point decides the turn.
            if (x > 180)
                x -= 360;
            ++read;
            if (!o.points.empty()) {
                // An outline across the date line stays in one piece.
                x += TurnShift(x, o.points.back().x());
                // The distance is in plain degrees and from the last point kept, not the last one
                // read, so small steps add up: at a step of 0.05, points 0.02 apart keep every
                // third.
                if (std::hypot(x - o.points.back().x(), y - o.points.back().y()) < thinDegrees)
                    continue;
            }
            o.points.emplace_back(x, y);
        }
        // The last outline need not be followed by a separator.
        flush();
    }
    nc_close(nc);
    if (chart.countries.empty()) {
        *error = chartPath + QStringLiteral(" holds no country outlines");
        return false;
    }
    *out = std::move(chart);
    return true;
}

// Tries three frames in turn: the outlines near the position, a fixed window inside a large
// outline, a small patch of sea. The result is then widened and limited. A null rectangle is
// returned only when the chart lacks the code.
QRectF EntityFrame(const CountryOutlines &chart, const EntityFlag &entity, double lat, double lon)
{
    const auto it = chart.countries.find(entity.outline);
    if (it == chart.countries.end())
        return {};
    // A whole country shows its outlines within reach of its position (not
    // the far islands); a part only those close to its own position.
    const double reach = entity.part ? 4 : 40;
    QRectF frame;
    for (const Outline &o : it->second) {
        // An outline's distance is that of its box's middle, after turning it to the entity's side
        // of the date line. For a position at 178 east, 18 south, a box centred on -179 moves to
        // 181, and 3 degrees times cos 18 is about 2.9, within the reach of a part.
        const QPointF c = o.box.center();
        const double shift = TurnShift(c.x(), lon);
        const double dx = (c.x() + shift - lon) * std::cos(lat * M_PI / 180);
        if (std::hypot(dx, c.y() - lat) <= reach)
            frame = frame.isNull() ? o.box.translated(shift, 0)
                                   : frame.united(o.box.translated(shift, 0));
    }
    // A large outline whose middle lies far away: the land round the position.
    if (frame.isNull()) {
        // Each match sets the same window, so the loop need not stop at the first. An outline of
        // one point has a null box that contains nothing, so alone it ends up with the patch of
        // sea.
        for (const Outline &o : it->second) {
            const double shift = TurnShift(o.box.center().x(), lon);
            if (o.box.translated(shift, 0).contains(QPointF(lon, lat)))
                frame = QRectF(lon - 15, lat - 10, 30, 20);
        }
        // An island the chart leaves out: the sea round its position.
        if (frame.isNull())
            frame = QRectF(lon - 3, lat - 2, 6, 4);
    }
    // Never a tiny rock alone, never half the world.
    const QPointF c = frame.center();
    // The factor adds 15 percent on each side before the limits apply: a width of 30 becomes 39,
    // 60 would be 78 and is cut to 70, and 0.5 is raised to 1.5.
    const double w = std::clamp(frame.width() * 1.3, 1.5, 70.0);
    const double h = std::clamp(frame.height() * 1.3, 1.0, 45.0);
    frame = QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
    // The frame is moved rather than cropped, so it keeps its size. At 45 degrees of height or
    // less it cannot cross both poles.
    if (frame.top() < -90)
        frame.moveTop(-90);
    if (frame.bottom() > 90)
        frame.moveBottom(90);
    return frame;
}

// Paints from back to front: sea, neighbours, own outlines or the mark, border. Reordering the
// steps would let neighbours cover the highlighted entity.
QImage RenderEntityMap(const CountryOutlines &chart, const QString &outline, const QRectF &frame,
                       int widthPixels, std::optional<QPointF> position)
{
    // A width of 320 gives a height between 160 and 480. Where the limit bites, the map is
    // stretched to fill the picture, since the projection covers all of it.
    const int height = std::clamp(int(std::lround(widthPixels * AspectOf(frame))), widthPixels / 2,
                                  widthPixels * 3 / 2);
    QImage image(widthPixels, height, QImage::Format_RGB32);
    image.fill(QColor(0xa8, 0xcc, 0xe8));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Projection proj{frame, QRectF(0, 0, widthPixels, height)};
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 0.6));
    for (const auto &[code, outlines] : chart.countries) {
        // Codes longer than two letters are states, which would lie over their own country. They
        // are drawn only when they are the entity itself, further down.
        if (code == outline || code.size() != 2)
            continue;
        p.setBrush(QColor(0xe6, 0xe2, 0xd6));
        ForEachShown(outlines, frame, [&](const Outline &o, double shift) {
            p.drawPath(PathOf(o, shift, proj, 0.5));
        });
    }
    const auto own = chart.countries.find(outline);
    // Set from inside the drawing callback, because a code can be in the chart while none of its
    // outlines reaches the frame.
    bool ownShown = false;
    if (own != chart.countries.end()) {
        p.setPen(QPen(QColor(0x60, 0x20, 0x10), 0.8));
        p.setBrush(QColor(0xe0, 0x80, 0x30));
        ForEachShown(own->second, frame, [&](const Outline &o, double shift) {
            ownShown = true;
            const QPainterPath path = PathOf(o, shift, proj, 0.5);
            // A speck of an island still shows.
            if (path.boundingRect().width() < 3 && path.boundingRect().height() < 3)
                p.drawEllipse(path.boundingRect().center(), 2.5, 2.5);
            else
                p.drawPath(path);
        });
    }
    // The position is not turned by 360 here, so its longitude must already lie within the frame's
    // own range, as it does for a frame EntityFrame built round it.
    if (!ownShown && position) {
        p.setPen(QPen(QColor(0x60, 0x20, 0x10), 1));
        p.setBrush(QColor(0xe0, 0x80, 0x30));
        p.drawEllipse(proj.map(*position), 4, 4);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, widthPixels - 1, height - 1));
    return image;
}

void DrawAtlasPage(QPainter &painter, const QRectF &target, const CountryOutlines &chart,
                   const QRectF &frame, bool timeZones)
{
    // The frame's own proportions, centred in the target.
    const double aspect = AspectOf(frame);
    // The largest area of the right shape that fits. In a target of 1600 by 900, an aspect of 0.5
    // keeps the width and gives a height of 800; an aspect of 0.75 would need 1200, so the width
    // shrinks to 1200.
    QRectF area = target;
    if (target.width() * aspect > target.height())
        area.setWidth(target.height() / aspect);
    else
        area.setHeight(target.width() * aspect);
    area.moveCenter(target.center());
    const Projection proj{frame, area};
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, QColor(0xc4, 0xdc, 0xf0));
    if (timeZones) {
        // Odd zones are shaded and even ones keep the sea colour. Zones 12 and -12 are cut at the
        // frame's edges, so on a map from -180 to 180 each shows half its width.
        for (int zone = -12; zone <= 12; ++zone) {
            const double west = zone * 15.0 - 7.5, east = zone * 15.0 + 7.5;
            const QPointF a = proj.map({std::max(west, frame.left()), frame.bottom()});
            const QPointF b = proj.map({std::min(east, frame.right()), frame.top()});
            if (zone % 2 != 0)
                painter.fillRect(QRectF(a, b), QColor(0xa8, 0xc4, 0xe0));
        }
    }
    // Steps and pen widths follow the drawn width, so a page looks the same whatever the painter's
    // resolution.
    const double minStep = area.width() / 1500.0;
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), area.width() / 4000.0));
    for (const auto &[code, outlines] : chart.countries) {
        if (code.size() != 2)
            continue;
        QColor fill = CountryColour(code);
        // Partly transparent, so the zone stripes painted before show through the land.
        if (timeZones)
            fill.setAlpha(170);
        painter.setBrush(fill);
        ForEachShown(outlines, frame, [&](const Outline &o, double shift) {
            painter.drawPath(PathOf(o, shift, proj, minStep));
        });
    }
    // Written after the countries, which would otherwise cover the labels.
    if (timeZones) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(6, int(area.width() / 80)));
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int zone = -12; zone <= 12; ++zone) {
            const QPointF top = proj.map({zone * 15.0, frame.bottom()});
            // A negative number brings its own sign, so a plus is added for the eastern zones
            // alone: "+5", "-5".
            const QString text = zone == 0
                                     ? QStringLiteral("UTC")
                                     : QStringLiteral("%1%2").arg(zone > 0 ? "+" : "").arg(zone);
            painter.drawText(QRectF(top.x() - 40, top.y() + 2, 80, font.pixelSize() * 1.5),
                             Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }
    // Dropping the clip first lets the border show its full width, half of which lies outside the
    // area. The pen and brush set afterwards stay with the caller's painter.
    painter.restore();
    painter.setPen(QPen(Qt::black, area.width() / 1500.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}

std::vector<AtlasPage> AtlasPages()
{
    // Takes west, east, south, north, and east must be the larger number: a page across the date
    // line counts on past 180, as Oceania does with 210.
    const auto box = [](double west, double east, double south, double north) {
        return QRectF(QPointF(west, south), QPointF(east, north));
    };
    return {
        {"United States.pdf", "United States", box(-128, -64, 22, 52)},
        {"Central America.pdf", "Central America and the Caribbean", box(-120, -58, 5, 33)},
        {"South America.pdf", "South America", box(-90, -30, -57, 15)},
        {"Central Africa.pdf", "Central Africa", box(5, 45, -22, 12)},
        {"Europe.pdf", "Europe", box(-25, 45, 33, 72)},
        {"Africa.pdf", "Africa", box(-20, 55, -36, 38)},
        {"Southeast Asia.pdf", "Southeast Asia", box(90, 135, -12, 25)},
        {"Arctic.pdf", "Arctic", box(-180, 180, 60, 90)},
        {"North America.pdf", "North America", box(-170, -50, 10, 75)},
        {"Middle East.pdf", "Middle East", box(25, 65, 10, 43)},
        {"Oceania.pdf", "Oceania", box(110, 210, -50, 10)},
        {"Asia.pdf", "Asia", box(25, 150, -10, 75)},
        {"Antarctic.pdf", "Antarctic", box(-180, 180, -90, -55)},
        {"Political Map of the World.pdf", "Political Map of the World", box(-180, 180, -60, 85)},
        {"Standard Time Zones of the World.pdf", "Standard Time Zones of the World",
         box(-180, 180, -60, 85), true},
    };
}

// The drawing is stretched to the given size whatever its own proportions, and transparent parts
// come out white because the picture has no alpha channel.
QImage RenderFlag(const QString &svgPath, QSize size)
{
    QSvgRenderer svg(svgPath);
    if (!svg.isValid())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), size));
    p.end();
    return image;
}

} // namespace velorin::data
