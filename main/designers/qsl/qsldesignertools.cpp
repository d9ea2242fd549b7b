#include "main/designers/qsl/qsldesigner.h"

#include "main/canvas/pic.h"
#include "main/core/globals.h"
#include "main/designers/common/canvasediting.h"
#include "main/designers/common/cardbackground.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/designertools.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/selectioncommands.h"
#include "main/designers/common/textfit.h"
#include "main/designers/common/toolicons.h"
#include "main/designers/qsl/qslcardprinting.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTime>
#include <QTimer>

namespace velorin::designers::qsl {

namespace {

const QString Select = QStringLiteral("tbQSLSelect");

} // namespace

QString Form28::newName(const QString &prefix) const
{
    return UniqueName(TimedName(prefix, now()),
                      [this](const QString &n) { return Pic1->ObjectIndex(n) > 0; });
}

// --- Tool states ------------------------------------------------------------------------

void Form28::Timer1_Timer()
{
    if (bAwaitingActivate || designerActive())
        return;
    ResetDrawTools();
    Pic1->setEditObjects(false);
    Pic1->SelectObject(QString());
    Timer1->stop();
}

// --- Bar commands -----------------------------------------------------------------------

void Form28::selectTool()
{
    m_tools->select();
    setPointer(0);
}

void Form28::DesignerToolClick(const QString &id)
{
    const QString selected = Pic1->SelectedObject();
    const auto is = [&id](const char *name) { return id == QLatin1String(name); };
    if (m_tools->armShape(id) || m_tools->toggleFontStyle(id)) {
        return;
    } else if (is("tbQSLSelect")) {
        selectTool();
    } else if (is("tbQSLPicture")) {
        m_tools->armPicture();
    } else if (is("tbQSLDrag")) {
        m_tools->armArea();
    } else if (is("tbQSLFill")) {
        m_customCursor = m_tools->armFill(dataFolder());
    } else if (is("miColorPicker")) {
        m_customCursor = m_tools->armPicker(dataFolder());
    } else if (is("tbZoom")) {
        if (ActiveBar1->isChecked(id)) {
            m_tools->leaveZoom(iZoomLevel);
            setPointer(0);
        } else {
            m_tools->enterZoom();
        }
    } else if (is("tbQSLText")) {
        textCommand();
    } else if (is("miBack") || is("miForward") || is("miFront")) {
        arrange(id);
    } else if (is("tbQSLLineStyle")) {
        cycleLineWidth();
    } else if (is("tbQSLLineColor")) {
        m_selection->lineColour(iColorR, iColorG, iColorB);
    } else if (is("tbQSLFontColor")) {
        m_selection->fontColour(iColorR, iColorG, iColorB, sCurrentFont);
    } else if (is("miGrid")) {
        if (ActiveBar1->isChecked(id)) {
            ActiveBar1->setChecked(id, false);
            HideLayoutGrid();
        } else {
            ActiveBar1->setChecked(id, true);
            ShowLayoutGrid();
        }
    } else if (is("miPrintpreview")) {
        setPointer(0);
        m_printing->DoPrintPreview(*this);
    } else if (is("miCut")) {
        DeleteSelection();
    } else if (is("puOpen")) {
        bool force = true;
        m_printing->OpenQslScript(*this, force);
    } else if (is("miEditPicture")) {
        if (selected.contains(QLatin1String("bmp")) && m_links.shellOpen)
            m_links.shellOpen(GetPicturePath(Pic1->ObjectIndex(selected)));
    } else if (is("puQSLSettings")) {
        reportSettings(1);
    } else if (is("puFilterSettings")) {
        reportSettings(0);
    } else if (is("puReportGrid")) {
        reportSettings(4);
        bGetGrid = true;
    } else if (is("puEmailTemplate") || is("puSubmitTemplate")) {
        shareTemplate(is("puSubmitTemplate"));
    } else if (is("mnuInstantQSLs")) {
        if (m_links.shellOpen)
            m_links.shellOpen(m_g.QSLTemplatesURL);
    }
}

void Form28::textCommand()
{
    if (m_selection->editSelectedText(m_links.editText)) {
        ResetDrawTools();
        ActiveBar1->setChecked(Select, true);
        return;
    }
    m_tools->armText();
}

void Form28::arrange(const QString &id)
{
    m_tools->arrange(id, true);
}

void Form28::cycleLineWidth()
{
    m_selection->cycleLineWidth();
}

void Form28::DesignerComboChange(const QString &)
{
    if (!Pic1->SelectedObject().isEmpty()) {
        UpdateFont(ActiveBar1->combo(QStringLiteral("miFont"))->currentText());
        UpdateSize(ActiveBar1->combo(QStringLiteral("miFontSize"))->currentText());
    }
    setFocus();
}

void Form28::DesignerPopupOpen(const QString &)
{
    ActiveBar1->setEnabled(QStringLiteral("miEditPicture"),
                           Pic1->SelectedObject().contains(QLatin1String("bmp")));
}

void Form28::reportSettings(int page)
{
    m_g.Report.ReportMode = qint16(page);
    if (!m_links.reportSettings)
        return;
    // The dialog is modal: its choices count as soon as it closes, not at
    // the designer's next activation (the window may have gone meanwhile).
    const QPointer<Form28> self(this);
    m_links.reportSettings();
    if (self && isVisible())
        Form_Activate();
}

void Form28::shareTemplate(bool submit)
{
    if (sTemplateFile.isEmpty())
        m_printing->SaveQslScript(*this);
    if (sTemplateFile.isEmpty()) {
        notice(QStringLiteral("The QSL Template must be saved first."), QMessageBox::Warning);
        return;
    }
    const qsizetype cut = std::max(sTemplateFile.lastIndexOf(QLatin1Char('\\')),
                                   sTemplateFile.lastIndexOf(QLatin1Char('/')));
    const QString fileName = sTemplateFile.mid(cut + 1);
    const QString base = fileName.section(QLatin1Char('.'), 0, 0);
    m_printing->ShareTemplate(*this, QDir(dataFolder()).filePath(base + QStringLiteral(".zip")),
                              submit);
}

// --- The canvas's mouse --------------------------------------------------------------------

void Form28::CanvasMouseAction(int action, int keys, int x, int y)
{
    canvasPointer(action, keys, x, y);
}

void Form28::pointerMoved(int x, int y)
{
    showToolPointer(x, y);
    Label1->setText(
        PositionReadout(QStringLiteral("X"), x, m_geometry.canvas.width(), m_tppX, vCardWidth));
    Label2->setText(
        PositionReadout(QStringLiteral("Y"), y, m_geometry.canvas.height(), m_tppY, vCardHeight));
}

void Form28::leftPress(int, int x, int y)
{
    if (Pic1->ObjectAt(x, y).isEmpty())
        Pic1->SelectObject(QString());
    if (!bZoomTool)
        ActiveBar1->setEnabled(QStringLiteral("tbQSLFill"), true);
    bDesignChanged = true;
    lPressX = x;
    lPressY = y;
    ActiveBar1->setEnabled(QStringLiteral("tbQSLLineColor"), false);
    ActiveBar1->setEnabled(QStringLiteral("tbQSLLineStyle"), false);
    const QString selected = Pic1->SelectedObject();
    const bool named = selected.size() > 1;
    if (named) {
        bSelectionMade = true;
        const int index = Pic1->ObjectIndex(selected);
        iSelectedWidth = qint16(Pic1->ObjectWidth(index));
        iSelectedHeight = qint16(Pic1->ObjectHeight(index));
        if (const auto entry = FieldEntryOfObject(selected))
            List1->setCurrentRow(*entry);
    }
    for (const char *id : {"miFront", "miBack", "miForward"})
        ActiveBar1->setEnabled(QLatin1String(id), named);
    const int kind = Pic1->ObjectKind(Pic1->ObjectIndex(selected));
    ActiveBar1->setBandVisible(QStringLiteral("Fonts"), kind == 2);
    ActiveBar1->RecalcLayout();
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
        iZoomLevel = iZoomLevel + 1 >= 3 ? 2 : iZoomLevel + 1;
        Pic1->ZoomBitmap(QString(), iZoomLevel * 200);
        const double across = std::floor((double(x) / iZoomLevel) / cardPixelsWide() * 100);
        const double down = std::floor((double(y) / iZoomLevel) / cardPixelsHigh() * 100);
        Pic1->ScrollTo(0, across);
        Pic1->ScrollTo(1, down);
    }
}

void Form28::toolAvailability(int kind, const QString &name)
{
    const auto set = [this](const char *id, bool on) {
        ActiveBar1->setEnabled(QLatin1String(id), on);
    };
    switch (kind) {
    case 1:
        for (const char *id : {"tbQSLFontColor", "tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
            set(id, false);
        break;
    case 2:
        set("tbQSLFontColor", true);
        set("tbQSLLineColor", false);
        set("tbQSLLineStyle", false);
        set("tbQSLFill", true);
        if (name == QLatin1String("Call")) {
            ShowCallFontBar();
            List1->setCurrentRow(0);
            set("tbQSLText", true);
        } else {
            static const QStringList contactFields = {"Msg", "Amp", "Ant", "Pwr", "Rig"};
            set("tbQSLText", !contactFields.contains(name));
            FillToolbarFontList();
            ShowFontBar();
        }
        break;
    case 3:
        set("tbQSLLineColor", true);
        set("tbQSLLineStyle", true);
        set("tbQSLFill", false);
        break;
    case 4:
    case 5:
    case 6:
        for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
            set(id, true);
        break;
    case 7: {
        const SelectionTools t = SelectionToolStates(kind, name, false);
        set("tbQSLLineColor", *t.lineColour);
        set("tbQSLLineStyle", *t.lineStyle);
        set("tbQSLFill", *t.fill);
        break;
    }
    default:
        break;
    }
}

void Form28::rightPress()
{
    if (bZoomTool) {
        UpdateToolButtons();
        iZoomLevel = 0;
        bDrawMode = false;
        setPointer(0);
        bZoomTool = false;
        ActiveBar1->setChecked(QStringLiteral("tbZoom"), false);
        ActiveBar1->setChecked(Select, true);
        Pic1->ZoomBitmap(QString(), 100);
        Pic1->setEditObjects(true);
    } else if (windowTitle().contains(QLatin1String("Designer"))) {
        ActiveBar1->popupAt(QStringLiteral("RightMouse"), QCursor::pos());
    }
}

void Form28::leftRelease(int keys, int x, int y)
{
    if (bLineTool)
        ReleaseLineTool(x, y, keys);
    else if (bPictureTool)
        ReleasePictureTool();
    else if (bAreaTool)
        ReleaseAreaTool();
    else if (bSolidRectTool)
        ReleaseShapeTool(QStringLiteral("tbQSLSolidRect"), x, y);
    else if (bSolidCircleTool)
        ReleaseShapeTool(QStringLiteral("tbQSLSolidCircle"), x, y);
    else if (bSolidEllipseTool)
        ReleaseShapeTool(QStringLiteral("tbQSLSolidEllipse"), x, y);
    else if (bSquareTool)
        ReleaseShapeTool(QStringLiteral("tbSquare"), x, y);
    else if (bCircleTool)
        ReleaseShapeTool(QStringLiteral("tbCircle"), x, y);
    else if (bEllipseTool)
        ReleaseShapeTool(QStringLiteral("tbEllipse"), x, y);
    else if (bTextTool)
        ReleaseTextTool(x, y);
    setPointer(0);
}

// --- Lines, shapes, area -----------------------------------------------------------------

void Form28::normaliseDrag(int &x, int &y, bool *oneExchange)
{
    const bool acrossSwapped = lPressX > x;
    if (acrossSwapped)
        std::swap(lPressX, x);
    const bool downSwapped = lPressY > y;
    if (downSwapped)
        std::swap(lPressY, y);
    if (oneExchange)
        *oneExchange = acrossSwapped != downSwapped;
}

void Form28::ReleaseLineTool(int x, int y, int keys)
{
    bDesignChanged = true;
    Pic1->HideTracker();
    bool rising = false;
    normaliseDrag(x, y, &rising);
    const int width = x - lPressX, height = y - lPressY;
    const QString attributes =
        QStringLiteral("PenWidth=1;ForeColor=") + RgbText(iColorR, iColorG, iColorB);
    if (keys == canvas::Pic::KeyShift) {
        const QString name = newName(QStringLiteral("linp"));
        if (height != 0 && width <= height)
            Pic1->AddObject(name, 7, lPressX, lPressY, 0, height, QString(), attributes);
        else
            Pic1->AddObject(name, 7, lPressX, lPressY, width, 0, QString(), attributes);
    } else {
        const QString name = newName(rising ? QStringLiteral("linp") : QStringLiteral("linn"));
        Pic1->AddObject(name, 7, lPressX, lPressY, width, height, QString(), attributes);
    }
    Pic1->Redraw();
    ActiveBar1->setEnabled(QStringLiteral("tbQSLFill"), false);
    ActiveBar1->RecalcLayout();
}

void Form28::ReleaseShapeTool(const QString &tool, int x, int y)
{
    bDesignChanged = true;
    Pic1->HideTracker();
    normaliseDrag(x, y, nullptr);
    Pic1->AddObject(newName(QStringLiteral("s")), ShapeKind(tool), lPressX, lPressY, x - lPressX,
                    y - lPressY, QString(),
                    ShapeAttributes(tool, iColorR, iColorG, iColorB, sFillStyle));
    Pic1->Redraw();
}

void Form28::ReleaseAreaTool()
{
    bDesignChanged = true;
    ActiveBar1->setChecked(QStringLiteral("tbQSLDrag"), false);
    Pic1->setEditObjects(true);
    bAreaTool = false;
    setPointer(0);
    for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
        ActiveBar1->setEnabled(QLatin1String(id), false);
    ActiveBar1->RecalcLayout();
}

// --- Text and pictures -----------------------------------------------------------------------

int Form28::fitTenths(const QString &text, double boxPixels, const QString &face, bool bold) const
{
    const double limit = 13.5 * boxPixels * m_tppX;
    const double dpi = m_dpi;
    return FitSizeTenths(
        limit, [&](double points) { return TextWidthTwips(text, face, points, bold, dpi); });
}

void Form28::ReleaseTextTool(int x, int y)
{
    bDesignChanged = true;
    const QString text = m_links.editText ? m_links.editText(QString()) : QString();
    if (!text.isEmpty()) {
        Pic1->HideTracker();
        const int tenths = fitTenths(text, x - lPressX, QStringLiteral("Arial"), false);
        if (tenths <= 2880)
            iFitFontSize = qint16(RoundEven(tenths / 10.0));
        const QString name = newName(QStringLiteral("t"));
        Pic1->setChanged(true);
        Pic1->AddObject(name, 2, lPressX, lPressY, x - lPressX, y - lPressY, text,
                        TextToolAttributes(iColorR, iColorG, iColorB, tenths / 10.0));
        Pic1->Redraw();
        if (bSelectionMade)
            Pic1->SelectObject(name);
        for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
            ActiveBar1->setEnabled(QLatin1String(id), false);
        ActiveBar1->RecalcLayout();
    }
    Pic1->setChanged(true);
}

void Form28::ReleasePictureTool()
{
    bDesignChanged = true;
    QString name;
    Pic1->HideTracker();
    const int dragged = Pic1->TrackerWidth();
    bPictureTool = false;
    if (dragged > 0) {
        Pic1->FitTrackerToBitmap(QString());
        const QString path =
            m_links.openPicture
                ? m_links.openPicture(m_g.PhotoFolder, QStringLiteral("Pictures (*.bmp *.jpg)"))
                : QString();
        // A cancelled dialog keeps the folder last used.
        if (!path.isEmpty()) {
            const qsizetype cut =
                std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
            m_g.PhotoFolder = path.left(cut + 1);
        }
        const QString candidate = newName(QStringLiteral("bmp"));
        if (PlaceDraggedPicture(*Pic1, path, candidate, dragged))
            name = candidate;
    }
    bDrawMode = false;
    setPointer(0);
    Pic1->setTrackerMode(0);
    Pic1->setEditObjects(true);
    ActiveBar1->setChecked(QStringLiteral("tbQSLPicture"), false);
    ActiveBar1->setChecked(Select, true);
    for (const char *id : {"tbQSLLineColor", "tbQSLLineStyle", "tbQSLFill"})
        ActiveBar1->setEnabled(QLatin1String(id), false);
    ActiveBar1->RecalcLayout();
    Pic1->Redraw();
    if (bSelectionMade)
        Pic1->SelectObject(name);
}

// --- Colour picker and fill ------------------------------------------------------------------

void Form28::PickCanvasColour(int x, int y)
{
    if (!Pic1->PickColor(QString(), x, y))
        return;
    iColorR = qint16(Pic1->PickedRed());
    iColorG = qint16(Pic1->PickedGreen());
    iColorB = qint16(Pic1->PickedBlue());
    Picture1->showCurrentColour(QColor(iColorR, iColorG, iColorB));
}

void Form28::FillAtPoint(int x, int y)
{
    Pic1->setTrackerMode(0);
    if (!m_selection->fillAt(x, y, iColorR, iColorG, iColorB, sFillStyle, sCurrentFont))
        backgroundFill(x, y);
}

void Form28::backgroundFill(int x, int y)
{
    if (LeadingNumber(sFillStyle) != 1)
        return;
    const int colour = iColorR + 256 * iColorG + 65536 * iColorB;
    Pic1->setFillStyle(1);
    Pic1->setFillColor(colour);
    HideLayoutGrid();
    Pic1->setFillColor(colour);
    lBackgroundColour = Pic1->FillColor();
    Pic1->setBackColor(16777215);
    Pic1->CreateBitmap(QStringLiteral("backgroundfill"), int(RoundEven(1440 / m_tppX * vCardWidth)),
                       int(RoundEven(1440 / m_tppY * vCardHeight)));
    Pic1->CopyBitmap(QStringLiteral("backgroundfill"), QString());
    Pic1->FloodFill(x, y, 255, 255, 255, 1);
    Pic1->setBackColor(colour);
    Pic1->CopyBitmap(QString(), QStringLiteral("bitmap1"));
    Pic1->CopyBitmap(QString(), QStringLiteral("backgroundfill"));
    Pic1->Redraw();
}

} // namespace velorin::designers::qsl
