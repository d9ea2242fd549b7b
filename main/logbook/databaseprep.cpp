#include "main/logbook/databaseprep.h"

#include "data/bandplangen.h"
#include "main/core/dbcompaction.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/tracelog.h"
#include "main/core/workfiles.h"
#include "main/core/zipbackup.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/logoperations.h"
#include "main/logbook/schemaupgrade.h"
#include "platform/datafolder.h"
#include "platform/filecase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace velorin {

namespace {

// Copies the files of `from` (matching `filters`) that `to` lacks.
void CopyShippedFiles(const QString &from, const QString &to, const QStringList &filters = {})
{
    const QDir shipped(from);
    const QStringList names = shipped.entryList(filters, QDir::Files);
    if (names.isEmpty())
        return;
    QDir().mkpath(to);
    for (const QString &name : names) {
        const QString target = to + QLatin1Char('/') + name;
        if (!QFileInfo::exists(target) && !CopyPrivate(shipped.filePath(name), target))
            TraceAlways(target + QStringLiteral(" could not be copied"));
    }
}

bool HasCountryRows(const QString &worldFacts)
{
    if (!QFileInfo::exists(worldFacts))
        return false;
    return SelectsAnyRow(worldFacts, QStringLiteral("SELECT 1 FROM Country LIMIT 1"));
}

void Warn(const DatabasePrepOptions &o, const QString &text)
{
    TraceAlways(text);
    if (o.warn)
        o.warn(text);
}

// Whether a database file can be used; for a damaged one, the operator's
// message (the file, the reason, and that it is left as it was).
bool Usable(const QString &path, QString *damage, DatabaseCheck check = DatabaseCheck::Quick)
{
    QString detail;
    const DatabaseFileState state = CheckDatabaseFile(path, &detail, check);
    if (state == DatabaseFileState::NotSqlite || state == DatabaseFileState::Corrupt)
        *damage = DatabaseFileMessage(path, state, detail);
    return state == DatabaseFileState::Valid;
}

// How far a database is read at start: through after a run that did not end
// cleanly (a write may have been cut off), only opened after a clean one, so
// a large file starts quickly.
DatabaseCheck StartCheck(const DatabasePrepOptions &o)
{
    return o.lastRunEndedCleanly ? DatabaseCheck::Open : DatabaseCheck::Quick;
}

// Reports a damaged file once; true when the file can be used.
bool Usable(const QString &path, const DatabasePrepOptions &o)
{
    QString damage;
    const bool usable = Usable(path, &damage, StartCheck(o));
    if (!damage.isEmpty())
        Warn(o, damage);
    return usable;
}

// SQLite's files beside a database: a hot journal or write-ahead log belongs
// to the file it lies beside and must move with it.
const char *const SideFileSuffixes[] = {"-journal", "-wal", "-shm"};

// Moves a database with its side files; on failure whatever moved goes back.
bool MoveDatabase(const QString &from, const QString &to, QString *error)
{
    QStringList moved;
    const auto undo = [&moved, &from, &to] {
        for (const QString &suffix : moved)
            QFile::rename(to + suffix, from + suffix);
    };
    for (const QString suffix :
         {QString(), QString::fromLatin1(SideFileSuffixes[0]),
          QString::fromLatin1(SideFileSuffixes[1]), QString::fromLatin1(SideFileSuffixes[2])}) {
        QFile file(from + suffix);
        if (!file.exists())
            continue;
        if (QFileInfo::exists(to + suffix) || !file.rename(to + suffix)) {
            *error = from + suffix + QStringLiteral(": ") +
                     (file.error() != QFileDevice::NoError
                          ? file.errorString()
                          : QStringLiteral("a file of that name is in the way"));
            undo();
            return false;
        }
        moved << suffix;
    }
    return true;
}

// Side files that no database file goes with.
bool HasSideFiles(const QString &path)
{
    for (const char *suffix : SideFileSuffixes)
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            return true;
    return false;
}

// Designs and pictures that earlier runs kept in a "qsl" folder beside the
// data folder's "QSL" join it, and the remembered paths follow them.
void FoldQslFolder(Globals &g)
{
    const QString qsl = platform::SuiteQslFolder(g.DataPath);
    for (const QString &old : platform::FoldQslFolders(g.DataPath)) {
        TraceAlways(old + QStringLiteral(" was folded into ") + qsl);
        const auto follow = [&](const QString &path) {
            if (path.startsWith(old + QLatin1Char('/')) || path == old) {
                const QString moved = qsl + path.mid(old.size());
                if (QFileInfo::exists(moved))
                    return moved;
            }
            return path;
        };
        ReportSettings &r = g.Reports;
        r.setQSLDefaultScript(follow(r.QSLDefaultScript()));
        r.setLabelDefaultScript(follow(r.LabelDefaultScript()));
        r.setPhotoFolder(follow(r.PhotoFolder()));
        r.setQSLDymoLabel(follow(r.QSLDymoLabel()));
    }
}

} // namespace

QString ConfiguredLogbookPath(const Globals &g)
{
    // A start that names a logbook (a new logbook's desktop shortcut) opens it.
    if (!g.LogbookSwitch.isEmpty())
        return g.LogbookSwitch;
    const QString configured =
        g.Settings ? StoredSetting(*g.Settings, QStringLiteral("Logbook")) : QString();
    return configured.isEmpty()
               ? platform::FindPathAnyCase(g.DataPath + QStringLiteral("/Databases/Logbook.db"))
               : configured;
}

QString PendingRestorePath(const QString &dataPath, const QString &logbookPath)
{
    return ProgramBackupFolder(dataPath) + QLatin1Char('/') +
           QFileInfo(logbookPath).completeBaseName() + QStringLiteral(".db");
}

bool CompletePendingRestore(const QString &dataPath, const QString &logbookPath,
                            const WarningSink &warn)
{
    // An older run unpacked into "backup": a restore it left waiting counts too.
    const QString restore = platform::FindPathAnyCase(PendingRestorePath(dataPath, logbookPath));
    if (!QFileInfo::exists(restore))
        return false;
    const auto fail = [&warn](const QString &text) {
        TraceAlways(text);
        if (warn)
            warn(text);
        return false;
    };
    if (!IsLogbookFile(restore))
        return fail(QStringLiteral("The restored logbook ") + restore +
                    QStringLiteral(" is not a valid logbook. It was left in the backup "
                                   "folder and the logbook was not replaced."));
    // The logbook in place goes aside with its journal or write-ahead log:
    // left behind, they would be applied to the restored file.
    if (QFileInfo::exists(logbookPath) || HasSideFiles(logbookPath)) {
        const QFileInfo info(logbookPath);
        const QString kept =
            info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
            QStringLiteral("-replaced-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
            QStringLiteral(".db");
        QString error;
        if (!MoveDatabase(logbookPath, kept, &error))
            return fail(QStringLiteral("The logbook could not be restored: ") + logbookPath +
                        QStringLiteral(" could not be set aside (") + error +
                        QStringLiteral("). The logbook and the restored file ") + restore +
                        QStringLiteral(" are left as they were."));
        TraceAlways(QStringLiteral("Restore: the replaced logbook was kept as ") + kept);
    }
    QString error;
    if (!MoveDatabase(restore, logbookPath, &error))
        return fail(QStringLiteral("The logbook could not be restored: ") + restore +
                    QStringLiteral(" could not be moved to ") + logbookPath + QStringLiteral(" (") +
                    error + QStringLiteral("). The replaced logbook was kept beside it."));
    return true;
}

DatabasePrepResult PrepareDatabases(Globals &g, const DatabasePrepOptions &o)
{
    DatabasePrepResult r;
    const auto stage = [&r, &o](int number, const char *text) {
        r.stage = number;
        r.stageText = QLatin1String(text);
        if (o.onStage)
            o.onStage(number, r.stageText);
    };
    const QString databases = g.DataPath + QStringLiteral("/Databases");

    stage(101, "Locating logbook.mdb");
    g.Log.setPath(ConfiguredLogbookPath(g));
    const bool neverConfigured =
        !g.Settings || StoredSetting(*g.Settings, QStringLiteral("Logbook")).isEmpty();

    stage(102, "Make sure logbook exists");
    TraceAlways(g.DataPath);
    // What a killed backup or import left beside the logbook, the databases
    // and the backups goes before anything opens them.
    // The data folder itself stages the archives bound for the operator's folders.
    QStringList workFolders{g.DataPath, QFileInfo(g.Log.path()).absolutePath(), databases,
                            ProgramBackupFolder(g.DataPath)};
    for (const QString &backup :
         {g.BackupLogAutoPath, g.BackupLogShutdownPath, g.Backups.logManualPath()})
        if (!backup.isEmpty())
            workFolders << backup;
    workFolders.removeDuplicates();
    for (const QString &folder : std::as_const(workFolders))
        for (const QString &name : RemoveStaleWorkFiles(folder))
            TraceAlways(QStringLiteral("Removed what an interrupted run left: ") +
                        QDir(folder).filePath(name));
    // A compaction's leftovers are looked for only where it writes them.
    for (const QString &path : RemoveStaleCompactionFiles(g.DataPath, g.SpotListDb, g.Log.path()))
        TraceAlways(QStringLiteral("Removed what an interrupted run left: ") + path);
    CompletePendingRestore(g.DataPath, g.Log.path(), o.warn);
    // An empty file holds no contacts (an interrupted copy, a "touch"): it
    // becomes a new logbook, as a missing one would, instead of a logbook
    // without tables.
    const QFileInfo logbookFile(g.Log.path());
    if (logbookFile.isFile() && logbookFile.size() == 0 && !HasSideFiles(g.Log.path())) {
        QString error;
        if (QFile::remove(g.Log.path()) && CreateEmptyLogbook(g.Log.path(), &error))
            TraceAlways(g.Log.path() + QStringLiteral(" was empty: a new logbook was made"));
        else
            TraceAlways(g.Log.path() +
                        QStringLiteral(" was empty and could not be made a "
                                       "logbook: ") +
                        error);
    }

    stage(1, "Creating \\Logs, \\QSL, \\audio if necessary then get Help file");
    for (const char *folder : {"Logs", "QSL", "audio", "Databases", "Award"})
        QDir().mkpath(g.DataPath + QLatin1Char('/') + QLatin1String(folder));
    FoldQslFolder(g);
    // The label templates, award application forms, alarm tones, splash,
    // web page pictures and atlas pages shipped with the program; the
    // operator's own copies stay as they are.
    if (!o.programFolder.isEmpty()) {
        for (const char *folder : {"QSL", "Award", "audio", "audio/DTMF", "Bmps"})
            CopyShippedFiles(o.programFolder + QLatin1Char('/') + QLatin1String(folder),
                             g.DataPath + QLatin1Char('/') + QLatin1String(folder));
        // The Instant Web Page's pictures, beside its pages.
        for (const char *folder : {"html", "html/Images", "html/images"})
            CopyShippedFiles(o.programFolder + QLatin1Char('/') + QLatin1String(folder),
                             g.DataPath + QLatin1Char('/') + QLatin1String(folder));
        CopyShippedFiles(o.programFolder + QStringLiteral("/Maps"),
                         platform::FindPathAnyCase(g.DataPath + QStringLiteral("/Maps")),
                         {QStringLiteral("*.pdf")});
    }

    stage(2, "Check for CIA Factbook");
    const QString maps = o.programFolder + QStringLiteral("/CIA Factbook/Maps");
    g.FactbookMapsMissing = !QFileInfo::exists(maps + QStringLiteral("/us-map.jpg")) &&
                            !QFileInfo::exists(maps + QStringLiteral("/us-map.gif"));

    // The factbook rows of the shipped pictures; a file made empty by an
    // earlier start without them is filled too.
    if (!g.WorldFactsDb.isEmpty() && !HasCountryRows(g.WorldFactsDb)) {
        const QString shipped = o.shippedDatabases + QStringLiteral("/WorldFacts.db");
        if (QFileInfo::exists(shipped) &&
            QFileInfo(shipped).absoluteFilePath() != QFileInfo(g.WorldFactsDb).absoluteFilePath()) {
            QFile::remove(g.WorldFactsDb);
            if (!CopyPrivate(shipped, g.WorldFactsDb))
                TraceAlways(g.WorldFactsDb + QStringLiteral(" could not be copied"));
        }
    }

    // The two stages that follow carry on under the same text.
    stage(3, "Check for CIA Factbook");
    stage(30, "Check for CIA Factbook");

    // Databases a fresh data folder lacks: the band plan is shipped, the
    // others are made empty.
    if (!QFileInfo::exists(g.BandPlanDb)) {
        const QString shipped = o.shippedDatabases + QStringLiteral("/BandPlan.db");
        if (QFileInfo(shipped).absoluteFilePath() != QFileInfo(g.BandPlanDb).absoluteFilePath() &&
            !CopyPrivate(shipped, g.BandPlanDb))
            TraceAlways(g.BandPlanDb + QStringLiteral(" not found!"));
    }
    // The CTY country file the band plan was made of, for the CTY Entity
    // Comparator; the operator's newer one stays.
    const QString ctyDat = platform::FindPathAnyCase(databases + QStringLiteral("/cty.dat"));
    if (!QFileInfo::exists(ctyDat)) {
        const QString shipped = o.shippedDatabases + QStringLiteral("/cty.dat");
        if (QFileInfo::exists(shipped) && !CopyPrivate(shipped, ctyDat))
            TraceAlways(ctyDat + QStringLiteral(" could not be copied"));
    }
    QString error;
    // A band plan of an earlier release lacks the entity editors' columns.
    if (QFileInfo::exists(g.BandPlanDb) &&
        !data::UpgradeEntityTables(g.BandPlanDb, nullptr, &error))
        TraceAlways(QStringLiteral("Band plan entity tables not upgraded: ") + error);
    // ... and the rows of the prefixes whose zones differ from their entity's.
    if (const QString shipped = o.shippedDatabases + QStringLiteral("/BandPlan.db");
        QFileInfo::exists(g.BandPlanDb) && QFileInfo::exists(shipped) &&
        QFileInfo(shipped).absoluteFilePath() != QFileInfo(g.BandPlanDb).absoluteFilePath() &&
        !data::AddKeyRowsFromShipped(g.BandPlanDb, shipped, nullptr, &error))
        TraceAlways(QStringLiteral("Band plan prefix zones not upgraded: ") + error);
    if (!QFileInfo::exists(g.SpotListDb) && !CreateSpotList(g.SpotListDb, &error))
        TraceAlways(QStringLiteral("Spot list not created: ") + error);
    if (!QFileInfo::exists(g.AntennasDb) && !CreateAntennas(g.AntennasDb, &error))
        TraceAlways(QStringLiteral("Antenna database not created: ") + error);
    // The callsign control will not start without the LoTW user list.
    const QString lotwUsers = databases + QStringLiteral("/LoTWUsers.db");
    if (!QFileInfo::exists(platform::FindPathAnyCase(lotwUsers)) &&
        !CreateLoTWUsers(lotwUsers, &error))
        TraceAlways(QStringLiteral("LoTW user list not created: ") + error);
    const QString templatePath = databases + QStringLiteral("/VLLogTemplate.vll");
    if (!QFileInfo::exists(templatePath) && !CreateEmptyLogbook(templatePath, &error))
        TraceAlways(QStringLiteral("Logbook template not created: ") + error);

    const bool spotListUsable = Usable(g.SpotListDb, o);
    const bool bandPlanUsable = Usable(g.BandPlanDb, o);
    Usable(g.AntennasDb, o);
    // A damaged logbook is told once: here when the start goes on without
    // it, else as the reason the start ends.
    QString logbookDamage;
    const bool logbookUsable = Usable(g.Log.path(), &logbookDamage, StartCheck(o));

    stage(32, "Updating databases by adding fields if necessary");
    DatabaseFieldsResult added;
    if (spotListUsable)
        added = UpdateDatabaseFields(g.SpotListDb, logbookUsable ? g.Log.path() : QString());
    else if (logbookUsable)
        UpdateDatabaseFields(QString(), g.Log.path());

    stage(33, "Checking logbook to make sure it exists");
    if (!logbookUsable) {
        // The data folder's own logbook, whatever the letter case it was given.
        const QString fallback =
            platform::FindPathAnyCase(databases + QStringLiteral("/Logbook.db"));
        const bool missing = !QFileInfo::exists(g.Log.path());
        // The settings' logbook that is gone gives way to the fall-back for
        // good, so the next start opens it without the box again; a damaged
        // one stays named (the box comes back until it is mended), and so
        // does the settings' logbook when a start named another.
        const auto adoptFallback = [&g, missing, neverConfigured, &fallback] {
            if (missing && !neverConfigured && g.LogbookSwitch.isEmpty())
                g.Log.setChosenPath(fallback);
        };
        if (QFileInfo(fallback).absoluteFilePath() != QFileInfo(g.Log.path()).absoluteFilePath() &&
            IsLogbookFile(fallback)) {
            if (!logbookDamage.isEmpty())
                Warn(o, logbookDamage);
            Warn(o, QStringLiteral("Velorin can't find log:\n") + g.Log.path() +
                        QStringLiteral("\nReverting to 'logbook.mdb'."));
            g.Log.setPath(fallback);
            adoptFallback();
        } else if (!QFileInfo::exists(fallback)) {
            // A fresh data folder gets its logbook without an alarm.
            if (!(neverConfigured && missing))
                Warn(o, QStringLiteral("A serious logbook error has occurred.  Velorin is creating "
                                       "a new Logbook."));
            const bool made = IsLogbookFile(templatePath) ? CopyPrivate(templatePath, fallback)
                                                          : CreateEmptyLogbook(fallback, &error);
            if (!made) {
                r.ok = false;
                r.error = QStringLiteral("could not create ") + fallback;
                return r;
            }
            MakePrivate(fallback);
            g.Log.setPath(fallback);
            adoptFallback();
        } else {
            // The fall-back itself is damaged: it is never replaced silently.
            r.ok = false;
            if (logbookDamage.isEmpty())
                Usable(fallback, &logbookDamage);
            r.error = logbookDamage.isEmpty()
                          ? fallback + QStringLiteral(" cannot be used as a logbook. The file "
                                                      "has been left as it is.")
                          : logbookDamage;
            // The start ends without a box of its own: the operator learns here
            // that the log is left as it was.
            Warn(o, r.error);
            return r;
        }
    }

    // A logbook that takes no writes (a read-only file) is used as it is;
    // the operator learns here, once, that nothing can be stored in it.
    if (QString why; !DatabaseTakesWrites(g.Log.path(), &why))
        Warn(o, UnwritableDatabaseMessage(g.Log.path(), why));

    UpgradeLogbook(g.Log.path(), stage);

    stage(4, "Open BandPlan.mdb");
    // Without the band plan no band, mode or entity can be found: the start ends.
    if (!bandPlanUsable) {
        r.ok = false;
        r.error = g.BandPlanDb + QStringLiteral(" cannot be opened as the band plan");
        return r;
    }

    stage(41, "Open SpotList.mdb, then Logbook.mdb");
    if (spotListUsable)
        CompactSpotDatabase(g.DataPath, g.SpotListDb, o.warn);

    stage(42, "Checking SpotList.mdb");
    if (spotListUsable && !FillNewConditions(g.SpotListDb, added)) {
        r.ok = false;
        r.error = QStringLiteral("could not update the rules of ") + g.SpotListDb;
        return r;
    }
    // The three new rule columns are filled in one transaction above.
    stage(43, "Updating SpotList.mdb");
    stage(44, "Updating SpotList.mdb");
    stage(45, "Refreshing spots in SpotList.mdb");
    stage(5, "Getting ready to open spot list, bandplan, logbook, antennas");

    stage(6, "Query BandPlan.mdb for band edges");
    const bool ignoredSegments = SelectsAnyRow(
        g.BandPlanDb, QStringLiteral("SELECT freql, freqh FROM BandDetails WHERE ignore"));
    stage(7, "Set up BandPlan.mdb for later use");
    g.NoIgnoredSegments = !ignoredSegments;

    stage(19, "Find latest 4 contacts in logbook.mdb");
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        if (c.isOpen() && q.exec(QStringLiteral("SELECT * FROM LogList ORDER BY rowid"))) {
            QString allLogs;
            bool first = true;
            const int operatorAt = q.record().indexOf(QStringLiteral("Operator"));
            const int nameAt = q.record().indexOf(QStringLiteral("Logname"));
            const int allAt = q.record().indexOf(QStringLiteral("AllLogs"));
            const int logAt = q.record().indexOf(QStringLiteral("log_name"));
            while (q.next()) {
                if (first) {
                    first = false;
                    if (operatorAt >= 0 && !q.value(operatorAt).isNull())
                        g.MyCall = q.value(operatorAt).toString();
                    if (nameAt >= 0 && !q.value(nameAt).toString().isEmpty())
                        g.MyName = q.value(nameAt).toString();
                }
                if (allAt >= 0 && logAt >= 0 && q.value(allAt).toBool())
                    allLogs += q.value(logAt).toString() + QLatin1Char('|');
            }
            g.Log.setAllLogSelected(allLogs.isEmpty() ? QStringLiteral("Main|") : allLogs);
        }
    }
    // The voice options the windows test, as the settings left them.
    g.Voice = ParseSpeakControl(g.SpeakControl);

    stage(187, "Check log integrity, modem port, parse filters, assign rig");
    // The start traces the answer at its own stage, after its version lines.
    r.logCheckPassed = CheckLogIntegrity(g.Log.path(), g);
    return r;
}

} // namespace velorin
