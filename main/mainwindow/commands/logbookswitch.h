#pragma once

#include "main/core/hookmembers.h"

#include <QString>
#include <functional>

namespace velorin {

struct Globals;

// What switching the master logbook needs of the frame; a missing member
// does nothing.
struct LogbookSwitchPorts
{
    // The file chosen in the dialog; empty when none was.
    std::function<QString(const QString &title, const QString &startFolder, bool forNew)>
        chooseFile;
    std::function<int(const QString &text, int icon, int buttons)> ask;
    // The own call with which the program started.
    std::function<QString()> startupCall;
    // Records the open windows (for the reopen offer) and closes them.
    std::function<void()> saveOpenWindows;
    // Closes every window but the main window.
    std::function<void()> closeOtherWindows;
    // Reopens the windows recorded last (true: those of the saved list).
    std::function<void(bool savedList)> reopenWindows;
    std::function<void(const QString &call)> setMyCall;
    std::function<void()> updateCaption;
    std::function<bool(const QString &name, const QString &logbookPath)> createShortcut;
    std::function<bool(const QString &logbookPath)> checkLogIntegrity;
    using Members =
        MemberList<&LogbookSwitchPorts::chooseFile, &LogbookSwitchPorts::ask,
                   &LogbookSwitchPorts::startupCall, &LogbookSwitchPorts::saveOpenWindows,
                   &LogbookSwitchPorts::closeOtherWindows, &LogbookSwitchPorts::reopenWindows,
                   &LogbookSwitchPorts::setMyCall, &LogbookSwitchPorts::updateCaption,
                   &LogbookSwitchPorts::createShortcut, &LogbookSwitchPorts::checkLogIntegrity>;
    using Optional = MemberList<
        // Empty: the logbook's own check; tests stand in.
        &LogbookSwitchPorts::checkLogIntegrity>;
};

// 1056: a new master logbook made from the schema, then the switch to it.
void NewMasterLogbook(Globals &g, const LogbookSwitchPorts &ports);
// 1055: switches to an existing master logbook.
void OpenMasterLogbook(Globals &g, const LogbookSwitchPorts &ports);

// The desktop shortcut's name: the file name up to its first ".".
QString LogbookShortcutName(const QString &logbookPath);

} // namespace velorin
