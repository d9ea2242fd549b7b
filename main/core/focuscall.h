#pragma once

#include <QString>

namespace velorin {

struct Globals;

// The focus call as the log window's contact entry sees it: while a contact
// is being entered, a call chosen elsewhere waits instead of replacing it.
void SetFocusCallSign(Globals &g, const QString &call);
QString GetFocusCallSign(const Globals &g);

// The outside-window set "MoveOutside": window numbers, each between two
// vertical bars, tested as whole tokens.
bool IsWindowOutside(const Globals &g, qint32 window);
void ToggleWindowOutside(Globals &g, qint32 window);

// The numbers the openers use for windows that have an outside twin.
enum class OutsideWindowToken : qint32 {
    SpectrumAnalyzer = 1,
    MorseCode = 2,
    TuningDial = 4,
    DXSpotManager = 6,
    InstantWebPage = 7,
    GreatCircleMap = 8,
    LogWindow = 23,
    StationWebSite = 45,
    DXCCEntityStatus = 49,
    DXTracker = 57,
    BandSpotter = 62,
    QuickLog = 65,
    ListManager = 100,
    UtcClock = 107,
    Rtty = 400,
    Psk = 402,
};

} // namespace velorin
