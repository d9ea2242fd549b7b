#pragma once

#include "main/core/globals.h"

#include <QString>

namespace velorin::spots {

// The DX Tracker window as a rule pass uses it. The tracker window (either
// twin) implements it; the engine's `dxTracker` hook hands over the loaded
// one, or none.
class DXTrackerMeters
{
public:
    virtual ~DXTrackerMeters() = default;

    // Position 1 sends the window to the back.
    virtual void ZOrder(int position) = 0;
    // The meter at the current scan position.
    virtual qint16 GetScanPosition() = 0;
    // Adds a meter after the last one; red, green and blue all 0 draw it white.
    virtual void SetMe(qint16 red, qint16 green, qint16 blue, bool marker, RadioFrequency frequency,
                       const QString &label, RadioFrequency splitFrequency) = 0;
    virtual void ReDoMeters() = 0;
    // The last meter of this frequency and label; 0 when there is none.
    virtual qint16 GetBinFromFrequency(RadioFrequency frequency, const QString &call) = 0;
    virtual void CurrentMeter(qint16 meter, bool alarm) = 0;
    // The newest meter (the number of meters); 0 when there is none.
    virtual qint16 GetLatestMeter() = 0;
};

} // namespace velorin::spots
