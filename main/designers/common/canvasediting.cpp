/*
 * Holds the designers' tool tables and turns a tool id, a colour and a fill style into the
 * attribute text of a canvas object. Nothing here touches a canvas or keeps a setting between
 * calls. The tool ids tie the parts together: strings of the paint table come back in the reset
 * list and in the tests that pick a shape's kind and attributes, so an id must change in all of
 * them at once. SelectionToolStates works the other way, from a selected object to the tools it
 * allows.
 */
#include "main/designers/common/canvasediting.h"

#include "main/designers/common/designerformat.h"

namespace velorin::designers {

QList<ToolSpec> DesignerPaintTools()
{
    return {
        {"tbQSLSelect", "Select Objects", "Select Object", "Select drawing objects"},
        {"miGrid", "Grid", "Layout Grid", "Display grid"},
        {"miPrintpreview", "Print Preview", "Print Preview", "Print preview current file"},
        {"tbQSLDrag", "Drag", "Selection Area", ""},
        {"tbZoom", "Zoom", "Zoom", ""},
        {"tbQSLFill", "Fill", "Fill", ""},
        {"miColorPicker", "Color Picker", "Color Picker", ""},
        {"tbQSLPicture", "Picture", "Picture", "Insert picture at current position"},
        {"tbQSLText", "Text", "Text", ""},
        {"tbLine", "Line", "Line", ""},
        {"tbQSLLineColor", "Line Color", "Line Color", ""},
        {"tbQSLLineStyle", "Line Style", "Line Width", ""},
        {"tbSquare", "Square", "Square", ""},
        {"tbCircle", "Circle", "Circle", ""},
        {"tbEllipse", "Ellipse", "Ellipse", ""},
        {"tbQSLSolidRect", "Solid Rectangle", "Solid Rectangle", ""},
        {"tbQSLSolidCircle", "Solid Circle", "Solid Circle", ""},
        {"tbQSLSolidEllipse", "Solid Ellipse", "Solid Ellipse", ""},
        {"miForward", "Bring Forward", "Bring Forward", "Bring Forward"},
        {"miBack", "Send to &Back", "Send to back", "Send object to back"},
        {"miFront", "Bring to &Front", "Bring to Front", "Bring to front"},
    };
}

QList<ToolSpec> DesignerFontTools()
{
    return {
        {"miFont", "&Font", "Font Name", "Change font"},
        {"miFontSize", "Font &Size", "Font Size", "Change font size"},
        {"miBold", "&Bold", "Bold", "Set current style to bold"},
        {"miItalic", "&Italic", "Italic", "Set current style to italic"},
        {"miUnderline", "&Underline", "Underline", "Set current style to underlined"},
        {"miStrikethrough", "Strikethrough", "Strikethrough", ""},
        {"tbQSLFontColor", "Font Color", "Font Color", ""},
    };
}

// The grid, print preview, line colour, line style and stacking entries of the paint table are not
// in this list, so a reset that follows it passes over them. The list is built on the first call
// and kept, so the returned reference stays valid.
const QStringList &DrawToolIds()
{
    static const QStringList ids = {
        "tbEllipse",    "tbCircle",  "tbQSLSolidCircle", "tbQSLSolidRect", "tbQSLSolidEllipse",
        "tbSquare",     "tbLine",    "tbQSLFill",        "tbZoom",         "miColorPicker",
        "tbQSLPicture", "tbQSLDrag", "tbQSLSelect",      "tbQSLText"};
    return ids;
}

QStringList DesignerFontFaces()
{
    return {"Arial",         "Courier",         "Courier New", "Marlett", "Modern",
            "MS Sans Serif", "MS Serif",        "Small Fonts", "Symbol",  "System",
            "Terminal",      "Times New Roman", "Wingdings"};
}

QString NextPenWidth(const QString &width)
{
    if (width == QLatin1String("1"))
        return QStringLiteral("2");
    if (width == QLatin1String("2"))
        return QStringLiteral("4");
    if (width == QLatin1String("4"))
        return QStringLiteral("8");
    // The texts are compared exactly, so "8" lands here, and so do "3", "02" and an empty text.
    return QStringLiteral("1");
}

int ShapeKind(const QString &tool)
{
    if (tool == QLatin1String("tbSquare") || tool == QLatin1String("tbQSLSolidRect"))
        return 4;
    if (tool == QLatin1String("tbCircle") || tool == QLatin1String("tbQSLSolidCircle"))
        return 5;
    // Both ellipse tools end here, and so does any id not tested above; a new tool of another kind
    // needs its own test. SelectionToolStates reads the same numbers.
    return 6;
}

QString ShapeAttributes(const QString &tool, int r, int g, int b, const QString &fillStyle)
{
    // The colour is prepared by two formatters, and the tool decides which one a key gets: the
    // square's ForeColor takes the first, the circle's and ellipse's the second, and a solid shape
    // takes the first for ForeColor and the second for FillColor.
    const QString plain = RgbText(r, g, b);
    const QString spaced = RgbNumberText(r, g, b);
    // The outline tools fix FillStyle at 0 and name no FillColor, so `fillStyle` has no effect on
    // them.
    if (tool == QLatin1String("tbSquare"))
        return QStringLiteral("FillStyle=0;PenWidth=2;ForeColor=") + plain;
    if (tool == QLatin1String("tbCircle") || tool == QLatin1String("tbEllipse"))
        return QStringLiteral("PenWidth=2;FillStyle=0;ForeColor=") + spaced;
    // With fill style "0" the keys run FillStyle=0, PenWidth=2, ForeColor, FillStyle=0, FillColor:
    // the style stands both before the pen and before the fill colour.
    return QStringLiteral("FillStyle=") + fillStyle + QStringLiteral(";PenWidth=2;ForeColor=") +
           plain + QStringLiteral(";FillStyle=") + fillStyle + QStringLiteral(";FillColor=") +
           spaced;
}

QString BesideCanvasShapeAttributes(const QString &tool, int r, int g, int b,
                                    const QString &fillStyle)
{
    if (tool != QLatin1String("tbQSLSolidRect"))
        return ShapeAttributes(tool, r, g, b, fillStyle);
    return QStringLiteral("PenWidth=2;ForeColor=") + RgbText(r, g, b) +
           QStringLiteral(";FillStyle=") + fillStyle + QStringLiteral(";FillColor=") +
           RgbNumberText(r, g, b);
}

QString TextToolAttributes(int r, int g, int b, double size)
{
    return QStringLiteral("FontName=1;ForeColor=") + RgbNumberText(r, g, b) +
           QStringLiteral(";FontSize=") + NumberText(size);
}

QString ShapeFillAttributes(const QString &foreColour, const QString &fillStyle, int r, int g,
                            int b)
{
    // The outline colour arrives as finished text and goes in unchanged, while the fill colour is
    // formatted here. No PenWidth is named.
    return QStringLiteral("ForeColor=") + foreColour + QStringLiteral(";FillStyle=") + fillStyle +
           QStringLiteral(";FillColor=") + RgbNumberText(r, g, b);
}

SelectionTools SelectionToolStates(int kind, const QString &name, bool prefixAnyCase)
{
    // The four states start empty, which means "leave the tool as it is"; a kind without a case
    // returns them that way.
    SelectionTools t;
    switch (kind) {
    case 1:
        t.fontColour = t.lineColour = t.lineStyle = t.fill = false;
        break;
    case 2:
        t.fontColour = true;
        t.lineColour = t.lineStyle = false;
        t.fill = true;
        break;
    case 3:
        // The font colour is not set here or in the cases below, so that tool keeps its state.
        t.lineColour = t.lineStyle = true;
        t.fill = false;
        break;
    case 4:
    case 5:
    case 6:
        t.lineColour = t.lineStyle = t.fill = true;
        break;
    case 7: {
        // Without `prefixAnyCase` the name must be in lower case to match: "Line1" gives "Lin",
        // which is no line, so fill is allowed; with it the prefix becomes "lin" and fill is
        // refused. A name shorter than three letters matches neither prefix.
        const QString prefix = prefixAnyCase ? name.left(3).toLower() : name.left(3);
        const bool arrl = prefix == QLatin1String("arr");
        const bool line = prefix == QLatin1String("lin");
        t.lineColour = t.lineStyle = !arrl;
        t.fill = !arrl && !line;
        break;
    }
    default:
        break;
    }
    return t;
}

} // namespace velorin::designers
