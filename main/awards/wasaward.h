#pragma once

#include "main/awards/awardsql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace velorin::awards {

// --- The WAS award's choices: award, endorsement and their slots.

// "Mixed", "RTTY", "SSTV", "Digital", "Satellite", "160", "6", "2", "1.25", ".7".
const QStringList &WasAwardList();
// "Initial" and the endorsements of an award (compared exactly); "Initial"
// alone for a text outside the list.
QStringList WasEndorsementList(const QString &award);

// Award base (87000 ... 87900, 0 for an unknown text) + endorsement offset
// (0 ... 17, 0 for an unknown text) + 50 for all logs; texts in any case.
qint32 WasAwardBase(const QString &award);
qint32 WasEndorsementOffset(const QString &endorsement);
qint32 WasSlot(const QString &award, const QString &endorsement, bool allLogs);

// --- The work table WAStemp: one row per state.

struct WasRow
{
    QString state;
    QString stateName;
    QString call;
    qint64 callLink = 0;
    QDate worked; // invalid: none
    QString band;
    QString mode;
    QVariant confirmed; // "Y" in any case confirmed; other text or null: not
    bool hasCall() const { return !call.isEmpty(); }
    bool isConfirmed() const { return IsQslYes(confirmed); }
    void clear();
};

// The 50 state rows, Alabama to Wyoming, without contacts.
QVector<WasRow> EmptyWasRows();
// Drops and makes WAStemp with the 50 rows, in one transaction; `added`
// hears each row's number (1 to 50) once it is written.
bool CreateWasWorkTable(const QString &logbookPath, QString *error,
                        const std::function<void(int row)> &added = {});
// Writes the rows over the table's, in one transaction.
bool WriteWasRows(const QString &logbookPath, const QVector<WasRow> &rows, QString *error,
                  const std::function<void(int row)> &added = {});
// The table's rows in its order; nothing when it cannot be read.
std::optional<QVector<WasRow>> ReadWasRows(const QString &logbookPath, QString *error);

// --- A state's qualifying contacts.

struct WasContact
{
    qint64 id = 0;
    QString call;
    QString band;
    QString mode; // "UNK" when the contact has none
    QDate day;
};

// What the search asks: the award and endorsement as shown, the log scope
// and the band plan's mode groups, counted as the WAS status window counts.
struct WasSearch
{
    QString award;
    QString endorsement;
    LogScope scope;
    QStringList digitalModes; // the band plan's RTTY group
    QStringList phoneModes;   // its PHONE group
};

// The state's contacts for the search, newest first: confirmed ones, or
// (`unconfirmed`) those whose received flag is anything but "Y", null
// included. Nothing when the logbook cannot be read.
std::optional<QVector<WasContact>> SelectStateContacts(const QString &logbookPath,
                                                       const QString &state, bool unconfirmed,
                                                       const WasSearch &search, QString *error);

// The contact list's item: call, date (MM/dd/yyyy), band, mode, two blanks apart.
QString WasContactItem(const WasContact &contact);

// --- Award links of the WAS slots.

// Puts each link of the slot (the current log's, or every all-logs link)
// against its contact's state: a link whose contact is gone, not a US
// contact with a two-letter state, or of a state without a row is skipped.
// The rows are emptied first. False when the logbook cannot be read.
bool LoadWasSelections(const QString &logbookPath, qint32 slot, bool allLogs,
                       const QString &currentLog, QVector<WasRow> &rows, QString *error);
// Replaces the slot's links (the current log's, or all of an all-logs
// slot) by one per row with a contact, in one transaction: on failure
// nothing changed and `error` says why.
bool SaveWasSelections(const QString &logbookPath, qint32 slot, bool allLogs,
                       const QString &currentLog, const QVector<WasRow> &rows, QString *error);

// Each state without a contact gets its latest confirmed contact
// ("Y"), failing that its latest unconfirmed one ("N"), failing that none.
// `search`(state, unconfirmed) answers the state's contacts, newest first.
using WasStateSearch = std::function<QVector<WasContact>(const QString &state, bool unconfirmed)>;
void AutoSelectWasRows(QVector<WasRow> &rows, const WasStateSearch &search,
                       const std::function<void(int done)> &progress = {});

// "Remove All Contacts" empties every row; "Remove Unconfirmed Contacts"
// those whose Confirmed holds a text other than "Y" in any case (null kept).
void ClearWasRows(QVector<WasRow> &rows);
void RemoveUnconfirmedWasRows(QVector<WasRow> &rows);

struct WasCounts
{
    int confirmed = 0;
    int worked = 0; // with a call, not confirmed
};
WasCounts CountWasRows(const QVector<WasRow> &rows);

// --- Output.

struct RecordSheetSpec;
// The WAS record sheet: header, fonts, columns, and the closing lines on page 1.
RecordSheetSpec WasSheetSpec(const QString &footer, const QString &myCall);
// The sheet's columns (state, call, date, band, mode) in state-name order;
// only confirmed rows show their contact.
QList<QStringList> WasSheetBody(const QVector<WasRow> &rows);

// The WAS application's fields: identity, then the award or the endorsement box.
struct WasIdentity
{
    QString call, name, address1, address2, city, state, zip;
};
QList<QPair<QString, QString>>
WasApplicationFields(const WasIdentity &identity, const QString &award, const QString &endorsement);

} // namespace velorin::awards
