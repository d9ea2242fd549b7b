#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractScrollArea;
class QCursor;
class QString;
class QWidget;

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers {

// The frame window that holds a designer: its sub-window inside the main
// window, or the designer itself.
QWidget *DesignerHost(QWidget *designer);
// Whether the designer is the window the operator works in.
bool DesignerIsActive(const QWidget *designer);
// The designers' pointers: 0 default, 1 arrow, 2 crosshair, 99 the tool's own.
void SetDesignerPointer(std::initializer_list<QWidget *> widgets, int pointer,
                        const QCursor &custom);

// Calls `activate` and `deactivate` as the designer's sub-window becomes or
// stops being the frame's active one (outside a frame: the window itself).
void FollowActivation(QWidget *designer, std::function<void()> activate,
                      std::function<void()> deactivate);

// Where a designer opens, in pixels: its kept place in twips, or a tenth of
// the main window for a coordinate kept as 0.
QPoint DesignerPlace(qint32 leftTwips, qint32 topTwips, qint32 mainWidthTwips,
                     qint32 mainHeightTwips, double twipsPerPixelX, double twipsPerPixelY);

// The start of a pointer event on a designer's canvas. On a designer that
// is not active it only brings the designer up (nothing selected, no object
// editable) and gives false; otherwise the canvas is readied for the event
// (objects editable again under the select tool with nothing selected).
bool TakeCanvasPointer(QWidget *designer, bool active, canvas::Pic &pic, bool selectToolChecked);
// Whether a designer is the window the operator works in, asked as events
// arrive (its frame links are not reachable while it is being built).
class DesignerActivity
{
public:
    virtual bool designerActive() const = 0;

protected:
    ~DesignerActivity() = default;
};

// Tells a canvas whether the press it is handling is the one that brought
// its designer up. Qt gives a clicked view the focus, and with it a frame
// child's activation, before the press arrives, so by then the designer
// already looks active.
class ActivatingPress : public QObject
{
public:
    ActivatingPress(QAbstractScrollArea *view, const DesignerActivity &designer);
    // True once, for the press that activated the designer.
    bool take() { return std::exchange(m_pressActivates, false); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractScrollArea *m_view;
    const DesignerActivity &m_designer;
    bool m_focusedWhileInactive = false;
    bool m_pressActivates = false;
};

// A pointer move with the left button down: a box the designer draws itself
// follows the drag at once.
void FollowOwnerDrawnDrag(canvas::Pic &pic, int keys);

// A message box over `parent` that the operator reads while the designer
// goes on (OK only, title "Velorin"); it goes once closed. `icon` as
// QMessageBox::Icon.
void OpenNotice(QWidget *parent, const QString &text, int icon);

// The designer's caption, on its frame too.
void SetDesignerTitle(QWidget *designer, const QString &caption);

// Puts the designer's frame at its kept place (DesignerPlace), fitted to the
// designer.
void PlaceDesignerWindow(QWidget *designer, qint32 leftTwips, qint32 topTwips,
                         qint32 mainWidthTwips, qint32 mainHeightTwips, double twipsPerPixelX,
                         double twipsPerPixelY);

} // namespace velorin::designers
