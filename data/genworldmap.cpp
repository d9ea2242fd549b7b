// Writes a world picture of the award windows from the GSHHG coastlines:
// genworldmap <binned_GSHHS_l.nc> <picture.png> <width> <height>
#include "data/worldmap.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char **argv)
{
    // Painting text-free pictures needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool okWidth = false;
    bool okHeight = false;
    // value() gives an empty string for a missing argument, whose conversion then fails, so
    // reading before the count is checked cannot run past the list.
    const int width = args.value(3).toInt(&okWidth);
    const int height = args.value(4).toInt(&okHeight);
    if (args.size() != 5 || !okWidth || !okHeight || width < 8 || height < 8) {
        std::fprintf(stderr, "usage: genworldmap <coastlines.nc> <picture.png> <width> <height>\n");
        return 2;
    }
    // Without coastlines the run ends before a picture file is opened.
    const auto coast = velorin::data::ReadCoastlinesFor("genworldmap", args.at(1));
    if (!coast)
        return 1;
    const auto mask = velorin::data::LandMask::FromShores(*coast, 20);
    const QImage picture = velorin::data::RenderOvalWorldMap(mask, QSize(width, height));
    QSaveFile file(args.at(2));
    // The picture is written beside the target and takes its place only at the commit, so a failed
    // run keeps an earlier picture.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "genworldmap: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
