/*
 * Gives a benchmark the path of a logbook with the number of contacts it asks for. The static
 * temporary folder acts as a cache keyed by that number, which is part of the file name: a
 * repeated count returns the existing file, a new count builds another. Callers with the same
 * count share one file, so changes made by one are seen by the next.
 */
#pragma once

// The benchmarks' logbooks of many contacts, made once a run.
#include "main/logbook/logbookschema.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// A logbook of `contacts` contacts, made once: MainLog rows inserted in one
// transaction through one prepared statement.
inline QString GeneratedLogbook(int contacts)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Logbook-%1.db").arg(contacts));
    // Existence is the only test; a failed insert ends the process through qFatal, so a
    // half-filled file is not handed out later.
    if (QFile::exists(path))
        return path;
    QString error;
    if (!velorin::CreateEmptyLogbook(path, &error))
        qFatal("cannot create the logbook: %s", qPrintable(error));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-logbook"));
        db.setDatabaseName(path);
        db.open();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral(
            "INSERT INTO MainLog (log_name, call, time_start, band, mode, rx_frequency, "
            "tx_frequency, his_rst, my_rst, dxcc, qsl_sent) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)"));
        const char *bands[] = {"160M", "80M", "40M", "20M", "15M", "10M"};
        const char *modes[] = {"CW", "SSB", "FT8", "RTTY"};
        const QDateTime first(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < contacts; ++i) {
            insert.addBindValue(QStringLiteral("Main"));
            // Contact 123 is K3ABC3f (123 in base 36 is 3f), on 20M in RTTY at 20:30 on the first
            // day.
            insert.addBindValue(QStringLiteral("K%1ABC").arg(i % 10) + QString::number(i, 36));
            // In 64 bits, because i * 600 would overflow an int beyond 3,579,139.
            insert.addBindValue(first.addSecs(qint64(i) * 600));
            insert.addBindValue(QLatin1String(bands[i % 6]));
            insert.addBindValue(QLatin1String(modes[i % 4]));
            insert.addBindValue(1400000 + i % 35000);
            insert.addBindValue(1400000 + i % 35000);
            insert.addBindValue(QStringLiteral("599"));
            insert.addBindValue(QStringLiteral("579"));
            insert.addBindValue(1 + i % 340);
            insert.addBindValue(QStringLiteral("N"));
            if (!insert.exec())
                qFatal("insert failed");
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-logbook"));
    return path;
}
