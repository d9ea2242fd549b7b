/*
 * Keeps three things in step as tools change: the bar's buttons, the window's own switches behind
 * ToolFlags, and the canvas's edit and tracker modes. Arming a tool, text excepted, runs reset()
 * first and then turns on that tool's button and switch, with object editing off until the tool is
 * left. Every pointer in ToolFlags must be set, since reset() writes through them all.
 */
#include "main/designers/common/designertools.h"

#include "main/canvas/canvascontrol.h"
#include "main/designers/common/canvasediting.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/selectioncommands.h"
#include "main/designers/common/toolicons.h"

#include <QDir>

namespace velorin::designers {

namespace {

const QString Select = QStringLiteral("tbQSLSelect");

} // namespace

// Whatever a tool switches on has to come after this call, or it is wiped again. The tracker mode
// is not touched.
void DesignerTools::reset()
{
    for (const QString &id : DrawToolIds())
        m_bar.setChecked(id, false);
    const ToolFlags &f = m_flags;
    for (bool *flag : {f.armed, f.picker, f.line, f.square, f.circle, f.ellipse, f.solidEllipse,
                       f.solidCircle, f.solidRect, f.zoom, f.text, f.picture, f.area, f.fill})
        *flag = false;
    m_bar.setBandVisible(QStringLiteral("Fonts"), false);
    m_bar.RecalcLayout();
    m_pic.SelectObject(QString());
    // When the flag is off the canvas keeps the edit mode it had. When it is on, the arming
    // methods have to turn editing off after their reset, not before.
    if (m_editAfterReset)
        m_pic.setEditObjects(true);
}

void DesignerTools::disableObjectMenus()
{
    for (const char *id : {"miFront", "miBack", "miForward", "miGrid", "miColorPicker",
                           "tbQSLSelect", "tbQSLLineStyle", "tbEllipse", "tbCircle",
                           "tbQSLSolidRect", "tbQSLSolidCircle", "tbQSLSolidEllipse", "tbSquare",
                           "tbLine", "tbQSLLineColor", "tbQSLText", "tbQSLPicture", "tbQSLFill"})
        m_bar.setEnabled(QLatin1String(id), false);
}

// Gives back less than disableObjectMenus() takes: miFront, miBack, miForward, tbQSLLineStyle and
// tbQSLLineColor stay as they are.
void DesignerTools::enableToolButtons()
{
    for (const char *id : {"miGrid", "tbQSLSelect", "tbEllipse", "tbCircle", "tbQSLSolidRect",
                           "tbQSLSolidCircle", "tbQSLSolidEllipse", "tbSquare", "tbLine",
                           "tbQSLText", "tbQSLPicture", "tbQSLFill", "miColorPicker"})
        m_bar.setEnabled(QLatin1String(id), true);
}

bool DesignerTools::armShape(const QString &id)
{
    // A new shape needs a row here, a switch in ToolFlags and a place in the list reset() clears.
    const ToolFlags &f = m_flags;
    const std::pair<const char *, bool *> shapes[] = {
        {"tbLine", f.line},
        {"tbSquare", f.square},
        {"tbCircle", f.circle},
        {"tbEllipse", f.ellipse},
        {"tbQSLSolidRect", f.solidRect},
        {"tbQSLSolidCircle", f.solidCircle},
        {"tbQSLSolidEllipse", f.solidEllipse},
    };
    for (const auto &[name, flag] : shapes) {
        if (id != QLatin1String(name))
            continue;
        // Reached only once the id has matched, so an unknown id leaves the armed tool alone.
        reset();
        m_bar.setChecked(id, true);
        m_pic.setTrackerMode(1);
        *flag = *f.armed = true;
        m_pic.setEditObjects(false);
        m_pic.SelectObject(QString());
        return true;
    }
    return false;
}

void DesignerTools::select()
{
    reset();
    m_pic.setEditObjects(true);
    // Takes back the 1 that a drawing tool set, which reset() leaves standing.
    m_pic.setTrackerMode(0);
    m_bar.setChecked(Select, true);
}

void DesignerTools::armPicture()
{
    reset();
    m_pic.setEditObjects(false);
    m_pic.setTrackerMode(1);
    *m_flags.picture = *m_flags.armed = true;
    m_pic.SelectObject(QString());
    m_bar.setChecked(QStringLiteral("tbQSLPicture"), true);
}

void DesignerTools::armArea()
{
    reset();
    m_bar.setChecked(QStringLiteral("tbQSLDrag"), true);
    m_bar.setChecked(Select, false);
    *m_flags.armed = *m_flags.area = true;
    m_pic.setTrackerMode(1);
    m_pic.setEditObjects(false);
}

void DesignerTools::armText()
{
    // The text tool arms on top of whatever tool was armed.
    m_bar.setChecked(QStringLiteral("tbQSLText"), true);
    *m_flags.armed = true;
    m_pic.setTrackerMode(1);
    *m_flags.text = true;
    m_pic.setEditObjects(false);
    m_bar.setChecked(Select, false);
}

// The armed switch stays off, as it does for the picker, so armed() is false for both tools and
// fillOrPicker() tells of them. The cursor is only returned; showing it is up to the caller.
QCursor DesignerTools::armFill(const QString &dataFolder)
{
    reset();
    *m_flags.fill = true;
    m_bar.setChecked(QStringLiteral("tbQSLFill"), true);
    QCursor cursor = ToolCursor(QDir(dataFolder).filePath(QStringLiteral("html/paint.cur")), false);
    m_pic.setTrackerMode(1);
    m_pic.setEditObjects(false);
    return cursor;
}

QCursor DesignerTools::armPicker(const QString &dataFolder)
{
    reset();
    m_pic.setEditObjects(false);
    m_bar.setChecked(QStringLiteral("miColorPicker"), true);
    *m_flags.picker = true;
    return ToolCursor(QDir(dataFolder).filePath(QStringLiteral("html/picker.cur")), true);
}

void DesignerTools::enterZoom()
{
    disableObjectMenus();
    reset();
    m_pic.SelectObject(QString());
    m_bar.setChecked(QStringLiteral("tbZoom"), true);
    *m_flags.armed = *m_flags.zoom = true;
    m_pic.setEditObjects(false);
    m_bar.setChecked(Select, false);
}

// Undoes enterZoom() without a reset(), which is enough because entering had already cleared the
// other switches.
void DesignerTools::leaveZoom(qint16 &zoomLevel)
{
    enableToolButtons();
    zoomLevel = 0;
    *m_flags.armed = false;
    *m_flags.zoom = false;
    m_bar.setChecked(QStringLiteral("tbZoom"), false);
    m_bar.setChecked(Select, true);
    m_pic.ZoomBitmap(QString(), 100);
    m_pic.setEditObjects(true);
}

// The button's state before the call decides. With miItalic down, `on` is true,
// updateItalic(false) goes to the selection and the button comes up. Bold passes its new state as
// text.
bool DesignerTools::toggleFontStyle(const QString &id)
{
    const bool on = m_bar.isChecked(id);
    if (id == QLatin1String("miBold")) {
        m_selection.updateBold(on ? QStringLiteral("0") : QStringLiteral("1"));
        m_pic.setChanged(true);
    } else if (id == QLatin1String("miItalic")) {
        m_selection.updateItalic(!on);
    } else if (id == QLatin1String("miUnderline")) {
        m_selection.updateUnderline(!on);
    } else if (id == QLatin1String("miStrikethrough")) {
        m_selection.updateStrikethrough(!on);
    } else {
        return false;
    }
    m_bar.setChecked(id, !on);
    return true;
}

void DesignerTools::arrange(const QString &id, bool reselect)
{
    // When no move is reported, the tools and the selection stay untouched.
    if (!m_selection.arrange(id))
        return;
    reset();
    // The reset dropped the selection, so these commands have no object left to move.
    for (const char *tool : {"miFront", "miBack", "miForward"})
        m_bar.setEnabled(QLatin1String(tool), false);
    // Presses the button without running select(), so the tracker mode stays and editing follows
    // m_editAfterReset.
    if (reselect)
        m_bar.setChecked(Select, true);
}

} // namespace velorin::designers
