#pragma once

#include "main/mainwindow/commands/commandchecks.h"

#include <QString>
#include <functional>

namespace velorin {

struct Globals;
class InternetState;

// What the log, spot and station-service commands need of the frame and
// the servers.
class LogCommandPorts
{
public:
    virtual ~LogCommandPorts() = default;
    // A message box titled "Velorin" (or `title`); the button pressed.
    virtual int ask(const QString &text, int icon, int buttons, const QString &title) = 0;
    virtual void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) = 0;
    virtual void rebuildSpotListQuery() = 0;
    // The station site's contacts new or changed since the last sync
    // (change type "1" to "4"); `done` hears how many the site answered
    // with, or LogSyncNoAnswer / LogSyncNotStored.
    virtual void getSyncLog(const QString &changeType, std::function<void(int contacts)> done) = 0;
    // The station has an account on the site to sync with.
    virtual bool siteAccountSet() = 0;
    virtual void disconnectModem() = 0;
    virtual void setWebConnectionStatus(bool online) = 0;
    virtual void showOffline() = 0;
    virtual void registerVoIP() = 0;
    virtual void applyVoIPMute(int line, bool mute) = 0;
    virtual void voipCallRemote() = 0;
    virtual void voipHangUp() = 0;
    // A call is up on the SIP line.
    virtual bool voipLineUp() = 0;
    virtual void busyCursor(bool busy) = 0;
    // Sets the main window's caption.
    virtual void setCaption(const QString &caption) = 0;
};

// Runs 1060, 1082, 1083, 1200, 1208 and 1216 to 1219; false for others.
bool RunLogCommand(int id, Globals &g, InternetState &internet, LogCommandPorts &ports,
                   CommandChecks &checks);

// "Added 3 and updated 1 contacts"; what the operator hears when the site
// gave no answer or the logbook could not take it.
QString LogSyncText(int added, int updated);

} // namespace velorin
