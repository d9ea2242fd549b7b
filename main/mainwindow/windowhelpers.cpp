#include "main/mainwindow/windowhelpers.h"

#include "main/core/tracelog.h"
#include "main/core/widgets/programmessage.h"
#include "platform/privatefile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>

#include <cerrno>
#include <sys/stat.h>

namespace velorin {

void ApplySkinStyle(qint32 skinIndex)
{
    if (skinIndex < 0 || skinIndex > 7)
        return;
    static const QString systemStyle = QApplication::style()->name();
    if (skinIndex == 0) {
        QApplication::setStyle(QStyleFactory::create(systemStyle));
        QApplication::setPalette(QApplication::style()->standardPalette());
        return;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p = QApplication::style()->standardPalette();
    if (skinIndex == 2) { // the dark one
        p.setColor(QPalette::Window, QColor(45, 45, 48));
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::Base, QColor(30, 30, 30));
        p.setColor(QPalette::Text, Qt::white);
        p.setColor(QPalette::Button, QColor(60, 60, 64));
        p.setColor(QPalette::ButtonText, Qt::white);
    } else if (skinIndex == 3 || skinIndex == 5 || skinIndex == 6) { // the blue ones
        p.setColor(QPalette::Window, QColor(214, 226, 240));
        p.setColor(QPalette::Button, QColor(200, 216, 236));
    } else if (skinIndex == 4) { // silver
        p.setColor(QPalette::Window, QColor(222, 224, 228));
    }
    QApplication::setPalette(p);
}

qint32 SplitFileIntoParts(const QString &path, qint32 partSize)
{
    if (partSize <= 0)
        return 0;
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        DebugTrace(QStringLiteral("File split error for file ") + path + QStringLiteral(": ") +
                   source.errorString());
        return 0;
    }
    qint32 parts = 0;
    for (;;) {
        const QByteArray chunk = source.read(partSize);
        if (chunk.isEmpty())
            break;
        const QString partName = path + QLatin1Char('.') + QString::number(parts + 1);
        QFile::remove(partName);
        QFile part(partName);
        if (!platform::OpenPrivateFile(part, QIODevice::WriteOnly) ||
            part.write(chunk) != chunk.size() || !part.flush())
            return 0;
        part.close();
        ++parts;
    }
    return parts;
}

bool RunProgramAndWait(const QString &commandLine, qint32 windowStyle, QWidget *owner,
                       const std::function<void()> &finished)
{
    Q_UNUSED(windowStyle); // the started program places its own windows
    static const QString runName = QStringLiteral("RunProgramAndWait");
    // One run per window: a second request while the first runs is refused.
    if (owner)
        for (const QProcess *running : owner->findChildren<QProcess *>(runName))
            if (running->state() != QProcess::NotRunning)
                return false;
    const auto tell = [owner](const QString &error) {
        auto *box = NewProgramBox(owner, QMessageBox::Warning, QStringLiteral("Error"),
                                  QStringLiteral("Error starting task Export Error:\n") + error);
        box->setObjectName(QStringLiteral("RunProgramError"));
        box->open();
    };
    QStringList args = CommandLineWords(commandLine, QCoreApplication::applicationDirPath());
    if (args.isEmpty()) {
        tell(QStringLiteral("No program given"));
        return false;
    }
    // The window thread goes on; the end of the program comes as a signal.
    auto *process = new QProcess(owner);
    process->setObjectName(runName);
    QObject::connect(process, &QProcess::finished, process, [process, finished] {
        process->deleteLater();
        if (finished)
            finished();
    });
    // A program that never started has ended as well: the waiting caller
    // goes on once the failure is told (no finished signal comes then).
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, tell, finished](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         tell(process->errorString());
                         process->deleteLater();
                         if (finished)
                             finished();
                     });
    const QString program = args.takeFirst();
    process->start(program, args);
    return true;
}

namespace {

QString ResolvedProgram(const QString &word, const QString &programFolder)
{
    if (QDir::isAbsolutePath(word))
        return word;
    // A bare name is looked for on the PATH, as a shell would.
    if (!word.contains(QLatin1Char('/')))
        if (const QString found = QStandardPaths::findExecutable(word); !found.isEmpty())
            return found;
    return QDir(programFolder).filePath(word);
}

} // namespace

QStringList CommandLineWords(const QString &commandLine, const QString &programFolder)
{
    if (commandLine.trimmed().isEmpty())
        return {};
    // A picker fills in a path as it is, blanks and all: a line that names
    // a file as a whole is that program alone.
    if (const QString whole = QDir(programFolder).filePath(commandLine); QFileInfo(whole).isFile())
        return {whole};
    // An unquoted program path with blanks, followed by its arguments, reads
    // as the shortest leading part with a blank that names a file.
    const QString line = commandLine.trimmed();
    if (!line.startsWith(QLatin1Char('"')))
        for (qsizetype blank = line.indexOf(QLatin1Char(' ')); blank > 0;
             blank = line.indexOf(QLatin1Char(' '), blank + 1)) {
            const QString head = line.left(blank);
            if (!head.contains(QLatin1Char(' ')))
                continue;
            if (const QString program = QDir(programFolder).filePath(head);
                QFileInfo(program).isFile())
                return QStringList{program} + QProcess::splitCommand(line.mid(blank + 1));
        }
    QStringList words = QProcess::splitCommand(commandLine);
    if (!words.isEmpty())
        words.first() = ResolvedProgram(words.first(), programFolder);
    return words;
}

QString ProgramOfCommandLine(const QString &commandLine, const QString &programFolder)
{
    return CommandLineWords(commandLine, programFolder).value(0);
}

bool ProgramFileExists(const QString &commandLine, const QString &programFolder)
{
    const QFileInfo program(ProgramOfCommandLine(commandLine, programFolder));
    return program.isFile() && program.isExecutable();
}

QMetaMethod PrintMethodOf(const QObject &window)
{
    const QMetaObject *meta = window.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.name().startsWith("Printme") && m.parameterCount() == 0)
            return m;
    }
    return {};
}

bool PrintWindow(QObject *window)
{
    if (!window)
        return false;
    const QMetaMethod print = PrintMethodOf(*window);
    return print.isValid() && print.invoke(window);
}

bool CheckFileExists(const QString &path)
{
    if (path.contains(QChar(0)))
        return true;
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return S_ISREG(info.st_mode);
    // Only "no such file" is an answer; any other failure is no check.
    return errno != ENOENT && errno != ENOTDIR;
}

void RestoreDefaultPointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace velorin
