/*
 * Carries out the drawing tools that the designers share, from the click on a bar button to the
 * object left on the canvas. A bar command either arms a tool through m_tools or acts on the
 * selection through m_selection. A press on the canvas stores the drag's anchor in lPressX and
 * lPressY, and the release turns anchor and end point into a line, shape, text or picture. The
 * tool flags, such as bLineTool and bTextTool, are the shared state that decides which branch a
 * press or release takes. Colour picker, fill and zoom act on the press itself.
 */
#include "main/designers/common/designerform.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/widgets/activationwatch.h"
#include "main/designers/common/canvasediting.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/designerlinks.h"
#include "main/designers/common/designertools.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/selectioncommands.h"
#include "main/designers/common/textfit.h"
#include "main/designers/common/toolicons.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTime>
#include <cmath>

namespace velorin::designers {

namespace {

const QString Select = QStringLiteral("tbQSLSelect");

// The Text Edit or picture dialog of a drag belongs to the drag: while it is
// open the designer has not been left, so the armed tool and the selection
// stay as the release leaves them.
class DragDialog
{
public:
    // Looks among the designer's direct children only. A designer without a watch leaves the
    // pointer null, and the guard then does nothing.
    explicit DragDialog(QWidget &designer)
        : m_watch(designer.findChild<ActivationWatch *>(QString(), Qt::FindDirectChildrenOnly))
    {
        if (m_watch)
            m_watch->setModalDialogsLeave(false);
    }
    ~DragDialog()
    {
        if (m_watch)
            m_watch->setModalDialogsLeave(true);
    }
    // A copy would switch the watch back on when it is destroyed, while the dialog of the first
    // guard could still be open.
    DragDialog(const DragDialog &) = delete;
    DragDialog &operator=(const DragDialog &) = delete;

private:
    // A QPointer, since the dialog runs its own event loop: if the watch is deleted meanwhile,
    // this turns null and the destructor skips it.
    QPointer<ActivationWatch> m_watch;
};

} // namespace

QString DesignerForm::newName(const QString &prefix) const
{
    // An index above 0 counts as a name already in use, so the predicate makes UniqueName avoid
    // the objects now on the canvas.
    return UniqueName(TimedName(prefix, now()),
                      [this](const QString &n) { return Pic1->ObjectIndex(n) > 0; });
}

// --- Bar commands -----------------------------------------------------------------------

void DesignerForm::disableLineTools()
{
    for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
        ActiveBar1->setEnabled(QLatin1String(id), false);
    ActiveBar1->RecalcLayout();
}

void DesignerForm::selectTool()
{
    m_tools->select();
    setPointer(0);
}

void DesignerForm::leaveZoom()
{
    m_tools->leaveZoom(iZoomLevel);
    setPointer(0);
}

bool DesignerForm::knowsTool(const QString &id) const
{
    // These are the ids commonToolClick compares by name, plus the shapes and font styles it
    // offers to armShape and toggleFontStyle. Keep both places in step when a tool is added. The
    // set is built once, on the first call.
    static const QSet<QString> names{
        // shapes and font styles
        "tbLine", "tbSquare", "tbCircle", "tbEllipse", "tbQSLSolidRect", "tbQSLSolidCircle",
        "tbQSLSolidEllipse", "miBold", "miItalic", "miUnderline", "miStrikethrough",
        // the other common tools
        "miGrid", "miBack", "miForward", "miFront", "miColorPicker", "tbQSLSelect",
        "tbQSLLineStyle", "tbZoom", "tbQSLFontColor", "tbQSLLineColor", "tbQSLText", "miCut",
        "tbQSLPicture", "tbQSLDrag", "tbQSLFill"};
    return names.contains(id);
}

bool DesignerForm::commonToolClick(const QString &id)
{
    const DesignEdit edit(*this);
    const auto is = [&id](const char *name) { return id == QLatin1String(name); };
    // toggleFontStyle is asked only when armShape has turned the id down, so one click never does
    // both.
    if (m_tools->armShape(id) || m_tools->toggleFontStyle(id)) {
        return true;
    } else if (is("miGrid")) {
        // The new state is the opposite of the button's present one, read before it is changed.
        // Button and grid then get the same value.
        const bool on = !ActiveBar1->isChecked(id);
        ActiveBar1->setChecked(id, on);
        showGrid(on);
    } else if (is("miBack") || is("miForward") || is("miFront")) {
        m_tools->arrange(id, m_traits.reselectAfterArrange);
    } else if (is("miColorPicker")) {
        m_customCursor = m_tools->armPicker(dataFolder());
    } else if (is("tbQSLSelect")) {
        selectTool();
    } else if (is("tbQSLLineStyle")) {
        tint = m_selection->cycleLineWidth();
    } else if (is("tbZoom")) {
        if (ActiveBar1->isChecked(id))
            leaveZoom();
        else
            m_tools->enterZoom();
    } else if (is("tbQSLFontColor")) {
        m_selection->fontColour(iColorR, iColorG, iColorB, sCurrentFont);
    } else if (is("tbQSLLineColor")) {
        m_selection->lineColour(iColorR, iColorG, iColorB);
    } else if (is("tbQSLText")) {
        textCommand();
    } else if (is("miCut")) {
        deleteSelected();
    } else if (is("tbQSLPicture")) {
        m_tools->armPicture();
    } else if (is("tbQSLDrag")) {
        m_tools->armArea();
    } else if (is("tbQSLFill")) {
        m_customCursor = m_tools->armFill(dataFolder());
    } else {
        // Tells the caller that the id is none of the common tools and nothing was done for it.
        return false;
    }
    return true;
}

void DesignerForm::textCommand()
{
    // With a text that can be edited in place the command is finished here, and the bar goes back
    // to Select. Otherwise the text tool is armed and the dialog waits for the release of a drag,
    // in addText.
    if (m_selection->editSelectedText(
            [this](const QString &start) { return designerLinks().editText(start); })) {
        ResetDrawTools();
        ActiveBar1->setChecked(Select, true);
        return;
    }
    m_tools->armText();
}

void DesignerForm::DesignerComboChange(const QString &)
{
    const DesignEdit edit(*this);
    // Without a selection the combos' new values are applied to no object.
    if (!Pic1->SelectedObject().isEmpty()) {
        UpdateFont(ActiveBar1->combo(QStringLiteral("miFont"))->currentText());
        UpdateSize(ActiveBar1->combo(QStringLiteral("miFontSize"))->currentText());
    }
    // Takes the keyboard focus back from the combo box, so that later keys reach the designer.
    setFocus();
}

// --- The canvas's pointer ------------------------------------------------------------------

void DesignerForm::pointerMoved(int x, int y)
{
    showToolPointer(x, y);
    // The limits are the landscape card's, whatever the design's size.
    const QSizeF card(5.5, 3.5);
    // Only the scale follows the design's own size, and only without landscapeReadout; the last
    // argument below stays the card's in both cases.
    const QSizeF scale = m_traits.landscapeReadout ? card : QSizeF(vCardWidth, vCardHeight);
    const QSizeF twips = canvasTwips();
    Label1->setText(PositionReadout(QStringLiteral("X"), x, twips.width(), m_tppX, scale.width(),
                                    card.width()));
    Label2->setText(PositionReadout(QStringLiteral("Y"), y, twips.height(), m_tppY, scale.height(),
                                    card.height()));
}

void DesignerForm::leftPress(int, int x, int y)
{
    // A press on an empty spot drops the selection. This comes first because everything below
    // reads SelectedObject.
    if (Pic1->ObjectAt(x, y).isEmpty())
        Pic1->SelectObject(QString());
    if (!bZoomTool)
        ActiveBar1->setEnabled(QStringLiteral("tbQSLFill"), true);
    bDesignChanged = true;
    // The anchor of the drag. It must stay untouched until the release, where normaliseDrag and
    // the add methods work from it.
    lPressX = x;
    lPressY = y;
    // Both start disabled on every press; toolAvailability may enable them again further down for
    // the object selected.
    ActiveBar1->setEnabled(QStringLiteral("tbQSLLineColor"), false);
    ActiveBar1->setEnabled(QStringLiteral("tbQSLLineStyle"), false);
    const QString selected = Pic1->SelectedObject();
    // A name needs at least two characters to count here. Without one the stored size and the list
    // row stay as they were, and the three arrange buttons are disabled.
    const bool named = selected.size() > 1;
    if (named) {
        bSelectionMade = true;
        const int index = Pic1->ObjectIndex(selected);
        iSelectedWidth = qint16(Pic1->ObjectWidth(index));
        iSelectedHeight = qint16(Pic1->ObjectHeight(index));
        if (const auto entry = fieldEntryOf(selected))
            List1->setCurrentRow(*entry);
    }
    for (const char *id : {"miFront", "miBack", "miForward"})
        ActiveBar1->setEnabled(QLatin1String(id), named);
    // Kind 2 is a text, as addText creates it, and kind 7 a line, as in addLine. Only a text
    // brings up the Fonts band.
    const int kind = Pic1->ObjectKind(Pic1->ObjectIndex(selected));
    ActiveBar1->setBandVisible(QStringLiteral("Fonts"), kind == 2);
    ActiveBar1->RecalcLayout();
    // The picker uses up the press, as the fill tool does below: neither goes on to
    // toolAvailability or to the zoom.
    if (bColorPicker) {
        PickCanvasColour(x, y);
        return;
    }
    if (bFillTool) {
        FillAtPoint(x, y);
        return;
    }
    if (!selected.isEmpty())
        toolAvailability(kind, selected);
    if (bZoomTool) {
        // Each press goes one level up and stops at 2: 0 gives 1, 1 gives 2, and 2 stays 2.
        // Counting from 0, the level is at least 1 afterwards, which the divisions below rely on.
        iZoomLevel = iZoomLevel + 1 >= 3 ? 2 : iZoomLevel + 1;
        Pic1->ZoomBitmap(QString(), iZoomLevel * 200);
        const QSizeF pixels = canvasPixels();
        // The scroll position is a percentage of the canvas. At level 2, a press at x = 300 on a
        // canvas 600 pixels wide gives 300 / 2 / 600 * 100 = 25.
        Pic1->ScrollTo(0, std::floor(double(x) / iZoomLevel / pixels.width() * 100));
        Pic1->ScrollTo(1, std::floor(double(y) / iZoomLevel / pixels.height() * 100));
    }
}

void DesignerForm::toolAvailability(int kind, const QString &name)
{
    const SelectionTools t = SelectionToolStates(kind, name, m_traits.prefixAnyCase);
    // An empty optional means no opinion: the button keeps the state it had, for instance the one
    // leftPress has just set.
    const auto set = [this](const char *id, std::optional<bool> on) {
        if (on)
            ActiveBar1->setEnabled(QLatin1String(id), *on);
    };
    set("tbQSLFontColor", t.fontColour);
    set("tbQSLLineColor", t.lineColour);
    set("tbQSLLineStyle", t.lineStyle);
    set("tbQSLFill", t.fill);
    if (kind != 2)
        return;
    showTextFonts(name);
    // The text named Call has its own list row and can always be edited; returning here keeps it
    // from the contactTexts test below.
    if (name == QLatin1String("Call")) {
        List1->setCurrentRow(m_traits.callEntry);
        ActiveBar1->setEnabled(QStringLiteral("tbQSLText"), true);
        return;
    }
    // Texts named in contactTexts cannot be edited with the text tool, so its button is disabled
    // for them.
    ActiveBar1->setEnabled(QStringLiteral("tbQSLText"), !m_traits.contactTexts.contains(name));
}

void DesignerForm::showTextFonts(const QString &name)
{
    if (name == QLatin1String("Call")) {
        showFontTools(true);
        return;
    }
    // The list is filled before the tools are shown. Call skips this step and passes true instead.
    FillToolbarFontList();
    showFontTools(false);
}

void DesignerForm::ShowSelectedTextFonts()
{
    const QString name = Pic1->SelectedObject();
    // Does nothing unless a text is selected, so it can be called whatever the selection is.
    if (name.isEmpty() || Pic1->ObjectKind(Pic1->ObjectIndex(name)) != 2)
        return;
    showTextFonts(name);
    ActiveBar1->setBandVisible(QStringLiteral("Fonts"), true);
    ActiveBar1->RecalcLayout();
}

// --- Releases on the canvas -------------------------------------------------------------------

std::pair<QString, bool *> DesignerForm::armedShape()
{
    // Pairs each button with the address of its flag, so that the caller can clear the flag
    // through the pointer. If several are set, the first in this order wins.
    const std::pair<const char *, bool *> shapes[] = {{"tbQSLSolidRect", &bSolidRectTool},
                                                      {"tbQSLSolidCircle", &bSolidCircleTool},
                                                      {"tbQSLSolidEllipse", &bSolidEllipseTool},
                                                      {"tbSquare", &bSquareTool},
                                                      {"tbCircle", &bCircleTool},
                                                      {"tbEllipse", &bEllipseTool}};
    for (const auto &[tool, flag] : shapes)
        if (*flag)
            return {QLatin1String(tool), flag};
    // The null pointer is the sign that no shape is armed; leftRelease tests it and not the name.
    return {QString(), nullptr};
}

void DesignerForm::leftRelease(int keys, int x, int y, bool besideCanvas)
{
    if (!besideCanvas)
        bDesignChanged = true;
    // The second form is an exact comparison, so Shift together with any other bit in keys does
    // not make the line straight.
    const bool straight = m_traits.straightLineWithAlt ? canvas::Pic::ShiftMask(keys) == 4
                                                       : keys == canvas::Pic::KeyShift;
    // Beside the canvas the tool is put down here; the canvas's own release
    // puts it down itself.
    const auto toolDown = [&](bool *flag, const QString &button) {
        if (!besideCanvas)
            return;
        Pic1->setEditObjects(true);
        *flag = false;
        ActiveBar1->setChecked(button, false);
    };
    // The first armed tool in this chain takes the release, and at most one branch runs. The steps
    // after the chain run for every tool, and also when none is armed.
    if (bLineTool) {
        toolDown(&bLineTool, QStringLiteral("tbLine"));
        if (besideCanvas)
            Pic1->setTrackerMode(0);
        addLine(x, y, straight);
        Pic1->Redraw();
        if (besideCanvas) {
            if (bSelectionMade)
                Pic1->SelectObject(NewShapeName);
            ActiveBar1->setEnabled(QStringLiteral("tbQSLLineColor"), true);
            ActiveBar1->setEnabled(QStringLiteral("tbQSLLineStyle"), true);
        }
        ActiveBar1->setEnabled(QStringLiteral("tbQSLFill"), false);
        ActiveBar1->RecalcLayout();
    } else if (bPictureTool) {
        releasePicture();
    } else if (bAreaTool) {
        // The pair is fetched once, before toolDown clears the flag. Asked again after that,
        // armedShape would no longer find this tool.
        releaseArea();
    } else if (const auto [tool, flag] = armedShape(); flag) {
        toolDown(flag, tool);
        addShape(tool, x, y, besideCanvas);
        Pic1->Redraw();
        if (besideCanvas) {
            Pic1->setTrackerMode(0);
            if (bSelectionMade) {
                Pic1->SelectObject(NewShapeName);
                for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
                    ActiveBar1->setEnabled(QLatin1String(id), true);
                ActiveBar1->RecalcLayout();
            }
        }
    } else if (bTextTool) {
        // Beside the canvas the size is counted up from 10 points. Only a
        // text made there goes back to select mode; none leaves the mode as
        // the text tool set it.
        const bool made = addText(x, y, besideCanvas ? 10 : 1);
        if (made && besideCanvas)
            Pic1->setEditObjects(true);
        if (made && bSelectionMade)
            Pic1->SelectObject(NewTextName);
        // addText empties NewTextName before its dialog opens, so after a cancelled dialog the
        // line tools keep their state.
        if (!NewTextName.isEmpty())
            disableLineTools();
        // The text tool is put down even when no text was made.
        if (besideCanvas) {
            bTextTool = false;
            ActiveBar1->setChecked(QStringLiteral("tbQSLText"), false);
            Pic1->setChanged(true);
            Pic1->setTrackerMode(0);
        }
    }
    if (besideCanvas)
        bDrawMode = false;
    setPointer(0);
    if (besideCanvas)
        ActiveBar1->setChecked(QStringLiteral("tbQSLSelect"), true);
}

void DesignerForm::normaliseDrag(int &x, int &y, bool *oneExchange)
{
    // Swaps the member lPressX itself, not a copy. After both swaps the anchor is the top left
    // corner and x, y the bottom right, so callers get no negative width or height.
    const bool acrossSwapped = lPressX > x;
    if (acrossSwapped)
        std::swap(lPressX, x);
    const bool downSwapped = lPressY > y;
    if (downSwapped)
        std::swap(lPressY, y);
    // True when exactly one axis was swapped, which means the drag ran between lower left and
    // upper right. From (40,80) to (100,20) only y is swapped, giving true; from (100,80) to
    // (40,20) both are, giving false.
    if (oneExchange)
        *oneExchange = acrossSwapped != downSwapped;
}

QString DesignerForm::addLine(int x, int y, bool straight)
{
    Pic1->HideTracker();
    bool rising = false;
    normaliseDrag(x, y, &rising);
    const int width = x - lPressX, height = y - lPressY;
    const QString attributes =
        QStringLiteral("PenWidth=1;ForeColor=") + RgbText(iColorR, iColorG, iColorB);
    if (straight) {
        NewShapeName = newName(QStringLiteral("linp"));
        if (height == 0 || width > height)
            Pic1->AddObject(NewShapeName, 7, lPressX, lPressY, width, 0, QString(), attributes);
        else
            Pic1->AddObject(NewShapeName, 7, lPressX, lPressY, 0, height, QString(), attributes);
    } else {
        // Both diagonals of a box have the same corner and size once the drag is normalised, so
        // the name's prefix records which one was drawn. Changing these prefixes loses the slope.
        NewShapeName = newName(rising ? QStringLiteral("linp") : QStringLiteral("linn"));
        Pic1->AddObject(NewShapeName, 7, lPressX, lPressY, width, height, QString(), attributes);
    }
    return NewShapeName;
}

QString DesignerForm::addShape(const QString &tool, int x, int y, bool besideCanvas)
{
    Pic1->HideTracker();
    normaliseDrag(x, y, nullptr);
    NewShapeName = newName(QStringLiteral("s"));
    const QString attributes =
        besideCanvas ? BesideCanvasShapeAttributes(tool, iColorR, iColorG, iColorB, sFillStyle)
                     : ShapeAttributes(tool, iColorR, iColorG, iColorB, sFillStyle);
    Pic1->AddObject(NewShapeName, ShapeKind(tool), lPressX, lPressY, x - lPressX, y - lPressY,
                    QString(), attributes);
    return NewShapeName;
}

bool DesignerForm::addText(int x, int y, int fitStep)
{
    NewTextName.clear();
    // The lambda ends the guard's life as soon as the dialog closes, so the watch is back to
    // normal before the text is placed.
    const QString text = [this] {
        const DragDialog dialog(*this);
        return designerLinks().editText(QString());
    }();
    // Set before the empty test, so a cancelled dialog marks the canvas as changed too.
    Pic1->setChanged(true);
    if (text.isEmpty())
        return false;
    Pic1->HideTracker();
    const double dpi = m_dpi;
    const auto width = [&](double points) {
        return TextWidthTwips(text, QStringLiteral("Arial"), points, false, dpi);
    };
    double size = 0;
    if (fitStep == 1) {
        // This way sizes are found in tenths of a point: 123 gives the object 12.3 points and
        // iFitFontSize 12. Above 288 points iFitFontSize keeps its former value.
        const int tenths = FitSizeTenths(13.5 * (x - lPressX) * m_tppX, width);
        if (tenths <= 2880)
            iFitFontSize = qint16(RoundEven(tenths / 10.0));
        size = tenths / 10.0;
    } else {
        const double target = (x - lPressX) * 1.33 * m_tppX;
        int n = 10;
        // Tries whole points from 10 up until the text is at least as wide as the target. A drag
        // of no width stops at 10 at once. If 288 points is still too narrow, n ends at 289 and
        // iFitFontSize is left alone.
        while (n <= 288 && width(n) < target)
            ++n;
        if (n <= 288)
            iFitFontSize = qint16(n);
        size = n;
    }
    NewTextName = newName(QStringLiteral("t"));
    Pic1->AddObject(NewTextName, 2, lPressX, lPressY, x - lPressX, y - lPressY, text,
                    TextToolAttributes(iColorR, iColorG, iColorB, size));
    Pic1->Redraw();
    return true;
}

void DesignerForm::releasePicture()
{
    QString name;
    Pic1->HideTracker();
    // Read before FitTrackerToBitmap refits the tracker, because PlaceDraggedPicture needs the
    // width the operator dragged.
    const int dragged = Pic1->TrackerWidth();
    bPictureTool = false;
    // A click without a drag opens no dialog; the tool is still put down below.
    if (dragged > 0) {
        Pic1->FitTrackerToBitmap(QString());
        const QString path = [this] {
            const DragDialog dialog(*this);
            return choosePicture();
        }();
        const QString candidate = newName(QStringLiteral("bmp"));
        // The name is taken over only when the picture was placed. Otherwise it stays empty, and
        // the SelectObject at the end selects nothing.
        if (PlaceDraggedPicture(*Pic1, path, candidate, dragged))
            name = candidate;
        // The canvas's own picture was measured: no rectangle stays after a
        // cancel either.
        Pic1->HideTracker();
    }
    bDrawMode = false;
    setPointer(0);
    Pic1->setTrackerMode(0);
    Pic1->setEditObjects(true);
    ActiveBar1->setChecked(QStringLiteral("tbQSLPicture"), false);
    ActiveBar1->setChecked(Select, true);
    disableLineTools();
    Pic1->Redraw();
    if (bSelectionMade)
        Pic1->SelectObject(name);
}

void DesignerForm::releaseArea()
{
    // An area drag adds no object; only the tool is put down and objects become editable again.
    ActiveBar1->setChecked(QStringLiteral("tbQSLDrag"), false);
    Pic1->setEditObjects(true);
    bAreaTool = false;
    setPointer(0);
    disableLineTools();
}

// --- Colour picker and fill ------------------------------------------------------------------

void DesignerForm::PickCanvasColour(int x, int y)
{
    // A failed pick leaves the current colour and its display as they were.
    if (!Pic1->PickColor(QString(), x, y))
        return;
    iColorR = qint16(Pic1->PickedRed());
    iColorG = qint16(Pic1->PickedGreen());
    iColorB = qint16(Pic1->PickedBlue());
    Picture1->showCurrentColour(QColor(iColorR, iColorG, iColorB));
}

void DesignerForm::FillAtPoint(int x, int y)
{
    Pic1->setTrackerMode(0);
    // An object at the point has precedence; the background is filled only when fillAt reports
    // that it filled nothing.
    if (!m_selection->fillAt(x, y, iColorR, iColorG, iColorB, sFillStyle, sCurrentFont))
        backgroundFill(x, y);
}

void DesignerForm::backgroundFill(int x, int y)
{
    // Only a fill style whose leading number is 1 fills the background; with others the press
    // changes nothing here.
    if (LeadingNumber(sFillStyle) != 1)
        return;
    // Packs the colour with red in the lowest byte: 255, 128, 0 gives 255 + 32768 + 0 = 33023.
    const int colour = iColorR + 256 * iColorG + 65536 * iColorB;
    Pic1->setFillStyle(1);
    Pic1->setFillColor(colour);
    showGrid(false);
    Pic1->setFillColor(colour);
    lBackgroundColour = Pic1->FillColor();
    // White in the same packing, and the colour FloodFill is given below. The back colour must
    // stay white until that fill is done, and only then becomes the new colour.
    Pic1->setBackColor(16777215);
    // The card's size in inches becomes pixels through 1440 twips to the inch: at 15 twips per
    // pixel, 5.5 inches are 528 pixels.
    Pic1->CreateBitmap(QStringLiteral("backgroundfill"), int(RoundEven(1440 / m_tppX * vCardWidth)),
                       int(RoundEven(1440 / m_tppY * vCardHeight)));
    Pic1->CopyBitmap(QStringLiteral("backgroundfill"), QString());
    Pic1->FloodFill(x, y, 255, 255, 255, 1);
    Pic1->setBackColor(colour);
    // Both named bitmaps are taken after the flood fill, so they hold the filled background.
    Pic1->CopyBitmap(QString(), QStringLiteral("bitmap1"));
    Pic1->CopyBitmap(QString(), QStringLiteral("backgroundfill"));
    if (m_traits.fillKeepsBackground) {
        iBackgroundR = iColorR;
        iBackgroundG = iColorG;
        iBackgroundB = iColorB;
    }
    Pic1->Redraw();
}

} // namespace velorin::designers
