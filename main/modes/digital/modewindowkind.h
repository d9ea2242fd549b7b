#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace velorin {
class MDIForm1;
class WindowOpener;
} // namespace velorin

namespace velorin::modes {

// The names a window of the modes menu is opened and placed by.
struct ModeWindowNames
{
    QString opener;       // "OpenRTTY"
    QString caption;      // "RTTY"
    QString token;        // in "MoveOutside": the window opens outside
    QString insideForm;   // "Form400"
    QString outsideForm;  // "Form104"
    QString placementKey; // empty: the window keeps its own placement keys
};

// The two modem windows share one outside token and one placement.
inline constexpr const char *ModemWindowToken = "400";
inline constexpr const char *ModemPlacementKey = "vlMMTTY_";

// Registers a window by its names with the main window's openers;
// `create` makes its content each time it opens.
void RegisterModeWindow(MDIForm1 &window, const ModeWindowNames &names,
                        std::function<QWidget *()> create);

// The host of the loaded window (inside or outside), or none.
QWidget *LoadedModeWindow(const WindowOpener &opener, const ModeWindowNames &names);

} // namespace velorin::modes
