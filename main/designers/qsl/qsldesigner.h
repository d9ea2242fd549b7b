#pragma once

#include <optional>

#include "main/core/hookmembers.h"
#include "main/designers/common/designerform.h"
#include "main/designers/common/designerlinks.h"
#include "main/designers/qsl/qslcardprinting.h"
#include "main/designers/qsl/qslcardrequest.h"
#include "main/designers/qsl/qslfields.h"
#include "main/designers/qsl/qsllayout.h"

#include <QCursor>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace velorin {
struct Globals;
}

namespace velorin::designers {
enum class CanvasRole;
}

namespace velorin::designers::qsl {

class CardPrintingService;

// The card's print paper: the stored code, Letter (1) while none is stored.
inline int CardPaperCode(int stored)
{
    return stored > 0 ? stored : 1;
}

// What the QSL card designer asks of the frame and the desktop.
class QslDesignerLinks : public DesignerLinks
{
public:
    // The picture dialog: the chosen file, empty after Cancel.
    virtual QString openPicture(const QString &folder, const QString &filter) = 0;
    // How many contacts the log window in use has selected.
    virtual int logSelectionCount() = 0;
    // The ids of the contacts the log window has selected, in their order;
    // none while the log window is closed.
    virtual std::optional<QList<qint64>> logSelectionIds() = 0;
    // Opens a file or address with the desktop's program for it.
    virtual bool shellOpen(const QString &target) = 0;
    // The log window's card request, taken at the designer's activations.
    virtual QslCardRequest &cardRequest() = 0;
};

// The QSL Card Designer: the card canvas with its tools, field picker,
// colour palette and fill pattern picker, and the print canvas on which
// the card is copied enlarged for printing. One at a time, inside the
// main window.
class Form28 : public DesignerForm
{
    Q_OBJECT
    friend class CardPrintingService;
    // The paper of the print control as it stands or as it will be made, so
    // that the main window's Print Setup compares like with like.
    Q_PROPERTY(int prtPaperSize READ paperOfPrt WRITE setPaperOfPrt)
    Q_PROPERTY(bool bShowPreviewWindow MEMBER bShowPreviewWindow)

public:
    Form28(Globals &g, std::unique_ptr<QslDesignerLinks> links,
           std::unique_ptr<QslCardPrinting> printing, QWidget *parent = nullptr);
    ~Form28() override;

    QslCardPrinting &printing() const { return *m_printing; }

    // The controls are the common designer's (DesignerForm).

    // --- Called by name from the main window (and DesignerForm's) ---
    Q_INVOKABLE void OpenQslScript(bool force);
    Q_INVOKABLE void ShowPrinterDialog(const QString &control);
    Q_INVOKABLE void PrintmeCard();
    int paperOfPrt();
    void setPaperOfPrt(int code) { prtPaperSize = code; }

    // --- Window life ---
    void Form_Activate();
    void Form_Deactivate();
    // The new design of a first start: a landscape card with the Call, Name,
    // address and report fields.
    void StartNewDesign();
    // New: an empty, unnamed white card in the orientation shown, changed
    // until saved; the stored report settings stay as they are.
    void StartEmptyDesign();
    // Tells every holder of the report settings the orientation and grid
    // format this window put there.
    void tellReportSettings();
    // The field list's "No Lines", "No Headers" and "Trim Guides!" ticks as
    // the design's switches stand.
    void ShowDesignSwitches();
    // The layout pass: card size from the orientation setting, the window's
    // fixed sizes, the print slots.
    void DesignerLayout();
    const DesignerGeometry &geometry() const { return m_geometry; }

    // --- Field objects ---
    void AddFieldObject(int entry) override;
    void RemoveFieldObject(int entry) override;
    void AddReportObject();
    void RemoveReportObject();
    void AddArrlObject();
    void RemoveArrlObject();
    void RemoveMe(const QString &name);
    void DeleteSelection();
    void SetFieldText(const QString &name, const QString &text);

    // --- Tools, fonts, background ---
    void DesignerToolClick(const QString &id) override;
    bool knowsTool(const QString &id) const override;
    void DesignerPopupOpen(const QString &band);
    void ShowFontBar();
    void ShowCallFontBar();
    void ShowLayoutGrid();
    void HideLayoutGrid();
    void PaintCardBackground();
    QString GetPicturePath(int index);
    // The enlarged copy of the card on Pic2 (Pic2 emptied first).
    void CaptureObjectAttributes();

    double cardPixelsWide() const; // the canvas control's width in pixels
    double cardPixelsHigh() const;
    const EntityPictureSource &entityPictures() const { return m_links->entityPictures; }
    QslCardRequest &cardRequest() const { return m_links->cardRequest(); }

    // --- State (names as card printing knows them) ---
    QString sQSLScript;
    bool bAwaitingActivate = false;
    bool bWasActivated = false;
    bool bEndEditingOnLeave = false; // from opening until the first departure
    bool bIgnoreListClick = false;
    bool bShowPreviewWindow = false;
    bool bDesignPortrait = false;
    bool bTrimGuidesOff = false;
    FieldSources placeholders; // the per-contact fields' sample texts
    qint16 iSavedPaperSize = 0;
    int prtPaperSize = 0;
    bool bFillReport = false;
    qint32 iCardExportCount = 1;
    CardPrintSlots cardPrintSlots;

    // Mouse and objects.
    std::array<KeptFieldLayout, FieldObjectCount> keptLayouts{};
    qint32 lMapWidth = 0, lMapHeight = 0;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void followFrame() override;
    DesignerLinks &designerLinks() const override { return *m_links; }
    void deleteSelected() override { DeleteSelection(); }
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void buildBars();
    void Form_Load();
    bool Form_QueryUnload() override;
    void placeWindow() override;
    void applyGeometry();
    // `rebuildReport`: the report box is drawn anew after the dialog, changed or not.
    void reportSettings(int page, bool rebuildReport = false);
    void shareTemplate(bool submit);

    // What the common canvas editing asks of the card designer.
    void rightPress() override;
    void showFontTools(bool call) override { call ? ShowCallFontBar() : ShowFontBar(); }
    void showGrid(bool on) override { on ? ShowLayoutGrid() : HideLayoutGrid(); }
    QSizeF canvasTwips() const override { return m_geometry.canvas.size(); }
    QSizeF canvasPixels() const override { return {cardPixelsWide(), cardPixelsHigh()}; }
    std::optional<int> fieldEntryOf(const QString &name) const override
    {
        return FieldEntryOfObject(name);
    }
    QString choosePicture() override;
    void otherEntryTicked(int index, bool ticked) override;

    // Canvas events.
    void mapShown(CanvasRole role, int width, int height) override;
    void reloadPicture(const QString &name) override;
    void textBoxChanged(const QString &name, int index, bool bold) override;
    int fitTenths(const QString &text, double boxPixels, const QString &face, bool bold) const;

    // Field objects.
    void addTextField(int entry);
    void addCallField();
    void addFlagField();
    void addMapField();
    void removeBox(int entry);
    FieldSources fieldSources() const;

    const std::unique_ptr<QslDesignerLinks> m_links;
    std::unique_ptr<QslCardPrinting> m_printing;
    DesignerGeometry m_geometry;
    bool m_inLayout = false;
    // The content's size by the design, to tell when the host must follow it.
    QSize m_designSize;
};

} // namespace velorin::designers::qsl
