#pragma once

#include <QString>
#include <functional>

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers {

// The two canvases of a designer: the design the operator edits and the
// enlarged copy that printing composes.
enum class CanvasRole { Design, Print };

// The boxes a designer draws with procedures of its own.
struct OwnerDrawnBoxes
{
    // "rep...": the QSO report box; "arr...": the ARRL box.
    std::function<void(canvas::Pic &, int left, int top, int width, int height,
                       const QString &text)>
        report;
    std::function<void(canvas::Pic &, int left, int top, int width, int height)> arrl;
    // The map picture was drawn at this size (the map field's kept size).
    std::function<void(int width, int height)> mapShown;
};

// The canvas's request to draw a picture (kind 1) or owner-drawn box
// (kind 7), told apart by the first three letters of the name in lower
// case: "bmp" pictures, "map", "lin" lines (a fourth letter "p" rises),
// "rep", "arr" and, on the design, "mis" placeholders of missing pictures.
// Lines take their own pen width and colour.
void DrawDesignerObject(canvas::Pic &pic, CanvasRole role, const QString &name, int kind, int left,
                        int top, int width, int height, const QString &text,
                        const QString &attributes, const OwnerDrawnBoxes &boxes);

// A repaint: the design starts from its backdrop "bitmap1".
void RepaintDesignerCanvas(canvas::Pic &pic, CanvasRole role);

// The report box as a plain frame in the object's own pen and fill, for
// designers whose printing has no report drawing yet.
void DrawPlainReportBox(canvas::Pic &pic, const QString &name, int left, int top, int width,
                        int height);

// The file a picture object names: a bare file name (no folder in it) is
// taken from `templateFolder`, which ends in a separator.
QString PictureFileOf(const QString &stored, const QString &templateFolder);

// Reloads a picture box's file into its bitmap at the box's size (not the
// report, ARRL or line boxes); bare names come from `templateFolder`.
void ReloadPictureObject(canvas::Pic &pic, const QString &name, const QString &templateFolder);

// The same with stored names taken as they stand.
void RefreshPictureObject(canvas::Pic &pic, const QString &name);

} // namespace velorin::designers
