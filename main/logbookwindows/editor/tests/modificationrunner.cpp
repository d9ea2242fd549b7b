// Runs a modification over every contact of the logbook named on the
// command line ten at a time, says "halfway" after half of them and then
// waits, mid-transaction, to be killed; with "all" it ends the run and says
// "done".
#include "main/logbookwindows/editor/bulkmodification.h"
#include "testmodificationwatch.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool all = QByteArray(argv[2]) == "all";
    QList<qint64> ids;
    for (qint64 id = 1; id <= 200; ++id)
        ids << id;
    velorin::ModificationPlan plan;
    plan.values.append({QStringLiteral("his_name"), QStringLiteral("Changed")});
    velorin::testing::TestModificationWatch watch; // outlives the run
    velorin::ModificationRun run(path, plan, ids);
    QTextStream out(stdout);
    run.setChunkSize(10);
    watch.on.chunkDone = [&out](const velorin::ModificationRun &run, int done) {
        if (done >= run.total() / 2) {
            out << "halfway" << Qt::endl;
            std::getchar(); // killed while waiting
        }
    };
    if (!all)
        run.setWatch(&watch);
    if (!run.start()) {
        out << "failed " << run.error() << Qt::endl;
        return 1;
    }
    while (run.poll() == velorin::ModificationRun::Status::Running)
        QThread::msleep(1);
    out << (run.status() == velorin::ModificationRun::Status::Done ? "done" : "failed") << Qt::endl;
    return 0;
}
