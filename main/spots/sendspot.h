#pragma once

#include "main/core/frequency.h"
#include "main/core/hookmembers.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace velorin::calldata {
class PellumControl;
}

namespace velorin::spots {

class SpotLookups;

// The own spot as the Send DX Spot dialog leaves it.
struct OwnSpotEntry
{
    QString call;
    QString frequencyText; // kHz with a point ("14025.5"), or 100 Hz units in automatic mode
    QString note;
    QString mode;
    QString longComment;
    QString packetLine;
    QString telnetLine;
    QString webClusterQuery;

    // From the dialog's boxes: the node command "DX <call> <kHz> <note>" for
    // both nodes and the web cluster's query with the note in URL form.
    static OwnSpotEntry fromDialog(const QString &call, const QString &frequencyText,
                                   const QString &note, const QString &mode,
                                   const QString &longComment, const QString &myCall);
};

// The destinations of "SpotDestination", by bit value.
enum SpotDestinationBit : qint16 {
    ToWebCluster = 1,
    ToPacket = 2,
    ToEmail = 4,
    ToLocalList = 8,
    ToPhone = 16,
    ToTelnet = 32,
    ToStationService = 64,
};

// What sending reaches beyond the spot table; every hook may be empty, and
// a missing one leaves its destination out.
struct SendSpotServices
{
    // The Send DX Spot dialog, modal; nothing on Cancel.
    std::function<std::optional<OwnSpotEntry>()> dialog;
    std::function<bool()> activeConnection;
    std::function<void(const QString &text)> telnetSend;
    std::function<void(const QString &toWhere, const QString &message)> postMessage;
    std::function<void(const QString &text)> sendTextToTnc;
    std::function<void(const QString &text)> sendAlertMail;
    std::function<void(const QString &text)> pushSpotToPhone;
    // Reload the active rules and run them over the new row.
    std::function<void()> applyRules;
    std::function<void(const QString &call)> setFocusCall;
    calldata::PellumControl *pellum = nullptr; // for the spot XML
    SpotLookups *lookups = nullptr;            // for the local row
    const BandPlanIndex *bandPlan = nullptr;
    QString spotListPath;
    using Members = MemberList<&SendSpotServices::dialog, &SendSpotServices::activeConnection,
                               &SendSpotServices::telnetSend, &SendSpotServices::postMessage,
                               &SendSpotServices::sendTextToTnc, &SendSpotServices::sendAlertMail,
                               &SendSpotServices::pushSpotToPhone, &SendSpotServices::applyRules,
                               &SendSpotServices::setFocusCall, &SendSpotServices::pellum,
                               &SendSpotServices::lookups, &SendSpotServices::bandPlan,
                               &SendSpotServices::spotListPath>;
};

// One spot the program stores itself: the operator's own ("L") or one an
// outside program hands in ("E").
struct SpotRowValues
{
    QString dx;
    RadioFrequency frequency = 0;    // 10 Hz units
    RadioFrequency keyFrequency = 0; // the one its duplicate key names
    QString from, note, source;
    qint32 priority = 0;
};

// Writes the spot into the spot list, completed from the band plan and the
// look-ups; 0 when stored, 1 when not (traced).
qint32 WriteSpotRow(const Globals &g, const SpotRowValues &v, const QString &hhmm,
                    const QDate &utcDate, const SendSpotServices &services);

// The spot's frequency in 10 Hz units from the entry's text: a kHz figure
// with a point read as a number ("14025.5" and "14025.50" alike), a figure
// without a point as 100 Hz units (automatic mode).
RadioFrequency OwnSpotFrequency(const QString &frequencyText);

// "DX Spot <call> on <kHz> at <hhmm>UTC from <MyCall>. Note: <note>".
QString OwnSpotAnnouncement(const OwnSpotEntry &entry, const QString &hhmm, const QString &myCall);

// Sends the operator's own spot to every destination whose bit is set.
// Automatic mode takes the focus call and the given frequency (100 Hz units;
// the radio's when 0 or less) without a dialog. Answers the entry sent, or
// nothing when nothing was sent.
std::optional<OwnSpotEntry> SendSpot(Globals &g, bool automatic, qint32 frequency100Hz,
                                     const SendSpotServices &services);

} // namespace velorin::spots
