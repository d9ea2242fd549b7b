#pragma once

#include "data/coastline.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <vector>

namespace velorin::data {

// Land and sea of the whole world on a grid of longitude and latitude. The
// shore lines are drawn into it and cut it into areas; the file keeps land on
// one side of every shore line, so each area is sea or land by the side of
// the lines around it that it lies on (a sea whose strait the coarse lines
// close stays sea). Lakes are not drawn and count as land.
class LandMask
{
public:
    static LandMask FromShores(const Coastlines &coast, int cellsPerDegree);
    // Any longitude (wrapped); latitudes beyond the poles are clamped.
    bool isLand(double lon, double lat) const;
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int column(double lon) const;
    int row(double lat) const;
    size_t index(int column, int row) const
    {
        return size_t(row) * size_t(m_width) + size_t(column);
    }
    void drawLine(int c0, int r0, int c1, int r1);
    int labelAreas();
    void classifyAreas(const Coastlines &coast, int areaCount);

    int m_perDegree = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::int32_t> m_area;      // 0 on a shore line, else the area's number
    std::vector<std::uint8_t> m_areaIsSea; // by area number
};

// The oval (Mollweide) projection stretched over a picture of `size`, centred
// on Greenwich, one pixel of margin all round.
QPointF OvalProject(double lon, double lat, QSize size);
// False for a point outside the oval.
bool OvalUnproject(QPointF point, QSize size, double *lon, double *lat);

struct WorldMapStyle
{
    QColor sea = QColor(198, 226, 247);  // pale blue
    QColor land = QColor(240, 228, 196); // beige
    QColor grid = QColor(150, 150, 150); // grey
    QColor outside = Qt::transparent;
    int gridDegrees = 30;
};

// The world picture of the award windows: land and sea of `mask` in the oval
// projection with a grid of meridians and parallels.
QImage RenderOvalWorldMap(const LandMask &mask, QSize size, const WorldMapStyle &style = {});

} // namespace velorin::data
