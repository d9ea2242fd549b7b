#pragma once

#include "main/radio/registrationfwd.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace velorin {
class WindowOpener;
namespace spots {
class DXTrackerMeters;
}
} // namespace velorin

namespace velorin::radio::tracker {

class Form57;

// What the tracker windows need beyond the radio control: the callsign
// control's beacon clock and the notify rules.
class TrackerServices
{
public:
    virtual ~TrackerServices() = default;
    virtual void setBeaconBandOffset(qint16 offset) = 0;
    // Hands the beacon clock's changes (the call of the beacon now sending)
    // to a receiver, for as long as it lives.
    virtual void onBeaconChange(QObject *receiver,
                                std::function<void(const QString &call)> changed) = 0;
    // Loads the active rules and runs them over the spots not yet tested.
    virtual void applyRules() = 0;
};

// Registers the DX Tracker ("OpenDXTracker", Form57 / Form78) and the band
// spotter ("OpenBandSpotter", Form62 / Form79, with numbered extra windows)
// with the main window's openers and ties them to the radio control.
// Every window opened shares `services`.
void RegisterTrackerWindows(MDIForm1 &window, Globals &g, RadioControl &radio,
                            std::shared_ptr<TrackerServices> services);

// The loaded DX Tracker, inside or outside the frame; nullptr when none.
Form57 *LoadedTracker(WindowOpener &opener);
// The same as the notify rules and the spot manager use it.
spots::DXTrackerMeters *LoadedTrackerMeters(WindowOpener &opener);

// The band spotter's own opener: the main window shown, or one more
// numbered window beside it while it is open.
bool OpenBandSpotter(WindowOpener &opener, Globals &g, bool outside, bool &wasOutside);

// Where the windows open, in twips, while no place is stored: a fifth of
// the main window across and a tenth down, at their designed sizes.
QRect TrackerDefaultPlacement(const Globals &g);
QRect SpotterDefaultPlacement(const Globals &g);

// Where the band spotter `index` (1 the second window) opens: beside the
// first (frame `first`) while there is room to its right, then in rows from
// the area's left edge, each a title bar lower, so that none covers another.
inline constexpr int SpotterRowStep = 30;
QPoint SpotterPlace(const QRect &first, int index, const QRect &area);

} // namespace velorin::radio::tracker
