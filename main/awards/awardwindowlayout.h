#pragma once

#include <QRect>

namespace velorin::awards {

// Where the award window's controls stand, in twips within its client area.
struct AwardWindowLayout
{
    QRect grid1;    // TDBGrid1; TDBGrid2 and prt1 take its place
    QRect command2; // Refresh
    QRect combo1;   // the award list
    QRect label1;   // "Award"
    QRect check1;   // DXCC Order Preview
    QRect command1; // Auto Select
    QRect bar;      // the progress bar
};

// The window as designed: 10590 by 6795 twips of client area.
constexpr int AwardWindowDesignHeight = 7290; // with its caption and frame
AwardWindowLayout AwardWindowDesignLayout();

// The layout for a window of `width` by `height` twips (caption and frame
// included) with a status bar and a menu band of the heights given. Widths
// and left edges always follow the width; heights and tops only follow a
// height above 3000, else they stay as `current` has them. The row under
// the grid runs from the right: Refresh 1200 from the edge, the award list
// ending 500 from it (or before Refresh), its label, the order preview box
// and Auto Select, 75, 200 and 200 apart.
AwardWindowLayout LayOutAwardWindow(const AwardWindowLayout &current, int width, int height,
                                    int statusBarHeight, int menuBandHeight);

} // namespace velorin::awards

namespace velorin::awards {

// A label's place that shows its whole text: as designed, widened to the
// left (its right edge beside its box stays) where the text needs more.
QRect WholeLabelRect(const QRect &designed, int textWidth);

} // namespace velorin::awards
