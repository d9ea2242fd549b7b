/*
 * Composes the enlarged picture that is printed from a design canvas. EnlargedDesignPicture clears
 * the print canvas, sizes and fills it, runs the caller's capture function and then renders the
 * result. Objects must be added inside that function, because earlier ones are cleared and later
 * ones miss the rendering. CaptureObjectAttributes does such adding: it multiplies positions,
 * sizes, fonts and pens by the factor and replaces hatched fills with separate lines.
 */
#include "main/designers/common/printcopy.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvascontrol.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/hatchlines.h"

#include <QDir>

namespace velorin::designers {

namespace {

// A number text enlarged: its leading number (0 when none) times the factor.
QString Enlarged(const QString &text, int factor)
{
    // With factor 3 a size of "12" becomes 36, and a missing attribute becomes 0.
    return NumberText(LeadingNumber(text) * factor);
}

QString BareFileName(const QString &path)
{
    // A separator that is not found gives -1, so a name without any folder is cut at 0 and
    // returned whole.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

int Short(double v)
{
    // Does no range check, so callers test the value with FitsShortValue first.
    return int(RoundEven(v));
}

} // namespace

QStringList CardContactFields()
{
    // Kept in lower case because leftOut is searched with lowered object names; a capital here
    // could not match there.
    return {"msg", "rig", "pwr", "ant", "amp", "rigpwr", "mgr"};
}

QStringList LabelContactFields()
{
    return QStringList{QStringLiteral("mailinglabel")} + CardContactFields();
}

void CaptureObjectAttributes(const canvas::Pic &design, canvas::Pic &print,
                             const PrintCopyOptions &o)
{
    print.SetFontName(o.callFont);
    const int f = o.factor;
    const int count = design.ObjectCount();
    for (int i = 1; i <= count; ++i) {
        const QString name = design.ObjectName(i);
        const int kind = design.ObjectKind(i);
        QString text = design.ObjectText(i);
        const auto attr = [&](const char *key) {
            return design.GetObjectAttribString(name, QLatin1String(key));
        };
        const QString fore = attr("ForeColor"), font = attr("FontName"),
                      italic = attr("FontItalic"), underline = attr("FontUnderline"),
                      strikeout = attr("FontStrikeout"), bold = attr("FontBold"),
                      fillStyle = attr("FillStyle"), fillColour = attr("FillColor");
        // Solid fills stay solid; hatches become lines below.
        const QString copyFill = fillStyle == QLatin1String("1") ? fillStyle : QStringLiteral("0");
        // Worked out as doubles so that the range tests below see the full product. A left of 9000
        // at factor 4 gives 36000, above 32767, and the object is not added.
        const double left = double(design.ObjectLeft(i)) * f;
        const double top = double(design.ObjectTop(i)) * f;
        double width = double(design.ObjectWidth(i)) * f;
        const double height = double(design.ObjectHeight(i)) * f;
        const QString fontSize = Enlarged(attr("FontSize"), f);
        const QString penWidth = Enlarged(attr("PenWidth"), f);

        QString attributes;
        if (kind == 2)
            attributes = QStringLiteral("FontName=") + font + QStringLiteral(";FontSize=") +
                         fontSize + QStringLiteral(";ForeColor=") + fore +
                         QStringLiteral(";FontBold=") + bold + QStringLiteral(";FontItalic=") +
                         italic + QStringLiteral(";FontStrikeout=") + strikeout +
                         QStringLiteral(";FontUnderline=") + underline;
        else if (kind == 3)
            attributes =
                QStringLiteral("PenWidth=") + penWidth + QStringLiteral(";ForeColor=") + fore;
        else if (kind >= 4 && kind <= 7)
            attributes = QStringLiteral("PenWidth=") + penWidth + QStringLiteral(";ForeColor=") +
                         fore + QStringLiteral(";FillStyle=") + copyFill +
                         QStringLiteral(";FillColor=") + fillColour;

        // A size beyond 16 bits fails the stretch alone: the picture stays
        // loaded at its own size.
        const bool fits = FitsShortValue(width) && FitsShortValue(height);
        // Captures the text by reference, so a picture found in another folder below is loaded
        // from its new path.
        const auto prepareBitmap = [&] {
            if (print.LoadBitmap(text, name) && fits)
                print.ResizeBitmap(name, Short(width), Short(height));
        };
        if (kind == 1) {
            prepareBitmap();
        } else if (kind == 7 && name.startsWith(QLatin1String("bmp"))) {
            // A picture missing from its stored path is looked for by bare name in the picture
            // folder. If it is not there either, the text is emptied and no bitmap is loaded, but
            // the object can still be added.
            if (!canvas::Pic::FileExists(text)) {
                const QString moved = QDir(o.pictureFolder).filePath(BareFileName(text));
                text = canvas::Pic::FileExists(moved) ? moved : QString();
            }
            if (!text.isEmpty())
                prepareBitmap();
        } else if (kind == 7 && name.startsWith(QLatin1String("map"), Qt::CaseInsensitive)) {
            prepareBitmap();
        }

        // Capped only after the bitmap step: a picture 40000 wide is not stretched, yet its object
        // is added 32000 wide. Height has no cap, so one beyond 16 bits keeps the object out.
        if (width > 32000)
            width = 32000;
        if (!o.leftOut.contains(name.toLower()) && FitsShortValue(left) && FitsShortValue(top) &&
            FitsShortValue(width) && FitsShortValue(height))
            print.AddObject(name, kind, Short(left), Short(top), Short(width), Short(height), text,
                            attributes);

        if (kind >= 4 && kind <= 7) {
            print.setPenWidth(f);
            // Number by number as the text stands: a missing part reads 0.
            if (const auto colour = canvas::ColourNumberOfText(fillColour))
                print.setForeColor(*colour);
            // Hatched over the enlarged box even when the shape itself did not
            // fit: each line that fits is drawn.
            const QString lineAttributes = QStringLiteral("PenWidth=1;ForeColor=") + fillColour;
            // All at once: the canvas lays itself out again after each addition.
            QList<canvas::CanvasObject> lines;
            // Takes the design's own fill style, since copyFill is already "0" for a hatch and
            // would give no lines. A rectangle of 90 by 60 in style "3" gets one line across at 30
            // and two down at 30 and 60.
            for (const HatchLine &l :
                 HatchLines(int(left), int(top), int(width), int(height), kind, fillStyle))
                lines.append({l.name, 3, l.x1, l.y1, l.dx, l.dy, QString(), lineAttributes});
            if (!lines.isEmpty())
                print.AddObjects(lines);
        }
    }
}

QImage EnlargedDesignPicture(canvas::Pic &design, canvas::Pic &print, int factor,
                             QSize designPixels, int backgroundColour,
                             const std::function<void()> &capture)
{
    // A factor below 1 counts as 1 here. CaptureObjectAttributes uses the factor in its own
    // options, so the two must agree for the objects to match the paper.
    const int f = std::max(1, factor);
    print.ClearObjects();
    // The design's size; its backdrop is not copied, as it holds the layout
    // grid while Grid is on.
    const QImage backdrop = design.bitmap(QStringLiteral("bitmap1"));
    // Without a backdrop the caller's size is used. A design of 500 by 300 at factor 4 makes a
    // bitmap of 2000 by 1200.
    const QSize size = backdrop.isNull() ? designPixels : backdrop.size();
    print.setBackColor(16777215);
    // The fill colour must be set before the flood fill that spreads it. The fill starts at (1, 1)
    // and is given 255, 255, 255, the same white as the back colour 16777215.
    print.setFillColor(backgroundColour);
    print.CreateBitmap(QString(), size.width() * f, size.height() * f);
    print.FloodFill(1, 1, 255, 255, 255, 1);
    if (capture)
        capture();
    print.Redraw();
    return print.RenderImage();
}

} // namespace velorin::designers
