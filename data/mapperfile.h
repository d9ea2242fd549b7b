#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// The great circle map's coastline file MAPPER.PNT: 6-byte records of three
// 16-bit values, low byte first: a line code (above 1000 starts a new line),
// latitude and longitude in minutes of arc, east positive.

namespace velorin::data {

inline constexpr int MapperRecordSize = 6;
inline constexpr int MapperNewLineCode = 1001;

// A coordinate field's minutes: a high byte above 128 counts as hi - 255,
// so a negative value v is stored as the 16-bit pattern of v - 256.
int DecodeMapperMinutes(std::uint8_t lo, std::uint8_t hi);
// The bytes (lo, hi) that decode to `minutes`; minutes within +-32000.
std::pair<std::uint8_t, std::uint8_t> EncodeMapperMinutes(int minutes);

struct MapperPoint
{
    bool startsLine = false;
    double latitude = 0; // degrees
    double longitude = 0;
};

struct MapperContents
{
    std::vector<MapperPoint> points;
    int badRecords = 0;    // line codes from 32768: skipped
    int trailingBytes = 0; // an incomplete last record: not used
};

// Every complete record of the file's bytes.
MapperContents DecodeMapperFile(const QByteArray &bytes);

// One line of points (degrees; longitudes east, any range).
struct MapperLine
{
    std::vector<std::pair<double, double>> latLon;
};
// Joins lines whose end lies, to the minute, where another begins (the
// coastlines come cut at the edges of their bins), so each coast is one line.
std::vector<MapperLine> StitchMapperLines(std::vector<MapperLine> lines);

// The file of these lines, each point rounded to whole minutes; a point
// equal to the one before it is left out.
QByteArray EncodeMapperFile(const std::vector<MapperLine> &lines);

} // namespace velorin::data
