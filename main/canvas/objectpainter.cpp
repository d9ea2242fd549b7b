/*
 * Turns canvas objects and their attribute strings into QPainter calls, and reads and writes
 * picture files. PaintCanvasObject builds the pen and brush from the attributes first, then
 * switches on the kind and draws from the normalised box, except for lines. Text shares
 * TextObjectFont with DrawnBox, so measuring and painting use one font. Fill numbers pass through
 * BrushStyleForFill, where the numbering decides their meaning, so an object must be drawn with
 * the numbering its attributes were written for.
 */
#include "main/canvas/objectpainter.h"

#include "main/canvas/canvasattributes.h"
#include "platform/privatefile.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace velorin::canvas {

QFont CanvasFont(const QString &face, double points, bool bold, bool italic, bool underline,
                 bool strikeout)
{
    QFont font(face);
    // 10 points give 13 pixels and 14 give 19; the floor of 1 is there because setPixelSize
    // rejects sizes of zero or less.
    font.setPixelSize(std::max(1, int(std::lround(points * 4.0 / 3.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeout);
    return font;
}

QString FaceForFontName(const QString &fontName, const QString &callFont)
{
    if (fontName.trimmed() == QLatin1String("15") && !callFont.isEmpty())
        return callFont;
    return FontNameFromCode(fontName);
}

QFont TextObjectFont(const CanvasObject &o, const QString &callFont)
{
    const QString &a = o.attributes;
    const double size = AttributeValue(a, QStringLiteral("FontSize"));
    // A FontSize that does not read as above zero becomes 10 points.
    return CanvasFont(FaceForFontName(AttributeString(a, QStringLiteral("FontName")), callFont),
                      size > 0 ? size : 10, AttributeValue(a, QStringLiteral("FontBold")) != 0,
                      AttributeValue(a, QStringLiteral("FontItalic")) != 0,
                      AttributeValue(a, QStringLiteral("FontUnderline")) != 0,
                      AttributeValue(a, QStringLiteral("FontStrikeout")) != 0);
}

QRect DrawnBox(const CanvasObject &o, const QString &callFont)
{
    const QRect box = NormalisedBox(o);
    if (o.kind != KindText || o.text.isEmpty())
        return box;
    // The alignment flags must stay the same as in PaintCanvasObject's drawText, or the result
    // would no longer match the painted text.
    const QRect text =
        QFontMetrics(TextObjectFont(o, callFont))
            .boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, o.text);
    return box.united(text);
}

Qt::BrushStyle BrushStyleForFill(int fillStyle, FillNumbering numbering)
{
    if (numbering == FillNumbering::Designer) {
        switch (fillStyle) {
        case 1:
            return Qt::SolidPattern;
        case 2:
            return Qt::BDiagPattern;
        case 3:
            return Qt::CrossPattern;
        case 4:
            return Qt::DiagCrossPattern;
        case 5:
            return Qt::FDiagPattern;
        case 6:
            return Qt::HorPattern;
        case 7:
            return Qt::VerPattern;
        default:
            return Qt::NoBrush;
        }
    }
    // The same number differs between the two tables: 3 is vertical lines here but a cross for the
    // designer. Number 1 and values outside the table give no brush.
    switch (fillStyle) {
    case 0:
        return Qt::SolidPattern;
    case 2:
        return Qt::HorPattern;
    case 3:
        return Qt::VerPattern;
    case 4:
        return Qt::BDiagPattern;
    case 5:
        return Qt::FDiagPattern;
    case 6:
        return Qt::CrossPattern;
    case 7:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

Qt::PenStyle PenStyleForLine(int lineStyle)
{
    switch (lineStyle) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

QRect NormalisedBox(const CanvasObject &o)
{
    return QRect(o.left, o.top, o.width, o.height).normalized();
}

QImage ReadPictureFile(const QString &path)
{
    constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;
    const QFileInfo info(path);
    // The file size is checked before any decoding; a missing file, a folder or more than 64 MiB
    // gives a null image.
    if (path.isEmpty() || !info.isFile() || info.size() > kMaxPictureBytes)
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A small file can unpack to a huge image, so the decoded size is capped too, at 256 MB. The
    // setting is static in QImageReader and so holds for the whole process.
    reader.setAllocationLimit(256);
    return reader.read();
}

bool WritePictureFile(const QImage &image, const QString &path, const QByteArray &format,
                      QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("no picture to write"));
    velorin::platform::PrivateSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QImageWriter writer(&file,
                        format.isEmpty() ? QFileInfo(path).suffix().toLower().toLatin1() : format);
    // A failed write is cancelled and returns before commit, so partly written data does not
    // replace the old file.
    if (!writer.write(image)) {
        file.cancelWriting();
        return fail(writer.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

void PaintPicturePlaceholder(QPainter &painter, const QRect &box)
{
    painter.save();
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(QColor(240, 240, 240));
    // A one pixel outline reaches one pixel past the rectangle's width and height, so the shrink
    // keeps a 40 by 20 box within 40 by 20.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
    painter.restore();
}

void PaintCanvasObject(QPainter &painter, const CanvasObject &o, const QImage *picture,
                       const QString &callFont, FillNumbering numbering)
{
    const QString &a = o.attributes;
    const QRect box = NormalisedBox(o);
    painter.save();
    const int penWidth = AttributePenWidth(a);
    QPen pen(AttributeColour(a, QStringLiteral("ForeColor"), Qt::black), penWidth);
    // The text is tested first so that a missing ObjectBorder keeps the outline; a value present
    // and reading as zero removes it.
    if (!AttributeString(a, QStringLiteral("ObjectBorder")).isEmpty() &&
        AttributeValue(a, QStringLiteral("ObjectBorder")) == 0)
        pen = Qt::NoPen;
    const QString fillStyleText = AttributeString(a, QStringLiteral("FillStyle"));
    const bool hasFill = !AttributeString(a, QStringLiteral("FillColor")).isEmpty();
    // Solid and empty swap numbers between the numberings: 1 and 0 for the designer, 0 and 1 for
    // the surface. Without a FillStyle, a FillColor alone means solid, and neither means no fill.
    const int solid = numbering == FillNumbering::Designer ? 1 : 0;
    const int none = 1 - solid;
    const int fillStyle = fillStyleText.isEmpty()
                              ? (hasFill ? solid : none)
                              : AttributeShort(a, QStringLiteral("FillStyle"), none);
    const QBrush brush(AttributeColour(a, QStringLiteral("FillColor"), Qt::white),
                       BrushStyleForFill(fillStyle, numbering));
    switch (o.kind) {
    case KindPicture:
        if (picture && !picture->isNull())
            painter.drawImage(box, *picture);
        else
            PaintPicturePlaceholder(painter, box);
        break;
    case KindText: {
        const QString back = AttributeString(a, QStringLiteral("BackColor"));
        if (!back.isEmpty() && AttributeValue(a, QStringLiteral("Transparent")) == 0)
            painter.fillRect(box, AttributeColour(a, QStringLiteral("BackColor"), Qt::white));
        painter.setFont(TextObjectFont(o, callFont));
        painter.setPen(AttributeColour(a, QStringLiteral("ForeColor"), Qt::black));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, o.text);
        break;
    }
    case KindLine:
        painter.setPen(pen);
        // Lines keep their signed sizes, since the normalised box loses the slope: from (10, 150)
        // with size 140 by -60 the line rises to (150, 90).
        painter.drawLine(o.left, o.top, o.left + o.width, o.top + o.height);
        break;
    case KindRectangle:
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        break;
    case KindCircle: {
        // An 80 by 50 box gets a circle 50 across about its centre.
        const int d = std::min(box.width(), box.height());
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawEllipse(QRect(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
        break;
    }
    case KindEllipse:
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawEllipse(box.adjusted(0, 0, -1, -1));
        break;
    default:
        break;
    }
    painter.restore();
}

} // namespace velorin::canvas
