/*
 * Turns label template XML, read from a plain file or from an archive, into a LabelTemplate and
 * paints one onto a page. Both file readers check their source and end in ParseLabelXml(), which
 * runs a Reader over the bytes. Reader walks the elements forward in a single pass: each helper
 * consumes its own element up to the end tag, so that the loop of its caller goes on with the next
 * sibling. A failure leaves its text in Reader's `error`, and the caller gets no template.
 * PaintLabel() scales the painter so that it can draw in the template's own twips.
 */
#include "main/logwindow/grid/labeltemplate.h"

#include "main/core/filearchive.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

// Templates are small; anything larger is not one of ours.
constexpr qint64 MaxTemplateBytes = 1 << 20;
// Counts the objects kept; kinds that are skipped do not use it up.
constexpr int MaxObjects = 2000;
// A label longer than 100 inches is a damaged number.
constexpr double MaxTwips = 144000;

// The state of one parse. The helpers share the position in `xml`, so a helper that returned with
// its element half read would make the loops above it end at the wrong tag.
struct Reader
{
    QXmlStreamReader xml;
    QString error;

    // Keeps the first reason, as later ones may only follow from it. The false result lets a bool
    // helper write `return fail(...)`.
    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
        return false;
    }

    // Reads one required measure in twips. A missing attribute is an empty string, which does not
    // convert and so is refused like any other bad text. Zero passes unless `positive` is set,
    // 144000 still passes and 144001 does not. `*out` is written only on success.
    bool number(const QXmlStreamAttributes &a, const char *name, double *out, bool positive)
    {
        bool ok = false;
        const double v = a.value(QLatin1String(name)).toDouble(&ok);
        // The finite test has to stand by itself: NaN compares false with both limits and would
        // pass the range checks.
        if (!ok || !std::isfinite(v) || v < 0 || v > MaxTwips || (positive && v <= 0))
            return fail(QStringLiteral("Bad %1 in %2 at line %3.")
                            .arg(QLatin1String(name), xml.name().toString())
                            .arg(xml.lineNumber()));
        *out = v;
        return true;
    }

    // `positive` applies to the width and height only, since a rectangle may well start at 0. With
    // it unset a flat line can have bounds of height 0.
    bool rect(QRectF *out, bool positive)
    {
        const QXmlStreamAttributes a = xml.attributes();
        double x = 0, y = 0, w = 0, h = 0;
        if (!number(a, "X", &x, false) || !number(a, "Y", &y, false) ||
            !number(a, "Width", &w, positive) || !number(a, "Height", &h, positive))
            return false;
        *out = QRectF(x, y, w, h);
        // The attributes were copied before this, as moving on replaces the reader's current ones.
        xml.skipCurrentElement();
        return true;
    }

    // Lenient where number() is strict: a missing or odd size is no error and leaves the object's
    // size as it was, so Size="0.5" on a new object keeps 10 points. Bold and Italic are set each
    // time, and a missing attribute turns them off.
    void font(LabelObject &o)
    {
        const QXmlStreamAttributes a = xml.attributes();
        if (const QString family = a.value(QLatin1String("Family")).toString(); !family.isEmpty())
            o.family = family;
        bool ok = false;
        const double size = a.value(QLatin1String("Size")).toDouble(&ok);
        if (ok && size >= 1 && size <= 400)
            o.pointSize = size;
        o.bold =
            a.value(QLatin1String("Bold")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        o.italic =
            a.value(QLatin1String("Italic")).compare(QLatin1String("True"), Qt::CaseInsensitive) ==
            0;
        xml.skipCurrentElement();
    }

    // StyledText: the strings of its elements joined, the first font kept.
    void styledText(LabelObject &o)
    {
        bool fontSeen = false;
        // readNextStartElement() gives false at the end tag of the element it is in, so each
        // nested loop stops at its own parent: attributes, then element, then the whole
        // StyledText.
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("Element")) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("String")) {
                    // Appends, so text split over several elements comes out whole: "AB" and "CD"
                    // give "ABCD".
                    o.text += xml.readElementText(QXmlStreamReader::SkipChildElements);
                } else if (xml.name() == QLatin1String("Attributes")) {
                    while (xml.readNextStartElement()) {
                        if (xml.name() == QLatin1String("Font") && !fontSeen) {
                            font(o);
                            fontSeen = true;
                        } else {
                            xml.skipCurrentElement();
                        }
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
        }
    }

    // Any word other than the two given, an empty one too, means the middle.
    static int alignment(const QString &text, const char *low, const char *high)
    {
        if (text.compare(QLatin1String(low), Qt::CaseInsensitive) == 0)
            return -1;
        if (text.compare(QLatin1String(high), Qt::CaseInsensitive) == 0)
            return 1;
        return 0;
    }

    // Gives an object even when the XML breaks off halfway; objectInfo() tests xml.hasError()
    // before it uses the result. What the template leaves out keeps the defaults of LabelObject.
    std::optional<LabelObject> textObject()
    {
        LabelObject o;
        o.kind = LabelObject::Kind::Text;
        while (xml.readNextStartElement()) {
            const auto n = xml.name();
            if (n == QLatin1String("Name"))
                o.name = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else if (n == QLatin1String("Text"))
                o.text = xml.readElementText(QXmlStreamReader::SkipChildElements);
            else if (n == QLatin1String("StyledText"))
                styledText(o);
            else if (n == QLatin1String("Font"))
                font(o);
            else if (n == QLatin1String("HorizontalAlignment"))
                o.horizontal = alignment(xml.readElementText(QXmlStreamReader::SkipChildElements),
                                         "Left", "Right");
            else if (n == QLatin1String("VerticalAlignment"))
                o.vertical = alignment(xml.readElementText(QXmlStreamReader::SkipChildElements),
                                       "Top", "Bottom");
            else
                xml.skipCurrentElement();
        }
        return o;
    }

    std::optional<LabelObject> shapeObject()
    {
        LabelObject o;
        o.kind = LabelObject::Kind::Box;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Name")) {
                o.name = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            } else if (xml.name() == QLatin1String("ShapeType")) {
                const QString type = xml.readElementText(QXmlStreamReader::SkipChildElements);
                // Takes HorizontalLine and VerticalLine alike. The direction is not stored:
                // PaintLabel() finds it from the shape of the bounds.
                if (type.endsWith(QLatin1String("Line"), Qt::CaseInsensitive))
                    o.kind = LabelObject::Kind::Line;
            } else {
                xml.skipCurrentElement();
            }
        }
        return o;
    }

    // One ObjectInfo: an object we draw (or one we skip) and its bounds.
    bool objectInfo(LabelTemplate &t)
    {
        // Stays empty for kinds that are not drawn. Object and bounds may come in either order, so
        // they are put together only after the loop.
        std::optional<LabelObject> object;
        QRectF bounds;
        bool haveBounds = false;
        while (xml.readNextStartElement()) {
            const auto n = xml.name();
            if (n == QLatin1String("TextObject"))
                object = textObject();
            else if (n == QLatin1String("ShapeObject"))
                object = shapeObject();
            else if (n == QLatin1String("Bounds")) {
                if (!rect(&bounds, false))
                    return false;
                haveBounds = true;
            } else
                xml.skipCurrentElement();
        }
        // The loop also ends when the XML is damaged. Testing that first keeps a file that was cut
        // off from being reported as an object without bounds; read() words the message.
        if (xml.hasError())
            return false;
        if (!object)
            return true; // a kind of object we do not draw
        if (!haveBounds)
            return fail(
                QStringLiteral("An object without bounds at line %1.").arg(xml.lineNumber()));
        if (t.objects.size() >= MaxObjects)
            return fail(QStringLiteral("Too many objects."));
        object->bounds = bounds;
        t.objects << *object;
        return true;
    }

    bool drawCommands(LabelTemplate &t)
    {
        while (xml.readNextStartElement()) {
            const auto n = xml.name();
            // The first rectangle gives the label's size and later ones are skipped. rect()
            // demands sides above zero here, so the size is no longer empty once it is set.
            if ((n == QLatin1String("RoundRectangle") || n == QLatin1String("Rectangle")) &&
                t.paper.isEmpty()) {
                QRectF r;
                if (!rect(&r, true))
                    return false;
                t.paper = r.size();
            } else {
                xml.skipCurrentElement();
            }
        }
        return true;
    }

    std::optional<LabelTemplate> read()
    {
        LabelTemplate t;
        if (!xml.readNextStartElement() || xml.name() != QLatin1String("DieCutLabel")) {
            fail(QStringLiteral("Not a label template."));
            return {};
        }
        // A template that names no unit is taken to be in twips.
        const auto units = xml.attributes().value(QLatin1String("Units"));
        if (!units.isEmpty() && units.compare(QLatin1String("twips"), Qt::CaseInsensitive) != 0) {
            fail(QStringLiteral("Label units other than twips."));
            return {};
        }
        while (xml.readNextStartElement()) {
            const auto n = xml.name();
            bool ok = true;
            if (n == QLatin1String("PaperOrientation"))
                t.landscape = xml.readElementText(QXmlStreamReader::SkipChildElements)
                                  .compare(QLatin1String("Landscape"), Qt::CaseInsensitive) == 0;
            else if (n == QLatin1String("PaperName"))
                t.paperName = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else if (n == QLatin1String("DrawCommands"))
                ok = drawCommands(t);
            else if (n == QLatin1String("ObjectInfo"))
                ok = objectInfo(t);
            else
                xml.skipCurrentElement();
            // A refused value ends the walk at once, with the reader still inside the element that
            // held it.
            if (!ok || xml.hasError())
                break;
        }
        if (xml.hasError()) {
            // fail() keeps an earlier text, so it is cleared to let the XML error be the one
            // reported.
            error.clear();
            fail(QStringLiteral("Damaged label template: %1 at line %2.")
                     .arg(xml.errorString())
                     .arg(xml.lineNumber()));
            return {};
        }
        if (!error.isEmpty())
            return {};
        // Can be judged only at the end, as DrawCommands may follow the objects. PaintLabel()
        // divides by this size, so a template without one must not get through.
        if (t.paper.isEmpty()) {
            fail(QStringLiteral("The label template gives no label size."));
            return {};
        }
        return t;
    }
};

} // namespace

// Boxes and lines with a name are listed too, and a name used twice appears twice.
QStringList LabelTemplate::objectNames() const
{
    QStringList out;
    for (const LabelObject &o : objects)
        if (!o.name.isEmpty())
            out << o.name;
    return out;
}

// Counts texts without a name as well, so it can differ from the length of objectNames().
int LabelTemplate::textObjectCount() const
{
    return int(std::count_if(objects.cbegin(), objects.cend(), [](const LabelObject &o) {
        return o.kind == LabelObject::Kind::Text;
    }));
}

// `error` may be null and is written only when there is no result.
std::optional<LabelTemplate> ParseLabelXml(const QByteArray &xml, QString *error)
{
    Reader r;
    r.xml.addData(xml);
    std::optional<LabelTemplate> t = r.read();
    if (!t && error)
        *error = r.error;
    return t;
}

std::optional<LabelTemplate> ReadLabelFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return {};
    }
    // Tested before reading, so that a huge file is not loaded just to be refused. A file of
    // exactly 1048576 bytes still passes.
    if (f.size() > MaxTemplateBytes) {
        if (error)
            *error = QStringLiteral("The label template is too large.");
        return {};
    }
    return ParseLabelXml(f.readAll(), error);
}

std::optional<LabelTemplate> ReadLabelArchive(const QString &path, QString *error)
{
    const FileArchive archive(path, ArchiveLimits{64, MaxTemplateBytes * 4});
    if (!archive.isOpen()) {
        if (error)
            *error = archive.error();
        return {};
    }
    const FileArchive::Entry *entry = archive.find(QStringLiteral("label.xml"));
    if (!entry) {
        if (error)
            *error = QStringLiteral("The label archive holds no label.xml.");
        return {};
    }
    // The limit for a plain file holds for the entry as well; archive.read() is handed `error` to
    // report its own failure.
    const std::optional<QByteArray> xml = archive.read(*entry, MaxTemplateBytes, error);
    if (!xml)
        return {};
    return ParseLabelXml(*xml, error);
}

namespace {

// The largest pixel size up to the template's that keeps the text inside.
QFont FittedFont(const LabelObject &o, const QString &text, const QSizeF &room)
{
    QFont font(o.family);
    font.setBold(o.bold);
    font.setItalic(o.italic);
    // PaintLabel() has scaled the painter to twips, so a pixel of the font is a twip here, 20 to
    // the point: 10 points give 200.
    int size = std::max(1, int(std::lround(o.pointSize * 20))); // twips
    for (;;) {
        font.setPixelSize(size);
        // With no flags set, line breaks in the text count towards the height.
        const QSizeF need = QFontMetricsF(font).size(0, text);
        // At 20, one point, the font is returned even if the text is still too big; this is what
        // ends the loop for room that nothing fits.
        if ((need.width() <= room.width() && need.height() <= room.height()) || size <= 20)
            return font;
        // Steps down by a tenth, rounded down: 200, 180, 162, 145. The floor makes the last step
        // land on 20, as from 21, where a tenth less would give 18.
        size = std::max(20, int(size * 0.9));
    }
}

} // namespace

void PaintLabel(QPainter &painter, const LabelTemplate &label,
                const QHash<QString, QString> &fields, const QRectF &page)
{
    painter.save();
    painter.translate(page.topLeft());
    if (label.landscape) {
        // Across the long edge: the label turns a quarter under the text.
        painter.translate(page.width(), 0);
        // After the turn the label's x runs down the page and its y runs from right to left, so
        // the origin must first move to the top right corner. On a page 100 by 300 the label's
        // point (300, 100) lands at (0, 300), the bottom left.
        painter.rotate(90);
    }
    const QSizeF twips = label.layout();
    const QSizeF room = label.landscape ? page.size().transposed() : page.size();
    // Both sizes are taken the way the label is read, so widths meet widths. A layout of 3000 by
    // 1000 twips on room of 300 by 100 scales by 0.1 each way. The axes scale separately, so a
    // page of other proportions stretches the label.
    painter.scale(room.width() / twips.width(), room.height() / twips.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The width is in twips too, three quarters of a point, and scales with the label.
    painter.setPen(QPen(Qt::black, 15));
    // Shapes get a pass of their own before the texts, so that text lies on top whatever the order
    // in the template.
    for (const LabelObject &o : label.objects) {
        if (o.kind == LabelObject::Kind::Box) {
            painter.drawRect(o.bounds);
        } else if (o.kind == LabelObject::Kind::Line) {
            const QRectF b = o.bounds;
            // A line runs through the middle of its bounds along the longer side: bounds 2000 wide
            // and 100 high with their top at 500 give a level line at 550. Equal sides give a
            // level one too.
            if (b.width() >= b.height())
                painter.drawLine(QPointF(b.left(), b.center().y()),
                                 QPointF(b.right(), b.center().y()));
            else
                painter.drawLine(QPointF(b.center().x(), b.top()),
                                 QPointF(b.center().x(), b.bottom()));
        }
    }
    for (const LabelObject &o : label.objects) {
        if (o.kind != LabelObject::Kind::Text)
            continue;
        // Only the template's name is put in capitals here, so the keys of `fields` must already
        // be in capitals.
        const auto value = fields.constFind(o.name.toUpper());
        // A field that is present but empty wins over the template's own text, and the object then
        // draws nothing.
        const QString text = value == fields.cend() ? o.text : *value;
        if (text.isEmpty())
            continue;
        painter.setFont(FittedFont(o, text, o.bounds.size()));
        const Qt::Alignment h = o.horizontal < 0   ? Qt::AlignLeft
                                : o.horizontal > 0 ? Qt::AlignRight
                                                   : Qt::AlignHCenter;
        const Qt::Alignment v = o.vertical < 0   ? Qt::AlignTop
                                : o.vertical > 0 ? Qt::AlignBottom
                                                 : Qt::AlignVCenter;
        painter.drawText(o.bounds, int(h | v), text);
    }
    // Gives the caller back its own transform, pen, brush and font.
    painter.restore();
}

} // namespace velorin
