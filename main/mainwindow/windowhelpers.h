#pragma once

#include <QString>
#include <functional>

class QAction;
class QMdiArea;
class QTextEdit;
class QPlainTextEdit;
class QWidget;

namespace velorin {

// The look of the program for the "SkinIndex" choice: 0 the desktop's own
// style; 1 to 7 the built-in styles; any other value changes nothing.
void ApplySkinStyle(qint32 skinIndex);

// A command added to a bar or menu: id as "commandId", a separator before it
// when beginGroup, the description as its status tip, the style and the
// category kept as properties.
QAction *AddCommandBarControl(QWidget *controls, qint32 type, qint32 id, const QString &caption,
                              bool beginGroup, const QString &description, qint32 style,
                              const QString &category);

// Cuts a file into parts beside it ("<path>.1", "<path>.2", ...) of at most
// partSize bytes; the number of parts, 0 on any failure or an empty file.
qint32 SplitFileIntoParts(const QString &path, qint32 partSize);

// The vertical scroll position of a text box; setting a position outside the
// 16-bit range throws std::overflow_error.
qint32 GetScrollThumb(const QPlainTextEdit *box);
qint32 SetScrollThumb(QPlainTextEdit *box, qint32 position);

// The print command of the main window: the active child window's own
// print operation (its "Printme" method); false when it has none.
bool PrintActiveWindow(QMdiArea *mdi);

// Keeps a window in front of the others (or releases it) without moving,
// resizing or activating it.
void SetWindowTopmost(QWidget *window, bool topmost);

// Starts a program and returns at once; `finished` runs when it has ended.
// A program that cannot start is reported in a box. One run per owner at a
// time: while one runs, another request starts nothing and gives false.
bool RunProgramAndWait(const QString &commandLine, qint32 windowStyle, QWidget *owner = nullptr,
                       const std::function<void()> &finished = {});

// Red, green and blue of a colour number (red lowest). Always true.
bool SplitColor(qint32 colour, qint16 &red, qint16 &green, qint16 &blue);

// Whether the program of a command line exists: the text up to and with the
// first ".exe " when there is one, otherwise the first word that names a
// file, otherwise the whole line.
bool ProgramFileExists(const QString &commandLine);

// The file check of the load: whether the file is there. A path that
// cannot be checked counts as missing.
bool CheckFileExists(const QString &path);

} // namespace velorin
