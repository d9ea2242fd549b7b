/*
 * Keeps the state rows of a WAS award and links them to logbook contacts. An award and an
 * endorsement become a slot number, which selects the AwardLink records that LoadWasSelections
 * turns into filled rows and SaveWasSelections writes back. AutoSelectWasRows fills the rows that
 * have no call through a search callback, for which SelectStateContacts yields the matching kind
 * of list. The WAStemp functions carry the same rows to and from a work table. Confirmed rows then
 * feed the record sheet, while the application fields are built from the identity and the choice
 * alone.
 */
#include "main/awards/wasaward.h"

#include "main/awards/awardcategories.h"
#include "main/awards/recordsheet.h"
#include "main/awards/wastables.h"
#include "main/core/conversions.h"
#include "main/core/textencoders.h"
#include "main/logbook/dbconnection.h"
#include "main/printing/printsurface.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin::awards {

namespace {

// Pairs a lower-case text with the number it adds to a slot.
struct Offset
{
    const char *text;
    qint32 value;
};

// The bases lie 100 apart, which leaves room for an endorsement offset and the 50 of an all-logs
// slot: the highest mixed slot is 87000 + 17 + 50 = 87067, still below 87100 for rtty. The sums
// are stored as AwardRef in AwardLink, so a changed number here would cut saved links off from
// their award.
const Offset AwardBases[] = {
    {"mixed", 87000}, {"rtty", 87100}, {"sstv", 87200}, {"digital", 87300}, {"160", 87400},
    {"6", 87500},     {"2", 87600},    {"1.25", 87700}, {".7", 87800},      {"satellite", 87900}};
// An offset has to stay below 50, or a single-log slot would run into the all-logs slots of the
// same award.
const Offset EndorsementOffsets[] = {
    {"initial", 0}, {"ssb", 1}, {"cw", 2}, {"qrp", 3}, {"packet", 4}, {"160", 5},
    {"80", 6},      {"40", 7},  {"30", 8}, {"20", 9},  {"17", 10},    {"15", 11},
    {"12", 12},     {"10", 13}, {"6", 14}, {"2", 15},  {"1.25", 16},  {".7", 17}};

// Only the sought text is lowered, so a table text has to be in lower case to be found at all:
// "Mixed" becomes "mixed" and matches. For endorsements a result of 0 can mean "initial" as well
// as an unknown text.
qint32 Lookup(const Offset *begin, const Offset *end, const QString &text)
{
    const QString lower = text.toLower();
    for (const Offset *o = begin; o != end; ++o)
        if (lower == QLatin1String(o->text))
            return o->value;
    return 0;
}

// Answers false so that a caller can store the text and leave in a single return statement; with a
// null error pointer the text is dropped.
bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

const QStringList &WasAwardList()
{
    static const QStringList list = {"Mixed", "RTTY", "SSTV", "Digital", "Satellite",
                                     "160",   "6",    "2",    "1.25",    ".7"};
    return list;
}

QStringList WasEndorsementList(const QString &award)
{
    static const QStringList bands = {"160", "80", "40", "30", "20",   "17", "15",
                                      "12",  "10", "6",  "2",  "1.25", ".7"};
    // "Initial" goes in first and stays alone when no branch matches. The comparisons are exact,
    // unlike the slot lookups: "mixed" gets only "Initial" here, though WasAwardBase answers 87000
    // for it.
    QStringList list{QStringLiteral("Initial")};
    if (award == QLatin1String("Mixed"))
        list << QStringList{"SSB", "CW", "QRP", "Packet"} << bands;
    else if (award == QLatin1String("RTTY"))
        list << QStringLiteral("QRP") << bands;
    else if (award == QLatin1String("SSTV"))
        list << bands;
    else if (award == QLatin1String("Digital"))
        list << QStringList{"QRP", "Packet"} << bands;
    else if (award == QLatin1String("Satellite"))
        list << QStringList{"SSB", "CW", "QRP", "Packet", "2", "1.25", ".7"};
    else if (QStringList{"160", "6", "2", "1.25", ".7"}.contains(award))
        list << QStringList{"SSB", "CW", "QRP", "Packet"};
    return list;
}

qint32 WasAwardBase(const QString &award)
{
    return Lookup(std::begin(AwardBases), std::end(AwardBases), award);
}

qint32 WasEndorsementOffset(const QString &endorsement)
{
    return Lookup(std::begin(EndorsementOffsets), std::end(EndorsementOffsets), endorsement);
}

qint32 WasSlot(const QString &award, const QString &endorsement, bool allLogs)
{
    // Satellite with CW gives 87900 + 2 = 87902 for a single log and 87952 for all logs.
    return WasAwardBase(award) + WasEndorsementOffset(endorsement) + (allLogs ? 50 : 0);
}

// State and stateName are kept, because LoadWasSelections finds a row by its state and the record
// sheet prints the name of a state without a contact too.
void WasRow::clear()
{
    call.clear();
    callLink = 0;
    worked = QDate();
    band.clear();
    mode.clear();
    confirmed = QString();
}

QVector<WasRow> EmptyWasRows()
{
    QVector<WasRow> rows;
    // Code and name are both looked up with the same number, counted from 1, so they belong to the
    // same state.
    for (int i = 1; i <= 50; ++i) {
        WasRow r;
        r.state = StateNameToCode(i, true, false);
        r.stateName = ToProperCase(StateNameToCode(i, false, true));
        r.confirmed = QString();
        rows << r;
    }
    return rows;
}

// The table is made in one InLogbookTransaction call and filled by WriteWasRows in a second, which
// runs only if the first succeeded. WAStemp and WASTemp are the same table, as SQLite ignores case
// in table names.
bool CreateWasWorkTable(const QString &logbookPath, QString *error,
                        const std::function<void(int row)> &added)
{
    const bool made = InLogbookTransaction(logbookPath, error, [](QSqlQuery &q) {
        return q.exec(QStringLiteral("DROP TABLE IF EXISTS WAStemp")) &&
               q.exec(QStringLiteral("CREATE TABLE WASTemp (State VARCHAR(2), StateName "
                                     "VARCHAR(20), Call VARCHAR(50), CallLink INTEGER, Worked "
                                     "DATETIME, Band VARCHAR(20), Mode VARCHAR(20), Confirmed "
                                     "VARCHAR(1))"));
    });
    return made && WriteWasRows(logbookPath, EmptyWasRows(), error, added);
}

// Replaces the whole content rather than updating single states. The rows go in by vector order,
// which ReadWasRows gets back by sorting on rowid.
bool WriteWasRows(const QString &logbookPath, const QVector<WasRow> &rows, QString *error,
                  const std::function<void(int row)> &added)
{
    return InLogbookTransaction(logbookPath, error, [&rows, &added](QSqlQuery &q) {
        bool ok = q.exec(QStringLiteral("DELETE FROM WAStemp")) &&
                  q.prepare(QStringLiteral("INSERT INTO WAStemp (State, StateName, Call, "
                                           "CallLink, Worked, Band, Mode, Confirmed) VALUES (?, "
                                           "?, ?, ?, ?, ?, ?, ?)"));
        // The statement is prepared once and run for each row. Running it resets Qt's bind
        // position, so the next addBindValue calls start at the first placeholder again; their
        // order has to follow the column list. The loop ends at the first failure, and ok carries
        // that out of the lambda.
        for (int i = 0; ok && i < rows.size(); ++i) {
            const WasRow &r = rows.at(i);
            q.addBindValue(r.state);
            q.addBindValue(r.stateName);
            q.addBindValue(r.call);
            q.addBindValue(r.callLink);
            // A valid date is stored as text such as 2024-03-09, an invalid one as NULL.
            q.addBindValue(r.worked.isValid() ? QVariant(r.worked.toString(Qt::ISODate))
                                              : QVariant());
            q.addBindValue(r.band);
            q.addBindValue(r.mode);
            q.addBindValue(r.confirmed.isNull() ? QVariant() : QVariant(r.confirmed.toString()));
            ok = q.exec();
            // The callback runs while the transaction is still open, so a row it has heard of can
            // still be undone by a later failure.
            if (ok && added)
                added(i + 1);
        }
        return ok;
    });
}

// An empty optional means failure, with the reason in error; a table without rows gives an empty
// vector instead.
std::optional<QVector<WasRow>> ReadWasRows(const QString &logbookPath, QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        Fail(error, c.errorText());
        return std::nullopt;
    }
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT State, StateName, Call, CallLink, Worked, Band, Mode, "
                               "Confirmed FROM WAStemp ORDER BY rowid"))) {
        Fail(error, q.lastError().text());
        return std::nullopt;
    }
    QVector<WasRow> rows;
    while (q.next()) {
        WasRow r;
        r.state = q.value(0).toString();
        r.stateName = q.value(1).toString();
        r.call = q.value(2).toString();
        r.callLink = q.value(3).toLongLong();
        r.worked = ReadStoredDateTime(q.value(4)).date();
        r.band = q.value(5).toString();
        r.mode = q.value(6).toString();
        r.confirmed = q.value(7).isNull() ? QVariant() : q.value(7);
        rows << r;
    }
    return rows;
}

// The conditions narrow one WHERE clause in turn: dxcc and state, received flag, wanted state, log
// scope, then the band and mode of the award. The order of the result matters, because
// AutoSelectWasRows looks only at the first contact.
std::optional<QVector<WasContact>> SelectStateContacts(const QString &logbookPath,
                                                       const QString &state, bool unconfirmed,
                                                       const WasSearch &s, QString *error)
{
    SqlText t;
    // Dxcc and state have to agree: an AK contact counts only with dxcc 6 and an HI contact only
    // with dxcc 110, while both are refused with dxcc 291. A NULL state makes the comparisons
    // NULL, so such a contact drops out.
    t << QStringLiteral(
        "SELECT id, call, band, mode, time_start FROM MainLog WHERE ((dxcc = 291 AND state <> "
        "'HI' COLLATE NOCASE AND state <> 'AK' COLLATE NOCASE) OR (dxcc = 6 AND state = 'AK' "
        "COLLATE NOCASE) OR (dxcc = 110 AND state = 'HI' COLLATE NOCASE))");
    // A received flag that was never set counts as not received.
    t << (unconfirmed ? QStringLiteral(" AND (QSL_Received IS NULL OR QSL_Received <> 'Y' "
                                       "COLLATE NOCASE)")
                      : QStringLiteral(" AND QSL_Received = 'Y' COLLATE NOCASE"));
    t.bind(QStringLiteral(" AND state = ? COLLATE NOCASE"), state);
    t << ContactLogCondition(s.scope, QStringLiteral("log_name"));
    // The same rules as the WAS status cell of this award and endorsement.
    const WasCellQuery cell = WasAwardCell(s.award, s.endorsement);
    AwardModeGroups groups;
    groups.phone.shorts = s.phoneModes;
    groups.rtty.shorts = s.digitalModes;
    t << AndCondition(WasBandCondition(cell.band, {}))
      << AndCondition(WasModeKeyCondition(cell.modeKey, groups, {}));
    // The query still runs when the cell is marked none; the constant 0 makes it find nothing, so
    // the caller gets an empty list rather than an error.
    if (cell.none)
        t << QStringLiteral(" AND 0");
    // Contacts with equal times follow in ascending id, which keeps the choice of the first one
    // repeatable.
    t << QStringLiteral(" ORDER BY ") << TimeOrder(QStringLiteral("time_start"))
      << QStringLiteral(" DESC, id");

    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        Fail(error, c.errorText());
        return std::nullopt;
    }
    QSqlQuery q(c.db());
    if (!t.prepare(q) || !q.exec()) {
        Fail(error, q.lastError().text());
        return std::nullopt;
    }
    QVector<WasContact> found;
    while (q.next()) {
        WasContact k;
        k.id = q.value(0).toLongLong();
        k.call = q.value(1).toString();
        k.band = q.value(2).toString();
        // Only NULL turns into "UNK"; an empty mode text stays empty.
        k.mode = q.value(3).isNull() ? QStringLiteral("UNK") : q.value(3).toString();
        k.day = ReadStoredDateTime(q.value(4)).date();
        found << k;
    }
    return found;
}

// Gives for instance "N0CALL  03/09/2024  20M  CW". An invalid day adds no text, which leaves four
// blanks between call and band.
QString WasContactItem(const WasContact &k)
{
    return k.call + QStringLiteral("  ") + k.day.toString(QStringLiteral("MM/dd/yyyy")) +
           QStringLiteral("  ") + k.band + QStringLiteral("  ") + k.mode;
}

bool LoadWasSelections(const QString &logbookPath, qint32 slot, bool allLogs,
                       const QString &currentLog, QVector<WasRow> &rows, QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return Fail(error, c.errorText());
    QSqlQuery links(c.db());
    // The log name placeholder exists only for a single-log slot, so its value is bound under the
    // same condition below; otherwise values and placeholders would not match in number.
    links.prepare(QStringLiteral("SELECT CallLink FROM AwardLink WHERE AwardRef = ?") +
                  (allLogs ? QString() : QStringLiteral(" AND log_name = ? COLLATE NOCASE")) +
                  QStringLiteral(" ORDER BY rowid"));
    links.addBindValue(slot);
    if (!allLogs)
        links.addBindValue(currentLog);
    if (!links.exec())
        return Fail(error, links.lastError().text());
    // The rows are emptied only after the link query has run, so a failure up to here leaves the
    // caller's rows as they were.
    for (WasRow &r : rows)
        r.clear();
    // Looked up in the log itself, so contacts logged since the window
    // opened are found too.
    QSqlQuery contact(c.db());
    contact.prepare(QStringLiteral(
        "SELECT id, call, state, qsl_received, band, mode, time_start FROM MainLog WHERE id = ? "
        "AND (dxcc = 291 OR dxcc = 6 OR dxcc = 110) AND length(state) = 2"));
    // Links come in rowid order, and a later one overwrites an earlier one of the same state: if
    // the links 12 and 40 both lead to Ohio contacts, in that order, the row ends up with 40.
    while (links.next()) {
        contact.addBindValue(links.value(0));
        if (!contact.exec())
            return Fail(error, contact.lastError().text());
        if (!contact.next())
            continue;
        const QString state = contact.value(2).toString().toUpper();
        for (WasRow &r : rows) {
            if (r.state.compare(state, Qt::CaseInsensitive) != 0)
                continue;
            r.call = contact.value(1).toString();
            r.callLink = contact.value(0).toLongLong();
            r.band = contact.value(4).toString();
            r.mode = contact.value(5).toString();
            r.worked = ReadStoredDateTime(contact.value(6)).date();
            r.confirmed = contact.value(3).isNull() ? QVariant() : contact.value(3);
            break;
        }
        // Ends the current result, so that the prepared statement can be bound and run again for
        // the next link.
        contact.finish();
    }
    return true;
}

bool SaveWasSelections(const QString &logbookPath, qint32 slot, bool allLogs,
                       const QString &currentLog, const QVector<WasRow> &rows, QString *error)
{
    return InLogbookTransaction(logbookPath, error, [&](QSqlQuery &q) {
        // This condition has to select the same links that LoadWasSelections reads. Links left
        // behind by a narrower one would be loaded again next to the newly inserted ones.
        q.prepare(QStringLiteral("DELETE FROM AwardLink WHERE AwardRef = ?") +
                  (allLogs ? QString() : QStringLiteral(" AND log_name = ? COLLATE NOCASE")));
        q.addBindValue(slot);
        if (!allLogs)
            q.addBindValue(currentLog);
        bool ok = q.exec() && q.prepare(QStringLiteral("INSERT INTO AwardLink (AwardRef, "
                                                       "CallLink, log_name) VALUES (?, ?, ?)"));
        for (int i = 0; ok && i < rows.size(); ++i) {
            // A row without a contact has the id 0 and gets no link: with 12 of 50 states filled,
            // 12 records are inserted.
            if (rows.at(i).callLink <= 0)
                continue;
            q.addBindValue(slot);
            q.addBindValue(rows.at(i).callLink);
            q.addBindValue(allLogs ? QString(QLatin1String("")) : currentLog);
            ok = q.exec();
        }
        return ok;
    });
}

// Rows that already have a call are left alone, so contacts loaded or picked before survive. An
// open row costs one search, or a second one when no confirmed contact fits.
void AutoSelectWasRows(QVector<WasRow> &rows, const WasStateSearch &search,
                       const std::function<void(int done)> &progress)
{
    const QDate first(1900, 1, 1);
    for (int n = 0; n < rows.size(); ++n) {
        // Skipped rows are reported too, so the count reaches rows.size() at the end.
        if (progress)
            progress(n + 1);
        WasRow &r = rows[n];
        if (r.hasCall())
            continue;
        const QVector<WasContact> confirmed = search(r.state, false);
        // A confirmed contact needs a call and a valid day from 1900-01-01 on. If the first one
        // fails this, the others are not tried and the unconfirmed search follows.
        if (!confirmed.isEmpty() && !confirmed.first().call.isEmpty() &&
            confirmed.first().day.isValid() && confirmed.first().day >= first) {
            const WasContact &k = confirmed.first();
            r.call = k.call;
            r.callLink = k.id;
            r.band = k.band;
            r.mode = k.mode;
            r.worked = k.day;
            r.confirmed = QStringLiteral("Y");
            continue;
        }
        const QVector<WasContact> worked = search(r.state, true);
        // The day is not tested here, so an unconfirmed contact is taken even with an invalid
        // date.
        if (!worked.isEmpty() && !worked.first().call.isEmpty()) {
            const WasContact &k = worked.first();
            r.call = k.call;
            r.callLink = k.id;
            r.band = k.band;
            r.mode = k.mode;
            r.worked = k.day;
            r.confirmed = QStringLiteral("N");
        } else {
            // A row without a call can still hold a callLink, which SaveWasSelections would write;
            // emptying the row removes it.
            r.clear();
        }
    }
}

void ClearWasRows(QVector<WasRow> &rows)
{
    for (WasRow &r : rows)
        r.clear();
}

void RemoveUnconfirmedWasRows(QVector<WasRow> &rows)
{
    // The null test is needed because isConfirmed is false for null as well; without it those rows
    // would be emptied too.
    for (WasRow &r : rows)
        if (!r.confirmed.isNull() && !r.isConfirmed())
            r.clear();
}

WasCounts CountWasRows(const QVector<WasRow> &rows)
{
    WasCounts c;
    for (const WasRow &r : rows) {
        // A row without a call counts in neither number: 30 confirmed rows, 12 with "N" and 8
        // empty ones give confirmed 30 and worked 12.
        if (!r.hasCall())
            continue;
        if (r.isConfirmed())
            ++c.confirmed;
        else
            ++c.worked;
    }
    return c;
}

RecordSheetSpec WasSheetSpec(const QString &footer, const QString &myCall)
{
    RecordSheetSpec s;
    s.marginTop = 1600;
    s.headerFontSize = 18;
    s.headerBold = true;
    s.header = QStringLiteral("|WAS RECORD SHEET");
    s.footer = footer;
    s.tableFontSize = 10;
    s.closingFontSize.reset();
    // The order has to match the lists that WasSheetBody fills, from state to mode. The widths add
    // up to 4 x 2160 + 1440 = 10080.
    s.columns = {
        RecordSheetColumn{QStringLiteral("STATE"), 2160, QStringLiteral("statename")},
        RecordSheetColumn{QStringLiteral("CALL"), 2160, QStringLiteral("call")},
        RecordSheetColumn{QStringLiteral("DATE"), 2160, QStringLiteral("worked"), false, true},
        RecordSheetColumn{QStringLiteral("BAND"), 1440, QStringLiteral("band"), false, true},
        RecordSheetColumn{QStringLiteral("MODE"), 2160, QStringLiteral("mode"), false, true},
    };
    s.rowHeight = 250;
    s.headerRowHeight = 330;
    s.headerRowFontSize = 10;
    // The callback holds its own copy of myCall, because it is stored in the returned spec and can
    // run when the caller's string is gone.
    s.pageMark = [myCall](printing::PrintSurface &prt, int page, int) {
        if (page != 1)
            return;
        const int line = prt.HeaderMargin + 520;
        prt.CurrentY = line;
        prt.CurrentX = prt.PageLeftEdge();
        prt.TextAlign = 8;
        prt.Print(
            QStringLiteral("List any ex-calls used for any cards submitted _________________"));
        // The position is set again so that the callsign starts from the same line and left edge
        // as the text before it.
        prt.CurrentY = line;
        prt.CurrentX = prt.PageLeftEdge();
        prt.TextAlign = 6;
        prt.Print(QStringLiteral("Applicant's callsign: ") + myCall);
    };
    return s;
}

QList<QStringList> WasSheetBody(const QVector<WasRow> &rows)
{
    // Sorting a copy leaves the caller's rows in their own order.
    QVector<WasRow> ordered = rows;
    std::stable_sort(ordered.begin(), ordered.end(), [](const WasRow &a, const WasRow &b) {
        return a.stateName.compare(b.stateName, Qt::CaseInsensitive) < 0;
    });
    // The outer list holds columns, not rows. Each state adds one entry to all five, so an index
    // means the same state everywhere: an unconfirmed Utah gives "Utah" and four empty texts.
    QList<QStringList> body(5);
    for (const WasRow &r : ordered) {
        const bool shown = r.isConfirmed();
        body[0] << r.stateName;
        body[1] << (shown ? r.call : QString());
        body[2] << (shown ? RecordSheetDate(r.worked) : QString());
        body[3] << (shown ? r.band : QString());
        body[4] << (shown ? r.mode : QString());
    }
    return body;
}

QList<QPair<QString, QString>> WasApplicationFields(const WasIdentity &id, const QString &award,
                                                    const QString &endorsement)
{
    QList<QPair<QString, QString>> f;
    const QString yes = QStringLiteral("Yes");
    f.append({QStringLiteral("CertificateName"), id.name + QStringLiteral(", ") + id.call});
    // "12 Elm St" and "Apt 4" become "12 Elm St, Apt 4"; without a second line no comma is left at
    // the end.
    f.append({QStringLiteral("Address1"), id.address2.isEmpty()
                                              ? id.address1
                                              : id.address1 + QStringLiteral(", ") + id.address2});
    f.append({QStringLiteral("City"), id.city});
    f.append({QStringLiteral("State"), id.state});
    f.append({QStringLiteral("ZIP"), id.zip});
    if (endorsement == QLatin1String("Initial")) {
        f.append({QStringLiteral("InitalApplication"), yes});
        static const QList<QPair<QString, QString>> boxes = {
            {"Mixed", "A1"}, {"6", "A2"},       {"160", "A3"},  {"Satellite", "A4"},
            {"2", "A5"},     {"1.25", "A6"},    {"SSTV", "A7"}, {".7", "A8"},
            {"RTTY", "A9"},  {"Digital", "A10"}};
        // The comparison is exact, and an award outside the list ticks no box. Mixed sets A1 next
        // to the field for the initial application.
        for (const auto &[text, field] : boxes)
            if (award == text)
                f.append({field, yes});
    } else {
        f.append({QStringLiteral("Endorsement"), yes});
        static const QList<QPair<QString, QString>> boxes = {
            {"SSB", "B1"}, {"CW", "B2"}, {"Novice", "B3"}, {"QRP", "B4"}, {"Packet", "B5"},
            {"EME", "B6"}, {"80", "D8"}, {"40", "D7"},     {"30", "D6"},  {"20", "D5"},
            {"17", "D4"},  {"15", "D3"}, {"12", "D2"},     {"10", "D1"}};
        // For "20" this sets D5 in addition to Endorsement; a text without an entry leaves
        // Endorsement alone.
        for (const auto &[text, field] : boxes)
            if (endorsement == text)
                f.append({field, yes});
    }
    return f;
}

} // namespace velorin::awards
