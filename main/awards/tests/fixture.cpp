/*
 * Gives the award tests a throwaway logbook and band plan on disk and the helpers that fill and
 * query them. The constructor creates both databases in a temporary folder. Writes go through one
 * helper that opens a connection, binds the values and runs a single statement, so each call
 * stands alone and later reads see its result. Reads go through rows(), which scalar() narrows to
 * one value. The free functions at the end work on a fixture or a shown list from outside, and the
 * folder goes when the fixture is destroyed.
 */
#include "main/awards/tests/fixture.h"

#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "testsupport/doubleclick.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

namespace velorin::awards::testing {

namespace {

// Returns void because the ASSERT macros need it. A failed assertion leaves just this function:
// the test is marked failed, but the caller carries on with its next statement.
void Run(const QString &path, const QString &sql, const QVariantList &values)
{
    // The mode matters for the band plan, whose file does not exist until the constructor's first
    // CREATE TABLE opens it here.
    DbConnection c(path, DbConnection::Mode::CreateIfMissing);
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << q.lastError().text().toStdString();
    // Values go to the question marks by position, so their order must follow the column list of
    // the statement.
    for (const QVariant &v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << sql.toStdString() << q.lastError().text().toStdString();
}

} // namespace

namespace {

// QTemporaryDir replaces the six X's with random characters, so tests running side by side get
// separate folders.
QString ScratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString folder = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return folder + QStringLiteral("/velorin-awards-XXXXXX");
}

} // namespace

// The tables must exist before the rows: addEntity() and addMode() insert straight into prefixes
// and modes.
AwardFixture::AwardFixture() : m_dir(ScratchTemplate())
{
    logbook = m_dir.filePath(QStringLiteral("Logbook.db"));
    bandPlan = m_dir.filePath(QStringLiteral("BandPlan.db"));
    QString error;
    // EXPECT and not ASSERT, since a constructor cannot contain the return statement that ASSERT
    // expands to.
    EXPECT_TRUE(CreateEmptyLogbook(logbook, &error)) << error.toStdString();
    Run(bandPlan,
        QStringLiteral("CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix VARCHAR(20), "
                       "DXCC SMALLINT, Country VARCHAR(60), prefix VARCHAR(20), deleted BOOLEAN "
                       "NOT NULL DEFAULT 0, use BOOLEAN NOT NULL DEFAULT 0)"),
        {});
    Run(bandPlan,
        QStringLiteral("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), modes "
                       "VARCHAR(50), notes LONGTEXT, awardname VARCHAR(20))"),
        {});
    addEntity(291, QStringLiteral("K"), QStringLiteral("United States"));
    addEntity(1, QStringLiteral("VE"), QStringLiteral("Canada"));
    addEntity(223, QStringLiteral("G"), QStringLiteral("England"));
    addEntity(339, QStringLiteral("JA"), QStringLiteral("Japan"));
    addEntity(7, QStringLiteral("VQ9/A"), QStringLiteral("Aldabra"), true);
    addMode(QStringLiteral("CW"), QStringLiteral("CW"));
    addMode(QStringLiteral("USB"), QStringLiteral("PHONE"));
    addMode(QStringLiteral("SSB"), QStringLiteral("PHONE"));
    addMode(QStringLiteral("RTTY"), QStringLiteral("RTTY"));
    addMode(QStringLiteral("FT8"), QStringLiteral("RTTY"));
    // The null award name puts SSTV in no award group, which the log view test needs for its "Mode
    // error" message.
    addMode(QStringLiteral("SSTV"), QVariant());
}

// The one prefix fills both master_prefix and prefix. Nothing in the table stops a second row with
// the same DXCC number.
void AwardFixture::addEntity(int dxcc, const QString &prefix, const QString &country, bool deleted)
{
    Run(bandPlan,
        QStringLiteral("INSERT INTO prefixes (master_prefix, DXCC, Country, prefix, deleted) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {prefix, dxcc, country, prefix, deleted ? 1 : 0});
}

void AwardFixture::addMode(const QString &shortName, const QVariant &awardName)
{
    Run(bandPlan, QStringLiteral("INSERT INTO modes (short, adifmode, awardname) VALUES (?, ?, ?)"),
        {shortName, shortName, awardName});
}

// The new id is read back as the highest one, which holds while ids are given upwards. If the
// insert fails, the test is marked failed and the result is the previous highest id, or 0 in an
// empty log.
qint64 AwardFixture::addContact(const Qso &q)
{
    Run(logbook,
        QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode, dxcc, "
                       "tx_power, sat_name, qsl_received, qsl_received_type, country, state, "
                       "qsl_sent, cqzone) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {q.log, q.call, q.start, q.band, q.mode, q.dxcc, q.power, q.satellite, q.qsl, q.qslType,
         q.country, q.state, q.qslSent, q.cqzone});
    return scalar(QStringLiteral("SELECT max(id) FROM MainLog")).toLongLong();
}

// For id 4294967297 a row 4294967296 is written and removed, and the next addContact() returns
// 4294967297. The row id - 1 must be free, or the insert fails and the delete below takes the
// contact that held it.
void AwardFixture::numberContactsFrom(qint64 id)
{
    // The numbering goes on from the highest id ever given, also once deleted.
    Run(logbook, QStringLiteral("INSERT INTO MainLog (id, log_name, call) VALUES (?, 'Main', 'X')"),
        {id - 1});
    Run(logbook, QStringLiteral("DELETE FROM MainLog WHERE id = ?"), {id - 1});
}

void AwardFixture::addLink(const Link &l)
{
    Run(logbook,
        QStringLiteral("INSERT INTO AwardLink (AwardRef, CallLink, Sub, SubDate, Chk, ChkDate, F1, "
                       "log_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {l.slot, l.callLink, l.sub ? 1 : 0, l.subDate, l.chk ? 1 : 0, l.chkDate, l.multi ? 1 : 0,
         l.log});
}

void AwardFixture::exec(const QString &sql, const QVariantList &values)
{
    Run(logbook, sql, values);
}

// A null QVariant can mean no row, a stored NULL or a failed query, though the failed query also
// fails the test. Converted to a number, all three read as 0.
QVariant AwardFixture::scalar(const QString &sql, const QVariantList &values) const
{
    const QList<QVariantList> r = rows(sql, values);
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

// Not void, so it cannot use ASSERT: it records the failure and returns an empty list, which looks
// to the caller like a query without rows.
QList<QVariantList> AwardFixture::rows(const QString &sql, const QVariantList &values) const
{
    DbConnection c(logbook);
    QSqlQuery q(c.db());
    QList<QVariantList> out;
    if (!q.prepare(sql)) {
        ADD_FAILURE() << sql.toStdString() << q.lastError().text().toStdString();
        return out;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        ADD_FAILURE() << sql.toStdString() << q.lastError().text().toStdString();
        return out;
    }
    while (q.next()) {
        QVariantList row;
        // Nulls compare as plain null values, whatever their column's type.
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.value(i).isNull() ? QVariant() : q.value(i));
        out << row;
    }
    return out;
}

// `allSelected` counts for nothing unless `allLogs` is set; otherwise the scope is the one log in
// `current`.
AwardContext AwardFixture::context(bool worked, bool allLogs, const QString &current,
                                   const QString &allSelected) const
{
    AwardContext c;
    c.logbookPath = logbook;
    c.bandPlanPath = bandPlan;
    c.view = {worked, allLogs};
    c.scope = allLogs ? LogScope::all(allSelected, current) : LogScope::current(current);
    return c;
}

void BandPlanExec(const AwardFixture &f, const QString &sql)
{
    DbConnection c(f.bandPlan);
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
}

// The call, start time and power keep the defaults of Qso, so two contacts made here share K1ABC
// and the same minute.
Qso QslContact(const QVariant &dxcc, const char *band, const char *mode, const QVariant &sent,
               const QVariant &received, const QString &log)
{
    Qso q;
    q.dxcc = dxcc;
    q.band = QLatin1String(band);
    q.mode = QLatin1String(mode);
    q.qslSent = sent;
    q.qsl = received;
    q.log = log;
    return q;
}

// `f` must outlive the use of `g`: its temporary folder, with both databases, is removed when the
// fixture is destroyed.
void UseFixtureDatabases(velorin::Globals &g, const AwardFixture &f)
{
    g.Log.setPath(f.logbook);
    g.BandPlanDb = f.bandPlan;
    g.Log.setLogName(QStringLiteral("Main"));
    g.Log.setAllLogSelected(QString());
    g.MyCall = QStringLiteral("W1AW");
}

::testing::AssertionResult OtherButtonsLeaveTheList(QListWidget &list, int row)
{
    if (!list.item(row))
        return ::testing::AssertionFailure() << "no row " << row;
    // The row and selection are noted before the first click and compared after each button, so a
    // failure names the button that caused it.
    const int current = list.currentRow();
    const QList<QListWidgetItem *> selected = list.selectedItems();
    const QPoint at = list.visualItemRect(list.item(row)).center();
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        velorin::testing::DoubleClick(list.viewport(), button, at);
        if (!list.isVisible())
            return ::testing::AssertionFailure() << "button " << button << " hid the list";
        if (list.currentRow() != current)
            return ::testing::AssertionFailure()
                   << "button " << button << " moved the current row to " << list.currentRow();
        if (list.selectedItems() != selected)
            return ::testing::AssertionFailure() << "button " << button << " moved the selection";
    }
    return ::testing::AssertionSuccess();
}

} // namespace velorin::awards::testing
