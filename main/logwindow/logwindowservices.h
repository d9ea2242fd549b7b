#pragma once

#include "main/core/hookmembers.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace velorin {

struct NetLogRecord;
struct PrintQueue;
class SidePanelHost;
class vlExternalSidebar;

namespace calldata {
class PellumControl;
}

// One entity an ambiguous prefix may stand for.
struct EntityCandidate
{
    qint16 dxcc = 0;
    QString country;
    QString continent;
};

// What a callbook knows of a call (every field may be empty).
struct CallbookRecord
{
    QString firstName, fullName, city, state, county, email, url, gridSquare, iota;
    QString qslManager, address, country, bearing;
    QString postalQth; // the address on one line, as the callbook's QTH
};

// The log window's reach into other subsystems. Each member left empty is a
// seam: the window then does the least that keeps a contact whole (see
// DefaultLogWindowServices).
struct LogWindowServices
{
    calldata::PellumControl *pellum = nullptr;
    // The entity chosen among the candidates (the dialog is modal); the
    // index into the list.
    std::function<int(const QList<EntityCandidate> &)> chooseEntity;
    // The callbook answer for a call; nullopt when there is none.
    std::function<std::optional<CallbookRecord>(const QString &call)> callbook;
    // An own spot: take the focus call, frequency in 100 Hz units (0: the
    // radio's).
    std::function<void(bool takeFocus, qint32 frequency100Hz)> sendSpot;
    // The station-site web log of a stored contact.
    std::function<void(const NetLogRecord &)> putNetLog;
    // The eQSL upload of a stored contact.
    std::function<void(qint64 id)> submitEqsl;
    // Tunes the current radio (10 Hz units).
    std::function<void(qint32 frequency)> setFrequencyDirect;
    // The main window's list of the newest contacts.
    std::function<void()> refreshLatestContacts;
    // The social post of a stored contact.
    std::function<void(const QString &text)> putTwitter;
    // The main window's periodic backup offer (it sets BackupCounter to 0).
    std::function<void()> offerBackup;
    // Posts the station's live status (the start and end of a timed contact).
    std::function<void()> sendFlash;
    // The main window reopens the log window as MDI child or free window,
    // as the outside-window set now asks.
    std::function<void()> reopenWindow;
    // Speech through the main window's voice; `purge` cuts off what is
    // being said.
    std::function<void(const QString &text, bool purge)> speak;
    // The text of a message box handed to speech before the box shows.
    std::function<void(const QString &text, bool escapeToClose, bool okToAccept)> speakDialog;
    // Opens another window modally ("StationSettings", "RadioSettings",
    // "ProgramSettings" on a page; "OpenLog", "NewLog", "LogbookEditor",
    // "LogStyleEditor", "QSOEdit", "FindQSO"); false when it does not exist.
    std::function<bool(const QString &window, const QString &page)> openWindow;
    // The e-mail of a contact list: recipient, subject, body; `done` gets
    // "ok" or why not once the transfer has ended.
    std::function<void(const QString &recipient, const QString &subject, const QString &body,
                       std::function<void(const QString &result)> done)>
        sendEmail;
    // Asks for a text (the e-mail recipient); nullopt for Cancel.
    std::function<std::optional<QString>(const QString &prompt, const QString &preset)> askText;
    // The keys shared by every window (function keys on the way down, the
    // global shortcuts on the way up); 0 when the key was used.
    std::function<qint16(qint16 &key, qint16 shift)> handleFunctionKey;
    std::function<qint16(qint16 &key, qint16 shift)> handleGlobalKey;
    // The side panels shared with the spot manager (the ID Timer, item 411,
    // and the Convert panel, item 410), bound to this log window's pane;
    // nullptr leaves the item's panel empty.
    std::function<QWidget *(int itemId, SidePanelHost &host)> makeSidePanel;
    // Hands a contact's picture to the Photo Viewer: opens the viewer when
    // `open` is set, else refreshes it only when it is open.
    std::function<void(const QImage &picture, bool open)> showPhoto;
    // The outside side bar (the panels' home while "LogSidebarAttached" is
    // off): shown modeless with the panels `panels` builds by name and given
    // back, nullptr when it did not come up; unloaded (its close runs).
    std::function<vlExternalSidebar *(std::function<QWidget *(const QString &panel)> panels)>
        showOutsideSidebar;
    std::function<void()> unloadOutsideSidebar;
    // Message boxes (title "Velorin"); tests answer them.
    std::function<int(const QString &text, int icon, int buttons)> messageBox;
    // The print queues, answered later on `context`'s thread; empty asks the
    // print server (AskPrintQueues).
    std::function<void(QObject *context, std::function<void(const QList<PrintQueue> &)> answer)>
        askPrintQueues;
    using Members = MemberList<
        &LogWindowServices::pellum, &LogWindowServices::chooseEntity, &LogWindowServices::callbook,
        &LogWindowServices::sendSpot, &LogWindowServices::putNetLog, &LogWindowServices::submitEqsl,
        &LogWindowServices::setFrequencyDirect, &LogWindowServices::refreshLatestContacts,
        &LogWindowServices::putTwitter, &LogWindowServices::offerBackup,
        &LogWindowServices::sendFlash, &LogWindowServices::reopenWindow, &LogWindowServices::speak,
        &LogWindowServices::speakDialog, &LogWindowServices::openWindow,
        &LogWindowServices::sendEmail, &LogWindowServices::askText,
        &LogWindowServices::handleFunctionKey, &LogWindowServices::handleGlobalKey,
        &LogWindowServices::makeSidePanel, &LogWindowServices::showPhoto,
        &LogWindowServices::showOutsideSidebar, &LogWindowServices::unloadOutsideSidebar,
        &LogWindowServices::messageBox, &LogWindowServices::askPrintQueues>;
    using Optional = MemberList<
        // Empty: the callsign control answers.
        &LogWindowServices::callbook,
        // Empty: the window's own upload.
        &LogWindowServices::submitEqsl,
        // Empty: the SMTP client of the mail settings.
        &LogWindowServices::sendEmail,
        // Empty: an input box.
        &LogWindowServices::askText,
        // Empty: the program's message box; tests answer.
        &LogWindowServices::messageBox,
        // Empty: the print server is asked.
        &LogWindowServices::askPrintQueues>;
};

struct PrefixFacts;

// What the callsign control answers for a call's prefix, asked afresh.
PrefixFacts PellumPrefixFacts(calldata::PellumControl &pellum, const QString &call);

// The callbook answer that the callsign control holds for a call, read
// through its getters; "not found" answers count as empty.
std::optional<CallbookRecord> PellumCallbook(calldata::PellumControl &pellum, const QString &call);

} // namespace velorin
