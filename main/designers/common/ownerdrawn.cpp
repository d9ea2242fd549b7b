/*
 * Draws the pictures, lines and special boxes that a designer canvas leaves to its owner, and
 * keeps their bitmaps loaded. A bitmap is stored under its object's name, which is how loading,
 * drawing and reloading find the same picture. DrawDesignerObject picks the drawing by kind and
 * name prefix and hands report and ARRL boxes to the caller's functions, while
 * RepaintDesignerCanvas frames a whole repaint.
 */
#include "main/designers/common/ownerdrawn.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvascontrol.h"
#include "main/designers/common/designerformat.h"

namespace velorin::designers {

namespace {

QString Points(std::initializer_list<int> numbers)
{
    // A negative number brings no blank of its own: without one it would
    // run into the number before it and the whole list would not draw.
    QString text;
    for (int n : numbers)
        text += (n < 0 ? QStringLiteral(" ") : QString()) + NumberText(n);
    return text;
}

// Loads a picture file into the bitmap of the object's name at its size.
void LoadPictureBitmap(canvas::Pic &pic, const QString &name, const QString &path, int width,
                       int height)
{
    // Resizing waits for a successful load, so a failed one does not stretch a bitmap already held
    // under this name.
    if (pic.LoadBitmap(path, name))
        pic.ResizeBitmap(name, width, height);
}

} // namespace

void DrawDesignerObject(canvas::Pic &pic, CanvasRole role, const QString &name, int kind, int left,
                        int top, int width, int height, const QString &text,
                        const QString &attributes, const OwnerDrawnBoxes &boxes)
{
    const bool design = role == CanvasRole::Design;
    if (kind == 1) {
        // Kind 1 only gets its bitmap prepared here and is not drawn. The design loads it once and
        // then keeps it; the print copy loads it at each request.
        if (!design || !pic.BitmapExists(name))
            LoadPictureBitmap(pic, name, text, width, height);
        return;
    }
    if (kind != 7)
        return;
    const QString prefix = name.left(3).toLower();
    if (prefix == QLatin1String("bmp")) {
        // Only the design loads a missing picture here. The print copy goes straight to drawing
        // and relies on a bitmap loaded beforehand under the same name, as CaptureObjectAttributes
        // does.
        if (design && !pic.BitmapExists(name)) {
            if (!canvas::Pic::FileExists(text))
                return;
            LoadPictureBitmap(pic, name, text, width, height);
        }
        pic.DrawBitmap(name, left, top);
    } else if (prefix == QLatin1String("map")) {
        // Unlike a "bmp" picture, a map is loaded on either canvas and keeps its own size here.
        // The callback below still receives the box's size, not the bitmap's.
        if (!pic.BitmapExists(name)) {
            if (!canvas::Pic::FileExists(text))
                return;
            pic.LoadBitmap(text, name);
        }
        if (boxes.mapShown)
            boxes.mapShown(width, height);
        pic.DrawBitmap(name, left, top);
    } else if (prefix == QLatin1String("lin")) {
        // A width beyond the canvas's 16-bit pen is none: the pen stays.
        const double pen = canvas::AttributeValue(attributes, QStringLiteral("PenWidth"));
        if (FitsShortValue(pen))
            pic.setPenWidth(int(RoundEven(pen)));
        pic.setForeColor(canvas::ColourNumber(
            canvas::AttributeColour(attributes, QStringLiteral("ForeColor"), Qt::black)));
        // The fourth letter is compared as written, so a small "p" is needed for the line from top
        // right to bottom left; other names give top left to bottom right.
        if (name.mid(3, 1) == QLatin1String("p"))
            pic.Polyline(Points({left + width, top, left, top + height}));
        else
            pic.Polyline(Points({left, top, left + width, top + height}));
    } else if (prefix == QLatin1String("rep")) {
        if (boxes.report)
            boxes.report(pic, left, top, width, height, text);
    } else if (prefix == QLatin1String("arr")) {
        if (boxes.arrl)
            boxes.arrl(pic, left, top, width, height);
    } else if (prefix == QLatin1String("mis") && design) {
        // A black frame with a red diagonal and the missing file's path.
        pic.setForeColor(0);
        pic.setPenWidth(1);
        pic.setFillStyle(0);
        // Five points for four corners: the first is repeated at the end to close the frame.
        pic.Polygon(Points({left, top, left + width, top, left + width, top + height, left,
                            top + height, left, top}));
        pic.setForeColor(255);
        pic.Polyline(Points({left, top, left + width, top + height}));
        pic.setFontSize(10);
        pic.setForeColor(0);
        pic.setFontName(QStringLiteral("1"));
        pic.DrawText(left + 10, top + height - 20, text);
    }
}

void RepaintDesignerCanvas(canvas::Pic &pic, CanvasRole role)
{
    // The backdrop has to go in before the objects are painted, or it would cover them. The print
    // canvas skips this and the final ShowBitmap.
    if (role == CanvasRole::Design)
        pic.CopyBitmap(QStringLiteral("bitmap1"), QString());
    pic.PaintBegin();
    pic.PaintObjects();
    pic.PaintEnd();
    if (role == CanvasRole::Design)
        pic.ShowBitmap(QString(), 1);
}

QString PictureFileOf(const QString &stored, const QString &templateFolder)
{
    // Either kind of slash marks a path. "art/logo.bmp" is returned unchanged, while "logo.bmp"
    // with the folder "cards/" becomes "cards/logo.bmp".
    if (stored.contains(QLatin1Char('/')) || stored.contains(QLatin1Char('\\')))
        return stored;
    return templateFolder + stored;
}

void ReloadPictureObject(canvas::Pic &pic, const QString &name, const QString &templateFolder)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("arrl") || lower == QLatin1String("report") ||
        lower.startsWith(QLatin1String("lin")))
        return;
    // Object numbers start at 1, so a smaller result means that no object has this name.
    const int i = pic.ObjectIndex(name);
    if (i < 1)
        return;
    // A file that does not load leaves the old picture, still fitted to the box.
    pic.LoadBitmap(PictureFileOf(pic.ObjectText(i), templateFolder), name);
    pic.ResizeBitmap(name, pic.ObjectWidth(i), pic.ObjectHeight(i));
    // Set even when the file did not load, since the old bitmap may have been resized.
    pic.setChanged(true);
}

void RefreshPictureObject(canvas::Pic &pic, const QString &name)
{
    ReloadPictureObject(pic, name, QString());
}

void DrawPlainReportBox(canvas::Pic &pic, const QString &name, int left, int top, int width,
                        int height)
{
    const auto attribute = [&](const char *key) {
        return pic.GetObjectAttribString(name, QLatin1String(key));
    };
    pic.setPenWidth(canvas::AttributePenWidth(pic.ObjectAttributes(pic.ObjectIndex(name))));
    // A missing or non-numeric style reads as 0. A colour that cannot be parsed is skipped
    // instead, which leaves the canvas's current colour in force for the rectangle.
    pic.setFillStyle(attribute("FillStyle").toInt());
    if (const auto fill = canvas::ParseColourText(attribute("FillColor")))
        pic.setFillColor(canvas::ColourNumber(*fill));
    if (const auto fore = canvas::ParseColourText(attribute("ForeColor")))
        pic.setForeColor(canvas::ColourNumber(*fore));
    pic.DrawRectangle(left, top, width, height);
}

} // namespace velorin::designers
