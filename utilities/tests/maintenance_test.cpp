/*
 * Runs the logbook maintenance utility against real SQLite files in a temporary data root:
 * validity checks, compaction, index and record repairs, time shifts, prefix marking, and the
 * backup with its upload. Most tests press the window's buttons by object name, wait for the pass
 * to end and compare the status log, the messages and the stored rows. Dialogs are replaced by
 * hooks that record the text and return a prepared answer. Failures are provoked on purpose with
 * triggers, a damaged index, a folder in the way or a killed child process, and then the logbook
 * must be as it was.
 */
#include "main/core/contactchanges.h"
#include "main/core/dbcompaction.h"
#include "main/core/dbconnection.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/logbook/databaseprep.h"
#include "main/logbook/logbookschema.h"
#include "testsupport/plantedlink.h"
#include "testsupport/sitepeer.h"
#include "testsupport/tempfolder.h"
#include "utilities/common/dataroot.h"
#include "utilities/maintenance/logbackup.h"
#include "utilities/maintenance/logbookchecks.h"
#include "utilities/maintenance/maintenancewindow.h"
#include "utilities/maintenance/recordrepairs.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

using namespace velorin;
using namespace velorin::maintenance;
using velorin::testing::TempFolder;

namespace {

// A data root with a real logbook of a few contacts and a band plan.
struct Station
{
    // Has to stay the first member: the paths below are built from it in order of declaration, and
    // it is destroyed after them.
    TempFolder dir;
    QString root = dir.makeFolder(QStringLiteral("Velorin"));
    QString databases = dir.makeFolder(QStringLiteral("Velorin/Databases"));
    QString logbook = databases + QStringLiteral("/My Logbook.db");

    Station()
    {
        QString error;
        EXPECT_TRUE(CreateEmptyLogbook(logbook, &error)) << error.toStdString();
    }
    // Creates the file when it is missing, so tests also use it to make side databases such as a
    // band plan. Values are bound in the order of the question marks, and an empty QVariant is
    // stored as NULL.
    void exec(const QString &path, const QString &sql, const QVariantList &values = {}) const
    {
        DbConnection c(path, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << sql.toStdString() << " " << q.lastError().text().toStdString();
    }
    // Takes exactly nine values in the order of the columns named here; a {} in the list leaves
    // that column NULL. The other columns get the defaults of the schema.
    void contact(const QVariantList &values) const
    {
        exec(logbook,
             QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, time_end, band, "
                            "cqzone, ituzone, county, wpx_prefix) VALUES (?,?,?,?,?,?,?,?,?)"),
             values);
    }
    // Keeps the values as the driver returns them instead of turning them into text, so a NULL
    // stays distinct from a blank and numbers compare as numbers.
    QList<QVariantList> rows(const QString &path, const QString &sql) const
    {
        DbConnection c(path);
        QSqlQuery q(c.db());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QList<QVariantList> out;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            out << row;
        }
        return out;
    }
    // Gives the first column of the first row. No row at all gives an invalid QVariant, which is
    // how a missing contact shows up in a comparison.
    QVariant value(const QString &sql) const
    {
        const auto r = rows(logbook, sql);
        return r.isEmpty() ? QVariant() : r.first().first();
    }
    // Both settings files lie beside the data root, not in it, so listings of the root hold only
    // what the utility put there. Each call builds the same paths again, so a second window can be
    // opened on the same station.
    MaintenancePlaces places() const
    {
        return {root, dir.file(QStringLiteral("Velorin.ini")),
                dir.file(QStringLiteral("Maintenance.ini"))};
    }
    void setting(const QString &key, const QString &value) const
    {
        SettingsStore s(places().suiteSettings);
        s.save(QStringLiteral("Settings"), key, value);
        // Writes the value out at once, because the window under test reads the file through its
        // own settings object.
        s.sync();
    }
};

// Lists the entries in archive order. An archive that can't be opened gives an empty list, so a
// comparison with an expected name fails instead of crashing.
QStringList ZipEntries(const QString &path)
{
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!za)
        return {};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        names << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
    zip_close(za);
    return names;
}

// Used to show that a file is byte for byte the same before and after a pass. A file that can't be
// opened gives an empty array, so a vanished logbook differs from its earlier contents.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens the window on a fresh station and replaces its dialogs. A test steers the replies through
// answer and typed, and reads what the user would have seen from messages, titles and questions.
class MaintenanceWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the window is made, which takes its logbook path from this setting when
        // it opens.
        station.setting(QStringLiteral("Logbook"), station.logbook);
        window = std::make_unique<vlmuMain>(station.places());
        window->showMessage = [this](const QString &t, const QString &title) {
            messages << t;
            titles << title;
        };
        window->ask = [this](const QString &q, const QString &) {
            questions << q;
            return answer;
        };
        window->askText = [this](const QString &, const QString &, const QString &) {
            return typed;
        };
    }
    // Clicks a button and waits until the pass it started has ended.
    void click(const char *name)
    {
        QTest::mouseClick(window->findChild<QPushButton *>(QString::fromLatin1(name)),
                          Qt::LeftButton);
        // The wait runs the event loop, which the pass needs to report its end, for at most 20
        // seconds. A failed ASSERT leaves only this helper, not the test that called it. An upload
        // may still be going on afterwards and has to be waited for separately.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isBusy(); }, 20000))
            << window->statusText().toStdString();
    }
    QStringList lines() const { return window->statusText().split(QLatin1Char('\n')); }

    // Declared before the window so that it is destroyed after it: the temporary folder still
    // exists while the window closes.
    Station station;
    std::unique_ptr<vlmuMain> window;
    QStringList messages, titles, questions;
    bool answer = true;
    std::optional<QString> typed;
};

} // namespace

// The answer must not depend on what is on the disk: the same path is expected before the folders
// exist and after they have been made.
TEST(MaintenanceDataRoot, TheDocumentsFolderNeverTheProgramFolder)
{
    TempFolder docs;
    const QString d = docs.path();
    EXPECT_EQ(utilities::ResolveDataRoot(d), d + QStringLiteral("/Quorvane/Velorin"));
    docs.makeFolder(QStringLiteral("Quorvane/Velorin/Databases"));
    EXPECT_EQ(utilities::ResolveDataRoot(d), d + QStringLiteral("/Quorvane/Velorin"));
}

TEST(MaintenanceChecks, ValidityTable)
{
    Station s;
    EXPECT_TRUE(IsValidLogbook(s.logbook)); // an empty MainLog is valid
    s.dir.writeFile(QStringLiteral("text.db"), "not a database at all");
    EXPECT_FALSE(IsValidLogbook(s.dir.file(QStringLiteral("text.db"))));
    EXPECT_FALSE(IsValidLogbook(s.dir.file(QStringLiteral("missing.db"))));
    // Having a MainLog table is not enough, so this file fails although it opens as a database.
    const QString bare = s.dir.file(QStringLiteral("bare.db"));
    s.exec(bare, QStringLiteral("CREATE TABLE MainLog (id INTEGER)"));
    EXPECT_FALSE(IsValidLogbook(bare)); // no LogList, no LogConfig
    // The table stays and only its rows go, which shows that a logbook needs at least one entry in
    // LogList.
    s.exec(s.logbook, QStringLiteral("DELETE FROM LogList"));
    EXPECT_FALSE(IsValidLogbook(s.logbook));
}

TEST_F(MaintenanceWindow, StartsWithTheConfiguredLogbook)
{
    EXPECT_EQ(window->statusText(), QStringLiteral("Welcome!"));
    EXPECT_EQ(window->logbookPath(), station.logbook);
    EXPECT_TRUE(
        window->windowTitle().startsWith(QStringLiteral("Velorin Logbook Maintenance Utility ")));
    // The working copy is placed in the logbook's own folder under a fixed name, which is why a
    // later run can find and remove one that was left behind.
    EXPECT_EQ(window->compactedCopyPath(), station.databases + QStringLiteral("/logtemp.db"));
    // Changing the path starts the log again at the greeting, even for a file that does not exist.
    // The file is judged when a pass starts, not while the path is typed.
    window->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("/x.db"));
    EXPECT_EQ(window->statusText(), QStringLiteral("Welcome!"));
}

// What a killed compaction left (its copy of the logbook with its journal,
// the copy staged beside the logbook) goes when the window opens, and the
// window says so after its greeting.
TEST(MaintenanceStart, WhatAKilledCompactionLeftIsRemovedAndSaidAfterTheGreeting)
{
    Station station;
    station.setting(QStringLiteral("Logbook"), station.logbook);
    // The order matters: the lines expected below follow this list, so the window has to report
    // the copy, its journal and the staged file in that order.
    const QStringList left{station.databases + QStringLiteral("/logtemp.db"),
                           station.databases + QStringLiteral("/logtemp.db-journal"),
                           station.logbook + QStringLiteral(".new")};
    for (const QString &path : left) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("left over") > 0);
    }
    // The files are planted before this, since the removal happens while the window is being made.
    // No button is pressed.
    const vlmuMain window(station.places());
    QStringList expected{QStringLiteral("Welcome!")};
    for (const QString &path : left) {
        expected << QStringLiteral("Removed what an interrupted compaction left: ") + path;
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }
    EXPECT_EQ(window.statusText().split(QLatin1Char('\n')), expected);
    EXPECT_TRUE(IsValidLogbook(station.logbook));
}

TEST_F(MaintenanceWindow, CompactAndRepairReportsInOrderAndLeavesNoCopy)
{
    station.contact({"Main", "K1ABC", "2026-01-02T03:04:05Z", {}, "20M", "05", "08", {}, "K1"});
    // Each step's line shows while the pass still runs, not only at its end.
    QStringList shownWhileBusy;
    auto *log = window->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    ASSERT_TRUE(log);
    // Records the last line of the log at each change made while the pass is running. Lines that
    // only appeared in one go at the end would not be recorded one by one, so the first entry
    // below would not be the repair line.
    QObject::connect(log, &QPlainTextEdit::textChanged, window.get(), [&] {
        if (window->isBusy())
            shownWhileBusy << log->toPlainText().section(QLatin1Char('\n'), -1);
    });
    click("Command2");
    // value(0) gives an empty text when nothing was recorded, so the check fails without reading
    // past the end of the list.
    EXPECT_EQ(shownWhileBusy.value(0), QStringLiteral("Repairing logbook database"));
    EXPECT_TRUE(shownWhileBusy.contains(QStringLiteral("Copying logbook file")));
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 8) << window->statusText().toStdString();
    EXPECT_EQ(l[1], QStringLiteral("Repairing logbook database"));
    EXPECT_EQ(l[2], QStringLiteral("Compacting logbook database"));
    EXPECT_TRUE(l[3].startsWith(station.logbook + QStringLiteral(", version 3.")));
    EXPECT_EQ(l[4], QStringLiteral("  CollatingOrder = 1"));
    EXPECT_EQ(l[5], QStringLiteral("Deleted ") + window->compactedCopyPath());
    EXPECT_EQ(l[6], QStringLiteral("Copying logbook file"));
    EXPECT_EQ(l[7], QStringLiteral("Done"));
    EXPECT_FALSE(QFileInfo::exists(window->compactedCopyPath()));
    EXPECT_FALSE(QFileInfo::exists(station.logbook + QStringLiteral(".new")));
    // The logbook has been replaced by its compacted copy at this point, so this reads the contact
    // from the new file.
    EXPECT_EQ(station.value(QStringLiteral("SELECT call FROM MainLog")), QVariant("K1ABC"));
    EXPECT_TRUE(IsValidLogbook(station.logbook));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MaintenanceWindow, NoUploadStartsWhileARepairRuns)
{
    auto *start = window->findChild<QPushButton *>(QStringLiteral("Command7"));
    ASSERT_TRUE(start->isEnabled());
    // Clicks directly instead of using the helper, which would wait for the end of the pass and
    // miss the busy state tested here.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
    ASSERT_TRUE(window->isBusy());
    EXPECT_FALSE(start->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isBusy(); }, 20000));
    EXPECT_TRUE(start->isEnabled());
}

// While a pass runs nothing else does: the path box, the browse button and
// Clear take no input, so the pass's lines stay under its own logbook, and
// neither OK nor the close box ends the window before the pass has.
TEST_F(MaintenanceWindow, WhileAPassRunsNothingElseTakesInputNorEndsTheWindow)
{
    station.contact({"Main", "K1ABC", {}, {}, "20M", "05", "08", {}, "K1"});
    window->show();
    auto *path = window->findChild<QLineEdit *>(QStringLiteral("Text2"));
    const struct
    {
        const char *button;
        const char *lastLine;
    } cases[] = {{"Command2", "Done"}, {"Command3", "Done"}, {"Command5", "No bad records found"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // The field reports a change only when its text differs, so it is emptied first; setting
        // the same path again would leave the lines of the previous round in the log.
        path->clear();
        path->setText(station.logbook); // the log holds just "Welcome!"
        QTest::mouseClick(window->findChild<QPushButton *>(QLatin1String(c.button)),
                          Qt::LeftButton);
        ASSERT_TRUE(window->isBusy());
        // These are the path box, the browse button, Clear and OK. They are checked by name here
        // and again after the pass, so a control left disabled is noticed too.
        for (const char *name : {"Text2", "Command4", "Command50", "Command1"})
            EXPECT_FALSE(window->findChild<QWidget *>(QLatin1String(name))->isEnabled()) << name;
        // close() returns false when the window refuses the close event, which is what the close
        // box would meet.
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->isVisible());
        // Sends a key and a click to the disabled controls all the same. If either got through,
        // the path would gain an x, or the log would lose the greeting checked below.
        QTest::keyClicks(path, QStringLiteral("x"));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command50")),
                          Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isBusy(); }, 20000));
        EXPECT_EQ(path->text(), station.logbook);
        EXPECT_EQ(lines().constFirst(), QStringLiteral("Welcome!"));
        EXPECT_EQ(lines().constLast(), QLatin1String(c.lastLine));
        for (const char *name : {"Text2", "Command4", "Command50", "Command1"})
            EXPECT_TRUE(window->findChild<QWidget *>(QLatin1String(name))->isEnabled()) << name;
    }
    // With no pass running, the same OK button that was blocked above ends the window.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MaintenanceWindow, ARepairFindingErrorsShowsOneBoxForEachAndReplacesNothing)
{
    station.contact({"Main", "K1ABC", {}, {}, "20M", "05", "08", {}, "K1"});
    station.contact({"Main", "W2XYZ", {}, {}, "40M", "05", "08", {}, "W2"});
    {
        // The call index now claims to cover the band: every row is missing from it.
        DbConnection c(station.logbook);
        QSqlQuery q(c.db());
        // SQLite normally refuses to change its schema table; this setting allows it for this
        // connection. The index still holds call values while its definition now names the band,
        // so an integrity check finds both rows missing. The block ends the connection, and the
        // pass reads the altered definition from the file.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA writable_schema = ON")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE sqlite_master SET sql = "
                                          "'CREATE INDEX MainLog_call ON MainLog (band)' "
                                          "WHERE name = 'MainLog_call'")))
            << q.lastError().text().toStdString();
    }
    const QByteArray before = FileBytes(station.logbook);
    click("Command2");
    // Two contacts are missing from the index, so at least two boxes are expected. Each one must
    // hold a single error, which the count of "Error number: " checks.
    ASSERT_GE(messages.size(), 2) << window->statusText().toStdString();
    for (const QString &m : messages) {
        EXPECT_TRUE(m.startsWith(QStringLiteral("Repair unsuccessful!\nError number: ")))
            << m.toStdString();
        EXPECT_EQ(m.count(QStringLiteral("Error number: ")), 1) << m.toStdString();
    }
    // The repair's boxes carry the utility's own title.
    EXPECT_EQ(titles, QStringList(messages.size(), QStringLiteral("Maintenance")));
    // The lines for compacting and copying must not appear: a logbook that fails its check is not
    // rebuilt and not replaced.
    EXPECT_EQ(lines(),
              (QStringList{QStringLiteral("Welcome!"), QStringLiteral("Repairing logbook database"),
                           QStringLiteral("Done")}));
    EXPECT_EQ(FileBytes(station.logbook), before);
}

// Provokes a failure at the last step, when the compacted copy is good but can't be brought back.
// The old logbook must be untouched, the log must say so and still end with Done, and the working
// copy must be gone.
TEST_F(MaintenanceWindow, AFailingCopyBackKeepsTheOldLogbook)
{
    station.contact({"Main", "K1ABC", {}, {}, "20M", "05", "08", {}, "K1"});
    const QByteArray before = FileBytes(station.logbook);
    // The staging name beside the logbook is taken by a folder: the copy fails.
    QDir().mkpath(station.logbook + QStringLiteral(".new"));
    click("Command2");
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("the logbook is as it was")));
    EXPECT_TRUE(window->statusText().endsWith(QStringLiteral("Done")));
    EXPECT_EQ(FileBytes(station.logbook), before);
    EXPECT_TRUE(IsValidLogbook(station.logbook));
    EXPECT_FALSE(QFileInfo::exists(window->compactedCopyPath()));
}

TEST_F(MaintenanceWindow, AStaleCompactedCopyIsRemovedAtTheNextStart)
{
    const QString stale = window->compactedCopyPath();
    // Closes the first window before planting the file, so that only the opening of the next one
    // can be what removes it.
    window.reset();
    QFile copy(stale);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("a whole logbook left by a cut-short compaction");
    copy.close();
    window = std::make_unique<vlmuMain>(station.places());
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(IsValidLogbook(station.logbook));
}

namespace {

// Returns the permission bits together with the set-id and sticky bits, so that an unexpected one
// of those fails a comparison as well. A file that can't be examined gives 0, which never equals
// the expected 0600.
mode_t CompactionFileMode(const QString &path)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Restores the process's umask when the test ends.
struct UmaskForCompaction
{
    // umask sets the new mask and returns the old one, so a single call does both. The destructor
    // puts the old mask back even when an ASSERT ends the test early; otherwise later tests would
    // create their files under this mask.
    explicit UmaskForCompaction(mode_t mask) : before(::umask(mask)) {}
    ~UmaskForCompaction() { ::umask(before); }
    mode_t before;
};

} // namespace

// Under the usual umask (022) the compacted logbook, and the copy it is made
// from, are the user's alone like the logbook they replace.
TEST_F(MaintenanceWindow, ACompactedLogbookStaysTheUsersAloneUnderTheUsualUmask)
{
    // Mask 022 removes only the write bits of group and others, so a file made with 0644 would
    // stay readable by everybody. A result of 0600 can therefore not come from the mask.
    const UmaskForCompaction usual(022);
    station.contact({"Main", "K1ABC", {}, {}, "20M", "05", "08", {}, "K1"});
    ASSERT_EQ(::chmod(QFile::encodeName(station.logbook).constData(), 0600), 0);
    click("Command2");
    // Makes sure that the pass got as far as replacing the logbook; otherwise the mode check below
    // would only see the old file, which was set to 0600 above.
    ASSERT_TRUE(window->statusText().contains(QStringLiteral("Copying logbook file")))
        << window->statusText().toStdString();
    EXPECT_EQ(CompactionFileMode(station.logbook), mode_t(0600));
    EXPECT_EQ(station.value(QStringLiteral("SELECT call FROM MainLog")), QVariant("K1ABC"));
    const QString copy = window->compactedCopyPath();
    // The window deletes its working copy at the end of a pass, so the copy is made again by a
    // direct call to have its mode examined.
    EXPECT_TRUE(CompactDatabaseInto(station.logbook, copy));
    EXPECT_EQ(CompactionFileMode(copy), mode_t(0600));
}

// A compaction killed (-9) while it writes its copy leaves the copy and its
// journal beside the logbook; the utility's next run and the program's next
// start each clear them, and the logbook is as it was.
TEST_F(MaintenanceWindow, WhatAKilledCompactionLeftGoesAtTheNextRunOrStart)
{
    station.exec(station.logbook, QStringLiteral("CREATE TABLE filler (b BLOB)"));
    // Adds 12000 blobs of 4000 bytes, about 48 MB, so that writing the copy takes long enough to
    // be interrupted. The number of rows is checked again after each recovery.
    station.exec(station.logbook,
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 12000) INSERT INTO filler SELECT randomblob(4000) "
                                "FROM n"));
    // Read while the window still exists, because the next step destroys it and the loop needs the
    // path.
    const QString copy = window->compactedCopyPath();
    const QString journal = copy + QStringLiteral("-journal");
    window.reset();
    struct NextRun
    {
        const char *name;
        std::function<void()> clear;
    };
    const NextRun runs[] = {
        {"the utility's next run",
         [this] { window = std::make_unique<vlmuMain>(station.places()); }},
        {"the program's next start",
         [this] {
             Globals g;
             g.DataPath = station.root;
             g.BandPlanDb = station.databases + QStringLiteral("/BandPlan.db");
             DatabasePrepOptions o;
             o.shippedDatabases = QStringLiteral(VELORIN_SHIPPED_DATABASES);
             o.programFolder = station.dir.file(QStringLiteral("program"));
             PrepareDatabases(g, o);
         }},
    };
    // Runs the same kill twice, once for each way of cleaning up. The second round closes the
    // window that the first one opened, so only the program's start can have done the removal
    // there.
    for (const NextRun &run : runs) {
        SCOPED_TRACE(run.name);
        window.reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child only compacts and then leaves through _Exit, which runs no destructors or
            // exit handlers. A normal exit could run clean-up that belongs to the parent.
            CompactAndRepair(station.logbook, copy, {});
            std::_Exit(0);
        }
        // Waits for the copy's journal, not for a time.
        int status = 0;
        // Looks for the journal every 100 microseconds. waitpid with WNOHANG returns 0 while the
        // child is running, so the loop also stops when the compaction ends early.
        while (!QFileInfo::exists(journal) && ::waitpid(child, &status, WNOHANG) == 0)
            ::usleep(100);
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        // Tells a child ended by the signal from one that finished by itself. In the second case
        // nothing was interrupted and the rest of the round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the compaction ended before the kill";
        // The file must still be there after the kill, or the checks after the clean-up would pass
        // without anything having been removed.
        ASSERT_TRUE(QFileInfo::exists(journal));

        run.clear();
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_FALSE(QFileInfo::exists(station.logbook + QStringLiteral(".new")));
        EXPECT_EQ(station.value(QStringLiteral("SELECT COUNT(*) FROM filler")).toInt(), 12000);
        EXPECT_TRUE(IsValidLogbook(station.logbook));
    }
}

TEST_F(MaintenanceWindow, NoCompactionWhileVelorinRuns)
{
    station.contact({"Main", "K1ABC", {}, {}, "20M", "05", "08", {}, "K1"});
    QDir().mkpath(station.root + QStringLiteral("/Logs"));
    // An open trace log in the station's Logs folder is what marks Velorin as running here.
    // Closing it further down is the only change before the second click, which then goes through.
    TraceLog running;
    ASSERT_EQ(running.open(station.root + QStringLiteral("/Logs/vllog.txt")),
              TraceLog::OpenResult::Opened);
    const QByteArray before = FileBytes(station.logbook);
    click("Command2");
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Please exit Velorin before using this program")});
    EXPECT_EQ(FileBytes(station.logbook), before);
    EXPECT_FALSE(QFile::exists(window->compactedCopyPath()));
    running.close();
    click("Command2");
    EXPECT_TRUE(window->statusText().endsWith(QStringLiteral("Copying logbook file\nDone")));
}

// Presses three different passes on a file that is no database. Each must refuse with a message of
// its own, before writing a line to the log or touching the file.
TEST_F(MaintenanceWindow, NotALogbookChangesNothing)
{
    station.dir.writeFile(QStringLiteral("Velorin/Databases/junk.db"), "junk");
    window->findChild<QLineEdit *>(QStringLiteral("Text2"))
        ->setText(station.databases + QStringLiteral("/junk.db"));
    click("Command2");
    click("Command3");
    click("Command5");
    EXPECT_EQ(messages, QStringList(3, QStringLiteral("Not a valid log file.")));
    EXPECT_EQ(FileBytes(station.databases + QStringLiteral("/junk.db")), QByteArray("junk"));
    EXPECT_EQ(window->statusText(), QStringLiteral("Welcome!"));
}

TEST_F(MaintenanceWindow, RepairIndexMakesTheMissingOnesWhateverTheNames)
{
    // This index covers the band under another name and with the column in capitals. The repair
    // has to recognise it by its column, so no MainLog_Band is expected below.
    station.exec(station.logbook,
                 QStringLiteral("CREATE INDEX band_by_other_name ON MainLog (BAND)"));
    click("Command3");
    EXPECT_TRUE(
        window->statusText().contains(QStringLiteral("Indexes have been successfully added.")));
    const auto names =
        station.rows(station.logbook,
                     QStringLiteral("SELECT name FROM pragma_index_list('MainLog') ORDER BY name"));
    QStringList list;
    for (const auto &r : names)
        list << r.first().toString();
    EXPECT_TRUE(list.contains(QStringLiteral("MainLog_Mode")));
    // A new logbook holds its own dxcc index; index names ignore letter case.
    EXPECT_TRUE(list.contains(QStringLiteral("MainLog_DXCC"), Qt::CaseInsensitive));
    EXPECT_TRUE(list.contains(QStringLiteral("MainLog_QSL_Received")));
    EXPECT_FALSE(list.contains(QStringLiteral("MainLog_Band")));
    // The second run finds every index in place, including the one with the other name, and so
    // makes none.
    click("Command3");
    EXPECT_TRUE(window->statusText().endsWith(
        QStringLiteral("All necessary indexes are present, no changes made.\nDone")));
}

TEST(MaintenanceRecords, ZoneAndBandRules)
{
    struct Case
    {
        QVariant cq, itu, band;
        QVariant cqAfter, ituAfter, bandAfter;
        bool changed;
    };
    const QVariant none;
    // A zone is trimmed and padded to two digits, so " 5" becomes "05". One that is 0, not a
    // number such as XX, or NULL becomes a single blank, while "5A" is left alone. A band is only
    // put in capitals: 15m becomes 15M. A NULL band stays NULL, unlike a NULL zone.
    const Case cases[] = {
        {"5", "08", "20M", "05", "08", "20M", true},
        {"05", "08", "20M", "05", "08", "20M", false},
        {" 5", "08", "20M", "05", "08", "20M", true},
        {"0", "08", "20M", " ", "08", "20M", true},
        {"XX", "08", "20M", " ", "08", "20M", true},
        {none, "08", "20M", " ", "08", "20M", true},
        {"5A", "08", "20M", "5A", "08", "20M", false},
        {"14", "08", "15m", "14", "08", "15M", true},
        {"14", "08", "2M", "14", "08", "2M", false},
        {"14", "08", none, "14", "08", none, false},
        {"14", none, "20M", "14", " ", "20M", true},
    };
    for (const Case &c : cases) {
        // The row is changed in place and the return value tells whether anything differed, which
        // decides if a record counts as repaired.
        ZoneBand row{c.cq, c.itu, c.band};
        EXPECT_EQ(RepairZoneBand(row), c.changed) << c.cq.toString().toStdString();
        EXPECT_EQ(row.cqzone, c.cqAfter) << c.cq.toString().toStdString();
        EXPECT_EQ(row.ituzone, c.ituAfter);
        EXPECT_EQ(row.band, c.bandAfter);
    }
}

TEST(MaintenanceRecords, CountyRules)
{
    struct Case
    {
        const char *in;
        std::optional<QString> out;
        int count;
    };
    // What stands before the comma is dropped in "MA,Middlesex", but "Middlesex, MA" is left as it
    // is. Texts from the selection list's prompt become blank. nullopt means that the county needs
    // no change, which is different from an optional that holds a blank text.
    const Case cases[] = {
        {"MA,Middlesex", QStringLiteral("Middlesex"), 1},
        {"MA, Middlesex ", QStringLiteral("Middlesex"), 1},
        {"Middlesex, MA", std::nullopt, 0},
        {"--Select County--", QString(), 1},
        {"Select, one", QString(), 1},
        {"Middlesex", std::nullopt, 0},
    };
    for (const Case &c : cases) {
        // The counter goes up by one for a change and stays at 0 otherwise, so a caller can pass
        // the same one for a whole log.
        int count = 0;
        EXPECT_EQ(RepairCounty(QString::fromLatin1(c.in), &count), c.out) << c.in;
        EXPECT_EQ(count, c.count) << c.in;
    }
}

TEST(MaintenanceRecords, TimeOffsetsAndTheirQuestions)
{
    // Offsets are in minutes: +1:30 is 60 + 30 = 90. The hours may be left out, as in :45, but not
    // the minutes. The last case has the letter O in place of a zero and is refused.
    EXPECT_EQ(ParseTimeOffset(QStringLiteral("+1:30")), 90);
    EXPECT_EQ(ParseTimeOffset(QStringLiteral("-0:30")), -30);
    EXPECT_EQ(ParseTimeOffset(QStringLiteral(":45")), 45);
    EXPECT_EQ(ParseTimeOffset(QStringLiteral("1:")), std::nullopt);
    EXPECT_EQ(ParseTimeOffset(QStringLiteral("x:30")), std::nullopt);
    EXPECT_EQ(ParseTimeOffset(QStringLiteral("1:3O")), std::nullopt);
    EXPECT_EQ(CorrectTimeQuestion(QStringLiteral("+1:30")).question,
              QStringLiteral("Are you sure you want to add 1:30 to all start and end times in "
                             "your log?"));
    EXPECT_EQ(CorrectTimeQuestion(QStringLiteral("-0:30")).question,
              QStringLiteral("Are you sure you want to subtract 0:30 from all start and end "
                             "times in your log?"));
    // A zero offset and one with unreadable hours get a status line and no question. Text without
    // a colon gets a line of its own about the format.
    EXPECT_EQ(CorrectTimeQuestion(QStringLiteral("00:00")).statusLine,
              QStringLiteral("No time corrections applied."));
    EXPECT_EQ(CorrectTimeQuestion(QStringLiteral("x:30")).statusLine,
              QStringLiteral("No time corrections applied."));
    EXPECT_TRUE(CorrectTimeQuestion(QStringLiteral("130"))
                    .statusLine.contains(QStringLiteral("incorrect time format")));
}

// Takes three contacts through all the record passes one after the other, so each pass starts from
// what the previous one stored. The third contact is in the log named SCP and has no times.
TEST_F(MaintenanceWindow, RecordRepairsOnTheLogbook)
{
    station.contact({"Main",
                     "K1ABC",
                     "2026-01-02T03:04:05Z",
                     "2026-01-02T03:10:00Z",
                     "40m",
                     {},
                     {},
                     "MA,Middlesex",
                     "K1"});
    station.contact(
        {"Main", "DL1XX", "2026-01-02T23:50:00Z", {}, "20M", " 5", "08", "Middlesex, MA", "XX9"});
    station.contact({"SCP", "G4ABC", {}, {}, "20M", "14", "27", "--Select--", "ZZ"});
    click("Command5");
    // The first contact has no zones and a band in small letters, the second has the zone " 5",
    // and the third is already in order. That makes two repaired records.
    EXPECT_TRUE(window->statusText().endsWith(
        QStringLiteral("Starting record repair\nEnding record repair\nRecords repaired: 2")));
    EXPECT_EQ(station.rows(station.logbook,
                           QStringLiteral("SELECT cqzone, ituzone, band FROM MainLog ORDER BY id")),
              (QList<QVariantList>{{" ", " ", "40M"}, {"05", "08", "20M"}, {"14", "27", "20M"}}));
    // Velorin's next start hears of the mended contacts once.
    EXPECT_TRUE(TakeContactsChangedOutside(station.logbook));
    EXPECT_FALSE(TakeContactsChangedOutside(station.logbook));
    // The mended log has nothing left to repair, and a pass without changes must not announce
    // changed contacts to the program.
    click("Command5");
    EXPECT_TRUE(window->statusText().endsWith(QStringLiteral("No bad records found")));
    EXPECT_FALSE(TakeContactsChangedOutside(station.logbook));

    typed = QStringLiteral("+1:30");
    click("Command6");
    // The count covers all three contacts, also the one without any time.
    EXPECT_TRUE(window->statusText().endsWith(QStringLiteral("Corrected 3 records.")));
    typed = QStringLiteral("-0:30");
    click("Command6");
    // The two shifts add up to +1:00, because +1:30 is followed by -0:30. So 03:04:05 becomes
    // 04:04:05, and 23:50 on 2 January becomes 00:50 on 3 January. Missing times stay NULL, which
    // COALESCE shows as a dash.
    EXPECT_EQ(station.rows(station.logbook,
                           QStringLiteral("SELECT COALESCE(time_start, '-'), COALESCE(time_end, "
                                          "'-') FROM MainLog ORDER BY id")),
              (QList<QVariantList>{{"2026-01-02T04:04:05Z", "2026-01-02T04:10:00Z"},
                                   {"2026-01-03T00:50:00Z", "-"},
                                   {"-", "-"}}));
    // The offset is a good one, but the question is answered with No, so the times stay as they
    // are. The case after it has the answer Yes and an offset without minutes, which is refused
    // for its format.
    answer = false;
    typed = QStringLiteral("2:00");
    click("Command6");
    EXPECT_TRUE(window->statusText().endsWith(QStringLiteral("No time corrections applied.")));
    answer = true;
    typed = QStringLiteral("1:");
    click("Command6");
    EXPECT_TRUE(window->statusText().endsWith(QStringLiteral(
        "No time corrections applied: incorrect time format (use hh:mm or -hh:mm).")));

    click("Command20");
    // "MA,Middlesex" and "--Select--" are changed; "Middlesex, MA" is not.
    EXPECT_TRUE(window->statusText().endsWith(QStringLiteral("Corrected 2 errors.")));
    EXPECT_EQ(
        station.rows(station.logbook, QStringLiteral("SELECT county FROM MainLog ORDER BY id")),
        (QList<QVariantList>{{"Middlesex"}, {"Middlesex, MA"}, {""}}));

    window->wpxOf = [](const QString &call) { return call.left(3); };
    answer = false;
    click("Command2000");
    EXPECT_EQ(messages.last(), QStringLiteral("WPX repair cancelled."));
    answer = true;
    click("Command2000");
    // The number after "change" starts at 0, while the total in the last line counts from 1.
    EXPECT_TRUE(window->statusText().contains(
        QStringLiteral("WPX: change 0 K1 to K1A for K1ABC with ID 1\nWPX: change 1 XX9 to DL1 "
                       "for DL1XX with ID 2\nCorrected 2 WPX prefix errors.")));
    // G4ABC would get G4A by the rule above. Its ZZ is kept because the pass leaves the contacts
    // of the SCP log out.
    EXPECT_EQ(
        station.value(QStringLiteral("SELECT wpx_prefix FROM MainLog WHERE log_name = 'SCP'")),
        QVariant("ZZ"));
}

TEST_F(MaintenanceWindow, AFailureMidPassLeavesTheTableAsItWas)
{
    // Each row has something for all three passes to change: a band and zones to tidy, a start
    // time to shift and a county with its state in front.
    for (int i = 0; i < 5; ++i)
        station.contact({"Main",
                         QStringLiteral("K%1AA").arg(i),
                         "2026-01-02T03:04:05Z",
                         {},
                         "20m",
                         "5",
                         "8",
                         "MA,Essex",
                         "K"});
    // Lets other rows be updated and then refuses the fourth, so a pass that stored its changes
    // row by row would leave part of the table altered.
    station.exec(station.logbook,
                 QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE ON MainLog WHEN OLD.id = 4 "
                                "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const auto before = station.rows(station.logbook, QStringLiteral("SELECT * FROM MainLog"));
    click("Command5");
    typed = QStringLiteral("1:00");
    click("Command6");
    click("Command20");
    // One such line for each of the three passes; the comparison after it covers all columns of
    // all rows.
    EXPECT_EQ(window->statusText().count(QStringLiteral("no change of this pass was kept")), 3);
    EXPECT_EQ(station.rows(station.logbook, QStringLiteral("SELECT * FROM MainLog")), before);
}

TEST(MaintenanceRecords, SpecialCallsNeverMarkEntityPrefixes)
{
    Station s;
    const QString plan = s.databases + QStringLiteral("/BandPlan.db");
    s.exec(plan, QStringLiteral("CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, prefix TEXT, "
                                "master_prefix TEXT, DXCC INTEGER)"));
    s.exec(plan, QStringLiteral("CREATE TABLE plink (id INTEGER PRIMARY KEY, prefix TEXT, plink "
                                "INTEGER, inactive TEXT)"));
    s.exec(plan, QStringLiteral("INSERT INTO prefixes (prefix, master_prefix, DXCC) VALUES "
                                "('VP2E','VP2E',12), ('VK9X','VK9X',35), ('3Y','3Y/B',24)"));
    // VP2E and VK9X are entity prefixes, and 3Y/B is found only in the master_prefix column. W1AW
    // carries the mark already. KH6 and AB are not in the prefixes table, yet they must stay
    // unmarked too.
    s.exec(plan,
           QStringLiteral("INSERT INTO plink (prefix, plink, inactive) VALUES "
                          "('VP2E',1,NULL), ('VK9X',2,NULL), ('3Y/B',3,''), ('K1ABC',4,NULL),"
                          "('W1AW',5,'!'), ('KH6',6,NULL), ('AB',7,NULL), ('4U1ITU',8,NULL)"));
    const PassResult first = MarkSpecialCalls(plan);
    EXPECT_EQ(first.lines,
              (QStringList{QStringLiteral("Starting Prefix check"),
                           QStringLiteral("Prefix change 1: K1ABC marked as Special"),
                           QStringLiteral("Prefix change 2: 4U1ITU marked as Special"),
                           QStringLiteral("Ending Prefix check: 2 records changed.")}));
    EXPECT_EQ(MarkSpecialCalls(plan).lines.last(),
              QStringLiteral("Ending Prefix check: 0 records changed."));
    // Three marks are K1ABC and 4U1ITU from the first run and W1AW, which had its mark from the
    // start.
    EXPECT_EQ(s.rows(plan, QStringLiteral("SELECT COUNT(*) FROM plink WHERE inactive = '!'"))
                  .first()
                  .first(),
              QVariant(3));
}

TEST(MaintenanceBackup, ArchiveNameAndSettingsKeepThePasswordProtected)
{
    const QDateTime t(QDate(2026, 12, 18), QTime(9, 5, 7));
    // The name is the call, then the time as hhmmss, then the date as MMddyyyy: 09:05:07 on 18
    // December 2026 gives 090507 and 12182026. Without a call the stamp stands alone.
    EXPECT_EQ(BackupArchiveFileName(QStringLiteral("K1ABC"), t),
              QStringLiteral("K1ABC09050712182026.zip"));
    EXPECT_EQ(BackupArchiveFileName(QString(), t), QStringLiteral("09050712182026.zip"));
    // A slash in the call would name a folder, so slashes become dashes and the leading dots are
    // dropped. The archive therefore stays in the folder it is meant for.
    EXPECT_EQ(BackupArchiveFileName(QStringLiteral("../PJ2/K1ABC"), t),
              QStringLiteral("-PJ2-K1ABC09050712182026.zip"));
    TempFolder dir;
    const QString ini = dir.file(QStringLiteral("Maintenance.ini"));
    ASSERT_TRUE((UploadSettings{QStringLiteral("ftp.example.org"), QStringLiteral("op"),
                                QStringLiteral("s3cret&pw")})
                    .save(ini, true));
    // The file must not show the password as plain text, while loading it must give back the same
    // password, including its ampersand.
    EXPECT_FALSE(FileBytes(ini).contains("s3cret"));
    EXPECT_EQ(UploadSettings::load(ini, true).password, QStringLiteral("s3cret&pw"));
}

// The upload settings hold the FTP account: written as the program writes its
// own settings, never through a link planted in their place, and the
// user's alone, also over a file an earlier version left readable.
TEST(MaintenanceBackup, TheUploadSettingsAreTheUsersAloneAndNoLinkIsFollowed)
{
    const UploadSettings account{QStringLiteral("ftp.example.org"), QStringLiteral("op"),
                                 QStringLiteral("s3cret&pw")};
    // Runs with and without a file at the link's far end, since writing through a dangling link
    // would create that file. In both cases saving must fail and leave the link where it is.
    for (const bool victimExists : {true, false}) {
        TempFolder dir;
        const QString ini = dir.file(QStringLiteral("Maintenance.ini"));
        const velorin::testing::PlantedLink link(ini, dir.file(QStringLiteral("other/victim")),
                                                 victimExists);
        ASSERT_TRUE(link.planted());
        EXPECT_FALSE(account.save(ini, true));
        EXPECT_TRUE(link.victimUntouched()) << victimExists;
        EXPECT_TRUE(QFileInfo(ini).isSymLink());
    }
    // Under this mask a new file could still be readable by others, so the mode 0600 expected
    // below has to be set by the saving code.
    const mode_t mask = ::umask(022);
    TempFolder dir;
    const QString ini = dir.file(QStringLiteral("Maintenance.ini"));
    dir.writeFile(QStringLiteral("Maintenance.ini"), "[Upload]\nFtpServer=old.example.org\n");
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0644), 0);
    const QString fresh = dir.file(QStringLiteral("new/Maintenance.ini"));
    // The first path has an older file with mode 0644 and other contents, the second has no file
    // yet. Both must end up with the new settings and the tight mode.
    for (const QString &path : {ini, fresh}) {
        EXPECT_TRUE(account.save(path, true));
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode_t(0600)) << path.toStdString();
        EXPECT_EQ(UploadSettings::load(path, true).server, account.server);
    }
    ::umask(mask);
}

// Adds a test server and the account settings to the window's fixture. Tests that need TLS first
// ask the server for its host name and are skipped when it has none.
class MaintenanceUpload : public MaintenanceWindow
{
protected:
    // The window already exists when a test calls this, so the settings take effect only because
    // they are read when the upload starts.
    void configure(const QString &host, const QString &password)
    {
        ASSERT_TRUE(
            (UploadSettings{host, QString::fromLatin1(velorin::testing::SitePeer::kUser), password})
                .save(station.places().uploadSettings));
    }
    velorin::testing::SitePeer peer;
};

TEST_F(MaintenanceUpload, TheArchiveArrivesOverTlsAndThePasswordShowsNowhere)
{
    if (peer.ftpsHost().isEmpty())
        GTEST_SKIP() << "no FTP server with TLS (python3-pyftpdlib, python3-openssl)";
    station.setting(QStringLiteral("MyCall"), QStringLiteral("K1ABC"));
    station.contact({"Main", "DL1XX", {}, {}, "20M", "14", "28", {}, "DL1"});
    configure(peer.ftpsHost(), QString::fromLatin1(velorin::testing::SitePeer::kPassword));
    QList<int> percents;
    auto *bar = window->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { percents << v; });
    click("Command7");
    // The helper waits for the pass that packs the archive; the transfer goes on after that and is
    // waited for here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isUploading(); }, 20000))
        << window->statusText().toStdString();
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("FTP: upload complete.")))
        << window->statusText().toStdString();
    const QDir incoming(peer.ftpRoot() + QStringLiteral("/pub/users/quorvane/incoming"));
    const QStringList arrived = incoming.entryList({QStringLiteral("K1ABC*.zip")}, QDir::Files);
    ASSERT_EQ(arrived.size(), 1);
    // Exactly one entry with a bare file name: the archive carries the logbook without the path of
    // its folder.
    EXPECT_EQ(ZipEntries(incoming.filePath(arrived[0])),
              QStringList{QStringLiteral("My Logbook.db")});
    // The dated archive stays in the data root after the upload: it is the
    // station's own copy of what was sent (it used to be deleted).
    const QString kept = station.root + QLatin1Char('/') + arrived[0];
    ASSERT_TRUE(QFile::exists(kept));
    EXPECT_EQ(FileBytes(kept), FileBytes(incoming.filePath(arrived[0])));
    const QString password = QString::fromLatin1(velorin::testing::SitePeer::kPassword);
    EXPECT_FALSE(window->statusText().contains(password));
    EXPECT_FALSE(FileBytes(station.places().uploadSettings).contains("s3cret"));
    // After the upload the window is back at rest, with an empty bar and nothing to cancel.
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("Command8"))->isEnabled());
}

TEST_F(MaintenanceUpload, AWrongPasswordAndAPlainServerGiveTexts)
{
    if (peer.ftpsHost().isEmpty())
        GTEST_SKIP() << "no FTP server with TLS";
    // The account name is right and only the password differs, so the failure comes from the login
    // and must be reported as a text in the log.
    configure(peer.ftpsHost(), QStringLiteral("wrong"));
    click("Command7");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isUploading(); }, 20000))
        << window->statusText().toStdString();
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("FTP: upload failed: ")));
    // A failed upload keeps its archive as well.
    EXPECT_EQ(QDir(station.root).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 1);
    // A server without TLS never sees the password.
    configure(peer.ftpHost(), QString::fromLatin1(velorin::testing::SitePeer::kPassword));
    click("Command7");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isUploading(); }, 20000))
        << window->statusText().toStdString();
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("offers no TLS")));
    EXPECT_FALSE(
        window->statusText().contains(QString::fromLatin1(velorin::testing::SitePeer::kPassword)));
}

TEST_F(MaintenanceUpload, CancelAndNoServer)
{
    bool asked = false;
    // Returning false stands for a user who leaves the settings dialog without a server. Nothing
    // may be uploaded then, and the log has to say why.
    window->askUploadSettings = [&](UploadSettings &) {
        asked = true;
        return false;
    };
    click("Command7");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("No FTP server is set")));
    EXPECT_FALSE(window->isUploading());
    // A plain return rather than a skip, because the first half of the test has already been
    // checked without a server.
    if (peer.ftpsHost().isEmpty())
        return;
    configure(peer.ftpsHost(), QString::fromLatin1(velorin::testing::SitePeer::kPassword));
    click("Command7");
    // The button may be off at this moment, and a click on a disabled button does nothing.
    // Enabling it makes sure that the request to cancel reaches the window.
    window->findChild<QPushButton *>(QStringLiteral("Command8"))->setEnabled(true);
    click("Command8");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isUploading(); }, 20000))
        << window->statusText().toStdString();
    // The start of the line is all that is compared, because the transfer may have finished before
    // the cancel took effect. Either outcome must end the upload and reset the bar.
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("FTP: upload")));
    EXPECT_EQ(window->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), 0);
}

// Reports the transfer made before the click still arrive after it: the
// bar stays at 0 and Cancel stays off from the click on.
TEST_F(MaintenanceUpload, NoProgressShowsAfterCancel)
{
    if (peer.ftpsHost().isEmpty())
        GTEST_SKIP() << "no FTP server with TLS";
    {
        // Bytes that do not pack: the transfer reports many steps.
        DbConnection c(station.logbook);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Filler (b BLOB)")));
        // 8 MiB of bytes from a simple generator with a fixed start value, so every run sends the
        // same data. The multiplication wraps at 32 bits, which is well defined for unsigned
        // numbers, and the top byte of each step is used.
        QByteArray noise(8 * 1024 * 1024, Qt::Uninitialized);
        quint32 x = 12345;
        for (char &b : noise)
            b = char((x = x * 1664525u + 1013904223u) >> 24);
        q.prepare(QStringLiteral("INSERT INTO Filler (b) VALUES (?)"));
        q.addBindValue(noise);
        ASSERT_TRUE(q.exec());
    }
    configure(peer.ftpsHost(), QString::fromLatin1(velorin::testing::SitePeer::kPassword));
    auto *bar = window->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("Command8"));
    bool cancelled = false;
    QList<int> after;
    // Presses Cancel from inside the bar's own signal, at the first value strictly between 0 and
    // 100. The flag is set before the click because the click resets the bar at once, and that
    // change must already be recorded in the list.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        if (cancelled) {
            after << v;
        } else if (v > 0 && v < 100 && cancel->isEnabled()) {
            cancelled = true;
            cancel->click();
        }
    });
    click("Command7");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isUploading(); }, 20000))
        << window->statusText().toStdString();
    ASSERT_TRUE(cancelled) << window->statusText().toStdString();
    // Just one change is allowed after the click, the reset to 0. A late progress report would add
    // another value here.
    EXPECT_EQ(after, QList<int>{0});
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(cancel->isEnabled());
}

// Uses the real prefix lookup instead of a hook. K1ABC has a wrong prefix and gets K1, while
// DL1XYZ is already right, so only one correction is counted.
TEST_F(MaintenanceWindow, WpxPrefixesFromTheCallsignControl)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIN_SHIPPED_DATABASES "/BandPlan.db"),
                            station.databases + QStringLiteral("/BandPlan.db")));
    window = std::make_unique<vlmuMain>(station.places()); // the control reads this data root
    // The window was replaced above, so the hooks set by the fixture went with the old one and the
    // question needs its answer again.
    window->ask = [](const QString &, const QString &) { return true; };
    station.contact({"Main", "K1ABC", {}, {}, "20M", "05", "08", {}, "XX"});
    station.contact({"Main", "DL1XYZ", {}, {}, "20M", "14", "28", {}, "DL1"});
    click("Command2000");
    EXPECT_TRUE(window->statusText().endsWith(QStringLiteral("Corrected 1 WPX prefix errors.")))
        << window->statusText().toStdString();
    EXPECT_EQ(station.value(QStringLiteral("SELECT wpx_prefix FROM MainLog WHERE call = 'K1ABC'")),
              QVariant("K1"));
}

TEST_F(MaintenanceWindow, PassesRunBesideTheWindowAndWpxInSlices)
{
    {
        DbConnection c(station.logbook);
        QSqlDatabase db = c.db();
        // One transaction for all 450 rows, so the file is committed once and not after every
        // insert.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, wpx_prefix, band) "
                                 "VALUES ('Main', ?, 'X', '20m')"));
        for (int i = 0; i < 450; ++i) {
            q.addBindValue(QStringLiteral("K%1AA").arg(i % 10));
            ASSERT_TRUE(q.exec());
        }
        db.commit();
    }
    // A direct click, since the helper would only return after the pass and the busy state could
    // not be seen.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command5")), Qt::LeftButton);
    EXPECT_TRUE(window->isBusy());
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("Command3"))->isEnabled());
    // The window answers meanwhile: the arrow with the hourglass.
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isBusy(); }, 20000))
        << window->statusText().toStdString();
    // The cursor has to be given back when the pass ends, or the whole application would keep
    // showing the hourglass.
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(window->statusText().endsWith(QStringLiteral("Records repaired: 450")));
    EXPECT_TRUE(window->findChild<QPushButton *>(QStringLiteral("Command3"))->isEnabled());

    int lookups = 0;
    window->wpxOf = [&lookups](const QString &call) {
        ++lookups;
        return call.left(2);
    };
    click("Command2000");
    // One lookup for each contact, although the calls repeat in a cycle of ten.
    EXPECT_EQ(lookups, 450);
    // Numbers start at 0, so 449 is the last of the 450 contacts. Its call is K9AA, because 449 %
    // 10 is 9, and the first two letters give K9.
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("WPX: change 449 X to K9")));
    EXPECT_TRUE(window->statusText().endsWith(QStringLiteral("Corrected 450 WPX prefix errors.")));
    EXPECT_EQ(station.value(QStringLiteral("SELECT COUNT(*) FROM MainLog WHERE wpx_prefix = 'X'")),
              QVariant(0));
}

namespace velorin::maintenance {
namespace {

// The "..." button opens the logbook dialog on the data root's databases
// folder, whatever its letter case on disk; a chosen file becomes the path
// (the log starts again at the greeting), a cancelled dialog changes nothing.
TEST(MaintenanceBrowse, OpensOnTheDatabasesFolderAndTakesTheChosenLogbook)
{
    for (const char *folder : {"Databases", "databases"}) {
        SCOPED_TRACE(folder);
        TempFolder dir;
        const QString root = dir.makeFolder(QStringLiteral("Velorin"));
        // Made with the letter case of the current round; the folder handed to the dialog must be
        // spelled as it is on disk.
        const QString databases =
            dir.makeFolder(QStringLiteral("Velorin/") + QLatin1String(folder));
        const QString chosen = databases + QStringLiteral("/Other.db");
        vlmuMain window({root, dir.file(QStringLiteral("Velorin.ini")),
                         dir.file(QStringLiteral("Maintenance.ini"))});
        window.show();
        QStringList folders;
        QString answer;
        window.chooseLogbook = [&](const QString &from) {
            folders << from;
            return answer;
        };
        auto *browse = window.findChild<QPushButton *>(QStringLiteral("Command4"));
        ASSERT_TRUE(browse);
        const QString before = window.logbookPath();
        // An extra line makes a restart of the log visible: it must survive the cancelled dialog
        // and be gone after a file was chosen.
        window.AddStatusLine(QStringLiteral("earlier line"));
        QTest::mouseClick(browse, Qt::LeftButton);
        EXPECT_EQ(window.logbookPath(), before);
        EXPECT_TRUE(window.statusText().endsWith(QStringLiteral("earlier line")));
        answer = chosen;
        QTest::mouseClick(browse, Qt::LeftButton);
        // Both clicks opened the dialog on the same folder, the one from the cancelled round
        // included.
        EXPECT_EQ(folders, QStringList(2, databases));
        EXPECT_EQ(window.logbookPath(), chosen);
        EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Text2"))->text(), chosen);
        EXPECT_EQ(window.statusText(), QStringLiteral("Welcome!"));
    }
}

} // namespace
} // namespace velorin::maintenance

TEST_F(MaintenanceWindow, ReturnOrEnterPressesTheFocusedButton)
{
    window->show();
    QApplication::setActiveWindow(window.get());
    auto *clear = window->findChild<QPushButton *>(QStringLiteral("Command50"));
    clear->setFocus();
    QTest::keyClick(clear, Qt::Key_Return);
    // Clear empties the log completely; unlike a change of the path, it does not bring the
    // greeting back.
    EXPECT_EQ(window->statusText(), QString());
    auto *ok = window->findChild<QPushButton *>(QStringLiteral("Command1"));
    ok->setFocus();
    // Enter is sent with the keypad modifier, as the key on the number pad sends it, so both keys
    // are covered.
    QTest::keyClick(ok, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(window->isVisible());
}
