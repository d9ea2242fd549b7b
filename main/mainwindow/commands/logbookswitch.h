#pragma once

#include <QString>

namespace velorin {

struct Globals;

// What switching the master logbook needs of the frame.
class LogbookSwitchPorts
{
public:
    virtual ~LogbookSwitchPorts() = default;
    // The file chosen in the dialog; empty when none was.
    virtual QString chooseFile(const QString &title, const QString &startFolder, bool forNew) = 0;
    virtual int ask(const QString &text, int icon, int buttons) = 0;
    // The own call with which the program started.
    virtual QString startupCall() = 0;
    // Records the open windows (for the reopen offer) and closes them.
    virtual void saveOpenWindows() = 0;
    // Closes every window but the main window.
    virtual void closeOtherWindows() = 0;
    // Reopens the windows recorded last (true: those of the saved list).
    virtual void reopenWindows(bool savedList) = 0;
    virtual void setMyCall(const QString &call) = 0;
    virtual void updateCaption() = 0;
    // Puts a shortcut to the logbook on the desktop; empty when it is there,
    // otherwise why not.
    virtual QString createShortcut(const QString &name, const QString &logbookPath) = 0;
    virtual bool checkLogIntegrity(const QString &logbookPath) = 0;
};

// 1056: a new master logbook made from the schema, then the switch to it.
void NewMasterLogbook(Globals &g, LogbookSwitchPorts &ports);
// 1055: switches to an existing master logbook.
void OpenMasterLogbook(Globals &g, LogbookSwitchPorts &ports);

// The desktop shortcut's name: the file name up to its first ".".
QString LogbookShortcutName(const QString &logbookPath);

} // namespace velorin
