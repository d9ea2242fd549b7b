#include "main/core/programstart.h"

#include "main/core/conversions.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/workfiles.h"
#include "platform/datafolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>

namespace velorin {

StartSwitches ParseStartSwitches(const QString &commandLine)
{
    // The closing quote ends a word: a logbook named "Bob's Log.db" keeps its
    // own apostrophe. Without one the path runs to the next quote or the end.
    static const QRegularExpression logSwitch(QStringLiteral("log-'(.*)'(?=\\s|$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression openSwitch(QStringLiteral("log-'([^']*)('|$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    StartSwitches s;
    QString rest = commandLine;
    QRegularExpressionMatch m = logSwitch.match(commandLine);
    if (!m.hasMatch())
        m = openSwitch.match(commandLine);
    if (m.hasMatch()) {
        s.logbook = m.captured(1).trimmed();
        // A word inside the path is no switch.
        rest.remove(m.capturedStart(), m.capturedLength());
    }
    const QString line = rest.toLower();
    s.noInit = line.contains(QLatin1String("noinit"));
    s.noWindows = line.contains(QLatin1String("nowindows"));
    s.noRadio = line.contains(QLatin1String("noradio"));
    s.noSplash = line.contains(QLatin1String("nosplash"));
    s.noExpress = line.contains(QLatin1String("noexpress"));
    return s;
}

QString ChooseDataPath(const QString &documentsFolder)
{
    return platform::SuiteDataFolder(documentsFolder);
}

QString GetMyDocumentsFolder()
{
    return platform::UserDocumentsFolder();
}

QString CollapseSpaces(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out.append(c);
    }
    return out;
}

QString StartOutcome::message() const
{
    switch (kind) {
    case Kind::Started:
        return {};
    case Kind::AlreadyRunning:
        return QStringLiteral("Velorin is already running.");
    case Kind::StartError:
        return QStringLiteral("Start Error %1: %2").arg(step).arg(errorText);
    }
    return {};
}

namespace {

QString Now()
{
    return GeneralDateTimeText(QDateTime::currentDateTime());
}

} // namespace

StartOutcome PrepareStart(const StartEnvironment &env, Globals &g)
{
    StartOutcome outcome;

    // Step 0: the data folder. Stale server processes are reached through
    // their connectors, not here.
    // The program's own folder is only read (it may be read-only): a first
    // start lays out the data folder with its Databases and Logs.
    // The data folder holds the station's log: what the program makes there
    // (and elsewhere) is the user's alone, and so is the folder itself.
    KeepNewFilesPrivate();
    g.DataPath = ChooseDataPath(env.documentsFolder);
    if (!env.documentsFolder.isEmpty()) {
        const QDir root;
        root.mkpath(g.DataPath + QStringLiteral("/Databases"));
        root.mkpath(g.DataPath + QStringLiteral("/Logs"));
        MakePrivate(g.DataPath);
    }
    // Settings, passwords' keys and the LoTW account, whatever mode an
    // earlier version left them in.
    if (!env.settingsFile.isEmpty())
        MakeSettingsFolderPrivate(QFileInfo(env.settingsFile).absolutePath());
    if (!env.documentsFolder.isEmpty())
        MakeSettingsFolderPrivate(g.DataPath + QStringLiteral("/Settings"));

    // Steps 1 and 2: the trace log, recreated; the lock on it tells whether
    // another copy runs, and that copy's log is never touched.
    const QString logsFolder = g.DataPath + QStringLiteral("/Logs");
    auto trace = std::make_shared<TraceLog>();
    if (!QFileInfo(logsFolder).isDir()) {
        outcome.kind = StartOutcome::Kind::StartError;
        outcome.step = 2;
        outcome.errorText =
            QStringLiteral("Path not found: %1").arg(QDir::toNativeSeparators(logsFolder));
        return outcome;
    }
    switch (trace->open(logsFolder + QStringLiteral("/vllog.txt"))) {
    case TraceLog::OpenResult::Opened:
        break;
    case TraceLog::OpenResult::HeldByAnotherInstance:
        outcome.kind = StartOutcome::Kind::AlreadyRunning;
        return outcome;
    case TraceLog::OpenResult::Failed:
        outcome.kind = StartOutcome::Kind::StartError;
        outcome.step = 2;
        outcome.errorText = trace->errorText();
        return outcome;
    }
    g.TraceFile = trace;

    // Step 3: the switches.
    const StartSwitches s = ParseStartSwitches(env.commandLine);
    g.NoInit = s.noInit;
    g.NoWindows = s.noWindows;
    g.NoRadio = s.noRadio;
    g.NoSplash = s.noSplash;
    g.NoExpress = s.noExpress;
    g.LogbookSwitch = s.logbook;

    // Steps 4 and 5: written whatever the debug flag.
    trace->writeLine(Now() + QStringLiteral(" Velorin Started."));
    trace->writeLine(Now() + QStringLiteral(" Data path: ") + g.DataPath);
    if (trace->replacedLink())
        trace->writeLine(Now() + QStringLiteral(" ") + trace->path() +
                         QStringLiteral(" was a symbolic link; it was replaced by the "
                                        "program's own trace file."));

    // Step 6: the callbook service opens a new session on the next look-up.
    QFile::remove(logsFolder + QStringLiteral("/QRZ_Session.txt"));
    return outcome;
}

} // namespace velorin
