#include "netservers/common/serverfolders.h"
#include "netservers/common/serversettings.h"
#include "testsupport/tempfolder.h"

#include <gtest/gtest.h>

using namespace velorin::netservers;
using velorin::testing::TempFolder;

TEST(ServerSettings, ClearPasswordIsReplacedByItsProtectedForm)
{
    TempFolder temp;
    temp.writeFile(QStringLiteral("Dunmere.ini"),
                   "[Settings]\nLiveFtpHost=ftp.example.org\nLiveFtpPassword=hunter2\n");
    const ServerSettings settings(temp.file(QStringLiteral("Dunmere.ini")));
    EXPECT_EQ(settings.value(QStringLiteral("LiveFtpHost")), QStringLiteral("ftp.example.org"));
    EXPECT_EQ(settings.secret(QStringLiteral("LiveFtpPassword")), QStringLiteral("hunter2"));
    EXPECT_FALSE(temp.readFile(QStringLiteral("Dunmere.ini")).contains("hunter2"));
    EXPECT_EQ(settings.secret(QStringLiteral("LiveFtpPassword")), QStringLiteral("hunter2"));
    EXPECT_EQ(settings.secret(QStringLiteral("Missing")), QString());
}

TEST(ServerFolders, DataAndLogFolders)
{
    TempFolder temp;
    const QString documents = temp.makeFolder(QStringLiteral("Documents"));
    // Before and after the program's first start: never the program's place.
    auto folders = ResolveServerFolders(documents);
    EXPECT_EQ(folders.dataFolder, documents + QStringLiteral("/Quorvane/Velorin"));
    EXPECT_EQ(folders.logFolder, documents + QStringLiteral("/Quorvane/Velorin/Logs"));
    temp.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
    folders = ResolveServerFolders(documents);
    EXPECT_EQ(folders.dataFolder, documents + QStringLiteral("/Quorvane/Velorin"));
    EXPECT_EQ(folders.logFolder, documents + QStringLiteral("/Quorvane/Velorin/Logs"));
}
