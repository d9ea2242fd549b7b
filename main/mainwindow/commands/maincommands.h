#pragma once

#include "main/core/hookmembers.h"
#include "main/mainwindow/commands/fileedit.h"
#include "main/mainwindow/commands/logbookswitch.h"
#include "main/mainwindow/commands/logcommands.h"
#include "main/mainwindow/commands/radiocommands.h"

#include <functional>
#include <memory>
#include <optional>

namespace velorin {

struct Globals;
class MDIForm1;
class ManualBackup;
class ManualBackupPorts;
class CommandStateRefresh;
class VoiceKeyerPtt;

// What the command rows of the radio, the log, the files and the logbook
// need beyond the frame; the wiring fills it from the subsystems.
struct MainCommandPorts
{
    std::shared_ptr<RadioCommandPorts> radio;
    std::shared_ptr<LogCommandPorts> log;
    std::shared_ptr<LogbookSwitchPorts> logbook;
    // The manual backup's boxes, archive and folder dialog.
    std::shared_ptr<ManualBackupPorts> backup;
    QString burnerProgram;
    using Members =
        MemberList<&MainCommandPorts::radio, &MainCommandPorts::log, &MainCommandPorts::logbook,
                   &MainCommandPorts::backup, &MainCommandPorts::burnerProgram>;
};

// What AddMainCommands made; children of the window.
struct MainCommands
{
    CommandStateRefresh *refresh = nullptr;
    VoiceKeyerPtt *voiceKeyer = nullptr;
};

// Adds the rows of the radio, tuning, keying, log, spot, file, edit,
// logbook, backup and print set-up commands to the window's routing table,
// keeps the bars' states on the main tick and before menus open, drives
// the voice keyer's PTT from the player and builds the function-key menu.
MainCommands AddMainCommands(MDIForm1 &window, Globals &g, MainCommandPorts ports);

// The function-key menu "Main" (mnuMain): F1 help, F2..F9 and Shift+F1..F9
// messages, F11 and F12, each handed to `messageKey` (code, shift).
void BuildFunctionKeyMenu(MDIForm1 &window, std::function<void(qint16, qint16)> messageKey);

// The window the operator works in, for the file and edit commands.
ActiveWindow ActiveWindowOf(MDIForm1 &window);

} // namespace velorin
