#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace velorin::designers::qsl {

// One contact as a card shows it. Null columns stay null QVariants.
struct CardContact
{
    qint64 id = 0;
    QVariant call, timeStart, band, rxFrequency, mode, hisRst, qslSent;
    QVariant transmitter, receiver, txPower, txAntenna, rxAntenna, amplifier, qslNote, qslManager;
    QVariant qslAddress; // the mailing address a label prints
};

// Which contacts the cards are printed for.
struct ContactSourceRequest
{
    QString currentLog;
    bool allLogs = false;      // every log, not only the current one
    bool useSelection = false; // the log window's selection, copied to LogTemp
    // The report filter: a condition over MainLog columns with its values
    // bound; empty for none.
    QString filterSql;
    QVariantList filterValues;
    // The QSO range (positions from 1 in the current log's call order); it
    // applies only together with a filter.
    qint32 firstQso = 1;
    qint32 lastQso = 0;
};

struct ContactSource
{
    QList<CardContact> contacts;
    // The filter found nothing and was dropped: the unfiltered contacts.
    bool filterDropped = false;
    // The range's start as the source took it: lowered to the log's count
    // when it was above it, and kept so for the next reports.
    qint32 firstQso = 0;
    QString error;
};

// The contacts of the request in call and time order. A filter (and its
// range) that finds nothing is dropped and the contacts without it are
// taken. The range takes the contacts at those positions of the current
// log's call order, however many contacts share the calls at its ends.
ContactSource LoadCardContacts(const QString &logbookPath, const ContactSourceRequest &request);

// The contact's position (from 1) in the call order of the log `logName`,
// the order the QSO range counts in; 0 when that log does not hold it.
qint32 CallOrderPosition(const QString &logbookPath, const QString &logName, qint64 id);

// The logbook holds no contact of any log (false also when it cannot be read).
bool LogbookWithoutContacts(const QString &logbookPath);

// The range the report settings ask for, as positions from 1 in a log of
// `count` contacts; {0, 0} when no range applies.
struct QsoRange
{
    qint32 first = 0, last = 0;
};
QsoRange EffectiveQsoRange(qint32 first, qint32 last, qint32 count, bool filtered);

// The sheet label of the contact at `index` (from 0) of `count`: "3 of 5"
// with one card a sheet, "1A of 3" with two.
QString SheetLabel(int index, int count, bool oneCardASheet);

} // namespace velorin::designers::qsl
