/*
 * Carries out the log, spot, sync, offline and VoIP commands by id, reaching the operator and the
 * servers only through the ports. RunLogCommand picks the case; the deletions pass confirmTwice
 * before they touch the logbook or the spot list. Most commands are done when it returns, but a
 * log sync goes on in callbacks, so the ports object has to outlive the call.
 */
#include "main/mainwindow/commands/logcommands.h"

#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/logsyncresult.h"
#include "main/logbook/logoperations.h"

#include <QMessageBox>

namespace velorin {

namespace {

// Supplies the default title, because the port's own ask takes the title as a required argument.
int ask(LogCommandPorts &p, const QString &text, int icon, int buttons,
        const QString &title = QStringLiteral("Velorin"))
{
    return p.ask(text, icon, buttons, title);
}

// Destructive commands ask twice; each question is offered to speech first.
bool confirmTwice(LogCommandPorts &p, const QString &first, const QString &second)
{
    // The second question is put only after OK to the first, and speech gets each one before its
    // box opens, since the box waits for the answer.
    for (const QString &q : {first, second}) {
        p.speakDialog(q, true, true);
        // Only OK counts as consent; whatever else the box returns ends the command with nothing
        // deleted.
        if (ask(p, q, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel) !=
            QMessageBox::Ok)
            return false;
    }
    return true;
}

// Yes hangs up and goes offline, No goes offline with the modem left as it is, and Cancel changes
// nothing at all.
void goOffline(InternetState &internet, LogCommandPorts &p)
{
    const QString q = QStringLiteral("Would you like to hang up the modem before going offline?");
    p.speakDialog(q, true, true);
    const int answer =
        ask(p, q, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return;
    if (answer == QMessageBox::Yes)
        p.disconnectModem();
    // The state is changed before the two display calls, so anything that reads it from them
    // already finds it offline.
    internet.setOnline(false);
    p.showOffline();
    p.setWebConnectionStatus(false);
}

// Returns as soon as the first request is handed over; the result box comes from the inner
// callback. A remote link asks for types "3" then "4", otherwise "1" then "2".
void logSync(Globals &g, LogCommandPorts &p)
{
    if (!p.siteAccountSet()) {
        // Nothing to ask the site for: not "Added 0 and updated 0".
        ask(p,
            QStringLiteral("No VelorinLive account is set: Log Sync needs the station's call "
                           "(Station Settings) and VelorinLive switched on (Program "
                           "Settings)."),
            QMessageBox::Information, QMessageBox::Ok, QStringLiteral("Velorin Log Sync"));
        return;
    }
    // Stays busy across both requests and is cleared only in the inner callback, so getSyncLog has
    // to call back on failure too.
    p.busyCursor(true);
    const QString addedType = g.Link.remote() ? QStringLiteral("3") : QStringLiteral("1");
    const QString updatedType = g.Link.remote() ? QStringLiteral("4") : QStringLiteral("2");
    // The added contacts first, then the changed ones; the report waits for both.
    LogCommandPorts *ports = &p;
    // The second request goes out even when the first brought a negative code; the code travels
    // along as added and LogSyncText judges both together. The bare ports pointer must still be
    // valid when the answers come.
    p.getSyncLog(addedType, [ports, updatedType](int added) {
        ports->getSyncLog(updatedType, [ports, added](int updated) {
            ports->busyCursor(false);
            ask(*ports, LogSyncText(added, updated), QMessageBox::NoIcon, QMessageBox::Ok,
                QStringLiteral("Velorin Log Sync"));
        });
    });
}

void deleteCurrentLog(Globals &g, LogCommandPorts &p)
{
    p.busyCursor(true);
    // The result is kept so that the caption and cursor are settled before a message box opens and
    // waits.
    const DeleteLogResult r = DeleteCurrentLog(g.Log.path(), g);
    if (r == DeleteLogResult::Deleted)
        p.setCaption(LogOnlyCaption(g.Log.logName()));
    p.busyCursor(false);
    switch (r) {
    case DeleteLogResult::Deleted:
        ask(p, LogDeletedText(), QMessageBox::Information, QMessageBox::Ok);
        break;
    case DeleteLogResult::NoRecords:
        ask(p, NoRecordsToDeleteText(), QMessageBox::Information, QMessageBox::Ok);
        break;
    case DeleteLogResult::Failed:
        ask(p,
            QStringLiteral("The log was not deleted: the logbook could not be written. Nothing "
                           "was changed."),
            QMessageBox::Warning, QMessageBox::Ok);
        break;
    }
}

} // namespace

QString LogSyncText(int added, int updated)
{
    // Tested before the general negative check, so a storing failure in either half is reported
    // ahead of a missing answer in the other.
    if (added == LogSyncNotStored || updated == LogSyncNotStored)
        return QStringLiteral("The log sync answer could not be stored in the logbook: no "
                              "contact was added or updated.");
    if (added < 0 || updated < 0)
        return QStringLiteral("The station web site gave no log sync answer: no contact was added "
                              "or updated.");
    // Zero is an ordinary count: 5 and 0 give "Added 5 and updated 0 contacts".
    return QStringLiteral("Added %1 and updated %2 contacts").arg(added).arg(updated);
}

// True means the id belongs here, not that the command succeeded: a refused confirmation or a
// failed deletion also returns true.
bool RunLogCommand(int id, Globals &g, InternetState &internet, LogCommandPorts &p,
                   CommandChecks &checks)
{
    switch (id) {
    case 1082:
        if (confirmTwice(p,
                         QStringLiteral("Are you sure you want to delete ") + g.Log.logName() +
                             QLatin1Char('?'),
                         QStringLiteral("Choose OK to PERMANENTLY erase all records from ") +
                             g.Log.logName() + QLatin1Char('?')))
            deleteCurrentLog(g, p);
        return true;
    case 1200:
        if (confirmTwice(
                p, QStringLiteral("Are you ABSOLUTELY sure you want to delete ALL logs?"),
                QStringLiteral("Choose OK to PERMANENTLY erase all records from ALL logs."))) {
            if (!DeleteAllLogs(g.Log.path(), g))
                ask(p,
                    QStringLiteral("The logs were not deleted: the logbook could not be "
                                   "written. Nothing was changed."),
                    QMessageBox::Warning, QMessageBox::Ok);
            else
                p.setCaption(LogOnlyCaption(g.Log.logName()));
        }
        return true;
    case 1083:
        if (confirmTwice(
                p, QStringLiteral("Are you sure you want to delete all spots?"),
                QStringLiteral(
                    "Choose OK to PERMANENTLY erase all spots from the spots database."))) {
            // The list is emptied first, so that the rebuilt query runs against the emptied
            // database.
            EmptySpotListToRefetch(g.SpotListDb, g);
            p.rebuildSpotListQuery();
        }
        return true;
    case 1208:
        logSync(g, p);
        return true;
    case 1060:
        goOffline(internet, p);
        return true;
    case 1216:
        p.registerVoIP();
        return true;
    case 1217:
    case 1218: {
        const bool on = !checks.checked(id);
        checks.setChecked(id, on);
        p.applyVoIPMute(id == 1217 ? 1 : 2, on);
        return true;
    }
    case 1219:
        // The mark decides the direction: marked hangs up and clears the connected state, unmarked
        // places the call. The mark itself is not changed here.
        if (checks.checked(1219)) {
            p.voipHangUp();
            internet.setVoipConnected(false);
        } else {
            p.voipCallRemote();
        }
        return true;
    default:
        return false;
    }
}

} // namespace velorin
