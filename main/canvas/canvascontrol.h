#pragma once

#include "main/canvas/canvasobject.h"
#include "main/canvas/objectpainter.h"

#include <QGraphicsView>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>

namespace velorin::canvas {

class PicScene;

// The drawing canvas control: named objects drawn in order over named raster
// surfaces ("" is the one shown). Member names follow the QSL designer's use;
// the other windows' names for the same members are listed in
// main/canvas/README.md. Positions are canvas pixels, colours the number
// r + 256 g + 65536 b, indexes run from 1 in drawing order.
class Pic : public QGraphicsView
{
    Q_OBJECT

public:
    explicit Pic(QWidget *parent = nullptr);
    ~Pic() override;

    // --- Objects ------------------------------------------------------------
    // False (nothing added) for an unknown kind or a box outside 16 bits.
    bool AddObject(const QString &name, int kind, int left, int top, int width, int height,
                   const QString &text, const QString &attributes);
    // Several objects with one rebuild of the picture; false when any was
    // refused (the others are added).
    bool AddObjects(const QList<CanvasObject> &objects);
    bool DeleteObject(const QString &name);
    // Puts the object deleted last back at its place in the order, unless
    // another object has taken its name since.
    bool Undo();
    void ClearObjects();
    int ObjectCount() const { return int(m_objects.size()); }
    int ObjectIndex(const QString &name) const; // 0 when absent
    QString ObjectName(int index) const;
    int ObjectKind(int index) const;
    int ObjectLeft(int index) const;
    int ObjectTop(int index) const;
    int ObjectWidth(int index) const;
    int ObjectHeight(int index) const;
    QString ObjectText(int index) const;
    QString ObjectAttributes(int index) const;
    bool SetObjectLeft(const QString &name, int value);
    bool SetObjectTop(const QString &name, int value);
    bool SetObjectWidth(const QString &name, int value);
    bool SetObjectHeight(const QString &name, int value);
    bool SizeObject(const QString &name, int width, int height);
    bool SetObjectText(const QString &name, const QString &text);
    // Moves the object to `position` (1 = drawn first), clamped to the count.
    bool SetObjectOrder(const QString &name, int position);
    // merge 1: only the keys given change; 0: the string replaces the old one.
    bool SetObjectAttributes(const QString &name, const QString &attributes, int merge);
    QString GetObjectAttribString(const QString &name, const QString &key) const;
    double GetObjectAttribValue(const QString &name, const QString &key) const;
    // Whether the object exists and its attributes name `key`.
    bool HasObjectAttrib(const QString &name, const QString &key) const;
    const QList<CanvasObject> &objects() const { return m_objects; }

    // --- Documents ----------------------------------------------------------
    // Reads the whole file first; the objects are replaced only when it reads
    // cleanly. On failure LastError() tells why and nothing changed.
    bool LoadScript(const QString &path);
    // Writes `commentLines` (each gets a leading "'") and the objects beside
    // `path`, then renames over it.
    bool SaveScript(const QString &path, const QStringList &commentLines = {});
    QByteArray ScriptText(const QStringList &commentLines = {}) const;
    QString LastError() const { return m_lastError; }

    // --- Selection, editing and view ----------------------------------------
    void SelectObject(const QString &name);
    QString SelectedObject() const { return m_selected; }
    QString ObjectAt(int x, int y) const; // the top object, "" on empty space
    bool EditObjects() const { return m_editObjects; }
    // Turned off, it also ends a move or size the mouse had started.
    void setEditObjects(bool on);
    int TrackerMode() const { return m_trackerMode; }
    void setTrackerMode(int mode) { m_trackerMode = mode; }
    int TrackerLeft() const { return m_tracker.left(); }
    int TrackerTop() const { return m_tracker.top(); }
    int TrackerWidth() const { return m_tracker.width(); }
    int TrackerHeight() const { return m_tracker.height(); }
    void setTrackerHeight(int height) { m_tracker.setHeight(height); }
    void HideTracker();
    // The dragged rectangle is on show: a drag left it standing.
    bool TrackerShown() const { return m_trackerShown; }
    void ZoomBitmap(const QString &name, double percent);
    double zoomPercent() const { return m_zoom; }
    // bar 0 horizontal, 1 vertical; percent of the scroll range.
    void ScrollTo(int bar, double percent);
    void Redraw();
    void ResetView(int mode = 2, bool keepZoom = false);

    // --- Named surfaces -----------------------------------------------------
    void CreateBitmap(const QString &name, int width, int height); // filled with BackColor
    bool LoadBitmap(const QString &path, const QString &name);
    bool SaveBitmap(const QString &path, const QString &name);
    bool ResizeBitmap(const QString &name, int width, int height);
    bool CopyBitmap(const QString &source, const QString &destination);
    bool DrawBitmap(const QString &name, int x, int y);
    // The same with white pixels of the picture left out (layers drawn on white).
    bool DrawBitmapTransparent(const QString &name, int x, int y);
    // A circle outline in the fore colour and pen width.
    void DrawCircle(int x, int y, int radius);
    bool BitmapExists(const QString &name) const;
    bool FitTrackerToBitmap(const QString &name);
    void ShowBitmap(const QString &name, int mode = 1);
    bool CopyToClipboard(const QString &name);
    bool PasteBitmap(const QString &name); // false, nothing changed, without a picture
    bool PickColor(const QString &name, int x, int y);
    int PickedRed() const { return m_picked.red(); }
    int PickedGreen() const { return m_picked.green(); }
    int PickedBlue() const { return m_picked.blue(); }
    static bool FileExists(const QString &path);
    QImage bitmap(const QString &name) const { return m_surfaces.value(name); }
    // Keeps a picture the program made under a name.
    void SetBitmap(const QString &name, const QImage &picture);
    // Bits per pixel of the display.
    int ColorDepth() const;
    // The shown picture as drawn: surface "", objects and gauges.
    QImage RenderImage() const;

    // --- Immediate drawing on the shown surface ------------------------------
    bool Polyline(const QString &points);
    bool Polygon(const QString &points);
    void DrawText(int x, int y, const QString &text);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRectangle(int left, int top, int width, int height);
    void DrawRoundRect(int left, int top, int width, int height, int cornerWidth, int cornerHeight);
    void DrawGrid(int left, int top, int cellWidth, int cellHeight, int columns, int rows);
    // type 2: out to the boundary colour r, g, b; 0 and 1: the area of that colour.
    int FloodFill(int x, int y, int red, int green, int blue, int type);
    void ClearSurface();
    // Draws every object onto the shown surface (they stay objects).
    void RenderObjects();
    int GetTextWidth(const QString &text) const;
    int GetTextHeight() const;
    // The face used for font code 15 (the call-sign font) and by FontName "".
    void SetFontName(const QString &face) { m_callFont = face; }
    void PaintBegin() {}
    // Raises DrawObject for every picture and owner-drawn object, in order.
    void PaintObjects();
    void PaintEnd();

    // A needle over a kept picture. Parameters are "Key=value;" pairs:
    // Left, Top (canvas place), X, Y (pivot in the picture), Length,
    // MinValue, MaxValue, MinAngle, MaxAngle (degrees, 0 right, counter-
    // clockwise), ForeColor, PenWidth. `text` is written under the pivot.
    bool CreateGauge(const QString &name, const QString &picture, const QString &parameters,
                     const QString &text);
    bool SetGaugeValue(const QString &name, double value);
    // Names compared without regard to case; false when there is none.
    bool DeleteGauge(const QString &name);
    bool GaugeExists(const QString &name) const;
    double GaugeValue(const QString &name) const; // 0 when absent

    // A level bar: a meter column drawn over the objects. `placement` is
    // "left,top,width,height"; `specification` is "style,level,r,g,b,r,g,b,
    // r,g,b": the level (0 bottom to 255 top) fills the column in the second
    // colour under a cap in the first, the third frames it. Numbers may carry
    // blanks. False, nothing added, when either text does not read.
    bool CreateLevelBar(const QString &name, const QString &placement,
                        const QString &specification);
    bool SetLevelBarValue(const QString &name, double value);
    double LevelBarValue(const QString &name) const; // 0 when absent
    bool DeleteLevelBar(const QString &name);
    void ClearLevelBars();
    int LevelBarCount() const { return int(m_levelBars.size()); }

    // --- Properties -----------------------------------------------------------
    int BackColor() const;
    void setBackColor(int colour);
    int ForeColor() const;
    void setForeColor(int colour);
    int FillColor() const;
    void setFillColor(int colour);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style) { m_fillStyle = style; }
    // How FillStyle and the objects' "FillStyle" read (Surface unless set).
    FillNumbering fillNumbering() const { return m_fillNumbering; }
    void setFillNumbering(FillNumbering numbering);
    int PenWidth() const { return m_penWidth; }
    void setPenWidth(int width) { m_penWidth = std::max(1, width); }
    int DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(int style) { m_drawStyle = style; }
    QString FontName() const { return m_fontName; }
    void setFontName(const QString &name) { m_fontName = name; }
    double FontSize() const { return m_fontSize; }
    void setFontSize(double points) { m_fontSize = points > 0 ? points : m_fontSize; }
    bool FontBold() const { return m_fontBold; }
    void setFontBold(bool on) { m_fontBold = on; }
    bool FontItalic() const { return m_fontItalic; }
    void setFontItalic(bool on) { m_fontItalic = on; }
    bool FontUnderline() const { return m_fontUnderline; }
    void setFontUnderline(bool on) { m_fontUnderline = on; }
    bool FontStrikeout() const { return m_fontStrikeout; }
    // Text drawn on the shown surface in whole pixels of the fore colour
    // (off: softened edges), so a window can read colours back unmixed.
    bool TextAntialiased() const { return m_textAntialiased; }
    void setTextAntialiased(bool on) { m_textAntialiased = on; }
    void setFontStrikeout(bool on) { m_fontStrikeout = on; }
    bool Changed() const { return m_changed; }
    void setChanged(bool on) { m_changed = on; }
    int MouseFlag() const { return m_mouseFlag; }
    void setMouseFlag(int flag) { m_mouseFlag = flag; }
    int MarkColor() const;
    void setMarkColor(int colour);
    int CanvasWidth() const { return m_surfaces.value(QString()).width(); }
    int CanvasHeight() const { return m_surfaces.value(QString()).height(); }

    // Key flags of MouseAction: 1 left, 2 right button, 4 Shift, 8 Ctrl, 32 Alt.
    enum KeyFlag { KeyLeft = 1, KeyRight = 2, KeyShift = 4, KeyCtrl = 8, KeyAlt = 32 };
    // The same state as the shift mask 1 Shift, 2 Ctrl, 4 Alt.
    static int ShiftMask(int keyFlags);

signals:
    // 0 move, 1 left press (after the canvas's own selection), 2 right press,
    // 3 left release, 5 left double click.
    void MouseAction(int action, int keyFlags, int x, int y);
    void ObjectChanged(const QString &name, int left, int top, int width, int height);
    void Repaint();
    void DrawObject(const QString &name, int kind, int left, int top, int width, int height,
                    const QString &text, const QString &attributes);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    friend class PicScene;
    struct Gauge
    {
        QString picture;
        QString parameters;
        QString text;
        double value = 0;
    };
    struct LevelBar
    {
        QRect box;
        QColor cap, fill, frame;
        double value = 0;
    };
    enum class Drag { None, Move, Size, Tracker };

    int indexOf(const QString &name) const; // 0-based, -1 when absent
    const CanvasObject *at(int index) const;
    CanvasObject *byName(const QString &name);
    QImage &shown();
    QImage pictureFor(const CanvasObject &object) const;
    void changed();
    void paintScene(QPainter &painter) const;
    void paintGauge(QPainter &painter, const Gauge &gauge) const;
    static void paintLevelBar(QPainter &painter, const LevelBar &bar);
    QFont immediateFont() const;
    QPoint canvasPoint(const QPoint &viewPoint) const;
    int keyFlags(const QMouseEvent *event) const;
    QRect handleRect(const QRect &box) const;

    PicScene *m_scene = nullptr;
    QList<CanvasObject> m_objects;
    std::optional<std::pair<int, CanvasObject>> m_lastDeleted;
    QString m_selected;
    QHash<QString, QImage> m_surfaces;
    QHash<QString, Gauge> m_gauges;
    QHash<QString, LevelBar> m_levelBars;
    mutable QHash<QString, QImage> m_pictureCache;
    QString m_lastError;
    QString m_callFont;
    bool m_editObjects = false;
    int m_trackerMode = 0;
    QRect m_tracker;
    bool m_trackerShown = false;
    double m_zoom = 100;
    QColor m_back = Qt::white;
    QColor m_fore = Qt::black;
    QColor m_fill = Qt::white;
    QColor m_mark = Qt::red;
    QColor m_picked;
    int m_fillStyle = 1;
    FillNumbering m_fillNumbering = FillNumbering::Surface;
    int m_penWidth = 1;
    int m_drawStyle = 0;
    QString m_fontName = QStringLiteral("1");
    double m_fontSize = 10;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    bool m_fontUnderline = false;
    bool m_fontStrikeout = false;
    bool m_textAntialiased = true;
    bool m_changed = false;
    int m_mouseFlag = 0;
    bool m_inRedraw = false;
    bool m_paintedObjects = false;
    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    CanvasObject m_dragOrigin;
};

} // namespace velorin::canvas
