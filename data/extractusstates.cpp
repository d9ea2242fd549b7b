// Writes the thinned outlines of the 50 US states and DC from GMT's Digital
// Chart of the World file (Debian's gmt-dcw, dcw-gmt.nc) as text:
// extractusstates <dcw-gmt.nc> <usstates.txt>
// Each polygon is one line: the state's code, then "lon,lat" pairs in
// degrees (longitudes -180 to 180). Points closer than 0.05 degrees to the
// last one kept are left out, and so are polygons smaller than 0.002
// square degrees.
#include "data/factbook.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdio>

namespace {

const char *const kStates[] = {"AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA",
                               "HI", "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME",
                               "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM",
                               "NV", "NY", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX",
                               "UT", "VA", "VT", "WA", "WI", "WV", "WY"};

double Area(const std::vector<QPointF> &p)
{
    double a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += (p[j].x() * p[i].y()) - (p[i].x() * p[j].y());
    return std::fabs(a) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: extractusstates <dcw-gmt.nc> <usstates.txt>\n");
        return 2;
    }
    QStringList codes;
    for (const char *state : kStates)
        codes << QStringLiteral("US") + QLatin1String(state);
    velorin::data::CountryOutlines chart;
    QString error;
    if (!velorin::data::ReadCountryOutlines(QString::fromLocal8Bit(argv[1]), codes, 0.05, &chart,
                                            &error)) {
        std::fprintf(stderr, "extractusstates: %s\n", qPrintable(error));
        return 1;
    }
    FILE *out = std::fopen(argv[2], "w");
    if (!out)
        return 1;
    for (const QString &code : codes) {
        const auto it = chart.countries.find(code);
        if (it == chart.countries.end()) {
            std::fprintf(stderr, "extractusstates: %s unreadable\n", qPrintable(code));
            return 1;
        }
        for (const velorin::data::Outline &o : it->second) {
            if (o.points.size() < 3 || Area(o.points) < 0.002)
                continue;
            std::fprintf(out, "%s", qPrintable(code.mid(2)));
            for (const QPointF &p : o.points)
                std::fprintf(out, " %.3f,%.3f", p.x() > 180 ? p.x() - 360 : p.x(), p.y());
            std::fprintf(out, "\n");
        }
    }
    std::fclose(out);
    return 0;
}
