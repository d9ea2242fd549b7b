/*
 * Converts between the bytes of the coastline file and lists of points in degrees. Decoding yields
 * a flat list in which a flag marks where a line starts, while encoding takes separate lines and
 * writes that mark itself. Lines cut into pieces can be stitched before they are encoded, by
 * looking up each line's end among the starts of the others. Both directions share one conversion
 * for the minutes of a coordinate, whose two halves must stay exact inverses.
 */
#include "data/mapperfile.h"

#include <cmath>
#include <unordered_map>

namespace velorin::data {

int DecodeMapperMinutes(std::uint8_t lo, std::uint8_t hi)
{
    // The bytes 196 and 254 give 196 + 256 * (254 - 255) = -60 minutes, one degree south or west.
    const int high = hi > 128 ? int(hi) - 255 : int(hi);
    return int(lo) + 256 * high;
}

std::pair<std::uint8_t, std::uint8_t> EncodeMapperMinutes(int minutes)
{
    // Negative values are kept as the pattern of v - 256 (the decoder's
    // high byte counts from 255, not 256).
    const int stored = minutes < 0 ? minutes - 256 : minutes;
    // -60 is stored as -316, the pattern 0xFEC4, which is low byte 196 and high byte 254. The
    // narrowing needs a value that fits 16 bits, hence the limit on `minutes`.
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(stored));
    return {std::uint8_t(bits & 0xFF), std::uint8_t(bits >> 8)};
}

MapperContents DecodeMapperFile(const QByteArray &bytes)
{
    MapperContents out;
    const auto *b = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    const qsizetype complete = bytes.size() / MapperRecordSize;
    out.trailingBytes = int(bytes.size() % MapperRecordSize);
    out.points.reserve(size_t(complete));
    for (qsizetype r = 0; r < complete; ++r) {
        const std::uint8_t *rec = b + r * MapperRecordSize;
        // Only this record is dropped. If it would have started a line, the points after it carry
        // no start mark of their own.
        if (rec[1] >= 128) {
            ++out.badRecords;
            continue;
        }
        MapperPoint p;
        // The bytes 233 and 3 give 1001, the code the encoder writes for a new line.
        p.startsLine = int(rec[0]) + 256 * int(rec[1]) > 1000;
        p.latitude = DecodeMapperMinutes(rec[2], rec[3]) / 60.0;
        p.longitude = DecodeMapperMinutes(rec[4], rec[5]) / 60.0;
        out.points.push_back(p);
    }
    return out;
}

namespace {

// Equal keys mean the same point to the minute, however its longitude is written: -180 and 180
// both give 10800.
qint64 MinuteKey(const std::pair<double, double> &latLon)
{
    double lon = std::fmod(latLon.second, 360.0);
    if (lon < 0)
        lon += 360;
    const qint64 la = std::lround(latLon.first * 60);
    // The remainder folds a longitude just under 360, which rounds up to 21600, back to 0. As the
    // result stays below 100000, it cannot run into the latitude's part of the key.
    const qint64 lo = std::lround(lon * 60) % (360 * 60);
    return la * 100000 + lo;
}

} // namespace

std::vector<MapperLine> StitchMapperLines(std::vector<MapperLine> lines)
{
    std::unordered_multimap<qint64, size_t> byStart;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].latLon.empty())
            byStart.emplace(MinuteKey(lines[i].latLon.front()), i);
    std::vector<bool> used(lines.size(), false);
    std::vector<MapperLine> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (used[i] || lines[i].latLon.empty())
            continue;
        // Marked before the search, so a closed coast does not find itself at its own end and the
        // loop finishes. The mark also keeps the line, emptied by the move, from being read again.
        used[i] = true;
        MapperLine joined = std::move(lines[i]);
        for (;;) {
            const qint64 end = MinuteKey(joined.latLon.back());
            auto [from, to] = byStart.equal_range(end);
            size_t next = lines.size();
            for (auto it = from; it != to; ++it) {
                if (!used[it->second]) {
                    next = it->second;
                    break;
                }
            }
            if (next == lines.size())
                break;
            used[next] = true;
            const auto &more = lines[next].latLon;
            // The first point repeats the end already there and is skipped. Only lines with points
            // are in the index, so begin() + 1 is valid.
            joined.latLon.insert(joined.latLon.end(), more.begin() + 1, more.end());
        }
        out.push_back(std::move(joined));
    }
    return out;
}

QByteArray EncodeMapperFile(const std::vector<MapperLine> &lines)
{
    QByteArray out;
    const auto put = [&out](int code, int lat, int lon) {
        out.append(char(code & 0xFF));
        out.append(char((code >> 8) & 0xFF));
        for (int v : {lat, lon}) {
            const auto [lo, hi] = EncodeMapperMinutes(v);
            out.append(char(lo));
            out.append(char(hi));
        }
    };
    for (const MapperLine &line : lines) {
        bool first = true;
        int lastLat = 0;
        int lastLon = 0;
        for (const auto &[lat, lonAny] : line.latLon) {
            // Brings any longitude into -180 to 180: 270 becomes -90. That is at most 10800
            // minutes, well within what the encoder can store.
            double lon = std::fmod(lonAny, 360.0);
            if (lon > 180)
                lon -= 360;
            else if (lon < -180)
                lon += 360;
            const int la = int(std::lround(lat * 60));
            const int lo = int(std::lround(lon * 60));
            // Compared after rounding, with the last point written. The check of `first` keeps a
            // line that begins at 0, 0 from losing its start to the initial values.
            if (!first && la == lastLat && lo == lastLon)
                continue;
            put(first ? MapperNewLineCode : 0, la, lo);
            first = false;
            lastLat = la;
            lastLon = lo;
        }
    }
    return out;
}

} // namespace velorin::data
