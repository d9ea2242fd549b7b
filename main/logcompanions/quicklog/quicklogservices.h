#pragma once

#include "main/core/hookmembers.h"
#include "main/logwindow/logwindowservices.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace velorin::calldata {
class PellumControl;
}

namespace velorin::quicklog {

// The Quick Log's reach into the rest of the program; each member may stay
// empty (tests, a program without that part).
struct QuickLogServices
{
    calldata::PellumControl *pellum = nullptr;
    // The Select Entity dialog over the candidates; the index picked.
    std::function<int(const QList<EntityCandidate> &)> chooseEntity;
    // The callbook's answer for a call; empty: the callsign control's.
    std::function<std::optional<CallbookRecord>(const QString &call)> callbook;
    // The own local spot of the focus call (frequency in 100 Hz units, 0:
    // the radio's).
    std::function<void(bool takeFocus, qint32 frequency100Hz)> sendSpot;
    // The periodic backup offer (it sets the contact count back to 0).
    std::function<void()> offerBackup;
    // The main window's list of the newest contacts.
    std::function<void()> refreshLatestContacts;
    // The keys shared by every window; 0 when the key was used.
    std::function<qint16(qint16 key, qint16 shift)> handleSplitKey;
    std::function<qint16(qint16 &key, qint16 shift)> handleFunctionKey;
    std::function<qint16(qint16 &key, qint16 shift)> handleGlobalKey;
    // Message boxes (title "Velorin"); tests answer them.
    std::function<int(const QString &text, int icon, int buttons)> messageBox;
    using Members =
        MemberList<&QuickLogServices::pellum, &QuickLogServices::chooseEntity,
                   &QuickLogServices::callbook, &QuickLogServices::sendSpot,
                   &QuickLogServices::offerBackup, &QuickLogServices::refreshLatestContacts,
                   &QuickLogServices::handleSplitKey, &QuickLogServices::handleFunctionKey,
                   &QuickLogServices::handleGlobalKey, &QuickLogServices::messageBox>;
    using Optional = MemberList<
        // Empty: the callsign control answers.
        &QuickLogServices::callbook,
        // Empty: the program's message box; tests answer.
        &QuickLogServices::messageBox>;
};

// The services the log window has that the Quick Log uses as well (the
// split keys are the Quick Log's own).
QuickLogServices QuickLogServicesFrom(const LogWindowServices &log);

} // namespace velorin::quicklog
