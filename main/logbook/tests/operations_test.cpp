/*
 * Checks the operations that change whole logs, spot lists and the mode table, each against real
 * SQLite files in a temporary folder. Tests call an operation with a database path and, where it
 * needs the open log or spot state, a Globals object; they then compare the tables, the globals
 * and the signals sent. Triggers that abort a write stand in for failures, to show what is kept
 * when an operation stops part-way. The window tests drive Form46 by mouse and keyboard and read
 * its outcome from the mode table.
 */
#include "main/core/dbcompaction.h"
#include "main/core/globals.h"
#include "main/logbook/addmodewindow.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/logoperations.h"
#include "main/logbook/modetable.h"
#include "main/logbook/tests/dbtestutil.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::Column;
using velorin::testing::Exec;
using velorin::testing::Scalar;

namespace {

// A logbook with three logs: Main, which CreateEmptyLogbook provides, one with a quote in its
// name, and Contest. The globals hold the current log, which the operations read and may change.
class Logbook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("Logbook.db"));
        ASSERT_TRUE(CreateEmptyLogbook(path));
        // The doubled quotes are SQL for one quote. Contact EI3C has its log name in small
        // letters, to show that contacts are matched without regard to case. The Null style and
        // Null QSL flags are there for the integrity check to repair.
        ASSERT_TRUE(Exec(
            path, {
                      QStringLiteral("INSERT INTO LogList (Log_Name, log_style) VALUES ('O''Brien "
                                     "DX', NULL), ('Contest', 'Mine')"),
                      QStringLiteral("INSERT INTO LogConfig (style_name, qsl_sent, qsl_received) "
                                     "VALUES ('Mine', NULL, NULL)"),
                      QStringLiteral(
                          "INSERT INTO MainLog (log_name, call) VALUES ('Main', 'K1A'), ('O''Brien "
                          "DX', 'EI1A'), "
                          "('O''Brien DX', 'EI2B'), ('o''brien dx', 'EI3C'), ('Contest', 'W1AW')"),
                  }));
    }
    // Contacts in the order they were inserted, so a test can compare the whole list and notice a
    // wrong deletion as well as a missed one.
    QStringList calls() const
    {
        return Column(path, QStringLiteral("SELECT call FROM MainLog ORDER BY id"));
    }
    QStringList logs() const
    {
        return Column(path, QStringLiteral("SELECT Log_Name FROM LogList ORDER BY rowid"));
    }

    velorin::testing::TempFolder dir;
    QString path;
    Globals g;
};

} // namespace

TEST_F(Logbook, DeleteCurrentLogFindsAndDeletesTheLogWhateverItsLetterCase)
{
    struct Case
    {
        const char *current;
        DeleteLogResult result;
        QStringList calls;
        QStringList logs;
        const char *currentAfter;
    };
    const Case cases[] = {
        // a quote in the name; its rows in other letter case go with it
        {"O'Brien DX", DeleteLogResult::Deleted, {"K1A", "W1AW"}, {"Main", "Contest"}, "Main"},
        // the log "Contest" as current name "contest"
        {"contest",
         DeleteLogResult::Deleted,
         {"K1A", "EI1A", "EI2B", "EI3C"},
         {"Main", "O'Brien DX"},
         "Main"},
        // "main" is the permanent log: its contacts go, its row stays
        {"main",
         DeleteLogResult::Deleted,
         {"EI1A", "EI2B", "EI3C", "W1AW"},
         {"Main", "O'Brien DX", "Contest"},
         "Main"},
        // a name that matches no log deletes nothing and says so
        {"Nowhere",
         DeleteLogResult::NoRecords,
         {"K1A", "EI1A", "EI2B", "EI3C", "W1AW"},
         {"Main", "O'Brien DX", "Contest"},
         "Nowhere"},
    };
    // Each case deletes from the logbook, so each starts from a copy of the untouched file.
    // QFile::copy does not overwrite, which is why the old file is removed first.
    const QString original = dir.file(QStringLiteral("original.db"));
    ASSERT_TRUE(QFile::copy(path, original));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(original, path));
        g.Log.setLogName(QString::fromUtf8(c.current));
        // The spy is attached after the name is set, so it counts only what DeleteCurrentLog
        // causes: one switch on success, none when nothing was deleted.
        QSignalSpy switched(&g.Log, &OpenLogbook::logSwitched);
        EXPECT_EQ(DeleteCurrentLog(path, g), c.result);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(logs(), c.logs);
        EXPECT_EQ(g.Log.logName(), QString::fromUtf8(c.currentAfter));
        EXPECT_EQ(switched.count(), c.result == DeleteLogResult::Deleted ? 1 : 0);
    }
}

// The refusal hits the LogList row, not the contacts. W1AW must still be there afterwards, so both
// deletions have to stand or fall together, and the current log must not switch to Main.
TEST_F(Logbook, DeleteCurrentLogThatFailsReportsFailureAndChangesNothing)
{
    // A trigger stands in for a disk that refuses the write half-way.
    ASSERT_TRUE(Exec(path, {QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON LogList "
                                           "BEGIN SELECT RAISE(ABORT, 'disk refused'); END")}));
    g.Log.setLogName(QStringLiteral("contest"));
    QSignalSpy switched(&g.Log, &OpenLogbook::logSwitched);
    EXPECT_EQ(DeleteCurrentLog(path, g), DeleteLogResult::Failed);
    EXPECT_TRUE(calls().contains(QStringLiteral("W1AW"))) << "rolled back";
    EXPECT_EQ(g.Log.logName(), QStringLiteral("contest"));
    EXPECT_TRUE(switched.isEmpty());
}

TEST_F(Logbook, DeleteMainKeepsItsRowAndEmptyLogbookSaysNoRecords)
{
    g.Log.setLogName(QStringLiteral("Main"));
    EXPECT_EQ(DeleteCurrentLog(path, g), DeleteLogResult::Deleted);
    EXPECT_EQ(logs().first(), QStringLiteral("Main"));
    EXPECT_FALSE(calls().contains(QStringLiteral("K1A")));
    // DeleteAllLogs also clears the log list down to Main. The last step then names a log that no
    // longer has contacts: the answer is NoRecords and the current name stays "Contest", as no
    // switch takes place.
    ASSERT_TRUE(DeleteAllLogs(path, g));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(logs(), QStringList{QStringLiteral("Main")});
    g.Log.setLogName(QStringLiteral("Contest"));
    EXPECT_EQ(DeleteCurrentLog(path, g), DeleteLogResult::NoRecords);
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Contest"));
}

TEST_F(Logbook, IntegrityCheckRepairsNullsAndSetsDefaults)
{
    struct Case
    {
        const char *log;
        const char *styleBefore;
        const char *style;
        const char *qsl;
    };
    const Case cases[] = {
        {"o'brien dx", "x", "All fields",
         "N"},                           // Null style becomes "All fields", found as "All Fields"
        {"Contest", "x", "Mine", "N"},   // the style's Null QSL flags become "N"
        {"Nowhere", "kept", "kept", ""}, // no LogList row: no failure, style kept
    };
    for (const Case &c : cases) {
        g.Log.setLogName(QLatin1String(c.log));
        g.Log.setStyle(QLatin1String(c.styleBefore));
        // Empty defaults make the source of the result plain: "N" can only have been set by the
        // check, and in the "Nowhere" case the empty text shows that nothing was touched.
        g.Log.setQslDefaults(QString(), QString());
        EXPECT_TRUE(CheckLogIntegrity(path, g)) << c.log;
        EXPECT_EQ(g.Log.style(), QLatin1String(c.style)) << c.log;
        EXPECT_EQ(g.Log.qslSent(), QLatin1String(c.qsl)) << c.log;
        EXPECT_EQ(g.Log.qslReceived(), QLatin1String(c.qsl)) << c.log;
    }
    // The repair must reach the table and not just the globals. The row is found by its exact
    // stored name although the check was run with "o'brien dx".
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT log_style FROM LogList WHERE Log_Name = ?"),
                     {QStringLiteral("O'Brien DX")})
                  .toString(),
              QStringLiteral("All fields"));
    EXPECT_FALSE(CheckLogIntegrity(dir.file(QStringLiteral("missing.db")), g));
}

// A repair the logbook refuses ends the check where it stands: the QSL
// received default read before it is kept.
TEST_F(Logbook, IntegrityCheckKeepsTheReceivedDefaultWhenTheSentRepairIsRefused)
{
    // The style has a good received flag and a Null sent flag. The trigger fires only for an
    // update that sets qsl_sent, so reading and other updates still work and the check fails at
    // that one repair.
    ASSERT_TRUE(Exec(path, {QStringLiteral("INSERT INTO LogConfig (style_name, qsl_received, "
                                           "qsl_sent) VALUES ('Refusing', 'Y', NULL)"),
                            QStringLiteral("UPDATE LogList SET log_style = 'Refusing' "
                                           "WHERE Log_Name = 'Contest'"),
                            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF qsl_sent ON "
                                           "LogConfig BEGIN SELECT RAISE(ABORT, 'no'); END")}));
    g.Log.setLogName(QStringLiteral("Contest"));
    // "old" marks a default the check has not replaced. Afterwards the received flag is "Y", read
    // from the style, while the sent flag is still "old" because its repair was refused.
    g.Log.setQslDefaults(QStringLiteral("old"), QStringLiteral("old"));
    EXPECT_FALSE(CheckLogIntegrity(path, g));
    EXPECT_EQ(g.Log.style(), QStringLiteral("Refusing"));
    EXPECT_EQ(g.Log.qslReceived(), QStringLiteral("Y"));
    EXPECT_EQ(g.Log.qslSent(), QStringLiteral("old"));
}

TEST(SpotDeletion, EmptiesSpotsAndResetsCounts)
{
    velorin::testing::TempFolder dir;
    const QString spots = dir.file(QStringLiteral("SpotList.db"));
    ASSERT_TRUE(CreateSpotList(spots));
    // A count of 5 that does not match the two spots shows that the folder's number is set to 0
    // outright, not lowered by the spots deleted.
    ASSERT_TRUE(
        Exec(spots, {QStringLiteral("INSERT INTO spots (dx) VALUES ('K1A'), ('DL1B')"),
                     QStringLiteral("INSERT INTO folders (name, count) VALUES ('New', 5)")}));
    Globals g;
    QSignalSpy counted(g.SpotList.get(), &SpotListState::folderCountsChanged);
    ASSERT_TRUE(DeleteSpots(spots, g));
    EXPECT_EQ(Scalar(spots, QStringLiteral("SELECT COUNT(*) FROM spots")).toInt(), 0);
    EXPECT_EQ(Scalar(spots, QStringLiteral("SELECT count FROM folders")).toInt(), 0);
    // Pending events run before the count is taken, so a notice that waits in the event queue is
    // included. Exactly one is expected for the whole deletion.
    QCoreApplication::processEvents();
    EXPECT_EQ(counted.size(), 1);
}

// A band plan with five modes: CW has no ADIF mode, CW2 shares its award name with CW, and "it's"
// puts a quote into the lookups.
class Modes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("BandPlan.db"));
        ASSERT_TRUE(Exec(
            path,
            {QStringLiteral("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), modes "
                            "VARCHAR(50), notes LONGTEXT, awardname VARCHAR(20))"),
             QStringLiteral(
                 "INSERT INTO modes VALUES ('USB','SSB','','','PHONE'), "
                 "('PSK','PSK31','','','RTTY'), "
                 "('CW','','','','CW'), ('CW2','CW','','','CW'), ('it''s','ITS','','','ODD')")}));
    }
    velorin::testing::TempFolder dir;
    QString path;
};

TEST_F(Modes, ConversionAndLookups)
{
    struct Case
    {
        const char *mode;
        const char *logged;
        const char *adif;
        const char *award;
    };
    // Lookups ignore letter case, yet "usb" is logged as typed. PSK is logged under its ADIF name,
    // whereas USB keeps its own and not SSB. CW has an empty ADIF mode and keeps its name too. The
    // unknown JT9 is logged unchanged and gives empty ADIF and award texts.
    const Case cases[] = {
        {"USB", "USB", "SSB", "PHONE"},
        {"usb", "usb", "SSB", "PHONE"},
        {"PSK", "PSK31", "PSK31", "RTTY"},
        {"CW", "CW", "", "CW"},
        {"JT9", "JT9", "", ""},
        {"it's", "ITS", "ITS", "ODD"},
    };
    for (const Case &c : cases) {
        const QString mode = QLatin1String(c.mode);
        EXPECT_EQ(ConvertModeToLog(path, mode), QLatin1String(c.logged)) << c.mode;
        EXPECT_EQ(GetAdifMode(path, mode), QLatin1String(c.adif)) << c.mode;
        EXPECT_EQ(GetModeAwardName(path, mode), QLatin1String(c.award)) << c.mode;
    }
    // Unlike the mode lookups, the award name must match in letter case: "cw" finds nothing.
    EXPECT_EQ(AwardModeShorts(path, QStringLiteral("CW")),
              (QStringList{QStringLiteral("CW"), QStringLiteral("CW2")}));
    EXPECT_TRUE(AwardModeShorts(path, QStringLiteral("cw")).isEmpty());
    EXPECT_EQ(AwardModeShorts(path, QStringLiteral("ODD")), QStringList{QStringLiteral("it's")});
}

TEST_F(Modes, AddModeWindow)
{
    QStringList messages;
    {
        // The window takes the mode it was opened for into Text1. On OK it hands the mode back in
        // capitals through sTransfer(), and the text typed in Text3 is what GetAdifMode later
        // returns.
        Form46 w(path, QStringLiteral("jt9"), nullptr);
        // The sink collects the window's messages, so the test can compare their wording.
        w.setMessageSink([&](const QString &m) { messages << m; });
        auto *list = w.findChild<QListWidget *>(QStringLiteral("List1"));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->item(list->count() - 1)->text(), QStringLiteral("UNK"));
        EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("jt9"));
        w.findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("JT9"));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(w.sTransfer(), QStringLiteral("JT9"));
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(GetAdifMode(path, QStringLiteral("JT9")), QStringLiteral("JT9"));
    {
        // A second window for a mode the table already has: "usb" is recognized as USB. Both
        // refusals leave the window usable, so the same one is tried with an empty mode and then
        // cancelled, which hands back no mode.
        Form46 w(path, QStringLiteral("usb"), nullptr);
        w.setMessageSink([&](const QString &m) { messages << m; });
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(messages.last(), QStringLiteral("USB is already a recognized mode."));
        w.findChild<QLineEdit *>(QStringLiteral("Text1"))->clear();
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_EQ(messages.last(), QStringLiteral("Please enter new mode."));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        EXPECT_EQ(w.sTransfer(), QString());
    }
    // Five modes from the fixture and the added JT9; the refused attempts add no row.
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT COUNT(*) FROM modes")).toInt(), 6);
}

// The keyboard road through the window: Tab leaves the notes box for OK, as
// from every other box, and Enter there adds the mode with the notes typed.
TEST_F(Modes, AddModeWindowByKeyboardTabsOutOfTheNotes)
{
    Form46 w(path, QString(), nullptr);
    w.show();
    w.activateWindow();
    // Keyboard focus is given only inside an active window, so the test waits for activation
    // before it relies on hasFocus().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *mode = w.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *notes = w.findChild<QWidget *>(QStringLiteral("Text5"));
    auto *ok = w.findChild<QPushButton *>(QStringLiteral("Command1"));
    ASSERT_TRUE(mode && notes && ok);
    mode->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mode->hasFocus(); }, 5000));
    QTest::keyClicks(mode, QStringLiteral("ft4"));
    // Four Tabs lead from the mode box to the notes. Each key goes to whichever widget has the
    // focus at that moment, so a box that swallows Tab, as a text editor does by default, would
    // stop the walk and fail the check below.
    for (int box = 0; box < 4; ++box)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->hasFocus(); }, 5000));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("weak signals"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ok->hasFocus(); }, 5000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.sTransfer(), QStringLiteral("FT4"));
    EXPECT_EQ(
        Scalar(path, QStringLiteral("SELECT notes FROM modes WHERE short = 'FT4'")).toString(),
        QStringLiteral("weak signals"));
}

TEST(SpotCompaction, ReplacesSpotListAndLeavesNoWorkFile)
{
    velorin::testing::TempFolder dir;
    dir.makeFolder(QStringLiteral("Databases"));
    const QString spots = dir.file(QStringLiteral("Databases/SpotList.db"));
    const QString work = SpotCompactionWorkFile(dir.path());
    ASSERT_TRUE(CreateSpotList(spots));
    ASSERT_TRUE(Exec(spots, {QStringLiteral("INSERT INTO spots (dx) VALUES ('K1A')")}));
    // The left-over work file is plain text, not a database. The compaction has to get past it and
    // still end with the spot K1A in the list.
    dir.writeFile(QStringLiteral("Databases/spottemp.db"), "left over");
    QStringList warnings;
    const WarningSink sink = [&](const QString &m) { warnings << m; };
    EXPECT_TRUE(CompactSpotDatabase(dir.path(), spots, sink));
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(Scalar(spots, QStringLiteral("SELECT dx FROM spots")).toString(),
              QStringLiteral("K1A"));
    // The work file was a whole copy of the spot list: it goes once it is done.
    EXPECT_FALSE(QFile::exists(work));

    // Without a spot list: False, no message, no work file.
    QFile::remove(spots);
    EXPECT_FALSE(CompactSpotDatabase(dir.path(), spots, sink));
    EXPECT_FALSE(QFile::exists(work));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST(SpotCompaction, FailedReplacementKeepsOldSpotList)
{
    velorin::testing::TempFolder dir;
    const QString spots = dir.file(QStringLiteral("SpotList.db"));
    ASSERT_TRUE(CreateSpotList(spots));
    // The file is compared byte by byte, so even a rewrite that keeps the same tables would be
    // noticed.
    const QByteArray before = dir.readFile(QStringLiteral("SpotList.db"));
    dir.writeFile(QStringLiteral("spottemp.db"), "not a database");
    QStringList warnings;
    EXPECT_FALSE(Move_Files(dir.file(QStringLiteral("spottemp.db")), spots,
                            [&](const QString &m) { warnings << m; }));
    EXPECT_EQ(dir.readFile(QStringLiteral("SpotList.db")), before);
    EXPECT_FALSE(Move_Files(dir.file(QStringLiteral("gone.db")), spots,
                            [&](const QString &m) { warnings << m; }));
    // The list holds one message for two failed calls: a replacement that exists but is no
    // database is refused without a word, while a missing file is named.
    EXPECT_EQ(warnings,
              QStringList{dir.file(QStringLiteral("gone.db")) + QStringLiteral(" not found!")});
}
