#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class QPainter;

namespace velorin {

// One object of a QSL label template: a named text, a box or a line, its
// bounds in twips on the label as it is read (landscape labels already
// turned).
struct LabelObject
{
    enum class Kind { Text, Box, Line };
    Kind kind = Kind::Text;
    QString name;
    QRectF bounds;
    QString text;
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    int horizontal = 0; // -1 left, 0 centre, 1 right
    int vertical = 0;   // -1 top, 0 middle, 1 bottom
};

// A label template of our own: the subset of the Dymo ".label" XML that a
// QSL label needs. Root DieCutLabel; PaperOrientation (Landscape or
// Portrait); PaperName; DrawCommands with the label's Rectangle or
// RoundRectangle (Width x Height in twips, as the label feeds); ObjectInfo
// elements each holding a TextObject (Name, StyledText/Element/String or
// Text, Font Family/Size/Bold/Italic, HorizontalAlignment,
// VerticalAlignment) or a ShapeObject (Name, ShapeType Rectangle,
// HorizontalLine or VerticalLine) and its Bounds X/Y/Width/Height in twips.
// Other elements are skipped. The Brother ".lbx" is a ZIP holding the same
// XML as "label.xml".
struct LabelTemplate
{
    QString paperName;
    QSizeF paper;           // twips, as the label feeds (portrait)
    bool landscape = false; // objects laid out across the long edge
    QList<LabelObject> objects;

    QSizeF layout() const { return landscape ? paper.transposed() : paper; }
    QStringList objectNames() const; // named objects in file order
    int textObjectCount() const;
};

std::optional<LabelTemplate> ParseLabelXml(const QByteArray &xml, QString *error);
std::optional<LabelTemplate> ReadLabelFile(const QString &path, QString *error);
std::optional<LabelTemplate> ReadLabelArchive(const QString &path, QString *error);

// Draws the label into `page` (device units of `painter`, portrait as the
// label feeds): boxes and lines, then each text object with the value
// `fields` holds for its name (names compared without case; the template's
// own text otherwise), shrunk until it fits its bounds.
void PaintLabel(QPainter &painter, const LabelTemplate &label,
                const QHash<QString, QString> &fields, const QRectF &page);

} // namespace velorin
