#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <stop_token>

namespace velorin {

class ImportEntitySource;

// An entity whose prefixes ended: contacts after its end belong elsewhere.
struct EndedEntity
{
    qint16 id = 0, dxcc = 0;
    QString country;       // as the country column keeps it
    QString continent;     // as the continent column keeps it
    qint64 endSeconds = 0; // julian seconds of the end date
};

// A contact stored under an ended entity after that entity's end.
struct ContactPastEntityEnd
{
    qint64 rowid = 0;
    QString call, timeStart, country, continent;
    qint16 dxcc = 0;
    EndedEntity ended;
};

struct EntityEnds
{
    QList<EndedEntity> ended;
    QHash<qint16, qint16> dxccOfId; // every entity's DXCC number by its id
};

// The band plan's ended entities, their names as the import stores them.
EntityEnds ReadEntityEnds(const QString &bandPlanPath, ImportEntitySource &entities,
                          QString *error);

// The contacts whose country or DXCC number names one of `ended` with a
// start after its end. Touches no window: it may run on a worker. A stop
// asked for ends the read with `error` set.
QList<ContactPastEntityEnd> ReadContactsPastEntityEnd(const QString &logbookPath,
                                                      const QList<EndedEntity> &ended,
                                                      QString *error, std::stop_token stop = {});

// What a pass stopped before its end reports.
QString StoppedText();

struct EntityRepair
{
    qint64 rowid = 0;
    QString country, continent;
    qint16 dxcc = 0;
};

// Each contact resolved again by its call and date: the fields that named
// the ended entity take the entity of the date. No repair when the date
// gives no other entity.
QList<EntityRepair> ResolveEntityRepairs(const QList<ContactPastEntityEnd> &contacts,
                                         const QHash<qint16, qint16> &dxccOfId,
                                         ImportEntitySource &entities);

// Runs `sql` once for each row of bound values, all in one transaction;
// false, with nothing written, on failure.
bool WriteRowsInOneTransaction(const QString &logbookPath, const QString &sql,
                               const QList<QVariantList> &rows, QString *error);

// Writes the repairs in one transaction; false (nothing written) on failure.
bool WriteEntityRepairs(const QString &logbookPath, const QList<EntityRepair> &repairs,
                        QString *error);

// The whole pass: contacts stored under an entity that had ended by their
// date (the entity reader once missed the zone of stored times, so retired
// prefixes won) get the entity of their date. The count repaired, or -1
// with `error` set.
int RepairEntitiesPastTheirEnd(const QString &logbookPath, const QString &bandPlanPath,
                               ImportEntitySource &entities, QString *error);

} // namespace velorin
