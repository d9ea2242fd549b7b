#pragma once

#include <QImage>
#include <QString>

namespace velorin::radio::tuner {

struct BandspreadSegment;

// The dials' pictures, drawn at the sizes the window's geometry expects.
// Overlays and markers are transparent where nothing is drawn.
QImage CoverageScalePicture();                              // 450 x 370, white on black
QImage CoverageStripPicture(int segment);                   // the segment's label row in red
QImage HamBandsOverlay();                                   // 450 x 370, red lines on white
QImage BroadcastOverlay();                                  // 450 x 320, green lines on white
QImage CoveragePointerPicture(bool deep);                   // 7 x 350 (6 x 300 when not deep)
QImage BandspreadPointerPicture();                          // 4 x 50
QImage ClockMarkerPicture();                                // 16 x 16
QImage BeaconMarkerPicture();                               // 16 x 16
QImage MeterFacePicture();                                  // 247 x 132
QImage BandspreadPicture(const BandspreadSegment &segment); // 600 x 50

// The operator's own picture for a segment ("bandspread<name>.bmp" in the
// data folder's bmps folder) when there is one, else the drawn one.
QImage BandspreadPictureFor(const QString &dataFolder, const BandspreadSegment &segment);

} // namespace velorin::radio::tuner
