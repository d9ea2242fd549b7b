/*
 * Decides whether the station's live status has to be sent and builds the record, without sending
 * anything itself. PlanFlash() compares the inputs with the memory of the last flash, while
 * PlanOrlimb() looks at frequency and mode only. Both read and write these two values in the
 * FlashMemory they are given, so with one shared memory a record planned by either also counts as
 * sent for the other, and the order of the calls matters.
 */
#include "main/website/stationweb/liveflash.h"

#include <cstdlib>

namespace velorin::stationweb {

namespace {

QString StatusText(const FlashInputs &in, FlashMemory &m)
{
    switch (in.liveStatus) {
    case 2:
        return in.focusCall;
    case 4:
        // The toggle starts false, so the first flash says "In QSO...", the next one shows the
        // focus call, and so on in turn.
        m.qsoToggle = !m.qsoToggle;
        return m.qsoToggle ? QStringLiteral("In QSO...") : in.focusCall;
    case 0: {
        // Compares with the call of the last flash sent and with the frequency where a call was
        // last shown. Say both that frequency and the last flash were at 14025: at 14040 the same
        // call has moved 15, which gives "!". After that flash, 14045 is 20 from the call but only
        // 5 from the last flash, which gives "?".
        const bool same = in.liveDxCall == m.liveCall;
        const bool moved = std::abs(m.liveCallFrequency - in.rxFrequency) >= 10;
        if ((same && moved) || in.focusCall.compare(QLatin1String("new"), Qt::CaseInsensitive) == 0)
            return std::abs(in.rxFrequency - m.frequency) > 10 ? QStringLiteral("!")
                                                               : QStringLiteral("?");
        // Not updated when a mark is shown, so tuning back to within 10 of the old frequency shows
        // the call again.
        m.liveCallFrequency = in.rxFrequency;
        return in.liveDxCall;
    }
    default:
        return QString::number(in.liveStatus);
    }
}

} // namespace

std::optional<FlashRecord> PlanFlash(const FlashInputs &in, FlashMemory &memory)
{
    // The status text works on a copy: toggles and the live call frequency
    // count only when the flash goes out.
    FlashMemory m = memory;
    QString firstName = in.myName.trimmed();
    if (const qsizetype blank = firstName.indexOf(QLatin1Char(' ')); blank >= 0)
        firstName = firstName.left(blank);
    // A bearing of 360 is sent as 0, so turning between the two is no change. With the rotor off
    // the text stays "0" and its bearing cannot trigger a flash.
    const QString rotorBearing = in.rotorEnabled
                                     ? QString::number(in.rotorBearing == 360 ? 0 : in.rotorBearing)
                                     : QStringLiteral("0");
    const QString rotorEnabled = in.rotorEnabled ? QStringLiteral("Y") : QStringLiteral("N");
    // "0" is not recording, even with autoRecord set; "1" is recording with autoRecord, "2"
    // without it.
    const QString record = !in.recording   ? QStringLiteral("0")
                           : in.autoRecord ? QStringLiteral("1")
                                           : QStringLiteral("2");
    const QString dxBearing = QString::number(in.dxBearing).trimmed();
    const QString status = StatusText(in, m);
    const QString firstContact = in.contacts.at(0).startText;
    // Time, antenna, rig, version, flashMode and rotorEnabled are not compared: a change in one of
    // these alone sends nothing and goes out with the next flash.
    const bool unchanged =
        dxBearing == memory.dxBearing && rotorBearing == memory.rotorBearing &&
        in.rxFrequency == memory.frequency && in.txFrequency == memory.splitFrequency &&
        firstName == memory.firstName && in.myCity == memory.city && in.myState == memory.state &&
        in.radioMode == memory.mode && status == memory.statusText &&
        firstContact == memory.firstContact && in.liveStatus == memory.liveStatus &&
        record == memory.recordState && in.splitOn == memory.splitOn;
    // Live status 4 is sent even when unchanged, since its text alternates; the hold stops that
    // too. Returning here leaves `memory` untouched, so the difference is found again on the next
    // call.
    if ((unchanged && in.liveStatus != 4) || in.spotHold)
        return std::nullopt;
    m.splitOn = in.splitOn;
    m.rotorBearing = rotorBearing;
    m.dxBearing = dxBearing;
    m.frequency = in.rxFrequency;
    m.splitFrequency = in.txFrequency;
    m.firstName = firstName;
    m.city = in.myCity;
    m.state = in.myState;
    // Stored as the radio reports it, not as the upper-case flashMode that is sent, because both
    // planners compare it with radioMode.
    m.mode = in.radioMode;
    m.firstContact = firstContact;
    m.liveStatus = in.liveStatus;
    m.recordState = record;
    m.liveCall = in.liveDxCall;
    m.statusText = status;
    memory = m;

    FlashRecord r;
    r.mycall = in.myCall;
    r.rxfreq = in.rxFrequency;
    r.txfreq = in.txFrequency;
    r.mode = in.flashMode.toUpper();
    r.dxcall = status;
    r.spliton = in.splitOn;
    r.dxbearing = dxBearing;
    r.rotorbearing = rotorBearing;
    r.rotorenabled = rotorEnabled;
    r.utcdate = in.utcDate;
    r.utctime = in.utcTime;
    r.myname = firstName;
    r.mycity = in.myCity;
    r.mystate = in.myState;
    r.contacts = in.contacts;
    r.utcoffset = in.utcOffset;
    r.antenna = in.antenna;
    r.rig = in.rig;
    r.version = in.version;
    r.record = record;
    return r;
}

std::optional<OrlimbRecord> PlanOrlimb(const FlashInputs &in, const QString &product,
                                       FlashMemory &memory)
{
    if (in.spotHold)
        return std::nullopt;
    if (in.radioMode == memory.mode && in.rxFrequency == memory.frequency)
        return std::nullopt;
    // Only these two values are updated; the rest still describes the last full flash.
    memory.frequency = in.rxFrequency;
    memory.mode = in.radioMode;
    return OrlimbRecord{in.myCall, in.rxFrequency, in.radioMode.toUpper(), product};
}

} // namespace velorin::stationweb
