#pragma once

#include <QString>

class QWidget;
class QMdiArea;

namespace velorin {

// Opens a file with the desktop's program for it; false when none took it.
bool ShellOpenFile(const QString &path);

// Screen rectangle of a window's frame, in pixels.
qint32 GetWindowTop(const QWidget *window);
qint32 GetWindowLeft(const QWidget *window);
qint32 GetWindowHeight(const QWidget *window);

// True when the system names a default printer.
bool IsPrinterInstalled();

// The window that holds `content`: the main window's sub-window it sits in,
// else its own top-level window. Closing it closes the frame as well.
QWidget *HostWindowOf(QWidget *content);
// The caption the window gave itself, on the frame that holds it (the
// openers caption a new frame with the window's name).
void CaptionHostWindow(QWidget &content);

// Returns maximized windows to normal size: the children of the main
// window's area and every other top-level window but the main window.
void RestoreMaximizedWindows(QMdiArea *mdi, const QWidget *mainWindow);

// "YES" when one of the program's windows, or a running program, has a
// title or name containing the text (case matters), else "NO".
QString WindowTitleExists(const QString &text);

// Kind 1: the program's help file path as it stands (callers may have
// appended a topic such as "::/Settings.htm#Radio"); other kinds: "".
QString GetHelpPath(qint16 kind, const QString &helpFilePath);

// Opens the help file of that kind with the desktop's viewer; the trace log
// says whether it appears to have worked.
bool ShowHelpTopics(qint16 kind, const QString &helpFilePath);

} // namespace velorin
