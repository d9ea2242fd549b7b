/*
 * Builds a throwaway data folder on disk for the export tests: a logbook without contacts, a small
 * mode table and the folders for logs and exports. The constructor lays everything out, globals()
 * points a program state at it, add() fills in contacts and rows() reads them back for checking.
 * The files last as long as the object, since the temporary folder is removed with it.
 */
#pragma once

#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace velorin::testing {

// A data folder with an empty logbook and a band plan holding a few modes.
struct ExportFolder
{
    // Declared before the two paths because their initializers call dir.filePath().
    QTemporaryDir dir;
    QString logbook = dir.filePath("Databases/Logbook.db");
    QString bandPlan = dir.filePath("Databases/BandPlan.db");

    ExportFolder()
    {
        QDir(dir.path()).mkpath("Databases");
        QDir(dir.path()).mkpath("Logs");
        QDir(dir.path()).mkpath("ADIF");
        EXPECT_TRUE(CreateEmptyLogbook(logbook));
        DbConnection c(bandPlan, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        q.exec("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), modes VARCHAR(50), "
               "notes LONGTEXT, awardname VARCHAR(20))");
        q.exec("INSERT INTO modes (short, adifmode) VALUES ('USB', 'SSB'), ('LSB', 'SSB'), "
               "('CW', ''), ('SSB', ''), ('RTTY', ''), ('FT8', '')");
    }

    void globals(Globals &g) const
    {
        g.DataPath = dir.path();
        g.Log.setPath(logbook);
        g.BandPlanDb = bandPlan;
        g.Log.setLogName("Main");
        g.MyCall = "K1ABC";
    }

    // Adds a contact; `fields` holds MainLog column values.
    qint64 add(const QVariantMap &fields) const
    {
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        QStringList names, marks;
        // A copy, so that a missing log_name can be filled in as Main; one the caller gives, such
        // as Other, is kept.
        QVariantMap f = fields;
        if (!f.contains("log_name"))
            f.insert("log_name", "Main");
        for (auto it = f.cbegin(); it != f.cend(); ++it) {
            names << QuoteIdentifier(it.key());
            marks << "?";
        }
        EXPECT_TRUE(q.prepare("INSERT INTO MainLog (" + names.join(',') + ") VALUES (" +
                              marks.join(',') + ")"));
        // QVariantMap iterates in key order, so the values are bound in the same order as the
        // column names collected above.
        for (const QVariant &v : f)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.lastInsertId().toLongLong();
    }

    // `where` is pasted into the SQL as it is; the default 1 is true for every row.
    QList<QVariantMap> rows(const QString &path = {}, const QString &where = "1") const
    {
        return velorin::testing::Records(path.isEmpty() ? logbook : path,
                                         "SELECT * FROM MainLog WHERE " + where + " ORDER BY id");
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};

} // namespace velorin::testing
