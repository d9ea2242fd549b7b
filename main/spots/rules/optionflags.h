#pragma once

namespace velorin {

struct Globals;
class QuickFilterState;

// The spot manager's quick filter is kept in memory as flags and stored as
// two strings of digits, "1" for on: "DXSMBFilter" (follow the radio, the
// thirteen bands, filter engaged) and "DXSMMFilter" (phone, RTTY, CW).
// The unpacking returns false only with the debug flag on, at the first
// position that is missing or not a digit; with it off such a position
// leaves its flag as it was.
bool UnpackSpotBandFilter(Globals &g, QuickFilterState &filter);
bool UnpackSpotModeFilter(Globals &g, QuickFilterState &filter);
void PackSpotBandFilter(Globals &g, const QuickFilterState &filter);
void PackSpotModeFilter(Globals &g, const QuickFilterState &filter);

} // namespace velorin
