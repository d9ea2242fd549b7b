/*
 * Implements a scrollable, zoomable drawing canvas on top of a graphics view. Pixels live in named
 * surfaces, the one with the empty name being shown; above it lie the listed objects, then gauges
 * and level bars, and last the view's own selection and tracker marks. Edits to the object list go
 * through changed(), which rebuilds the scene items, while immediate drawing paints straight into
 * the shown surface and asks for an update. Mouse events are turned into canvas coordinates, may
 * select, move or size objects, and are passed on as MouseAction signals.
 */
#include "main/canvas/canvascontrol.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvasscript.h"
#include "main/canvas/floodfill.h"
#include "main/canvas/objectpainter.h"
#include "main/canvas/whitetransparent.h"

#include "platform/privatefile.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QScrollBar>
#include <QtMath>

namespace velorin::canvas {

namespace {

constexpr int kHandle = 6;    // side of the sizing handle, pixels
constexpr int kLineSlack = 3; // how near a line a point still hits it

// Expects "x y x y" with blanks between the numbers and at least two points: "0 0 10.6 4" gives
// (0,0) and (11,4), while an odd count, a single pair or a part that is no number rejects the
// whole text.
std::optional<QList<QPoint>> ParsePoints(const QString &text)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4 || parts.size() % 2 != 0)
        return std::nullopt;
    QList<QPoint> points;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        bool okX = false, okY = false;
        const double x = parts[i].toDouble(&okX);
        const double y = parts[i + 1].toDouble(&okY);
        if (!okX || !okY)
            return std::nullopt;
        points.append(QPoint(int(std::lround(x)), int(std::lround(y))));
    }
    return points;
}

bool HitsObject(const CanvasObject &o, QPoint p)
{
    // An object without width or height has a box that could hardly be hit, so it is treated like
    // a line and the distance to the segment counts instead.
    if (o.kind == KindLine || o.width == 0 || o.height == 0) {
        const QLineF line(o.left, o.top, o.left + o.width, o.top + o.height);
        const QPointF d = line.p2() - line.p1();
        const double len2 = d.x() * d.x() + d.y() * d.y();
        // Position of the nearest point along the segment, clamped to its ends; the length test
        // avoids a division by zero. For a line from (0,0) to (10,0) the point (5,3) gives t 0.5
        // and distance 3, a hit; (5,4) misses.
        double t = len2 > 0 ? QPointF::dotProduct(QPointF(p) - line.p1(), d) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const QPointF nearest = line.p1() + t * d;
        return QLineF(nearest, QPointF(p)).length() <= kLineSlack;
    }
    return NormalisedBox(o).contains(p);
}

} // namespace

// The scene paints the shown surface under the object items and the gauges
// over them, so rendering the scene gives the picture as the operator sees it.
class PicScene : public QGraphicsScene
{
public:
    explicit PicScene(Pic *pic) : QGraphicsScene(pic), m_pic(pic) {}

protected:
    void drawBackground(QPainter *painter, const QRectF &) override
    {
        painter->drawImage(0, 0, m_pic->m_surfaces.value(QString()));
    }
    void drawForeground(QPainter *painter, const QRectF &) override
    {
        for (auto it = m_pic->m_gauges.cbegin(); it != m_pic->m_gauges.cend(); ++it)
            m_pic->paintGauge(*painter, it.value());
        for (auto it = m_pic->m_levelBars.cbegin(); it != m_pic->m_levelBars.cend(); ++it)
            Pic::paintLevelBar(*painter, it.value());
    }

private:
    Pic *m_pic;
};

namespace {

// Holds copies of the object and its picture, so it stays as built when the list changes;
// changed() replaces it with a new one.
class ObjectItem : public QGraphicsItem
{
public:
    ObjectItem(CanvasObject object, QImage picture, QString callFont, FillNumbering numbering)
        : m_object(std::move(object)), m_picture(std::move(picture)),
          m_callFont(std::move(callFont)), m_numbering(numbering)
    {
        // Qt refreshes by the bounding rectangle, so it must cover all that is painted: the pen's
        // overhang on each side and, for text, which may run past its box, a generous area from
        // the top left corner.
        const int pen = AttributePenWidth(m_object.attributes);
        m_bounds = QRectF(NormalisedBox(m_object)).adjusted(-pen, -pen, pen, pen);
        if (m_object.kind == KindText)
            m_bounds = m_bounds.united(QRectF(m_bounds.topLeft(), QSizeF(4000, 2000)));
        setData(0, m_object.name);
    }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        PaintCanvasObject(*painter, m_object, m_picture.isNull() ? nullptr : &m_picture, m_callFont,
                          m_numbering);
    }

private:
    CanvasObject m_object;
    QImage m_picture;
    QString m_callFont;
    FillNumbering m_numbering;
    QRectF m_bounds;
};

} // namespace

Pic::Pic(QWidget *parent) : QGraphicsView(parent), m_scene(new PicScene(this))
{
    setScene(m_scene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing, false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // The marks drawn by drawForeground are no scene items, so Qt cannot tell which region they
    // touch; repainting the full viewport keeps old marks from staying behind.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setDragMode(QGraphicsView::NoDrag);
    // The shown surface exists from here on; the scene rectangle and RenderImage take their size
    // from it.
    CreateBitmap(QString(), 400, 300);
}

Pic::~Pic() = default;

// --- Objects ---------------------------------------------------------------

int Pic::indexOf(const QString &name) const
{
    for (int i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].name == name)
            return i;
    }
    return -1;
}

// Indexes count from 1 here, so 0, which ObjectIndex returns for an unknown name, gives null. The
// pointer is good until the list next changes.
const CanvasObject *Pic::at(int index) const
{
    return index >= 1 && index <= m_objects.size() ? &m_objects[index - 1] : nullptr;
}

CanvasObject *Pic::byName(const QString &name)
{
    const int i = indexOf(name);
    return i >= 0 ? &m_objects[i] : nullptr;
}

bool Pic::AddObject(const QString &name, int kind, int left, int top, int width, int height,
                    const QString &text, const QString &attributes)
{
    // A failed check leaves the list untouched. Keeping names distinct is up to the caller, as
    // lookups by name find the first match.
    if (!IsKnownKind(kind) || !FitsShort(left) || !FitsShort(top) || !FitsShort(width) ||
        !FitsShort(height))
        return false;
    m_objects.append(CanvasObject{name, kind, left, top, width, height, text, attributes});
    changed();
    return true;
}

bool Pic::AddObjects(const QList<CanvasObject> &objects)
{
    // Good objects are kept even when others are refused, and a false result tells that at least
    // one was skipped. The single changed() at the end rebuilds the scene once instead of once per
    // object.
    bool all = true;
    for (const CanvasObject &o : objects) {
        if (!IsKnownKind(o.kind) || !FitsShort(o.left) || !FitsShort(o.top) ||
            !FitsShort(o.width) || !FitsShort(o.height)) {
            all = false;
            continue;
        }
        m_objects.append(o);
    }
    changed();
    return all;
}

bool Pic::DeleteObject(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    m_lastDeleted = std::make_pair(i, m_objects.takeAt(i));
    // Tested after the removal: the selection stays if another object still bears the name.
    if (m_selected == name && indexOf(name) < 0)
        m_selected.clear();
    changed();
    return true;
}

bool Pic::Undo()
{
    // Names are unique: an object of that name made since (the field ticked
    // back) keeps the name, and the deleted one stays gone.
    if (!m_lastDeleted || indexOf(m_lastDeleted->second.name) >= 0) {
        m_lastDeleted.reset();
        return false;
    }
    // The list may have shrunk since the deletion: an object taken from index 5 goes in at 3, the
    // end, when the list now holds 3.
    const int at = std::min<int>(m_lastDeleted->first, int(m_objects.size()));
    m_objects.insert(at, m_lastDeleted->second);
    m_lastDeleted.reset();
    changed();
    return true;
}

void Pic::ClearObjects()
{
    m_objects.clear();
    m_selected.clear();
    changed();
}

int Pic::ObjectIndex(const QString &name) const
{
    return indexOf(name) + 1;
}

// The getters go through at(), so an index out of range gives the fallback instead of reading past
// the list.
#define VELORIN_GETTER(Name, Type, field, fallback)                                                \
    Type Pic::Name(int index) const                                                                \
    {                                                                                              \
        const CanvasObject *o = at(index);                                                         \
        return o ? o->field : fallback;                                                            \
    }
VELORIN_GETTER(ObjectName, QString, name, QString())
VELORIN_GETTER(ObjectKind, int, kind, 0)
VELORIN_GETTER(ObjectLeft, int, left, 0)
VELORIN_GETTER(ObjectTop, int, top, 0)
VELORIN_GETTER(ObjectWidth, int, width, 0)
VELORIN_GETTER(ObjectHeight, int, height, 0)
VELORIN_GETTER(ObjectText, QString, text, QString())
VELORIN_GETTER(ObjectAttributes, QString, attributes, QString())
#undef VELORIN_GETTER

#define VELORIN_SETTER(Name, field)                                                                \
    bool Pic::Name(const QString &name, int value)                                                 \
    {                                                                                              \
        CanvasObject *o = byName(name);                                                            \
        if (!o || !FitsShort(value))                                                               \
            return false;                                                                          \
        o->field = value;                                                                          \
        changed();                                                                                 \
        return true;                                                                               \
    }
VELORIN_SETTER(SetObjectLeft, left)
VELORIN_SETTER(SetObjectTop, top)
VELORIN_SETTER(SetObjectWidth, width)
VELORIN_SETTER(SetObjectHeight, height)
#undef VELORIN_SETTER

bool Pic::SizeObject(const QString &name, int width, int height)
{
    // Both sizes are checked before either is written, so a refusal leaves the object as it was
    // and a success rebuilds the scene once.
    CanvasObject *o = byName(name);
    if (!o || !FitsShort(width) || !FitsShort(height))
        return false;
    o->width = width;
    o->height = height;
    changed();
    return true;
}

bool Pic::SetObjectText(const QString &name, const QString &text)
{
    CanvasObject *o = byName(name);
    if (!o)
        return false;
    o->text = text;
    changed();
    return true;
}

bool Pic::SetObjectOrder(const QString &name, int position)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    // Positions count from 1 at the back, as the list index becomes the Z value. In a list of 5,
    // position 9 clamps to 5 and the object ends at index 4, in front; 0 clamps to 1, the back.
    const int to = std::clamp(position, 1, int(m_objects.size())) - 1;
    m_objects.move(i, to);
    changed();
    return true;
}

bool Pic::SetObjectAttributes(const QString &name, const QString &attributes, int merge)
{
    CanvasObject *o = byName(name);
    if (!o)
        return false;
    // A merge value of 1 changes the given keys alone; other values replace the whole string,
    // dropping keys that are not repeated.
    o->attributes = merge == 1 ? MergeAttributes(o->attributes, attributes) : attributes;
    changed();
    return true;
}

QString Pic::GetObjectAttribString(const QString &name, const QString &key) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : AttributeString(m_objects[i].attributes, key);
}

double Pic::GetObjectAttribValue(const QString &name, const QString &key) const
{
    const int i = indexOf(name);
    return i < 0 ? 0.0 : AttributeValue(m_objects[i].attributes, key);
}

bool Pic::HasObjectAttrib(const QString &name, const QString &key) const
{
    const int i = indexOf(name);
    return i >= 0 && HasAttribute(m_objects[i].attributes, key);
}

// --- Documents ---------------------------------------------------------------

bool Pic::LoadScript(const QString &path)
{
    // The file is read in full before the list is touched, so a failed read leaves the objects,
    // the selection and the undo as they were.
    ScriptReadResult read = ReadCanvasScriptFile(path);
    if (!read.ok) {
        m_lastError = read.error;
        return false;
    }
    // Success may still carry a message: skipped objects do not fail the load but are counted
    // here, so m_lastError is no test of the result.
    m_lastError =
        read.skippedObjects > 0
            ? QStringLiteral("%1 objects of unknown kinds were skipped.").arg(read.skippedObjects)
            : QString();
    m_objects = std::move(read.objects);
    m_selected.clear();
    m_lastDeleted.reset();
    changed();
    return true;
}

QByteArray Pic::ScriptText(const QStringList &commentLines) const
{
    return WriteCanvasScript(m_objects, commentLines);
}

bool Pic::SaveScript(const QString &path, const QStringList &commentLines)
{
    return WriteFileAtomically(path, ScriptText(commentLines), &m_lastError);
}

// --- Selection and view ---------------------------------------------------------

void Pic::setEditObjects(bool on)
{
    m_editObjects = on;
    // A move or size under way ends at once, without the ObjectChanged a release would send; a
    // tracker drag goes on.
    if (!on && (m_drag == Drag::Move || m_drag == Drag::Size))
        m_drag = Drag::None;
}

void Pic::SelectObject(const QString &name)
{
    m_selected = indexOf(name) >= 0 ? name : QString();
    viewport()->update();
}

QString Pic::ObjectAt(int x, int y) const
{
    // Walks from the end, since later objects are drawn over earlier ones and the topmost must
    // win.
    for (int i = int(m_objects.size()) - 1; i >= 0; --i) {
        if (HitsObject(m_objects[i], QPoint(x, y)))
            return m_objects[i].name;
    }
    return {};
}

void Pic::HideTracker()
{
    m_trackerShown = false;
    viewport()->update();
}

void Pic::ZoomBitmap(const QString &, double percent)
{
    if (percent <= 0)
        return;
    m_zoom = percent;
    // The zoom is absolute: setting 200 twice is still 200, because the transform is replaced, not
    // multiplied.
    QTransform t;
    t.scale(percent / 100.0, percent / 100.0);
    setTransform(t);
}

void Pic::ScrollTo(int bar, double percent)
{
    QScrollBar *sb = bar == 0 ? horizontalScrollBar() : verticalScrollBar();
    // With a range of 0 to 300, 50 percent sets 150; the scroll bar itself clamps results outside
    // its range.
    sb->setValue(sb->minimum() +
                 int(std::lround((sb->maximum() - sb->minimum()) * percent / 100.0)));
}

void Pic::ResetView(int, bool keepZoom)
{
    if (!keepZoom)
        ZoomBitmap(QString(), 100);
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void Pic::Redraw()
{
    // A Repaint handler that calls Redraw() would otherwise recurse without end; the nested call
    // returns here.
    if (m_inRedraw)
        return;
    m_inRedraw = true;
    // PaintObjects() sets this flag, so when a Repaint handler has called it already, the objects
    // are not announced a second time.
    m_paintedObjects = false;
    emit Repaint();
    if (!m_paintedObjects)
        PaintObjects();
    m_inRedraw = false;
    m_scene->update();
    viewport()->update();
}

void Pic::PaintObjects()
{
    m_paintedObjects = true;
    const QList<CanvasObject> snapshot = m_objects; // handlers may change the list
    for (const CanvasObject &o : snapshot) {
        // Pictures are announced and also have a scene item; owner-drawn objects have none, so
        // what the handler draws is all that shows of them.
        if (o.kind == KindPicture || o.kind == KindOwnerDrawn)
            emit DrawObject(o.name, o.kind, o.left, o.top, o.width, o.height, o.text, o.attributes);
    }
}

void Pic::PaintEnd()
{
    m_scene->update();
    viewport()->update();
}

// --- Surfaces ------------------------------------------------------------------

QImage &Pic::shown()
{
    return m_surfaces[QString()];
}

void Pic::CreateBitmap(const QString &name, int width, int height)
{
    // A size of 0 or less becomes 1, since an image without pixels is null and could not be
    // painted on.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(m_back);
    m_surfaces.insert(name, image);
    // Scrolling works on the scene rectangle, so it must follow the size of the shown surface.
    if (name.isEmpty())
        m_scene->setSceneRect(0, 0, image.width(), image.height());
    changed();
}

bool Pic::LoadBitmap(const QString &path, const QString &name)
{
    QImage image = ReadPictureFile(path);
    if (image.isNull())
        return false;
    m_surfaces.insert(name, image.convertToFormat(QImage::Format_RGB32));
    if (name.isEmpty())
        m_scene->setSceneRect(0, 0, image.width(), image.height());
    changed();
    return true;
}

bool Pic::SaveBitmap(const QString &path, const QString &name)
{
    // The empty name saves the picture as displayed, with objects, gauges and level bars; another
    // name saves the bare surface.
    const QImage image = name.isEmpty() ? RenderImage() : m_surfaces.value(name);
    if (image.isNull())
        return false;
    return WritePictureFile(image, path, {}, &m_lastError);
}

bool Pic::ResizeBitmap(const QString &name, int width, int height)
{
    auto it = m_surfaces.find(name);
    if (it == m_surfaces.end() || width <= 0 || height <= 0)
        return false;
    *it = it->scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (name.isEmpty())
        m_scene->setSceneRect(0, 0, width, height);
    changed();
    return true;
}

bool Pic::CopyBitmap(const QString &source, const QString &destination)
{
    if (!m_surfaces.contains(source))
        return false;
    QImage copy = m_surfaces.value(source);
    copy.detach();
    m_surfaces.insert(destination, copy);
    if (destination.isEmpty())
        m_scene->setSceneRect(0, 0, copy.width(), copy.height());
    changed();
    return true;
}

bool Pic::DrawBitmap(const QString &name, int x, int y)
{
    if (!m_surfaces.contains(name))
        return false;
    // The source is held as a shared copy before painting starts: when it is the shown surface
    // itself, the painter detaches the target and the source pixels stay unaltered while they are
    // read.
    const QImage source = m_surfaces.value(name);
    QPainter painter(&shown());
    painter.drawImage(x, y, source);
    painter.end();
    m_scene->update();
    return true;
}

bool Pic::DrawBitmapTransparent(const QString &name, int x, int y)
{
    if (!m_surfaces.contains(name))
        return false;
    const QImage source = m_surfaces.value(name);
    DrawWhiteTransparent(shown(), source, QPoint(x, y));
    m_scene->update();
    return true;
}

void Pic::SetBitmap(const QString &name, const QImage &picture)
{
    if (picture.isNull())
        return;
    m_surfaces.insert(name, picture.convertToFormat(QImage::Format_RGB32));
    if (name.isEmpty())
        m_scene->setSceneRect(0, 0, picture.width(), picture.height());
    changed();
}

int Pic::ColorDepth() const
{
    return depth();
}

bool Pic::BitmapExists(const QString &name) const
{
    return m_surfaces.contains(name);
}

bool Pic::FitTrackerToBitmap(const QString &name)
{
    if (!m_surfaces.contains(name))
        return false;
    // The tracker takes the picture's size where it stands.
    m_tracker = QRect(m_tracker.topLeft(), m_surfaces.value(name).size());
    m_trackerShown = true;
    viewport()->update();
    return true;
}

void Pic::ShowBitmap(const QString &name, int)
{
    if (!name.isEmpty())
        CopyBitmap(name, QString());
    m_scene->update();
    viewport()->update();
}

bool Pic::CopyToClipboard(const QString &name)
{
    const QImage image = name.isEmpty() ? RenderImage() : m_surfaces.value(name);
    if (image.isNull())
        return false;
    QGuiApplication::clipboard()->setImage(image);
    return true;
}

bool Pic::PasteBitmap(const QString &name)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return false;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return false;
    m_surfaces.insert(name, image.convertToFormat(QImage::Format_RGB32));
    changed();
    return true;
}

bool Pic::PickColor(const QString &name, int x, int y)
{
    const QImage image = name.isEmpty() ? RenderImage() : m_surfaces.value(name);
    // Coordinates are canvas pixels, not window ones. An unknown name gives a null image, whose
    // empty rectangle contains no point, so this one test covers both cases.
    if (!image.rect().contains(x, y))
        return false;
    m_picked = image.pixelColor(x, y);
    return true;
}

bool Pic::FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QImage Pic::RenderImage() const
{
    const QImage &surface = m_surfaces[QString()];
    QImage image(surface.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target are the same rectangle, so zoom and scroll position do not matter. The
    // selection and tracker stay out because the view draws them, not the scene.
    m_scene->render(&painter, QRectF(image.rect()), QRectF(image.rect()));
    return image;
}

// --- Immediate drawing -----------------------------------------------------------

QFont Pic::immediateFont() const
{
    // An empty font name falls back to m_callFont. Drawing and measuring share this font, so the
    // measured sizes belong to the text as drawn.
    return CanvasFont(FaceForFontName(m_fontName.isEmpty() ? m_callFont : m_fontName, m_callFont),
                      m_fontSize, m_fontBold, m_fontItalic, m_fontUnderline, m_fontStrikeout);
}

bool Pic::Polyline(const QString &points)
{
    const auto list = ParsePoints(points);
    if (!list)
        return false;
    // What is drawn here becomes part of the surface's pixels; later changes to the object list
    // neither repaint nor erase it.
    QPainter painter(&shown());
    painter.setPen(QPen(m_fore, m_penWidth, PenStyleForLine(m_drawStyle)));
    painter.drawPolyline(list->constData(), int(list->size()));
    painter.end();
    m_scene->update();
    return true;
}

bool Pic::Polygon(const QString &points)
{
    const auto list = ParsePoints(points);
    if (!list)
        return false;
    QPainter painter(&shown());
    painter.setPen(QPen(m_fore, m_penWidth, PenStyleForLine(m_drawStyle)));
    painter.setBrush(QBrush(m_fill, BrushStyleForFill(m_fillStyle, m_fillNumbering)));
    painter.drawPolygon(list->constData(), int(list->size()));
    painter.end();
    m_scene->update();
    return true;
}

void Pic::DrawText(int x, int y, const QString &text)
{
    QPainter painter(&shown());
    QFont font = immediateFont();
    if (!m_textAntialiased)
        font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(m_fore);
    // The huge rectangle serves to fix the top left corner; text runs on from there without
    // wrapping, and line breaks within it are kept.
    painter.drawText(QRect(x, y, 32767, 32767), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    m_scene->update();
}

void Pic::DrawLine(int x1, int y1, int x2, int y2)
{
    QPainter painter(&shown());
    painter.setPen(QPen(m_fore, m_penWidth, PenStyleForLine(m_drawStyle)));
    painter.drawLine(x1, y1, x2, y2);
    painter.end();
    m_scene->update();
}

void Pic::DrawCircle(int x, int y, int radius)
{
    QPainter painter(&shown());
    painter.setPen(QPen(m_fore, m_penWidth, PenStyleForLine(m_drawStyle)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPoint(x, y), radius, radius);
    painter.end();
    m_scene->update();
}

void Pic::DrawRectangle(int left, int top, int width, int height)
{
    DrawRoundRect(left, top, width, height, 0, 0);
}

void Pic::DrawRoundRect(int left, int top, int width, int height, int cornerWidth, int cornerHeight)
{
    QPainter painter(&shown());
    painter.setPen(QPen(m_fore, m_penWidth, PenStyleForLine(m_drawStyle)));
    painter.setBrush(QBrush(m_fill, BrushStyleForFill(m_fillStyle, m_fillNumbering)));
    // An outline one pixel wide reaches a pixel past the rectangle's size, hence the reduction: a
    // width of 10 from 0 covers columns 0 to 9. Negative sizes are turned round first.
    const QRect box = QRect(left, top, width, height).normalized().adjusted(0, 0, -1, -1);
    // Corner sizes are full ellipse axes and are halved into radii: 12 by 8 gives 6 and 4.
    // DrawRectangle passes 0 and takes the plain branch.
    if (cornerWidth > 0 && cornerHeight > 0)
        painter.drawRoundedRect(box, cornerWidth / 2.0, cornerHeight / 2.0);
    else
        painter.drawRect(box);
    painter.end();
    m_scene->update();
}

void Pic::DrawGrid(int left, int top, int cellWidth, int cellHeight, int columns, int rows)
{
    if (columns <= 0 || rows <= 0)
        return;
    QPainter painter(&shown());
    painter.setPen(QPen(m_fore, m_penWidth));
    // One line more than there are columns, to close the right edge: 3 columns of 20 from left 10
    // draw at 10, 30, 50 and 70.
    for (int c = 0; c <= columns; ++c)
        painter.drawLine(left + c * cellWidth, top, left + c * cellWidth, top + rows * cellHeight);
    for (int r = 0; r <= rows; ++r)
        painter.drawLine(left, top + r * cellHeight, left + columns * cellWidth,
                         top + r * cellHeight);
    painter.end();
    m_scene->update();
}

int Pic::FloodFill(int x, int y, int red, int green, int blue, int type)
{
    const int n =
        FloodFillImage(shown(), QPoint(x, y), QColor(red & 0xFF, green & 0xFF, blue & 0xFF),
                       type == 2 ? FloodMode::Boundary : FloodMode::Area, m_fill);
    m_scene->update();
    return n;
}

void Pic::RenderObjects()
{
    QPainter painter(&shown());
    // The objects become pixels of the shown surface but also stay in the list, so deleting one
    // later leaves its painted image behind.
    for (const CanvasObject &o : m_objects) {
        const QImage picture = pictureFor(o);
        PaintCanvasObject(painter, o, picture.isNull() ? nullptr : &picture, m_callFont,
                          m_fillNumbering);
    }
    painter.end();
    m_scene->update();
}

void Pic::ClearSurface()
{
    shown().fill(m_back);
    m_scene->update();
}

int Pic::GetTextWidth(const QString &text) const
{
    return QFontMetrics(immediateFont()).horizontalAdvance(text);
}

int Pic::GetTextHeight() const
{
    return QFontMetrics(immediateFont()).height();
}

// --- Gauges ------------------------------------------------------------------------

bool Pic::CreateGauge(const QString &name, const QString &picture, const QString &parameters,
                      const QString &text)
{
    if (!picture.isEmpty() && !m_surfaces.contains(picture))
        return false;
    m_gauges.insert(name, Gauge{picture, parameters, text,
                                AttributeValue(parameters, QStringLiteral("MinValue"))});
    m_scene->update();
    return true;
}

bool Pic::SetGaugeValue(const QString &name, double value)
{
    auto it = m_gauges.find(name);
    if (it == m_gauges.end())
        return false;
    it->value = value;
    m_scene->update();
    return true;
}

bool Pic::DeleteGauge(const QString &name)
{
    for (auto it = m_gauges.begin(); it != m_gauges.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            m_gauges.erase(it);
            m_scene->update();
            return true;
        }
    }
    return false;
}

bool Pic::GaugeExists(const QString &name) const
{
    for (auto it = m_gauges.cbegin(); it != m_gauges.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

double Pic::GaugeValue(const QString &name) const
{
    for (auto it = m_gauges.cbegin(); it != m_gauges.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it->value;
    return 0;
}

void Pic::paintGauge(QPainter &painter, const Gauge &g) const
{
    const QString &p = g.parameters;
    const QPointF origin(AttributeValue(p, QStringLiteral("Left")),
                         AttributeValue(p, QStringLiteral("Top")));
    if (!g.picture.isEmpty())
        painter.drawImage(origin, m_surfaces.value(g.picture));
    const double minV = AttributeValue(p, QStringLiteral("MinValue"));
    double maxV = AttributeValue(p, QStringLiteral("MaxValue"));
    // Keeps the division below from being by zero: with MinValue 5 and no MaxValue, the scale runs
    // from 5 to 6.
    if (maxV <= minV)
        maxV = minV + 1;
    const QString minA = AttributeString(p, QStringLiteral("MinAngle"));
    const QString maxA = AttributeString(p, QStringLiteral("MaxAngle"));
    // Angles in degrees run counterclockwise from the right, so the default sweep from 150 to 30
    // goes clockwise over the top. On a scale of 0 to 100, a value of 25 gives 120 degrees and 50
    // points straight up.
    const double a0 = minA.isEmpty() ? 150 : minA.toDouble();
    const double a1 = maxA.isEmpty() ? 30 : maxA.toDouble();
    const double f = std::clamp((g.value - minV) / (maxV - minV), 0.0, 1.0);
    const double angle = qDegreesToRadians(a0 + (a1 - a0) * f);
    const QPointF pivot = origin + QPointF(AttributeValue(p, QStringLiteral("X")),
                                           AttributeValue(p, QStringLiteral("Y")));
    double length = AttributeValue(p, QStringLiteral("Length"));
    if (length <= 0)
        length = 40;
    // Y grows downwards on the canvas, hence the minus before the sine.
    const QPointF tip = pivot + QPointF(std::cos(angle) * length, -std::sin(angle) * length);
    // The same painter goes on to draw further gauges and bars, so pen, font and antialiasing are
    // put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(AttributeColour(p, QStringLiteral("ForeColor"), Qt::red),
                        std::max(1.0, AttributeValue(p, QStringLiteral("PenWidth")))));
    painter.drawLine(pivot, tip);
    if (!g.text.isEmpty()) {
        painter.setFont(CanvasFont(QStringLiteral("Arial"), 8));
        painter.drawText(QRectF(pivot.x() - 50, pivot.y() + 2, 100, 20),
                         Qt::AlignHCenter | Qt::AlignTop, g.text);
    }
    painter.restore();
}

// --- Level bars ------------------------------------------------------------------------

namespace {

// Whole numbers separated by commas, blanks allowed; nothing unless exactly `count`.
std::optional<QList<int>> NumberList(const QString &text, int count)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count)
        return std::nullopt;
    QList<int> numbers;
    for (const QString &p : parts) {
        bool ok = false;
        const double v = p.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || std::abs(v) > 32767)
            return std::nullopt;
        numbers.append(int(std::lround(v)));
    }
    return numbers;
}

QColor ColourAt(const QList<int> &n, int at)
{
    return QColor(std::clamp(n[at], 0, 255), std::clamp(n[at + 1], 0, 255),
                  std::clamp(n[at + 2], 0, 255));
}

} // namespace

bool Pic::CreateLevelBar(const QString &name, const QString &placement,
                         const QString &specification)
{
    // Both texts are parsed before anything is stored, so a bad one leaves an existing bar of that
    // name unchanged.
    const auto box = NumberList(placement, 4);
    const auto spec = NumberList(specification, 11);
    if (!box || !spec)
        return false;
    LevelBar bar;
    bar.box = QRect((*box)[0], (*box)[1], (*box)[2], (*box)[3]).normalized();
    // The second number is the starting level; the colours begin at the third, sixth and ninth,
    // three numbers each.
    bar.value = std::clamp((*spec)[1], 0, 255);
    bar.cap = ColourAt(*spec, 2);
    bar.fill = ColourAt(*spec, 5);
    bar.frame = ColourAt(*spec, 8);
    m_levelBars.insert(name, bar);
    m_scene->update();
    return true;
}

bool Pic::SetLevelBarValue(const QString &name, double value)
{
    auto it = m_levelBars.find(name);
    // NaN must be stopped here, as std::clamp would let it through to the rounding in
    // paintLevelBar.
    if (it == m_levelBars.end() || !std::isfinite(value))
        return false;
    it->value = std::clamp(value, 0.0, 255.0);
    m_scene->update();
    return true;
}

double Pic::LevelBarValue(const QString &name) const
{
    return m_levelBars.value(name).value;
}

bool Pic::DeleteLevelBar(const QString &name)
{
    const bool removed = m_levelBars.remove(name) > 0;
    m_scene->update();
    return removed;
}

void Pic::ClearLevelBars()
{
    m_levelBars.clear();
    m_scene->update();
}

void Pic::paintLevelBar(QPainter &painter, const LevelBar &bar)
{
    const QRect &b = bar.box;
    if (b.width() < 1 || b.height() < 1)
        return;
    // The bar fills from the bottom and 255 is full: a box 51 high with value 100 fills its lowest
    // 20 rows.
    const int filled = int(std::lround(b.height() * bar.value / 255.0));
    painter.save();
    if (filled > 0) {
        // bottom() is the last row inside the rectangle, so one is added: with rows 0 to 50 and 20
        // filled, the level starts at row 31.
        const QRect level(b.left(), b.bottom() - filled + 1, b.width(), filled);
        painter.fillRect(level, bar.fill);
        painter.fillRect(QRect(level.left(), level.top(), level.width(), std::min(2, filled)),
                         bar.cap);
    }
    painter.setPen(QPen(bar.frame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(b.adjusted(0, 0, -1, -1));
    painter.restore();
}

// --- Properties ----------------------------------------------------------------------

int Pic::BackColor() const
{
    return ColourNumber(m_back);
}
void Pic::setBackColor(int colour)
{
    // Existing surfaces keep their pixels; the colour takes effect at the next CreateBitmap or
    // ClearSurface. A system colour number is resolved now, so BackColor() returns the plain RGB
    // number.
    m_back = ColourFromNumber(colour);
}
int Pic::ForeColor() const
{
    return ColourNumber(m_fore);
}
void Pic::setForeColor(int colour)
{
    m_fore = ColourFromNumber(colour);
}
int Pic::FillColor() const
{
    return ColourNumber(m_fill);
}
void Pic::setFillColor(int colour)
{
    m_fill = ColourFromNumber(colour);
}
void Pic::setFillNumbering(FillNumbering numbering)
{
    m_fillNumbering = numbering;
    changed();
}
int Pic::MarkColor() const
{
    return ColourNumber(m_mark);
}
void Pic::setMarkColor(int colour)
{
    m_mark = ColourFromNumber(colour);
    viewport()->update();
}

int Pic::ShiftMask(int keyFlags)
{
    // Shift counts 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5; the mouse button flags are left
    // out.
    return ((keyFlags & KeyShift) ? 1 : 0) | ((keyFlags & KeyCtrl) ? 2 : 0) |
           ((keyFlags & KeyAlt) ? 4 : 0);
}

// --- Scene and mouse -----------------------------------------------------------------

QImage Pic::pictureFor(const CanvasObject &o) const
{
    if (o.kind != KindPicture)
        return {};
    // A surface named like the object comes before the file named in its text, so a picture can be
    // supplied from memory.
    if (m_surfaces.contains(o.name))
        return m_surfaces.value(o.name);
    auto it = m_pictureCache.constFind(o.text);
    if (it != m_pictureCache.cend())
        return it.value();
    const QImage image = ReadPictureFile(o.text);
    // Failed reads are cached too, as null images, so a missing file is not tried again until
    // changed() empties the cache.
    m_pictureCache.insert(o.text, image);
    return image;
}

void Pic::changed()
{
    // Emptied first so that the rebuild reads picture files anew; objects sharing one file then
    // read it once per rebuild.
    m_pictureCache.clear();
    const QList<QGraphicsItem *> old = m_scene->items();
    for (QGraphicsItem *item : old) {
        m_scene->removeItem(item);
        delete item;
    }
    for (int i = 0; i < m_objects.size(); ++i) {
        const CanvasObject &o = m_objects[i];
        if (o.kind == KindOwnerDrawn)
            continue;
        auto *item = new ObjectItem(o, pictureFor(o), m_callFont, m_fillNumbering);
        // Owner-drawn objects keep their index though they get no item, so Z values still match
        // list positions.
        item->setZValue(i);
        m_scene->addItem(item);
    }
    m_scene->update();
    viewport()->update();
}

QPoint Pic::canvasPoint(const QPoint &viewPoint) const
{
    const QPointF p = mapToScene(viewPoint);
    // A plain cast rounds towards zero; floor() does not. At 200 percent zoom, view pixel -1 maps
    // to -0.5 and belongs to canvas pixel -1, not 0.
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

int Pic::keyFlags(const QMouseEvent *event) const
{
    int flags = 0;
    // buttons() tells what is still held, so on a release the button just let go is no longer
    // among the flags.
    if (event->buttons() & Qt::LeftButton)
        flags |= KeyLeft;
    if (event->buttons() & Qt::RightButton)
        flags |= KeyRight;
    const Qt::KeyboardModifiers m = event->modifiers();
    if (m & Qt::ShiftModifier)
        flags |= KeyShift;
    if (m & Qt::ControlModifier)
        flags |= KeyCtrl;
    if (m & Qt::AltModifier)
        flags |= KeyAlt;
    return flags;
}

QRect Pic::handleRect(const QRect &box) const
{
    // Seven pixels wide and centred on the corner: with the right edge at 99 it covers 96 to 102,
    // so part of it lies outside the box.
    return QRect(box.right() - kHandle / 2, box.bottom() - kHandle / 2, kHandle + 1, kHandle + 1);
}

void Pic::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = canvasPoint(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // The left button held is a drag the window follows: a pop-up now
        // would take the left's release, and the drag would go on without it.
        if (!(event->buttons() & Qt::LeftButton))
            emit MouseAction(2, keyFlags(event), p.x(), p.y());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_drag = Drag::None;
    m_dragStart = p;
    if (m_editObjects) {
        const CanvasObject *selected =
            indexOf(m_selected) >= 0 ? &m_objects[indexOf(m_selected)] : nullptr;
        // The handle is tested before ObjectAt, since it reaches past the box and may lie over
        // another object, which would otherwise be picked.
        if (selected && handleRect(NormalisedBox(*selected)).contains(p)) {
            m_drag = Drag::Size;
            m_dragOrigin = *selected;
        } else if (const QString hit = ObjectAt(p.x(), p.y()); !hit.isEmpty()) {
            SelectObject(hit);
            m_drag = Drag::Move;
            m_dragOrigin = m_objects[indexOf(hit)];
        } else {
            SelectObject(QString());
        }
    }
    if (m_drag == Drag::None && m_trackerMode == 1) {
        m_drag = Drag::Tracker;
        m_tracker = QRect(p, QSize(0, 0));
        m_trackerShown = true;
    }
    // Sent last, when selection and drag are set up, so that a handler sees the finished state.
    emit MouseAction(1, keyFlags(event), p.x(), p.y());
}

void Pic::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = canvasPoint(event->position().toPoint());
    const QPoint d = p - m_dragStart;
    // Looked up by name on each move, because a handler of an earlier MouseAction may have deleted
    // the object or reordered the list; a null result then leaves the objects alone.
    CanvasObject *o =
        (m_drag == Drag::Move || m_drag == Drag::Size) ? byName(m_dragOrigin.name) : nullptr;
    if (o && m_drag == Drag::Move) {
        // Counted from the position at the press, not from the last move, so clamping does not add
        // up: from left 100, a press at 50 and a pointer at 70 give 120.
        o->left = std::clamp(m_dragOrigin.left + d.x(), -32768, 32767);
        o->top = std::clamp(m_dragOrigin.top + d.y(), -32768, 32767);
        changed();
    } else if (o && m_drag == Drag::Size) {
        // Dragging past the opposite corner makes the size negative, which is kept as it is;
        // NormalisedBox serves where a plain box is needed.
        o->width = std::clamp(m_dragOrigin.width + d.x(), -32768, 32767);
        o->height = std::clamp(m_dragOrigin.height + d.y(), -32768, 32767);
        changed();
    } else if (m_drag == Drag::Tracker) {
        // The rectangle spans the drag: a click leaves it empty.
        m_tracker = QRect(std::min(m_dragStart.x(), p.x()), std::min(m_dragStart.y(), p.y()),
                          std::abs(d.x()), std::abs(d.y()));
        viewport()->update();
    }
    emit MouseAction(0, keyFlags(event), p.x(), p.y());
}

void Pic::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = canvasPoint(event->position().toPoint());
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before any signal goes out, so that handlers find no drag under way.
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (drag == Drag::Move || drag == Drag::Size) {
        const int i = indexOf(m_dragOrigin.name);
        // A click without movement, or a drag back to the start, changes nothing and sends no
        // ObjectChanged.
        if (i >= 0 && m_objects[i] != m_dragOrigin) {
            m_changed = true;
            const CanvasObject &o = m_objects[i];
            emit ObjectChanged(o.name, o.left, o.top, o.width, o.height);
        }
    }
    emit MouseAction(3, keyFlags(event), p.x(), p.y());
}

void Pic::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click is the left button's, as press and release are.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = canvasPoint(event->position().toPoint());
    emit MouseAction(5, keyFlags(event), p.x(), p.y());
}

void Pic::drawForeground(QPainter *painter, const QRectF &rect)
{
    // The base call runs the scene's foreground, so the marks below lie over gauges and level
    // bars.
    QGraphicsView::drawForeground(painter, rect);
    painter->save();
    const int i = indexOf(m_selected);
    if (i >= 0) {
        const QRect box = NormalisedBox(m_objects[i]);
        // A pen of width 0 is cosmetic: one pixel wide at any zoom.
        painter->setPen(QPen(m_mark, 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
        if (m_editObjects)
            painter->fillRect(handleRect(box), m_mark);
    }
    if (m_trackerShown) {
        painter->setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(m_tracker);
    }
    painter->restore();
}

} // namespace velorin::canvas
