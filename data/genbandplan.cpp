// Builds the shipped band-plan database from the reference files of data/.
#include "data/bandplangen.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <zlib.h>

namespace {

// Carriage returns are removed so that files with Windows line ends read like the others.
bool ReadText(const QString &path, QString *text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(f.readAll());
    text->remove(QLatin1Char('\r'));
    return true;
}

// A gzip-compressed text file.
bool ReadGzipText(const QString &path, QString *text)
{
    gzFile file = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return false;
    QByteArray bytes;
    char buffer[65536];
    int n = 0;
    // gzread returns the bytes unpacked, zero at the end and a negative number on an error. Both
    // of the latter end the loop, so n has to be looked at afterwards to tell a complete file from
    // a damaged one.
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    const bool ok = n == 0;
    gzclose(file);
    *text = QString::fromUtf8(bytes);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Seven counts the program name, five sources and the output; nine adds the two compressed
    // files, which come as a pair.
    if (args.size() != 7 && args.size() != 9) {
        std::fprintf(stderr, "usage: genbandplan cty.csv cty.dat CountryDel.tab bandplan.csv "
                             "modes.csv [stations.gz zctas.gz] output\n");
        return 2;
    }
    velorin::data::BandPlanSources sources;
    // The order must match the command line: entry i receives argument i + 1.
    QString *const targets[] = {&sources.ctyCsv, &sources.ctyDat, &sources.deletedEntities,
                                &sources.bandPlan, &sources.modes};
    for (int i = 0; i < 5; ++i) {
        if (!ReadText(args[i + 1], targets[i])) {
            std::fprintf(stderr, "genbandplan: cannot read %s\n", qPrintable(args[i + 1]));
            return 1;
        }
    }
    // With seven arguments, number 6 is the output path, so the compressed files are looked for
    // only when there are nine.
    if (args.size() == 9) {
        for (auto [index, target] :
             {std::pair{6, &sources.weatherStations}, std::pair{7, &sources.zipCentroids}}) {
            if (!ReadGzipText(args[index], target)) {
                std::fprintf(stderr, "genbandplan: cannot read %s\n", qPrintable(args[index]));
                return 1;
            }
        }
    }
    QString error;
    // The output is taken from the end because its index differs between the two forms of the
    // call.
    if (!velorin::data::BuildBandPlanDatabase(sources, args.last(), &error)) {
        std::fprintf(stderr, "genbandplan: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
