#pragma once

#include "main/awards/entitystatus.h"
#include "main/awards/wasstatusquery.h"

namespace velorin::canvas {
class Pic;
}

namespace velorin::awards {

// The status colours are those of the WAS pictures: a click reads them back
// with WasPixelStatus.
constexpr int WorkedColour = WasRed;
constexpr int QslSentColour = WasBlue;
constexpr int ConfirmedColour = WasGreen;
constexpr int NotApplicableGrey = WasHeaderGrey;
int StatusColour(CellStatus status);

// Draws the empty chart (grid, grey header strip, label column and corner,
// grey cells that cannot be earned, labels) on the shown picture and keeps
// it as "base".
void DrawEmptyChart(canvas::Pic &pic, const ChartMetrics &m, bool compact);

// Restores "base" and fills every cell with a status in its colour; in the
// compact view the corner shows the QRP status under " QRP".
void PaintStatusCells(canvas::Pic &pic, const EntityStatusResult &status, const ChartMetrics &m,
                      bool compact);

// Frames the band column and the award row of the last chosen spot.
void DrawSpotMarks(canvas::Pic &pic, const ChartMetrics &m, int awardRow, int bandColumn);

} // namespace velorin::awards
