#pragma once

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers {

// The card canvas's size: the control in twips, the screen's twips per
// pixel and the card in inches.
struct CardGeometry
{
    double widthTwips = 0, heightTwips = 0;
    double twipsPerPixelX = 15, twipsPerPixelY = 15;
    double inchesWide = 5.5, inchesHigh = 3.5;
};

// Repaints the surface in the background colour and keeps it as the
// backdrop "bitmap1" and the plain background "backgroundfill". The
// design's objects stay.
void PaintCardBackground(canvas::Pic &pic, int backgroundColour);

// The layout guides (a frame, two fixed grids and an inch grid) drawn on a
// fresh background and kept in the backdrop; redraws.
void ShowLayoutGrid(canvas::Pic &pic, int backgroundColour, const CardGeometry &card);

// The plain background as the backdrop again; redraws.
void HideLayoutGrid(canvas::Pic &pic, int backgroundColour);

} // namespace velorin::designers
