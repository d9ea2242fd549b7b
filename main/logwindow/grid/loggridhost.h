#pragma once

#include <QString>

namespace velorin {

class LogViewState;
class LogWindowPort;
class LogWindowServices;
struct Globals;

// What the log grid's parts reach of the window around them: the window, the
// program's record, the log view and the window's services, with the few
// things every part asks of them.
struct LogGridHost
{
    LogWindowPort &window;
    Globals &g;
    LogViewState &logView;
    LogWindowServices &services;

    // A message box over the window; the button pressed.
    int message(const QString &text, int icon, int buttons = 0x400) const;
    // Opens a window of the program; false (and traced) when there is none.
    bool openWindow(const QString &name, const QString &page = {}) const;
    QString boxText(const QString &box) const;
    // The start time box shows black: no contact is being timed by hand.
    bool startBoxBlack() const;
    // Speaks when the operator has speech on for the log window.
    void speak(const QString &text, bool purge) const;
    void trace(const QString &text) const;
};

} // namespace velorin
