/*
 * Runs a table of file writers against a symbolic link planted at the path they write to. The
 * table gives a name, a path below the documents folder and a function that prepares what the
 * writer needs, calls it and reduces its answer to a `LinkWriterOutcome`. The test at the end
 * plants the link first, then calls the function and looks at the outcome, the link and its
 * target. A new writer joins the check by one more table entry.
 */
#include "main/core/filecopy.h"
#include "main/core/globals.h"
#include "main/core/inifile.h"
#include "main/core/namedlayouts.h"
#include "main/core/runmarker.h"
#include "main/core/zipbackup.h"
#include "platform/dataprotection.h"

#include "testsupport/plantedlink.h"
#include "testsupport/tempfolder.h"

#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::PlantedLink;
using velorin::testing::TempFolder;

namespace {

// What a writer answered when it met the link.
struct LinkWriterOutcome
{
    // What counts as written is decided by the table entry; the test expects false for the whole
    // table.
    bool wrote = false;
    QString message; // what the operator or the trace is told
};

struct LinkWriterCase
{
    // Goes into the trace of a failing round, together with the kind of target.
    const char *name;
    const char *file; // inside the documents folder
    // Runs the writer with the link at `file`; `docs` is the documents folder.
    std::function<LinkWriterOutcome(const TempFolder &docs, const QString &file)> write;
    // Entries that return an empty message set this to false, otherwise the text check in the test
    // would fail for them.
    bool tells = true; // the writer has a message to give
};

// The inner block ends the lives of `db` and `q` before `removeDatabase`, because Qt warns that a
// connection is still in use while such objects exist. A failed ASSERT leaves this helper alone,
// and the calling entry carries on.
void makeLinkTestDatabase(const QString &path)
{
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("link-test-db"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (x)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("link-test-db"));
}

// Relative to the documents folder, like the `file` paths of the table.
const QString kLinkData = QStringLiteral("Quorvane/Velorin");

std::vector<LinkWriterCase> linkWriterCases()
{
    return {
        {"the logbook's backup archive", "Quorvane/Velorin/Backup/Logbook.zip",
         [](const TempFolder &docs, const QString &file) {
             // The source is a real SQLite file, so a refusal can be put down to the link and not
             // to a missing or broken logbook.
             const QString databases = docs.makeFolder(kLinkData + QStringLiteral("/Databases"));
             makeLinkTestDatabase(databases + QStringLiteral("/Logbook.db"));
             const BackupResult r = WriteBackupArchive(
                 file, databases, BackupItems(QStringLiteral("Logbook.db"), true));
             return LinkWriterOutcome{r.ok(), BackupFailureMessage(r, file, databases)};
         }},
        {"a backup moved into the operator's folder", "backups/Logbook.zip",
         [](const TempFolder &docs, const QString &file) {
             docs.writeFile(kLinkData + QStringLiteral("/Logbook.zip"), "new archive");
             const ArchivePlacement p =
                 PlaceArchive(docs.file(kLinkData + QStringLiteral("/Logbook.zip")), file);
             // A move that fails must not cost the operator the new archive. If the source has
             // gone, the outcome counts as written even when `p` reports an error, and the test
             // fails.
             const bool kept =
                 QFileInfo::exists(docs.file(kLinkData + QStringLiteral("/Logbook.zip")));
             return LinkWriterOutcome{p.ok() || !kept, p.error};
         }},
        {"a whole file written in place", "Quorvane/Velorin/Settings/Notes.txt",
         [](const TempFolder &, const QString &file) {
             return LinkWriterOutcome{WriteWholeFile(file, "notes"), {}};
         },
         false},
        {"the settings' key file", ".config/Quorvane/Velorin.key",
         [](const TempFolder &, const QString &file) {
             // With the key file as the backend, `protect` depends on the file at the link; an
             // empty result means that nothing was encrypted.
             const platform::DataProtection protection(
                 file, QStringLiteral("Velorin"), platform::DataProtection::Backend::KeyFileOnly);
             return LinkWriterOutcome{
                 protection.protect(QStringLiteral("QRZPassword"), QStringLiteral("secret"))
                     .has_value(),
                 {}};
         },
         false},
        {"the run marker", "Quorvane/Velorin/Logs/running.txt",
         [](const TempFolder &, const QString &file) {
             RunMarker marker(file);
             // The answer about the last run fills `wrote` here, so with a link in place the
             // marker must not claim a clean end. Whether the target was touched is checked
             // separately by the test.
             return LinkWriterOutcome{marker.lastRunEndedCleanly(), {}};
         },
         false},
        {"an INI file of the data folder", "Quorvane/Velorin/Settings/Layout.ini",
         [](const TempFolder &, const QString &file) {
             return LinkWriterOutcome{WriteIniString(QStringLiteral("Main"), QStringLiteral("Key"),
                                                     QStringLiteral("value"), file),
                                      {}};
         },
         false},
        {"the named layouts", "Quorvane/Velorin/Settings/Layouts.json",
         [](const TempFolder &, const QString &file) {
             NamedLayoutStore store(file);
             QString error;
             const bool stored = store.store(QStringLiteral("Contest"), QJsonObject{}, &error);
             return LinkWriterOutcome{stored, error};
         }},
    };
}

} // namespace

// A link planted where the program writes is refused, whether it points at
// someone's file or at a name where none is yet: the target keeps its bytes
// and mode (or stays absent), and the writer says why it wrote nothing.
TEST(PrivateWriters, ALinkInPlaceOfTheirFileIsRefusedAndItsTargetUntouched)
{
    for (const LinkWriterCase &c : linkWriterCases()) {
        for (const bool victimExists : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (victimExists ? ", to a file" : ", dangling"));
            // A new folder for each round, so neither a target nor a source file from the round
            // before can influence the result.
            TempFolder docs;
            const PlantedLink link(docs.file(QString::fromLatin1(c.file)),
                                   docs.file(QStringLiteral("elsewhere/victim")), victimExists);
            ASSERT_TRUE(link.planted());
            const LinkWriterOutcome outcome = c.write(docs, link.link());
            EXPECT_FALSE(outcome.wrote);
            EXPECT_TRUE(link.victimUntouched());
            EXPECT_TRUE(QFileInfo(link.link()).isSymLink()) << "the link is left for the operator";
            if (c.tells)
                EXPECT_TRUE(outcome.message.contains(QStringLiteral("is a symbolic link")))
                    << outcome.message.toStdString();
        }
    }
}
