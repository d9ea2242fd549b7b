#pragma once

#include "main/core/hookmembers.h"

#include <QString>
#include <functional>

namespace velorin {

struct Globals;

// What the log, spot and station-service commands need of the frame and
// the servers; a missing member does nothing.
struct LogCommandPorts
{
    // A message box titled "Velorin" (or `title`); the button pressed.
    std::function<int(const QString &text, int icon, int buttons, const QString &title)> ask;
    std::function<void(const QString &text, bool escapeToClose, bool okToAccept)> speakDialog;
    std::function<void()> rebuildSpotListQuery;
    // The station site's contacts new or changed since the last sync
    // (change type "1" to "4"); `done` hears how many the site answered
    // with (-1 when it gave no answer that could be read).
    std::function<void(const QString &changeType, std::function<void(int contacts)> done)>
        getSyncLog;
    // The station has an account on the site to sync with.
    std::function<bool()> siteAccountSet;
    std::function<void()> disconnectModem;
    std::function<void(bool online)> setWebConnectionStatus;
    std::function<void()> showOffline;
    std::function<void()> registerVoIP;
    std::function<void(int line, bool mute)> applyVoIPMute;
    std::function<void()> voipCallRemote;
    std::function<void()> voipHangUp;
    std::function<bool(int id)> checked;
    std::function<void(int id, bool on)> setChecked;
    std::function<void(bool busy)> busyCursor;
    // Sets the main window's caption.
    std::function<void(const QString &caption)> setCaption;
    using Members =
        MemberList<&LogCommandPorts::ask, &LogCommandPorts::speakDialog,
                   &LogCommandPorts::rebuildSpotListQuery, &LogCommandPorts::getSyncLog,
                   &LogCommandPorts::siteAccountSet, &LogCommandPorts::disconnectModem,
                   &LogCommandPorts::setWebConnectionStatus, &LogCommandPorts::showOffline,
                   &LogCommandPorts::registerVoIP, &LogCommandPorts::applyVoIPMute,
                   &LogCommandPorts::voipCallRemote, &LogCommandPorts::voipHangUp,
                   &LogCommandPorts::checked, &LogCommandPorts::setChecked,
                   &LogCommandPorts::busyCursor, &LogCommandPorts::setCaption>;
};

// Runs 1060, 1082, 1083, 1200, 1208 and 1216 to 1219; false for others.
bool RunLogCommand(int id, Globals &g, const LogCommandPorts &ports);

// "Added 3 and updated 1 contacts"; what the operator hears when the site
// gave no answer (a count below 0).
QString LogSyncText(int added, int updated);

} // namespace velorin
