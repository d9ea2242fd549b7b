#include "main/core/globals.h"
#include "main/core/widgets/exitbackup.h"
#include "main/logbook/databaseprep.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/mainwindow/commands/tests/backupkills.h"
#include "testsupport/beforefork.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

using namespace velorin;
using velorin::testing::TempFolder;

namespace {

// Runs `act` the moment a window of that title shows, once.
class WhenShown : public QObject
{
public:
    WhenShown(QString title, std::function<void()> act)
        : m_title(std::move(title)), m_act(std::move(act))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_act && event->type() == QEvent::Show)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->windowTitle() == m_title)
                std::exchange(m_act, nullptr)();
        return false;
    }

private:
    QString m_title;
    std::function<void()> m_act;
};

// A data folder with a logbook of one contact, and an exit backup bound for
// the operator's folder "exit" beside it.
struct ExitBackupHome
{
    TempFolder tmp;
    QString databases = tmp.makeFolder(QStringLiteral("Databases"));
    QString logbook = velorin::testing::LogbookWithOneContact(databases);
    QString exitFolder = tmp.makeFolder(QStringLiteral("exit"));

    std::function<void(Globals &)> exitSettings() const
    {
        return [folder = exitFolder](Globals &g) {
            g.BackupOnShutdown = true;
            g.BackupLogShutdownPrompt = 1;
            g.BackupLogShutdownPath = folder;
        };
    }

    // The exit backup, answered Yes, until it ends; "Moving file" shows once
    // the archive is whole, before the move, and `atTheMove` runs then.
    void runExitBackup(std::function<void()> atTheMove,
                       std::function<void(const QString &)> warn) const
    {
        Globals g;
        g.DataPath = tmp.path();
        g.Log.setPath(logbook);
        exitSettings()(g);
        ExitBackupUi ui;
        ui.ask = [](const QString &) { return int(QMessageBox::Yes); };
        ui.speak = [](const QString &) {};
        ui.backup.warn = std::move(warn);
        ui.backup.pauseScale = 0;
        WhenShown hook(QStringLiteral("Moving file"), std::move(atTheMove));
        qApp->installEventFilter(&hook);
        bool ended = false;
        RunExitBackup(g, nullptr, ui, [&ended](bool) { ended = true; });
        (void)QTest::qWaitFor([&ended] { return ended; }, 60000);
        qApp->removeEventFilter(&hook);
    }

    velorin::testing::NextStart nextStart()
    {
        return velorin::testing::StartAfterAKill(tmp, databases, exitSettings());
    }
};

} // namespace

// Killed (-9) once the exit backup's archive is whole and before it is moved
// into the operator's folder, the backup leaves nothing the next start keeps:
// no archive in the data folder, none in the operator's, the logbook as it
// was.
TEST(ExitBackup, KilledBeforeTheMoveTheNextStartLeavesNoArchiveBehind)
{
    ExitBackupHome home;
    velorin::testing::EmptyThreadPoolBeforeFork();
    EXPECT_EXIT(
        {
            home.runExitBackup([] { ::kill(::getpid(), SIGKILL); }, [](const QString &) {});
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    const auto archives = [&home] { return velorin::testing::ArchivesUnder(home.tmp.path()); };
    ASSERT_EQ(archives().size(), 1) << "the archive was finished before the kill";
    EXPECT_FALSE(QFileInfo::exists(home.exitFolder + QStringLiteral("/Logbook.zip")));

    const velorin::testing::NextStart next = home.nextStart();
    ASSERT_TRUE(next.prep.ok) << next.prep.error.toStdString();
    EXPECT_EQ(archives(), QStringList());
    EXPECT_EQ(next.logbook, home.logbook);
    velorin::testing::ExpectLogbookAsItWas(home.logbook);
}

// The operator's folder gone and the data folder's place for the archive
// taken by another process, once the archive is whole and before it is
// moved, and the data folder itself made read-only (which holds where the
// user is not root): the message names where the archive was kept, and it
// is still there, whole, after the next start's sweep.
TEST(ExitBackup, AnArchiveNeitherPlaceTookIsKeptWhereTheMessageSaysPastTheNextStart)
{
    ExitBackupHome home;
    const QString data = home.tmp.path();
    const QString place = home.tmp.file(QStringLiteral("Logbook.zip"));
    int blocked = -1;
    QStringList told;
    home.runExitBackup(
        [&] {
            blocked = QProcess::execute(
                QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("rm -rf '%1' && mkdir -p '%2/taken' && chmod 0500 '%3'")
                     .arg(home.exitFolder, place, data)});
        },
        [&told](const QString &text) { told << text; });
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(blocked, 0);
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    const QString lead = QStringLiteral("\n\nThe backup was kept as ");
    const qsizetype at = told[0].lastIndexOf(lead);
    ASSERT_GT(at, 0) << told[0].toStdString();
    const QString kept = told[0].mid(at + lead.size()).chopped(1);
    EXPECT_TRUE(QFileInfo(kept).isFile()) << kept.toStdString();
    EXPECT_NE(kept, place);

    const velorin::testing::NextStart next = home.nextStart();
    ASSERT_TRUE(next.prep.ok) << next.prep.error.toStdString();
    ASSERT_TRUE(QFileInfo(kept).isFile()) << "the sweep left " << kept.toStdString();
    EXPECT_EQ(velorin::testing::ArchivesUnder(data), QStringList{kept});
    velorin::testing::ExpectLogbookAsItWas(home.logbook);
}
