#pragma once

#include "main/core/dbconnection.h"
#include "main/core/globals.h"
#include "main/logbook/databaseprep.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace velorin::testing {

// Every ZIP archive under a folder, hidden ones and those in work folders
// included: what a killed backup may have left.
inline QStringList ArchivesUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// The logbook a killed backup copies: one contact, K1A, in Databases.
inline QString LogbookWithOneContact(const QString &databases)
{
    const QString logbook = databases + QStringLiteral("/Logbook.db");
    EXPECT_TRUE(CreateEmptyLogbook(logbook));
    EXPECT_TRUE(Exec(
        logbook, {QStringLiteral("INSERT INTO MainLog (log_name, call) VALUES ('Main', 'K1A')")}));
    return logbook;
}

// The logbook after the next start: sound, its contact there.
inline void ExpectLogbookAsItWas(const QString &logbook)
{
    EXPECT_EQ(CheckDatabaseFile(logbook), DatabaseFileState::Valid);
    EXPECT_EQ(Scalar(logbook, QStringLiteral("SELECT call FROM MainLog")).toString(),
              QStringLiteral("K1A"));
}

// The start after a kill, over the data folder of `tmp` whose databases
// stand in `databases`; `settings` names the backup folders as the killed
// run had them.
struct NextStart
{
    DatabasePrepResult prep;
    QString logbook; // the logbook it opened
};
inline NextStart StartAfterAKill(TempFolder &tmp, const QString &databases,
                                 const std::function<void(Globals &)> &settings)
{
    Globals next;
    next.DataPath = tmp.path();
    next.BandPlanDb = databases + QStringLiteral("/BandPlan.db");
    next.SpotListDb = databases + QStringLiteral("/SpotList.db");
    next.AntennasDb = databases + QStringLiteral("/Antennas.db");
    next.Log.setLogName(QStringLiteral("Main"));
    settings(next);
    const QString shipped = tmp.makeFolder(QStringLiteral("program/Databases"));
    EXPECT_TRUE(WriteBandPlanStandIn(shipped + QStringLiteral("/BandPlan.db")));
    DatabasePrepOptions o;
    o.shippedDatabases = shipped;
    o.programFolder = tmp.file(QStringLiteral("program"));
    const DatabasePrepResult r = PrepareDatabases(next, o);
    return {r, next.Log.path()};
}

} // namespace velorin::testing
