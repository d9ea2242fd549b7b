// Writes the map pictures of the WAS and WAC windows:
// genawardmaps <binned_GSHHS_l.nc> <usstates.txt> <was.png> <wac.png>
// It fails when a seed point of either table misses its own area.
#include "data/awardmaps.h"
#include "data/coastline.h"
#include "data/toolarguments.h"
#include "data/worldmap.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

namespace {

// QSaveFile replaces the target only on commit, so a failed encoding leaves an earlier picture as
// it was.
bool Save(const QImage &picture, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

} // namespace

// Returns 2 for a wrong call and 1 for a failure, including seed points that miss their area. In
// that last case both pictures are still written, so the misses can be looked at.
int main(int argc, char **argv)
{
    // Must be set before the application object exists, since that is when Qt picks its platform;
    // the tool then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (!velorin::data::ArgumentCountIs(
            args, 5, "genawardmaps <coastlines.nc> <usstates.txt> <was.png> <wac.png>"))
        return 2;
    QString error;
    velorin::data::Coastlines coast;
    std::vector<velorin::data::StatePolygon> states;
    if (!velorin::data::ReadCoastlines(args.at(1), &coast, &error) ||
        !velorin::data::ReadStatePolygons(args.at(2), &states, &error)) {
        std::fprintf(stderr, "genawardmaps: %s\n", qPrintable(error));
        return 1;
    }
    // Both renderers get the same list, and a single entry decides the exit code at the end.
    QStringList problems;
    const QImage was = velorin::data::RenderWasMap(states, &problems);
    const auto mask = velorin::data::LandMask::FromShores(coast, 20);
    const QImage wac = velorin::data::RenderWacMap(mask, &problems);
    for (const QString &p : problems)
        std::fprintf(stderr, "genawardmaps: %s\n", qPrintable(p));
    if (!Save(was, args.at(3)) || !Save(wac, args.at(4))) {
        std::fprintf(stderr, "genawardmaps: cannot write the pictures\n");
        return 1;
    }
    return problems.isEmpty() ? 0 : 1;
}
