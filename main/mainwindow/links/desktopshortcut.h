#pragma once

#include <QString>
#include <QStringList>

namespace velorin {

// One argument of a desktop entry's Exec key: in double quotes, with
// '"', '`', '$' and '\' escaped inside, then the value's own escapes
// ('\' doubled) and '%' doubled.
QString DesktopExecArgument(const QString &argument);

// The text of a desktop entry that starts `program` with `arguments`.
QString DesktopEntryText(const QString &name, const QString &program, const QStringList &arguments,
                         const QString &workingFolder);

// The folder the desktop names for its icons (the XDG user dirs, else
// ~/Desktop), made when it is missing; empty, with the reason, when there
// is none and it cannot be made.
QString MadeDesktopFolder(QString *whyNot);

// Writes "<name>.desktop" into the desktop folder, executable, and answers
// whether it was saved (when not, `whyNot` says why). A shortcut of that
// name that starts something else (another logbook) is kept: the new one
// takes the next free name.
bool CreateDesktopShortcut(const QString &desktopFolder, const QString &name,
                           const QString &program, const QStringList &arguments,
                           const QString &workingFolder, QString *savedAs = nullptr,
                           QString *whyNot = nullptr);

} // namespace velorin
