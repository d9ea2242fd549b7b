#pragma once

#include "main/logbook/dbconnection.h"
#include "main/logbook/import/entitysource.h"
#include "main/logbook/import/trximport.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace velorin::testing {

// Answers like the callsign control for a few prefixes: K, W, N are the
// United States (291), DL Germany (230); KG4 is ambiguous.
class FakeEntities : public ImportEntitySource
{
public:
    bool isAmbiguousPrefix(const QString &call) override { return call.startsWith("KG4"); }
    qint16 entityId(const QString &call, const QString &) override { return dxccNumber(call); }
    QString continentFromId(qint16 id) override
    {
        return id == 291 ? "NA" : id == 230 ? "EU" : QString();
    }
    QString countryFromId(qint16 id) override
    {
        return id == 291 ? "US: United States of America" : id == 230 ? "Germany" : QString();
    }
    QString continentFromDxcc(qint16 dxcc) override { return continentFromId(dxcc); }
    QString countryFromDxcc(qint16 dxcc) override { return countryFromId(dxcc); }
    // The other look-ups by call lean on this number. Matching is by leading letters in upper
    // case, so KG4 calls also give 291, and 0 means no entity is known.
    qint16 dxccNumber(const QString &call) override
    {
        if (call.startsWith("DL"))
            return 230;
        if (call.startsWith('K') || call.startsWith('W') || call.startsWith('N'))
            return 291;
        return 0;
    }
    QString prefixWpx(const QString &call) override { return call.left(3); }
    QString cqZoneFromState(const QString &state) override { return state == "MA" ? "05" : "04"; }
    // A call of no known entity also gets 03, since only 230 is told apart.
    QString cqZone(const QString &call) override { return dxccNumber(call) == 230 ? "14" : "03"; }
    QString ituZoneFromState(const QString &) override { return "08"; }
    QString ituZone(const QString &call) override
    {
        // Must come before the general case: KL7 also starts with K and would otherwise get 06.
        if (call.startsWith("KL7")) // more zones than the column holds
            return "1,2";
        return dxccNumber(call) == 230 ? "28" : "06";
    }
    QString bandFromFrequency(qint32 f) override
    {
        // Frequencies count in steps of 10 Hz, so 14.025 MHz arrives as 1402500 and falls in 20M;
        // both band edges are included.
        return f >= 1400000 && f <= 1435000 ? "20M" : "UNK";
    }
    // For an unknown entity the result is false and both dates keep what the caller had in them.
    bool entityDates(qint16 dxcc, QDate *begin, QDate *end) override
    {
        if (dxcc == 291) {
            *begin = QDate();
            *end = QDate();
            return true;
        }
        if (dxcc == 230) {
            *begin = QDate(1973, 9, 17);
            *end = QDate();
            return true;
        }
        return false;
    }
};

// A data folder with a fresh logbook and a band plan holding a few modes.
struct ImportFolder
{
    // Declared first because the paths below are built from it; the folder and its contents go
    // when this member is destroyed.
    QTemporaryDir dir;
    QString logbook = dir.filePath("Logbook.db");
    QString bandPlan = dir.filePath("BandPlan.db");
    QString checkLog = dir.filePath("Logs/ImportLog.TXT");

    ImportFolder()
    {
        EXPECT_TRUE(CreateEmptyLogbook(logbook));
        DbConnection c(bandPlan, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        q.exec("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), modes VARCHAR(50), "
               "notes LONGTEXT, awardname VARCHAR(20))");
        // FT4 is left out, and the test of added modes relies on that.
        for (const char *m : {"SSB", "CW", "FT8", "RTTY", "USB", "LSB", "PSK63"})
            q.exec(QString("INSERT INTO modes (short) VALUES ('%1')").arg(m));
    }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // The condition is pasted into the SQL as it stands; the default 1 matches every row.
    QList<QVariantMap> rows(const QString &where = "1") const
    {
        return velorin::testing::Records(logbook,
                                         "SELECT * FROM MainLog WHERE " + where + " ORDER BY id");
    }

    int count(const QString &sql) const
    {
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        q.exec(sql);
        // A failed query has no row and gives -1, so it cannot pass for a count of zero.
        return q.next() ? q.value(0).toInt() : -1;
    }
};

// The rows of a TRX Manager log as a test gives them.
class TrxRows : public TrxRowSource
{
public:
    explicit TrxRows(QList<QHash<QString, QVariant>> rows) : m_rows(std::move(rows)) {}
    qint64 rowCount() const override { return m_rows.size(); }
    bool next(QHash<QString, QVariant> &row) override
    {
        if (m_at >= m_rows.size())
            return false;
        // Replaces the whole row, so no field of the previous one remains.
        row = m_rows[m_at++];
        return true;
    }

private:
    QList<QHash<QString, QVariant>> m_rows;
    qsizetype m_at = 0;
};

} // namespace velorin::testing
