#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

namespace velorin::awards {

// An award map ready to fill: its picture with every island pure black, and
// the seed points of each area with one more point for each of its islands.
struct MapAreas
{
    QImage picture;
    std::vector<std::vector<QPoint>> seeds;
};

// The areas of an award map picture. An island (a black area no seed lies
// in) drawn in qRgb(0, 0, n) belongs to area n - 1; a pure black one to the
// seeded area nearest to it. Black inside `legend` (its squares, texts and
// frame) belongs to no award area.
MapAreas FindMapAreas(const QImage &picture, const std::vector<std::vector<QPoint>> &seeds,
                      const QRect &legend);

} // namespace velorin::awards
