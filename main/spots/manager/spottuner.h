#pragma once

#include "main/core/tunehistory.h"
#include "main/spots/manager/spotmanagerservices.h"

#include <QList>
#include <QString>
#include <optional>

namespace velorin {
struct Globals;
} // namespace velorin

namespace velorin::spots::manager {

// The fields of a spot the radio is tuned to.
struct TunedSpot
{
    QString call;
    QString note; // in lower case: the mode and split hints
    qint32 frequency = 0;
    QString mode;
    bool chosen = false; // taken by the operator's double click
};

// A spot as a meter of the DX Tracker.
struct TrackedSpot
{
    QString call;
    RadioFrequency frequency = 0;
    qint32 colour = 0;
    bool pin = false;
};

// The spot manager's tuning: the radio to a spot with its mode and split,
// the frequency it left, the spots tuned, the rotor to the spot's bearing
// and the spot on the DX Tracker.
class SpotTuner
{
public:
    SpotTuner(Globals &g, SpotManagerServices &services);

    struct Tuned
    {
        // The band the radio is on after a real tune; none with the
        // frequency kept.
        std::optional<qint16> band;
        // The open DX Tracker took the spot's meter: the window goes in front.
        bool tracked = false;
    };
    // Sets the focus call to the spot; without `keepFrequency` also the
    // mode, frequency and split, the band, the tune history and the antennas.
    Tuned tune(const TunedSpot &spot, bool keepFrequency);
    // Back to the frequency and mode the last tune left; false without one.
    bool tuneBack();
    // The tune history's entry (1 the oldest) under the caption it shows.
    void tuneFromHistory(int entry, const QString &caption);
    // The spot added to the open DX Tracker; false without one.
    bool track(const TrackedSpot &spot);

    // The rotor to the spot's bearing less the rotor's offset, or the other
    // way round the globe.
    // The result of the turn: 0 when no rotor took it.
    qint16 turnRotor(bool longPath);
    // Every rotor turn of the window: the rotor is turned only when one is
    // set up (or the station is remote), and the bearing is spoken.
    qint16 turnRotorTo(qint16 rotor, qint16 heading);
    void stopRotor();

    RadioFrequency prevFrequency() const { return m_prevFrequency; }
    const QList<TuneHistoryEntry> &history() const;
    bool rotorOK() const { return m_rotorOK; }
    qint16 spotBearing() const { return m_spotBearing; }
    void setSpotBearing(qint16 bearing) { m_spotBearing = bearing; }

private:
    // The tracker's meter of the tuned spot becomes its current one.
    bool followOnTracker(RadioFrequency frequency);

    Globals &m_g;
    SpotManagerServices &m_s;
    RadioFrequency m_prevFrequency = 0;
    QString m_prevMode;
    bool m_rotorOK = false;
    qint16 m_spotBearing = 0;
};

} // namespace velorin::spots::manager
