#pragma once

#include "main/canvas/canvasobject.h"
#include "main/core/hookmembers.h"
#include "main/designers/common/designerform.h"
#include "main/designers/common/designerlinks.h"
#include "main/designers/labels/labelfields.h"
#include "main/designers/labels/labelprinting.h"

#include <QCursor>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QListWidget;

namespace velorin {
struct Globals;
}

namespace velorin::designers::labels {

// What the label designer asks of the frame and the desktop.
class LabelDesignerLinks : public DesignerLinks
{
public:
    // The picture dialog: the chosen file, empty after Cancel.
    virtual QString openPicture(const QString &filter) = 0;
};

// The Label Designer: one label of the chosen stock at its printed size,
// with its drawing tools, field picker, colour palette and fill pattern
// picker, the sheet bar and the QSO list of the preview, and the print
// canvas on which the label is copied enlarged. One at a time, inside the
// main window.
class Form32 : public DesignerForm
{
    Q_OBJECT

public:
    Form32(Globals &g, std::unique_ptr<LabelDesignerLinks> links,
           std::unique_ptr<LabelPrinting> printing, QWidget *parent = nullptr);
    ~Form32() override;

    LabelPrinting &printing() const { return *m_printing; }
    // The label source read from the log as it now stands (the log window's
    // selection taken anew; one that finds nothing falls back to the log),
    // and the QSO list showing it.
    void openLabelSource();

    // --- Controls ---
    // The rest are the common designer's (DesignerForm).
    DesignerBar *ActiveBar2 = nullptr; // the sheet bar of the preview
    QToolBar *PrintBand = nullptr;
    QWidget *prt = nullptr; // where label printing shows its preview
    QListWidget *DBList1 = nullptr;

    // --- Called by name from the main window (and DesignerForm's) ---
    Q_INVOKABLE void RemoteOpenQslScript();
    Q_INVOKABLE void PrintmeLabels();

    // --- Window life ---
    void Form_Activate();
    // The sheet became Dymo's: the designer closes, but never over unsaved
    // changes (it says so once and closes once they are saved).
    void CloseForSheetChange();
    void Form_Deactivate();
    // A new design: the report block alone, "Report" ticked.
    void StartNewDesign();
    // Sizes the canvas, its frame, shadow and pictures for vLabelWidth by
    // vLabelHeight and lays the side controls out (label printing's
    // SizeLabelCanvas calls it).
    void LayoutLabelCanvas();

    // --- Field objects ---
    void AddFieldObject(int entry) override;
    void RemoveFieldObject(int entry) override;
    void RemoveObjectByName(const QString &name);
    void DeleteSelectedObjects();

    // --- Tools, fonts, grid ---
    void DesignerToolClick(const QString &id) override;
    // both bars' tools: the designer's and the sheet bar's
    bool knowsTool(const QString &id) const override;
    static bool knowsSheetTool(const QString &id);
    void SheetPopupOpen(const QString &band);
    void SheetToolClick(const QString &id);
    void QsoListClick();
    // A drag released off the canvas (over the window or the canvas frame).
    void CreateToolObject(int x, int y, int shift);
    void ShowSelectionFontTools();
    void ShowCallFontTools();
    void DrawCanvasGrid();
    void EraseCanvasGrid();
    // The enlarged copy of the label on Pic2 (Pic2 emptied first).
    void BuildPrintCopy();

    double canvasPixelsWide() const; // the label canvas in pixels
    double canvasPixelsHigh() const;
    const EntityPictureSource &entityPictures() const { return m_links->entityPictures; }

    // --- Window state (names as label printing knows them) ---
    bool StillLoading = true;
    bool DesignerActive = false;
    // The open template's folder, ending in a separator: bare picture names
    // are taken from it.
    QString TemplateFolder;
    QString StartTemplate;
    qint16 AppliedLabelStock = 5261;
    bool PreviewRequested = false;
    bool PreviewOnce = false;
    qint64 SelectedQsoBookmark = 0;
    // The filter in force on the label source (the report filter as the
    // Filter command took it, with its values); empty for none.
    QString LabelFilter;
    QVariantList LabelFilterValues;
    LabelFieldSources samples; // the per-contact fields' sample texts
    std::array<SavedFieldPlacement, LabelFieldObjectCount> savedPlacements{};

    // The common designer's state under the label designer's own names.
    bool &bMoveBusy = bNudgeBusy;
    bool &DesignChanged = bDesignChanged;
    bool &SelectionMade = bSelectionMade;
    bool &SkipNextItemCheck = bIgnoreItemCheck;
    QString &TemplateFile = sTemplateFile;
    qint16 &AppliedReportGrid = iReportGrid;
    // The label's size in inches and its sheet (label printing's SetLabelStock).
    double &vLabelWidth = vCardWidth, &vLabelHeight = vCardHeight;
    qint32 &CanvasBackColor = lBackgroundColour;
    qint16 &BackRed = iBackgroundR, &BackGreen = iBackgroundG, &BackBlue = iBackgroundB;
    qint16 &CurrentRed = iColorR, &CurrentGreen = iColorG, &CurrentBlue = iColorB;
    QString &CurrentFontName = sCurrentFont;
    QString &CurrentFillStyle = sFillStyle;
    qint32 &ReportLeft = lReportLeft, &ReportTop = lReportTop;
    bool &DrawToolArmed = bDrawMode, &LineTool = bLineTool, &SquareTool = bSquareTool,
         &CircleTool = bCircleTool, &EllipseTool = bEllipseTool, &SolidRectTool = bSolidRectTool,
         &TextTool = bTextTool, &PictureTool = bPictureTool, &DragMode = bAreaTool,
         &FillMode = bFillTool, &PickerMode = bColorPicker, &ZoomMode = bZoomTool;
    qint16 &ZoomLevel = iZoomLevel;
    qint32 &DragStartX = lPressX, &DragStartY = lPressY;

    // The preview as the sheet bar sets it: zoom percent, zoom mode (0
    // percent, 1 thumbnails, 2 two pages, 3 full page, 4 page width), page.
    double previewZoom = 100;
    int previewZoomMode = 3;
    int previewPage = 1;
    // The preview shows `page` (the operator scrolled to it): the page tools
    // and the page caption go on from there.
    void previewPageShown(int page);

    // Leaves the print preview for the design view.
    void backToDesigner();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void followFrame() override;
    DesignerLinks &designerLinks() const override { return *m_links; }
    void deleteSelected() override { DeleteSelectedObjects(); }
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void buildBars();
    void Form_Load();
    bool Form_QueryUnload() override;
    void unloading() override;
    void placeWindow() override;
    void reportSettings(int page);

    // What the common canvas editing asks of the label designer.
    void rightPress() override;
    void showFontTools(bool call) override
    {
        call ? ShowCallFontTools() : ShowSelectionFontTools();
    }
    void showGrid(bool on) override { on ? DrawCanvasGrid() : EraseCanvasGrid(); }
    QSizeF canvasTwips() const override
    {
        return {canvasPixelsWide() * m_tppX, canvasPixelsHigh() * m_tppY};
    }
    QSizeF canvasPixels() const override { return {canvasPixelsWide(), canvasPixelsHigh()}; }
    std::optional<int> fieldEntryOf(const QString &name) const override
    {
        return LabelFieldOfObject(name);
    }
    QString choosePicture() override;
    // A release there lands beside the canvas: on the card area, its shadow
    // or a caption, not over another control (the palette, the list).
    bool besideCanvasAt(const QPoint &globalPosition) const;

    // Canvas events.
    void mapShown(CanvasRole role, int width, int height) override;
    void reloadPicture(const QString &name) override;
    void textBoxChanged(const QString &name, int index, bool bold) override;

    // Field objects.
    void addTextField(int entry);
    // Where a new field goes on the label: clear of the others when it can.
    FieldPlace placeFor(const canvas::CanvasObject &object) const;
    void addCallField();
    void textAdded(const QString &name);
    void pictureAdded(const QString &name);
    void addReportBlock();
    void addFlag();
    void addMap();
    void addArrl();
    void removeBox(int entry);
    LabelFieldSources fieldSources() const;

    // Sheet bar.
    void filterToggle();
    void filterSettings();
    void labelSettings();
    void reportGrid();
    void setView(const QString &id);
    void turnPage(const QString &id);
    void showPageCaption();
    bool labelSourceOrFallback(bool fromLogSelection);
    void showQsoList();

    const std::unique_ptr<LabelDesignerLinks> m_links;
    std::unique_ptr<LabelPrinting> m_printing;
    bool m_sheetNoticeShown = false;
    bool m_fillingQsoList = false; // the list's own first row is no pick
    // The design's selection waits out the preview, where no edit may reach it.
    QString m_selectedBeforePreview;
    void restoreDesignSelection();
    struct SeenKey
    {
        const QEvent *event = nullptr;
        int type = 0;
        ulong timestamp = 0;
        QPointer<QWidget> at;
    } m_lastKey;
};

} // namespace velorin::designers::labels
