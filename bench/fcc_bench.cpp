// Converting an FCC licence archive of 200,000 licensees (AM, EN and HD
// lines) into the licence database, against plain prepared inserts of the
// same rows into the same tables in one transaction.
#include "calldata/fcc/fccschema.h"
#include "corebenchmain.h"
#include "main/settings/fccconversion.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zip.h>

namespace {

constexpr int Licensees = 200000;

// Input shared by both benchmarks: the archive on disk for the converter, and the same text in
// memory for the plain inserts.
struct Fixture
{
    QTemporaryDir dir;
    QString zip;
    // The zip sources point into these arrays without copying them, so they must stay unchanged
    // until zip_close has written the archive.
    QByteArray am, en, hd;

    Fixture()
    {
        for (int i = 0; i < Licensees; ++i) {
            const QByteArray usi = QByteArray::number(3000000 + i);
            // Licensee 1234 gets usi 3001234 and call K4A234. Only the last three digits of i
            // reach the call, so calls repeat every 1,000 licensees while the usi stays unique.
            const QByteArray call = "K" + QByteArray::number(i % 10) + "A" +
                                    QByteArray::number(i).rightJustified(6, '0').right(3);
            am += "AM|" + usi + "|||" + call + "|G|D|5|||||||||||\n";
            en += "EN|" + usi + "|||" + call + "|L|L" + usi + "||JOHN|Q|SMITH|||||" +
                  (i % 7 ? "" : "js@example.org") + "|12 MAIN ST|SPRINGFIELD|IL|62701|\n";
            hd += "HD|" + usi + "|||" + call + "|A|HA|01/15/2020|01/15/2030|||\n";
        }
        zip = dir.filePath(QStringLiteral("l_amat.zip"));
        int error = 0;
        // Starts from an empty archive. zip_file_add only registers the sources; their bytes are
        // read and written in zip_close.
        zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (auto [name, bytes] :
             {std::pair{"AM.dat", &am}, std::pair{"EN.dat", &en}, std::pair{"HD.dat", &hd}})
            zip_file_add(z, name,
                         zip_source_buffer(z, bytes->constData(), zip_uint64_t(bytes->size()), 0),
                         ZIP_FL_OVERWRITE);
        zip_close(z);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ConvertArchive(benchmark::State &state)
{
    Fixture &f = fixture();
    // The path is the same in every iteration, so a later conversion meets the database the
    // earlier one left.
    const QString db = f.dir.filePath(QStringLiteral("FCC Data/FCCData.db"));
    std::atomic_bool cancel = false;
    for (auto _ : state) {
        const velorin::settings::FccConversionResult r =
            velorin::settings::FccConverter(db, f.dir.filePath(QStringLiteral("FCC Data")))
                .run(f.zip, cancel);
        if (!r.ok)
            state.SkipWithError(r.message.toUtf8().constData());
    }
    state.SetItemsProcessed(state.iterations() * Licensees);
}

// The same rows, already split, inserted with prepared statements.
void BM_PlainInserts(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("plain.db"));
    // The text ends in a newline, which yields an empty last piece; it is dropped so that every
    // row has its fields. Splitting is done before the timed loop, so the baseline pays for the
    // database work alone.
    const auto split = [](const QByteArray &text) {
        QList<QStringList> rows;
        for (const QByteArray &line : text.split('\n'))
            if (!line.isEmpty())
                rows << QString::fromLatin1(line).split(QLatin1Char('|'));
        return rows;
    };
    const QList<QStringList> am = split(f.am), en = split(f.en), hd = split(f.hd);
    {
        // The inner scope destroys the query and the connection object before removeDatabase,
        // which needs the connection to be out of use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        db.setDatabaseName(path);
        db.open();
        // The tables are made once, outside the timing; the loop only empties and refills them.
        velorin::calldata::CreateFccTables(db);
        for (auto _ : state) {
            db.transaction();
            QSqlQuery q(db);
            // Clears what the previous iteration inserted, so each one fills empty tables. Table
            // names cannot be bound to "?" marks, hence the text substitution.
            for (const char *t : {"Amateur", "Entity", "EntityName"})
                q.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
            q.prepare(QStringLiteral(
                "INSERT INTO Amateur (usi, callsign, OperatorClass) VALUES (?,?,?)"));
            // Fields count from 0 at the record type: "AM|3000000|||K0A000|G" gives the usi at 1,
            // the call at 4 and the class at 5.
            for (const QStringList &r : am) {
                q.bindValue(0, r[1].toLongLong());
                q.bindValue(1, r[4]);
                q.bindValue(2, r[5]);
                q.exec();
            }
            q.prepare(
                QStringLiteral("INSERT INTO Entity (usi, firstname, mi, lastname, streetaddress, "
                               "city, State, zipcode) VALUES (?,?,?,?,?,?,?,?)"));
            for (const QStringList &r : en) {
                q.bindValue(0, r[1].toLongLong());
                // Mark 0 holds the usi, so the picked fields fill marks 1 to 7 in the order of the
                // column list.
                int column = 1;
                for (int i : {8, 9, 10, 15, 16, 17, 18})
                    q.bindValue(column++, r[i]);
                q.exec();
            }
            q.prepare(QStringLiteral(
                "INSERT INTO EntityName (usi, GrantedDate, ExpirationDate) VALUES (?,?,?)"));
            for (const QStringList &r : hd) {
                q.bindValue(0, r[1].toLongLong());
                q.bindValue(1, r[7]);
                q.bindValue(2, r[8]);
                q.exec();
            }
            // Resets the last INSERT so that no statement is still active at the commit.
            q.finish();
            db.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    // Counts licensees, not rows: each one costs three inserts, 600,000 an iteration.
    state.SetItemsProcessed(state.iterations() * Licensees);
}

} // namespace

BENCHMARK(BM_PlainInserts)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ConvertArchive)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    return RunCoreBenchmarks(argc, argv);
}
