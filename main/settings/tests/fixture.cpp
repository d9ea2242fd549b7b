/*
 * Sets up what the settings tests work with: a writable copy of the built band plan, a small one
 * made from SQL statements, a reader that turns query results into text, and callbacks that answer
 * a window's questions from queues. The database files go into the caller's folder and only their
 * path is returned. SQLite is opened under a connection name of its own each time and dropped
 * after use, so other connections are left alone.
 */
#include "main/settings/tests/fixture.h"

#include "data/bandplangen.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

namespace velorin::settings::testing {

QString CopyBandPlan(const velorin::testing::TempFolder &dir)
{
    const QString path = dir.file(QStringLiteral("BandPlan.db"));
    EXPECT_TRUE(QFile::copy(QStringLiteral(VELORIN_BANDPLAN_DB), path));
    // QFile::copy takes the permissions along, so a read-only source would give a copy that cannot
    // be changed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QStringList Rows(const QString &path, const QString &sql)
{
    // Adding a connection under a name in use would replace that connection, hence a new name for
    // each call.
    const QString name = QUuid::createUuid().toString();
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // The error text becomes the only row, so a mistyped query shows up in the caller's
        // comparison. next() then returns false and adds nothing.
        if (!q.exec(sql))
            out << q.lastError().text();
        while (q.next()) {
            QStringList cells;
            // NULL turns into an empty cell, so a row of 5, NULL and VE reads "5||VE" and looks
            // the same as one with empty text.
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
    }
    // Qt expects no handle or query to use the connection any more, which is why both live in the
    // block above.
    QSqlDatabase::removeDatabase(name);
    return out;
}

QString SmallBandPlan(const velorin::testing::TempFolder &dir)
{
    // An older layout, brought up to date as the start-up does.
    const QString path = dir.file(QStringLiteral("Small.db"));
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        // The order of the link rows matters: tests expect VE as link 1, VE1ABC as link 6 and KG4
        // before K.
        for (const char *sql :
             {"CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix VARCHAR(20), "
              "DXCC SMALLINT, Country VARCHAR(60), Latitude DOUBLE, Longitude DOUBLE, "
              "Time_Offset DOUBLE, CQ_Zone VARCHAR(10), ITU_Zone VARCHAR(10), Continent "
              "VARCHAR(2), Abbreviation VARCHAR(20), Begin_Date VARCHAR(12), End_Date "
              "VARCHAR(12))",
              "CREATE TABLE plink (prefix VARCHAR(30) NOT NULL, plink SMALLINT, inactive "
              "VARCHAR(1))",
              "CREATE TABLE plinkold (prefix VARCHAR(30) NOT NULL, plink SMALLINT, Before "
              "VARCHAR(4))",
              "INSERT INTO prefixes VALUES (1, 'VE', 1, 'Canada', 44.35, -78.75, 5, '05', "
              "'09', 'NA', 'VE', '', '')",
              "INSERT INTO prefixes VALUES (2, 'KG4', 105, 'Guantanamo Bay', 20, -75, 5, "
              "'08', '11', 'NA', 'KG4', '', '')",
              "INSERT INTO prefixes VALUES (3, 'K', 291, 'United States', 37.6, -91.87, 5, "
              "'05', '08', 'NA', 'K', '', '')",
              "INSERT INTO prefixes VALUES (4, 'KZ5', 43, 'Canal Zone', 9, -79.5, 5, '07', "
              "'11', 'NA', 'KZ5', '', '9/30/1979')",
              "INSERT INTO plink VALUES ('VE', 1, NULL)",
              "INSERT INTO plink VALUES ('VA', 1, NULL)",
              "INSERT INTO plink VALUES ('KG4', 2, NULL)",
              "INSERT INTO plink VALUES ('KG4', 3, NULL)",
              "INSERT INTO plink VALUES ('K', 3, NULL)",
              "INSERT INTO plink VALUES ('VE1ABC', 1, '!')",
              "INSERT INTO plinkold VALUES ('KZ5', 4, '1980')"})
            EXPECT_TRUE(QSqlQuery(db).exec(QLatin1String(sql))) << sql;
        // The statements above create no plink.id and no prefixes.use, which tests query, so the
        // file is not ready before this upgrade.
        EXPECT_TRUE(data::UpgradeEntityTables(db));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return path;
}

Prompts ScriptedOperator::prompts()
{
    Prompts p;
    // Both callbacks hold a pointer to this operator, which must therefore outlive the windows
    // that use them.
    p.message = [this](QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons) {
        shown << text;
        boxes.append({text, icon});
        // With no button queued the answer is Ok, whichever buttons the box offers.
        if (buttons.empty())
            return QMessageBox::Ok;
        const QMessageBox::StandardButton b = buttons.front();
        buttons.pop_front();
        return b;
    };
    p.input = [this](const QString &prompt) -> std::optional<QString> {
        shown << prompt;
        // An empty queue gives no value; a queued nullopt does the same at a chosen point in the
        // sequence.
        if (inputs.empty())
            return std::nullopt;
        std::optional<QString> a = inputs.front();
        inputs.pop_front();
        return a;
    };
    return p;
}

} // namespace velorin::settings::testing
