// Builds the shipped band-plan database from the reference files of data/.
#include "data/bandplangen.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

bool ReadText(const QString &path, QString *text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(f.readAll());
    text->remove(QLatin1Char('\r'));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: genbandplan cty.csv cty.dat CountryDel.tab bandplan.csv "
                             "modes.csv output\n");
        return 2;
    }
    velorin::data::BandPlanSources sources;
    QString *const targets[] = {&sources.ctyCsv, &sources.ctyDat, &sources.deletedEntities,
                                &sources.bandPlan, &sources.modes};
    for (int i = 0; i < 5; ++i) {
        if (!ReadText(args[i + 1], targets[i])) {
            std::fprintf(stderr, "genbandplan: cannot read %s\n", qPrintable(args[i + 1]));
            return 1;
        }
    }
    QString error;
    if (!velorin::data::BuildBandPlanDatabase(sources, args[6], &error)) {
        std::fprintf(stderr, "genbandplan: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
