#include "main/designers/labels/labeldesigner.h"

#include "main/canvas/pic.h"
#include "main/core/globals.h"
#include "main/designers/common/canvasediting.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/designertools.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/selectioncommands.h"
#include "main/designers/common/textfit.h"
#include "main/designers/common/toolicons.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTime>
#include <QTimer>

namespace velorin::designers::labels {

namespace {

const QString Select = QStringLiteral("tbQSLSelect");
const QString Fonts = QStringLiteral("Fonts");

// The texts whose tool is disabled: printing fills them per contact.
bool ContactText(const QString &name)
{
    static const QStringList names = {"Msg", "Amp", "Ant", "Pwr", "Rig", "Mgr"};
    return names.contains(name);
}

} // namespace

QString Form32::newName(const QString &prefix) const
{
    return UniqueName(TimedName(prefix, now()),
                      [this](const QString &n) { return Pic1->ObjectIndex(n) > 0; });
}

// --- Tool states ------------------------------------------------------------------------

void Form32::disableLineTools()
{
    for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
        ActiveBar1->setEnabled(QLatin1String(id), false);
    ActiveBar1->RecalcLayout();
}

// --- Bar commands -----------------------------------------------------------------------

void Form32::selectTool()
{
    m_tools->select();
    setPointer(0);
}

void Form32::leaveZoom()
{
    m_tools->leaveZoom(ZoomLevel);
    setPointer(0);
}

void Form32::DesignerToolClick(const QString &id)
{
    const QString selected = Pic1->SelectedObject();
    const auto is = [&id](const char *name) { return id == QLatin1String(name); };
    if (m_tools->armShape(id) || m_tools->toggleFontStyle(id)) {
        return;
    } else if (is("miFont") || is("miFontSize") || is("miPrint")) {
        return;
    } else if (is("miPrintpreview")) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        LabelFilter.clear();
        ActiveBar2->setChecked(QStringLiteral("miFilter"), false);
        ResetDrawTools();
        PreviewRequested = true;
        m_printing->OpenQsoSource(*this);
        m_printing->PrintPreview(*this);
        QApplication::restoreOverrideCursor();
    } else if (is("miGrid")) {
        if (ActiveBar1->isChecked(id)) {
            ActiveBar1->setChecked(id, false);
            EraseCanvasGrid();
        } else {
            ActiveBar1->setChecked(id, true);
            DrawCanvasGrid();
        }
    } else if (is("miBack") || is("miForward") || is("miFront")) {
        arrange(id);
    } else if (is("miColorPicker")) {
        m_customCursor = m_tools->armPicker(dataFolder());
    } else if (is("tbQSLSelect")) {
        selectTool();
    } else if (is("tbQSLLineStyle")) {
        tint = m_selection->cycleLineWidth();
    } else if (is("tbZoom")) {
        if (ActiveBar1->isChecked(id)) {
            leaveZoom();
        } else {
            m_tools->enterZoom();
        }
    } else if (is("tbQSLFontColor")) {
        m_selection->fontColour(CurrentRed, CurrentGreen, CurrentBlue, CurrentFontName);
    } else if (is("tbQSLLineColor")) {
        m_selection->lineColour(CurrentRed, CurrentGreen, CurrentBlue);
    } else if (is("tbQSLText")) {
        textCommand();
    } else if (is("miCut")) {
        DeleteSelectedObjects();
    } else if (is("tbQSLPicture")) {
        m_tools->armPicture();
    } else if (is("tbQSLDrag")) {
        m_tools->armArea();
    } else if (is("tbQSLFill")) {
        m_customCursor = m_tools->armFill(dataFolder());
    }
}

void Form32::textCommand()
{
    if (m_selection->editSelectedText(m_links.editText)) {
        ResetDrawTools();
        ActiveBar1->setChecked(Select, true);
        return;
    }
    m_tools->armText();
}

void Form32::arrange(const QString &id)
{
    m_tools->arrange(id, false);
}

void Form32::DesignerComboChange(const QString &)
{
    if (!Pic1->SelectedObject().isEmpty()) {
        UpdateFont(ActiveBar1->combo(QStringLiteral("miFont"))->currentText());
        UpdateSize(ActiveBar1->combo(QStringLiteral("miFontSize"))->currentText());
    }
    setFocus();
}

void Form32::SheetPopupOpen(const QString &band)
{
    if (band == QLatin1String("RightMouse") && !windowTitle().contains(QLatin1String("Designer"))) {
        ActiveBar2->setEnabled(QStringLiteral("puLabelSettings"), true);
        ActiveBar2->setEnabled(QStringLiteral("puReportGrid"), false);
        ActiveBar2->setEnabled(QStringLiteral("puOpen"), false);
    } else {
        ActiveBar2->setEnabled(QStringLiteral("puOpen"), true);
    }
}

void Form32::reportSettings(int page)
{
    m_g.Report.ReportMode = qint16(page);
    if (m_links.reportSettings)
        m_links.reportSettings();
}

// --- The canvas's pointer ------------------------------------------------------------------

void Form32::OnCanvasPointer(int action, int keys, int x, int y)
{
    canvasPointer(action, keys, x, y);
}

void Form32::pointerMoved(int x, int y)
{
    showToolPointer(x, y);
    // The read-out measures the label itself, whatever its stock.
    Label1->setText(
        PositionReadout(QStringLiteral("X"), x, Pic1->width() * m_tppX, m_tppX, vLabelWidth));
    Label2->setText(
        PositionReadout(QStringLiteral("Y"), y, Pic1->height() * m_tppY, m_tppY, vLabelHeight));
}

void Form32::leftPress(int, int x, int y)
{
    if (Pic1->ObjectAt(x, y).isEmpty())
        Pic1->SelectObject(QString());
    if (!ZoomMode)
        ActiveBar1->setEnabled(QStringLiteral("tbQSLFill"), true);
    DesignChanged = true;
    DragStartX = x;
    DragStartY = y;
    ActiveBar1->setEnabled(QStringLiteral("tbQSLLineColor"), false);
    ActiveBar1->setEnabled(QStringLiteral("tbQSLLineStyle"), false);
    const QString selected = Pic1->SelectedObject();
    const bool named = selected.size() > 1;
    if (named) {
        SelectionMade = true;
        if (const auto entry = LabelFieldOfObject(selected))
            List1->setCurrentRow(*entry);
    }
    for (const char *id : {"miFront", "miBack", "miForward"})
        ActiveBar1->setEnabled(QLatin1String(id), named);
    const int kind = Pic1->ObjectKind(Pic1->ObjectIndex(selected));
    ActiveBar1->setBandVisible(Fonts, kind == 2);
    ActiveBar1->RecalcLayout();
    if (PickerMode) {
        PickCanvasColour(x, y);
        return;
    }
    if (FillMode) {
        FillAtPoint(x, y);
        return;
    }
    if (!selected.isEmpty())
        toolAvailability(kind, selected);
    if (ZoomMode) {
        ZoomLevel = ZoomLevel + 1 >= 3 ? 2 : ZoomLevel + 1;
        Pic1->ZoomBitmap(QString(), ZoomLevel * 200);
        Pic1->ScrollTo(0, std::floor(double(x) / ZoomLevel / canvasPixelsWide() * 100));
        Pic1->ScrollTo(1, std::floor(double(y) / ZoomLevel / canvasPixelsHigh() * 100));
    }
}

void Form32::toolAvailability(int kind, const QString &name)
{
    const SelectionTools t = SelectionToolStates(kind, name, true);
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
    if (name == QLatin1String("Call")) {
        ShowCallFontTools();
        List1->setCurrentRow(CallEntry);
        ActiveBar1->setEnabled(QStringLiteral("tbQSLText"), true);
        return;
    }
    ActiveBar1->setEnabled(QStringLiteral("tbQSLText"), !ContactText(name));
    FillToolbarFontList();
    ShowSelectionFontTools();
}

void Form32::rightPress()
{
    if (ZoomMode) {
        leaveZoom();
        return;
    }
    setPointer(0);
    ResetDrawTools();
    ActiveBar1->setChecked(Select, true);
    Pic1->setEditObjects(false);
    ActiveBar2->popupAt(QStringLiteral("RightMouse"), QCursor::pos());
}

// --- Releases on the canvas -------------------------------------------------------------------

// The armed shape tool, in the order the releases test them.
std::pair<QString, bool *> Form32::armedShape()
{
    const std::pair<const char *, bool *> shapes[] = {{"tbQSLSolidRect", &SolidRectTool},
                                                      {"tbQSLSolidCircle", &SolidCircleTool},
                                                      {"tbQSLSolidEllipse", &SolidEllipseTool},
                                                      {"tbSquare", &SquareTool},
                                                      {"tbCircle", &CircleTool},
                                                      {"tbEllipse", &EllipseTool}};
    for (const auto &[tool, flag] : shapes)
        if (*flag)
            return {QLatin1String(tool), flag};
    return {QString(), nullptr};
}

void Form32::leftRelease(int keys, int x, int y)
{
    DesignChanged = true;
    const bool straight = canvas::Pic::ShiftMask(keys) == 4;
    if (LineTool) {
        addLine(x, y, straight);
        Pic1->Redraw();
        ActiveBar1->setEnabled(QStringLiteral("tbQSLFill"), false);
        ActiveBar1->RecalcLayout();
    } else if (PictureTool) {
        releasePicture();
    } else if (DragMode) {
        releaseArea();
    } else if (const auto [tool, flag] = armedShape(); flag) {
        addShape(tool, x, y);
        Pic1->Redraw();
    } else if (TextTool) {
        if (addText(x, y, 1) && SelectionMade)
            Pic1->SelectObject(NewTextName);
        if (!NewTextName.isEmpty())
            disableLineTools();
    }
    setPointer(0);
}

void Form32::normaliseDrag(int &x, int &y, bool *oneExchange)
{
    const bool acrossSwapped = DragStartX > x;
    if (acrossSwapped)
        std::swap(DragStartX, x);
    const bool downSwapped = DragStartY > y;
    if (downSwapped)
        std::swap(DragStartY, y);
    if (oneExchange)
        *oneExchange = acrossSwapped != downSwapped;
}

QString Form32::addLine(int x, int y, bool straight)
{
    Pic1->HideTracker();
    bool rising = false;
    normaliseDrag(x, y, &rising);
    const int width = x - DragStartX, height = y - DragStartY;
    const QString attributes =
        QStringLiteral("PenWidth=1;ForeColor=") + RgbText(CurrentRed, CurrentGreen, CurrentBlue);
    if (straight) {
        NewShapeName = newName(QStringLiteral("linp"));
        if (height == 0 || width > height)
            Pic1->AddObject(NewShapeName, 7, DragStartX, DragStartY, width, 0, QString(),
                            attributes);
        else
            Pic1->AddObject(NewShapeName, 7, DragStartX, DragStartY, 0, height, QString(),
                            attributes);
    } else {
        NewShapeName = newName(rising ? QStringLiteral("linp") : QStringLiteral("linn"));
        Pic1->AddObject(NewShapeName, 7, DragStartX, DragStartY, width, height, QString(),
                        attributes);
    }
    return NewShapeName;
}

QString Form32::addShape(const QString &tool, int x, int y)
{
    Pic1->HideTracker();
    normaliseDrag(x, y, nullptr);
    NewShapeName = newName(QStringLiteral("s"));
    Pic1->AddObject(NewShapeName, ShapeKind(tool), DragStartX, DragStartY, x - DragStartX,
                    y - DragStartY, QString(),
                    ShapeAttributes(tool, CurrentRed, CurrentGreen, CurrentBlue, CurrentFillStyle));
    return NewShapeName;
}

// The text tool's size: on the canvas in tenths from 10.0 until 10 times the
// text's width reaches 1.35 times the drag (`fitStep` 1); beside it in whole
// sizes from 10 until the width reaches 1.33 times the drag (`fitStep` 10).
bool Form32::addText(int x, int y, int fitStep)
{
    NewTextName.clear();
    const QString text = m_links.editText ? m_links.editText(QString()) : QString();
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
        const int tenths = FitSizeTenths(13.5 * (x - DragStartX) * m_tppX, width);
        if (tenths <= 2880)
            CallTextSize = qint16(RoundEven(tenths / 10.0));
        size = tenths / 10.0;
    } else {
        const double target = (x - DragStartX) * 1.33 * m_tppX;
        int n = 10;
        while (n <= 288 && width(n) < target)
            ++n;
        if (n <= 288)
            CallTextSize = qint16(n);
        size = n;
    }
    NewTextName = newName(QStringLiteral("t"));
    Pic1->AddObject(NewTextName, 2, DragStartX, DragStartY, x - DragStartX, y - DragStartY, text,
                    TextToolAttributes(CurrentRed, CurrentGreen, CurrentBlue, size));
    Pic1->Redraw();
    return true;
}

void Form32::releasePicture()
{
    QString name;
    Pic1->HideTracker();
    const int dragged = Pic1->TrackerWidth();
    PictureTool = false;
    if (dragged > 0) {
        Pic1->FitTrackerToBitmap(QString());
        const QString path = m_links.openPicture
                                 ? m_links.openPicture(QStringLiteral("Pictures (*.bmp *.jpg)"))
                                 : QString();
        const QString candidate = newName(QStringLiteral("bmp"));
        if (PlaceDraggedPicture(*Pic1, path, candidate, dragged))
            name = candidate;
    }
    DrawToolArmed = false;
    setPointer(0);
    Pic1->setTrackerMode(0);
    Pic1->setEditObjects(true);
    ActiveBar1->setChecked(QStringLiteral("tbQSLPicture"), false);
    ActiveBar1->setChecked(Select, true);
    disableLineTools();
    Pic1->Redraw();
    if (SelectionMade)
        Pic1->SelectObject(name);
}

void Form32::releaseArea()
{
    ActiveBar1->setChecked(QStringLiteral("tbQSLDrag"), false);
    Pic1->setEditObjects(true);
    DragMode = false;
    setPointer(0);
    disableLineTools();
}

// --- Releases beside the canvas ----------------------------------------------------------------

void Form32::CreateToolObject(int x, int y, int shift)
{
    if (LineTool) {
        Pic1->setEditObjects(true);
        Pic1->setTrackerMode(0);
        LineTool = false;
        ActiveBar1->setChecked(QStringLiteral("tbLine"), false);
        addLine(x, y, shift == 4);
        Pic1->Redraw();
        if (SelectionMade)
            Pic1->SelectObject(NewShapeName);
        ActiveBar1->setEnabled(QStringLiteral("tbQSLLineColor"), true);
        ActiveBar1->setEnabled(QStringLiteral("tbQSLLineStyle"), true);
        ActiveBar1->setEnabled(QStringLiteral("tbQSLFill"), false);
        ActiveBar1->RecalcLayout();
    } else if (PictureTool) {
        releasePicture();
    } else if (DragMode) {
        releaseArea();
    } else if (const auto [tool, flag] = armedShape(); flag) {
        Pic1->setEditObjects(true);
        *flag = false;
        ActiveBar1->setChecked(tool, false);
        addShape(tool, x, y);
        Pic1->Redraw();
        Pic1->setTrackerMode(0);
        if (SelectionMade) {
            Pic1->SelectObject(NewShapeName);
            for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
                ActiveBar1->setEnabled(QLatin1String(id), true);
            ActiveBar1->RecalcLayout();
        }
    } else if (TextTool) {
        Pic1->setEditObjects(true);
        if (addText(x, y, 10)) {
            if (SelectionMade)
                Pic1->SelectObject(NewTextName);
            disableLineTools();
        }
        TextTool = false;
        ActiveBar1->setChecked(QStringLiteral("tbQSLText"), false);
        Pic1->setChanged(true);
        Pic1->setTrackerMode(0);
    }
    DrawToolArmed = false;
    setPointer(0);
    ActiveBar1->setChecked(Select, true);
}

// --- Colour picker and fill ------------------------------------------------------------------

void Form32::PickCanvasColour(int x, int y)
{
    if (!Pic1->PickColor(QString(), x, y))
        return;
    CurrentRed = qint16(Pic1->PickedRed());
    CurrentGreen = qint16(Pic1->PickedGreen());
    CurrentBlue = qint16(Pic1->PickedBlue());
    Picture1->showCurrentColour(QColor(CurrentRed, CurrentGreen, CurrentBlue));
}

void Form32::FillAtPoint(int x, int y)
{
    Pic1->setTrackerMode(0);
    if (!m_selection->fillAt(x, y, CurrentRed, CurrentGreen, CurrentBlue, CurrentFillStyle,
                             CurrentFontName))
        backgroundFill(x, y);
}

void Form32::backgroundFill(int x, int y)
{
    if (LeadingNumber(CurrentFillStyle) != 1)
        return;
    const int colour = CurrentRed + 256 * CurrentGreen + 65536 * CurrentBlue;
    Pic1->setFillStyle(1);
    Pic1->setFillColor(colour);
    EraseCanvasGrid();
    Pic1->setFillColor(colour);
    CanvasBackColor = Pic1->FillColor();
    Pic1->setBackColor(16777215);
    Pic1->CreateBitmap(QStringLiteral("backgroundfill"),
                       int(RoundEven(1440 / m_tppX * vLabelWidth)),
                       int(RoundEven(1440 / m_tppY * vLabelHeight)));
    Pic1->CopyBitmap(QStringLiteral("backgroundfill"), QString());
    Pic1->FloodFill(x, y, 255, 255, 255, 1);
    Pic1->setBackColor(colour);
    Pic1->CopyBitmap(QString(), QStringLiteral("bitmap1"));
    Pic1->CopyBitmap(QString(), QStringLiteral("backgroundfill"));
    BackRed = CurrentRed;
    BackGreen = CurrentGreen;
    BackBlue = CurrentBlue;
    Pic1->Redraw();
}

} // namespace velorin::designers::labels
