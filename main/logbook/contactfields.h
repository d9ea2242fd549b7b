#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace velorin {

// The ADIF fields a contact brought along that have no column of their own
// (SUBMODE, NOTES, LOTW_QSL_RCVD, ...): table AdifFields, one row of ADIF
// name and value each, kept in the order read and removed with the contact.
struct ContactField
{
    QString name; // the ADIF name, upper case
    QString value;
};

// Contacts whose start or end came as hours and minutes only (ADIF "1230"):
// table TimesWithoutSeconds, one row of contact id and column (time_start,
// time_end) each, so an export gives the time back in the form it came.
struct TimesWithoutSeconds
{
    bool start = false;
    bool end = false;
};

// Creates the tables, their indexes and the triggers that remove a
// contact's rows with the contact, when missing.
bool EnsureContactFieldsTable(QSqlDatabase &db, QString *error = nullptr);

// One contact's fields in the order they were stored; empty when it has none
// or the logbook has no such table.
QList<ContactField> ReadContactFields(const QSqlDatabase &db, qint64 contactId);

// Every contact's fields by contact id.
QHash<qint64, QList<ContactField>> ReadAllContactFields(const QSqlDatabase &db);

// Every contact's times without seconds by contact id.
QHash<qint64, TimesWithoutSeconds> ReadAllTimesWithoutSeconds(const QSqlDatabase &db);

} // namespace velorin
