#include "testsupport/mappedlibraries.h"
#include "testsupport/privatebus.h"
#include "testsupport/tempfolder.h"
#include "testsupport/virtualdisplay.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using velorin::testing::PrivateBus;
using velorin::testing::TempFolder;
using velorin::testing::VirtualDisplay;

namespace {

// Every file and folder below `root` with its size and time of change.
QMap<QString, QString> Snapshot(const QString &root)
{
    QMap<QString, QString> seen;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        seen.insert(QDir(root).relativeFilePath(info.filePath()),
                    QString::number(info.size()) + QLatin1Char(' ') +
                        info.lastModified().toString(Qt::ISODateWithMs));
    }
    return seen;
}

void MakeReadOnly(const QString &root)
{
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList all{root};
    while (it.hasNext())
        all << it.next();
    for (const QString &path : all) {
        QFileDevice::Permissions p =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (QFileInfo(path).isDir() || QFileInfo(path).isExecutable())
            p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        QFile::setPermissions(path, p);
    }
}

// The program's surroundings: an empty home of its own on a private bus.
QProcessEnvironment ProgramEnvironment(const QString &home, const QString &busAddress)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_DOCUMENTS_DIR", "VELORIN_SERVER_FOLDER"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

// Waits until the start has laid out the data folder, created the logbook
// and started the servers, which write their traces into its Logs.
bool StartFinished(const QString &data)
{
    const QStringList written{QStringLiteral("Databases/Logbook.db"),
                              QStringLiteral("Logs/vllog.txt"), QStringLiteral("Logs/riglog.txt"),
                              QStringLiteral("Logs/weblog.txt"), QStringLiteral("Logs/tnclog.txt")};
    return QTest::qWaitFor(
        [&] {
            for (const QString &file : written)
                if (!QFileInfo::exists(data + QLatin1Char('/') + file))
                    return false;
            return true;
        },
        120000);
}

// The servers the program starts leave its session (they are detached), so
// the test ends every process of its own home: a server left behind keeps
// the test runner's output open.
void EndProcessesOfHome(const QString &home)
{
    const QByteArray mark = "HOME=" + home.toLocal8Bit();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        bool number = false;
        const pid_t id = pid_t(pid.toInt(&number));
        if (!number || id == ::getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(mark))
            ::kill(id, SIGKILL);
    }
}

void End(QProcess &velorin, const QString &home)
{
    velorin.terminate();
    if (!velorin.waitForFinished(10000)) {
        velorin.kill();
        velorin.waitForFinished();
    }
    EndProcessesOfHome(home);
}

} // namespace

// Started from a read-only program folder with an empty home, the program
// lays out its data folder in the documents folder and writes nothing into
// its own folder, the working folder, or anywhere else in the home.
TEST(ProgramFolder, AFirstStartWritesOnlyTheDataAndSettingsFolders)
{
    TempFolder root;
    const QString program = root.makeFolder(QStringLiteral("program"));
    const QString home = root.makeFolder(QStringLiteral("home"));
    const QString work = root.makeFolder(QStringLiteral("work"));
    const QString binary = program + QStringLiteral("/velorin");
    // A copy: a symbolic link would name the build tree as the program's folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIN_PROGRAM), binary));
    const QString shipped = root.makeFolder(QStringLiteral("program/Databases"));
    for (const QFileInfo &db : QDir(QStringLiteral(SHIPPED_DATABASES)).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(db.filePath(), shipped + QLatin1Char('/') + db.fileName()));
    MakeReadOnly(program);
    const QMap<QString, QString> before = Snapshot(program);

    PrivateBus bus;
    ASSERT_TRUE(bus.up());
    const QProcessEnvironment env = ProgramEnvironment(home, bus.address());
    QProcess velorin;
    velorin.setProcessEnvironment(env);
    velorin.setWorkingDirectory(work);
    velorin.setProcessChannelMode(QProcess::ForwardedChannels);
    velorin.start(binary, {QStringLiteral("nosplash"), QStringLiteral("noexpress")});
    ASSERT_TRUE(velorin.waitForStarted());

    const QString data = home + QStringLiteral("/Documents/Quorvane/Velorin");
    const bool started = StartFinished(data);
    End(velorin, home);
    bus.end();
    ASSERT_TRUE(started) << Snapshot(home).keys().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(Snapshot(program), before) << "the program's folder is never written";
    EXPECT_TRUE(Snapshot(work).isEmpty()) << "nor the working folder";
    for (const QString &name : {QStringLiteral("Databases"), QStringLiteral("Logs")})
        EXPECT_TRUE(QFileInfo(data + QLatin1Char('/') + name).isDir()) << name.toStdString();
    QStringList elsewhere;
    for (const QString &path : Snapshot(home).keys()) {
        const bool allowed =
            path.startsWith(QLatin1String("Documents/Quorvane/Velorin")) ||
            path == QLatin1String("Documents") || path == QLatin1String("Documents/Quorvane") ||
            path == QLatin1String(".config") || path.startsWith(QLatin1String(".config/"));
        if (!allowed)
            elsewhere << path;
    }
    EXPECT_TRUE(elsewhere.isEmpty()) << elsewhere.join(QLatin1Char('\n')).toStdString();
}

// A start on a real display maps neither the web engine nor GL (with no GPU
// driver that is Mesa's software renderer, some 50 MB): both come with the
// first web window.
TEST(ProgramFolder, AStartMapsNoWebEngineNorGl)
{
    VirtualDisplay display;
    if (!display.start())
        GTEST_SKIP() << "no Xvfb";
    TempFolder root;
    const QString home = root.makeFolder(QStringLiteral("home"));
    PrivateBus bus;
    ASSERT_TRUE(bus.up());
    QProcessEnvironment env = ProgramEnvironment(home, bus.address());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.display());
    QProcess velorin;
    velorin.setProcessEnvironment(env);
    velorin.setProcessChannelMode(QProcess::ForwardedChannels);
    velorin.start(QStringLiteral(VELORIN_PROGRAM),
                  {QStringLiteral("nosplash"), QStringLiteral("noexpress")});
    ASSERT_TRUE(velorin.waitForStarted());
    const QString pid = QString::number(velorin.processId());

    const bool started = StartFinished(home + QStringLiteral("/Documents/Quorvane/Velorin"));
    // Libraries the first activation would map: it leaves no mark outside to fence it.
    QTest::qWait(1500);
    const QStringList mapped = velorin::testing::MappedLibraries(pid);
    End(velorin, home);
    bus.end();
    ASSERT_TRUE(started);
    ASSERT_FALSE(mapped.filter(QStringLiteral("libQt6Widgets")).isEmpty()) << "the maps were read";
    EXPECT_TRUE(velorin::testing::WebEngineAndGlLibraries(mapped).isEmpty())
        << velorin::testing::WebEngineAndGlLibraries(mapped).join(QLatin1Char(' ')).toStdString();
}
