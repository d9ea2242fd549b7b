/*
 * Prepares an open database for the licence data by switching its journal mode and then running a
 * fixed list of statements in order. Every statement carries IF NOT EXISTS, so a repeated call
 * leaves present tables and their rows alone; it also means that an edited column list does not
 * reach a table that already exists.
 */
#include "calldata/fcc/fccschema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin::calldata {

namespace {

// A table must stand before its index, because the list runs top to bottom. EntityName and Email
// have no separate index: usi is their primary key, which also limits them to one row per usi.
const char *const Schema[] = {
    "CREATE TABLE IF NOT EXISTS Amateur (usi INTEGER, callsign VARCHAR(10), OperatorClass "
    "VARCHAR(1), TrusteeCallSign VARCHAR(10), TrusteeIndicator VARCHAR(1), PreviousCallSign "
    "VARCHAR(10), PreviousOperatorClass VARCHAR(1), TrusteeName VARCHAR(50))",
    "CREATE INDEX IF NOT EXISTS Amateur_callsign ON Amateur (callsign)",
    "CREATE TABLE IF NOT EXISTS Entity (usi INTEGER, firstname VARCHAR(20), mi VARCHAR(1), "
    "lastname VARCHAR(20), Suffix VARCHAR(3), streetaddress VARCHAR(60), city VARCHAR(20), "
    "State VARCHAR(2), zipcode VARCHAR(9), pobox VARCHAR(20))",
    "CREATE INDEX IF NOT EXISTS USI ON Entity (usi)",
    "CREATE TABLE IF NOT EXISTS EntityName (usi INTEGER PRIMARY KEY, entityname VARCHAR(200), "
    "GrantedDate VARCHAR(10), ExpirationDate VARCHAR(10))",
    "CREATE TABLE IF NOT EXISTS Email (usi INTEGER PRIMARY KEY, email VARCHAR(50))",
    "CREATE TABLE IF NOT EXISTS History (usi INTEGER, Code VARCHAR(6))",
    "CREATE INDEX IF NOT EXISTS History_usi ON History (usi)",
};

} // namespace

bool CreateFccTables(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    // Lookups keep reading the old rows while a conversion writes.
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    for (const char *sql : Schema)
        if (!q.exec(QLatin1String(sql))) {
            // Stops at the first failure. What earlier statements created stays in the file, and a
            // later call carries on from there.
            if (error)
                *error = q.lastError().text();
            return false;
        }
    return true;
}

} // namespace velorin::calldata
