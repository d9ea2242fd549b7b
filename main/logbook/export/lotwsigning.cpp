/*
 * Finds TrustedQSL, builds its command line, runs it as a child process and hands the signed file
 * to the mail client. FindTqsl, SignedFileName and SigningArguments prepare the values; a
 * SigningRun then collects both output streams while the process runs. A normal end, a failed
 * start and a cancel all lead to done(), which takes the rest of the output, traces it and emits
 * finished() once. The outcome is therefore read after finished(), from wasCancelled(),
 * failedToStart() and report().
 */
#include "main/logbook/export/lotwsigning.h"

#include "main/core/mailclient.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/sendemail.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace velorin {

QString FindTqsl(const QString &configuredPath)
{
    // A configured path that is missing or not executable is no error: the search goes on along
    // the PATH.
    if (!configuredPath.isEmpty()) {
        const QFileInfo f(configuredPath);
        if (f.isFile() && f.isExecutable())
            return f.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("tqsl"));
}

QString SignedFileName(const QString &exportPath)
{
    const int dot = int(exportPath.lastIndexOf(QLatin1Char('.')));
    const int slash = int(exportPath.lastIndexOf(QLatin1Char('/')));
    // The dot marks an extension only behind the last slash. In "/logs.d/all" the dot is at 5 and
    // the slash at 7, so ".tq8" is appended; "a.adi" has its dot at 1 and no slash (-1) and gives
    // "a.tq8".
    const QString base = dot > slash ? exportPath.left(dot + 1) : exportPath + QLatin1Char('.');
    return base + QStringLiteral("tq8");
}

QStringList SigningArguments(const QString &location, const QString &exportPath)
{
    return {QStringLiteral("-d"), QStringLiteral("-q"), QStringLiteral("-l"), location, exportPath,
            QStringLiteral("-x"), QStringLiteral("-a"), QStringLiteral("all")};
}

QString SigningTraceLine(const QString &program, const QStringList &arguments)
{
    const auto quoted = [](const QString &a) { return QLatin1Char('"') + a + QLatin1Char('"'); };
    QStringList shown{quoted(program)};
    QString previous;
    // The location and the file are quoted, switches and the action word not.
    for (const QString &a : arguments) {
        const bool bare = a.startsWith(QLatin1Char('-')) || previous == QLatin1String("-a");
        shown << (bare ? a : quoted(a));
        previous = a;
    }
    return shown.join(QLatin1Char(' '));
}

SigningRun::SigningRun(QObject *parent) : QObject(parent) {}

SigningRun::~SigningRun()
{
    // Disconnected first, because waitForFinished() would otherwise deliver the end of the process
    // to done() and emit finished() from an object being destroyed.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

bool SigningRun::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void SigningRun::start(const QString &program, const QStringList &arguments)
{
    m_process = std::make_unique<QProcess>();
    connect(m_process.get(), &QProcess::readyReadStandardError, this,
            [this] { m_error += QString::fromLocal8Bit(m_process->readAllStandardError()); });
    connect(m_process.get(), &QProcess::readyReadStandardOutput, this,
            [this] { m_output += QString::fromLocal8Bit(m_process->readAllStandardOutput()); });
    connect(m_process.get(), &QProcess::finished, this, &SigningRun::done);
    connect(m_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // QProcess sends no finished signal for a program that could not be started, so the run is
        // ended here. A crash, which a kill also counts as, is followed by that signal and left to
        // it.
        if (e == QProcess::FailedToStart) {
            m_failedToStart = true;
            m_error = m_process->errorString();
            done();
        }
    });
    m_process->start(program, arguments);
}

void SigningRun::cancel()
{
    m_cancelled = true;
    // With a live process done() comes later, through the process's finished signal; without one
    // nothing would call it, so it is called here.
    if (isRunning())
        m_process->kill();
    else
        done();
}

void SigningRun::done()
{
    if (m_done)
        return;
    m_done = true;
    // Null when cancel() came before start().
    if (m_process) {
        m_error += QString::fromLocal8Bit(m_process->readAllStandardError());
        m_output += QString::fromLocal8Bit(m_process->readAllStandardOutput());
        DebugTrace(QStringLiteral("LoTW Status exited with: ") +
                   QString::number(int(m_process->exitStatus())));
        DebugTrace(QStringLiteral("LoTW Exec exited with exitcode: ") +
                   QString::number(m_process->exitCode()));
    }
    DebugTrace(QStringLiteral("LoTW STDOUT: ") + m_output.left(4000));
    DebugTrace(QStringLiteral("LoTW STDERR: ") + m_error.left(4000));
    emit finished();
}

QString SigningRun::ShownReport(const QString &report)
{
    constexpr int Limit = 4000;
    if (report.size() <= Limit)
        return report;
    return report.left(Limit) + QStringLiteral("\n...");
}

void MailSignedFile(const MailSettings &settings, const QString &to, const QString &myCall,
                    QObject *context, const QString &file,
                    std::function<void(const QString &result)> answer)
{
    // The program's one mail road: its pointer and its trace of a failure.
    SendEmail(to, QStringLiteral("TQ8 Submission de ") + myCall, QStringLiteral("TQ8 attached."),
              file, settings, context,
              [answer = std::move(answer)](const MailOutcome &outcome) { answer(outcome.result); });
}

} // namespace velorin
