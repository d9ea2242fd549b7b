// Stores contacts into the logbook named on the command line, one after the
// other, and says "stored <n>" after each; it runs until it is killed.
#include "main/logbook/contactinsert.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QTextStream out(stdout);
    for (qint64 n = 1;; ++n) {
        velorin::ContactRow row{
            {QStringLiteral("log_name"), QStringLiteral("Main")},
            {QStringLiteral("call"), QStringLiteral("K%1X").arg(n)},
            {QStringLiteral("time_start"), QStringLiteral("2026-12-17T14:05:09Z")},
            {QStringLiteral("band"), QStringLiteral("20M")},
            {QStringLiteral("mode"), QStringLiteral("CW")},
            {QStringLiteral("rx_frequency"), 1402500 + n},
            {QStringLiteral("his_name"), QStringLiteral("Name %1").arg(n)},
            {QStringLiteral("comment"), QString(2000, QLatin1Char('c')) + QString::number(n)},
            {QStringLiteral("qth"), QStringLiteral("QTH %1").arg(n)},
        };
        const velorin::InsertResult r = velorin::InsertContact(path, row);
        if (!r.ok()) {
            out << "failed " << r.error << Qt::endl;
            return 1;
        }
        out << "stored " << n << Qt::endl;
    }
}
