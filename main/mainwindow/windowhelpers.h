#pragma once

#include <QMetaMethod>
#include <QString>
#include <QStringList>
#include <functional>

class QMdiArea;
class QWidget;

namespace velorin {

// The look of the program for the "SkinIndex" choice: 0 the desktop's own
// style; 1 to 7 the built-in styles; any other value changes nothing.
void ApplySkinStyle(qint32 skinIndex);

// Cuts a file into parts beside it ("<path>.1", "<path>.2", ...) of at most
// partSize bytes; the number of parts, 0 on any failure or an empty file.
qint32 SplitFileIntoParts(const QString &path, qint32 partSize);

// The print command of the main window: a window's own print operation, an
// invokable "Printme..." method without parameters; invalid, or false, when
// it has none.
QMetaMethod PrintMethodOf(const QObject &window);
bool PrintWindow(QObject *window);

// Starts a program and returns at once; `finished` runs when it has ended.
// A program that cannot start is reported in a box and has ended then
// (`finished` runs; none when false is given back). One run per owner at a
// time: while one runs, another request starts nothing and gives false.
bool RunProgramAndWait(const QString &commandLine, qint32 windowStyle, QWidget *owner = nullptr,
                       const std::function<void()> &finished = {});

// The words a command line starts: the whole line when it names a file
// (a path with blanks, as a picker fills it in), an unquoted path with
// blanks that names a file and the words after it, otherwise its words
// (quotes honoured) with the first resolved as ProgramOfCommandLine says.
QStringList CommandLineWords(const QString &commandLine, const QString &programFolder);

// The program a command line starts: its first word (quotes honoured), as
// it stands when absolute, found on the PATH when a bare name, otherwise in
// the program's folder. Empty for an empty line.
QString ProgramOfCommandLine(const QString &commandLine, const QString &programFolder);

// Whether the program that the command line starts is there to run.
bool ProgramFileExists(const QString &commandLine, const QString &programFolder);

// The file check of the load: whether the file is there. A path the file
// system cannot answer for (too long, unreadable folder, a NUL) counts as
// there, so that the check alone never turns a link off.
bool CheckFileExists(const QString &path);

// The start-up's wait pointer may be set more than once: all of it goes.
void RestoreDefaultPointer();

} // namespace velorin
