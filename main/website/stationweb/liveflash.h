#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace velorin::stationweb {

// One of the four newest contacts the live status may carry.
struct FlashContact
{
    QString call, startText, band, mode; // start as "dd mmm hhmm"
};

// What the live status flash reads of the station at the moment it runs.
struct FlashInputs
{
    QString myCall, myName, myCity, myState;
    qint32 rxFrequency = 0, txFrequency = 0;
    bool splitOn = false;
    QString radioMode;  // as the radio reports it
    QString flashMode;  // the mode as published (RTTY, the PSK mode, the log's mode)
    QString focusCall;  // the operator's focus call
    QString liveDxCall; // the focus call at the radio's latest frequency report
    int liveStatus = 0;
    bool rotorEnabled = false;
    int rotorBearing = 0;
    int dxBearing = 0;
    bool recording = false, autoRecord = false;
    std::array<FlashContact, 4> contacts; // empty when not included
    QString utcDate, utcTime, utcOffset;
    QString antenna, rig, version;
    bool spotHold = false;
};

// The values the server's SendFlash takes, in its order.
struct FlashRecord
{
    QString mycall;
    qint32 rxfreq = 0, txfreq = 0;
    QString mode, dxcall;
    bool spliton = false;
    QString dxbearing, rotorbearing, rotorenabled, utcdate, utctime, myname, mycity, mystate;
    std::array<FlashContact, 4> contacts;
    QString utcoffset, antenna, rig, version, record;
};

// What the last flash carried; shared with the account status.
struct FlashMemory
{
    QString rotorBearing, dxBearing;
    qint32 frequency = 0, splitFrequency = 0;
    bool splitOn = false;
    QString firstName, city, state, mode, statusText, firstContact;
    int liveStatus = -1;
    QString recordState, liveCall;
    qint32 liveCallFrequency = 0;
    bool qsoToggle = false;
};

// The live status flash: the record to send, or nothing when nothing changed
// or the spot hold lasts. The memory is stored only when a record goes out,
// so a change made during a hold is sent once the hold ends.
std::optional<FlashRecord> PlanFlash(const FlashInputs &in, FlashMemory &memory);

// The account status: the frequency, mode and product text to send, or
// nothing when they did not change (or the hold lasts).
struct OrlimbRecord
{
    QString mycall;
    qint32 rxfreq = 0;
    QString mode, product;
};
std::optional<OrlimbRecord> PlanOrlimb(const FlashInputs &in, const QString &product,
                                       FlashMemory &memory);

} // namespace velorin::stationweb
