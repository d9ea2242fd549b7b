/*
 * Loads a binned coastline file through the netCDF C library and turns it into line segments in
 * degrees. ReadCoastlines opens the file, reads the header counts and the parallel arrays, and
 * compares them with each other before it indexes anything. It then walks from bins to segments to
 * points, unpacking each segment's packed word and placing its points from the bin number and two
 * offsets. The result is built in a local object and handed over only at the end, so a failure at
 * any step leaves the caller's object alone.
 */
#include "data/coastline.h"

#include <QFile>
#include <cstdio>
#include <netcdf.h>

namespace velorin::data {

namespace {

// Owns one netCDF handle, opened read-only and closed with the object, so every early return in
// ReadCoastlines releases the file.
class NetCdfFile
{
public:
    explicit NetCdfFile(const QString &path)
    {
        m_status = nc_open(QFile::encodeName(path).constData(), NC_NOWRITE, &m_id);
        // The id stays negative after a failed open; isOpen and the destructor both go by that.
        if (m_status != NC_NOERR)
            m_id = -1;
    }
    ~NetCdfFile()
    {
        if (m_id >= 0)
            nc_close(m_id);
    }
    // A copy would hold the same id and close it a second time.
    NetCdfFile(const NetCdfFile &) = delete;
    NetCdfFile &operator=(const NetCdfFile &) = delete;

    bool isOpen() const { return m_id >= 0; }
    // Describes the open call only: read keeps its status in a local variable, so m_status never
    // changes after construction.
    QString openError() const { return QString::fromUtf8(nc_strerror(m_status)); }

    // The whole one-dimensional variable `name`; false when it is missing.
    template <typename T> bool read(const char *name, std::vector<T> *values, QString *error)
    {
        int var = 0;
        int dims = 0;
        int dim = 0;
        size_t length = 0;
        // The steps run in order and stop at the first failure. The dimension count must be
        // checked before nc_inq_vardimid, which writes one id per dimension and has room for just
        // one here.
        if (nc_inq_varid(m_id, name, &var) != NC_NOERR ||
            nc_inq_varndims(m_id, var, &dims) != NC_NOERR || dims != 1 ||
            nc_inq_vardimid(m_id, var, &dim) != NC_NOERR ||
            nc_inq_dimlen(m_id, dim, &length) != NC_NOERR) {
            *error = QStringLiteral("no variable %1").arg(QLatin1String(name));
            return false;
        }
        // The library writes straight into this buffer, so it needs its full length before the
        // call. An empty variable counts as success and gives an empty vector.
        values->assign(length, T());
        if (length == 0)
            return true;
        int status = NC_NOERR;
        // The getter has to match the element type in memory. The last branch takes a signed char
        // pointer, so a T other than the three handled here does not compile.
        if constexpr (std::is_same_v<T, int>)
            status = nc_get_var_int(m_id, var, values->data());
        else if constexpr (std::is_same_v<T, short>)
            status = nc_get_var_short(m_id, var, values->data());
        else
            status = nc_get_var_schar(m_id, var, values->data());
        if (status != NC_NOERR) {
            *error = QStringLiteral("%1: %2").arg(QLatin1String(name),
                                                  QString::fromUtf8(nc_strerror(status)));
            return false;
        }
        return true;
    }

    // Expects a one-dimensional variable of length 1. An empty one passes read but is refused here
    // by the size check.
    bool readScalar(const char *name, int *value, QString *error)
    {
        std::vector<int> values;
        if (!read(name, &values, error))
            return false;
        if (values.size() != 1) {
            *error = QStringLiteral("%1 is not one value").arg(QLatin1String(name));
            return false;
        }
        *value = values.front();
        return true;
    }

private:
    int m_id = -1;
    int m_status = NC_NOERR;
};

} // namespace

CoastSegmentInfo DecodeCoastSegmentInfo(std::int32_t packed)
{
    CoastSegmentInfo info;
    // Shifting the unsigned form brings in zeros, so a word with its top bit set still gives a
    // positive point count. Example: 2658 unpacks to 5 points, level 1, entry 4 and exit 2.
    const auto bits = static_cast<std::uint32_t>(packed);
    info.points = int(bits >> 9);
    info.level = int((bits >> 6) & 7);
    info.entry = int((bits >> 3) & 7);
    info.exit = int(bits & 7);
    return info;
}

// With 1200-minute bins, 18 across, bin 19 is column 1 of row 1: its west edge is 20 and its south
// edge 90 - 2 * 20 = 50. Offsets (65535, 0) then give longitude 40, latitude 50.
CoastPoint CoastBinPoint(int bin, int binsAcross, int binMinutes, std::uint16_t dx,
                         std::uint16_t dy)
{
    const double side = binMinutes / 60.0;
    // Dividing by 65535 rather than 65536 lets the largest offset land exactly on the far edge,
    // where the neighbouring bin begins.
    const double scale = side / 65535.0;
    const double west = (bin % binsAcross) * side;
    // Rows count down from the north pole, and the 1 added moves from the row's north edge to its
    // south edge, from which dy is measured.
    const double south = 90.0 - (bin / binsAcross + 1) * side;
    return {west + dx * scale, south + dy * scale};
}

int Coastlines::pointCount() const
{
    int n = 0;
    for (const CoastSegment &s : segments)
        n += int(s.points.size());
    return n;
}

std::optional<Coastlines> ReadCoastlinesFor(const char *tool, const QString &path)
{
    Coastlines coast;
    QString error;
    if (!ReadCoastlines(path, &coast, &error)) {
        std::fprintf(stderr, "%s: %s\n", tool, qPrintable(error));
        return std::nullopt;
    }
    return coast;
}

// `error` is written without a null check, so callers must pass a string.
bool ReadCoastlines(const QString &path, Coastlines *out, QString *error)
{
    NetCdfFile file(path);
    if (!file.isOpen()) {
        *error = QStringLiteral("%1: %2").arg(path, file.openError());
        return false;
    }
    Coastlines result;
    int binCount = 0;
    int segmentCount = 0;
    int pointCount = 0;
    std::vector<int> firstSegment, segmentInfo, firstPoint;
    std::vector<short> segmentsInBin, dx, dy;
    std::vector<signed char> antarctic;
    // The chain stops at the first variable that cannot be read, so the message names that one;
    // the path is put in front below.
    if (!file.readScalar("Bin_size_in_minutes", &result.binMinutes, error) ||
        !file.readScalar("N_bins_in_360_longitude_range", &result.binsAcross, error) ||
        !file.readScalar("N_bins_in_180_degree_latitude_range", &result.binsDown, error) ||
        !file.readScalar("N_bins_in_file", &binCount, error) ||
        !file.readScalar("N_segments_in_file", &segmentCount, error) ||
        !file.readScalar("N_points_in_file", &pointCount, error) ||
        !file.read("Id_of_first_segment_in_a_bin", &firstSegment, error) ||
        !file.read("N_segments_in_a_bin", &segmentsInBin, error) ||
        !file.read("Embedded_npts_levels_exit_entry_for_a_segment", &segmentInfo, error) ||
        !file.read("Id_of_first_point_in_a_segment", &firstPoint, error) ||
        !file.read("Embedded_ANT_flag", &antarctic, error) ||
        !file.read("Relative_longitude_from_SW_corner_of_bin", &dx, error) ||
        !file.read("Relative_latitude_from_SW_corner_of_bin", &dy, error)) {
        *error = path + QStringLiteral(": ") + *error;
        return false;
    }
    const auto wrong = [&](const QString &what) {
        *error = QStringLiteral("%1: %2").arg(path, what);
        return false;
    };
    // The signs are tested first because the later steps divide by these values. Across the globe
    // the bins must add up to 21600 minutes, for example 18 bins of 1200.
    if (result.binMinutes <= 0 || result.binsAcross <= 0 || result.binsDown <= 0 ||
        binCount != result.binsAcross * result.binsDown ||
        result.binsAcross * result.binMinutes != 360 * 60)
        return wrong(QStringLiteral("bin layout does not cover the world"));
    // These length checks are what allow the loops below to index by bin, segment and point
    // without testing each access.
    if (int(firstSegment.size()) != binCount || int(segmentsInBin.size()) != binCount)
        return wrong(QStringLiteral("bin arrays of the wrong length"));
    if (int(segmentInfo.size()) != segmentCount || int(firstPoint.size()) != segmentCount ||
        int(antarctic.size()) != segmentCount)
        return wrong(QStringLiteral("segment arrays of the wrong length"));
    if (int(dx.size()) != pointCount || int(dy.size()) != pointCount)
        return wrong(QStringLiteral("point arrays of the wrong length"));

    result.segments.reserve(size_t(segmentCount));
    for (int bin = 0; bin < binCount; ++bin) {
        const int first = firstSegment[size_t(bin)];
        const int count = segmentsInBin[size_t(bin)];
        // An empty bin has count 0 and passes, even when its first index equals segmentCount.
        if (first < 0 || count < 0 || first + count > segmentCount)
            return wrong(QStringLiteral("bin %1 names segments beyond the file").arg(bin));
        for (int s = first; s < first + count; ++s) {
            const CoastSegmentInfo info = DecodeCoastSegmentInfo(segmentInfo[size_t(s)]);
            const int start = firstPoint[size_t(s)];
            if (start < 0 || info.points < 0 || start + info.points > pointCount)
                return wrong(QStringLiteral("segment %1 names points beyond the file").arg(s));
            CoastSegment segment;
            segment.level = info.level;
            segment.antarctic = antarctic[size_t(s)] != 0;
            segment.points.reserve(size_t(info.points));
            // The offsets arrive as signed shorts. The cast restores the upper half of the range:
            // a stored -1 becomes 65535, the far edge of the bin, instead of a point just outside
            // it.
            for (int p = start; p < start + info.points; ++p)
                segment.points.push_back(CoastBinPoint(bin, result.binsAcross, result.binMinutes,
                                                       static_cast<std::uint16_t>(dx[size_t(p)]),
                                                       static_cast<std::uint16_t>(dy[size_t(p)])));
            result.segments.push_back(std::move(segment));
        }
    }
    *out = std::move(result);
    return true;
}

// Goes by the level alone; the antarctic flag plays no part.
bool IsSeaShore(const CoastSegment &segment)
{
    return segment.level == ShoreLevel;
}

} // namespace velorin::data
