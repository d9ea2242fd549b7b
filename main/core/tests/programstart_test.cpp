/*
 * Checks the program's start, from the choice of the data folder and the reading of the command
 * line to the trace log and the start values. Most tests build a `StartEnvironment` on temporary
 * folders, call `PrepareStart` with a `Globals` and then look at the outcome, the files on disk
 * and their modes. The open trace file in `Globals::TraceFile` also marks a running copy, so a
 * second start in the same folder needs the first one's `TraceFile` reset. Some tests change the
 * default locale or the umask, which belong to the whole process, and set them again at their end.
 */
#include "main/core/globals.h"
#include "main/core/programstart.h"
#include "main/core/tracelog.h"
#include "testsupport/plantedlink.h"
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace velorin;
using velorin::testing::TempFolder;

TEST(ChooseDataPath, AlwaysTheDocumentsFolderNeverTheProgramFolder)
{
    TempFolder docs;
    EXPECT_EQ(ChooseDataPath(docs.path()), docs.file(QStringLiteral("Quorvane/Velorin")));
    // The second call finds the folder in place and must give the same path as the first, which
    // was made before it existed.
    docs.makeFolder(QStringLiteral("Quorvane/Velorin/Databases"));
    EXPECT_EQ(ChooseDataPath(docs.path()), docs.file(QStringLiteral("Quorvane/Velorin")));
}

TEST(ParseStartSwitches, PlainSubstringsOfTheLowerCasedLine)
{
    struct Case
    {
        const char *line;
        StartSwitches expected;
    };
    // The expected flags stand in the order noInit, noWindows, noRadio, noSplash, noExpress. A
    // switch is found inside a longer word, so "xNOSPLASH" counts and "noinitnowindows" sets two
    // flags, but a hyphen or blank within it breaks the match, as in "no-init no radio".
    const Case cases[] = {
        {"", {}},
        {"/NoRadio xNOSPLASH", {false, false, true, true, false}},
        {"noinitnowindows", {true, true, false, false, false}},
        {"-noexpress log-'Contest'", {false, false, false, false, true}},
        {"no-init no radio", {}},
    };
    for (const Case &c : cases) {
        const StartSwitches s = ParseStartSwitches(QString::fromLatin1(c.line));
        SCOPED_TRACE(c.line);
        EXPECT_EQ(s.noInit, c.expected.noInit);
        EXPECT_EQ(s.noWindows, c.expected.noWindows);
        EXPECT_EQ(s.noRadio, c.expected.noRadio);
        EXPECT_EQ(s.noSplash, c.expected.noSplash);
        EXPECT_EQ(s.noExpress, c.expected.noExpress);
    }
}

// The logbook switch of a new logbook's desktop shortcut: the path between
// "log-'" and the quote that ends a word, as given; words inside it are no
// switches.
TEST(ParseStartSwitches, TheLogbookSwitchNamesThePathBetweenItsQuotes)
{
    struct Case
    {
        const char *line;
        const char *logbook;
        bool noRadio;
    };
    // An apostrophe inside the path doesn't end it: in "Bob's Log.db' noradio" the path runs on to
    // the quote before the blank. In "Rock' n roll.db'" even a quote with a blank after it is
    // passed over, because a later one closes the line. Without a closing quote the rest of the
    // line is the path, and "log-''" gives an empty one.
    const Case cases[] = {
        {"log-'/home/op/Contest.2024.db'", "/home/op/Contest.2024.db", false},
        {"nosplash LOG-'/home/op/My Logs/Field Day.db' noradio", "/home/op/My Logs/Field Day.db",
         true},
        {"Log-'/data/noradio/Club.db'", "/data/noradio/Club.db", false},
        {"log-'/home/op/open ended.db", "/home/op/open ended.db", false},
        {"log-'/home/op/Bob's Log.db' noradio", "/home/op/Bob's Log.db", true},
        {"log-'/home/op/Rock' n roll.db'", "/home/op/Rock' n roll.db", false},
        {"noradio", "", true},
        {"log-''", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const StartSwitches s = ParseStartSwitches(QString::fromLatin1(c.line));
        EXPECT_EQ(s.logbook, QLatin1String(c.logbook));
        // Guards the text around the path: "noradio" after the closing quote counts, while the
        // folder in "/data/noradio/Club.db" doesn't.
        EXPECT_EQ(s.noRadio, c.noRadio);
    }
}

TEST(CollapseSpaces, EachRunBecomesOneBlank)
{
    // Runs at the ends shrink to one blank as well and are not trimmed away, so "  a   b " keeps a
    // blank on both sides.
    EXPECT_EQ(CollapseSpaces(QStringLiteral("  a   b ")), QStringLiteral(" a b "));
    EXPECT_EQ(CollapseSpaces(QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(CollapseSpaces(QString()), QString());
}

namespace {
// The program folder named here is not created, so a start that relied on it would fail.
// `settingsFile` keeps its default; a test that needs it sets it afterwards.
StartEnvironment envFor(const TempFolder &docs, const QString &commandLine = {})
{
    return {docs.path(), docs.file(QStringLiteral("no-program-folder")), commandLine};
}
} // namespace

TEST(PrepareStart, RecreatesTheTraceLogAndWritesTheFirstLines)
{
    TempFolder docs;
    docs.makeFolder(QStringLiteral("Quorvane/Velorin/Databases"));
    // Leftovers of an earlier run: the old log must be replaced and not appended to, and the
    // session file must be gone after the start.
    docs.writeFile(QStringLiteral("Quorvane/Velorin/Logs/vllog.txt"), "old run\r\n");
    docs.writeFile(QStringLiteral("Quorvane/Velorin/Logs/QRZ_Session.txt"), "key");
    Globals g;
    const StartOutcome outcome = PrepareStart(envFor(docs, QStringLiteral("NOSPLASH")), g);
    ASSERT_EQ(outcome.kind, StartOutcome::Kind::Started);
    EXPECT_TRUE(g.NoSplash);
    EXPECT_FALSE(g.NoRadio);
    // Read while `g.TraceFile` is still open, so the start lines must have reached the disk by
    // then and not wait in a buffer.
    const QByteArray log = docs.readFile(QStringLiteral("Quorvane/Velorin/Logs/vllog.txt"));
    EXPECT_FALSE(log.contains("old run"));
    EXPECT_TRUE(log.contains(" Velorin Started.\r\n"));
    EXPECT_TRUE(
        log.contains(" Data path: " + docs.file(QStringLiteral("Quorvane/Velorin")).toUtf8()));
    EXPECT_FALSE(QFile::exists(docs.file(QStringLiteral("Quorvane/Velorin/Logs/QRZ_Session.txt"))));
}

// The start lines carry the date and time in the general form, the seconds
// too, whatever the locale's short time leaves out.
TEST(PrepareStart, StartLinesCarryTheTimeWithSeconds)
{
    // Two locales with different short dates, so the check can't pass by a fixed date format.
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        TempFolder docs;
        docs.makeFolder(QStringLiteral("Quorvane/Velorin/Databases"));
        Globals g;
        ASSERT_EQ(PrepareStart(envFor(docs), g).kind, StartOutcome::Kind::Started);
        // Closes the trace before the file is read, and frees it before the next locale's round.
        g.TraceFile.reset();
        const QStringList lines =
            QString::fromUtf8(docs.readFile(QStringLiteral("Quorvane/Velorin/Logs/vllog.txt")))
                .split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 2) << locale.name().toStdString();
        // The date is whatever stands before the first blank, and the time needs two digits in all
        // three places. A short time such as "5:07 PM" would not match.
        const QRegularExpression shape(QStringLiteral("^(\\S+) \\d\\d:\\d\\d:\\d\\d "));
        for (const QString &line : lines.mid(0, 2)) {
            const QRegularExpressionMatch m = shape.match(line);
            ASSERT_TRUE(m.hasMatch()) << line.toStdString();
            // Parsing the date back with the same locale proves its form without comparing it with
            // the clock, which could pass midnight during the test.
            EXPECT_TRUE(locale.toDate(m.captured(1), QLocale::ShortFormat).isValid())
                << line.toStdString();
        }
        EXPECT_TRUE(lines.at(0).endsWith(QLatin1String(" Velorin Started.")));
        EXPECT_TRUE(lines.at(1).contains(QLatin1String(" Data path: ")));
    }
    QLocale::setDefault(QLocale::c());
}

TEST(PrepareStart, SecondInstanceIsReportedAndLeavesTheLogIntact)
{
    TempFolder docs;
    const QString log = QStringLiteral("Quorvane/Velorin/Logs/vllog.txt");
    Globals first;
    ASSERT_EQ(PrepareStart(envFor(docs), first).kind, StartOutcome::Kind::Started);
    // Written after the start, so the comparison below notices a second start that empties the log
    // as well as one that adds to it.
    first.TraceFile->writeLine(QStringLiteral("first instance line"));
    const QByteArray before = docs.readFile(log);

    Globals second;
    const StartOutcome outcome = PrepareStart(envFor(docs), second);
    // The refusal must come before the log is recreated, otherwise the running copy would lose its
    // lines.
    EXPECT_EQ(outcome.kind, StartOutcome::Kind::AlreadyRunning);
    EXPECT_EQ(outcome.message(), QStringLiteral("Velorin is already running."));
    EXPECT_EQ(docs.readFile(log), before);
    EXPECT_TRUE(before.contains("first instance line"));

    // Once the first copy has gone, a new start succeeds.
    first.TraceFile.reset();
    // Reuses the `Globals` of the refused start, so a refusal must leave nothing behind in it that
    // blocks a later one.
    EXPECT_EQ(PrepareStart(envFor(docs), second).kind, StartOutcome::Kind::Started);
}

TEST(PrepareStart, AFirstStartLaysOutItsOwnDataFolder)
{
    TempFolder docs;
    Globals g;
    const StartOutcome outcome = PrepareStart(envFor(docs), g);
    ASSERT_EQ(outcome.kind, StartOutcome::Kind::Started) << outcome.message().toStdString();
    EXPECT_EQ(g.DataPath, docs.file(QStringLiteral("Quorvane/Velorin")));
    // Nothing but the temporary folder exists beforehand, so the folders seen here were made by
    // the start itself.
    EXPECT_TRUE(QFileInfo(docs.file(QStringLiteral("Quorvane/Velorin/Databases"))).isDir());
    EXPECT_TRUE(docs.readFile(QStringLiteral("Quorvane/Velorin/Logs/vllog.txt"))
                    .contains(" Velorin Started."));
    // The next start finds it.
    g.TraceFile.reset();
    // Without the reset above, this start would be answered with `AlreadyRunning`. A new `Globals`
    // shows that the path is worked out again and not carried over.
    Globals next;
    ASSERT_EQ(PrepareStart(envFor(docs), next).kind, StartOutcome::Kind::Started);
    EXPECT_EQ(next.DataPath, g.DataPath);
}

namespace {
// The permission bits of a file or link itself; 01000 when there is none.
mode_t mode(const QString &path)
{
    // `struct` is needed because a function shares the name `stat`. `lstat` reads a link's own
    // entry instead of following it. The value for a missing path lies outside the 0777 mask, so
    // it can't equal an expected mode and a file that was never made fails the comparison.
    struct stat st
    {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777
                                                                  : mode_t(01000);
}
} // namespace

// Under the usual 022 umask the data folder and what the program makes in
// it are the user's alone: the folder 0700, the trace log and new files
// 0600. A data folder an earlier version made 0755 is closed too.
TEST(PrepareStart, TheDataFolderAndItsFilesAreTheUsersAlone)
{
    // Sets a known mask, whatever the shell has set, and keeps the old one for the end of the
    // test.
    const mode_t before = ::umask(022);
    TempFolder docs;
    Globals g;
    ASSERT_EQ(PrepareStart(envFor(docs), g).kind, StartOutcome::Kind::Started);
    EXPECT_EQ(mode(g.DataPath), mode_t(0700));
    EXPECT_EQ(mode(g.DataPath + QStringLiteral("/Databases")), mode_t(0700));
    EXPECT_EQ(mode(g.DataPath + QStringLiteral("/Logs")), mode_t(0700));
    EXPECT_EQ(mode(g.DataPath + QStringLiteral("/Logs/vllog.txt")), mode_t(0600));
    // Opened without a mode of its own, so its permissions come from the process's umask. Qt asks
    // for 0666, and 0600 results if the start has narrowed the mask to take away 066. This covers
    // files that are created later in the run.
    QFile made(g.DataPath + QStringLiteral("/Databases/Logbook.db"));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    EXPECT_EQ(mode(made.fileName()), mode_t(0600));
    g.TraceFile.reset();

    ::umask(022);
    // The mask is back at 022 here, since the first start narrowed it and the older folder has to
    // be built under the usual one.
    TempFolder older;
    const QString data = older.makeFolder(QStringLiteral("Quorvane/Velorin/Logs"));
    // The mode is set explicitly, so the test doesn't depend on how the helper creates folders.
    ASSERT_EQ(::chmod(QFile::encodeName(older.file(QStringLiteral("Quorvane/Velorin"))).constData(),
                      0755),
              0);
    older.writeFile(QStringLiteral("Quorvane/Velorin/Logs/vllog.txt"), "old run\r\n");
    ::chmod(QFile::encodeName(data + QStringLiteral("/vllog.txt")).constData(), 0644);
    Globals again;
    ASSERT_EQ(PrepareStart(envFor(older), again).kind, StartOutcome::Kind::Started);
    EXPECT_EQ(mode(again.DataPath), mode_t(0700));
    EXPECT_EQ(mode(data + QStringLiteral("/vllog.txt")), mode_t(0600));
    ::umask(before);
}

// Settings files, keys and their folders an earlier version left open
// (0644 files, 0755 folders) are closed at the next start; other files of
// the settings folder and links are left as they are.
TEST(PrepareStart, SettingsFilesKeysAndTheirFoldersAreMadePrivate)
{
    const mode_t before = ::umask(022);
    // A failed ASSERT in here ends the lambda and not the test, but it still marks the test as
    // failed and names the path.
    const auto setMode = [](const QString &path, mode_t m) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), m), 0) << path.toStdString();
    };
    // Three separate places: the data folder's parent, the folder of the settings file, and one
    // outside both that must not be changed.
    TempFolder docs, config, elsewhere;
    const QString settings = config.file(QStringLiteral("Quorvane/Velorin.ini"));
    config.writeFile(QStringLiteral("Quorvane/Velorin.ini"), "[Settings]\n");
    config.writeFile(QStringLiteral("Quorvane/Velorin.key"), QByteArray(32, 'k'));
    config.writeFile(QStringLiteral("Quorvane/readme.txt"), "x");
    docs.writeFile(QStringLiteral("Quorvane/Velorin/Settings/LoTW.ini"), "[LoTW]\n");
    docs.writeFile(QStringLiteral("Quorvane/Velorin/Settings/LoTW.key"), QByteArray(32, 'k'));
    elsewhere.writeFile(QStringLiteral("other.ini"), "x");
    const QString other = elsewhere.file(QStringLiteral("other.ini"));
    setMode(other, 0644);
    // The link ends in ".ini" like a settings file, so a choice by name alone would pick it up.
    // Because `chmod` follows links, that would change the mode of the file it points at.
    ASSERT_TRUE(QFile::link(other, config.file(QStringLiteral("Quorvane/Linked.ini"))));
    const QStringList files = {settings, config.file(QStringLiteral("Quorvane/Velorin.key")),
                               docs.file(QStringLiteral("Quorvane/Velorin/Settings/LoTW.ini")),
                               docs.file(QStringLiteral("Quorvane/Velorin/Settings/LoTW.key"))};
    const QStringList folders = {config.file(QStringLiteral("Quorvane")),
                                 docs.file(QStringLiteral("Quorvane/Velorin/Settings"))};
    // The modes are opened up after the files are written, so the start meets 0644 and 0755
    // whatever the helper created.
    for (const QString &f : files)
        setMode(f, 0644);
    for (const QString &f : folders)
        setMode(f, 0755);
    setMode(config.file(QStringLiteral("Quorvane/readme.txt")), 0644);
    Globals g;
    StartEnvironment env = envFor(docs);
    // Tells the start where the settings file lies; its folder is outside the data folder and
    // can't be derived from `docs`.
    env.settingsFile = settings;
    ASSERT_EQ(PrepareStart(env, g).kind, StartOutcome::Kind::Started);
    for (const QString &f : files)
        EXPECT_EQ(mode(f), mode_t(0600)) << f.toStdString();
    for (const QString &f : folders)
        EXPECT_EQ(mode(f), mode_t(0700)) << f.toStdString();
    // Being in a settings folder isn't enough: the text file keeps 0644 while the files beside it
    // go to 0600.
    EXPECT_EQ(mode(config.file(QStringLiteral("Quorvane/readme.txt"))), mode_t(0644));
    EXPECT_EQ(mode(other), mode_t(0644)); // not through the link
    ::umask(before);
}

TEST(PrepareStart, TheProgramFolderIsNeverTheDataFolder)
{
    // Not with the shipped databases, not even with the Logs of an older run.
    TempFolder docs, program;
    // Makes the program folder look like a data folder, with both subfolders a search might go by.
    program.makeFolder(QStringLiteral("Databases"));
    program.makeFolder(QStringLiteral("Logs"));
    Globals g;
    const StartOutcome outcome = PrepareStart({docs.path(), program.path(), {}}, g);
    ASSERT_EQ(outcome.kind, StartOutcome::Kind::Started) << outcome.message().toStdString();
    EXPECT_EQ(g.DataPath, docs.file(QStringLiteral("Quorvane/Velorin")));
    EXPECT_TRUE(QFileInfo(docs.file(QStringLiteral("Quorvane/Velorin/Logs/vllog.txt"))).isFile());
    // Shows that no trace was started there first and then moved to the documents folder.
    EXPECT_TRUE(QDir(program.file(QStringLiteral("Logs"))).isEmpty());
}

TEST(PrepareStart, ADataFolderThatCannotBeMadeIsAStartError)
{
    TempFolder docs;
    // A plain file stands where the documents folder is expected, so no folder can be made below
    // it. Unlike missing permissions, this stops root too, and the test needs no skip.
    docs.writeFile(QStringLiteral("Documents"), "a file where the folder would go");
    Globals g;
    const StartOutcome outcome = PrepareStart(
        {docs.file(QStringLiteral("Documents")), docs.file(QStringLiteral("none")), {}}, g);
    EXPECT_EQ(outcome.kind, StartOutcome::Kind::StartError);
    // The step number goes into the message, so "Start Error 2: " tells which part of the start
    // failed.
    EXPECT_EQ(outcome.step, 2);
    EXPECT_TRUE(outcome.message().startsWith(QStringLiteral("Start Error 2: ")));
}

TEST(PrepareStart, ReadOnlyLogsFolderIsAStartError)
{
    // Root isn't bound by the permission bits, so the start would succeed and the test would fail
    // for no fault of the code.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempFolder docs;
    Globals g;
    const QString logs = docs.makeFolder(QStringLiteral("Quorvane/Velorin/Logs"));
    // Read and enter but not write: the folder exists and can be listed, yet no trace file can be
    // created in it.
    QFile::setPermissions(logs, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const StartOutcome outcome = PrepareStart(envFor(docs), g);
    EXPECT_EQ(outcome.kind, StartOutcome::Kind::StartError);
    EXPECT_FALSE(outcome.errorText.isEmpty());
    // Gives the write permission back, because without it nothing inside the folder can be created
    // or removed.
    QFile::setPermissions(logs,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(DebugTrace, WritesOnlyWhileTheDebugFlagIsOn)
{
    TempFolder docs;
    // `DebugTrace` takes no state and works on the process's own `Globals`, so a local one would
    // not do. The exchange puts a new state in its place, and the old one is moved back at the end
    // for the tests that follow.
    Globals &g = globals();
    Globals saved = std::exchange(g, Globals{});
    ASSERT_EQ(PrepareStart(envFor(docs), g).kind, StartOutcome::Kind::Started);
    g.Devel = false;
    DebugTrace(QStringLiteral("hidden line"));
    g.Devel = true;
    DebugTrace(QStringLiteral("shown line"));
    const QByteArray log = docs.readFile(QStringLiteral("Quorvane/Velorin/Logs/vllog.txt"));
    EXPECT_FALSE(log.contains("hidden line"));
    // The blank before the text follows the time stamp, and the line end is the same CR LF as in
    // the start lines.
    EXPECT_TRUE(log.contains(" shown line\r\n"));
    g = std::move(saved);
}

TEST(TraceTimeStamp, ShortestFormWithSevenSignificantDigits)
{
    QLocale::setDefault(QLocale::c());
    // 39845.25 has exactly seven digits and stays whole; 12345.678 has eight and is rounded to
    // 12345.68. Zeros are not filled in, so 7 stays "7".
    EXPECT_EQ(TraceTimeStamp(39845.25), QStringLiteral("39845.25"));
    EXPECT_EQ(TraceTimeStamp(12345.678), QStringLiteral("12345.68"));
    EXPECT_EQ(TraceTimeStamp(61.5), QStringLiteral("61.5"));
    EXPECT_EQ(TraceTimeStamp(7), QStringLiteral("7"));
    QLocale::setDefault(QLocale(QLocale::German));
    // The decimal sign follows the default locale, which gives a comma in German.
    EXPECT_EQ(TraceTimeStamp(61.5), QStringLiteral("61,5"));
    QLocale::setDefault(QLocale::c());
}

TEST(InitGlobals, StartValuesAndDatabasePaths)
{
    TempFolder data;
    // Of the databases checked below, this is the one that exists at the first call; the paths of
    // the others are set although there is no file yet.
    data.writeFile(QStringLiteral("Databases/BandPlan.db"), "");
    Globals g;
    g.DataPath = data.path();
    InitGlobals(g);
    EXPECT_EQ(g.Rig().lFrequency, 1402500);
    EXPECT_EQ(g.SpotListUrl, QStringLiteral("https://") + g.StationSiteHost +
                                 QStringLiteral("/programs/spot_out.php?id="));
    EXPECT_EQ(g.MessageKeyCodes[0], 112);
    // Twelve codes in a row, from 112 to 112 + 11 = 123; the two ends are checked.
    EXPECT_EQ(g.MessageKeyCodes[11], 123);
    EXPECT_EQ(g.BandPlanDb, data.file(QStringLiteral("Databases/BandPlan.db")));
    EXPECT_EQ(g.SpotListDb, data.file(QStringLiteral("Databases/SpotList.db")));
    EXPECT_EQ(g.SpotterDistanceDb, data.file(QStringLiteral("Databases/SpotterDistance.db")));
    EXPECT_EQ(g.RstPhoneSent, QStringLiteral("59"));
    EXPECT_EQ(g.RstRttyReceived, QStringLiteral("599"));
    EXPECT_DOUBLE_EQ(g.Pi, M_PI);
    data.writeFile(QStringLiteral("Databases/spotterdistance.db"), "");
    // A second call on the same state looks at the disk again. A file that differs in case from
    // the default name is now there and is taken as it is spelled, which matters where file names
    // are case-sensitive.
    InitGlobals(g);
    EXPECT_EQ(g.SpotterDistanceDb, data.file(QStringLiteral("Databases/spotterdistance.db")));
}

// A link planted as the trace log, to someone else's file or to a name not
// there yet: the start goes on with a trace file of its own in the link's
// place, says so in it, and the link's target is left as it was.
TEST(PrepareStart, ALinkPlantedAsTheTraceIsReplacedByTheProgramsOwnFile)
{
    for (const bool victimExists : {true, false}) {
        SCOPED_TRACE(victimExists ? "to a file" : "dangling");
        TempFolder docs;
        const QString trace = docs.file(QStringLiteral("Quorvane/Velorin/Logs/vllog.txt"));
        const velorin::testing::PlantedLink link(trace, docs.file(QStringLiteral("other/victim")),
                                                 victimExists);
        ASSERT_TRUE(link.planted());
        Globals g;
        const StartOutcome outcome = PrepareStart(envFor(docs), g);
        ASSERT_EQ(outcome.kind, StartOutcome::Kind::Started) << outcome.message().toStdString();
        // Covers opening, emptying and changing the mode through the link; for a dangling one, the
        // target must still be absent.
        EXPECT_TRUE(link.victimUntouched());
        const QFileInfo info(trace);
        EXPECT_FALSE(info.isSymLink());
        EXPECT_TRUE(info.isFile());
        const QByteArray log = docs.readFile(QStringLiteral("Quorvane/Velorin/Logs/vllog.txt"));
        EXPECT_TRUE(log.contains(" Velorin Started.\r\n"));
        // The note stands in the new trace, so the operator learns of the replaced link although
        // the start reports success.
        EXPECT_TRUE(log.contains((trace + " was a symbolic link").toUtf8())) << log.toStdString();
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(trace).constData(), &st), 0);
        // `stat` would follow a link, but the check above has shown that the path is a file of its
        // own, so this is the mode of the new trace.
        EXPECT_EQ(st.st_mode & 0777, mode_t(0600));
    }
}
