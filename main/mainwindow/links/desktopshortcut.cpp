/*
 * Builds the text of desktop entries and saves them as launchers on the desktop. The Exec line has
 * two uses: it goes into the entry, and CreateDesktopShortcut looks for it in files already there
 * to tell its own shortcut from another one. Both uses get it from execLine, so they must stay the
 * same to the letter. Failures come back as false or an empty path, with the reason in whyNot when
 * the caller passes one.
 */
#include "main/mainwindow/links/desktopshortcut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace velorin {

QString DesktopExecArgument(const QString &argument)
{
    QString quoted;
    // First layer: the characters that keep a meaning inside double quotes get a backslash.
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    QString value = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Second layer, over the result of the first: a$b has become "a\$b" and now becomes "a\\$b",
    // and a single backslash ends up as four. Swapping the layers would leave the backslashes of
    // the quoting undoubled.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A single percent sign would start a field code such as %f; doubled, it stands for itself.
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return value;
}

namespace {

// A string value of a desktop entry: no line break may end the key early.
QString entryValue(const QString &text)
{
    QString v = text;
    // The backslash must go first, or the ones added for line breaks and tabs below would be
    // doubled too.
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    v.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    v.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return v;
}

QString execLine(const QString &program, const QStringList &arguments)
{
    // The program is quoted like an argument, so a path with spaces stays one word.
    QStringList parts{DesktopExecArgument(program)};
    for (const QString &a : arguments)
        parts << DesktopExecArgument(a);
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString DesktopEntryText(const QString &name, const QString &program, const QStringList &arguments,
                         const QString &workingFolder)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=") +
                   entryValue(name) + QStringLiteral("\nExec=") + execLine(program, arguments) +
                   QLatin1Char('\n');
    if (!workingFolder.isEmpty())
        text += QStringLiteral("Path=") + entryValue(workingFolder) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    return text;
}

QString MadeDesktopFolder(QString *whyNot)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty()) {
        if (whyNot)
            *whyNot = QStringLiteral("The desktop names no folder for its icons.");
        return QString();
    }
    const QFileInfo info(folder);
    if (info.isDir())
        return folder;
    // A symbolic link to nowhere does not "exist" but still occupies the name, so it is asked for
    // separately and mkpath is not tried on it.
    if (info.exists() || info.isSymLink() || !QDir().mkpath(folder)) {
        if (whyNot)
            *whyNot = QStringLiteral("The desktop folder ") + QDir::toNativeSeparators(folder) +
                      (info.exists() || info.isSymLink()
                           ? QStringLiteral(" is not a folder.")
                           : QStringLiteral(" is missing and could not be made."));
        return QString();
    }
    return folder;
}

bool CreateDesktopShortcut(const QString &desktopFolder, const QString &name,
                           const QString &program, const QStringList &arguments,
                           const QString &workingFolder, QString *savedAs, QString *whyNot)
{
    const auto refuse = [whyNot](const QString &reason) {
        if (whyNot)
            *whyNot = reason;
        return false;
    };
    if (desktopFolder.isEmpty() || !QFileInfo(desktopFolder).isDir())
        return refuse(QStringLiteral("The desktop folder ") +
                      QDir::toNativeSeparators(desktopFolder) + QStringLiteral(" is missing."));
    // A slash would lead out of the desktop folder or into a subfolder of it.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return refuse(QStringLiteral("\"") + name + QStringLiteral("\" cannot name a file."));
    // A missing working folder does not stop the shortcut; the entry is just written without its
    // Path key.
    const QString working = QFileInfo(workingFolder).isDir() ? workingFolder : QString();
    const QString text = DesktopEntryText(name, program, arguments, working);
    // The closing line break belongs to the match: an entry that starts the same program with one
    // more argument does not count as the same.
    const QString exec = QStringLiteral("Exec=") + execLine(program, arguments) + QLatin1Char('\n');
    const QDir dir(desktopFolder);
    QString path;
    // Tries "Log.desktop", then "Log (2).desktop" and so on up to "Log (999).desktop", and takes
    // the first name that is free or already holds this Exec line. A file that cannot be read
    // counts as taken.
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = dir.filePath(
            (n == 1 ? name : name + QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".desktop"));
        QFile existing(candidate);
        if (!existing.exists()) {
            path = candidate;
            break;
        }
        // The same logbook's shortcut is renewed; another one's is kept.
        if (existing.open(QIODevice::ReadOnly) &&
            QString::fromUtf8(existing.read(64 * 1024)).contains(exec)) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty())
        return refuse(QStringLiteral("Every shortcut name for ") + name +
                      QStringLiteral(" is taken on the desktop."));
    // QSaveFile replaces the old file only on commit, so a renewed shortcut stays whole if the
    // write fails.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        return refuse(QDir::toNativeSeparators(path) + QStringLiteral(": ") + out.errorString());
    // The execute bits are added to the permissions the file already has, once it stands under its
    // final name.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeUser | QFileDevice::ExeGroup |
                                    QFileDevice::ExeOther);
    if (savedAs)
        *savedAs = path;
    return true;
}

} // namespace velorin
