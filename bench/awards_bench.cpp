// The DXCC award tables on 100,000 generated contacts over 340 entities:
// each set-based build beside the per-entity (or per-row) statements the
// old design ran, in the same run. Goal: every build under 0.5 s. The log
// view is also measured in turns against the same contacts read in the same
// order by one plain query, without the award's work (entity names, ticks,
// the view's table): "ratio" is the view's time over the query's (goal:
// 1.25 or less in every run of three, on any machine).
#include "benchawardfiles.h"
#include "main/awards/entitytablebuild.h"
#include "main/awards/logviewbuild.h"
#include "main/core/sqlitestatement.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "qtbenchmain.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace velorin;
using namespace velorin::awards;

constexpr int Contacts = 100000;
constexpr int Entities = 340;

const char *const Bands[] = {"160M", "80M", "40M", "30M", "20M", "17M",
                             "15M",  "12M", "10M", "6M",  "2M",  "SAT"};
// Mode name and its award group. SSTV has none and is stored with a NULL group, so a look-up by
// group leaves its contacts out.
const char *const Modes[][2] = {{"CW", "CW"},    {"USB", "PHONE"}, {"LSB", "PHONE"},
                                {"FM", "PHONE"}, {"RTTY", "RTTY"}, {"FT8", "RTTY"},
                                {"PSK", "RTTY"}, {"SSTV", nullptr}};

void Run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery(db).exec(sql);
}

// The old design's look-up: one bound value, the answer's first row.
void FirstRow(QSqlQuery &q, const QVariant &value)
{
    // exec() starts the positional binding over, so one prepared query serves call after call with
    // a single new value. If no row matches, q.value() yields an invalid QVariant, which is stored
    // as NULL when bound.
    q.addBindValue(value);
    q.exec();
    q.next();
}

// One logbook and band plan for every benchmark, made once.
struct Data : BenchAwardFiles
{
    Data()
    {
        // The fixed seed gives the same contacts in every run. They all come from this one
        // generator in sequence, so adding, removing or reordering a draw below changes the data
        // and makes timings incomparable with earlier ones.
        QRandomGenerator random(51);
        {
            // The inner block ends this connection before the logbook's is opened. The band plan's
            // tables are created here, whereas MainLog and AwardLink must already exist in the
            // logbook when this constructor body starts.
            DbConnection c(bandPlan, DbConnection::Mode::CreateIfMissing);
            QSqlDatabase db = c.db();
            Run(db, QStringLiteral("CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, DXCC SMALLINT, "
                                   "Country VARCHAR(60), prefix VARCHAR(20), deleted BOOLEAN)"));
            // Gives the row-by-row baselines an indexed search for an entity, so they are not
            // slowed by a table scan per look-up.
            Run(db, QStringLiteral("CREATE INDEX prefixes_DXCC ON prefixes (DXCC)"));
            Run(db,
                QStringLiteral("CREATE TABLE modes (short VARCHAR(20), awardname VARCHAR(20))"));
            db.transaction();
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "INSERT INTO prefixes (DXCC, Country, prefix, deleted) VALUES (?, ?, ?, ?)"));
            for (int e = 1; e <= Entities; ++e) {
                q.addBindValue(e);
                q.addBindValue(QStringLiteral("Entity %1").arg(e));
                q.addBindValue(QStringLiteral("P%1").arg(e));
                // Every sixth entity counts as deleted, 56 of the 340.
                q.addBindValue(e % 6 == 0 ? 1 : 0);
                q.exec();
            }
            q.prepare(QStringLiteral("INSERT INTO modes (short, awardname) VALUES (?, ?)"));
            for (const auto &m : Modes) {
                q.addBindValue(QLatin1String(m[0]));
                q.addBindValue(m[1] ? QVariant(QLatin1String(m[1])) : QVariant());
                q.exec();
            }
            db.commit();
        }
        DbConnection c(logbook);
        QSqlDatabase db = c.db();
        // One transaction for the 100,000 inserts; without it SQLite would commit after each row.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode, "
                                 "dxcc, tx_power, sat_name, qsl_received, qsl_received_type, "
                                 "country) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Offsets of up to 900,000,000 seconds, about 28.5 years, spread the contacts from 1995
        // into 2023. They are random, so id order is not time order and the views really have to
        // sort.
        const QDateTime start(QDate(1995, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < Contacts; ++i) {
            // bounded(340) gives 0 to 339; the 1 added matches the DXCC numbers 1 to 340 in
            // prefixes.
            const int entity = 1 + int(random.bounded(Entities));
            const QString band = QLatin1String(Bands[random.bounded(int(std::size(Bands)))]);
            // Every tenth contact goes to another log, which leaves 90,000 in Main, the scope that
            // context() selects.
            q.addBindValue(i % 10 == 0 ? QStringLiteral("Other") : QStringLiteral("Main"));
            q.addBindValue(QStringLiteral("C%1X%2").arg(entity).arg(i % 997));
            q.addBindValue(start.addSecs(qint64(random.bounded(900000000))).toString(Qt::ISODate));
            q.addBindValue(band);
            q.addBindValue(QLatin1String(Modes[random.bounded(int(std::size(Modes)))][0]));
            q.addBindValue(entity);
            q.addBindValue(random.bounded(8) == 0 ? QStringLiteral("5") : QStringLiteral("100"));
            q.addBindValue(band == QLatin1String("SAT") ? QVariant(QStringLiteral("AO-7"))
                                                        : QVariant());
            // Three in five contacts are confirmed, so about 54,000 rows of Main meet the log
            // view's condition.
            q.addBindValue(random.bounded(5) < 3 ? QStringLiteral("Y") : QStringLiteral("N"));
            q.addBindValue(random.bounded(3) == 0 ? QVariant(QStringLiteral("LoTW")) : QVariant());
            q.addBindValue(QStringLiteral("Entity %1").arg(entity));
            q.exec();
        }
        // Chosen contacts: the first confirmed contact of each entity in the
        // current log, for Mixed, Phone, 20 m and the composite's CW.
        for (int slot : {70010, 70020, 70030, 70090})
            Run(db, QStringLiteral("INSERT INTO AwardLink (AwardRef, CallLink, Sub, Chk, F1, "
                                   "log_name) SELECT %1, min(id), id % 3 = 0, 0, 0, 'Main' FROM "
                                   "MainLog WHERE log_name = 'Main' AND qsl_received = 'Y' "
                                   "GROUP BY dxcc")
                        .arg(slot));
        // The links above are selected from contacts not yet committed, which works because they
        // share the connection and transaction. SQLite takes the bare id from the row holding
        // min(id), so Sub is 1 exactly for links whose contact id is divisible by 3.
        db.commit();
        // Run after the rows are in, so that the query planner's statistics describe the full
        // tables.
        Run(db, QStringLiteral("ANALYZE"));
        CreateAward(logbook);
    }

    AwardContext context() const
    {
        AwardContext c;
        c.logbookPath = logbook;
        c.bandPlanPath = bandPlan;
        c.scope = LogScope::current(QStringLiteral("Main"));
        return c;
    }
};

// Declared here because OldDesign's member initialiser calls it ahead of its definition.
QString TheDataPath();
QString TheBandPlanPath();

// The old design's connection: the band plan beside the logbook, the work
// table emptied at the start of each run.
struct OldDesign
{
    QString table;
    // Members are initialised in declaration order, and db is taken from connection, so connection
    // has to stay above it. The reverse order on destruction also lets go of db before the
    // connection closes.
    DbConnection connection{TheDataPath()};
    QSqlDatabase db = connection.db();

    explicit OldDesign(const QString &table) : table(table)
    {
        // The old statements name bandplan.modes and bandplan.prefixes, so the attachment has to
        // precede their preparation.
        AttachBandPlan(db, TheBandPlanPath(), nullptr);
    }
    // Opens a transaction that the caller must end with db.commit(). Emptying the table belongs to
    // the same transaction and to the measured time.
    void begin()
    {
        db.transaction();
        // The name is joined into the text because SQL placeholders stand for values, not for
        // tables.
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM ") + table);
    }
};

// The old design's row-by-row statements: a mode's award group, an
// entity's row, a row of temp70.
struct RowStatements
{
    QSqlQuery mode, entity, insert;

    explicit RowStatements(QSqlDatabase &db) : mode(db), entity(db), insert(db)
    {
        // Folding both sides finds a mode whatever its case, at the price of computing lower() on
        // the column for the rows examined; the table has eight.
        mode.prepare(QStringLiteral("SELECT awardname FROM bandplan.modes WHERE lower(short) = "
                                    "lower(?)"));
        entity.prepare(QStringLiteral("SELECT prefix, Country, deleted FROM bandplan.prefixes "
                                      "WHERE DXCC = ?"));
        // The eight values are bound by position, so the value lists in the two temp70 baselines
        // must keep this column order.
        insert.prepare(QStringLiteral("INSERT INTO temp70 (Prefix, Country, DXCC, Confirmed, "
                                      "CallLink, Call, Mode, Deleted) VALUES (?, ?, ?, ?, ?, ?, "
                                      "?, ?)"));
    }
};

Data &TheData()
{
    // Built on the first call. The benchmarks reach it before their timed loops, directly or
    // through OldDesign's constructor, so generating the contacts is not measured.
    static Data data;
    return data;
}

QString TheDataPath()
{
    return TheData().logbook;
}

QString TheBandPlanPath()
{
    return TheData().bandPlan;
}

void BM_EntityTableBuild(benchmark::State &state)
{
    Data &d = TheData();
    EntityBuildRequest r;
    // The context carries file paths and no open connection, so what the build opens for itself is
    // timed too. The old-design baselines keep one connection open across their passes.
    r.context = d.context();
    r.itemData = 7001;
    for (auto _ : state) {
        const EntityBuildResult built = BuildAwardEntityTable(r);
        state.counters["rows"] = double(built.rows.size());
    }
}
BENCHMARK(BM_EntityTableBuild)->Unit(benchmark::kMillisecond);

void BM_CompositeBuild(benchmark::State &state)
{
    Data &d = TheData();
    EntityBuildRequest r;
    r.context = d.context();
    r.itemData = CompositeItemData;
    r.composite = true;
    r.activeAwards = QStringLiteral("11100000000000000");
    for (auto _ : state) {
        const EntityBuildResult built = BuildAwardEntityTable(r);
        state.counters["rows"] = double(built.rows.size());
    }
}
BENCHMARK(BM_CompositeBuild)->Unit(benchmark::kMillisecond);

void BM_LogViewBuild(benchmark::State &state)
{
    Data &d = TheData();
    for (auto _ : state) {
        const LogViewBuildResult built = BuildLogViewTable(d.context());
        state.counters["rows"] = double(built.rows.size());
    }
}
BENCHMARK(BM_LogViewBuild)->Unit(benchmark::kMillisecond);

// The view's contacts in the view's order, each row's values copied out.
qint64 PlainLogViewQuery(const QString &logbook)
{
    // Opened within the timed call, like the work of the view it is compared with.
    DbConnection c(logbook);
    // Text is compared and sorted without regard to case. The final id settles ties between
    // contacts with equal country, call and time, so the order is fully determined.
    SqliteStatement q(c.db(),
                      QStringLiteral("SELECT id, dxcc, call, date(time_start), band, mode, country "
                                     "FROM MainLog WHERE qsl_received = 'Y' COLLATE NOCASE AND "
                                     "log_name = 'Main' COLLATE NOCASE ORDER BY country COLLATE "
                                     "NOCASE, call COLLATE NOCASE, julianday(time_start), id"));
    // Copying the values into rows charges the plain query for decoding and storing them, which
    // the view has to do as well; merely stepping would make the ratio unfairly high.
    struct Row
    {
        qint64 id, dxcc;
        QString call, date, band, mode, country;
    };
    QVector<Row> rows;
    while (q.next())
        rows.append({q.integer(0), q.integer(1), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    return rows.size();
}

void BM_LogViewAgainstPlainQuery(benchmark::State &state)
{
    Data &d = TheData();
    using Clock = std::chrono::steady_clock;
    // The two are timed in turns within each pass, so a slow spell of the machine tends to hit
    // both. The time the framework reports covers the pair together; the counters tell them apart.
    Clock::duration view{}, plain{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        const qint64 read = PlainLogViewQuery(d.logbook);
        plain += Clock::now() - t0;
        t0 = Clock::now();
        const LogViewBuildResult built = BuildLogViewTable(d.context());
        view += Clock::now() - t0;
        // The ratio means something only if both read the same number of rows. SkipWithError does
        // not leave the body by itself; it marks the run as failed and the loop ends at its next
        // check.
        if (!built.ok || built.rows.size() != read)
            state.SkipWithError("the view and the query hold other rows");
    }
    // Average per pass, from the sum over the passes. Called after the loop, when the iteration
    // count is final.
    const auto ms = [&](Clock::duration t) {
        return std::chrono::duration<double, std::milli>(t).count() / double(state.iterations());
    };
    state.counters["plain_ms"] = ms(plain);
    state.counters["view_ms"] = ms(view);
    state.counters["ratio"] = ms(plain) > 0 ? ms(view) / ms(plain) : 0;
}
BENCHMARK(BM_LogViewAgainstPlainQuery)->Unit(benchmark::kMillisecond)->Iterations(5);

// The old design: per entity a prepared count, ten searches of the chosen
// links from their first row, the mode's award group looked up, one row
// added; all in one transaction.
void BM_EntityTablePerEntityBaseline(benchmark::State &state)
{
    // Connection and attachment are set up once outside the loop, while the preparation of the
    // statements below is repeated and timed in each pass.
    OldDesign old(QStringLiteral("temp70"));
    QSqlDatabase &db = old.db;
    for (auto _ : state) {
        old.begin();
        QSqlQuery links(db);
        links.exec(QStringLiteral("SELECT MainLog.dxcc, MainLog.mode, MainLog.id, MainLog.call "
                                  "FROM MainLog, AwardLink WHERE AwardLink.CallLink = MainLog.id "
                                  "AND AwardRef = 70010 AND AwardLink.log_name = 'Main' AND "
                                  "MainLog.log_name = 'Main' ORDER BY MainLog.id"));
        // The links are read into memory once, so the searches below run over this list and not in
        // SQL. The data holds at most one link per entity for 70010, its first confirmed contact.
        QList<QVariantList> selection;
        while (links.next())
            selection.append({links.value(0), links.value(1), links.value(2), links.value(3)});
        QSqlQuery count(db);
        // SSTV is missing from the subselect because its group is NULL, so seven of the eight
        // modes count. That makes about 90,000 x 3/5 x 7/8 = 47,250 contacts, or some 139 per
        // entity.
        count.prepare(QStringLiteral(
            "SELECT count(*) FROM MainLog WHERE dxcc = ? AND log_name = 'Main' AND mode IN "
            "(SELECT short FROM bandplan.modes WHERE awardname IN ('CW', 'PHONE', 'RTTY')) AND "
            "qsl_received = 'Y'"));
        RowStatements s(db);
        QSqlQuery &mode = s.mode, &entity = s.entity, &insert = s.insert;
        for (int e = 1; e <= Entities; ++e) {
            FirstRow(entity, e);
            FirstRow(count, e);
            // Points into selection, which must not change before this entity's row has been
            // inserted.
            const QVariantList *found = nullptr;
            // The break leaves the inner loop alone, so all ten searches run and find the same row
            // again. The repetition is the old design's cost and is kept on purpose for the
            // comparison.
            for (int search = 0; search < 10; ++search)
                for (const QVariantList &row : selection)
                    if (row.at(0).toInt() == e) {
                        found = &row;
                        break;
                    }
            // Stays empty when the entity has no chosen contact or its mode is not listed.
            QString award;
            if (found) {
                mode.addBindValue(found->at(1));
                mode.exec();
                if (mode.next())
                    award = mode.value(0).toString();
            }
            // In the order of the insert's columns. An entity without a chosen contact still gets
            // its row, with CallLink 0 and a NULL call. The entity and count queries remain on the
            // rows FirstRow fetched, so their values can be read here.
            for (const QVariant &v :
                 {entity.value(0), entity.value(1), QVariant(e), count.value(0),
                  found ? found->at(2) : QVariant(0), found ? found->at(3) : QVariant(),
                  QVariant(award), entity.value(2)})
                insert.addBindValue(v);
            insert.exec();
        }
        db.commit();
    }
}
BENCHMARK(BM_EntityTablePerEntityBaseline)->Unit(benchmark::kMillisecond);

// The old composite: per chosen contact, the entity row found and the
// mode's award group looked up.
void BM_CompositePerRowBaseline(benchmark::State &state)
{
    OldDesign old(QStringLiteral("temp70"));
    QSqlDatabase &db = old.db;
    for (auto _ : state) {
        old.begin();
        QSqlQuery links(db);
        RowStatements s(db);
        QSqlQuery &mode = s.mode, &entity = s.entity, &insert = s.insert;
        links.exec(QStringLiteral("SELECT MainLog.dxcc, MainLog.mode, MainLog.id, MainLog.call, "
                                  "AwardRef FROM MainLog, AwardLink WHERE AwardLink.CallLink = "
                                  "MainLog.id AND AwardRef IN (70010, 70020, 70030) AND "
                                  "AwardLink.Sub = 0 AND AwardLink.log_name = 'Main' AND "
                                  "MainLog.log_name = 'Main' ORDER BY MainLog.id"));
        // A contact chosen for several awards comes back once per link, and ORDER BY id puts those
        // rows together, so comparing with the previous id is enough. If contact 7 is linked under
        // 70010, 70020 and 70030, the first row is stored and two are skipped. 0 serves as "none
        // yet", since SQLite numbers rows from 1.
        int previous = 0;
        while (links.next()) {
            if (links.value(2).toInt() == previous)
                continue;
            previous = links.value(2).toInt();
            FirstRow(entity, links.value(0));
            FirstRow(mode, links.value(1));
            // The same eight columns as in the entity baseline, but here Confirmed receives the
            // link's AwardRef instead of a count.
            for (const QVariant &v :
                 {entity.value(0), entity.value(1), links.value(0), links.value(4), links.value(2),
                  links.value(3), mode.value(0), entity.value(2)})
                insert.addBindValue(v);
            insert.exec();
        }
        db.commit();
    }
}
BENCHMARK(BM_CompositePerRowBaseline)->Unit(benchmark::kMillisecond);

// The old log view: the contacts copied, then per submitted link the first
// row of its contact ticked, and per row its entity looked up and stored.
void BM_LogViewPerRowBaseline(benchmark::State &state)
{
    OldDesign old(QStringLiteral("LogView70"));
    QSqlDatabase &db = old.db;
    for (auto _ : state) {
        old.begin();
        // Rows are inserted in the sorted order, so rowids follow the view's order. The cast keeps
        // a band's leading digits: 160M becomes 160, while SAT has none and becomes 0.
        QSqlQuery(db).exec(QStringLiteral(
            "INSERT INTO LogView70 (DXCC, CallLink, Call, WrkDate, Band, Mode) SELECT dxcc, id, "
            "call, date(time_start), CAST(band AS INTEGER), mode FROM MainLog WHERE "
            "qsl_received = 'Y' AND log_name = 'Main' ORDER BY country, call, time_start"));
        QSqlQuery links(db), tick(db), rows(db), entity(db), store(db);
        // The four slots made above all pass this filter, so a contact that was linked under each
        // of them is ticked four times. Setting Mixed to 1 again changes nothing in the result,
        // but the statement's cost is paid each time.
        links.exec(QStringLiteral("SELECT CallLink, AwardRef FROM AwardLink WHERE AwardRef % 10 "
                                  "= 0 AND log_name = 'Main' AND Sub <> 0 AND AwardRef < 70170"));
        tick.prepare(QStringLiteral("UPDATE LogView70 SET Mixed = 1 WHERE rowid = (SELECT rowid "
                                    "FROM LogView70 WHERE CallLink = ? LIMIT 1)"));
        while (links.next()) {
            tick.addBindValue(links.value(0));
            tick.exec();
        }
        // This query is still being stepped while store updates the same table. The updates change
        // Prefix and Country and leave rowid and DXCC alone, so no row moves within the scan and
        // each is visited once.
        rows.exec(QStringLiteral("SELECT rowid, DXCC FROM LogView70"));
        entity.prepare(QStringLiteral(
            "SELECT prefix, Country FROM bandplan.prefixes WHERE DXCC = ? ORDER BY Country"));
        store.prepare(
            QStringLiteral("UPDATE LogView70 SET Prefix = ?, Country = ? WHERE rowid = ?"));
        while (rows.next()) {
            // Each row of the view has its own look-up and its own UPDATE, about 54,000 of either,
            // where a set-based build would join the entities once.
            FirstRow(entity, rows.value(1));
            store.addBindValue(entity.value(0));
            store.addBindValue(entity.value(1));
            store.addBindValue(rows.value(0));
            store.exec();
        }
        db.commit();
    }
}
// Limited to a single pass, so its figure is one sample and not an average.
BENCHMARK(BM_LogViewPerRowBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
