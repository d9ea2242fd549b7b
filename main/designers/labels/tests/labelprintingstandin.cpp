/*
 * Stands in for the label printing backend behind the designer window and keeps no state of its
 * own: what its methods set is written into the form passed in. Sizing the canvas and starting a
 * new design do real work on that form, while the remaining operations show one shared notice or
 * return a fixed result. The factory at the end hands the caller sole ownership through the
 * interface type.
 */
#include "main/designers/labels/tests/labelprintingstandin.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/ownerdrawn.h"
#include "main/designers/labels/labeldesigner.h"
#include "main/printing/labelstock.h"

#include <QFileInfo>
#include <QMessageBox>

namespace velorin::designers::labels::testing {

namespace {

const QString NotYet = QStringLiteral("Label printing is not part of this test.");

class StandIn : public LabelPrinting
{
public:
    void SetLabelStock(Form32 &w, qint16 stock) override
    {
        auto layout = printing::LabelStockTable(stock, w.globals().Reports.LabelSheetSize());
        // The result is dereferenced without another check, so the table must keep an entry for
        // 5261 with sheet size 0.
        if (!layout)
            layout = printing::LabelStockTable(5261, 0);
        w.vCardWidth = layout->labelWidth;
        w.vCardHeight = layout->labelHeight;
    }

    void SizeLabelCanvas(Form32 &w) override
    {
        const qint16 stock = w.globals().Reports.labelStock();
        // The card size has to be on the form before the layout call that follows. The caption
        // further down shows the configured number, even when the fallback supplied the size.
        SetLabelStock(w, stock);
        w.LayoutLabelCanvas();
        // Folders are dropped: a template at cards/blue.lbl is shown as blue.lbl, an empty path as
        // new.
        const QString file = w.sTemplateFile.isEmpty() ? QStringLiteral("new")
                                                       : QFileInfo(w.sTemplateFile).fileName();
        w.setCaption(QStringLiteral("Label Designer (Template ") + file +
                     QStringLiteral(") Avery Label ") + QString::number(stock));
        w.bSelectionMade = false;
        w.Pic1->Redraw();
    }

    bool OpenLabelTemplate(Form32 &w, bool &ask) override
    {
        ask = false;
        w.notice(NotYet, QMessageBox::Information);
        return false;
    }
    bool SaveQslScript(Form32 &) override { return false; }
    void SaveAsQslScript(Form32 &w) override { w.notice(NotYet, QMessageBox::Information); }
    void NewQSLDesign(Form32 &w) override
    {
        w.Pic1->ClearObjects();
        for (int i = 0; i < w.List1->count(); ++i) {
            if (w.List1->isTicked(i)) {
                // Raised again before each untick, so it is set for every change even if handling
                // the previous one cleared it.
                w.bIgnoreItemCheck = true;
                w.List1->setTicked(i, false);
            }
        }
        w.lReportLeft = w.lReportTop = 0;
        w.sTemplateFile.clear();
        w.StartNewDesign();
        // Comes last, so the new design counts as unchanged whatever the calls above did to this
        // flag.
        w.bDesignChanged = false;
    }
    QString lastError() const override { return NotYet; }

    // A negative result cannot be mistaken for a count of zero records.
    int OpenLabelSources(Form32 &) override { return -1; }
    void OpenQsoSource(Form32 &) override {}
    bool ImportLogSelection(Form32 &) override { return false; }
    int QueryLabelSource(Form32 &, bool) override { return -1; }
    QList<LabelContact> Contacts(Form32 &) override { return {}; }
    qint32 SelectContact(Form32 &, qint64) override { return 0; }

    void PrintPreview(Form32 &w) override
    {
        if (w.PreviewRequested || w.PreviewOnce)
            w.notice(NotYet, QMessageBox::Information);
        // Both requests are used up here, so a further call stays silent until one is set again.
        w.PreviewRequested = w.PreviewOnce = false;
    }
    void DoPrint(Form32 &w) override { w.notice(NotYet, QMessageBox::Information); }
    int PreviewPageCount(Form32 &) override { return 1; }
    int FindInPreview(Form32 &, const QString &) override { return 0; }
    void ShowPreviewPage(Form32 &) override {}
    void ClosePreview(Form32 &) override {}
};

} // namespace

std::unique_ptr<LabelPrinting> MakeLabelPrintingStandIn()
{
    return std::make_unique<StandIn>();
}

} // namespace velorin::designers::labels::testing
