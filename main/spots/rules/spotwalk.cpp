/*
 * Runs one pass of the spot rules over the spot table and returns what the caller has to do next:
 * announcements, popups, mail, phone and packet lines, uploads, tuning. The rules are first
 * compiled, then the open spots are read into memory and walked newest first, each against the
 * rules in row order. Changes are made on the in-memory spot and queued, and they reach the table
 * in groups, before later steps query it again. After the walk, uploads, alerts, moves to the end
 * of the list and the Inbox count are settled from the table. It all happens in one write
 * transaction: an error or a cancel rolls it back and the collected results are dropped with it.
 */
#include "main/spots/rules/spotwalk.h"

#include "main/core/conversions.h"
#include "main/core/frequency.h"
#include "main/core/sqlitestatement.h"
#include "main/core/textencoders.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/rules/ruleconditions.h"
#include "main/spots/rules/ruledescription.h"
#include "main/spots/rules/spotalerts.h"
#include "main/spots/rules/spotfolders.h"
#include "main/spots/rules/textmatch.h"
#include "main/spots/rules/workedcheck.h"
#include "main/spots/spotxml.h"
#include "netservers/common/clusterlines.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace velorin::spots {

namespace {

bool Bool(const QVariant &v)
{
    return RuleCellTrue(v);
}

qint64 Int(const QVariant &v)
{
    return RuleCellNumber(v);
}

// The same readings straight from a row: numbers without a text round trip.
bool FlagAt(const SqliteStatement &q, int column)
{
    switch (q.kind(column)) {
    case SqliteStatement::Kind::Null:
        return false;
    case SqliteStatement::Kind::Integer:
        return q.integer(column) != 0;
    case SqliteStatement::Kind::Real:
        return q.real(column) != 0;
    // Text has no direct reading here: it leaves the switch and goes through the same cell rules
    // as the rule table.
    case SqliteStatement::Kind::Text:
        break;
    }
    return Bool(q.value(column));
}

qint64 NumberAt(const SqliteStatement &q, int column)
{
    switch (q.kind(column)) {
    case SqliteStatement::Kind::Null:
        return 0;
    case SqliteStatement::Kind::Integer:
        return q.integer(column);
    case SqliteStatement::Kind::Real: {
        const double d = q.real(column);
        // An infinite or NaN cell has no whole-number value, so it counts as 0 and is not
        // converted.
        return std::isfinite(d) ? RoundedInt64(d) : 0;
    }
    case SqliteStatement::Kind::Text:
        break;
    }
    return Int(q.value(column));
}

double RealAt(const SqliteStatement &q, int column)
{
    switch (q.kind(column)) {
    case SqliteStatement::Kind::Null:
        return 0;
    case SqliteStatement::Kind::Integer:
        return double(q.integer(column));
    case SqliteStatement::Kind::Real:
        return q.real(column);
    case SqliteStatement::Kind::Text:
        break;
    }
    return q.value(column).toDouble();
}

// One rule row in ready-to-use form. The arrays are indexed by condition number (0 to 13) and
// action number (0 to 14), the same numbers that conditions(), actions() and WalkRead() use, so a
// renumbering must be made in all of them.
struct Rule
{
    bool used = false;
    // True: every condition in use must hold, and the first failure ends the checking. False: one
    // passing condition is enough.
    bool andOr = false;
    bool conditionUsed[14] = {};
    QVariant value[14];
    // Conditions read once per pass: call, note, spotter; frequency; band.
    RuleTextPattern dx, note, spotter;
    FrequencyRange frequency;
    BandCondition band;
    ContinentCondition continent, spotterContinent;
    ModeCondition mode;
    QString source, entity;
    bool action[15] = {};
    // Repeats conditionUsed[8]. The age is judged in walkSpot(), not in conditions(), because it
    // also decides whether a spot already tested is looked at again.
    bool ageUsed = false;
    qint64 age = 0;
    QString name;
    qint64 color = 0, foreColor = 0, pinStyle = 0;
    bool announceCall = false, announceFrequency = false, announceBand = false;
    qint64 announceType = 0;
    QVariant audioFile;
    qint32 announceDestination = 0;
    qint64 priority = 0;
    QString moveFolder, copyFolder;
    qint64 forwardType = 0;
    QVariant workedKey;
};

// Parses the patterns, ranges and band, mode and continent lists once per rule, so that the walk
// does not parse the same text again for each spot.
Rule Compile(const ActiveRuleTable &t, int row)
{
    Rule r;
    auto c = [&](int column) { return t.cell(row, column); };
    r.used = Bool(c(rcol::RuleUsed));
    r.andOr = Bool(c(rcol::AndOr));
    for (int k = 0; k < 14; ++k) {
        r.conditionUsed[k] = Bool(c(rcol::conditionUsed(k)));
        r.value[k] = c(rcol::conditionValue(k));
    }
    for (int k = 0; k < 15; ++k)
        r.action[k] = Bool(c(rcol::action(k)));
    r.dx = RuleTextPattern(r.value[0].toString());
    r.note = RuleTextPattern(r.value[2].toString());
    r.spotter = RuleTextPattern(r.value[4].toString());
    r.frequency = ParseFrequencyRange(r.value[1].toString());
    r.band = BandCondition(r.value[12]);
    r.continent = ContinentCondition(r.value[7]);
    r.spotterContinent = ContinentCondition(r.value[11]);
    r.mode = ModeCondition(r.value[10]);
    r.source = r.value[5].toString();
    r.entity = r.value[6].toString();
    r.ageUsed = r.conditionUsed[8];
    r.age = Int(c(rcol::Age));
    r.name = c(rcol::RuleName).toString();
    // Typed columns read within their type, as the rule editor reads them.
    r.color = RuleCellWhole<qint32>(c(rcol::ColorNumber));
    r.foreColor = RuleCellWhole<qint32>(c(rcol::ForeColorNumber));
    r.pinStyle = RuleCellWhole<qint32>(c(rcol::PinStyle));
    r.announceCall = Bool(c(rcol::AnnounceCall));
    r.announceFrequency = Bool(c(rcol::AnnounceFrequency));
    r.announceBand = Bool(c(rcol::AnnounceBand));
    r.announceType = Int(c(rcol::AnnounceType));
    r.audioFile = c(rcol::AudioFile);
    r.announceDestination = RuleCellWhole<qint32>(c(rcol::AnnounceDestination));
    r.priority = RuleCellWhole<qint16>(c(rcol::Priority));
    r.moveFolder = c(rcol::MoveFolder).toString();
    r.copyFolder = c(rcol::CopyFolder).toString();
    r.forwardType = Int(c(rcol::SpotForwardType));
    r.workedKey = c(rcol::WorkedKey);
    return r;
}

// The column order is a contract: ReadSpot() reads by position, the Field numbers in WalkRead()
// are positions in this list, and `keep` must stand at kFirstWrittenNumber. WalkRead() also cuts
// the text at "SELECT " (7 characters) and " FROM spots" (11), so both ends must keep their form.
const char *const kSpotRead =
    "SELECT id, dx, frequency, note, \"from\", webtime, webdate, source, dxcc, dxccnumber, "
    "continent, spottercont, band, dxdistance, mode, datehere, prefix, zone, dxgrid, lotwok, "
    "Foldername, \"index\", qsx, keep, tested, age5, age10, age15, age30, age60, color, "
    "forecolor, usecolor, pinstyle, voice, tune, email, page, priority, latitude, longitude "
    "FROM spots";

// The walk reads only the spot fields its rules look at; the others come
// as NULL in their places. Actions that pass a spot on read everything.
QString WalkRead(const QVector<Rule> &rules)
{
    // Positions in kSpotRead, with id at 0. The gaps (20 for the folder, 22 to 38 for qsx and the
    // written numbers) are columns the walk reads whatever the rules are, because a save writes
    // them back.
    enum Field {
        Dx = 1,
        Frequency,
        Note,
        From,
        Webtime,
        Webdate,
        Source,
        Dxcc,
        DxccNumber,
        Continent,
        SpotterCont,
        Band,
        Distance,
        Mode,
        Datehere,
        Prefix,
        Zone,
        Grid,
        Lotw,
        Index = 21,
        Latitude = 39,
        Longitude
    };
    static const QStringList columns =
        QString::fromLatin1(kSpotRead).mid(7).chopped(11).split(QStringLiteral(", "));
    // Starts with every column that may be left out; each condition in use takes its own columns
    // off the set.
    QSet<int> optional = {Dx,       Frequency, Note,       From,      Webtime,     Webdate,
                          Source,   Dxcc,      DxccNumber, Continent, SpotterCont, Band,
                          Distance, Mode,      Datehere,   Prefix,    Zone,        Grid,
                          Lotw,     Index,     Latitude,   Longitude};
    // The fields each condition reads (the age is read before the rule's
    // own conditions, whether the rule is on or not).
    static const std::vector<int> byCondition[14] = {
        {Dx},
        {Frequency},
        {Note},
        {Webtime, Datehere},
        {From},
        {Source},
        {Dxcc, DxccNumber},
        {Continent},
        {Webdate, Webtime},
        {Dx, DxccNumber, Prefix, Zone, Grid, Lotw, Mode, Band},
        {Mode},
        {SpotterCont},
        {Band},
        {Distance}};
    // These actions use the call, the frequency, the index or other fields beyond the conditions'
    // own. Tune (5) is not among them, since it only sets a mark and endOfPass() reads the marked
    // rows again in full. A new action that reads further spot fields in the walk belongs here.
    static const int passOn[] = {1, 3, 4, 6, 9, 11, 12};
    for (const Rule &r : rules) {
        for (int k = 0; k < 14; ++k)
            if (r.conditionUsed[k] && (r.used || k == 8))
                for (int f : byCondition[k])
                    optional.remove(f);
        // One switched-on rule with such an action is enough to give up the saving for the whole
        // pass, as all rules share one read.
        if (r.used)
            for (int a : passOn)
                if (r.action[a])
                    return QLatin1String(kSpotRead);
    }
    // A column left out becomes the word NULL in its old place, so the positions do not shift.
    // With one rule on call and band, positions 1 and 12 are still read, while 2 to 11 come as
    // NULL.
    QStringList read = columns;
    for (int f : optional)
        read[f] = QStringLiteral("NULL");
    return QStringLiteral("SELECT ") + read.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM spots");
}

// The whole-number columns a save writes, in the read's order from `keep`.
constexpr int kWrittenNumbers = 16;
// Position of `keep` in kSpotRead: id is 0, the 22 variant fields take 1 to 22, so the numbers
// start at 23. ReadSpot() asserts it.
constexpr int kFirstWrittenNumber = 23;
// Which of them are flags (keep, tested, the ages, usecolor, voice, tune).
constexpr quint32 kWrittenFlags = 0x7f | 1u << 9 | 1u << 11 | 1u << 12;
// The same order is used in four places: the read's columns 23 to 38, the unpacking in ReadSpot(),
// the list built in save() and the UPDATE's parameters. The bits of kWrittenFlags count along it
// too.
const char *const kWrittenNumberColumns[kWrittenNumbers] = {
    "keep",      "tested",   "age5",     "age10", "age15", "age30", "age60", "color",
    "forecolor", "usecolor", "pinstyle", "voice", "tune",  "email", "page",  "priority"};

// The values a save writes.
struct SpotWrite
{
    QVariant folder, qsx;
    std::array<qint64, kWrittenNumbers> numbers = {};

    // Also decides which rows share one UPDATE: rows are grouped in a hash under equal values.
    bool operator==(const SpotWrite &o) const
    {
        return numbers == o.numbers && folder == o.folder && qsx == o.qsx;
    }
};

// Equal values must give equal hashes. QVariant holds an int 1 and a 64-bit 1 to be equal, and qsx
// can be either (forward() sets an int), so the hash is taken from the converted number and not
// from the variant's type.
size_t qHash(const SpotWrite &w, size_t seed = 0)
{
    return qHashMulti(seed, qHashRange(w.numbers.begin(), w.numbers.end()), w.folder.toString(),
                      w.qsx.toLongLong());
}

// What the row holds in the columns a save writes, as read or last saved: a
// save passes over a row the walk left as it was.
struct StoredSpot
{
    SpotWrite values;
    // A bit stays clear when the column held NULL, text or a fraction. The number read then stands
    // for the cell but is not what the cell holds.
    quint32 exact = 0; // bit k: column k holds exactly values.numbers[k]
};
// Sixteen columns give 0xffff: each written number was a plain integer in the row, or has been
// queued as one by save().
constexpr quint32 kAllExact = (1u << kWrittenNumbers) - 1;

// The working copy of one row. The walk changes its fields freely and sets `dirty`; `stored` keeps
// what the table has, or will have once the queue is written, for comparison.
struct Spot
{
    qint64 id = 0;
    QVariant dx, frequency, note, from, webtime, webdate, source, dxcc, dxccNumber, continent,
        spotterCont, band, distance, mode, datehere, prefix, zone, grid, lotw, folder, index, qsx;
    bool keep = false, tested = false;
    bool ages[5] = {};
    qint64 color = 0, foreColor = 0, pinStyle = 0;
    bool useColor = false, voice = false, tune = false;
    qint64 email = 0, page = 0, priority = 0;
    double latitude = 0, longitude = 0;
    StoredSpot stored;
    bool dirty = false; // the walk set values: the save compares them with the row

    // With all five flags set the age rules have nothing more to do on the spot. Together with
    // `tested` this takes it out of the walk altogether.
    bool allAged() const { return ages[0] && ages[1] && ages[2] && ages[3] && ages[4]; }
    QString text(const QVariant &v) const { return v.toString(); }
};

} // namespace
} // namespace velorin::spots

// A pass's spots move through their list by memory copy: every member is.
Q_DECLARE_TYPEINFO(velorin::spots::Spot, Q_RELOCATABLE_TYPE);

namespace velorin::spots {
namespace {

// A NULL leaves its field empty: every reading of a spot field takes an
// empty field as it takes NULL, and most fields of the walk's read are NULL.
void ReadSpot(const SqliteStatement &q, Spot &s)
{
    int i = 0;
    s.id = NumberAt(q, i++);
    // The pointers stand in the order of columns 1 to 22 of kSpotRead. Swapping two of them would
    // put values in the wrong fields without any error.
    for (QVariant *v :
         {&s.dx,       &s.frequency, &s.note,       &s.from,      &s.webtime,     &s.webdate,
          &s.source,   &s.dxcc,      &s.dxccNumber, &s.continent, &s.spotterCont, &s.band,
          &s.distance, &s.mode,      &s.datehere,   &s.prefix,    &s.zone,        &s.grid,
          &s.lotw,     &s.folder,    &s.index,      &s.qsx}) {
        if (q.kind(i) != SqliteStatement::Kind::Null)
            *v = q.value(i);
        ++i;
    }
    // Taken before the walk can touch the spot, so save() compares against the row and not against
    // changed values.
    s.stored.values.folder = s.folder;
    s.stored.values.qsx = s.qsx;
    // The written columns, each read once: a whole number as it stands,
    // anything else as a flag or a number reads it.
    Q_ASSERT(i == kFirstWrittenNumber);
    std::array<qint64, kWrittenNumbers> &n = s.stored.values.numbers;
    for (int k = 0; k < kWrittenNumbers; ++k, ++i) {
        if (q.kind(i) == SqliteStatement::Kind::Integer) {
            n[k] = q.integer(i);
            s.stored.exact |= 1u << k;
        } else {
            // A NULL flag gives 0 here with its `exact` bit left clear. If the walk then marks the
            // spot dirty, save() writes the row even when all values compare equal, and the NULL
            // becomes a real 0.
            n[k] = kWrittenFlags & (1u << k) ? FlagAt(q, i) : NumberAt(q, i);
        }
    }
    s.keep = n[0] != 0;
    s.tested = n[1] != 0;
    for (int a = 0; a < 5; ++a)
        s.ages[a] = n[2 + a] != 0;
    s.color = n[7];
    s.foreColor = n[8];
    s.useColor = n[9] != 0;
    s.pinStyle = n[10];
    s.voice = n[11] != 0;
    s.tune = n[12] != 0;
    s.email = n[13];
    s.page = n[14];
    s.priority = n[15];
    s.latitude = RealAt(q, i++);
    s.longitude = RealAt(q, i++);
}

// The kHz text with one decimal of the forward action: 1402500 -> "14025.0".
QString ForwardFrequencyText(qint64 frequency)
{
    QString digits = QString::number(frequency);
    // The last digit is cut off, not rounded: 1402509 also gives "14025.0". A number of one digit
    // leaves nothing and returns an empty text.
    digits.chop(1);
    if (digits.isEmpty())
        return {};
    return digits.left(digits.size() - 1) + QLatin1Char('.') + digits.right(1);
}

QString PadRight(const QString &text, int width)
{
    // Longer text is left whole, so a long call pushes the rest of the line to the right and loses
    // no characters.
    return text.size() < width ? text.leftJustified(width) : text;
}

// The state of a single pass. Its counters, pending flags and queued rows are not reset, so an
// object serves one run() only. Errors travel in m_out.error: the actions return nothing, and
// walkSpot() looks there after calling them.
class Pass
{
public:
    Pass(QSqlDatabase db, const RulePassInput &in) : m_db(db), m_in(in), m_worked(in) {}

    RulePassOutcome run();

private:
    // The cancel flag is optional: without one the pass cannot be cancelled.
    bool cancelled() const { return m_in.cancel && m_in.cancel->load(); }
    bool prepare();
    QString openSpotsFilter();
    bool readSpots(const QString &sql, QList<Spot> &into);
    bool save(Spot &s);
    bool writeSaved();
    bool walkSpot(Spot &s);
    void conditions(const Rule &rule, int row, Spot &s, bool &running, bool &mark);
    void actions(const Rule &rule, int row, Spot &s, bool first);
    void voice(const Rule &rule, Spot &s);
    void forward(const Rule &rule, Spot &s);
    void copy(const Rule &rule, Spot &s);
    void move(const Rule &rule, Spot &s);
    bool folderExists(const QString &name);
    bool endOfPass();
    QString mailLine(const Spot &s, const QString &ruleName) const;
    QString phoneText(const Spot &s) const;

    QSqlDatabase m_db;
    // Held by reference, so the caller's input must outlive the pass.
    const RulePassInput &m_in;
    WorkedCheck m_worked;
    RulePassOutcome m_out;
    QVector<Rule> m_rules;
    int m_upper = 0; // R
    // Saved rows wait here, by the values they get, to be written by one
    // UPDATE each before anything reads the spots again: a statement run
    // per row costs more than the row's own write.
    SqliteStatement m_update;
    // Values to the ids of the rows that get them. A row may wait under one set of values only,
    // because the hash is written in no fixed order and an older set could land last. The walk
    // therefore saves a spot once at its end, and copy(), which saves earlier, writes the queue
    // out at once.
    QHash<SpotWrite, QList<qint64>> m_saved;
    QSqlQuery m_folderSeek{m_db}, m_folderCount{m_db}, m_folderSet{m_db};
    // Quoted names of all spot columns but the id, for duplicating a row in copy().
    QStringList m_spotColumns;
    // Set by action 14 and never cleared during the pass. From then on tested spots are run
    // through the rules too: the remaining rules of the current spot and the spots after it, but
    // not those already walked.
    bool m_retest = false;
    bool m_scanned = false; // the read went through the table, not the open-spot index
    qint64 m_openSpots = 0;
    // Tells walkSpot() that a worked check has run, which allows a rule that does not apply to
    // take its colours off a spot. It stays set across rules and spots until a colour has been
    // taken off that way.
    bool m_workedChecked = false;
    QStringList m_announced;
    int m_popups = 0;
    QStringList m_mailRuleNames;
    bool m_mailPending = false;
    bool m_tunePending = false;
    bool m_phonePending = false;
    // One phone message covers the whole pass. The rule name and colours are those of the last
    // rule that paged, the description and the spotter those of the first, and the calls add up.
    struct
    {
        int count = 0;
        QString ruleName, textColour, backColour, calls, description, spotter;
    } m_phone;
    QStringList m_endOfList;
};

// Prepares the statements the walk repeats. The UPDATE's parameters are the folder, the sixteen
// numbers, qsx and last the ids; writeSaved() binds them by position in just this order.
bool Pass::prepare()
{
    QStringList set = {QStringLiteral("Foldername = ?")};
    for (const char *column : kWrittenNumberColumns)
        set << QLatin1String(column) + QStringLiteral(" = ?");
    set << QStringLiteral("qsx = ?");
    // json_each() unfolds one bound text such as "[12,15]" into rows, so a single prepared
    // statement serves a group of any size.
    m_update =
        SqliteStatement(m_db, QStringLiteral("UPDATE spots SET ") + set.join(QStringLiteral(", ")) +
                                  QStringLiteral(" WHERE id IN (SELECT value FROM json_each(?))"));
    if (!m_update.isValid() ||
        !m_folderSeek.prepare(
            QStringLiteral("SELECT count FROM folders WHERE foldername = ? LIMIT 1")) ||
        !m_folderCount.prepare(QStringLiteral("SELECT count(*) FROM spots WHERE Foldername = ?")) ||
        !m_folderSet.prepare(QStringLiteral("UPDATE folders SET count = ? WHERE foldername = ?"))) {
        m_out.error = m_update.error() + m_folderSeek.lastError().text();
        return false;
    }
    // The column names come from the table itself, so that a copied spot takes along columns this
    // code does not know by name. If this read fails the list stays empty and copy() does nothing,
    // while the pass goes on.
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("PRAGMA table_info(spots)")))
        while (q.next())
            if (q.value(1).toString().compare(QLatin1String("id"), Qt::CaseInsensitive) != 0)
                m_spotColumns << QuoteIdentifier(q.value(1).toString());
    return true;
}

QString Pass::openSpotsFilter()
{
    // The open-spot index serves a pass after a batch; when most spots are
    // open (a first pass, a retest) one scan of the table in id order is
    // cheaper than a row look-up for each index entry.
    SqliteStatement count(m_db, QStringLiteral("SELECT (SELECT count(*) FROM spots WHERE ") +
                                    OpenSpotCondition() +
                                    QStringLiteral("), (SELECT count(*) FROM spots)"));
    const bool counted = count.next();
    m_openSpots = counted ? count.integer(0) : 0;
    // Strictly more than half: 6 open spots of 10 choose the scan, 5 of 10 leave the choice to
    // SQLite. If the count could not be read, the scan is not forced.
    const bool mostOpen = counted && m_openSpots * 2 > count.integer(1);
    m_scanned = mostOpen;
    return (mostOpen ? QStringLiteral(" NOT INDEXED WHERE ") : QStringLiteral(" WHERE ")) +
           OpenSpotCondition();
}

bool Pass::readSpots(const QString &sql, QList<Spot> &into)
{
    SqliteStatement q(m_db, sql);
    while (q.next())
        ReadSpot(q, into.emplaceBack());
    // next() returns false both at the end of the rows and on an error; only the error text tells
    // them apart.
    if (q.error().isEmpty())
        return true;
    m_out.error = q.error();
    return false;
}

// Queues the spot's values and writes nothing itself. Whoever queries the spots afterwards must
// call writeSaved() first.
bool Pass::save(Spot &s)
{
    if (!s.dirty)
        return true;
    s.dirty = false;
    const SpotWrite values = {s.folder,
                              s.qsx,
                              {s.keep, s.tested, s.ages[0], s.ages[1], s.ages[2], s.ages[3],
                               s.ages[4], s.color, s.foreColor, s.useColor, s.pinStyle, s.voice,
                               s.tune, s.email, s.page, s.priority}};
    // A row the walk left as it was is not written again. SQLite rewrites
    // the whole row for any column set, and binding a column costs less than
    // its reading from the old row: a changed row gets all of them.
    if (s.stored.exact == kAllExact && s.stored.values == values)
        return true;
    // Spots that end with the same values, such as many that no rule matched, share one entry and
    // so one UPDATE.
    m_saved[values].append(s.id);
    // The queued values count as stored from now on. A second save of the same spot is then
    // compared with these and not with the old row.
    s.stored = {values, kAllExact};
    return true;
}

bool Pass::writeSaved()
{
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
        const SpotWrite &w = it.key();
        QByteArray ids = "[";
        for (const qint64 id : it.value())
            ids += QByteArray::number(id) + ',';
        // Each id is followed by a comma, so 12 and 15 give "[12,15," and the last comma becomes
        // the bracket. save() creates an entry together with its first id, so there is a comma to
        // replace.
        ids.back() = ']';
        int at = 0;
        m_update.bind(at++, w.folder);
        for (const qint64 n : w.numbers)
            m_update.bindInteger(at++, n);
        m_update.bind(at++, w.qsx);
        m_update.bind(at, QString::fromLatin1(ids));
        if (!m_update.exec()) {
            m_out.error = m_update.error();
            // The queue is left as it is: the error ends the pass and the rollback undoes the
            // groups already written.
            return false;
        }
    }
    m_saved.clear();
    return true;
}

RulePassOutcome Pass::run()
{
    m_upper = m_in.rules.upperRow();
    // Without rules there is nothing to test, and the pass counts as completed before it takes the
    // write lock.
    if (m_in.rules.noRules() || m_upper < 1) {
        m_out.completed = true;
        return m_out;
    }
    for (int r = 0; r < m_upper; ++r)
        m_rules.append(Compile(m_in.rules, r));
    // The whole spot list stays in memory for the pass (the default page
    // cache of 2 MB holds only part of 10,000 spots).
    SqliteStatement(m_db, QStringLiteral("PRAGMA cache_size = -32768")).exec();
    // The write lock from the start: a batch the intake commits while the
    // pass reads would otherwise make the pass's first write fail.
    if (!BeginWriteTransaction(m_db, &m_out.error))
        return m_out;
    // From here on there is no early return: each failure clears `ok` and runs down to the shared
    // rollback.
    bool ok = prepare();
    QList<Spot> spots;
    if (ok) {
        const QString sql = WalkRead(m_rules) +
                            (m_in.readEverySpot ? QString() : openSpotsFilter()) +
                            QStringLiteral(" ORDER BY id DESC");
        // m_openSpots is set by openSpotsFilter() while the SQL is put together, so the
        // reservation has to come after it. With readEverySpot it is still 0 and the list simply
        // grows.
        spots.reserve(m_openSpots);
        ok = readSpots(sql, spots);
        // With readEverySpot the SQL has no condition, so the finished spots are dropped here.
        // Even a retest does not bring them back.
        spots.removeIf([](const Spot &s) { return s.tested && s.allAged(); });
    }
    // After a scan most rows are likely to change, and keeping the index up to date for each would
    // cost more than building it once at the end. SQLite's schema changes belong to the
    // transaction, so a rollback brings the dropped index back.
    const bool rebuildIndex = ok && m_scanned && DropOpenSpotIndex(m_db);
    for (qsizetype i = 0; ok && i < spots.size(); ++i) {
        if (cancelled()) {
            ok = false;
            break;
        }
        ok = walkSpot(spots[i]);
        ++m_out.visited;
    }
    // The end of the pass reads and writes the table again, so it runs only after a complete walk.
    ok = ok && !cancelled() && endOfPass();
    if (ok && rebuildIndex)
        ok = CreateOpenSpotIndex(m_db, &m_out.error);
    if (!ok || !m_db.commit()) {
        // A cancel leaves no error text of its own, so one is supplied here; otherwise the
        // database's commit error is taken.
        if (m_out.error.isEmpty())
            m_out.error = cancelled() ? QStringLiteral("cancelled") : m_db.lastError().text();
        m_db.rollback();
        // A fresh outcome with nothing but the error: the announcements, uploads and counts
        // gathered so far describe changes that have just been rolled back and must not reach the
        // caller.
        RulePassOutcome failed;
        failed.error = m_out.error;
        return failed;
    }
    m_out.completed = true;
    return m_out;
}

// Runs the rules over one spot in row order and queues its changes at the end. Returns false on an
// error or a cancel, and run() then gives the whole pass up.
bool Pass::walkSpot(Spot &s)
{
    if (!s.tested) {
        m_out.newSpotsTested = true;
        // Counts the spots that enter the Inbox for the first time: untested and with no age flag
        // yet. Deleting or moving such a spot takes one off again.
        if (!s.ages[0] && !s.ages[1] && !s.ages[2] && !s.ages[3] && !s.ages[4])
            ++m_out.newInboxSpots;
    }
    std::optional<qint64> age;
    // The age is worked out at the first age rule and kept for the others. A separate flag is
    // needed because "no age" is itself a possible answer.
    bool ageRead = false;
    for (int r = 0; r < m_upper; ++r) {
        const Rule &rule = m_rules.at(r);
        bool running = true;
        bool mark = false;
        bool first = true;
        // An age rule also looks at spots already tested, since a spot can reach the age long
        // after its first test. `first` stays true here, so the one-time actions can run on a
        // tested spot as well.
        if (rule.ageUsed && !s.allAged()) {
            if (!ageRead) {
                age = SpotAgeMinutes(s.webdate.toString(), s.webtime.toString(), m_in.nowUtc);
                ageRead = true;
            }
            // A spot whose age cannot be told fails the condition.
            running = age && *age >= rule.age;
            if (running) {
                mark = true;
                // The flags are filled from the youngest up: a result of 3 sets age5, age10 and
                // age15. This happens before the `used` check, so a switched-off rule with an age
                // still ages the spot.
                const int flags = AgeFlagsOf(rule.age);
                for (int f = 0; f < flags; ++f)
                    s.ages[f] = true;
                s.dirty = s.dirty || flags > 0;
            }
        } else {
            if (s.tested && !m_retest)
                continue;
            // False when only a retest brings the spot here. The colours are then renewed, but
            // nothing is announced, mailed, copied or moved a second time.
            first = !s.tested;
        }
        // Reaching the last rule ends the spot's first test, whether that rule is on or off, which
        // is why this stands before the `used` check. `first` was read above and is still true for
        // the last rule itself.
        if (r == m_upper - 1 && !s.tested) {
            s.tested = true;
            s.dirty = true;
        }
        if (!rule.used)
            continue;
        conditions(rule, r, s, running, mark);
        // conditions() can include a worked check, so a cancel is looked for again before the
        // actions take effect.
        if (cancelled())
            return false;
        // In "any" mode a later failed condition may have cleared `running`; one pass recorded in
        // `mark` outweighs it.
        if (!rule.andOr && mark)
            running = true;
        if (!running) {
            // The rule does not apply, yet the spot wears exactly its colours, as when a station
            // wanted before has been worked since. The highlight is switched off while the colour
            // numbers stay.
            if (m_workedChecked && s.color == rule.color && s.foreColor == rule.foreColor) {
                m_workedChecked = false;
                s.useColor = false;
                s.dirty = true;
            }
            continue;
        }
        actions(rule, r, s, first);
        if (!m_out.error.isEmpty())
            return false;
        // The stop action closes the spot: with `tested` and all age flags set, neither later
        // rules nor later passes take it up again. A mere retest does not close it.
        if (rule.action[10] && first) {
            s.tested = true;
            for (bool &a : s.ages)
                a = true;
            s.dirty = true;
            break;
        }
    }
    return save(s);
}

// Works out the rule's conditions in a fixed order. `running` is the verdict so far and `mark`
// remembers that a condition has passed; walkSpot() combines the two. The age (8) is already
// judged when this is called.
void Pass::conditions(const Rule &rule, int row, Spot &s, bool &running, bool &mark)
{
    auto apply = [&](int k, auto &&evaluate) {
        if (!rule.conditionUsed[k] || (rule.andOr && !running))
            return;
        // A step that is neither Pass nor Fail leaves the verdict as it stands, as if the
        // condition were not set.
        const Step step = evaluate();
        if (step == Step::Pass) {
            running = true;
            mark = true;
        } else if (step == Step::Fail) {
            running = false;
        }
    };
    auto text = [&](int k, const RuleTextPattern &pattern, const QVariant &field) {
        apply(k, [&] {
            QString scratch;
            return pattern.matches(SpotText(field, scratch)) ? Step::Pass : Step::Fail;
        });
    };
    // The comparisons with the spot's own fields come before the worked check, so in "all" mode a
    // rule that has already failed does not reach it.
    text(0, rule.dx, s.dx);
    apply(1,
          [&] { return FrequencyInRange(rule.frequency, s.frequency) ? Step::Pass : Step::Fail; });
    text(2, rule.note, s.note);
    text(4, rule.spotter, s.from);
    apply(5, [&] { return SourceStep(rule.source, s.source); });
    apply(6, [&] {
        return rule.value[6].isNull() ? Step::Fail : EntityStep(rule.entity, s.dxcc, s.dxccNumber);
    });
    apply(7, [&] { return rule.continent.step(s.continent); });
    apply(11, [&] { return rule.spotterContinent.step(s.spotterCont); });
    apply(12, [&] { return rule.band.step(s.band); });
    apply(13, [&] { return DistanceStep(rule.value[13], s.distance, m_in.lookupSpotter); });
    // Not done through apply(), because this check has a further result: it can withdraw the
    // passes of the conditions before it.
    if (rule.conditionUsed[9] && WorkedKeyActive(rule.workedKey) && (!rule.andOr || running)) {
        m_workedChecked = true;
        WorkedSpot ws{s.dx.toString(), s.dxccNumber.toInt(), s.prefix, s.zone,
                      s.grid,          s.lotw.toString(),    s.mode,   s.band};
        const WorkedCheck::Result r = m_worked.evaluate(rule.workedKey.toString(), ws);
        if (r.step == Step::Pass) {
            running = true;
            mark = true;
        } else if (r.step == Step::Fail) {
            running = false;
        }
        // In "any" mode this keeps an earlier match from carrying the rule. Mode and time are
        // judged after it and can set the mark again, so moving them would change results.
        if (r.clearMark)
            mark = false;
    }
    Q_UNUSED(row);
    apply(10, [&] { return rule.mode.step(s.mode); });
    apply(3, [&] { return TimeStep(rule.value[3], s.webtime, s.datehere); });
}

// Carries out the rule's actions on the spot. The order matters: `keep` is set before the copy is
// made, so the copy carries it, and the copy comes before the move, because both accept only a
// spot that is still in the Inbox.
void Pass::actions(const Rule &rule, int row, Spot &s, bool first)
{
    s.dirty = true;
    if (rule.action[0]) {
        s.color = rule.color;
        s.foreColor = rule.foreColor;
        s.pinStyle = rule.pinStyle;
        s.useColor = true;
    }
    if (rule.action[14])
        m_retest = true;
    // Colours and the retest request apply on each visit; everything below is done only when
    // `first` is set.
    if (!first)
        return;
    if (rule.action[1])
        voice(rule, s);
    const bool own = s.source.toString() == QLatin1String("L");
    // The spot leaves the Inbox here, so a copy or move in the same or a later rule finds another
    // folder and does nothing.
    if (rule.action[2]) {
        s.folder = QStringLiteral("Deleted Spots");
        s.keep = false;
        if (folderExists(s.folder.toString()))
            --m_out.newInboxSpots;
        m_out.folderCountsChanged = true;
    }
    // Bit 4 of spotDestination holds mail back for spots with source "L"; bit 16 does the same for
    // the phone alert below.
    if (rule.action[3] && !(own && (m_in.spotDestination & 4))) {
        s.email = 1;
        m_mailPending = true;
        m_mailRuleNames << rule.name;
    }
    if (rule.action[4] && m_in.phoneAlerts && !(own && (m_in.spotDestination & 16))) {
        s.page = 1;
        ++m_phone.count;
        m_phonePending = true;
        // The trailing bar is a placeholder end that phoneText() cuts off again; the colours below
        // carry it too.
        m_phone.ruleName = rule.name + QLatin1Char('|');
        m_phone.textColour = QString::number(rule.action[0] ? rule.foreColor : 0) + '|';
        m_phone.backColour = QString::number(rule.action[0] ? rule.color : 16777215) + '|';
        if (!m_phone.calls.isEmpty()) {
            m_phone.calls += QStringLiteral(", ") + s.dx.toString();
        } else {
            m_phone.calls = s.dx.toString();
            m_phone.description = DescribeRule(m_in.rules, row, m_in.kilometres);
            m_phone.spotter = s.from.toString();
        }
    }
    if (rule.action[5]) {
        s.tune = true;
        m_tunePending = true;
    }
    if (rule.action[6])
        forward(rule, s);
    if (rule.action[7])
        s.keep = true;
    if (rule.action[9]) {
        copy(rule, s);
        // The copy stored the spot; what this rule changes after it is stored too.
        s.dirty = true;
    }
    if (rule.action[8])
        move(rule, s);
    // Only the key is noted. The move changes the index column, which this walk still uses, so it
    // waits for endOfPass().
    if (rule.action[11])
        m_endOfList << s.index.toString();
    if (rule.action[12] && m_in.trackerActive) {
        m_out.trackerPending = true;
        // Signed remainders, as the tracker has always been given them.
        qint64 c = rule.color;
        // The colour is split from its lowest byte up: 33023 gives red 255, green 128, blue 0. A
        // negative colour keeps its sign in the remainder: -1 gives red -1, green 0, blue 0.
        TrackerMark t;
        t.red = qint16(c % 256);
        c /= 256;
        t.green = qint16(c % 256);
        c /= 256;
        t.blue = qint16(c % 256);
        t.marker = s.pinStyle != 0;
        t.frequency = RadioFrequency(s.frequency.toLongLong());
        t.label = s.dx.toString();
        m_out.tracker << t;
    }
    if (rule.action[13])
        s.priority = rule.priority;
}

// Adds the call to the announcement text, whose marks depend on the rule's type: the two lowest
// bits choose the prefix, types above 3 may name an audio file, and types above 7 also make a
// popup. Type 7 gives "|'" and the file, type 9 gives "|", the file and a popup.
void Pass::voice(const Rule &rule, Spot &s)
{
    // Set even when the call was said before, so the spot is marked and the announcement stays
    // pending although no text is added.
    s.voice = true;
    m_out.announcePending = true;
    m_out.announceDestination = rule.announceDestination;
    const QString dx = s.dx.toString();
    // A call inside one said before in the pass (its portable form, say)
    // went with it; calls are not matched across the joins between them.
    const auto said = [&dx](const QString &before) { return before.contains(dx); };
    if (dx.isEmpty() || std::any_of(m_announced.cbegin(), m_announced.cend(), said))
        return;
    m_announced.append(dx);
    const qint64 t = rule.announceType;
    QString &q = m_out.announce;
    // A plain announcement is set off from text already waiting, whether in the queue before this
    // pass or gathered during it.
    if (t == 0 && m_in.announceQueueLength + q.size() >= 2)
        q += QLatin1Char('~');
    if (t == 1 || t == 5 || t == 9 || t == 13)
        q += QLatin1Char('|');
    if (t == 2 || t == 6 || t == 10 || t == 14)
        q += QLatin1Char('\'');
    if (t == 3 || t == 7 || t == 11 || t == 15)
        q += QStringLiteral("|'");
    if (t > 3 && !rule.audioFile.isNull() && !rule.audioFile.toString().isEmpty())
        q += QLatin1Char('*') + rule.audioFile.toString() + QLatin1Char('*');
    if (rule.announceCall)
        q += dx;
    const qint64 frequency = s.frequency.toLongLong();
    if (rule.announceFrequency) {
        const QString text = AnnouncedFrequency(frequency);
        if (!text.isEmpty())
            q += QStringLiteral(" [") + text + QLatin1Char(' ');
    }
    if (rule.announceBand)
        q += QStringLiteral(" !") + AnnouncedBand(RadioFrequency(frequency)) + QLatin1Char(' ');
    if (t > 7) {
        ++m_popups;
        // Nine calls are listed by name, the tenth becomes "Plus more", and those after it add
        // nothing.
        if (m_popups == 10) {
            m_out.popups += QStringLiteral("Plus more|");
        } else if (m_popups < 10) {
            QString f = FormatFrequency(RadioFrequency(frequency), m_in.frequencyFormat);
            // The last three characters of the formatted frequency are left off to keep the popup
            // short; texts under five characters stay whole.
            if (f.size() >= 5)
                f.chop(3);
            if (f.isEmpty())
                f = QStringLiteral(" ");
            m_out.popups += (m_popups == 1 ? QStringLiteral("|") : QString()) + dx +
                            QLatin1Char('|') + f + QLatin1Char('|');
        }
    }
}

// Passes the spot on by the rule's way: packet line, web query, text for an external program or a
// mark for upload. Nothing is sent here; the results go to the caller or, for the mark, to
// endOfPass().
void Pass::forward(const Rule &rule, Spot &s)
{
    const QString dx = s.dx.toString();
    qsizetype digit = -1;
    // isDigit() also accepts digits of other scripts, so the code value is checked as well.
    for (qsizetype i = 0; i < dx.size(); ++i)
        if (dx.at(i).isDigit() && dx.at(i).unicode() < 128) {
            digit = i;
            break;
        }
    // A call needs a digit with something after it: one without a digit, or whose first digit is
    // its last character, is not forwarded.
    if (digit < 0 || digit == dx.size() - 1)
        return;
    const QString frequency = ForwardFrequencyText(s.frequency.toLongLong());
    switch (rule.forwardType) {
    case 1:
        if (m_in.packetConnected)
            m_out.packetLines << netservers::OutgoingSpotLine(dx, frequency, s.note.toString());
        break;
    case 2:
        m_out.webQueries << QStringLiteral("callSign=") + UrlEncode(m_in.myCall) +
                                QStringLiteral("&dxCallSign=") + UrlEncode(dx.trimmed()) +
                                QStringLiteral("&frequency=") + UrlEncode(frequency) +
                                QStringLiteral("&info=") + UrlEncode(s.note.toString().trimmed());
        break;
    case 3:
        if (m_in.externalPresent) {
            QString line = PadRight(
                QStringLiteral("DX de ") + s.from.toString().trimmed() + QLatin1Char(':'), 16);
            // The frequency fills a field of ten characters, so the call starts at column 26:
            // "14025.0" has seven, gets one blank before it and two after. From 6 to 8 characters
            // the decimal points line up as well. Other lengths add no frequency at all.
            switch (frequency.size()) {
            case 6:
                line += QStringLiteral("  ") + frequency + QStringLiteral("  ");
                break;
            case 7:
                line += QLatin1Char(' ') + frequency + QStringLiteral("  ");
                break;
            case 8:
                line += frequency + QStringLiteral("  ");
                break;
            case 9:
                line += frequency + QLatin1Char(' ');
                break;
            default:
                break;
            }
            line += PadRight(dx, 13) + PadRight(s.note.toString(), 30) + QLatin1Char(' ') +
                    s.webtime.toString() + QStringLiteral("Z\r\n");
            m_out.externalText += line;
        }
        break;
    case 4:
        // Only a spot without a mark gets one: 1 means waiting and 2 means handed over, so a spot
        // uploaded before is not queued again.
        if (s.qsx.isNull())
            s.qsx = 1;
        break;
    default:
        break;
    }
}

bool Pass::folderExists(const QString &name)
{
    m_folderSeek.bindValue(0, name);
    const bool found = m_folderSeek.exec() && m_folderSeek.next();
    m_folderSeek.finish();
    return found;
}

// Duplicates the spot's row into the rule's folder. Nothing happens when the spot is not in the
// Inbox, the folder does not exist or the spot is itself a copy, which the "__" in its index
// shows.
void Pass::copy(const Rule &rule, Spot &s)
{
    const QString index = s.index.toString();
    if (s.folder.toString() != QLatin1String("Inbox") || !folderExists(rule.copyFolder) ||
        index.contains(QLatin1String("__")) || m_spotColumns.isEmpty())
        return;
    // The copy is made inside the database from the stored row, so the changes the rules have made
    // so far must be in the table first.
    if (!save(s) || !writeSaved())
        return;
    QSqlQuery q(m_db);
    // A copy's index begins with the original's index and "__", so a hit in this folder means the
    // spot has been copied there already.
    q.prepare(QStringLiteral(
        "SELECT 1 FROM spots WHERE instr(\"index\", ?) > 0 AND Foldername = ? LIMIT 1"));
    q.addBindValue(index + QStringLiteral("__"));
    q.addBindValue(rule.copyFolder);
    if (!q.exec())
        return;
    if (q.next())
        return;
    q.finish();
    const QString columns = m_spotColumns.join(QStringLiteral(", "));
    // The id is not among the columns, so SQLite gives the new row one of its own.
    if (!q.exec(QStringLiteral("INSERT INTO spots (%1) SELECT %1 FROM spots WHERE id = %2")
                    .arg(columns)
                    .arg(s.id)))
        return;
    const QVariant copyId = q.lastInsertId();
    QString random = QString::number(QRandomGenerator::global()->generateDouble(), 'g', 7);
    // The zero before the point is dropped: index "57" and 0.25 give "57__.25". The random part
    // keeps the indexes of copies in different folders apart.
    if (random.startsWith(QLatin1String("0.")))
        random.remove(0, 1);
    // The copy is stored as fully tested and aged, so later passes leave it alone, and without
    // tune and mail marks, so the alert walk does not take it for a second hit.
    q.prepare(QStringLiteral("UPDATE spots SET Foldername = ?, tune = 0, email = 0, tested = 1, "
                             "age5 = 1, age10 = 1, age15 = 1, age30 = 1, age60 = 1, \"index\" = ? "
                             "WHERE id = ?"));
    q.addBindValue(rule.copyFolder);
    q.addBindValue(index + QStringLiteral("__") + random);
    q.addBindValue(copyId);
    if (q.exec())
        m_out.folderCountsChanged = true;
}

// Puts the spot into the rule's folder and raises that folder's stored count. The new folder is
// set on the in-memory spot and reaches the table with walkSpot()'s save.
void Pass::move(const Rule &rule, Spot &s)
{
    if (s.folder.toString() != QLatin1String("Inbox"))
        return;
    m_out.folderCountsChanged = true;
    // The count below reads the table, so moves queued for earlier spots must be written first.
    if (!writeSaved())
        return;
    m_folderCount.bindValue(0, rule.moveFolder);
    if (!m_folderCount.exec() || !m_folderCount.next())
        return;
    const qint64 counted = m_folderCount.value(0).toLongLong();
    m_folderCount.finish();
    m_folderSeek.bindValue(0, rule.moveFolder);
    // Without a row in `folders` the target does not exist, and the spot stays in the Inbox.
    if (!m_folderSeek.exec() || !m_folderSeek.next())
        return;
    const qint64 stored = Int(m_folderSeek.value(0));
    m_folderSeek.finish();
    s.folder = rule.moveFolder;
    --m_out.newInboxSpots;
    // This spot's own row still says Inbox when the rows are counted. With 4 stored and 4 counted,
    // the new count is 5.
    m_folderSet.bindValue(0, stored <= counted ? stored + 1 : counted);
    m_folderSet.bindValue(1, rule.moveFolder);
    m_folderSet.exec();
}

QString Pass::mailLine(const Spot &s, const QString &ruleName) const
{
    return s.dx.toString().trimmed() + QStringLiteral(" on ") +
           FormatFrequency(RadioFrequency(s.frequency.toLongLong()), m_in.frequencyFormat) +
           QStringLiteral(" at ") + QString::number(Int(s.webtime)) + QStringLiteral(" UTC ") +
           s.webdate.toString().trimmed() + QStringLiteral(" From: ") +
           s.from.toString().trimmed() + QLatin1Char(' ') + s.note.toString().trimmed() +
           QStringLiteral(" Source: ") + s.source.toString().trimmed() + QStringLiteral(" Rule: ") +
           ruleName + QStringLiteral("\r\n");
}

// Joins the details of the given spot with what m_phone gathered over the pass, as bar-separated
// fields in a fixed order.
QString Pass::phoneText(const Spot &s) const
{
    QString note = XmlNoteText(s.note.toString());
    // An empty note is sent as a blank, so that its field is not empty.
    if (note.isEmpty())
        note = QStringLiteral(" ");
    const QStringList fields = {s.dx.toString(),
                                QString::number(s.frequency.toLongLong() * 10),
                                s.mode.toString().trimmed(),
                                s.webtime.toString().trimmed(),
                                note,
                                m_phone.ruleName.chopped(1),
                                m_phone.textColour.chopped(1),
                                m_phone.backColour.chopped(1),
                                QString::number(m_phone.count),
                                m_phone.description,
                                m_phone.spotter,
                                m_phone.calls};
    return fields.join(QLatin1Char('|')) + QLatin1Char('|');
}

// Settles what the walk left open, working from the table and not from the walk's spots, whose
// unread fields are empty. The queue is written out before each stage that queries the spots.
bool Pass::endOfPass()
{
    if (!writeSaved())
        return false;
    // Spots marked for the station service.
    if (m_in.activeConnection) {
        QList<Spot> marked;
        // Takes waiting spots from the whole table, so those marked in earlier passes without a
        // connection are picked up here too.
        if (!readSpots(QLatin1String(kSpotRead) + QStringLiteral(" WHERE qsx = 1 ORDER BY id"),
                       marked))
            return false;
        for (Spot &s : marked) {
            // Marked as handed over in the same transaction. If the pass is rolled back the row
            // stays at 1 and the upload is dropped with the outcome, so a later pass takes it
            // again.
            s.qsx = 2;
            s.dirty = true;
            if (!save(s))
                return false;
            UploadSpot u;
            u.dx = s.dx.toString();
            u.from = s.from.toString();
            u.note = s.note.toString();
            u.webtime = s.webtime.toString();
            u.webdate = s.webdate.toString();
            u.source = s.source.toString();
            u.continent = s.continent.toString();
            u.dxcc = s.dxcc.toString();
            u.mode = s.mode.toString();
            u.zone = s.zone.toString();
            u.spottercont = s.spotterCont.toString();
            u.frequency = RadioFrequency(s.frequency.toLongLong());
            u.latitude = s.latitude;
            u.longitude = s.longitude;
            u.band = int(Int(s.band));
            u.dxccNumber = s.dxccNumber.toInt();
            m_out.uploads << u;
        }
    }
    // The alert walk reads full rows and saves them whole. Without this write it would read qsx as
    // 1 and could store that over the 2.
    if (!writeSaved())
        return false;
    // While spots are held, the pass completes here and its changes are kept. The alert marks stay
    // in the rows, and the moves to the end of the list and the Inbox count are passed over.
    if (m_in.spotHold) {
        m_out.heldBack = true;
        return true;
    }
    // The alert walk: newest row first, as the rule walk went.
    if (m_tunePending || m_out.announcePending || m_mailPending || m_phonePending) {
        QList<Spot> marked;
        if (!readSpots(QLatin1String(kSpotRead) +
                           QStringLiteral(" WHERE coalesce(tune, 0) <> 0 OR email = 1 OR "
                                          "page = 1 ORDER BY id DESC"),
                       marked))
            return false;
        QStringList names = m_mailRuleNames;
        for (Spot &s : marked) {
            if (cancelled())
                return false;
            if (s.tune) {
                // The radio can follow one spot: the first marked row, the one with the highest
                // id, gives the frequency and the call. The other tune marks are just cleared.
                if (m_tunePending) {
                    m_out.tuneFrequency = RadioFrequency(s.frequency.toLongLong());
                    m_out.tuneCall = s.dx.toString();
                    m_tunePending = false;
                }
                s.tune = false;
                s.dirty = true;
            }
            if (m_mailPending && s.email == 1) {
                m_out.alertMailPending = true;
                // Rule names are taken in the order the walk noted them; when they run out, the
                // line is written with an empty name.
                m_out.mailLines += mailLine(s, names.isEmpty() ? QString() : names.takeFirst());
                s.email = 0;
                s.dirty = true;
            }
            if (m_phonePending && s.page == 1) {
                m_out.phoneText = phoneText(s);
                s.page = 0;
                s.dirty = true;
                m_phonePending = false;
            }
            if (!save(s))
                return false;
        }
    }
    // The moves below look spots up by their index and change rows themselves, so no older values
    // may still be waiting to be written.
    if (!writeSaved())
        return false;
    // Moves to the end of the list: the spot alone gets a new key below the
    // lowest, so every other spot keeps its key while keys above 0 are free there.
    for (const QString &key : std::as_const(m_endOfList)) {
        QSqlQuery seek(m_db);
        seek.prepare(QStringLiteral("SELECT id, frequency FROM spots WHERE \"index\" = ? "
                                    "ORDER BY id LIMIT 1"));
        seek.addBindValue(key);
        if (!seek.exec() || !seek.next())
            continue;
        const qint64 id = seek.value(0).toLongLong();
        const RadioFrequency frequency = RadioFrequency(seek.value(1).toLongLong());
        seek.finish();
        if (!MoveSpotToEndOfList(m_db, id, frequency, m_in.frequencyFormat)) {
            m_out.error = QStringLiteral("the spot could not be moved to the end of the list");
            return false;
        }
    }
    // The balance of spots that came into the Inbox less those the rules deleted or moved out of
    // it.
    if (UpdateInboxFolderCount(m_db, m_out.newSpotsTested, m_out.newInboxSpots))
        m_out.folderCountsChanged = true;
    return true;
}

} // namespace

// Builds a new Pass for each call, so nothing carries over between passes except what is stored in
// the database.
RulePassOutcome RunRulePass(QSqlDatabase spotList, const RulePassInput &input)
{
    Pass pass(spotList, input);
    return pass.run();
}

} // namespace velorin::spots
