/*
 * Draws two award maps as pictures, the states of the USA (WAS) and the continents (WAC), so that
 * black areas hold fixed seed pixels and can be filled from there. Geography is first turned into
 * a grid of integer labels, where 0 means sea or nothing. A rough linear fit puts the grid onto
 * the picture, and PlaceSeeds then bends that fit until land lies under the seeds. LabelOf reads
 * one label per picture pixel, Compose turns labels into borders, black land and marked islands,
 * and DrawLegend goes on top. The finished image is finally tested against the same seed tables
 * that shaped it.
 */
#include "data/awardmaps.h"

#include "data/worldmap.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPolygonF>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <optional>

namespace velorin::data {

namespace {

// --- Area labels on a grid of longitude and latitude ---------------------------------

class LabelGrid
{
public:
    // The edges come in the order west, north, east, south, and a part cell at the east or south
    // side counts as a whole one. For the lower 48, 59 degrees at 0.03 a cell give 1966.67, so
    // 1967 columns.
    LabelGrid(double west, double north, double east, double south, double cell)
        : m_west(west), m_north(north), m_cell(cell), m_width(int(std::ceil((east - west) / cell))),
          m_height(int(std::ceil((north - south) / cell))),
          m_labels(size_t(m_width) * size_t(m_height), 0)
    {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    double cell() const { return m_cell; }
    QPointF geo(int c, int r) const
    {
        // Gives the middle of the cell, with row 0 at the north. On the lower 48 grid cell (0, 0)
        // is -125.485, 49.485.
        return {m_west + (c + 0.5) * m_cell, m_north - (r + 0.5) * m_cell};
    }
    // Writes both indexes even when it returns false, so a caller must test the result before
    // using them. Rounding is by floor because a cast alone would pull a point just west of the
    // grid, at -0.4 cells, into column 0.
    bool cellOf(double lon, double lat, int *c, int *r) const
    {
        *c = int(std::floor((lon - m_west) / m_cell));
        *r = int(std::floor((m_north - lat) / m_cell));
        return *c >= 0 && *r >= 0 && *c < m_width && *r < m_height;
    }
    int at(int c, int r) const { return m_labels[size_t(r) * size_t(m_width) + size_t(c)]; }
    int &at(int c, int r) { return m_labels[size_t(r) * size_t(m_width) + size_t(c)]; }
    int labelAt(double lon, double lat) const
    {
        int c = 0, r = 0;
        // A point off the grid reads as 0, the same as sea, so callers may ask for places far
        // outside the painted region.
        return cellOf(lon, lat, &c, &r) ? at(c, r) : 0;
    }

    // Paints polygons (lon, lat) with their labels, no smoothing.
    void paint(const std::vector<std::pair<int, QPolygonF>> &polygons)
    {
        // The labels are drawn as colours, which lets QPainter do the polygon filling: label 5
        // becomes colour 0x000005 and is read back below. They must therefore fit in 24 bits.
        // Where polygons overlap the later one wins, and the read-back replaces whatever the grid
        // held before.
        QImage image(m_width, m_height, QImage::Format_RGB32);
        image.fill(0);
        QPainter p(&image);
        // A smoothed edge would mix two colours, and the mixture would read back as the label of
        // some unrelated area.
        p.setRenderHint(QPainter::Antialiasing, false);
        // The default pen is black, which is label 0, so an outline would cut a line of sea around
        // every polygon.
        p.setPen(Qt::NoPen);
        for (const auto &[label, polygon] : polygons) {
            QPolygonF cells;
            for (const QPointF &g : polygon)
                cells << QPointF((g.x() - m_west) / m_cell, (m_north - g.y()) / m_cell);
            p.setBrush(QColor(QRgb(0xFF000000u | unsigned(label))));
            p.drawPolygon(cells, Qt::WindingFill);
        }
        // The painter must be finished before the pixels are read.
        p.end();
        for (int r = 0; r < m_height; ++r) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(r));
            for (int c = 0; c < m_width; ++c)
                at(c, r) = int(line[c] & 0xFFFFFF);
        }
    }

    // 4-connected areas of one label: a number per cell (0 for label 0).
    std::vector<int> components() const
    {
        std::vector<int> id(m_labels.size(), 0);
        int next = 0;
        std::deque<std::pair<int, int>> queue;
        for (int r = 0; r < m_height; ++r)
            for (int c = 0; c < m_width; ++c) {
                if (at(c, r) == 0 || id[size_t(r) * size_t(m_width) + size_t(c)] != 0)
                    continue;
                ++next;
                const int label = at(c, r);
                queue.emplace_back(c, r);
                id[size_t(r) * size_t(m_width) + size_t(c)] = next;
                while (!queue.empty()) {
                    const auto [x, y] = queue.front();
                    queue.pop_front();
                    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
                    for (int k = 0; k < 4; ++k) {
                        const int nx = x + dx[k], ny = y + dy[k];
                        if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height)
                            continue;
                        const size_t i = size_t(ny) * size_t(m_width) + size_t(nx);
                        if (id[i] == 0 && at(nx, ny) == label) {
                            id[i] = next;
                            queue.emplace_back(nx, ny);
                        }
                    }
                }
            }
        return id;
    }

private:
    // The declaration order matters: members are initialised in this order, and the label vector
    // takes its size from the width and height before it.
    double m_west, m_north, m_cell;
    int m_width, m_height;
    std::vector<int> m_labels;
};

// --- Mapping ----------------------------------------------------------------------------

// Pixel = (ax lon + bx, ay lat + by).
struct AxisMap
{
    // ay is negative because latitude grows northwards while pixel rows grow downwards. Neither ax
    // nor ay may be zero, since unmap divides by them.
    double ax = 1, bx = 0, ay = -1, by = 0;
    QPointF map(QPointF g) const { return {ax * g.x() + bx, ay * g.y() + by}; }
    QPointF unmap(QPointF p) const { return {(p.x() - bx) / ax, (p.y() - by) / ay}; }
};

// Least squares of each axis on its own.
AxisMap FitAxes(const std::vector<std::pair<QPointF, QPointF>> &geoToPixel)
{
    // The usual sums of a straight-line fit, p = a g + b. The points 0 to 10 and 2 to 14 give a =
    // (2*28 - 2*24) / (2*4 - 2*2) = 2 and b = (24 - 2*2) / 2 = 10. At least two different values
    // are needed on each axis, otherwise the divisor is zero.
    const auto fit = [&](auto pick, double *a, double *b) {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto &[g, p] : geoToPixel) {
            const auto [x, y] = pick(g, p);
            n += 1;
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        *a = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        *b = (sy - *a * sx) / n;
    };
    AxisMap m;
    fit([](QPointF g, QPointF p) { return std::pair(g.x(), p.x()); }, &m.ax, &m.bx);
    fit([](QPointF g, QPointF p) { return std::pair(g.y(), p.y()); }, &m.ay, &m.by);
    return m;
}

// A thin-plate spline through control points: from a pixel of the picture
// to the place of the base map that it shows.
class ThinPlate
{
public:
    // Builds one linear system for n kernel weights plus a constant, an x and a y term. The last
    // three rows, whose right side stays zero, make the weights sum to zero and cancel their
    // linear moments, so far from the points the affine part leads. Picture x and y are solved
    // separately with the same matrix.
    explicit ThinPlate(const std::vector<std::pair<QPointF, QPointF>> &from_to)
    {
        const size_t n = from_to.size();
        m_points.reserve(n);
        for (const auto &ft : from_to)
            m_points.push_back(ft.first);
        const size_t m = n + 3;
        std::vector<double> a(m * m, 0), bx(m, 0), by(m, 0);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j)
                a[i * m + j] = Kernel(m_points[i], m_points[j]);
            const double row[3] = {1, m_points[i].x(), m_points[i].y()};
            for (size_t k = 0; k < 3; ++k) {
                a[i * m + n + k] = row[k];
                a[(n + k) * m + i] = row[k];
            }
            bx[i] = from_to[i].second.x();
            by[i] = from_to[i].second.y();
        }
        // Solve works on its own copies, so the second call still gets the matrix as it was built.
        m_wx = Solve(a, bx, m);
        m_wy = Solve(a, by, m);
    }

    QPointF map(QPointF p) const
    {
        const size_t n = m_points.size();
        // The first n weights belong to the control points, followed by the constant, x and y
        // terms. On a control point the sum gives back that point's target up to rounding, and
        // PlaceSeeds and LabelOf depend on that.
        double x = m_wx[n] + m_wx[n + 1] * p.x() + m_wx[n + 2] * p.y();
        double y = m_wy[n] + m_wy[n + 1] * p.x() + m_wy[n + 2] * p.y();
        for (size_t i = 0; i < n; ++i) {
            const double u = Kernel(p, m_points[i]);
            x += m_wx[i] * u;
            y += m_wy[i] * u;
        }
        return {x, y};
    }

private:
    static double Kernel(QPointF a, QPointF b)
    {
        const double r2 = (a.x() - b.x()) * (a.x() - b.x()) + (a.y() - b.y()) * (a.y() - b.y());
        // At distance zero the logarithm is infinite and the product would be NaN; the kernel's
        // limit there is 0.
        return r2 > 0 ? r2 * std::log(r2) : 0;
    }
    static std::vector<double> Solve(std::vector<double> a, std::vector<double> b, size_t m)
    {
        for (size_t col = 0; col < m; ++col) {
            // Rows must be swapped here: the kernel of a point with itself is 0, so the matrix
            // starts with zeros on its diagonal and cannot be divided by them.
            size_t pivot = col;
            for (size_t r = col + 1; r < m; ++r)
                if (std::abs(a[r * m + col]) > std::abs(a[pivot * m + col]))
                    pivot = r;
            for (size_t k = 0; k < m; ++k)
                std::swap(a[col * m + k], a[pivot * m + k]);
            std::swap(b[col], b[pivot]);
            const double d = a[col * m + col];
            // No usable pivot is left in this column, as happens when two control points coincide.
            // The column is passed over and its unknown becomes 0 below, rather than dividing by
            // almost nothing.
            if (std::abs(d) < 1e-12)
                continue;
            // The column is cleared above the pivot as well as below it, so the result can be read
            // straight off the diagonal without back substitution.
            for (size_t r = 0; r < m; ++r) {
                if (r == col)
                    continue;
                const double f = a[r * m + col] / d;
                if (f == 0)
                    continue;
                for (size_t k = col; k < m; ++k)
                    a[r * m + k] -= f * a[col * m + k];
                b[r] -= f * b[col];
            }
        }
        std::vector<double> x(m, 0);
        for (size_t i = 0; i < m; ++i)
            x[i] = std::abs(a[i * m + i]) < 1e-12 ? 0 : b[i] / a[i * m + i];
        return x;
    }

    std::vector<QPointF> m_points;
    std::vector<double> m_wx, m_wy;
};

// One part of a map: a grid of labels, its base mapping and its seeds.
struct MapPart
{
    // The grid is borrowed and must outlive the part. The warp stays empty until PlaceSeeds fills
    // it, so LabelOf may be called only after that.
    const LabelGrid *grid = nullptr;
    AxisMap base;
    std::optional<ThinPlate> warp;
};

struct PartSeed
{
    // The place in the finished picture that must end up on one of these labels.
    QPoint pixel;
    QList<int> labels; // the labels its area may have
};

// Finds, near where the base map puts each seed, a pixel of its labels
// inside an area no earlier seed took, judged on the base map at the
// picture's own scale (where narrow straits close); the warp then brings
// that pixel under the seed. `fixed` are pixels that stay where the base
// map has them.
void PlaceSeeds(MapPart &part, const std::vector<PartSeed> &seeds, QSize size,
                const std::vector<QPoint> &fixed)
{
    const LabelGrid &g = *part.grid;
    // Pixels beyond each side of the picture that are searched too, so that a seed near an edge
    // can still find land which the base map puts just outside.
    constexpr int margin = 40;
    const int w = size.width() + 2 * margin;
    const int h = size.height() + 2 * margin;
    std::vector<int> label(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Raster position (0, 0) is picture pixel (-40, -40), hence the margin is taken off
            // before the point goes back to longitude and latitude.
            const QPointF geo = part.base.unmap(QPointF(x - margin, y - margin));
            label[size_t(y) * w + x] = g.labelAt(geo.x(), geo.y());
        }
    // Numbers the connected areas of equal label from 1, with 0 left for sea. Two islands of one
    // state have the same label but different numbers, which is what lets two seeds be kept apart.
    std::vector<int> component(label.size(), 0);
    int next = 0;
    for (int start = 0; start < int(label.size()); ++start) {
        if (label[size_t(start)] == 0 || component[size_t(start)] != 0)
            continue;
        ++next;
        std::deque<int> queue{start};
        component[size_t(start)] = next;
        while (!queue.empty()) {
            const int i = queue.front();
            queue.pop_front();
            const int x = i % w, y = i / w;
            for (const QPoint n :
                 {QPoint(x + 1, y), QPoint(x - 1, y), QPoint(x, y + 1), QPoint(x, y - 1)}) {
                if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h)
                    continue;
                const int k = n.y() * w + n.x();
                if (component[size_t(k)] == 0 && label[size_t(k)] == label[size_t(i)]) {
                    component[size_t(k)] = next;
                    queue.push_back(k);
                }
            }
        }
    }
    const auto at = [&](int x, int y) { return size_t(y + margin) * w + size_t(x + margin); };
    // Must be asked before `at`, which does no range check of its own.
    const auto inside = [&](int x, int y) {
        return x >= -margin && y >= -margin && x < size.width() + margin &&
               y < size.height() + margin;
    };
    // True when the pixel and its eight neighbours all lie in the same area. Such a pixel keeps
    // clear of the rim, where a border or a small bend of the warp could take the seed off its
    // land.
    const auto deep = [&](int x, int y, int comp) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!inside(x + dx, y + dy) || component[at(x + dx, y + dy)] != comp)
                    return false;
        return true;
    };
    std::vector<std::pair<QPointF, QPointF>> controls;
    QList<int> used;
    for (const PartSeed &s : seeds) {
        std::optional<QPoint> best, fallback;
        // Searches square rings outwards from the seed, so the first hit is nearest by the larger
        // of the x and y offsets. Ring 0 is the seed's own pixel, ring 1 its eight neighbours, and
        // ring 30 is the last.
        for (int ring = 0; ring <= 30 && !best; ++ring)
            for (int dy = -ring; dy <= ring && !best; ++dy)
                for (int dx = -ring; dx <= ring; ++dx) {
                    // Skips the inside of the square, which the smaller rings have already tried.
                    if (std::max(std::abs(dx), std::abs(dy)) != ring)
                        continue;
                    const int x = s.pixel.x() + dx, y = s.pixel.y() + dy;
                    if (!inside(x, y))
                        continue;
                    const int comp = component[at(x, y)];
                    if (!s.labels.contains(label[at(x, y)]) || used.contains(comp))
                        continue;
                    // Kept for areas too thin to have a deep pixel within reach, such as a strip
                    // two pixels wide. It is used only when no ring gives a better one.
                    if (!fallback)
                        fallback = QPoint(x, y);
                    if (deep(x, y, comp)) {
                        best = QPoint(x, y);
                        break;
                    }
                }
        const std::optional<QPoint> pixel = best ? best : fallback;
        // A seed without land in reach gets no control point; its place then follows the bend made
        // by the others.
        if (!pixel)
            continue;
        // The area is taken from now on, so the order of the seeds decides who gets it when two of
        // them want the same one.
        used << component[at(pixel->x(), pixel->y())];
        controls.emplace_back(QPointF(s.pixel), QPointF(*pixel));
    }
    for (const QPoint &p : fixed)
        controls.emplace_back(QPointF(p), QPointF(p));
    // The control points run from picture to base map, the direction in which LabelOf asks. Every
    // picture pixel can so look up its own source, and the bending leaves no holes.
    part.warp.emplace(controls);
}

// Goes backwards from a picture pixel through the warp to the base map, then to longitude and
// latitude, and last to the grid. Places outside the grid come out as 0.
int LabelOf(const MapPart &part, int x, int y)
{
    // On the base map's own pixels: a seed then shows exactly the pixel its
    // area was judged by.
    const QPointF q = part.warp->map(QPointF(x, y));
    const QPointF g = part.base.unmap(QPointF(std::round(q.x()), std::round(q.y())));
    return part.grid->labelAt(g.x(), g.y());
}

// Black areas bounded by white, the sea in its colour; seed pixels stay black.
// Islands too small to matter and without a point of their own would stay
// black whatever the award: they are left out.
std::vector<int> WithoutSmallIslands(std::vector<int> labels, int width, int height,
                                     const QList<QPoint> &seeds)
{
    std::vector<bool> seen(labels.size(), false);
    for (int start = 0; start < int(labels.size()); ++start) {
        if (labels[size_t(start)] == 0 || seen[size_t(start)])
            continue;
        // The list is both the result and the queue: the loop below walks it by index while new
        // pixels are added at its end, so its size has to be read again at each step.
        std::vector<int> area{start};
        seen[size_t(start)] = true;
        bool seeded = false;
        for (size_t k = 0; k < area.size(); ++k) {
            const int i = area[k];
            const int x = i % width, y = i / width;
            seeded = seeded || seeds.contains(QPoint(x, y));
            for (const QPoint n :
                 {QPoint(x + 1, y), QPoint(x - 1, y), QPoint(x, y + 1), QPoint(x, y - 1)}) {
                if (n.x() < 0 || n.y() < 0 || n.x() >= width || n.y() >= height)
                    continue;
                const int j = n.y() * width + n.x();
                if (!seen[size_t(j)] && labels[size_t(j)] == labels[size_t(i)]) {
                    seen[size_t(j)] = true;
                    area.push_back(j);
                }
            }
        }
        // An area of 39 pixels without a seed becomes sea, one of 40 stays, and a seeded one stays
        // at any size. The pixels are already marked as seen, so clearing them does not disturb
        // the rest of the scan.
        if (!seeded && area.size() < 40)
            for (int i : area)
                labels[size_t(i)] = 0;
    }
    return labels;
}

// The black area of a pixel, 4-connected.
QList<QPoint> BlackArea(const QImage &image, QPoint start)
{
    QList<QPoint> area;
    // An empty result means that the start lies outside the image or is not black. SeedProblems
    // reads it in just that way. The mask drops the alpha byte, which is 0xFF in a pixel of this
    // format.
    if (!image.rect().contains(start) || (image.pixel(start) & 0xFFFFFF) != 0)
        return area;
    std::vector<bool> seen(size_t(image.width()) * size_t(image.height()), false);
    std::deque<QPoint> queue{start};
    seen[size_t(start.y()) * image.width() + start.x()] = true;
    while (!queue.empty()) {
        const QPoint p = queue.front();
        queue.pop_front();
        area << p;
        for (const QPoint n :
             {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
            if (!image.rect().contains(n) || seen[size_t(n.y()) * image.width() + n.x()] ||
                (image.pixel(n) & 0xFFFFFF) != 0)
                continue;
            seen[size_t(n.y()) * image.width() + n.x()] = true;
            queue.push_back(n);
        }
    }
    return area;
}

// Each black area without a seed (an island) gets its owner's number in
// the blue of an almost black, so the windows fill it with its owner.
void MarkIslands(QImage &image, const std::vector<int> &labels, const QList<QPoint> &seeds,
                 const std::function<int(int)> &ownerOf)
{
    const int width = image.width();
    std::vector<bool> seen(size_t(width) * size_t(image.height()), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x) {
            if (seen[size_t(y) * width + x] || (image.pixel(x, y) & 0xFFFFFF) != 0)
                continue;
            const QList<QPoint> area = BlackArea(image, QPoint(x, y));
            bool seeded = false;
            for (const QPoint &p : area) {
                // Seeded areas stay black, so without this mark every one of their pixels would
                // start the same flood again.
                seen[size_t(p.y()) * width + p.x()] = true;
                seeded = seeded || seeds.contains(p);
            }
            // One pixel can speak for the whole area, because Compose never leaves two touching
            // pixels of different labels both black.
            const int owner = ownerOf(labels[size_t(y) * width + x]);
            // The owner is written into the blue channel, so owner 49 gives the colour (0, 0, 49).
            // Areas whose owner is 0 or above the limit stay pure black, as do those with a seed,
            // which are filled from the seed itself.
            if (seeded || owner <= 0 || owner > IslandOwnerLimit)
                continue;
            for (const QPoint &p : area)
                image.setPixel(p, qRgb(0, 0, owner));
        }
}

// The order of the steps counts. Tiny islands go first so that they get neither border nor halo,
// the borders are settled before any pixel is drawn, and islands are marked last because only then
// are the black areas final.
QImage Compose(const std::vector<int> &allLabels, int width, int height, QRgb sea, QRgb halo,
               const QList<QPoint> &seeds, const std::function<int(int)> &ownerOf)
{
    const std::vector<int> labels = WithoutSmallIslands(allLabels, width, height, seeds);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(sea);
    // Places outside the picture read as 0, so the halo test below needs no edge cases of its own.
    const auto label = [&](int x, int y) {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : labels[size_t(y) * width + x];
    };
    std::vector<bool> white(labels.size(), false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int l = label(x, y);
            if (l == 0)
                continue;
            // Looking only right and down tests each pair of neighbours once and keeps borders one
            // pixel wide. In a row with labels 3 3 5 5 the second pixel turns white and the third
            // stays black. The same rule whitens land whose right or lower neighbour is sea.
            for (const QPoint n : {QPoint(x + 1, y), QPoint(x, y + 1)}) {
                if (n.x() >= width || n.y() >= height || label(n.x(), n.y()) == l)
                    continue;
                // A seed must remain black, so its border moves to the other side: if the second 3
                // in 3 3 5 5 is a seed, the first 5 turns white instead. Towards the sea no white
                // is needed, as the sea's colour already ends the area.
                if (!seeds.contains(QPoint(x, y)))
                    white[size_t(y) * width + x] = true;
                else if (label(n.x(), n.y()) != 0)
                    white[size_t(n.y()) * width + n.x()] = true;
            }
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int l = label(x, y);
            if (l != 0) {
                image.setPixel(x, y,
                               white[size_t(y) * width + x] ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            } else if (halo != sea &&
                       (label(x + 1, y) || label(x - 1, y) || label(x, y + 1) || label(x, y - 1))) {
                image.setPixel(x, y, halo);
            }
        }
    MarkIslands(image, labels, seeds, ownerOf);
    return image;
}

// A seed must stand on black, in an area that holds no seed of another area
// (with `alone`, no other seed at all).
QStringList SeedProblems(const QImage &image, const std::vector<std::pair<QString, QPoint>> &seeds,
                         bool alone)
{
    QStringList out;
    QStringList *problems = &out;
    for (const auto &[code, point] : seeds) {
        const QList<QPoint> area = BlackArea(image, point);
        if (area.isEmpty()) {
            *problems << QStringLiteral("%1 (%2, %3) not on black")
                             .arg(code)
                             .arg(point.x())
                             .arg(point.y());
            continue;
        }
        // Comparing positions leaves out the seed itself. Without `alone`, seeds with the same
        // code may share an area. Since the sharing is found from both sides, one clash gives two
        // messages.
        for (const auto &[other, p] : seeds)
            if (p != point && (alone || other != code) && area.contains(p))
                *problems << QStringLiteral("%1 (%2, %3) shares its area with %4")
                                 .arg(code)
                                 .arg(point.x())
                                 .arg(point.y())
                                 .arg(other);
    }
    return out;
}

void DrawLegendRow(QPainter &p, const QString &text, QPoint square, int textRight)
{
    // A neutral frame: a coloured one tints the small square beside it, so
    // "Not Work" would not read as the grey of the states not worked.
    p.setPen(QColor(96, 96, 96));
    p.setBrush(Qt::NoBrush);
    // `square` is the centre. For (539, 249) the frame runs from 535 to 543 across, and the black
    // fill of 7 by 7 pixels from 536 to 542. The closed grey frame also keeps the fill from
    // joining other black, such as the letters.
    p.drawRect(square.x() - 4, square.y() - 4, 8, 8);
    p.fillRect(square.x() - 3, square.y() - 3, 7, 7, Qt::black);
    p.setPen(Qt::black);
    p.drawText(QRect(0, square.y() - 7, textRight, 14), Qt::AlignRight | Qt::AlignVCenter, text);
}

QFont LegendFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels, not points, keeps the rows in their box whatever the resolution of the
    // device.
    f.setPixelSize(9);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// The order is tied to the legend points: text i stands beside square i.
const QStringList &LegendTexts()
{
    static const QStringList t = {"Not Work", "Worked", "QSL Sent", "Confirmed"};
    return t;
}

// The legend: a white box framed (twice when `doubleFrame`) with the four
// mark rows, their squares at `squares`, their texts ending at `textRight`.
void DrawLegend(QImage &image, const QRect &box, bool doubleFrame,
                const std::vector<QPoint> &squares, int textRight)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.fillRect(box, Qt::white);
    p.setPen(Qt::black);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so both are cut
    // by one to stay in the box. With a box from 470 to 551 the outer frame uses exactly those
    // columns, and the inner one 472 to 549.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (doubleFrame)
        p.drawRect(box.adjusted(2, 2, -3, -3));
    p.setFont(LegendFont());
    for (size_t i = 0; i < 4; ++i)
        DrawLegendRow(p, LegendTexts().at(qsizetype(i)), squares.at(i), textRight);
}

} // namespace

// --- Tables ------------------------------------------------------------------------------

const std::vector<WasState> &WasStates()
{
    // Each entry holds code, x, y and name, with x and y as the seed pixel in the picture. The
    // position in the table matters too: entry i gets label i + 1, and that number is also what
    // MarkIslands writes into the islands. Moving an entry therefore changes the colours of the
    // picture.
    static const std::vector<WasState> states = {
        {"WA", 73, 41, "Washington"},       {"OR", 58, 82, "Oregon"},
        {"CA", 46, 170, "California"},      {"ID", 109, 98, "Idaho"},
        {"NV", 77, 144, "Nevada"},          {"MT", 159, 61, "Montana"},
        {"UT", 130, 154, "Utah"},           {"AZ", 120, 219, "Arizona"},
        {"WY", 173, 115, "Wyoming"},        {"CO", 189, 167, "Colorado"},
        {"NM", 176, 226, "New Mexico"},     {"ND", 239, 61, "North Dakota"},
        {"SD", 239, 102, "South Dakota"},   {"NE", 241, 140, "Nebraska"},
        {"KS", 255, 177, "Kansas"},         {"OK", 266, 221, "Oklahoma"},
        {"TX", 250, 268, "Texas"},          {"MN", 291, 81, "Minnesota"},
        {"IA", 305, 135, "Iowa"},           {"MO", 315, 178, "Missouri"},
        {"AR", 315, 225, "Arkansas"},       {"LA", 317, 271, "Louisiana"},
        {"WI", 338, 99, "Wisconsin"},       {"IL", 346, 157, "Illinois"},
        {"MS", 346, 253, "Mississippi"},    {"MI", 385, 115, "Michigan"},
        {"IN", 378, 155, "Indiana"},        {"KY", 397, 183, "Kentucky"},
        {"AL", 379, 249, "Alabama"},        {"OH", 407, 148, "Ohio"},
        {"GA", 415, 250, "Georgia"},        {"FL", 443, 302, "Florida"},
        {"NY", 480, 96, "New York"},        {"PA", 455, 134, "Pennsylvania"},
        {"WV", 424, 168, "West Virginia"},  {"VA", 460, 175, "Virginia"},
        {"NC", 461, 203, "North Carolina"}, {"SC", 441, 230, "South Carolina"},
        {"MD", 470, 150, "Maryland"},       {"DE", 487, 157, "Delaware"},
        {"NJ", 493, 137, "New Jersey"},     {"ME", 521, 58, "Maine"},
        {"NH", 505, 90, "New Hampshire"},   {"VT", 493, 75, "Vermont"},
        {"MA", 507, 102, "Massachusetts"},  {"CT", 500, 113, "Connecticut"},
        {"RI", 515, 113, "Rhode Island"},   {"TN", 377, 211, "Tennessee"},
        {"AK", 72, 282, "Alaska"},          {"HI", 176, 329, "Hawaii"}};
    return states;
}

const std::vector<MapSeed> &WasSecondPoints()
{
    // Seeds for states that appear as two separate black areas. RenderWasMap reads them after the
    // state's own point, so its first and second seed are always in that order.
    static const std::vector<MapSeed> points = {
        {"AK", 117, 333}, {"MI", 351, 75}, {"MD", 487, 166}, {"HI", 164, 317}};
    return points;
}

const std::vector<QPoint> &WasLegendPoints()
{
    // Centres of the drawn squares, and also the points that WasMapProblems expects to find black.
    static const std::vector<QPoint> points = {{539, 249}, {539, 263}, {539, 278}, {539, 293}};
    return points;
}

QRect WasLegendBox()
{
    return {470, 236, 82, 66};
}

const std::vector<WacContinent> &WacContinents()
{
    // Each seed needs a land area to itself, since WacMapProblems accepts no two in one. The first
    // seed of each continent is the pixel to which RenderWacMap fits the main land mass, and it is
    // also placed before that continent's other seeds.
    static const std::vector<WacContinent> continents = {
        {"NA", {{49, 54}, {78, 23}, {114, 28}, {138, 23}, {116, 112}, {125, 118}, {101, 34}}},
        {"SA", {{118, 166}}},
        {"EU", {{294, 55}, {271, 35}, {263, 51}, {272, 52}}},
        {"AF", {{254, 119}, {322, 197}}},
        {"AS", {{385, 76}, {384, 146}, {472, 84}}},
        {"OC",
         {{454, 210},
          {424, 166},
          {441, 159},
          {488, 172},
          {495, 252},
          {525, 255},
          {436, 175},
          {528, 247}}}};
    return continents;
}

const std::vector<QPoint> &WacLegendPoints()
{
    // These are points inside the squares, not their centres: the square drawn around y 201 covers
    // 198 to 204 and so holds 200. A change to the squares in RenderWacMap must keep these four on
    // black.
    static const std::vector<QPoint> points = {{74, 200}, {74, 216}, {74, 230}, {74, 246}};
    return points;
}

QRect WacLegendBox()
{
    return {2, 190, 82, 66};
}

QString ContinentOf(double lon, double lat)
{
    // Expects longitudes from -180 to 180. The tests run in order and the first match wins, so
    // many later ones are only right because earlier ones have taken their exceptions. The empty
    // result stands for the far south, which has no continent here.
    if (lat < -60)
        return {};
    // The Americas, Greenland and the Pacific.
    const bool iceland = lon > -25 && lon < -13 && lat > 63 && lat < 67;
    // Iceland is let through so that it reaches the test for Europe: at -21.9, 64.1 no rule before
    // that one applies.
    if (!iceland && lat > 59 && lon > -75 && lon < -10)
        return QStringLiteral("NA");
    if (lon > 170 && lat > 50 && lat < 56)
        return QStringLiteral("NA"); // the western Aleutians
    if (lon < -168 && lat > 64.2)
        return QStringLiteral("AS"); // Chukotka
    if (lon < -140 && lat < 30)
        return QStringLiteral("OC"); // Hawaii and Polynesia
    if (lon < -30 && !iceland) {
        // The slanting coast is met with two steps. At -80, 8.5 neither condition holds and the
        // answer is NA, while -70, 11 is east of -77.3 and south of 12.6 and gives SA.
        if (lat < 7 || (lon > -77.3 && lat < 12.6))
            return QStringLiteral("SA");
        return QStringLiteral("NA");
    }
    if (lon >= 110 && lat < -10.8)
        return QStringLiteral("OC");
    // The Philippines, Borneo and Indonesia; the Malay peninsula stays in Asia.
    if (lon > 116.5 && lon < 180 && lat < 21)
        return QStringLiteral("OC");
    // A sloping line through the Strait of Malacca, at latitude 5.5 for longitude 98 and 1.2 for
    // longitude 104. A place at 98.7, 3.6 lies below the limit of 5.0 and is OC; one at 101.7, 3.1
    // lies above 2.85 and goes on to AS.
    if (lon > 94.5 && lon < 140 && lat < 7.5 && lat < 5.5 - (lon - 98.0) * 4.3 / 6.0)
        return QStringLiteral("OC");
    if (lon > 104.6 && lon < 140 && lat < 7.5)
        return QStringLiteral("OC");
    if (lon >= 130.8 && lat < 0)
        return QStringLiteral("OC");
    if (lon > 155 && lat < 25)
        return QStringLiteral("OC");
    // Africa: south of the Mediterranean and west of the Red Sea.
    const double northLimit = lon < -5.9   ? 36.5
                              : lon < -5.0 ? 35.95
                              : lon < 11.5 ? 37.6
                              : lon < 27.0 ? 34.0
                              : lon < 32.3 ? 33.0
                                           : 31.35;
    // East of Africa: the Sinai's border, then the Red Sea.
    const double eastLimit =
        lat >= 27.5 ? 34.5 : 32.5 + (29.9 - lat) * (43.4 - 32.5) / (29.9 - 12.6);
    // So far south the Red Sea no longer bounds the continent, so the Horn is taken whole up to 60
    // E. The islands further east have already been given to Oceania or are left for Asia.
    if (lon < 60 && lat < 12.6 && lon > -30)
        return QStringLiteral("AF");
    // The eastern limit follows the Red Sea as a slanted line: at latitude 20 it is 32.5 + 9.9 *
    // 10.9 / 17.3, about 38.7. Land at 37.2, 19.6 is so in Africa, while 39.2, 21.5 is beyond its
    // limit of 37.8 and ends up in Asia.
    if (lat < northLimit && lon < eastLimit)
        return QStringLiteral("AF");
    // Europe against Asia: Anatolia, the Caucasus, the Urals.
    const bool anatolia = lon > 26.5 && lon < 45 && lat < 42.2 && !(lon < 29.1 && lat > 40.6);
    // South of the Greater Caucasus' crest, where Russia ends: north of it
    // Sochi, Dagestan and the republics between are Europe.
    static const QPointF crest[] = {{37.0, 43.38},  {40.0, 43.38},  {41.85, 43.25}, {42.5, 43.2},
                                    {43.75, 42.7},  {44.6, 42.7},   {45.3, 42.55},  {46.4, 41.9},
                                    {47.86, 41.22}, {48.58, 41.84}, {50.0, 41.84}};
    // Interpolates the latitude of the crest between two listed points, which must stay sorted by
    // longitude. At 43.125, halfway from 42.5 to 43.75, it gives 42.95, halfway from 43.2 to 42.7.
    const auto crestAt = [](double x) {
        for (size_t i = 1; i < std::size(crest); ++i)
            if (x <= crest[i].x())
                return crest[i - 1].y() + (x - crest[i - 1].x()) *
                                              (crest[i].y() - crest[i - 1].y()) /
                                              (crest[i].x() - crest[i - 1].x());
        return crest[std::size(crest) - 1].y();
    };
    const bool caucasus = lon > 37 && lon <= 50 && lat < crestAt(lon);
    // The Urals are taken as the meridian of 60 E, and the land east of 50 E and south of 50 N is
    // left to Asia.
    if (lon < 60 && lat >= 35 && !anatolia && !caucasus && !(lon > 50 && lat < 50))
        return QStringLiteral("EU");
    // In the far north Europe reaches on to 70 E, which the meridian above would cut off.
    if (lon < 70 && lat > 66 && lon > 40)
        return QStringLiteral("EU");
    return QStringLiteral("AS");
}

bool ReadStatePolygons(const QString &path, std::vector<StatePolygon> *out, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = path + QStringLiteral(" cannot be read");
        return false;
    }
    // Collected aside and handed over only at the end, so a failed read leaves the caller's list
    // as it was.
    std::vector<StatePolygon> polygons;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A polygon needs its code and at least three points; shorter lines, blank ones included,
        // are passed over without an error.
        if (parts.size() < 4)
            continue;
        StatePolygon p;
        p.code = parts.first();
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QStringList xy = parts.at(i).split(QLatin1Char(','));
            bool okX = false, okY = false;
            const double x = xy.value(0).toDouble(&okX);
            const double y = xy.value(1).toDouble(&okY);
            // A missing half of the pair reads as an empty string, which does not convert, so "12"
            // is refused just like "12,x" or "1,2,3". A single bad point fails the whole file.
            if (xy.size() != 2 || !okX || !okY) {
                if (error)
                    *error = path + QStringLiteral(": unreadable point ") + parts.at(i);
                return false;
            }
            p.points.emplace_back(x, y);
        }
        polygons.push_back(std::move(p));
    }
    *out = std::move(polygons);
    return true;
}

// --- WAS -----------------------------------------------------------------------------

QStringList WasMapProblems(const QImage &image)
{
    // The second points carry their state's code and the legend points share one, so SeedProblems
    // reports only clashes between different names.
    std::vector<std::pair<QString, QPoint>> named;
    for (const WasState &s : WasStates())
        named.emplace_back(QLatin1String(s.code), QPoint(s.x, s.y));
    for (const MapSeed &s : WasSecondPoints())
        named.emplace_back(QLatin1String(s.code), QPoint(s.x, s.y));
    for (const QPoint &l : WasLegendPoints())
        named.emplace_back(QStringLiteral("legend"), l);
    // The seed positions mean something only at this size, so a picture of another size gets this
    // one message and no test of its seeds.
    if (image.size() != QSize(WasMapWidth, WasMapHeight))
        return {QStringLiteral("the WAS map is not 554 x 360")};
    return SeedProblems(image, named, false);
}

QStringList WacMapProblems(const QImage &image)
{
    std::vector<std::pair<QString, QPoint>> named;
    for (const WacContinent &w : WacContinents())
        for (const QPoint &s : w.seeds)
            named.emplace_back(QLatin1String(w.code), s);
    for (const QPoint &l : WacLegendPoints())
        named.emplace_back(QStringLiteral("legend"), l);
    if (image.size() != QSize(WacMapWidth, WacMapHeight))
        return {QStringLiteral("the WAC map is not 536 x 273")};
    // Here even two seeds of one continent may not share an area, unlike on the WAS map.
    return SeedProblems(image, named, true);
}

QImage RenderWasMap(const std::vector<StatePolygon> &states, QStringList *problems)
{
    // Labels: the states in table order from 1, then the second areas.
    QHash<QString, int> labelOf;
    // Numbering starts at 1 because 0 means sea. A code that is not in the table later reads as 0
    // and is painted as no land at all.
    for (size_t i = 0; i < WasStates().size(); ++i)
        labelOf.insert(QLatin1String(WasStates()[i].code), int(i) + 1);
    // With 50 states in the table the extra areas are 51, 52 and 53. They need numbers of their
    // own so that each gets a border and its own seed; stateOf turns them back into states at the
    // end.
    const int panhandle = int(WasStates().size()) + 1;
    const int upperPeninsula = panhandle + 1;
    const int easternShore = upperPeninsula + 1;
    std::vector<std::pair<int, QPolygonF>> lower48, alaska, hawaii;
    for (const StatePolygon &s : states) {
        QPolygonF polygon;
        for (QPointF p : s.points) {
            // 172.5 E becomes -187.5, which joins the islands to the rest of the state and fits
            // the grid that starts at -190.
            if (s.code == QLatin1String("AK") && p.x() > 0)
                p.rx() -= 360; // the Aleutians beyond the date line
            polygon << p;
        }
        if (s.code == QLatin1String("AK")) {
            // East of 141 W lies the panhandle: an area of its own.
            const QPolygonF split(QRectF(-141.0, 0, 41, 90));
            alaska.emplace_back(labelOf.value(s.code), polygon.subtracted(split));
            alaska.emplace_back(panhandle, polygon.intersected(split));
        } else if (s.code == QLatin1String("HI")) {
            hawaii.emplace_back(labelOf.value(s.code), polygon);
        } else if (s.code == QLatin1String("MI")) {
            // The upper peninsula, north of the Straits of Mackinac.
            const QPolygonF north(QRectF(-100, 45.83, 30, 10));
            lower48.emplace_back(labelOf.value(s.code), polygon.subtracted(north));
            lower48.emplace_back(upperPeninsula, polygon.intersected(north));
        } else if (s.code == QLatin1String("MD")) {
            // The Eastern Shore, east of the Chesapeake Bay.
            const QPolygonF east(QRectF(-76.05, 30, 10, 9.72));
            lower48.emplace_back(labelOf.value(s.code), polygon.subtracted(east));
            lower48.emplace_back(easternShore, polygon.intersected(east));
        } else {
            // DC is drawn as part of Maryland, whose contacts it does not change.
            lower48.emplace_back(
                labelOf.value(s.code == QLatin1String("DC") ? QStringLiteral("MD") : s.code),
                polygon);
        }
    }
    LabelGrid grid48(-125.5, 49.5, -66.5, 24.3, 0.03);
    grid48.paint(lower48);
    LabelGrid gridAk(-190, 72, -129, 50.5, 0.05);
    gridAk.paint(alaska);
    LabelGrid gridHi(-161, 22.5, -154.5, 18.5, 0.01);
    gridHi.paint(hawaii);

    // Gives the state's own point first and its second point after it; the insets below index the
    // result in that order.
    const auto seedsOf = [](const char *code) {
        std::vector<QPoint> out;
        for (const WasState &s : WasStates())
            if (qstrcmp(s.code, code) == 0)
                out.emplace_back(s.x, s.y);
        for (const MapSeed &s : WasSecondPoints())
            if (qstrcmp(s.code, code) == 0)
                out.emplace_back(s.x, s.y);
        return out;
    };

    // The lower 48: the base from the states' middles, then the warp.
    MapPart part48;
    part48.grid = &grid48;
    {
        std::vector<std::pair<QPointF, QPointF>> pairs;
        for (const WasState &s : WasStates()) {
            const int label = labelOf.value(QLatin1String(s.code));
            double sx = 0, sy = 0, n = 0;
            // Every third cell each way, a ninth of the total, is enough for a mean position.
            for (int r = 0; r < grid48.height(); r += 3)
                for (int c = 0; c < grid48.width(); c += 3)
                    if (grid48.at(c, r) == label) {
                        const QPointF g = grid48.geo(c, r);
                        sx += g.x();
                        sy += g.y();
                        n += 1;
                    }
            // Alaska and Hawaii have no cells on this grid, and neither has a state without a
            // polygon. They are left out of the fit, which also avoids a division by zero.
            if (n > 0)
                pairs.emplace_back(QPointF(sx / n, sy / n), QPointF(s.x, s.y));
        }
        part48.base = FitAxes(pairs);
    }
    std::vector<PartSeed> seeds48;
    for (const WasState &s : WasStates()) {
        if (qstrcmp(s.code, "AK") == 0 || qstrcmp(s.code, "HI") == 0)
            continue;
        seeds48.push_back({QPoint(s.x, s.y), {labelOf.value(QLatin1String(s.code))}});
    }
    for (const MapSeed &s : WasSecondPoints())
        if (qstrcmp(s.code, "MI") == 0)
            seeds48.push_back({QPoint(s.x, s.y), {upperPeninsula}});
        else if (qstrcmp(s.code, "MD") == 0)
            seeds48.push_back({QPoint(s.x, s.y), {easternShore}});
    // The spline runs freely beyond its outermost points, so the corners and three edge middles
    // are pinned to keep the rim close to the base map.
    PlaceSeeds(part48, seeds48, QSize(WasMapWidth, WasMapHeight),
               {{0, 0}, {553, 0}, {0, 359}, {553, 359}, {276, 0}, {553, 180}, {276, 359}});

    // The insets have fixed axes (ax, bx, ay, by).
    MapPart partAk{&gridAk, {2.6, 72 + 152 * 2.6, -5.2, 282 + 64.2 * 5.2}, std::nullopt};
    const std::vector<QPoint> akSeeds = seedsOf("AK");
    PlaceSeeds(partAk,
               {{akSeeds[0], {labelOf.value(QStringLiteral("AK"))}}, {akSeeds[1], {panhandle}}},
               QSize(WasMapWidth, WasMapHeight), {{0, 240}, {150, 240}, {0, 359}, {150, 359}});

    // Built the same way: -155.5, 19.6 falls on the seed at 176, 329, at 11 pixels a degree on
    // both axes.
    MapPart partHi{&gridHi, {11, 176 + 155.5 * 11, -11, 329 + 19.6 * 11}, std::nullopt};
    const std::vector<QPoint> hiSeeds = seedsOf("HI");
    const int hiLabel = labelOf.value(QStringLiteral("HI"));
    // Both seeds ask for the same label, and PlaceSeeds gives them two different islands because
    // the first one's area is already taken.
    PlaceSeeds(partHi, {{hiSeeds[0], {hiLabel}}, {hiSeeds[1], {hiLabel}}},
               QSize(WasMapWidth, WasMapHeight), {{120, 290}, {240, 290}, {120, 359}, {240, 359}});

    std::vector<int> labels(size_t(WasMapWidth) * WasMapHeight, 0);
    for (int y = 0; y < WasMapHeight; ++y)
        for (int x = 0; x < WasMapWidth; ++x) {
            int l = 0;
            // The insets overlap, so the order decides: Alaska first, Hawaii where Alaska has no
            // land, and the lower 48 last. The lower left corner is closed to the lower 48 even
            // where both insets show sea, or the south-west would show through between the
            // islands.
            if (x < 150 && y >= 240)
                l = LabelOf(partAk, x, y);
            if (l == 0 && x >= 110 && x < 240 && y >= 285)
                l = LabelOf(partHi, x, y);
            if (l == 0 && !(x < 240 && y >= 250))
                l = LabelOf(part48, x, y);
            labels[size_t(y) * WasMapWidth + x] = l;
        }
    // The legend box keeps its corner of the map.
    const QRect legend = WasLegendBox();
    // Two clear pixels are kept around the box, because land touching its black frame would join
    // the frame into one black area. The right side ends at the last column of the picture.
    for (int y = legend.top() - 2; y <= legend.bottom() + 2; ++y)
        for (int x = legend.left() - 2; x <= std::min(legend.right() + 2, WasMapWidth - 1); ++x)
            labels[size_t(y) * WasMapWidth + x] = 0;

    QList<QPoint> seedPixels;
    for (const WasState &s : WasStates())
        seedPixels << QPoint(s.x, s.y);
    for (const MapSeed &s : WasSecondPoints())
        seedPixels << QPoint(s.x, s.y);
    // The second areas belong to their states.
    const auto stateOf = [&](int label) {
        if (label == panhandle)
            return labelOf.value(QStringLiteral("AK"));
        if (label == upperPeninsula)
            return labelOf.value(QStringLiteral("MI"));
        if (label == easternShore)
            return labelOf.value(QStringLiteral("MD"));
        return label;
    };
    QImage image = Compose(labels, WasMapWidth, WasMapHeight, qRgb(184, 221, 254),
                           qRgb(214, 236, 254), seedPixels, stateOf);
    DrawLegend(image, legend, true, WasLegendPoints(), 530);
    // The test comes after the legend because it also looks for the legend's black squares.
    // Findings are added to what the list already holds, and a null pointer skips the test.
    if (problems)
        *problems << WasMapProblems(image);
    return image;
}

// --- WAC ------------------------------------------------------------------------------------

QImage RenderWacMap(const LandMask &mask, QStringList *problems)
{
    // A continent's label is its place in this list plus one, so EU is 3. MarkIslands writes that
    // number into the islands, which makes the order part of the picture.
    static const QStringList codes = {"NA", "SA", "EU", "AF", "AS", "OC"};
    // The map runs from 150 W eastward past the date line.
    LabelGrid grid(-150, 86, 210, -62, 0.2);
    for (int r = 0; r < grid.height(); ++r)
        for (int c = 0; c < grid.width(); ++c) {
            const QPointF g = grid.geo(c, r);
            // Grid columns past the date line go back to the usual range, so 190 becomes -170, the
            // range ContinentOf is written for.
            const double lon = g.x() > 180 ? g.x() - 360 : g.x();
            if (!mask.isLand(lon, g.y()))
                continue;
            const QString continent = ContinentOf(lon, g.y());
            // 7 rather than 0 keeps this land drawn as land although no continent owns it.
            grid.at(c, r) = continent.isEmpty() ? 7 : int(codes.indexOf(continent)) + 1;
        }
    MapPart part;
    part.grid = &grid;
    // The main land masses fix the base map.
    const std::vector<std::pair<QPointF, QPointF>> mains = {
        {{-100, 56}, {49, 54}}, {{-60, -10}, {118, 166}}, {{22, 50}, {294, 55}},
        {{18, 8}, {254, 119}},  {{95, 45}, {385, 76}},    {{134, -25}, {454, 210}}};
    // The pairs tie a rough middle of each continent to its first seed. Six points fix only scale
    // and offset; PlaceSeeds does the exact placing.
    part.base = FitAxes(mains);
    std::vector<PartSeed> seeds;
    QList<QPoint> seedPixels;
    for (const WacContinent &w : WacContinents())
        for (const QPoint &s : w.seeds) {
            seeds.push_back({s, {int(codes.indexOf(QLatin1String(w.code))) + 1}});
            seedPixels << s;
        }
    PlaceSeeds(
        part, seeds, QSize(WacMapWidth, WacMapHeight),
        {{0, 0}, {535, 0}, {0, 272}, {535, 272}, {268, 0}, {268, 272}, {0, 136}, {535, 136}});
    std::vector<int> labels(size_t(WacMapWidth) * WacMapHeight, 0);
    const QRect legend = WacLegendBox();
    // Pixels under the legend and two around it keep label 0, so no land can touch the box.
    for (int y = 0; y < WacMapHeight; ++y)
        for (int x = 0; x < WacMapWidth; ++x)
            if (!legend.adjusted(-2, -2, 2, 2).contains(x, y))
                labels[size_t(y) * WacMapWidth + x] = LabelOf(part, x, y);
    // Labels are the continents from 1 in table order; 7, Antarctica, has none.
    const auto continentOf = [](int label) { return label <= 6 ? label : 0; };
    // Sea and halo have the same colour, which leaves the coast without a halo on this map.
    QImage image = Compose(labels, WacMapWidth, WacMapHeight, qRgb(192, 224, 255),
                           qRgb(192, 224, 255), seedPixels, continentOf);
    // The squares cover y 198-204, 213-219, 228-234 and 243-249.
    DrawLegend(image, legend, false, {{74, 201}, {74, 216}, {74, 231}, {74, 246}}, 66);
    if (problems)
        *problems << WacMapProblems(image);
    return image;
}

} // namespace velorin::data
