/*
 * Changes the selected canvas object and mirrors a text's font in the toolbar's font controls.
 * Commands share no state of their own: the selection, attributes and changed flag live in the
 * canvas, the shown values in the bar. An edit asks the canvas for the selected name, writes
 * attributes under that name and then redraws. Most font commands go through one attribute setter
 * that ignores anything but a text; the object named "Call" has its face handled apart, through
 * the canvas font and the caller's own variable. Two free functions at the end work on a canvas
 * without a selection.
 */
#include "main/designers/common/selectioncommands.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvascontrol.h"
#include "main/designers/common/canvasediting.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"

#include <QComboBox>

namespace velorin::designers {

QString SelectionCommands::selectedText() const
{
    // The canvas hands out a name, while the kind is asked for by index, hence the lookup. Kind 2
    // is a text; any other kind gives the same empty answer as no selection.
    const QString selected = m_pic.SelectedObject();
    if (selected.isEmpty() || m_pic.ObjectKind(m_pic.ObjectIndex(selected)) != 2)
        return QString();
    return selected;
}

bool SelectionCommands::editSelectedText(const std::function<QString(const QString &)> &editText)
{
    const QString selected = selectedText();
    if (selected.isEmpty())
        return false;
    // Calling an empty std::function would throw, so an unset callback counts as an empty answer
    // and leaves the text alone.
    const QString text =
        editText ? editText(m_pic.ObjectText(m_pic.ObjectIndex(selected))) : QString();
    if (!text.isEmpty()) {
        m_pic.SetObjectText(selected, text);
        m_pic.setChanged(true);
        m_pic.Redraw();
    }
    // True means a text was selected, not that it changed: an empty answer also gets here.
    return true;
}

// Every font command except the face of "Call" ends up here. The pair is one "Key=value" item. The
// face and bold pass markChanged as true; italic, underline, strikeout and size pass false and
// only redraw.
void SelectionCommands::setTextAttribute(const QString &pair, bool markChanged)
{
    const QString selected = selectedText();
    if (selected.isEmpty())
        return;
    m_pic.SetObjectAttributes(selected, pair, 1);
    if (markChanged)
        m_pic.setChanged(true);
    m_pic.Redraw();
}

void SelectionCommands::updateFont(const QString &fontName, QString &callFont)
{
    const QString selected = selectedText();
    if (selected.isEmpty())
        return;
    // The face of "Call" is kept as a plain name in two places, the canvas and callFont, and both
    // must be set together. Other texts store a font code in their own attributes, and
    // setTextAttribute marks and redraws for them.
    if (selected != QLatin1String("Call")) {
        setTextAttribute(QStringLiteral("FontName=") + canvas::FontCodeFromName(fontName), true);
        return;
    }
    m_pic.SetFontName(fontName);
    callFont = fontName;
    m_pic.setChanged(true);
    m_pic.Redraw();
}

void SelectionCommands::updateBold(const QString &boldOn)
{
    setTextAttribute(QStringLiteral("FontBold=") + boldOn, true);
}

void SelectionCommands::updateItalic(bool on)
{
    setTextAttribute(QStringLiteral("FontItalic=") + (on ? u'1' : u'0'), false);
}

void SelectionCommands::updateUnderline(bool on)
{
    setTextAttribute(QStringLiteral("FontUnderline=") + (on ? u'1' : u'0'), false);
}

void SelectionCommands::updateStrikethrough(bool on)
{
    setTextAttribute(QStringLiteral("FontStrikeout=") + (on ? u'1' : u'0'), false);
}

void SelectionCommands::updateSize(const QString &newSize)
{
    // FontSize holds twice the number shown in the box: 12 is stored as 24, and showFontsOf halves
    // it again. Change both sides together.
    setTextAttribute(QStringLiteral("FontSize=") + NumberText(LeadingNumber(newSize) * 2), false);
}

void SelectionCommands::fillFontList()
{
    QComboBox *font = m_bar.combo(QStringLiteral("miFont"));
    // Clearing and refilling the box replaces its edit text, so the shown face is saved first and
    // put back last.
    const QString shown = font->currentText();
    font->clear();
    font->addItems(DesignerFontFaces());
    font->setEditText(shown);
}

void SelectionCommands::showFontsOf(const QString &objectName, bool blankLed)
{
    const auto value = [&](const char *key) {
        return LeadingNumber(m_pic.GetObjectAttribString(objectName, QLatin1String(key)));
    };
    m_bar.setChecked(QStringLiteral("miBold"), value("FontBold") != 0);
    m_bar.setChecked(QStringLiteral("miUnderline"), value("FontUnderline") != 0);
    m_bar.setChecked(QStringLiteral("miItalic"), value("FontItalic") != 0);
    m_bar.setChecked(QStringLiteral("miStrikethrough"), value("FontStrikeout") != 0);
    // The stored size may be odd: 21 is shown as 10.5.
    const double half = value("FontSize") / 2;
    m_bar.combo(QStringLiteral("miFontSize"))
        ->setEditText(blankLed ? NumberText(half) : QString::number(half));
    m_bar.setBandVisible(QStringLiteral("Fonts"), true);
    m_bar.RecalcLayout();
}

void SelectionCommands::showSelectionFonts(bool blankLed)
{
    const QString selected = m_pic.SelectedObject();
    m_bar.combo(QStringLiteral("miFont"))
        ->setEditText(canvas::FontNameFromCode(
            m_pic.GetObjectAttribString(selected, QStringLiteral("FontName"))));
    showFontsOf(selected, blankLed);
}

// The face comes from callFont and not from the object's attributes, because updateFont never
// writes a FontName for "Call". Styles and size are still read from the object.
void SelectionCommands::showCallFonts(const QStringList &faces, const QString &callFont,
                                      bool blankLed)
{
    QComboBox *font = m_bar.combo(QStringLiteral("miFont"));
    font->clear();
    font->addItems(faces);
    font->setEditText(callFont);
    showFontsOf(QStringLiteral("Call"), blankLed);
}

bool SelectionCommands::nudge(int &keyCode, int lowest, double width, double height)
{
    const QString name = m_pic.SelectedObject();
    if (name.isEmpty() && m_pic.TrackerWidth() < 1)
        return false;
    // The canvas takes the focus for any key once something is selected or tracked, even when the
    // key turns out not to be an arrow.
    m_pic.setFocus();
    if (keyCode < 37 || keyCode > 40)
        return false;
    const int index = m_pic.ObjectIndex(name);
    const bool across = keyCode == 37 || keyCode == 39;
    const int step = keyCode == 37 || keyCode == 38 ? -1 : 1;
    const int to = (across ? m_pic.ObjectLeft(index) : m_pic.ObjectTop(index)) + step;
    // The key is cleared before the limit test, so an arrow pressed at the edge is used up too.
    keyCode = 0;
    // Both limits are excluded. With lowest 0, a left of 2 moves to 1 but a left of 1 stays; with
    // width 500, 498 moves to 499 and 499 stays. Only the top-left corner is tested, so the
    // object's far side may pass the edge.
    if (step < 0 ? to <= lowest : to >= (across ? width : height))
        return false;
    if (across)
        m_pic.SetObjectLeft(name, to);
    else
        m_pic.SetObjectTop(name, to);
    m_pic.setChanged(true);
    m_pic.Redraw();
    return true;
}

bool SelectionCommands::arrange(const QString &id)
{
    const QString selected = m_pic.SelectedObject();
    if (id == QLatin1String("miBack")) {
        if (selected == QLatin1String("Background"))
            return false;
        // Order counts from 1. When "Background" holds place 1 the selection goes to 2, just above
        // it; otherwise it takes place 1.
        m_pic.SetObjectOrder(selected,
                             m_pic.ObjectIndex(QStringLiteral("Background")) == 1 ? 2 : 1);
    } else {
        // Any id other than "miBack" and "miFront" means one step forward, from place 3 to 4 for
        // instance.
        const int position =
            id == QLatin1String("miFront") ? m_pic.ObjectCount() : m_pic.ObjectIndex(selected) + 1;
        m_pic.SetObjectOrder(selected, position);
    }
    m_pic.Redraw();
    return true;
}

QString SelectionCommands::cycleLineWidth()
{
    const QString selected = m_pic.SelectedObject();
    const auto attribute = [&](const char *key) {
        return m_pic.GetObjectAttribString(selected, QLatin1String(key));
    };
    const QString width = NextPenWidth(attribute("PenWidth"));
    // The colours and fill are read back and written again along with the new width, so the object
    // gets a complete set of line and fill attributes.
    m_pic.SetObjectAttributes(selected,
                              QStringLiteral("ForeColor=") + attribute("ForeColor") +
                                  QStringLiteral(";PenWidth=") + width +
                                  QStringLiteral(";FillColor=") + attribute("FillColor") +
                                  QStringLiteral(";FillStyle=") + attribute("FillStyle"),
                              1);
    m_pic.Redraw();
    return width;
}

void SelectionCommands::lineColour(int red, int green, int blue)
{
    m_pic.SetObjectAttributes(m_pic.SelectedObject(),
                              QStringLiteral("ForeColor=") + RgbNumberText(red, green, blue), 1);
    m_pic.Redraw();
}

void SelectionCommands::fontColour(int red, int green, int blue, const QString &callFont)
{
    const QString selected = m_pic.SelectedObject();
    // The whole attribute string is taken before the canvas font is set. It is rewritten and
    // stored with a last argument of 0, whereas "Key=value" pairs are stored with 1.
    const QString attributes = m_pic.ObjectAttributes(m_pic.ObjectIndex(selected));
    m_pic.SetFontName(callFont);
    m_pic.CopyBitmap(QStringLiteral("bitmap1"), QString());
    // An object without a bracketed colour keeps its attributes.
    if (const auto coloured = WithFirstColour(attributes, red, green, blue))
        m_pic.SetObjectAttributes(selected, *coloured, 0);
    m_pic.Redraw();
}

bool SelectionCommands::fillAt(int x, int y, int red, int green, int blue, const QString &fillStyle,
                               const QString &callFont)
{
    const QString name = m_pic.ObjectAt(x, y);
    if (name.isEmpty())
        return false;
    const int index = m_pic.ObjectIndex(name);
    const int kind = m_pic.ObjectKind(index);
    // Kinds above 2 count as shapes, except 7, the kind PlaceDraggedPicture gives to pictures. A
    // kind 7 object named "report", in any letter case, is still filled like a shape.
    const bool shape =
        (kind > 2 && kind != 7) || (kind == 7 && name.toLower() == QLatin1String("report"));
    if (shape) {
        m_pic.CopyBitmap(QStringLiteral("bitmap1"), QString());
        m_pic.SetObjectAttributes(
            name,
            ShapeFillAttributes(m_pic.GetObjectAttribString(name, QStringLiteral("ForeColor")),
                                fillStyle, red, green, blue),
            1);
        m_pic.Redraw();
    } else if (kind == 7) {
        // A picture takes no colour, but the click still counts as handled, so the caller does not
        // go on to fill the background behind it.
        m_pic.Redraw();
    } else if (kind == 2) {
        const QString attributes = m_pic.ObjectAttributes(index);
        m_pic.SetFontName(callFont);
        m_pic.CopyBitmap(QStringLiteral("bitmap1"), QString());
        if (const auto coloured = WithFirstColour(attributes, red, green, blue))
            m_pic.SetObjectAttributes(name, *coloured, 0);
        m_pic.Redraw();
    }
    return true;
}

QStringList ObjectsStartingInside(const canvas::Pic &pic, const QRect &area)
{
    QStringList names;
    // The edges are computed because QRect::right() is left + width - 1. An area from 10 with
    // width 50 ends at 60, so lefts 11 to 59 are inside.
    const int right = area.left() + area.width(), bottom = area.top() + area.height();
    const int count = pic.ObjectCount();
    for (int i = 1; i <= count; ++i) {
        const int left = pic.ObjectLeft(i), top = pic.ObjectTop(i);
        if (area.left() < left && left < right && area.top() < top && top < bottom)
            names << pic.ObjectName(i);
    }
    return names;
}

bool PlaceDraggedPicture(canvas::Pic &pic, const QString &path, const QString &name,
                         int draggedWidth)
{
    // A failed load returns before the tracker is touched, so the dragged area is still there for
    // the caller.
    if (path.isEmpty() || !canvas::Pic::FileExists(path) || !pic.LoadBitmap(path, name))
        return false;
    pic.FitTrackerToBitmap(name);
    const int pw = pic.TrackerWidth(), ph = pic.TrackerHeight();
    bool added = false;
    if (pw > 0) {
        // One scale serves both sides. A bitmap tracked at 400 by 300 and dragged 200 wide gives
        // 0.5, hence 200 by 150. The test above keeps a zero width out of the division.
        const double s = double(draggedWidth) / pw;
        const int nw = int(RoundEven(pw * s)), nh = int(RoundEven(ph * s));
        pic.ResizeBitmap(name, nw, nh);
        added =
            pic.AddObject(name, 7, pic.TrackerLeft(), pic.TrackerTop(), nw, nh, path, QString());
    }
    pic.HideTracker();
    return added;
}

} // namespace velorin::designers
