// Writes the thinned outlines of the 50 US states and DC from GMT's Digital
// Chart of the World file (Debian's gmt-dcw, dcw-gmt.nc) as text:
// extractusstates <dcw-gmt.nc> <usstates.txt>
// Each polygon is one line: the state's code, then "lon,lat" pairs in
// degrees (longitudes -180 to 180). Points closer than 0.05 degrees to the
// last one kept are left out, and so are polygons smaller than 0.002
// square degrees.
#include <netcdf.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char *const kStates[] = {"AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA",
                               "HI", "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME",
                               "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM",
                               "NV", "NY", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX",
                               "UT", "VA", "VT", "WA", "WI", "WV", "WY"};

struct Axis
{
    std::vector<unsigned short> values;
    double min = 0;
    double scale = 1;
};

bool ReadAxis(int nc, const std::string &name, Axis *axis)
{
    int id = 0;
    int dim = 0;
    size_t length = 0;
    if (nc_inq_varid(nc, name.c_str(), &id) || nc_inq_vardimid(nc, id, &dim) ||
        nc_inq_dimlen(nc, dim, &length) || nc_get_att_double(nc, id, "min", &axis->min) ||
        nc_get_att_double(nc, id, "scale", &axis->scale) || axis->scale <= 0)
        return false;
    axis->values.resize(length);
    return nc_get_var_ushort(nc, id, axis->values.data()) == NC_NOERR;
}

double Area(const std::vector<std::pair<double, double>> &p)
{
    double a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += (p[j].first * p[i].second) - (p[i].first * p[j].second);
    return std::fabs(a) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: extractusstates <dcw-gmt.nc> <usstates.txt>\n");
        return 2;
    }
    int nc = 0;
    if (nc_open(argv[1], NC_NOWRITE, &nc) != NC_NOERR) {
        std::fprintf(stderr, "extractusstates: cannot open %s\n", argv[1]);
        return 1;
    }
    FILE *out = std::fopen(argv[2], "w");
    if (!out)
        return 1;
    for (const char *state : kStates) {
        Axis lon, lat;
        const std::string base = std::string("US") + state;
        if (!ReadAxis(nc, base + "_lon", &lon) || !ReadAxis(nc, base + "_lat", &lat) ||
            lon.values.size() != lat.values.size()) {
            std::fprintf(stderr, "extractusstates: %s unreadable\n", state);
            return 1;
        }
        std::vector<std::pair<double, double>> polygon;
        const auto flush = [&] {
            if (polygon.size() >= 3 && Area(polygon) >= 0.002) {
                std::fprintf(out, "%s", state);
                for (const auto &[x, y] : polygon)
                    std::fprintf(out, " %.3f,%.3f", x, y);
                std::fprintf(out, "\n");
            }
            polygon.clear();
        };
        for (size_t i = 0; i < lon.values.size(); ++i) {
            if (lon.values[i] == 65535 || lat.values[i] == 65535) {
                flush();
                continue;
            }
            double x = lon.min + lon.values[i] / lon.scale;
            const double y = lat.min + lat.values[i] / lat.scale;
            if (x > 180)
                x -= 360;
            if (!polygon.empty() &&
                std::hypot(x - polygon.back().first, y - polygon.back().second) < 0.05)
                continue;
            polygon.emplace_back(x, y);
        }
        flush();
    }
    std::fclose(out);
    nc_close(nc);
    return 0;
}
