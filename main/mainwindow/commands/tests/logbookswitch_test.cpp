/*
 * Opens and creates master logbooks on real database files in a temporary folder and checks what
 * the switch leaves in the globals. Switch sets up an open logbook and ports that write boxes and
 * window actions to lists in the order they come. A test builds a second file, names it in chosen,
 * runs the open or new command and compares paths, call sign, log name and lists. The start values
 * differ from those of the new files, so both a change and the lack of one can be seen.
 */
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/mainwindow/commands/logbookswitch.h"
#include "main/mainwindow/commands/tests/testcommandports.h"
#include "testsupport/tempfolder.h"
#include "testsupport/unwritablefile.h"

#include <QFile>
#include <QMessageBox>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TempFolder;
using velorin::testing::TestLogbookSwitchPorts;

namespace {

// g comes before p, which is built from it. The callbacks capture this and read chosen and answer
// when they are called, so a test sets those after construction.
struct Switch
{
    TempFolder tmp;
    Globals g;
    TestLogbookSwitchPorts p{g};
    QString chosen;
    QStringList boxes;
    QStringList steps;
    int answer = QMessageBox::Yes;

    Switch()
    {
        tmp.makeFolder(QStringLiteral("Databases"));
        g.DataPath = tmp.path();
        g.Log.setPath(tmp.file(QStringLiteral("Databases/Logbook.db")));
        g.Log.setChosenPath(g.Log.path());
        EXPECT_TRUE(CreateEmptyLogbook(g.Log.path()));
        g.MyCall = QStringLiteral("K1ABC");
        g.MyName = QStringLiteral("Ann");
        g.Log.setLogName(QStringLiteral("Contest"));
        g.Log.setAllLogSelected(QStringLiteral("Old|"));
        p.on.chooseFile = [this](const QString &, const QString &, bool) { return chosen; };
        p.on.ask = [this](const QString &text, int, int) {
            boxes << text;
            return answer;
        };
        p.on.startupCall = [] { return QStringLiteral("W1START"); };
        p.on.saveOpenWindows = [this] { steps << QStringLiteral("save windows"); };
        p.on.closeOtherWindows = [this] { steps << QStringLiteral("close windows"); };
        p.on.reopenWindows = [this](bool saved) {
            steps << (saved ? QStringLiteral("reopen saved") : QStringLiteral("reopen"));
        };
        p.on.setMyCall = [this](const QString &c) { steps << QStringLiteral("call ") + c; };
        // Notes just the part of the path after its last slash, as the temporary folder's own path
        // is not known to the test beforehand.
        p.on.createShortcut = [this](const QString &name, const QString &path) {
            steps << QStringLiteral("shortcut ") + name + QLatin1Char(' ') + path.section('/', -1);
            return QString();
        };
    }

    // Builds a logbook whose LogList rows all get the operator and name, as the UPDATE has no
    // WHERE. extraLogs runs after it, so rows it inserts do not get them.
    QString makeLogbook(const QString &name, const QString &op, const QString &opName,
                        const QString &extraLogs = QString())
    {
        const QString path = tmp.file(QStringLiteral("Databases/") + name);
        EXPECT_TRUE(CreateEmptyLogbook(path));
        DbConnection c(path);
        // The query is declared after the connection and so is destroyed first, as Qt wants
        // queries gone before their connection is removed.
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("UPDATE LogList SET Operator = ?, LogName = ?"));
        q.addBindValue(op);
        q.addBindValue(opName);
        EXPECT_TRUE(q.exec());
        if (!extraLogs.isEmpty()) {
            EXPECT_TRUE(q.exec(extraLogs));
        }
        return path;
    }
};

} // namespace

TEST(LogbookSwitch, OpenTakesCallNameAndAllLogsOfTheNewFile)
{
    Switch s;
    s.chosen = s.makeLogbook(QStringLiteral("Club.2024.db"), QStringLiteral("W9XYZ"),
                             QStringLiteral("Bob"),
                             QStringLiteral("INSERT INTO LogList (Log_Name, AllLogs) VALUES "
                                            "('Field Day', 1), ('Test', 0)"));
    OpenMasterLogbook(s.g, s.p);
    EXPECT_EQ(s.g.Log.path(), s.chosen);
    EXPECT_EQ(s.g.Log.chosenPath(), s.chosen);
    EXPECT_EQ(s.g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(s.g.MyCall, QStringLiteral("W9XYZ"));
    EXPECT_EQ(s.g.MyName, QStringLiteral("Bob"));
    // Field Day is listed for its AllLogs of 1 and Test is left out for its 0; a bar ends each
    // name.
    EXPECT_EQ(s.g.Log.allLogSelected(), QStringLiteral("Main|Field Day|"));
    EXPECT_FALSE(s.g.Log.changedSinceBackup()) << "no contact changed";
    // The open windows are saved before they are closed, and the call is set before the windows
    // come back.
    EXPECT_EQ(s.steps, (QStringList{"save windows", "close windows", "call W9XYZ", "reopen"}));
    EXPECT_EQ(s.boxes, QStringList{"Reopen Velorin windows?"});
}

TEST(LogbookSwitch, EmptyOperatorReturnsToTheStartingCall)
{
    Switch s;
    // The operator and its name are both empty: the call falls back to the one of the program's
    // start, while MyName stays Ann.
    s.chosen = s.makeLogbook(QStringLiteral("Other.db"), QString(), QString(),
                             QStringLiteral("UPDATE LogList SET AllLogs = 0"));
    s.answer = QMessageBox::No;
    OpenMasterLogbook(s.g, s.p);
    EXPECT_EQ(s.g.MyCall, QStringLiteral("W1START"));
    EXPECT_EQ(s.g.MyName, QStringLiteral("Ann"));
    EXPECT_EQ(s.g.Log.allLogSelected(), QStringLiteral("Old|")) << "no log in all logs: kept";
    EXPECT_FALSE(s.steps.contains(QStringLiteral("reopen")));
}

TEST(LogbookSwitch, AFileThatIsNoLogbookIsRejectedAndNothingChanges)
{
    // The second file has no bytes at all and must still have none afterwards, so the check may
    // not set up tables in what it looks at.
    for (const QByteArray &content : {QByteArray("not a database"), QByteArray()}) {
        Switch s;
        s.chosen = s.tmp.file(QStringLiteral("Databases/Bad.db"));
        s.tmp.writeFile(QStringLiteral("Databases/Bad.db"), content);
        const QString old = s.g.Log.path();
        OpenMasterLogbook(s.g, s.p);
        // One box only: the question about reopening windows is not reached.
        EXPECT_EQ(s.boxes, QStringList{"Not a valid Velorin Logbook."});
        EXPECT_EQ(s.g.Log.path(), old);
        EXPECT_EQ(s.g.Log.chosenPath(), old);
        EXPECT_EQ(s.g.Log.logName(), QStringLiteral("Contest"));
        EXPECT_EQ(s.g.MyCall, QStringLiteral("K1ABC"));
        EXPECT_TRUE(s.steps.isEmpty());
        EXPECT_EQ(s.tmp.readFile(QStringLiteral("Databases/Bad.db")), content) << "untouched";
    }
}

// A file whose check fails part way (its log list names a style, but it has
// no style table) is rejected, and the log keeps its own style and QSL
// defaults.
TEST(LogbookSwitch, ARejectedFileLeavesTheLogsStyleAndQslDefaults)
{
    Switch s;
    s.g.Log.setStyle(QStringLiteral("All Fields"));
    s.g.Log.setQslDefaults(QStringLiteral("R"), QStringLiteral("N"));
    s.chosen = s.makeLogbook(QStringLiteral("NoStyles.db"), QStringLiteral("W9X"), QString());
    {
        // The connection's life ends with this block, before the file is opened as a logbook.
        DbConnection c(s.chosen);
        QSqlQuery q(c.db());
        // The row gets the name of the open log, Contest, and a style of its own, so a check that
        // stored values as it read them would show up as a changed style.
        EXPECT_TRUE(q.exec(QStringLiteral("UPDATE LogList SET log_name = 'Contest', "
                                          "log_style = 'Contest Style'")));
        EXPECT_TRUE(q.exec(QStringLiteral("DROP TABLE LogConfig")));
    }
    OpenMasterLogbook(s.g, s.p);
    EXPECT_EQ(s.boxes, QStringList{"Not a valid Velorin Logbook."});
    EXPECT_EQ(s.g.Log.style(), QStringLiteral("All Fields"));
    EXPECT_EQ(s.g.Log.qslSent(), QStringLiteral("R"));
    EXPECT_EQ(s.g.Log.qslReceived(), QStringLiteral("N"));
    EXPECT_TRUE(s.steps.isEmpty());
}

// A read-only logbook opens as it is, with its contacts, and the operator
// is told by name that nothing can be stored in it.
TEST(LogbookSwitch, AReadOnlyLogbookOpensAndIsToldAsUnwritable)
{
    Switch s;
    s.chosen =
        s.makeLogbook(QStringLiteral("Cd.db"), QStringLiteral("W9XYZ"), QStringLiteral("Bob"),
                      QStringLiteral("INSERT INTO MainLog (log_name, call) VALUES ('Main', "
                                     "'DL1ABC')"));
    // The bytes are taken before the file is made unwritable, to show later that opening it wrote
    // nothing.
    const QByteArray before = s.tmp.readFile(QStringLiteral("Databases/Cd.db"));
    const velorin::testing::UnwritableFile readOnly(s.chosen);
    if (!readOnly.ok())
        GTEST_SKIP() << "the file system keeps no file from being written";
    s.answer = QMessageBox::No;
    OpenMasterLogbook(s.g, s.p);
    EXPECT_EQ(s.g.Log.path(), s.chosen);
    // Ends the test here if a box is missing, since the next lines index into the list.
    ASSERT_EQ(s.boxes.size(), 2) << s.boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(s.boxes[0].startsWith(s.chosen + QStringLiteral(" cannot be written")));
    EXPECT_EQ(s.boxes[1], QStringLiteral("Reopen Velorin windows?"));
    EXPECT_EQ(s.tmp.readFile(QStringLiteral("Databases/Cd.db")), before);
}

TEST(LogbookSwitch, SameFileOrNoChoiceDoesNothing)
{
    Switch s;
    // The open logbook's file exists, yet New does not say so: the same path ends the command
    // before that message.
    s.chosen = s.g.Log.path();
    OpenMasterLogbook(s.g, s.p);
    NewMasterLogbook(s.g, s.p);
    s.chosen.clear();
    OpenMasterLogbook(s.g, s.p);
    EXPECT_TRUE(s.boxes.isEmpty());
    EXPECT_TRUE(s.steps.isEmpty());
    EXPECT_EQ(s.g.Log.logName(), QStringLiteral("Contest"));
}

TEST(LogbookSwitch, NewLogbookIsACopyOfTheTemplateAndOffersAShortcut)
{
    Switch s;
    // The template carries a log of its own, and is read-only.
    const QString templatePath = s.makeLogbook(
        QStringLiteral("VLLogTemplate.vll"), QString(), QString(),
        QStringLiteral("INSERT INTO LogList (Log_Name, AllLogs) VALUES ('Template Log', 0)"));
    // A file copy in Qt takes over the permissions of its source, so the new logbook would be
    // read-only too if nothing changed them afterwards.
    QFile::setPermissions(templatePath, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    s.chosen = s.tmp.file(QStringLiteral("Databases/Club.2024.db"));
    NewMasterLogbook(s.g, s.p);
    EXPECT_TRUE(IsLogbookFile(s.chosen));
    EXPECT_TRUE(QFile::permissions(s.chosen) & QFileDevice::WriteOwner)
        << "the copy of a read-only template";
    {
        DbConnection c(s.chosen);
        QSqlQuery q(c.db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM LogList WHERE "
                                          "Log_Name = 'Template Log'")) &&
                    q.next());
        EXPECT_EQ(q.value(0).toInt(), 1) << "made from the template";
    }
    EXPECT_EQ(s.g.Log.path(), s.chosen);
    EXPECT_EQ(s.g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(s.g.MyCall, QStringLiteral("W1START"));
    // No windows are saved here and no call step is noted, though MyCall has changed. The
    // shortcut's name is the file name up to its first dot: Club from Club.2024.db.
    EXPECT_EQ(s.steps,
              (QStringList{"close windows", "shortcut Club Club.2024.db", "reopen saved"}));
    EXPECT_EQ(s.boxes,
              (QStringList{"Do you want to create a shortcut on your Desktop for this log?",
                           "Reopen Velorin windows?"}));

    // A name that exists is refused and not copied over.
    Switch again;
    again.chosen =
        again.makeLogbook(QStringLiteral("Taken.db"), QStringLiteral("N0ONE"), QString());
    const QByteArray before = again.tmp.readFile(QStringLiteral("Databases/Taken.db"));
    NewMasterLogbook(again.g, again.p);
    EXPECT_EQ(again.boxes, QStringList{"Logbook already exists."});
    EXPECT_EQ(again.tmp.readFile(QStringLiteral("Databases/Taken.db")), before);
    EXPECT_NE(again.g.Log.path(), again.chosen);

    // Without a template there is nothing to copy: the check turns the name down.
    Switch none;
    const QString old = none.g.Log.path();
    // No VLLogTemplate.vll was made in this folder, so the new name does not become a logbook and
    // the old one stays open.
    none.chosen = none.tmp.file(QStringLiteral("Databases/New.db"));
    NewMasterLogbook(none.g, none.p);
    EXPECT_EQ(none.boxes, QStringList{"Not a valid Velorin Logbook."});
    EXPECT_EQ(none.g.Log.path(), old);
    EXPECT_TRUE(none.steps.isEmpty());
}
