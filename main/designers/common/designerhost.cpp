/*
 * Gives the designers their common window handling: finding the frame, placing and titling it,
 * following its activation and setting pointers. DesignerHost is the base of it, since a designer
 * may sit in an MDI sub-window or stand alone, and the title, placing and raising go through it.
 * ActivatingPress watches focus and press events to tell a canvas which press brought its designer
 * up, and TakeCanvasPointer decides whether a pointer event may go on.
 */
#include "main/designers/common/designerhost.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/programmessage.h"
#include "main/designers/common/designerformat.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

namespace velorin::designers {

QWidget *DesignerHost(QWidget *designer)
{
    // Only the direct parent is tested, because QMdiSubWindow makes the widget it holds its own
    // child.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(designer->parentWidget()))
        return sub;
    return designer;
}

bool DesignerIsActive(const QWidget *designer)
{
    return HostIsActive(designer);
}

void SetDesignerPointer(std::initializer_list<QWidget *> widgets, int pointer,
                        const QCursor &custom)
{
    for (QWidget *w : widgets) {
        switch (pointer) {
        case 1:
            w->setCursor(Qt::ArrowCursor);
            break;
        case 2:
            w->setCursor(Qt::CrossCursor);
            break;
        case 99:
            w->setCursor(custom);
            break;
        default:
            // With no cursor of its own, the widget shows its parent's again.
            w->unsetCursor();
            break;
        }
    }
}

void FollowActivation(QWidget *designer, std::function<void()> activate,
                      std::function<void()> deactivate)
{
    // Created on the designer, where DragDialog later finds it among the direct children.
    auto *watch = new ActivationWatch(designer);
    QObject::connect(watch, &ActivationWatch::activated, designer, std::move(activate));
    QObject::connect(watch, &ActivationWatch::deactivated, designer, std::move(deactivate));
}

QPoint DesignerPlace(qint32 leftTwips, qint32 topTwips, qint32 mainWidthTwips,
                     qint32 mainHeightTwips, double tppX, double tppY)
{
    // A tenth of a main window 15000 twips wide is 1500 twips, or pixel 100 at 15 twips per pixel.
    // Negative places are kept as they are.
    const qint32 left = leftTwips != 0 ? leftTwips : mainWidthTwips / 10;
    const qint32 top = topTwips != 0 ? topTwips : mainHeightTwips / 10;
    return QPoint(int(left / tppX), int(top / tppY));
}

bool TakeCanvasPointer(QWidget *designer, bool active, canvas::Pic &pic, bool selectToolChecked)
{
    if (!active) {
        QWidget *h = DesignerHost(designer);
        // Raising comes with a false result, so that the caller leaves the event at that.
        h->raise();
        h->activateWindow();
        pic.setEditObjects(false);
        pic.SelectObject(QString());
        return false;
    }
    if (pic.SelectedObject().isEmpty() && selectToolChecked && !pic.EditObjects())
        pic.setEditObjects(true);
    pic.setChanged(false);
    pic.setMouseFlag(1);
    return true;
}

ActivatingPress::ActivatingPress(QAbstractScrollArea *view, const DesignerActivity &designer)
    : QObject(view), m_view(view), m_designer(designer)
{
    // Both are watched because focus events go to the view itself, while mouse presses go to its
    // viewport.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

bool ActivatingPress::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_view && type == QEvent::FocusIn &&
        static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
        // Asked while the focus is only arriving, before the view has handled it; at the press the
        // answer would already be yes.
        m_focusedWhileInactive = !m_designer.designerActive();
        // Only for the press being delivered: one on a scroll bar never
        // reaches the canvas.
        if (m_focusedWhileInactive)
            QTimer::singleShot(0, this, [this] { m_focusedWhileInactive = false; });
    } else if (watched == m_view->viewport() &&
               (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
        m_pressActivates = std::exchange(m_focusedWhileInactive, false);
    // The events are only observed and go on to the view and viewport.
    return QObject::eventFilter(watched, event);
}

void FollowOwnerDrawnDrag(canvas::Pic &pic, int keys)
{
    // Kind 7 is the line that addLine makes; other kinds need no redraw here.
    if ((keys & canvas::Pic::KeyLeft) && pic.EditObjects() &&
        pic.ObjectKind(pic.ObjectIndex(pic.SelectedObject())) == 7)
        pic.Redraw();
}

void OpenNotice(QWidget *parent, const QString &text, int icon)
{
    auto *box = NewProgramBox(parent, QMessageBox::Icon(icon), QStringLiteral("Velorin"), text);
    // open() returns at once, unlike exec(), so the caller goes on while the box is showing.
    box->open();
}

void SetDesignerTitle(QWidget *designer, const QString &caption)
{
    designer->setWindowTitle(caption);
    if (QWidget *h = DesignerHost(designer); h != designer)
        h->setWindowTitle(caption);
}

void PlaceDesignerWindow(QWidget *designer, qint32 leftTwips, qint32 topTwips,
                         qint32 mainWidthTwips, qint32 mainHeightTwips, double tppX, double tppY)
{
    QWidget *h = DesignerHost(designer);
    h->setWindowTitle(designer->windowTitle());
    // Fitted before the move; a designer without a frame keeps its own size.
    if (h != designer)
        h->adjustSize();
    h->move(DesignerPlace(leftTwips, topTwips, mainWidthTwips, mainHeightTwips, tppX, tppY));
}

} // namespace velorin::designers
