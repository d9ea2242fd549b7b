/*
 * Turns an award map picture and its seed points into areas that can be filled from points alone.
 * It numbers the connected black patches, gives them owners from the legend, the seeds and the
 * islands' colours, then lets the seeded patches spread outward to claim the rest. The patch
 * numbers index firstPixel, owner and given alike, so these three must stay in step. The island
 * marks live in the pixel colours until the last loop blackens them, so that loop has to come
 * last.
 */
#include "main/awards/mapregions.h"

#include "data/awardmaps.h"

#include <deque>

namespace velorin::awards {

MapAreas FindMapAreas(const QImage &picture, const std::vector<std::vector<QPoint>> &seeds,
                      const QRect &legend)
{
    // `out` and `image` refer into this result, so what is appended or painted below is returned.
    // A picture without pixels comes back with the seeds as given.
    MapAreas result{picture.convertToFormat(QImage::Format_RGB32), seeds};
    std::vector<std::vector<QPoint>> &out = result.seeds;
    QImage &image = result.picture;
    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0)
        return result;
    // Pure black, or an island's almost black.
    const auto islandOwner = [&](int x, int y) {
        // The mask drops the alpha byte, so pure black gives 0 and, within the limit, qRgb(0, 0,
        // 3) gives 3.
        const QRgb c = image.pixel(x, y) & 0xFFFFFF;
        return c <= QRgb(data::IslandOwnerLimit) ? int(c) : -1;
    };
    const auto black = [&](int x, int y) { return islandOwner(x, y) >= 0; };
    const auto at = [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    constexpr int None = -1;
    constexpr int Ignored = -2;

    // The black areas, numbered.
    std::vector<int> component(size_t(w) * size_t(h), None);
    std::vector<QPoint> firstPixel;
    constexpr int dx[] = {1, -1, 0, 0};
    constexpr int dy[] = {0, 0, 1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (component[at(x, y)] != None || !black(x, y))
                continue;
            const int id = int(firstPixel.size());
            firstPixel.emplace_back(x, y);
            std::deque<QPoint> queue{QPoint(x, y)};
            component[at(x, y)] = id;
            while (!queue.empty()) {
                const QPoint p = queue.front();
                queue.pop_front();
                for (int d = 0; d < 4; ++d) {
                    const int nx = p.x() + dx[d], ny = p.y() + dy[d];
                    // A patch grows over pixels of one colour value: an island marked 3 that
                    // touches pure black land stays a patch of its own and keeps its mark.
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || component[at(nx, ny)] != None ||
                        islandOwner(nx, ny) != islandOwner(x, y))
                        continue;
                    component[at(nx, ny)] = id;
                    queue.emplace_back(nx, ny);
                }
            }
        }

    // Which area each black area belongs to, from the seeds.
    std::vector<int> owner(firstPixel.size(), None);
    const QRect bounds(0, 0, w, h);
    // The first pixel in scan order decides for the whole patch. Seeds are applied after this, so
    // a seed lying in such a patch still gives it to an area.
    for (size_t c = 0; c < firstPixel.size(); ++c)
        if (legend.contains(firstPixel[c]))
            owner[c] = Ignored;
    for (size_t area = 0; area < seeds.size(); ++area)
        for (const QPoint &p : seeds[area])
            if (bounds.contains(p) && component[at(p.x(), p.y())] >= 0)
                owner[size_t(component[at(p.x(), p.y())])] = int(area);
    std::vector<bool> given(firstPixel.size(), false);
    for (size_t c = 0; c < firstPixel.size(); ++c) {
        const int marked = islandOwner(firstPixel[c].x(), firstPixel[c].y());
        // A mark of 3 adds the island to out[2]. Marks beyond the number of areas are left, like
        // pure black, to the spreading below.
        if (owner[c] == None && marked > 0 && size_t(marked) <= seeds.size()) {
            given[c] = true;
            out[size_t(marked - 1)].push_back(firstPixel[c]);
        }
    }

    // Spread every seeded area outward, a pixel a step, over the whole
    // picture: an unseeded area goes to the one that reaches it first.
    std::vector<int> reached(size_t(w) * size_t(h), None);
    std::deque<QPoint> queue;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = component[at(x, y)];
            if (c >= 0 && owner[size_t(c)] >= 0) {
                reached[at(x, y)] = owner[size_t(c)];
                queue.emplace_back(x, y);
            }
        }
    while (!queue.empty()) {
        const QPoint p = queue.front();
        queue.pop_front();
        const int area = reached[at(p.x(), p.y())];
        for (int d = 0; d < 4; ++d) {
            const int nx = p.x() + dx[d], ny = p.y() + dy[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || reached[at(nx, ny)] != None)
                continue;
            reached[at(nx, ny)] = area;
            const int c = component[at(nx, ny)];
            // The first pixel reached decides for the whole patch, and `given` keeps its other
            // pixels from adding a second seed. Legend patches hold Ignored, not None, so the
            // spread crosses them without adding them.
            if (c >= 0 && owner[size_t(c)] == None && !given[size_t(c)]) {
                given[size_t(c)] = true;
                out[size_t(area)].push_back(firstPixel[size_t(c)]);
            }
            queue.emplace_back(nx, ny);
        }
    }
    // The fill takes pure black only.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (islandOwner(x, y) > 0)
                image.setPixel(x, y, qRgb(0, 0, 0));
    return result;
}

} // namespace velorin::awards
