/*
 * Paints the map's layers into RGB images: the coloured base map, and the line between day and
 * night. Both start from a white picture, draw one-colour outlines without antialiasing and then
 * flood-fill from seed points, so a gap in an outline would let a colour run out. White doubles as
 * the empty colour through which a lower layer shows when pictures are stacked. The order of the
 * fills matters, since later ones look for the colour that earlier ones left. DrawGrayLine also
 * reads and overwrites the caller's SunEvents, which carries sun times from one call to the next.
 */
#include "main/spots/map/maplayers.h"

#include "data/mapperfile.h"
#include "main/canvas/floodfill.h"
#include "main/canvas/whitetransparent.h"
#include "main/spots/map/greatcircle.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <optional>

namespace velorin::radio::map {

namespace {

const double Pi = 4 * std::atan(1.0);

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);

// The 32-bit format is what lets DrawGrayLine treat a scan line as an array of QRgb. White is the
// colour FillArea later looks for as unfilled area.
QImage BlankPicture(const MapGeometry &g)
{
    QImage image(g.canvasSize(), g.canvasSize(), QImage::Format_RGB32);
    image.fill(White);
    return image;
}

void Plain(QPainter &p, const QColor &colour, int width)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    // Square caps: a one-pixel step or a point still covers its pixel, so the
    // outlines stay closed for the fills.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
}

QPoint Centre(const MapGeometry &g)
{
    return {RoundEven(g.centreX), RoundEven(g.centreY)};
}

// The rim has to be drawn first, because both boundary fills stop at black: one spreads outwards
// from the centre, the other inwards from the corner. At scale 100 the circle spans x 44 to 396
// and y 36 to 388 of a 440-pixel picture, so the point 1,1 lies outside it.
QImage DiscPicture(const MapGeometry &g, const QColor &disc, bool blackOutside)
{
    QImage image = BlankPicture(g);
    {
        // The inner block ends the painter before the fills change the image's pixels.
        QPainter p(&image);
        Plain(p, Black, 1);
        p.drawEllipse(Centre(g), RoundEven(g.radius), RoundEven(g.radius));
    }
    canvas::FloodFillImage(image, Centre(g), Black, canvas::FloodMode::Boundary, disc);
    if (blackOutside)
        canvas::FloodFillImage(image, QPoint(1, 1), Black, canvas::FloodMode::Boundary, Black);
    return image;
}

// The range of a signed 16-bit coordinate. A NaN fails the comparison and is rejected as well.
bool Fits16(double v)
{
    return v >= -32768 && v <= 32767;
}

std::optional<QPoint> SeedOf(const MapGeometry &g, double lat, double lon)
{
    const QPointF p = g.project(lat, lon);
    if (!Fits16(p.x()) || !Fits16(p.y()))
        return std::nullopt;
    return QPoint(RoundEven(p.x()), RoundEven(p.y()));
}

// A seed that could not be projected, or that lies outside the picture, leaves the picture as it
// is.
void FillArea(QImage &image, std::optional<QPoint> seed, const QColor &area, const QColor &fill)
{
    if (seed && image.rect().contains(*seed))
        canvas::FloodFillImage(image, *seed, area, canvas::FloodMode::Area, fill);
}

// Labels every 15 degrees, with j in tenths of a degree of rim angle. Each text runs along its
// ray; on the right half it starts at the rim, on the left half it ends there, so no number stands
// upside down.
void DrawBearingLabels(QPainter &p, const MapGeometry &g)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    // Whole pixels of one colour, so the transparent layering keeps them.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(QColor(255, 255, 0));
    const QFontMetrics metrics(font);
    // Shifts the baseline so that the middle of the letters, not their foot, lies on the ray.
    const double middle = (metrics.ascent() - metrics.descent()) / 2.0;
    for (int j = 0; j <= 3600; j += 150) {
        QString text;
        double rimAngle = 0;
        double textAngle = 0; // tenths of a degree, anticlockwise
        bool right = false;
        // Right half, bottom to top: j = 900 gives " 90" at rim angle 92 with no rotation. j = 0
        // would give 180 and is skipped, because j = 3600 in the other branch writes that label.
        // There j = 2700 gives |360 - 270| + 180 = 270 at rim angle 269.
        if (j < 1810) {
            rimAngle = (j + 20) / 10.0;
            textAngle = j - 900;
            const int n = std::abs(180 - j / 10);
            if (n >= 180)
                continue;
            text = QLatin1Char(' ') + QString::number(n);
        } else {
            rimAngle = (j - 10) / 10.0;
            textAngle = j + 900;
            right = true;
            text = QString::number(std::abs(360 - j / 10) + 180);
        }
        const QPointF at = g.rimPosition(g.radius + 5, rimAngle);
        // Saving and restoring keeps the shift and rotation of one label from adding to the next.
        // QPainter turns clockwise for positive angles, hence the minus sign.
        p.save();
        p.translate(RoundEven(at.x()), RoundEven(at.y()));
        p.rotate(-textAngle / 10.0);
        const double x = right ? -metrics.horizontalAdvance(text) : 0;
        p.drawText(QPointF(x, middle), text);
        p.restore();
    }
}

} // namespace

std::optional<QPoint> HomeLandSeed(const QImage &canvas, QPoint home, const QColor &land, int reach)
{
    // The seas are filled by now, so what is still the land colour near the
    // station is its own coast's land.
    std::optional<QPoint> best;
    // One more than the squared reach, so a pixel exactly at the reach still counts. With a reach
    // of 12 the limit is 145: the offset (12, 0) gives 144 and passes, the corner (12, 12) gives
    // 288 and does not.
    int bestDistance = reach * reach + 1;
    // The comparison forces the alpha byte on both sides, so only red, green and blue decide.
    const QRgb wanted = land.rgb();
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int distance = dx * dx + dy * dy;
            const QPoint p = home + QPoint(dx, dy);
            if (distance >= bestDistance || !canvas.rect().contains(p) ||
                (canvas.pixel(p) | 0xff000000) != (wanted | 0xff000000))
                continue;
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

QImage GroundPicture(const MapGeometry &g)
{
    return DiscPicture(g, QColor(128, 255, 128), false);
}

QImage GlobePicture(const MapGeometry &g)
{
    return DiscPicture(g, QColor(128, 255, 255), true);
}

QImage DrawBaseMap(const MapGeometry &g, const std::vector<data::MapperPoint> &coast,
                   const BaseMapOptions &options)
{
    QImage canvas = BlankPicture(g);
    {
        QPainter p(&canvas);
        Plain(p, White, 1);
        p.setBrush(White);
        p.drawEllipse(QPointF(g.centreX, g.centreY), g.radius - 5, g.radius - 5);

        Plain(p, Black, 1);
        int px = 0;
        int py = 0;
        // Joins each coast point to the one before it. A step of more than 20 pixels in either
        // direction is drawn as a single point, which keeps neighbours that project to opposite
        // sides of the map from being joined by a line across it. Points outside the 16-bit range
        // are passed over and leave px and py unchanged.
        for (const data::MapperPoint &point : coast) {
            const QPointF f = g.project(point.latitude, point.longitude);
            if (!Fits16(f.x()) || !Fits16(f.y()))
                continue;
            const int x = int(std::floor(f.x()));
            const int y = int(std::floor(f.y()));
            if (point.startsLine || std::abs(x - px) > 20 || std::abs(y - py) > 20)
                p.drawPoint(x, y);
            else
                p.drawLine(px, py, x, y);
            px = x;
            py = y;
        }

        // Draws from the rim inwards, so a tick stays inside the circle while the labels start 5
        // pixels outside it.
        const auto tick = [&](double angle, double inner) {
            const QPointF a = g.rimPosition(g.radius, angle);
            const QPointF b = g.rimPosition(g.radius - inner, angle);
            p.drawLine(RoundEven(a.x()), RoundEven(a.y()), RoundEven(b.x()), RoundEven(b.y()));
        };
        for (int a = 0; a < 360; a += 5)
            tick(a, 10);
        for (int a = 0; a < 360; ++a)
            tick(a, 5);
        Plain(p, Black, 2);
        for (int a = 0; a < 360; a += 15)
            tick(a, 10);
        if (options.showAngles)
            DrawBearingLabels(p, g);
    }

    // This colour is only a marker: the seas are turned back to white further down and take their
    // final colour from the globe picture. It must differ from the other fills, or the second pass
    // could not tell sea from land.
    const QColor sea = options.colourDepth > 8 ? QColor(168, 224, 216) : QColor(0, 0, 255);
    const std::optional<QPoint> seas[] = {SeedOf(g, 38, -128), SeedOf(g, 60, -90),
                                          SeedOf(g, 35, 20)};
    FillArea(canvas, SeedOf(g, -75, 30), White, QColor(223, 223, 223));
    for (const auto &seed : seas)
        FillArea(canvas, seed, White, sea);
    // Has to follow the sea fills, since the search takes the nearest white pixel for land.
    // Without centring on home, the seed is a fixed point in North America.
    const std::optional<QPoint> home =
        options.centredOnHome ? HomeLandSeed(canvas, Centre(g), White) : SeedOf(g, 35, -100);
    FillArea(canvas, home, White, QColor(255, 128, 128));

    // First layering: white lets the green disc through, so land that no fill has coloured turns
    // green, while the marked seas, the coasts and the labels cover it. The seas are then made
    // white again, and in the second layering the cyan disc shows there. The area outside the rim
    // is white in both passes and ends up black.
    QImage device = canvas;
    canvas = GroundPicture(g);
    canvas::DrawWhiteTransparent(canvas, device, QPoint(0, 0));
    for (const auto &seed : seas)
        FillArea(canvas, seed, sea, White);
    device = canvas;
    canvas = GlobePicture(g);
    canvas::DrawWhiteTransparent(canvas, device, QPoint(0, 0));
    return canvas;
}

namespace {

// One terminator line as it is drawn.
struct TerminatorLine
{
    // The caller moves this on after join(), which only reads it. While it is empty, join() draws
    // nothing and records the point as `first`.
    std::optional<QPoint> previous;
    std::optional<QPoint> first;
    // Bearing of the last step, against which the next one is compared to detect a sharp turn.
    std::optional<double> direction;
};

struct GrayLineBuild
{
    const MapGeometry &g;
    int centreX;
    int centreY;
    double homeLon;
    QPainter &painter;
    // The latest point projected for either line. It gives the sunrise line its start and closes
    // the far end of the outline.
    QPoint last;

    // d and B of a terminator point from home.
    std::pair<double, double> measure(double lat, double lon) const
    {
        return {GreatCircleDistance(g.homeLat, homeLon, lat, lon),
                GreatCircleBearing(g.homeLat, homeLon, lat, lon)};
    }
    // Both terms are subtracted: b = 0 lies straight up, b = 90 to the left. With centre 220,212,
    // d = 5000, b = 90, offset -2 and 0.0128 pixels per mile, x = 218 - 64 = 154 and y = 212. A
    // point out of range leaves `last` untouched.
    std::optional<QPoint> project(double d, double b, int offset)
    {
        const double a = b * Pi / 180;
        const double x = (centreX + offset) - d * g.pixelsPerMile * std::sin(a);
        const double y = centreY - d * g.pixelsPerMile * std::cos(a);
        if (!Fits16(x) || !Fits16(y))
            return std::nullopt;
        last = QPoint(RoundEven(x), RoundEven(y));
        return last;
    }
    void join(TerminatorLine &line, QPoint point, const QColor &colour)
    {
        if (line.previous) {
            painter.setPen(QPen(colour, 1));
            painter.drawLine(point, *line.previous);
        } else {
            line.first = point;
        }
    }
};

bool Drawn(double bearing)
{
    return bearing != 0 && bearing != 180;
}

} // namespace

QImage DrawGrayLine(const MapGeometry &g, int centreX, int centreY, double zone, double now,
                    QDate date, SunEvents &events)
{
    QImage image = BlankPicture(g);
    const QColor red(255, 0, 0);
    {
        QPainter p(&image);
        Plain(p, Black, 1);
        p.setBrush(White);
        p.drawEllipse(QPoint(centreX, centreY), RoundEven(g.radius), RoundEven(g.radius));
        p.setBrush(Qt::NoBrush);

        // Moves a time close to sunset or sunrise into the night, so the terminator does not run
        // right through home. With sunset at 18.0, 17.9 becomes 18.1; with sunrise at 6.0, 6.1
        // becomes 5.9. This must come before the loop, which overwrites `events`.
        if (std::abs(now - events.last) < 0.2)
            now += 0.2;
        if (std::abs(events.first - now) < 0.2)
            now -= 0.2;
        const double homeLon = g.homeLon < 0 ? g.homeLon + 360 : g.homeLon;
        GrayLineBuild b{g, centreX, centreY, homeLon, p, QPoint(0, 0)};
        TerminatorLine sunset;
        TerminatorLine sunrise;
        bool skippedFirst = false;
        bool sunriseProjected = false;

        for (int lat = -90; lat <= 90; ++lat) {
            const bool found = ComputeSunriseSunset(zone, lat, homeLon, date, events);
            if (!found || events.first >= 12 || events.last <= 12)
                continue;
            // Copied because the fine steps below call ComputeSunriseSunset again and replace the
            // values in `events`.
            const double rise = events.first;
            const double set = events.last;
            if (!skippedFirst) {
                skippedFirst = true;
                continue;
            }
            // Sunset side.
            double lonS = homeLon + 15 * (set - now);
            if (std::abs(lonS) > 360)
                lonS -= 360;
            auto [d, bearing] = b.measure(lat, lonS);
            if (!sunset.direction)
                sunset.direction = bearing;
            // A turn of more than 5 degrees far from home would leave a visible corner, so the
            // last degree of latitude is walked again in tenths. Differences of 180 and more are
            // left out, because a bearing passing through north jumps: 359 to 1 differs by 358.
            const double turn = std::abs(bearing - *sunset.direction);
            if (d > 1000 && turn > 5 && turn < 180) {
                const bool down = lonS >= homeLon;
                double lastB = *sunset.direction;
                for (int k = 0; k <= 10; ++k) {
                    // The side of home decides the direction of the walk: at latitude 60 it runs
                    // from 60.0 down to 59.0, or from 59.0 up to 60.0.
                    const double at = down ? lat - k / 10.0 : lat - 1 + k / 10.0;
                    ComputeSunriseSunset(zone, at, homeLon, date, events);
                    const double lonW = homeLon + 15 * (events.last - now);
                    const auto [dw, bw] = b.measure(at, lonW);
                    lastB = bw;
                    if (!Drawn(bw))
                        continue;
                    if (const auto point = b.project(dw, bw, -2)) {
                        b.join(sunset, *point, Black);
                        sunset.previous = *point;
                    }
                }
                sunset.direction = lastB;
            } else if (Drawn(bearing)) {
                sunset.direction = bearing;
                if (const auto point = b.project(d, bearing, -2)) {
                    b.join(sunset, *point, Black);
                    if (lat < 90)
                        sunset.previous = *point;
                }
            }
            // Sunrise side.
            const double lonR = homeLon - 15 * (now - rise);
            std::tie(d, bearing) = b.measure(lat, lonR);
            if (!sunrise.direction)
                sunrise.direction = bearing;
            const double turnR = std::abs(bearing - *sunrise.direction);
            if (d > 1000 && turnR > 5 && turnR < 180) {
                const bool down = lonR >= homeLon;
                double lastB = *sunrise.direction;
                for (int k = 1; k <= 10; ++k) {
                    const double at = down ? lat - k / 10.0 : lat - 1 + (k - 1) / 10.0;
                    ComputeSunriseSunset(zone, at, homeLon, date, events);
                    const double lonW = homeLon - 15 * (now - events.first);
                    const auto [dw, bw] = b.measure(at, lonW);
                    lastB = bw;
                    if (!Drawn(bw))
                        continue;
                    if (const auto point = b.project(dw, bw, -2)) {
                        b.join(sunrise, *point, red);
                        sunrise.previous = *point;
                    }
                }
                sunrise.direction = lastB;
            } else if (Drawn(bearing)) {
                sunrise.direction = bearing;
                // The first sunrise point drawn here reuses the latest projected point, normally
                // the sunset point of the same latitude, so both lines start together. Later
                // points are projected on their own, without the sunset line's shift of -2.
                std::optional<QPoint> point = b.last;
                if (sunriseProjected)
                    point = b.project(d, bearing, 0);
                sunriseProjected = true;
                if (point) {
                    b.join(sunrise, *point, red);
                    if (lat < 90)
                        sunrise.previous = *point;
                }
            }
        }
        // These two strokes close the ends of the outline. They must be drawn before the fill,
        // which would otherwise run through the opening to the day side.
        if (sunrise.first && sunset.first) {
            p.setPen(QPen(red, 1));
            p.drawLine(*sunrise.first, *sunset.first - QPoint(1, 1));
        }
        if (sunset.previous) {
            p.setPen(QPen(Black, 1));
            p.drawLine(b.last, *sunset.previous);
        }
    }

    // Picks a point on the night side, using the sun times at home. By day it is the top of the
    // disc, two pixels inside the rim and far from home. Near sunrise it is 20 pixels to the west,
    // near sunset 20 to the east, and at night the centre itself. With sunrise at 6.0, 6.3 counts
    // as day, 5.8 as near sunrise and 5.0 as night.
    const int r = RoundEven(g.radius);
    QPoint seed(centreX, centreY);
    ComputeSunriseSunset(zone, g.homeLat, g.homeLon < 0 ? g.homeLon + 360 : g.homeLon, date,
                         events);
    if (now > events.first + 0.2 && now < events.last - 0.2)
        seed = QPoint(centreX, centreY - r + 2);
    else if (std::abs(events.first - now) < 0.5)
        seed = QPoint(centreX - 20, centreY);
    else if (std::abs(now - events.last) < 0.5)
        seed = QPoint(centreX + 20, centreY);
    FillArea(image, seed, White, QColor(192, 192, 192));
    // Fill style 2, horizontal lines: the night side is hatched so the map
    // below shows between the lines.
    const QRgb grey = QColor(192, 192, 192).rgb();
    // Rows 0, 3, 6 and so on keep their grey; in the others it becomes white. The terminator and
    // the rim stay whole, because only exact grey is replaced.
    for (int y = 0; y < image.height(); ++y) {
        if (y % NightHatchRows == 0)
            continue;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == grey)
                line[x] = White.rgb();
    }
    return image;
}

} // namespace velorin::radio::map
