#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers {

struct PrintCopyOptions
{
    int factor = 4;        // iFactor
    QString callFont;      // the call-sign face
    QString pictureFolder; // where a moved picture is looked for: the data folder's "qsl"
    // Fields that printing fills per contact and the copy leaves out (by
    // their lower-case names).
    QStringList leftOut;
};

// The card's per-contact text fields: "msg", "rig", "pwr", "ant", "amp",
// "rigpwr", "mgr".
QStringList CardContactFields();
// The label's: the card's and the mailing label ("mailinglabel").
QStringList LabelContactFields();

// Copies every object of the design onto the print canvas (which holds no
// objects) enlarged `factor` times: positions, sizes, font sizes and pen
// widths; every picture prepared as a bitmap of the enlarged size; hatched
// fills drawn as line objects over their shape, the shape itself copied
// without fill. The design is not changed.
void CaptureObjectAttributes(const canvas::Pic &design, canvas::Pic &print,
                             const PrintCopyOptions &options);

// The design as printing places it: the print canvas emptied, a white
// surface of the design's size ("bitmap1", else `designPixels`) enlarged
// `factor` times and filled with the background colour, `capture` copies
// the objects over it, and the print canvas is drawn. The design's layout
// grid never reaches it.
QImage EnlargedDesignPicture(canvas::Pic &design, canvas::Pic &print, int factor,
                             QSize designPixels, int backgroundColour,
                             const std::function<void()> &capture);

} // namespace velorin::designers
