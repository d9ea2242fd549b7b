/*
 * Checks that a path is matched to what is on disk whatever its case, part by part.
 */
#include "platform/filecase.h"
#include "testsupport/tempfolder.h"

#include <gtest/gtest.h>

using velorin::platform::FindPathAnyCase;
using velorin::testing::TempFolder;

TEST(FindPathAnyCase, FindsExistingFileWhateverItsCase)
{
    TempFolder tmp;
    tmp.writeFile(QStringLiteral("databases/bandplan.db"), "x");
    EXPECT_EQ(FindPathAnyCase(tmp.file(QStringLiteral("Databases/BandPlan.db"))),
              tmp.file(QStringLiteral("databases/bandplan.db")));
}

TEST(FindPathAnyCase, KeepsGivenSpellingForMissingParts)
{
    TempFolder tmp;
    tmp.makeFolder(QStringLiteral("databases"));
    // The folder exists and takes its spelling from the disk; the file does not, so "SpotList.db"
    // stays as given. Below, neither part exists and nothing changes.
    EXPECT_EQ(FindPathAnyCase(tmp.file(QStringLiteral("Databases/SpotList.db"))),
              tmp.file(QStringLiteral("databases/SpotList.db")));
    EXPECT_EQ(FindPathAnyCase(tmp.file(QStringLiteral("Nothing/Here.db"))),
              tmp.file(QStringLiteral("Nothing/Here.db")));
}
