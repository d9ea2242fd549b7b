#include "main/logbook/logbookschema.h"
#include "main/logbook/repairmarks.h"
#include "testsupport/tempfolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TempFolder;

// The mark lives in the logbook: a copy under another name and folder keeps
// it, another repair's name and another logbook do not share it, and a
// logbook of an earlier release (no marks at all) reads as not mended.
TEST(RepairMarks, TheMarkTravelsWithTheLogbook)
{
    TempFolder home;
    const QString logbook = home.file(QStringLiteral("Logbook.db"));
    const QString other = home.file(QStringLiteral("Other.db"));
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    ASSERT_TRUE(CreateEmptyLogbook(other));
    const QString zones = QStringLiteral("PrefixZonesRepaired");
    EXPECT_FALSE(LogbookRepairDone(logbook, zones));

    QString error;
    ASSERT_TRUE(MarkLogbookRepairDone(logbook, zones, &error)) << error.toStdString();
    // Marking again keeps one mark.
    ASSERT_TRUE(MarkLogbookRepairDone(logbook, zones, &error)) << error.toStdString();
    EXPECT_TRUE(LogbookRepairDone(logbook, zones));
    EXPECT_FALSE(LogbookRepairDone(logbook, QStringLiteral("EntityDatesRepaired")));
    EXPECT_FALSE(LogbookRepairDone(other, zones));

    const QString moved =
        home.makeFolder(QStringLiteral("copied/Databases")) + QStringLiteral("/Renamed.db");
    ASSERT_TRUE(QFile::copy(logbook, moved));
    EXPECT_TRUE(LogbookRepairDone(moved, zones));
    EXPECT_FALSE(LogbookRepairDone(home.file(QStringLiteral("missing.db")), zones));
    EXPECT_FALSE(MarkLogbookRepairDone(home.file(QStringLiteral("missing.db")), zones, &error));
}
