/*
 * Works out the WAS and WAC award maps: which states or continents are worked, have a card sent or
 * are confirmed, for a single award or on five bands. A request becomes one SELECT on MainLog;
 * each contact read is classed and can only raise the status of its area, and the totals are
 * counted once all are read. Readers fetch values by position, so a changed SELECT list needs the
 * same change in its reader. An award that the map does not offer gives an empty result, while a
 * failed read gives nullopt.
 */
#include "main/awards/mapawards.h"

#include "data/awardmaps.h"
#include "main/awards/entitystatuschart.h"
#include "main/awards/wastables.h"
#include "main/logbook/dbconnection.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin::awards {

namespace {

// All three colour bytes are 196, so the value, 12895428, is the same grey whichever end red is
// stored at.
constexpr int Grey = 196 + 196 * 256 + 196 * 65536;

// A band's position here is its index in an area's `bands` array. The SQL list in
// FiveBandCondition must name the same bands, or contacts would be read only to be dropped, or not
// be read at all.
const QStringList &FiveBands()
{
    static const QStringList b = {"80M", "40M", "20M", "15M", "10M"};
    return b;
}

// Only the column is put in upper case, so `band` must arrive that way: "160M" finds a stored
// "160m", while "160m" would find nothing.
SqlText BandIs(const QString &band)
{
    SqlText t;
    return t.bind(QStringLiteral(" AND upper(band) = ?"), band);
}

SqlText ModeIs(const QString &mode)
{
    SqlText t;
    return t.bind(QStringLiteral(" AND mode = ? COLLATE NOCASE"), mode);
}

SqlText ModeIn(const QStringList &modes)
{
    SqlText t;
    return t << QStringLiteral(" AND ") << AnyCaseIn(QStringLiteral("mode"), modes);
}

SqlText FiveBandCondition()
{
    return SqlText{} << QStringLiteral(" AND upper(band) IN ('80M', '40M', '20M', '15M', '10M')");
}

// What an award adds to its contacts' query, and which map offers it. The
// WAS map's other awards count as the WAS status window's cells.
struct AwardRule
{
    enum Kind { All, Mode, Phone, Band, Satellite, FiveBand };
    // The maps are bits, so that one rule can serve both with 1 | 2; AwardCondition tests them
    // with &.
    enum Map { Was = 1, Wac = 2 };
    const char *award;
    Kind kind;
    int maps;
    const char *band = nullptr;
};

constexpr AwardRule AwardRules[] = {{"Basic Mixed", AwardRule::All, AwardRule::Wac},
                                    {"CW", AwardRule::Mode, AwardRule::Wac},
                                    {"FAX", AwardRule::Mode, AwardRule::Wac},
                                    {"SSTV", AwardRule::Mode, AwardRule::Wac},
                                    {"RTTY", AwardRule::Mode, AwardRule::Wac},
                                    {"Phone", AwardRule::Phone, AwardRule::Wac},
                                    {"160 meters", AwardRule::Band, AwardRule::Wac, "160M"},
                                    {"Satellite", AwardRule::Satellite, AwardRule::Wac},
                                    {"5BWAS", AwardRule::FiveBand, AwardRule::Was},
                                    {"5-Band", AwardRule::FiveBand, AwardRule::Wac}};

// The condition of `award` on map `map`; nothing for an award the map does
// not offer.
std::optional<SqlText> AwardCondition(const QString &award, AwardRule::Map map,
                                      const QStringList &phone)
{
    for (const AwardRule &r : AwardRules) {
        if (!(r.maps & map) || award != QLatin1String(r.award))
            continue;
        switch (r.kind) {
        // An empty condition is not the same as nullopt: the award is offered and each contact of
        // the base query counts.
        case AwardRule::All:
            return SqlText{};
        // The award's name doubles as the mode to look for, so these rules need names that are
        // spelled like the logged mode.
        case AwardRule::Mode:
            return ModeIs(award);
        case AwardRule::Phone:
            return ModeIn(phone);
        case AwardRule::Band:
            return BandIs(QLatin1String(r.band));
        case AwardRule::Satellite:
            return SqlText{} << QStringLiteral(" AND length(sat_name) > 0");
        case AwardRule::FiveBand:
            return FiveBandCondition();
        }
    }
    return std::nullopt;
}

// `select` narrowed to the award's contacts.
std::optional<SqlText> AwardQuery(const QString &select, const QString &award, AwardRule::Map map,
                                  const QStringList &phone)
{
    std::optional<SqlText> condition = AwardCondition(award, map, phone);
    if (!condition)
        return std::nullopt;
    // The conditions begin with AND, so `select` must already end inside a WHERE clause.
    SqlText t;
    t << select << *condition;
    return t;
}

// "160 meters" and the like: the band it names ("160M"), empty for none.
QString BandOfMeters(const QString &text)
{
    static const QStringList bands = {"160", "80", "40", "30", "20",   "17", "15",
                                      "12",  "10", "6",  "2",  "1.25", ".7"};
    // The whole text is compared, so "12 meters" gives "12M" and cannot be taken for "2 meters".
    for (const QString &b : bands)
        if (text == b + QStringLiteral(" meters"))
            return b + QLatin1Char('M');
    return {};
}

// The modes of the WAC map's Phone award; the WAS map takes its phone modes from the request.
const QStringList Phone = {"AM", "FM", "SSB", "LSB", "USB"};

// A received card outranks a sent one: a contact with both is Confirmed.
CellStatus ClassOf(bool received, bool sent)
{
    return received ? CellStatus::Confirmed : sent ? CellStatus::Sent : CellStatus::Worked;
}

// Relies on the numeric order of CellStatus, rising from None through Worked and Sent to
// Confirmed. Because a status only climbs, the outcome does not depend on the order of the
// contacts, and the queries need no ORDER BY.
void Raise(CellStatus &s, CellStatus to)
{
    if (int(to) > int(s))
        s = to;
}

// A slot enters one total at most, under its highest status, and None enters none. The three
// totals can therefore be added up without counting a slot twice.
void Count(MapTotals &t, CellStatus s)
{
    if (s == CellStatus::Worked)
        ++t.worked;
    else if (s == CellStatus::Sent)
        ++t.pending;
    else if (s == CellStatus::Confirmed)
        ++t.confirmed;
}

// The totals count each of the five bands, or each area's award.
template <size_t N>
void CountAreas(MapTotals &totals, const std::array<AreaStatus, N> &areas, bool fiveBand)
{
    // With five bands, a state worked on three of them adds 3 to the totals, not 1.
    for (const AreaStatus &s : areas) {
        if (fiveBand)
            for (CellStatus b : s.bands)
                Count(totals, b);
        else
            Count(totals, s.award);
    }
}

bool RunQuery(const SqlText &sql, QSqlQuery *q, DbConnection &c, QString *error)
{
    // Without a connection the query has run nothing, so the error text comes from the connection.
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    // The rows are read once from front to back, which lets the driver do without keeping earlier
    // ones; `row` callbacks must not step backwards.
    q->setForwardOnly(true);
    if (!sql.prepare(*q) || !q->exec()) {
        if (error)
            *error = q->lastError().text();
        return false;
    }
    return true;
}

// A result with no contact yet: `areas` slots, five times as many for a
// five-band award.
template <class Result> Result EmptyMapResult(bool fiveBand, int areas)
{
    Result w;
    w.fiveBand = fiveBand;
    // The 50 states make 250 slots for a five-band award, the 6 continents 30.
    w.totals.slotCount = fiveBand ? 5 * areas : areas;
    return w;
}

// Hands each contact the query selects to `row`; false when the logbook
// cannot be read.
template <class Result, class Row>
bool ReadMapContacts(const QString &logbookPath, const SqlText &sql, Result &w, QString *error,
                     Row row)
{
    // The connection is declared before the query so that the query is destroyed first, while its
    // connection still exists.
    DbConnection c(logbookPath);
    QSqlQuery q(c.db());
    if (!RunQuery(sql, &q, c, error))
        return false;
    while (q.next()) {
        // Set before `row` judges the contact, so one that `row` passes over still counts as a
        // contact found.
        w.anyContact = true;
        row(q);
    }
    return true;
}

} // namespace

// Both lists must hold at least one entry, since first() has nothing to return from an empty one.
MapRequest FirstMapChoice(const QString &logbookPath, const LogScope &scope,
                          const QStringList &awards, const QStringList &endorsements)
{
    MapRequest r;
    r.logbookPath = logbookPath;
    r.award = awards.first();
    r.endorsement = endorsements.first();
    r.scope = scope;
    return r;
}

int WorkedSlots(const MapTotals &t)
{
    return t.worked + t.pending + t.confirmed;
}

// With 3 worked, 2 pending and 5 confirmed out of 50 slots, the panels read 10 of 50 worked, 2
// pending, 5 of 50 confirmed and 45 needed. Pending cards count as still needed.
QStringList MapTotalsPanels(const MapTotals &t, bool ofSlotCount)
{
    const QString of =
        ofSlotCount ? QStringLiteral(" of ") + QString::number(t.slotCount) : QString();
    return {QStringLiteral("Total Worked: ") + QString::number(t.worked + t.pending + t.confirmed) +
                of,
            QStringLiteral("Cards Pending: ") + QString::number(t.pending),
            QStringLiteral("Confirmed: ") + QString::number(t.confirmed) + of,
            QStringLiteral("Cards Needed: ") + QString::number(t.slotCount - t.confirmed)};
}

// "20m" gives 2 and "160M" gives -1; callers must rule out the negative value before they index a
// `bands` array with it.
int FiveBandIndex(const QString &band)
{
    return int(FiveBands().indexOf(band.toUpper()));
}

int MapStatusColour(CellStatus status)
{
    return status == CellStatus::None ? Grey : StatusColour(status);
}

// The weakest band decides. Four Confirmed and one Sent give Sent, one Worked among them brings
// the result down to Worked, and a single None makes it None.
CellStatus WasFiveBandStatus(const std::array<CellStatus, 5> &bands)
{
    const auto all = [&](auto test) { return std::all_of(bands.begin(), bands.end(), test); };
    if (all([](CellStatus s) { return s == CellStatus::Confirmed; }))
        return CellStatus::Confirmed;
    if (all([](CellStatus s) { return s == CellStatus::Confirmed || s == CellStatus::Sent; }))
        return CellStatus::Sent;
    if (all([](CellStatus s) { return s != CellStatus::None; }))
        return CellStatus::Worked;
    return CellStatus::None;
}

// --- WAS ---------------------------------------------------------------------------------

const QStringList &WasMapAwards()
{
    static const QStringList a = {"Basic Mixed", "SSTV",    "RTTY",  "160 meters", "50 MHz",
                                  "144 MHz",     "432 MHz", "OSCAR", "5BWAS"};
    return a;
}

const QStringList &WasMapEndorsements()
{
    static const QStringList e = {"None",      "SSB",       "CW",          "Digital",
                                  "EME",       "QRP",       "Packet",      "160 meters",
                                  "80 meters", "40 meters", "30 meters",   "20 meters",
                                  "17 meters", "15 meters", "12 meters",   "10 meters",
                                  "6 meters",  "2 meters",  "1.25 meters", ".7 meters"};
    return e;
}

// The entity decides before the state text does: entity 6 is AK and 110 is HI whatever was logged,
// while AK or HI logged under 291 counts for nothing. Other codes are returned in the table's
// spelling, so "ca" comes back as the table writes it, and an unknown code gives an empty string.
QString WasStateOf(int dxcc, const QVariant &state)
{
    if (dxcc == 6)
        return QStringLiteral("AK");
    if (dxcc == 110)
        return QStringLiteral("HI");
    const QString code = state.toString();
    if (dxcc != 291 || code.compare(QLatin1String("AK"), Qt::CaseInsensitive) == 0 ||
        code.compare(QLatin1String("HI"), Qt::CaseInsensitive) == 0)
        return QString();
    for (const data::WasState &s : data::WasStates())
        if (code.compare(QLatin1String(s.code), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.code);
    return QString();
}

// Fills in only states that are null or empty; a different text already logged is kept. Both
// updates share one transaction, and `filled` receives their sum, so 3 rows for AK and 2 for HI
// report 5. After a failure it receives 0.
bool CompleteAlaskaHawaii(const QString &logbookPath, QString *error, int *filled)
{
    int rows = 0;
    const bool done = InLogbookTransaction(logbookPath, error, [&rows](QSqlQuery &q) {
        if (!q.exec(QStringLiteral("UPDATE MainLog SET state = 'AK' WHERE dxcc = 6 AND (state "
                                   "IS NULL OR length(state) = 0)")))
            return false;
        // The driver reports -1 when it cannot tell the number of rows, which must not lower the
        // sum.
        rows = qMax(0, q.numRowsAffected());
        if (!q.exec(QStringLiteral("UPDATE MainLog SET state = 'HI' WHERE dxcc = 110 AND "
                                   "(state IS NULL OR length(state) = 0)")))
            return false;
        rows += qMax(0, q.numRowsAffected());
        return true;
    });
    if (filled)
        *filled = done ? rows : 0;
    return done;
}

namespace {

// The WAS status row that each award of the map's box counts as.
QString WasStatusAward(const QString &mapAward)
{
    // An award without an entry, 5BWAS among them, gives an empty string, which WasAwardQuery
    // takes as not offered by this route.
    static const QHash<QString, QString> rows = {
        {QStringLiteral("Basic Mixed"), QStringLiteral("Mixed")},
        {QStringLiteral("SSTV"), QStringLiteral("SSTV")},
        {QStringLiteral("RTTY"), QStringLiteral("RTTY")},
        {QStringLiteral("160 meters"), QStringLiteral("160")},
        {QStringLiteral("50 MHz"), QStringLiteral("6")},
        {QStringLiteral("144 MHz"), QStringLiteral("2")},
        {QStringLiteral("222 MHz"), QStringLiteral("1.25")},
        {QStringLiteral("432 MHz"), QStringLiteral(".7")},
        {QStringLiteral("OSCAR"), QStringLiteral("Satellite")}};
    return rows.value(mapAward);
}

} // namespace

WasCellQuery WasMapCell(const QString &award, const QString &endorsement)
{
    const QString row = WasStatusAward(award);
    if (endorsement == QLatin1String("Digital")) {
        // Digital is an award row of the status window; on another row it
        // narrows that row as a mode endorsement does.
        WasCellQuery cell = WasAwardCell(row, {});
        const QString digital = WasAwardCell(QStringLiteral("Digital"), {}).modeKey;
        // The two keys are joined with '+', Digital's first; a row with no mode key of its own
        // takes Digital's alone.
        cell.modeKey = cell.modeKey.isEmpty() ? digital : digital + QLatin1Char('+') + cell.modeKey;
        return cell;
    }
    // A band endorsement is passed on without its unit: "40 meters" becomes "40M" and then "40".
    // Other texts, such as "SSB", go through unchanged.
    const QString meters = BandOfMeters(endorsement);
    return WasAwardCell(row, meters.isEmpty() ? endorsement : meters.chopped(1));
}

std::optional<SqlText> WasAwardQuery(const WasRequest &r)
{
    // The brackets around the OR are needed, because the award, band and log conditions are
    // appended with AND and would otherwise bind to its last part only. Entities 6 and 110 pass
    // without a state, since the entity alone names theirs.
    const QString select =
        QStringLiteral("SELECT state, dxcc, band, qsl_sent, qsl_received FROM MainLog "
                       "WHERE (length(state) > 0 OR dxcc = 6 OR dxcc = 110)");
    std::optional<SqlText> award;
    if (r.award == QLatin1String("5BWAS")) {
        award = AwardQuery(select, r.award, AwardRule::Was, Phone);
    } else if (!WasStatusAward(r.award).isEmpty()) {
        // The WAS status window's rules for the cell of this award and endorsement.
        const WasCellQuery cell = WasMapCell(r.award, r.endorsement);
        // The mode lists come from the request, so the caller's grouping decides what counts as
        // phone or digital here.
        AwardModeGroups groups;
        groups.phone.shorts = r.phoneModes;
        groups.rtty.shorts = r.digitalModes;
        award = SqlText{} << select << AndCondition(WasBandCondition(cell.band, {}))
                          << AndCondition(WasModeKeyCondition(cell.modeKey, groups, {}));
        // A cell marked `none` still yields a valid statement, one that selects no rows, so the
        // map comes out empty and not as an error.
        if (cell.none)
            *award << QStringLiteral(" AND 0");
    }
    if (!award)
        return std::nullopt;
    SqlText &t = *award;
    // Draws the same line as WasStateOf, so contacts it would refuse for their entity, or for AK
    // and HI under 291, are not fetched.
    t << QStringLiteral(" AND ((dxcc = 291 AND state <> 'HI' COLLATE NOCASE AND state <> 'AK' "
                        "COLLATE NOCASE) OR dxcc = 6 OR dxcc = 110)")
      << ContactLogCondition(r.scope, QStringLiteral("log_name"));
    return t;
}

std::optional<WasResult> ComputeWas(const WasRequest &r, QString *error)
{
    WasResult w = EmptyMapResult<WasResult>(r.award == QLatin1String("5BWAS"), 50);
    // Alaska and Hawaii are completed whatever the award, one typed in
    // that counts nothing included.
    CompleteAlaskaHawaii(r.logbookPath, nullptr, &w.statesFilled);
    // The completion above runs first and its failure does not stop the map: the nullptr drops its
    // error text, and the count of filled states is then 0.
    const std::optional<SqlText> sql = WasAwardQuery(r);
    if (!sql)
        return w;
    const auto &table = data::WasStates();
    const bool read = ReadMapContacts(r.logbookPath, *sql, w, error, [&](const QSqlQuery &q) {
        const QString code = WasStateOf(q.value(1).toInt(), q.value(0));
        if (code.isEmpty())
            return;
        // The search has no end check. It relies on WasStateOf returning a code from this table,
        // or AK or HI, which the table must therefore contain.
        size_t row = 0;
        while (code != QLatin1String(table[row].code))
            ++row;
        // A card sent lifts a worked state; an unconfirmed contact never lowers one.
        const CellStatus status = ClassOf(IsQslYes(q.value(4)), IsQslYes(q.value(3)));
        if (w.fiveBand) {
            // A five-band contact on another band, or with none logged, changes nothing. In this
            // mode the bands alone are raised and the state's `award` is left as it was.
            const int band = FiveBandIndex(q.value(2).toString());
            if (band >= 0)
                Raise(w.states[row].bands[size_t(band)], status);
        } else {
            Raise(w.states[row].award, status);
        }
    });
    if (!read)
        return std::nullopt;
    CountAreas(w.totals, w.states, w.fiveBand);
    return w;
}

// --- WAC ---------------------------------------------------------------------------------

const QStringList &WacMapAwards()
{
    static const QStringList a = {"Basic Mixed", "CW",  "Phone",     "SSTV",
                                  "RTTY",        "FAX", "Satellite", "5-Band"};
    return a;
}

const QStringList &WacMapEndorsements()
{
    static const QStringList e = {"none",      "6-Band",   "QRP",      "160 meters",
                                  "80 meters", "6 meters", "2 meters", "430 MHz"};
    return e;
}

const QStringList &WacContinentCodes()
{
    // The order fixes which element of the result's `continents` belongs to which code, so
    // reordering it moves the statuses.
    static const QStringList codes = {"NA", "SA", "EU", "AF", "AS", "OC"};
    return codes;
}

// Codes match in any case: "eu" gives 2. A null or unknown continent gives -1, which ComputeWac
// skips.
int WacContinentIndex(const QVariant &continent)
{
    return continent.isNull() ? -1
                              : int(WacContinentCodes().indexOf(continent.toString().toUpper()));
}

std::optional<SqlText> WacAwardQuery(const WacRequest &r)
{
    std::optional<SqlText> award = AwardQuery(QStringLiteral("SELECT continent, band, qsl_sent, "
                                                             "qsl_received FROM MainLog WHERE "
                                                             "length(continent) > 0"),
                                              r.award, AwardRule::Wac, Phone);
    if (!award)
        return std::nullopt;
    SqlText &t = *award;
    // The 5-Band award ignores the endorsement, since a single band on top of its own condition
    // would leave four bands empty.
    if (r.award != QLatin1String("5-Band")) {
        const QString &e = r.endorsement;
        // Only the box's own band endorsements narrow the band; any other text
        // typed in adds nothing.
        static const QHash<QString, QString> bands = {
            {QStringLiteral("160 meters"), QStringLiteral("160M")},
            {QStringLiteral("80 meters"), QStringLiteral("80M")},
            {QStringLiteral("6 meters"), QStringLiteral("6M")},
            {QStringLiteral("2 meters"), QStringLiteral("2M")},
            {QStringLiteral("430 MHz"), QStringLiteral(".7M")}};
        // Power is tested as text: any single character passes and so does "10", while "100" does
        // not.
        if (e == QLatin1String("QRP"))
            t << QStringLiteral(" AND (length(tx_power) = 1 OR tx_power = '10')");
        else if (const auto b = bands.constFind(e); b != bands.cend())
            t << BandIs(*b);
    }
    t << ContactLogCondition(r.scope, QStringLiteral("log_name"));
    return t;
}

// Returns nullopt only when the logbook cannot be read; an award that the map does not offer
// returns an empty result with its slot count set.
std::optional<WacResult> ComputeWac(const WacRequest &r, QString *error)
{
    WacResult w = EmptyMapResult<WacResult>(r.award == QLatin1String("5-Band"), 6);
    const std::optional<SqlText> sql = WacAwardQuery(r);
    if (!sql)
        return w;
    const bool read = ReadMapContacts(r.logbookPath, *sql, w, error, [&w](const QSqlQuery &q) {
        const int i = WacContinentIndex(q.value(0));
        if (i < 0)
            return;
        AreaStatus &s = w.continents[size_t(i)];
        // Nothing can rise above Confirmed, so further contacts of the continent are skipped. For
        // 5-Band this point is reached only once all five bands are confirmed, so no band's
        // progress is lost.
        if (s.award == CellStatus::Confirmed)
            return;
        const CellStatus status = ClassOf(IsQslYes(q.value(3)), IsQslYes(q.value(2)));
        if (w.fiveBand) {
            const int band = q.value(1).isNull() ? -1 : FiveBandIndex(q.value(1).toString());
            if (band < 0)
                return;
            Raise(s.bands[size_t(band)], status);
            // Checked after each raise so that the early return above takes effect as soon as the
            // fifth band is confirmed.
            if (WasFiveBandStatus(s.bands) == CellStatus::Confirmed)
                s.award = CellStatus::Confirmed;
        } else {
            Raise(s.award, status);
        }
    });
    if (!read)
        return std::nullopt;
    for (AreaStatus &s : w.continents) {
        // Needs the bands in their final state, hence after the reading. All five Worked give
        // Worked, and Sent and Confirmed bands together give Sent, but four Worked and one Sent
        // leave the continent at None.
        if (w.fiveBand && s.award != CellStatus::Confirmed) {
            const bool allWorkedOnly =
                std::all_of(s.bands.begin(), s.bands.end(),
                            [](CellStatus b) { return b == CellStatus::Worked; });
            const CellStatus five = WasFiveBandStatus(s.bands);
            s.award = five == CellStatus::Sent ? CellStatus::Sent
                      : allWorkedOnly          ? CellStatus::Worked
                                               : CellStatus::None;
        }
    }
    // For 5-Band the totals come from the bands, so the continent status derived above does not
    // alter them.
    CountAreas(w.totals, w.continents, w.fiveBand);
    return w;
}

} // namespace velorin::awards
