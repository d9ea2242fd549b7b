// Writes the great circle map's coastline file from the GSHHG coastlines:
// genmapper <binned_GSHHS_l.nc> <MAPPER.PNT>
#include "data/coastline.h"
#include "data/mapperfile.h"
#include "data/toolarguments.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (!velorin::data::ArgumentCountIs(args, 3, "genmapper <coastlines.nc> <MAPPER.PNT>"))
        return 2;
    const auto coast = velorin::data::ReadCoastlinesFor("genmapper", args.at(1));
    if (!coast)
        return 1;
    std::vector<velorin::data::MapperLine> lines;
    for (const velorin::data::CoastSegment &segment : coast->segments) {
        // The sea shores and Antarctica's ice front; lakes and the grounding
        // line would only clutter a map of this scale.
        if (!velorin::data::IsSeaShore(segment))
            continue;
        velorin::data::MapperLine line;
        for (const velorin::data::CoastPoint &p : segment.points)
            line.latLon.emplace_back(p.lat, p.lon);
        lines.push_back(std::move(line));
    }
    QSaveFile file(args.at(2));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(velorin::data::EncodeMapperFile(
            velorin::data::StitchMapperLines(std::move(lines)))) < 0 ||
        !file.commit()) {
        std::fprintf(stderr, "genmapper: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
