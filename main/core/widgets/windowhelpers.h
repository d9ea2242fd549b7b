#pragma once

#include <QString>

class QWidget;
class QMdiArea;

namespace velorin {

// Opens a file with the desktop's program for it; false when none took it.
bool ShellOpenFile(const QString &path);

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

} // namespace velorin
