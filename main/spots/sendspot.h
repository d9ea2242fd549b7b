#pragma once

#include "main/core/frequency.h"

#include <QDate>
#include <QString>
#include <memory>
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

// What sending reaches beyond the spot table; a destination the station
// lacks is left out (its call does nothing, its connection answers false).
class SendSpotServices
{
public:
    virtual ~SendSpotServices() = default;
    // The Send DX Spot dialog, modal; nothing on Cancel.
    virtual std::optional<OwnSpotEntry> dialog() = 0;
    virtual bool activeConnection() = 0;
    virtual void telnetSend(const QString &text) = 0;
    virtual void postMessage(const QString &toWhere, const QString &message) = 0;
    virtual void sendTextToTnc(const QString &text) = 0;
    virtual void sendAlertMail(const QString &text) = 0;
    virtual void pushSpotToPhone(const QString &text) = 0;
    // Reload the active rules and run them over the new row.
    virtual void applyRules() = 0;
    virtual void setFocusCall(const QString &call) = 0;
    virtual calldata::PellumControl *pellum() = 0; // for the spot XML; may be none
    virtual SpotLookups *lookups() = 0;            // for the local row; may be none
    virtual const BandPlanIndex *bandPlan() = 0;   // may be none
    virtual QString spotListPath() = 0;
};

// Hands out what sending reaches as the station is at that moment, once
// per send.
class SpotSending
{
public:
    virtual ~SpotSending() = default;
    virtual std::shared_ptr<SendSpotServices> sendSpotServices() = 0;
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
                    const QDate &utcDate, SendSpotServices &services);

// The spot's frequency in 10 Hz units from the entry's text: a kHz figure
// with a point read as a number ("14025.5" and "14025.50" alike), a figure
// without a point as 100 Hz units (automatic mode).
RadioFrequency OwnSpotFrequency(const QString &frequencyText);

// The own spot as the phone push reads a spot alert ("|" after each field:
// call, Hz, mode, time, note, then the rule's fields with no rule fired).
QString OwnSpotPhoneText(const OwnSpotEntry &entry, const QString &hhmm, const QString &myCall,
                         const BandPlanIndex *plan);

// "DX Spot <call> on <kHz> at <hhmm>UTC from <MyCall>. Note: <note>".
QString OwnSpotAnnouncement(const OwnSpotEntry &entry, const QString &hhmm, const QString &myCall);

// Sends the operator's own spot to every destination whose bit is set in
// `destinations` ("SpotDestination" unless given). Automatic mode takes the focus call and the
// given frequency (100 Hz units; the radio's when 0 or less) without a dialog. Answers the entry
// sent, or nothing when nothing was sent. The services stay while the station service's post waits
// for its answers.
std::optional<OwnSpotEntry> SendSpot(Globals &g, bool automatic, qint32 frequency100Hz,
                                     const std::shared_ptr<SendSpotServices> &services,
                                     std::optional<qint16> destinations = std::nullopt);

} // namespace velorin::spots
