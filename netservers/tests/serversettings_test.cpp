/*
 * Exercises server settings and folder resolution against real files in temporary folders. The
 * settings tests put a file or link on disk, act through ServerSettings, then inspect the disk
 * separately for raw bytes, permission bits or the link itself, so a correct return value alone is
 * not enough to pass. The folder test resolves the same documents path twice, with a folder
 * created in between, and expects equal results.
 */
#include "netservers/common/serverfolders.h"
#include "netservers/common/serversettings.h"
#include "testsupport/plantedlink.h"
#include "testsupport/tempfolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace velorin::netservers;
using velorin::testing::PlantedLink;
using velorin::testing::TempFolder;

namespace {

// The mask drops the file type bits and keeps permissions plus setuid, setgid and sticky: a
// regular file's 0100644 becomes 0644. A failed stat gives 0, which cannot equal the 0600 expected
// below, so a missing file fails the check.
mode_t ServerIniMode(const QString &path)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

const char *const kServerInis[] = {"Dunmere.ini", "Nimbrel.ini"};

} // namespace

TEST(ServerSettings, ClearPasswordIsReplacedByItsProtectedForm)
{
    TempFolder temp;
    temp.writeFile(QStringLiteral("Dunmere.ini"),
                   "[Settings]\nLiveFtpHost=ftp.example.org\nLiveFtpPassword=hunter2\n");
    const ServerSettings settings(temp.file(QStringLiteral("Dunmere.ini")));
    EXPECT_EQ(settings.value(QStringLiteral("LiveFtpHost")), QStringLiteral("ftp.example.org"));
    EXPECT_EQ(settings.secret(QStringLiteral("LiveFtpPassword")), QStringLiteral("hunter2"));
    EXPECT_FALSE(temp.readFile(QStringLiteral("Dunmere.ini")).contains("hunter2"));
    // Repeated after the clear text has gone from disk, since replacing it must not change what
    // callers get back.
    EXPECT_EQ(settings.secret(QStringLiteral("LiveFtpPassword")), QStringLiteral("hunter2"));
    // QString() compares equal to any empty string, so this does not tell a null result from an
    // empty one.
    EXPECT_EQ(settings.secret(QStringLiteral("Missing")), QString());
}

// A link planted as a server's settings file, to someone else's file or to
// a name not yet there, is neither read nor written through.
TEST(ServerSettings, APlantedLinkIsNeitherReadNorWrittenThrough)
{
    for (const char *name : kServerInis) {
        for (const bool victimExists : {true, false}) {
            SCOPED_TRACE(std::string(name) + (victimExists ? " to a file" : " dangling"));
            TempFolder temp;
            const QString ini = temp.file(QString::fromLatin1(name));
            const PlantedLink link(ini, temp.file(QStringLiteral("elsewhere/victim")),
                                   victimExists);
            // Without a link in place the checks below would prove nothing, so this run stops
            // here.
            ASSERT_TRUE(link.planted());
            const ServerSettings settings(ini);
            EXPECT_FALSE(
                settings.setSecret(QStringLiteral("LiveFtpPassword"), QStringLiteral("hunter2")));
            EXPECT_EQ(settings.value(QStringLiteral("LiveFtpHost"), QStringLiteral("none")),
                      QStringLiteral("none"));
            EXPECT_TRUE(link.victimUntouched());
            // Replacing the link with a regular file would also spare the victim, but that is not
            // accepted either.
            EXPECT_TRUE(QFileInfo(ini).isSymLink());
        }
    }
}

// What a server writes is the user's alone: a file an earlier version left
// readable to others becomes so, and a new one is made so whatever the umask.
TEST(ServerSettings, TheWrittenFileIsTheUsersAlone)
{
    // The umask belongs to the whole process, hence the restore at the end. Under 022 a file
    // created with 0666 ends up 0644, so 0600 cannot come from the umask alone.
    const mode_t before = ::umask(022);
    for (const char *name : kServerInis) {
        SCOPED_TRACE(name);
        TempFolder temp;
        const QString ini = temp.file(QString::fromLatin1(name));
        temp.writeFile(QString::fromLatin1(name),
                       "[Settings]\nLiveFtpHost=ftp.example.org\nLiveFtpPassword=hunter2\n");
        ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0644), 0);
        // The temporary object is destroyed at the end of this statement, before the file's bytes
        // and mode are examined.
        EXPECT_EQ(ServerSettings(ini).secret(QStringLiteral("LiveFtpPassword")),
                  QStringLiteral("hunter2"));
        EXPECT_FALSE(temp.readFile(QString::fromLatin1(name)).contains("hunter2"));
        EXPECT_EQ(ServerIniMode(ini), mode_t(0600));

        const QString fresh = temp.file(QStringLiteral("new/") + QString::fromLatin1(name));
        EXPECT_TRUE(ServerSettings(fresh).setSecret(QStringLiteral("LiveFtpPassword"),
                                                    QStringLiteral("hunter2")));
        EXPECT_EQ(ServerIniMode(fresh), mode_t(0600));
        // A new object does the reading, so the secret has to survive beyond the one that stored
        // it.
        EXPECT_EQ(ServerSettings(fresh).secret(QStringLiteral("LiveFtpPassword")),
                  QStringLiteral("hunter2"));
    }
    ::umask(before);
}

TEST(ServerFolders, DataAndLogFolders)
{
    TempFolder temp;
    const QString documents = temp.makeFolder(QStringLiteral("Documents"));
    // Before and after the program's first start: never the program's place.
    auto folders = ResolveServerFolders(documents);
    EXPECT_EQ(folders.dataFolder, documents + QStringLiteral("/Quorvane/Velorin"));
    EXPECT_EQ(folders.logFolder, documents + QStringLiteral("/Quorvane/Velorin/Logs"));
    // Creating this folder between the two calls must not move either result.
    temp.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
    folders = ResolveServerFolders(documents);
    EXPECT_EQ(folders.dataFolder, documents + QStringLiteral("/Quorvane/Velorin"));
    EXPECT_EQ(folders.logFolder, documents + QStringLiteral("/Quorvane/Velorin/Logs"));
}
