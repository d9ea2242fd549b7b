#pragma once

#include "main/spots/tracker/trackerwindows.h"

#include <functional>

namespace velorin::radio::tracker {

// The tracker windows' services as a test sets them; an empty one does
// nothing (no beacon clock, no rules).
struct TestTrackerServices final : TrackerServices
{
    struct
    {
        std::function<void(qint16 offset)> setBeaconBandOffset;
        std::function<void(QObject *receiver, std::function<void(const QString &call)> changed)>
            onBeaconChange;
        std::function<void()> applyRules;
    } on;
    void setBeaconBandOffset(qint16 offset) override
    {
        if (on.setBeaconBandOffset)
            on.setBeaconBandOffset(offset);
    }
    void onBeaconChange(QObject *receiver,
                        std::function<void(const QString &call)> changed) override
    {
        if (on.onBeaconChange)
            on.onBeaconChange(receiver, std::move(changed));
    }
    void applyRules() override
    {
        if (on.applyRules)
            on.applyRules();
    }
};

} // namespace velorin::radio::tracker
