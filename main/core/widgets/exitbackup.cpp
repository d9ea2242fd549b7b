#include "main/core/widgets/exitbackup.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/zipbackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTimer>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace velorin {

namespace {

const QString kTitle = QStringLiteral("Velorin");

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The archive copied into place where a rename cannot reach (another file
// system); the copy replaces the target only when complete.
QString CopyInto(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return in.errorString();
        if (out.write(chunk) != chunk.size())
            return out.errorString();
    }
    if (!out.commit())
        return out.errorString();
    QFile::remove(from);
    return {};
}

// The move into the operator's folder and what it tells, with the
// "Moving file" progress while it runs when the operator was asked.
class ArchiveMoveJob : public QObject
{
public:
    ArchiveMoveJob(QWidget *parent, QString from, QString to, bool withProgress, ExitBackupUi ui,
                   std::function<void(bool)> done)
        : m_parent(parent), m_from(std::move(from)), m_to(std::move(to)),
          m_withProgress(withProgress), m_ui(std::move(ui)), m_done(std::move(done))
    {}

    void start()
    {
        if (!m_withProgress)
            return move();
        m_progress = new QProgressDialog(m_parent);
        m_progress->setObjectName(QStringLiteral("Progress1"));
        m_progress->setWindowTitle(QStringLiteral("Moving file"));
        m_progress->setLabelText(QStringLiteral("Moving compressed databases"));
        m_progress->setCancelButton(nullptr);
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setRange(0, 1);
        m_progress->setMinimumDuration(0);
        m_progress->setValue(0);
        m_progress->show();
        after(2, [this] { move(); });
    }

private:
    void after(int seconds, std::function<void()> next)
    {
        QTimer::singleShot(int(std::lround(seconds * 1000 * m_ui.backup.pauseScale)), this,
                           std::move(next));
    }

    void move()
    {
        const ArchiveMoveResult result = MoveBackupArchive(m_from, m_to);
        m_messages = ArchiveMoveMessages(result, m_to);
        DebugTrace(m_messages.isEmpty() ? QStringLiteral("Exit backup moved to ") + m_to
                                        : m_messages.join(QLatin1Char(' ')));
        if (!m_progress)
            return tell();
        m_progress->setValue(1);
        after(2, [this] {
            delete m_progress;
            m_progress = nullptr;
            tell();
        });
    }

    // One message at a time, each waiting for its OK without holding the
    // event loop; the closing goes on after the last.
    void tell()
    {
        if (m_messages.isEmpty()) {
            if (m_done)
                m_done(true);
            deleteLater();
            return;
        }
        const QString text = m_messages.takeFirst();
        if (m_ui.backup.warn) {
            m_ui.backup.warn(text);
            return tell();
        }
        auto *box =
            new QMessageBox(QMessageBox::Information, kTitle, text, QMessageBox::Ok, m_parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QMessageBox::finished, this, [this] { tell(); });
        box->open();
    }

    QPointer<QWidget> m_parent;
    QString m_from, m_to;
    bool m_withProgress;
    ExitBackupUi m_ui;
    std::function<void(bool)> m_done;
    QStringList m_messages;
    QProgressDialog *m_progress = nullptr;
};

} // namespace

ExitBackupPlan PlanExitBackup(const Globals &g)
{
    ExitBackupPlan plan;
    plan.due = g.BackupOnShutdown && (!g.BackupWhenChanges || g.LogChanged);
    plan.ask = g.BackupLogShutdownPrompt == 1;
    const QString name = BackupArchiveName(g.LogbookPath);
    const QString folder = g.BackupLogShutdownPath.trimmed();
    if (folder.isEmpty()) {
        plan.archivePath = QDir(ProgramBackupFolder(g.DataPath)).filePath(name);
    } else if (folder.size() >= 4) {
        plan.archivePath = QDir(g.DataPath).filePath(name);
        plan.movedTo = QDir(folder).filePath(name);
        // The data folder itself: the archive is already where it goes.
        if (QDir::cleanPath(QFileInfo(plan.movedTo).absoluteFilePath()) ==
            QDir::cleanPath(QFileInfo(plan.archivePath).absoluteFilePath()))
            plan.movedTo.clear();
    } else {
        plan.archivePath = QDir(folder).filePath(name);
    }
    plan.question =
        QStringLiteral("Back up logbook and support databases to ") +
        QDir::toNativeSeparators(plan.movedTo.isEmpty() ? plan.archivePath : plan.movedTo);
    return plan;
}

ArchiveMoveResult MoveBackupArchive(const QString &from, const QString &to)
{
    ArchiveMoveResult result;
    const QByteArray target = QFile::encodeName(to);
    // The older archive is set aside, not deleted, until the new one is in.
    QString aside;
    const QFileInfo older(to);
    if (older.isDir()) {
        result.deleteError = QStringLiteral("It is a folder.");
    } else if (older.exists() || older.isSymLink()) {
        aside = to + QStringLiteral(".old");
        QFile::remove(aside);
        if (std::rename(target.constData(), QFile::encodeName(aside).constData()) != 0) {
            result.deleteError = ErrnoText(errno);
            aside.clear();
        }
    }
    if (std::rename(QFile::encodeName(from).constData(), target.constData()) != 0) {
        const int error = errno;
        result.moveError = error == EXDEV && !older.isDir() ? CopyInto(from, to) : ErrnoText(error);
    }
    if (!aside.isEmpty()) {
        if (result.moveError.isEmpty())
            QFile::remove(aside);
        else
            std::rename(QFile::encodeName(aside).constData(), target.constData());
    }
    return result;
}

QStringList ArchiveMoveMessages(const ArchiveMoveResult &result, const QString &to)
{
    const QString where = QDir::toNativeSeparators(to) + QStringLiteral("\n\n");
    QStringList messages;
    if (!result.deleteError.isEmpty())
        messages << QStringLiteral("Error deleting original backup file: ") + where +
                        result.deleteError;
    if (!result.moveError.isEmpty())
        messages << QStringLiteral("Error moving backup file to: ") + where + result.moveError;
    return messages;
}

void RunExitBackup(Globals &g, QWidget *parent, const ExitBackupUi &ui,
                   std::function<void(bool goOn)> done)
{
    const ExitBackupPlan plan = PlanExitBackup(g);
    if (!plan.due)
        return done(true);
    if (g.BackupInProgress) {
        const QString message =
            QStringLiteral("A backup is still running: the exit backup was not made.");
        DebugTrace(message);
        if (ui.backup.warn)
            ui.backup.warn(message);
        else
            QMessageBox::warning(parent, kTitle, message);
        return done(true);
    }
    MakeIfProgramBackupFolder(
        g.DataPath,
        QFileInfo(plan.movedTo.isEmpty() ? plan.archivePath : plan.movedTo).absolutePath());
    if (plan.ask) {
        if (ui.speak)
            ui.speak(plan.question);
        const int answer =
            ui.ask
                ? ui.ask(plan.question)
                : QMessageBox::question(parent, kTitle, plan.question,
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return done(false);
        if (answer != QMessageBox::Yes)
            return done(true);
    }
    DebugTrace(QStringLiteral("Exit backup to ") + plan.archivePath);
    BackupSettings settings = BackupSettingsOf(g);
    settings.askToUpload = false; // no upload offer from a closing program
    QPointer<QWidget> owner(parent);
    BackupDatabases(
        g, parent, !plan.ask, plan.archivePath, settings, ui.backup,
        [done = std::move(done), plan, owner, ui](bool written) {
            if (!written) {
                DebugTrace(QStringLiteral("Exit backup not written: ") + plan.archivePath);
                return done(true);
            }
            if (plan.movedTo.isEmpty())
                return done(true);
            auto *job =
                new ArchiveMoveJob(owner, plan.archivePath, plan.movedTo, plan.ask, ui, done);
            job->start();
        });
}

} // namespace velorin
