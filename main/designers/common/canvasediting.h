#pragma once

#include "main/designers/common/designerbar.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::designers {

// The designers' paint and font bands, in their order.
QList<ToolSpec> DesignerPaintTools();
QList<ToolSpec> DesignerFontTools();
// The tools a reset of the drawing tools unchecks, in order.
const QStringList &DrawToolIds();
// The face list of the font box for texts other than the call sign.
QStringList DesignerFontFaces();

// The line width after `width`: 1, 2, 4, 8, then 1 again; any other text 1.
QString NextPenWidth(const QString &width);

// The kind (4 rectangle, 5 circle, 6 ellipse) and attribute string of a
// shape the tool draws in the current colour and fill style.
int ShapeKind(const QString &tool);
QString ShapeAttributes(const QString &tool, int red, int green, int blue,
                        const QString &fillStyle);
// The same for a drag finished beside the canvas: a filled rectangle names
// its fill style once, after its pen.
QString BesideCanvasShapeAttributes(const QString &tool, int red, int green, int blue,
                                    const QString &fillStyle);
// A text the text tool places: Arial, the current colour, the fitted size.
QString TextToolAttributes(int red, int green, int blue, double size);
// The fill tool on a shape: its own outline colour, the current style and colour.
QString ShapeFillAttributes(const QString &foreColour, const QString &fillStyle, int red, int green,
                            int blue);

// What a selected object of `kind` named `name` allows; nothing where the
// tool stays as it is. The emblem ("arr...") and lines ("lin...") are
// told by the name's first three letters, without regard to case when
// `prefixAnyCase`.
struct SelectionTools
{
    std::optional<bool> fontColour, lineColour, lineStyle, fill;
};
SelectionTools SelectionToolStates(int kind, const QString &name, bool prefixAnyCase);

} // namespace velorin::designers
