#pragma once

#include "main/canvas/canvasobject.h"

#include <QFont>
#include <QRect>

class QImage;
class QPainter;
class QColor;

namespace velorin::canvas {

// Canvas pixels are taken at 96 per inch, so a point is 4/3 of a pixel.
QFont CanvasFont(const QString &face, double points, bool bold = false, bool italic = false,
                 bool underline = false, bool strikeout = false);

// The face for a FontName value: a font code, or `callFont` for code 15.
QString FaceForFontName(const QString &fontName, const QString &callFont);

// How fill style numbers read. Surface: 0 solid, 1 transparent, 2..7
// hatches (the tuner's and tracker's drawing). Designer: 0 no fill, 1 solid,
// 2 rising, 3 cross, 4 diagonal cross, 5 falling, 6 horizontal, 7 vertical
// lines (the card and label designers and their templates).
enum class FillNumbering { Surface, Designer };

// Qt brush style of a fill style.
Qt::BrushStyle BrushStyleForFill(int fillStyle, FillNumbering numbering = FillNumbering::Surface);
// Qt pen style of a line style 0 solid .. 4 dash-dot-dot, 5 none.
Qt::PenStyle PenStyleForLine(int lineStyle);

// The box of an object with negative sizes turned round.
QRect NormalisedBox(const CanvasObject &object);

// The font a text object is drawn in.
QFont TextObjectFont(const CanvasObject &object, const QString &callFont);

// What an object covers on the canvas: its box, and for a text object the
// text as drawn from the box's corner too (it may run past the box).
QRect DrawnBox(const CanvasObject &object, const QString &callFont);

// Draws one object by its attributes. Pictures draw `picture` stretched to
// the box, or a placeholder when it is null; owner-drawn objects draw nothing.
void PaintCanvasObject(QPainter &painter, const CanvasObject &object, const QImage *picture,
                       const QString &callFont, FillNumbering numbering = FillNumbering::Surface);

// Reads a file only ever as a picture (bounded in size); null when it is none.
QImage ReadPictureFile(const QString &path);

// Writes `image` as the whole file at `path`, in `format` or the format of
// the path's suffix when it is empty, through a private save file: a link
// at the place is refused and a failure leaves the file there as it was.
bool WritePictureFile(const QImage &image, const QString &path, const QByteArray &format = {},
                      QString *error = nullptr);

// A crossed frame standing in for a picture that could not be read.
void PaintPicturePlaceholder(QPainter &painter, const QRect &box);

} // namespace velorin::canvas
