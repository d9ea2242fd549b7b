#pragma once

#include "calldata/lookup/callrecord.h"
#include "calldata/lookup/webjob.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QFile;

namespace velorin::calldata {

class PellumControl;

// A lookup asked for while another's request was out; it goes next, in turn.
struct WaitingLookup
{
    QPointer<PellumControl> control;
    QString callsign;
    bool skipBiography = false;
    std::function<void()> done;
};

// The state every control instance of the process shares: the host's
// settings, the record of the call looked up last, the trace log.
struct PellumShared
{
    qint16 CDSource = 0;
    qint16 CDDXSource = 0;
    QString CDDrive, CDDXDrive, CallbookDrive;
    QVariant HomeLatitude = 0, HomeLongitude = 0;
    QString MyCall, QRZPassword;
    bool Devel = false;
    bool WebConnected = false;
    QString DataRoot, BandPlanPath;

    QString LastCall, DataSource, DXDataSource, AnswerText;
    // The record of LastCall came from the web without the biography asked.
    bool RecordWithoutBiography = false;
    QString CallPart, PrefixPart;
    CallRecord Record;
    // The call whose quick resolution the record holds: a control's own
    // quick cache stands only while no other check has overwritten it.
    QString QuickRecordCall;
    // The record of LastCall as its lookup left it, kept when a quick check
    // of another call overwrote the record, so the lookup still answers.
    struct HeldLookup
    {
        QString call;
        CallRecord record;
        QString callPart, prefixPart;
    };
    std::optional<HeldLookup> HeldLastLookup;

    // The call whose sun times were computed last, its times, and whether
    // any crossing of the horizon was found for it. The times stay here as
    // well as in the record: a lookup of another call between must not
    // blank the answers of this one.
    QString SunCall;
    QString SunCallSunrise, SunCallSunset;
    bool SunCrossingFound = false;
    bool SunriseFound = false;
    bool SunsetFound = false;
    bool SunUpAllDay = false;

    // Web services: their addresses, the QRZ session, the eQSL account, the
    // time limits of a request, and whether a lookup's request is in flight.
    ServiceHosts Hosts;
    QString QRZSessionKey;
    QString EQSLUser, EQSLPassword;
    int WebConnectTimeoutMs = 10000;
    int WebTotalTimeoutMs = 30000;
    bool LookupRequestInFlight = false;
    std::deque<WaitingLookup> LookupsWaiting;

    // Beacon schedule: the band offset and the slots last computed.
    qint16 BeaconBandOffset = 0;
    qint16 BeaconBaseSlot = 0;
    qint16 BeaconCurrentSlot = 0;

    std::unique_ptr<QFile> TraceLog;
    int LiveInstances = 0;

    // The computer's clock; tests set a fixed time.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    PellumShared();
    ~PellumShared();
};

PellumShared &pellumShared();

// Starts the process-wide state afresh; only while no control instance lives.
void ResetPellumShared();

// Writes one line to the trace log when it is open.
void WriteDataLog(const QString &text);

// A call with its back-slashes turned into slashes, the form lookups use.
QString Slashed(const QString &call);

} // namespace velorin::calldata
