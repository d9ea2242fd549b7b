/*
 * Fills fields of many contacts from callbook answers, gathering everything first and writing to
 * the logbook only at the end. CallbookFillRun::step reads a contact's call, asks for its look-up
 * and returns; the callback works out the writes and finishStep keeps them in m_found.
 * CallbookFillWrites turns field rows and answers into column writes and runs twice per contact
 * looked up: first to learn which calls it needs, then for the result, with KeptGetters holding
 * the answers in between. store then writes m_found in a single transaction, where the UPDATE
 * itself decides whether a field is empty, by what the row holds at that moment.
 */
#include "main/logbookwindows/editor/callbookfill.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/conversions.h"
#include "main/core/fieldtext.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/entryrules.h"

#include <QHash>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace velorin {

namespace {

using G = CallbookGetter;

// The caption of a field row, lower case, the MainLog field it fills and
// the answer it takes (the composed ones are worked out apart).
struct FillEntry
{
    const char *caption;
    const char *column;
    G getter;
};

// The match is exact against a lower-cased caption, so an entry with a capital letter would never
// be found. The getters beside his_name, qth and qsl_address are not read, as CallbookFillWrites
// has its own branch for each, so changing them here has no effect.
constexpr FillEntry FillTable[] = {
    {"name", "his_name", G::FirstName},
    {"url", "his_url", G::Url},
    {"email", "his_email", G::Email},
    {"qth", "qth", G::City},
    {"qsl manager", "qsl_manager", G::QslManager},
    {"qsl address", "qsl_address", G::Address},
    {"grid square", "gridsquare", G::GridSquare},
    {"county", "county", G::County},
    {"country", "country", G::PrefixCountry},
    {"age", "his_age", G::BirthDate},
    {"state", "state", G::State},
    {"continent", "continent", G::PrefixContinent},
    {"cq zone", "cqzone", G::CqZone},
    {"itu zone", "ituzone", G::ItuZone},
    {"iota", "iota", G::Iota},
    {"wpx", "wpx_prefix", G::PrefixWpx},
};

// Holds the list to one write per column, a later write taking the place of an earlier one. This
// is how the manager's address block ousts the address found by the row loop. Names are compared
// with letter case, which works because both come from the logbook's own column names.
void Keep(QList<FillWrite> &writes, FillWrite w)
{
    for (FillWrite &x : writes)
        if (x.column == w.column) {
            x = std::move(w);
            return;
        }
    writes.append(std::move(w));
}

// Gives one SET term and appends its values to `binds` in the order of its question marks; store
// binds them by position, so the two orders must stay the same.
QString WriteSql(const FillWrite &w, QVariantList &binds)
{
    const QString c = QuoteIdentifier(w.column);
    const QString empty = QStringLiteral("%1 IS NULL OR %1 = ''").arg(c);
    switch (w.rule) {
    case FillWrite::Rule::Replace:
        binds << w.value;
        return c + QStringLiteral(" = ?");
    // With the answer "14", a stored "14/15" becomes "14", an empty field becomes "14" and a
    // stored "5" stays. For a NULL field instr gives NULL, which is not true, so the second WHEN
    // takes it.
    case FillWrite::Rule::ZoneOverSlash:
        binds << w.whole << w.value;
        return QStringLiteral("%1 = CASE WHEN instr(%1, '/') > 0 THEN ? WHEN %2 THEN ? ELSE %1 END")
            .arg(c, empty);
    case FillWrite::Rule::IfEmpty:
        break;
    }
    binds << w.value;
    return QStringLiteral("%1 = CASE WHEN %2 THEN ? ELSE %1 END").arg(c, empty);
}

// The getters that never ask the callbook: quick checks and prefix tables.
bool AnswersWithoutLookup(G g)
{
    return g == G::QuickPrefixCountry || g == G::QuickCountry || g == G::PrefixWpx;
}

// The answers of the calls looked up, each asked once: the getters of the
// call the callbook answered last are asked and kept; a call not looked up
// answers empty and is noted.
class KeptGetters : public CallbookGetters
{
public:
    explicit KeptGetters(CallbookGetters &live) : m_live(live) {}
    void clearCall() override {}
    QString answer(G g, const QString &call) override
    {
        // These pass by both the kept answers and the test on `current`, so asking for a manager's
        // quick country never puts the manager in `missing`.
        if (AnswersWithoutLookup(g))
            return m_live.answer(g, call);
        // The kept answers are searched before `current` is tested, so the station's answers can
        // still be had once `current` has moved on to the manager. The upper-case call lets
        // "q1abc" and "Q1ABC" share one answer.
        const QString key = QString::number(int(g)) + QLatin1Char('|') + call.toUpper();
        if (const auto it = m_answers.constFind(key); it != m_answers.cend())
            return *it;
        if (call.compare(current, Qt::CaseInsensitive) != 0) {
            if (!missing.contains(call, Qt::CaseInsensitive))
                missing << call;
            return {};
        }
        const QString a = m_live.answer(g, call);
        m_answers.insert(key, a);
        return a;
    }
    QString source() override { return m_live.source(); }

    QString current;
    QStringList missing;

private:
    CallbookGetters &m_live;
    QHash<QString, QString> m_answers;
};

} // namespace

void PellumGetters::clearCall()
{
    m_pellum.ClearCDCall();
    m_pellum.ClearQuickCheckCall();
}

QString PellumGetters::answer(CallbookGetter getter, const QString &call)
{
    calldata::PellumControl &p = m_pellum;
    switch (getter) {
    case G::FullName:
        return p.GetFullName(call);
    case G::FirstName:
        return p.GetFirstName(call);
    case G::Url:
        return p.GetURL(call);
    case G::Email:
        return p.GetEmailAddress(call);
    case G::City:
        return p.GetCity(call);
    case G::State:
        return p.GetState(call);
    case G::QuickPrefixCountry:
        return p.GetQuickPrefixCountry(call);
    case G::QslManager:
        return p.GetQSLManager(call);
    case G::Address:
        return p.GetAddress(call);
    case G::QuickCountry:
        return p.GetQuickCountry(call);
    case G::GridSquare:
        return p.GetGridSquare(call);
    case G::County:
        return p.GetCounty(call);
    case G::PrefixCountry:
        return p.GetPrefixCountry(call);
    case G::BirthDate:
        return p.GetBirthDate(call);
    case G::PrefixContinent:
        return p.GetPrefixContinent(call);
    // A call just looked up keeps its zones: no second look-up for them.
    case G::CqZone:
        return p.HoldsLookup(call) ? p.RecordCQZone() : p.GetCQZone(call);
    case G::ItuZone:
        return p.HoldsLookup(call) ? p.RecordITUZone() : p.GetITUZone(call);
    case G::Iota:
        return p.GetIOTA(call);
    case G::PrefixWpx:
        return p.GetPrefixWPX(call).toString();
    }
    return {};
}

void PellumGetters::lookUp(const QString &call, std::function<void()> ready)
{
    // The answer may come after the control is gone; `ready` would read from it through the
    // getters, so it is then dropped.
    QPointer<calldata::PellumControl> alive(&m_pellum);
    m_pellum.LookupLater(call, true, [alive, ready = std::move(ready)] {
        if (alive)
            ready();
    });
}

QString PellumGetters::source()
{
    return m_pellum.GetDataSource();
}

QString CallbookFillReport(int lookedUp, int answered, const QString &callbookSays)
{
    // With no contact looked up, 0 >= 0 ends here too, so the messages below always speak of at
    // least one record.
    if (answered >= lookedUp)
        return QStringLiteral("Velorin has updated the selected records.");
    const QString why = callbookSays.trimmed().isEmpty()
                            ? QString()
                            : QStringLiteral("\r\n\r\nCallbook: ") + callbookSays.trimmed();
    if (answered == 0)
        return QStringLiteral("The callbook gave no data for any of the %1 records.")
                   .arg(lookedUp) +
               why;
    // For 10 looked up and 7 answered this says 7 of the 10, and 3 without data. The callbook's
    // text is joined on after the numbers are filled in, so a "%1" inside it stays as it is.
    return QStringLiteral("Velorin has updated %1 of the %2 records; the callbook gave no data "
                          "for the other %3.")
               .arg(answered)
               .arg(lookedUp)
               .arg(lookedUp - answered) +
           why;
}

QList<FillWrite> CallbookFillWrites(const QList<FieldRow> &rows, CallbookGetters &getters,
                                    const QString &call, bool fullName,
                                    const QList<LogColumn> &columns)
{
    const auto ask = [&getters](G g, const QString &station) {
        return CallbookAnswer(getters.answer(g, station));
    };
    QList<FillWrite> writes;
    // Set by a qsl manager row and read by address rows after it, so row order counts: an address
    // row above the manager row asks for the station's own address, one below it asks under the
    // manager.
    QString manager;
    bool addressRow = false;
    for (const FieldRow &row : rows) {
        const QString caption = row.caption.toLower();
        const FillEntry *entry = nullptr;
        for (const FillEntry &e : FillTable)
            if (caption == QLatin1String(e.caption))
                entry = &e;
        if (!entry)
            continue;
        const QString column = QLatin1String(entry->column);
        QString value;
        if (column == QLatin1String("his_name"))
            value = ToProperCase(ask(fullName ? G::FullName : G::FirstName, call));
        else if (column == QLatin1String("qth")) {
            const QString city = ask(G::City, call).trimmed();
            // Without a city the state and country are not asked for, and the row writes nothing.
            if (!city.isEmpty())
                value = ComposeQth(ToProperCase(city), ask(G::State, call),
                                   ask(G::QuickPrefixCountry, call));
        } else if (column == QLatin1String("qsl_address")) {
            addressRow = true;
            const QString station = manager.isEmpty() ? call : manager;
            const QString address = ask(G::Address, station);
            // A country alone is no address.
            if (!address.trimmed().isEmpty())
                value = ComposeQslAddress({}, {}, address, ask(G::QuickCountry, station));
        } else {
            value = ask(entry->getter, call);
            // An answer "A:B" gives the county "A"; one without a colon is taken whole.
            if (column == QLatin1String("county"))
                value = value.section(QLatin1Char(':'), 0, 0);
            else if (column == QLatin1String("qsl_manager"))
                manager = value;
        }
        const LogColumn *target = FindLogColumn(columns, column);
        // `manager` is set before this test, so it steers the address even when the logbook has no
        // column for the manager itself.
        if (value.isEmpty() || !target)
            continue;
        FillWrite w;
        w.column = target->name;
        w.whole = value;
        // Trimmed after the cut, because a cut can end on a space.
        w.value = CutToLength(value, target->size).trimmed();
        const bool zone = column == QLatin1String("cqzone") || column == QLatin1String("ituzone");
        w.rule = zone ? FillWrite::Rule::ZoneOverSlash : FillWrite::Rule::IfEmpty;
        // A zone is kept even when its cut value is empty, since a stored zone with a slash takes
        // `whole` instead.
        if (!w.value.isEmpty() || zone)
            Keep(writes, std::move(w));
    }
    // The manager's own address, under the call it is sent via.
    if (!manager.isEmpty() && addressRow) {
        // A manager field "via Q1ABC" gives "Q1ABC", the call the address is asked under.
        const QString mgr = QString(manager).remove(QLatin1String("via")).trimmed();
        const QString address = ask(G::Address, mgr);
        const LogColumn *target = FindLogColumn(columns, QStringLiteral("qsl_address"));
        if (!mgr.isEmpty() && !address.isEmpty() && target) {
            const QString block = call + QStringLiteral(" via ") + mgr.toUpper() +
                                  QStringLiteral("\r\n") +
                                  ComposeQslAddress({}, {}, address, ask(G::QuickCountry, mgr));
            // Unlike the row loop's writes, this one overwrites an address already stored. When
            // the manager's address is empty, whatever the loop found stays.
            Keep(writes, {target->name, block, block, FillWrite::Rule::Replace});
        }
    }
    return writes;
}

CallbookFillRun::CallbookFillRun(const QString &logbookPath, QList<FieldRow> rows,
                                 QList<qint64> ids, CallbookGetters &getters, bool fullName)
    : m_path(logbookPath), m_rows(std::move(rows)), m_ids(std::move(ids)), m_getters(getters),
      m_fullName(fullName), m_columns(ReadLogColumns(logbookPath))
{}

// Call it only while waiting() is false: m_waiting stands for one contact at a time.
void CallbookFillRun::step()
{
    if (atEnd())
        return;
    const qint64 id = m_ids.at(m_next++);
    QString call;
    // A contact that cannot be read ends its step here, counted in done() but not in lookedUp(),
    // with m_waiting still false so that the next step can follow.
    if (!ReadFirstRow(m_path, QStringLiteral("SELECT call FROM MainLog WHERE id = ?"), {id},
                      [&](const QSqlQuery &q) { call = q.value(0).toString(); })) {
        m_vanished.append(id);
        return;
    }
    m_lastId = id;
    m_getters.clearCall();
    // Must be set before lookUp, which may call back at once: finishStep would clear the flag
    // first, and setting it afterwards would leave the run waiting for good.
    m_waiting = true;
    // The call first, then the QSL manager whose address the rows take.
    auto kept = std::make_shared<KeptGetters>(m_getters);
    // The callbacks hold only a weak pointer, so it expires with the run, and they must test it
    // before they touch any member.
    const std::weak_ptr<bool> alive = m_alive;
    m_getters.lookUp(call, [this, alive, kept, id, call] {
        if (alive.expired())
            return;
        kept->current = call;
        // The writes of this pass are thrown away; it is run to fill the kept answers and to list
        // in `missing` the calls still to be looked up.
        CallbookFillWrites(m_rows, *kept, call, m_fullName, m_columns);
        if (kept->missing.isEmpty())
            return finishStep(*kept, id, call);
        // A manager "via Q1ABC" can be noted twice, first as written by the address row, then as
        // "Q1ABC" by the closing block. The last one is the bare call.
        const QString other = kept->missing.last(); // the manager's own call
        m_getters.lookUp(other, [this, alive, kept, id, call, other] {
            if (alive.expired())
                return;
            kept->current = other;
            kept->missing.clear();
            finishStep(*kept, id, call);
        });
    });
}

void CallbookFillRun::finishStep(CallbookGetters &getters, qint64 id, const QString &call)
{
    m_waiting = false;
    QList<FillWrite> writes = CallbookFillWrites(m_rows, getters, call, m_fullName, m_columns);
    ++m_lookedUp;
    // Country, continent, zones and prefix come from the prefix tables
    // whatever the callbook does: only the station's own data is an answer.
    static const QStringList fromPrefix{QStringLiteral("country"), QStringLiteral("continent"),
                                        QStringLiteral("cqzone"), QStringLiteral("ituzone"),
                                        QStringLiteral("wpx_prefix")};
    // A contact that gets only a country and a CQ zone counts as looked up but not as answered.
    const bool answered = std::any_of(writes.cbegin(), writes.cend(), [](const FillWrite &w) {
        return !fromPrefix.contains(w.column, Qt::CaseInsensitive);
    });
    if (answered)
        ++m_answered;
    else
        m_lastSilence = getters.source();
    m_found.append({id, call, std::move(writes)});
}

bool CallbookFillRun::store()
{
    DbConnection c(m_path);
    if (!c.isOpen()) {
        m_error = c.errorText();
        return false;
    }
    QSqlDatabase db = c.db();
    QSqlQuery begin(db);
    // IMMEDIATE takes SQLite's write lock at the start, so a logbook locked by another writer
    // fails here, before any contact is touched and without setting m_failedId.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        m_error = begin.lastError().text();
        return false;
    }
    for (const Contact &contact : std::as_const(m_found)) {
        // An empty SET list would be a syntax error and would fail the whole store.
        if (contact.writes.isEmpty())
            continue;
        QVariantList binds;
        QStringList sets;
        for (const FillWrite &w : contact.writes)
            sets << WriteSql(w, binds);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE MainLog SET %1 WHERE id = ?")
                      .arg(sets.join(QStringLiteral(", "))));
        for (const QVariant &v : std::as_const(binds))
            q.addBindValue(v);
        // The id goes last, as its question mark stands in the WHERE after all the SET terms.
        q.addBindValue(contact.id);
        // The rollback undoes the contacts updated before this one too. m_found is kept, so the
        // same values can be stored by another call.
        if (!q.exec()) {
            m_error = q.lastError().text();
            m_failedId = contact.id;
            m_failedCall = contact.call;
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
        // SQLite counts a matched row even when its values stay the same, so 0 means that no row
        // has this id any more. The test on m_vanished keeps an id from being listed twice.
        if (q.numRowsAffected() == 0 && !m_vanished.contains(contact.id))
            m_vanished.append(contact.id);
    }
    QSqlQuery commit(db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        m_error = commit.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    // Emptied only after the commit, so a further call does not write these contacts again.
    m_found.clear();
    return true;
}

} // namespace velorin
