/*
 * Writes contacts into a logbook database and reads them back, so that tests can compare what the
 * code under test left in the file. The helpers take a path and open a connection of their own per
 * call, so the file is what they share. LogbookTest creates an empty logbook before a test body
 * runs; its add() returns a row id, and Row, Ids and Count look at the result afterwards.
 */
#pragma once

#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/logwindow/grid/logquery.h"
#include "testsupport/tempfolder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace velorin::testing {

// A contact of the fixture logbook; empty texts are stored as NULL.
struct Contact
{
    // The one member without a default. Lists fill the struct by position: {"W1AW", "A"} is call
    // and log. Most members are plain texts, so a changed order would still compile and silently
    // shift the values.
    const char *call;
    const char *log = "Main";
    const char *start = "2024-01-01T10:00:00Z";
    const char *band = "20M";
    const char *mode = "CW";
    const char *state = "";
    int dxcc = 291;
    const char *qslSent = "N";
    const char *qslReceived = "N";
    // In steps of 10 Hz: 1402500 is 14.025 MHz. Zero is stored as NULL.
    qint64 rx = 1402500;
};

inline QVariant Nullable(const char *text)
{
    return text && *text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

inline qint64 InsertContact(const QString &path, const Contact &c)
{
    DbConnection db(path);
    QSqlQuery q(db.db());
    q.prepare(QStringLiteral(
        "INSERT INTO MainLog (call, log_name, time_start, band, mode, state, dxcc, qsl_sent, "
        "qsl_received, rx_frequency, tx_frequency, his_rst, my_rst, comment) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '599', '579', 'tnx')"));
    // The values follow the column order of the statement; rx goes in twice, for the receive and
    // the transmit frequency.
    for (const QVariant &v :
         {Nullable(c.call), Nullable(c.log), Nullable(c.start), Nullable(c.band), Nullable(c.mode),
          Nullable(c.state), QVariant(c.dxcc), Nullable(c.qslSent), Nullable(c.qslReceived),
          c.rx ? QVariant(c.rx) : QVariant(), c.rx ? QVariant(c.rx) : QVariant()})
        q.addBindValue(v);
    // EXPECT, since ASSERT needs a function that returns void.
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    return q.lastInsertId().toLongLong();
}

// Many contacts in one transaction.
inline void InsertContacts(const QString &path, const QList<Contact> &contacts)
{
    DbConnection db(path);
    // One commit for the whole list spares a write to disk per row.
    db.db().transaction();
    QSqlQuery q(db.db());
    q.prepare(QStringLiteral("INSERT INTO MainLog (call, log_name, time_start) VALUES (?, ?, ?)"));
    for (const Contact &c : contacts) {
        q.addBindValue(Nullable(c.call));
        q.addBindValue(Nullable(c.log));
        q.addBindValue(Nullable(c.start));
        EXPECT_TRUE(q.exec());
    }
    db.db().commit();
}

inline QStringList Columns(const QString &path)
{
    return Column(path, QStringLiteral("SELECT name FROM pragma_table_info('MainLog')"));
}

// The ids a built query selects, in its order.
inline QList<qint64> Ids(const QString &path, const BuiltQuery &b)
{
    QList<qint64> out;
    DbConnection c(path);
    QSqlQuery q(c.db());
    EXPECT_TRUE(q.prepare(b.selectSql(QStringLiteral("MainLog.id"))))
        << q.lastError().text().toStdString();
    for (const QVariant &v : b.binds)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

inline QVariantMap Row(const QString &path, qint64 id)
{
    return ReadContact(path, id);
}

inline int Count(const QString &path, const QString &sql, const QVariantList &binds = {})
{
    const QVariant v = Scalar(path, sql, binds);
    // COUNT(*) can never be -1, so a query without an answer cannot pass for zero rows.
    return v.isValid() ? v.toInt() : -1;
}

class LogbookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = tmp.file(QStringLiteral("Logbook.db"));
        // A failure here is fatal, and googletest then skips the test body.
        ASSERT_TRUE(CreateEmptyLogbook(path));
    }
    qint64 add(const Contact &c) { return InsertContact(path, c); }

    TempFolder tmp;
    QString path;
};

} // namespace velorin::testing
