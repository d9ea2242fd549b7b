#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The coastlines of GMT's binned GSHHG files (binned_GSHHS_l.nc). The world
// is cut into square bins; each bin holds line segments whose points are
// stored relative to the bin's south-west corner.

namespace velorin::data {

// Shore levels of the file: 1 land against sea (the Antarctic ice front
// included), 2 lake, 3 island in a lake, 4 pond on such an island, 6 the
// Antarctic grounding line.
enum CoastLevel {
    ShoreLevel = 1,
    LakeLevel = 2,
    IslandInLakeLevel = 3,
    PondLevel = 4,
    AntarcticGroundLevel = 6
};

// One packed value of "Embedded_npts_levels_exit_entry_for_a_segment".
struct CoastSegmentInfo
{
    int points = 0; // bits 9 and up
    int level = 0;  // bits 6 to 8
    int entry = 0;  // bits 3 to 5: the bin side the segment comes in by (4: none)
    int exit = 0;   // bits 0 to 2
};
CoastSegmentInfo DecodeCoastSegmentInfo(std::int32_t packed);

// Degrees of a point: longitude east 0 to 360, latitude -90 to 90.
struct CoastPoint
{
    double lon = 0;
    double lat = 0;
};

// The point (dx, dy) of bin `bin`, both offsets read unsigned in 1/65535 of
// the bin's side. Bins run west to east from 0 degrees, rows north to south.
CoastPoint CoastBinPoint(int bin, int binsAcross, int binMinutes, std::uint16_t dx,
                         std::uint16_t dy);

struct CoastSegment
{
    int level = 0;
    bool antarctic = false; // one of Antarctica's own lines
    std::vector<CoastPoint> points;
};

struct Coastlines
{
    int binMinutes = 0;
    int binsAcross = 0;
    int binsDown = 0;
    std::vector<CoastSegment> segments; // every segment starts a line of its own
    int pointCount() const;
};

// Reads the whole file. False, with `error` set and `out` untouched, when the
// file is missing, not netCDF or its arrays do not agree with each other.
bool ReadCoastlines(const QString &path, Coastlines *out, QString *error);
// The same for the generator `tool`: none, with the reason on stderr, when the
// file cannot be read.
std::optional<Coastlines> ReadCoastlinesFor(const char *tool, const QString &path);

// The lines a small world map draws: the sea shore and, of Antarctica's two
// outlines, the ice front (level 1); lakes and the grounding line are left out.
bool IsSeaShore(const CoastSegment &segment);

} // namespace velorin::data
