/*
 * Turns shore lines into a grid that tells land from sea, and paints that grid as an oval world
 * picture. FromShores draws the shores, numbers the areas between them and then lets the shores
 * vote on which areas are sea; the order is fixed, as each stage reads the m_area values left by
 * the one before. Rendering works backwards from picture points through OvalUnproject to isLand,
 * while OvalProject places the grid lines on top. Both take their measures from FrameOf, so land
 * and grid fit each other.
 */
#include "data/worldmap.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace velorin::data {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Open-ocean points the sea fill starts from: the Pacific, the Atlantic and
// the Indian Ocean on the equator, the Southern Ocean and the Arctic.
constexpr CoastPoint OceanSeeds[] = {{200, 0}, {330, 0}, {75, -10}, {0, -55}, {0, 88}};

// Auxiliary angle of the Mollweide projection: 2t + sin 2t = pi sin(lat).
double MollweideTheta(double latRad)
{
    // At the poles the slope 2 + 2 cos 2t is zero and the step below would divide by it; there the
    // angle equals the latitude.
    if (std::abs(std::abs(latRad) - Pi / 2) < 1e-12)
        return latRad;
    const double target = Pi * std::sin(latRad);
    double t = latRad;
    // Newton's method, starting from the latitude. For 30 degrees t goes 0.524, 0.409, 0.416 and
    // settles; it converges more slowly near the poles, so the rounds are bounded.
    for (int i = 0; i < 50; ++i) {
        const double f = 2 * t + std::sin(2 * t) - target;
        const double d = 2 + 2 * std::cos(2 * t);
        if (std::abs(d) < 1e-15)
            break;
        const double step = f / d;
        t -= step;
        if (std::abs(step) < 1e-12)
            break;
    }
    return t;
}

struct OvalFrame
{
    double cx, cy, rx, ry;
};

// For 403 x 170 the centre is 201.5, 85 and the radii are 200.5 and 84. A side of two pixels or
// less gives a radius of zero or below, which OvalUnproject refuses.
OvalFrame FrameOf(QSize size)
{
    return {size.width() / 2.0, size.height() / 2.0, size.width() / 2.0 - 1,
            size.height() / 2.0 - 1};
}

} // namespace

LandMask LandMask::FromShores(const Coastlines &coast, int cellsPerDegree)
{
    LandMask mask;
    mask.m_perDegree = std::max(1, cellsPerDegree);
    mask.m_width = 360 * mask.m_perDegree;
    // One row more than the degrees need, so that both poles have one: rows 0 to 180 at one cell
    // per degree. Columns need no extra, as 360 degrees is column 0 again.
    mask.m_height = 180 * mask.m_perDegree + 1;
    mask.m_area.assign(size_t(mask.m_width) * size_t(mask.m_height), -1);
    for (const CoastSegment &segment : coast.segments) {
        if (!IsSeaShore(segment) || segment.points.empty())
            continue;
        int c0 = mask.column(segment.points.front().lon);
        int r0 = mask.row(segment.points.front().lat);
        // Marks the first cell by itself, so a segment of a single point still shows.
        mask.drawLine(c0, r0, c0, r0);
        for (size_t i = 1; i < segment.points.size(); ++i) {
            const int c1 = mask.column(segment.points[i].lon);
            const int r1 = mask.row(segment.points[i].lat);
            mask.drawLine(c0, r0, c1, r1);
            c0 = c1;
            r0 = r1;
        }
    }
    mask.classifyAreas(coast, mask.labelAreas());
    return mask;
}

int LandMask::column(double lon) const
{
    double wrapped = std::fmod(lon, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    // Rounding to the nearest cell can reach the width: 359.6 degrees at one cell per degree gives
    // 360, which the remainder brings back to 0.
    const int c = int(std::floor(wrapped * m_perDegree + 0.5));
    return c % m_width;
}

int LandMask::row(double lat) const
{
    const double clamped = std::clamp(lat, -90.0, 90.0);
    return std::clamp(int(std::floor((90.0 - clamped) * m_perDegree + 0.5)), 0, m_height - 1);
}

bool LandMask::isLand(double lon, double lat) const
{
    // A mask not built by FromShores has no cells and answers sea everywhere.
    if (m_area.empty())
        return false;
    const int area = m_area[index(column(lon), row(lat))];
    return area <= 0 || !m_areaIsSea[size_t(area)];
}

// Bresenham between two cells; a step across the date line takes the short way.
void LandMask::drawLine(int c0, int r0, int c1, int r1)
{
    // With 360 columns, a line from 359 to 1 is walked from 359 to 361; the remainder in the loop
    // stores it as 359, 0 and 1.
    if (c1 - c0 > m_width / 2)
        c1 -= m_width;
    else if (c0 - c1 > m_width / 2)
        c1 += m_width;
    const int dc = std::abs(c1 - c0);
    const int dr = -std::abs(r1 - r0);
    const int sc = c0 < c1 ? 1 : -1;
    const int sr = r0 < r1 ? 1 : -1;
    int err = dc + dr;
    for (;;) {
        m_area[index(((c0 % m_width) + m_width) % m_width, r0)] = 0;
        if (c0 == c1 && r0 == r1)
            break;
        const int e2 = 2 * err;
        // Both tests can pass in one round, which makes a diagonal step. The fill in labelAreas
        // cannot slip through there, since it moves only along rows and columns.
        if (e2 >= dr) {
            err += dr;
            c0 += sc;
        }
        if (e2 <= dc) {
            err += dc;
            r0 += sr;
        }
    }
}

// Numbers the four-way connected areas between the (eight-way) shore lines,
// wrapping east-west. Returns the count.
int LandMask::labelAreas()
{
    int areas = 0;
    // A stack of its own instead of recursion, since one ocean can cover a large part of the grid.
    std::vector<std::pair<int, int>> stack;
    for (int r = 0; r < m_height; ++r) {
        for (int c = 0; c < m_width; ++c) {
            if (m_area[index(c, r)] != -1)
                continue;
            const int label = ++areas;
            m_area[index(c, r)] = label;
            stack.push_back({c, r});
            while (!stack.empty()) {
                const auto [sc, sr] = stack.back();
                stack.pop_back();
                const std::pair<int, int> next[] = {{(sc + 1) % m_width, sr},
                                                    {(sc + m_width - 1) % m_width, sr},
                                                    {sc, sr - 1},
                                                    {sc, sr + 1}};
                for (const auto &[nc, nr] : next) {
                    if (nr < 0 || nr >= m_height || m_area[index(nc, nr)] != -1)
                        continue;
                    // Numbered when pushed, not when popped, so no cell is stacked twice.
                    m_area[index(nc, nr)] = label;
                    stack.push_back({nc, nr});
                }
            }
        }
    }
    return areas;
}

// Every step of a shore line votes for the areas just left and right of it.
// The open ocean tells which side the file keeps the sea on; every other area
// is sea when most of its votes put it on that side.
void LandMask::classifyAreas(const Coastlines &coast, int areaCount)
{
    std::vector<int> left(size_t(areaCount) + 1, 0);
    std::vector<int> right(size_t(areaCount) + 1, 0);
    // One and a half cells, in degrees, to get clear of the line's own cell: 0.75 at two cells per
    // degree. A probe that still meets a shore cell reads 0 and casts no vote.
    const double offset = 1.5 / m_perDegree;
    for (const CoastSegment &segment : coast.segments) {
        if (!IsSeaShore(segment))
            continue;
        for (size_t i = 1; i < segment.points.size(); ++i) {
            const CoastPoint &a = segment.points[i - 1];
            const CoastPoint &b = segment.points[i];
            const double dx = b.lon - a.lon;
            const double dy = b.lat - a.lat;
            const double length = std::hypot(dx, dy);
            // A step without length has no direction. One longer than 180 crosses the date line:
            // from 179 to -179 the midpoint would be 0, on the far side of the world.
            if (length <= 0 || length > 180)
                continue;
            const double mx = (a.lon + b.lon) / 2;
            const double my = (a.lat + b.lat) / 2;
            // The step's direction turned a quarter anticlockwise: for a step due east the left
            // probe lies to the north.
            const double nx = -dy / length * offset;
            const double ny = dx / length * offset;
            const int l = m_area[index(column(mx + nx), row(my + ny))];
            const int r = m_area[index(column(mx - nx), row(my - ny))];
            if (l > 0)
                ++left[size_t(l)];
            if (r > 0)
                ++right[size_t(r)];
        }
    }
    long oceanLeft = 0;
    long oceanRight = 0;
    for (const CoastPoint &seed : OceanSeeds) {
        const int area = m_area[index(column(seed.lon), row(seed.lat))];
        if (area > 0) {
            oceanLeft += left[size_t(area)];
            oceanRight += right[size_t(area)];
        }
    }
    const bool seaOnLeft = oceanLeft >= oceanRight;
    m_areaIsSea.assign(size_t(areaCount) + 1, 0);
    for (int area = 1; area <= areaCount; ++area) {
        const int seaSide = seaOnLeft ? left[size_t(area)] : right[size_t(area)];
        const int landSide = seaOnLeft ? right[size_t(area)] : left[size_t(area)];
        // A tie, or an area without votes, stays land.
        m_areaIsSea[size_t(area)] = seaSide > landSide;
    }
    // The open ocean is sea whatever its votes.
    for (const CoastPoint &seed : OceanSeeds) {
        const int area = m_area[index(column(seed.lon), row(seed.lat))];
        if (area > 0)
            m_areaIsSea[size_t(area)] = 1;
    }
}

QPointF OvalProject(double lon, double lat, QSize size)
{
    // Wraps to -180 up to just below 180, so 180 itself lands on the left edge.
    double wrapped = std::fmod(lon + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    const double lambda = (wrapped - 180.0) * Pi / 180.0;
    const double theta = MollweideTheta(std::clamp(lat, -90.0, 90.0) * Pi / 180.0);
    const OvalFrame f = FrameOf(size);
    return {f.cx + f.rx * (lambda / Pi) * std::cos(theta), f.cy - f.ry * std::sin(theta)};
}

bool OvalUnproject(QPointF point, QSize size, double *lon, double *lat)
{
    const OvalFrame f = FrameOf(size);
    if (f.rx <= 0 || f.ry <= 0)
        return false;
    const double x = (point.x() - f.cx) / f.rx;
    const double y = (f.cy - point.y()) / f.ry;
    if (x * x + y * y > 1.0)
        return false;
    const double theta = std::asin(std::clamp(y, -1.0, 1.0));
    const double c = std::cos(theta);
    // All longitudes meet at a pole, where the cosine vanishes; 0 stands for them.
    const double lambda = c > 1e-12 ? Pi * x / c : 0.0;
    if (std::abs(lambda) > Pi)
        return false;
    const double s = (2 * theta + std::sin(2 * theta)) / Pi;
    *lat = std::asin(std::clamp(s, -1.0, 1.0)) * 180.0 / Pi;
    *lon = lambda * 180.0 / Pi;
    return true;
}

QImage RenderOvalWorldMap(const LandMask &mask, QSize size, const WorldMapStyle &style)
{
    // Colours are mixed premultiplied, so the outside may be transparent.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Four by four samples a pixel soften the shores.
    constexpr int Samples = 4;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            int land = 0;
            int sea = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    double lon = 0;
                    double lat = 0;
                    const QPointF p(x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples);
                    if (!OvalUnproject(p, size, &lon, &lat))
                        continue;
                    (mask.isLand(lon, lat) ? land : sea)++;
                }
            }
            const int out = Samples * Samples - land - sea;
            // Weighted mean of the three colours, with half the divisor added for rounding. Ten
            // land and six sea samples in the default colours give red (2400 + 1188 + 8) / 16 =
            // 224.
            const auto mix = [&](auto part) {
                return (part(style.land) * land + part(style.sea) * sea +
                        part(style.outside) * out + Samples * Samples / 2) /
                       (Samples * Samples);
            };
            line[x] = qRgba(mix([](const QColor &c) { return c.red() * c.alpha() / 255; }),
                            mix([](const QColor &c) { return c.green() * c.alpha() / 255; }),
                            mix([](const QColor &c) { return c.blue() * c.alpha() / 255; }),
                            mix([](const QColor &c) { return c.alpha(); }));
        }
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style.grid, 0.7));
    // A step of zero would keep the loops below from ending; 90 leaves the equator as the only
    // parallel.
    const int step = std::clamp(style.gridDegrees, 1, 90);
    // Parallels are straight in this projection, so two end points suffice; 179.999 keeps the
    // right end from wrapping to the left edge.
    for (int lat = -90 + step; lat < 90; lat += step)
        painter.drawLine(OvalProject(-180, lat, size), OvalProject(179.999, lat, size));
    for (int lon = -180; lon <= 180; lon += step) {
        // Meridians are curved and are traced in steps of one degree of latitude.
        QPainterPath meridian(OvalProject(lon, -90, size));
        for (int lat = -89; lat <= 90; ++lat)
            meridian.lineTo(OvalProject(lon == 180 ? 179.999 : lon, lat, size));
        painter.drawPath(meridian);
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace velorin::data
