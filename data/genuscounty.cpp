// Writes the county database: table countylist (st, county), one row per US
// county, from "st;county" lines.
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: genuscounty uscounty.csv uscounty.db\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    const QString out = QString::fromLocal8Bit(argv[2]);
    // A database left from an earlier run would make CREATE TABLE fail.
    QFile::remove(out);
    bool ok = false;
    {
        // The connection and its query live in this block so that both are gone before
        // removeDatabase, which must not be called while they are in use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen"));
        db.setDatabaseName(out);
        // All rows go into one transaction, which spares SQLite a commit per row. Once a step
        // fails, ok stays false, the later steps are skipped and nothing is committed.
        ok = db.open() && db.transaction();
        QSqlQuery q(db);
        ok = ok &&
             q.exec(QStringLiteral("CREATE TABLE countylist (st VARCHAR(2), county VARCHAR(50))"));
        ok = ok && q.exec(QStringLiteral("CREATE INDEX countylist_st ON countylist (st)"));
        ok = ok && q.prepare(QStringLiteral("INSERT INTO countylist (st, county) VALUES (?, ?)"));
        QTextStream text(&in);
        while (ok && !text.atEnd()) {
            const QString line = text.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            q.addBindValue(line.section(QLatin1Char(';'), 0, 0));
            // Takes everything after the first semicolon, so further semicolons stay in the
            // county's name. A line without one gets an empty county.
            q.addBindValue(line.section(QLatin1Char(';'), 1));
            ok = q.exec();
        }
        ok = ok && db.commit();
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gen"));
    return ok ? 0 : 1;
}
