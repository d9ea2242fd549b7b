/*
 * Burns a staging folder to a disc by running xorriso as a child process. Initialise finds the
 * program and sets the staging folder, setRecorder names the device, and Burn then starts the
 * process and returns while it runs. Its output gathers in m_output, from which the failure text
 * is taken when it ends.
 */
#include "main/logbook/export/backup/cdburner.h"

#include "main/core/tracelog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velorin {

// A test of the prefix alone: "/dev/sr0" and "stdio:/tmp/disc.iso" match, "/media/cdrom" does not.
// Whether the device exists is not checked.
bool IsDiscWriter(const QString &folder)
{
    return folder.startsWith(QLatin1String("/dev/")) || folder.startsWith(QLatin1String("stdio:"));
}

cSimpleCDBurner::cSimpleCDBurner(QObject *parent) : QObject(parent) {}

cSimpleCDBurner::~cSimpleCDBurner()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // The connected lambdas use m_process and m_output, which are about to go, so they are cut
        // off first.
        m_process->disconnect(this);
        // A burn in progress is left to finish: a disc cut short is lost.
        m_process->setParent(nullptr);
        // QProcess's destructor kills a running child. Releasing the pointer avoids that, and
        // deleteLater frees the object once the burn has ended.
        QObject::connect(m_process.get(), &QProcess::finished, m_process.get(),
                         &QObject::deleteLater);
        (void)m_process.release();
    }
}

bool cSimpleCDBurner::Initialise(const QString &stagingFolder, const QString &program,
                                 BurnerError *error)
{
    m_program =
        program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("xorriso")) : program;
    if (m_program.isEmpty() || !QFileInfo(m_program).isExecutable()) {
        // Left empty so that a later Burn refuses to start.
        m_program.clear();
        if (error)
            *error = {47601,
                      QCoreApplication::applicationName() + QStringLiteral(".cSimpleCDBurner"),
                      QStringLiteral("Failed to instantiate CDBurn implementation")};
        return false;
    }
    m_staging = stagingFolder;
    QDir().mkpath(m_staging);
    return true;
}

// An empty program or device is reported through `finished` before Burn returns; other results
// come later from the process's signals.
void cSimpleCDBurner::Burn(std::function<void(const QString &failure)> finished)
{
    if (m_program.isEmpty()) {
        finished(QStringLiteral("Failed to instantiate CDBurn implementation"));
        return;
    }
    if (m_device.isEmpty()) {
        finished(QStringLiteral("No disc writer was named."));
        return;
    }
    m_output.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_process.get(), &QProcess::readyRead, this,
            [this] { m_output += QString::fromLocal8Bit(m_process->readAll()); });
    // QProcess emits no `finished` signal when the start fails, so that case is told here. A crash
    // raises both signals and is left to the handler below, or it would be reported twice.
    connect(m_process.get(), &QProcess::errorOccurred, this,
            [this, finished](QProcess::ProcessError e) {
                if (e == QProcess::FailedToStart)
                    finished(m_process->errorString());
            });
    connect(m_process.get(), &QProcess::finished, this,
            [this, finished](int code, QProcess::ExitStatus status) {
                // Picks up output that arrived after the last readyRead, which may hold the lines
                // that explain a failure.
                m_output += QString::fromLocal8Bit(m_process->readAll());
                DebugTrace(QStringLiteral("xorriso: ") + m_output.right(2000));
                if (status == QProcess::NormalExit && code == 0) {
                    finished(QString());
                    return;
                }
                // xorriso's own FAILURE/SORRY lines say what went wrong.
                QStringList reasons;
                for (const QString &l : m_output.split(QLatin1Char('\n')))
                    if (l.contains(QLatin1String("FAILURE")) || l.contains(QLatin1String("SORRY")))
                        reasons << l.trimmed();
                // With no such lines, exit code 5 gives "xorriso ended with code 5".
                finished(reasons.isEmpty()
                             ? QStringLiteral("xorriso ended with code ") + QString::number(code)
                             : reasons.join(QLatin1Char('\n')));
            });
    // -dev keeps earlier sessions; the staging folder's files replace theirs.
    m_process->start(m_program, {QStringLiteral("-abort_on"), QStringLiteral("FAILURE"),
                                 QStringLiteral("-dev"), m_device, QStringLiteral("-map"),
                                 m_staging, QStringLiteral("/"), QStringLiteral("-commit")});
}

} // namespace velorin
