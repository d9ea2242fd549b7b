/*
 * Carries out clicks on the label preview's tools and keeps the contact source, the list in
 * DBList1, the page and the zoom in step with them. SheetToolClick sends a known id to one method.
 * Tools that change the source go through labelSourceOrFallback, which queries and refills the
 * list, while view and page tools only change previewZoom, previewZoomMode or previewPage and show
 * the page again. The Filter tick, LabelFilter with its values, and the report's use-selection
 * flag together decide what a query finds, so they are set before it runs.
 */
#include "main/designers/labels/labeldesigner.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/widgets/busypointer.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/fieldpicker.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSet>
#include <QStatusBar>
#include <utility>

namespace velorin::designers::labels {

namespace {

const QString Filter = QStringLiteral("miFilter");
// The tools of which at most one is ticked. A zoom percentage ticks none of them.
const QStringList ViewGroup = {"miNormal", "miPageLayout", "twopages", "thumbnail"};

// The view tools: the zoom mode each sets and the view tool it checks.
const QHash<QString, std::pair<int, QString>> &Views()
{
    // The two "pu" ids share the mode and the tick of a partner: puFullPage sets mode 3 and ticks
    // miPageLayout, just as miPageLayout does.
    static const QHash<QString, std::pair<int, QString>> views = {
        {QStringLiteral("miNormal"), {4, QStringLiteral("miNormal")}},
        {QStringLiteral("puPageWidth"), {4, QStringLiteral("miNormal")}},
        {QStringLiteral("miPageLayout"), {3, QStringLiteral("miPageLayout")}},
        {QStringLiteral("puFullPage"), {3, QStringLiteral("miPageLayout")}},
        {QStringLiteral("twopages"), {2, QStringLiteral("twopages")}},
        {QStringLiteral("thumbnail"), {1, QStringLiteral("thumbnail")}},
    };
    return views;
}

} // namespace

// Must accept every id SheetToolClick has a branch for, since that method reports the others as
// unknown before it looks at its branches.
bool Form32::knowsSheetTool(const QString &id)
{
    static const QSet<QString> names{
        "puOpen", "puLabelSettings", "puReportGrid", "puFilterSettings", "miFilter", "miAllLogs",
        "save", "miZoom", "print", "miClose", "miFirst", "miPrevious", "miNext", "miLast",
        // the page indicator: a caption, a click on it does nothing
        "miPage"};
    return names.contains(id) || Views().contains(id) || ZoomPercentOfTool(id);
}

void Form32::SheetToolClick(const QString &id)
{
    if (!knowsSheetTool(id)) {
        ReportUnknownTool(*this, id);
        return;
    }
    const auto is = [&id](const char *name) { return id == QLatin1String(name); };
    if (is("puOpen")) {
        RemoteOpenQslScript();
    } else if (is("puLabelSettings")) {
        labelSettings();
    } else if (is("puReportGrid")) {
        reportGrid();
    } else if (is("puFilterSettings")) {
        filterSettings();
    } else if (is("miFilter")) {
        filterToggle();
    } else if (is("miAllLogs")) {
        // The tick is flipped first because openLabelSource reads it to choose between the log
        // copy and the wider source.
        ActiveBar2->setChecked(id, !ActiveBar2->isChecked(id));
        openLabelSource();
        m_printing->PrintPreview(*this);
    } else if (is("save")) {
        SaveAsQslScript();
    } else if (is("miZoom")) {
        previewZoom += 20;
        ActiveBar2->setChecked(QStringLiteral("miNormal"), false);
        ActiveBar2->setChecked(QStringLiteral("miPageLayout"), false);
        m_printing->ShowPreviewPage(*this);
    } else if (is("print")) {
        DoPrint();
    } else if (is("miClose")) {
        backToDesigner();
    } else if (is("miFirst") || is("miPrevious") || is("miNext") || is("miLast")) {
        turnPage(id);
    } else {
        // Takes the views and the zoom percentages, and also miPage, for which setView returns
        // without touching anything.
        setView(id);
    }
}

// The label source from the log window's selection or the filtered range;
// a query that finds nothing drops the filter and queries again. False
// when the source is still empty.
bool Form32::labelSourceOrFallback(bool fromLogSelection)
{
    sQsoOrder = QStringLiteral(" ORDER BY Call, time_start ASC");
    // Remembered because the query may untick Filter itself. Comparing the tick before and after
    // tells whether it did.
    const bool filterOn = ActiveBar2->isChecked(Filter);
    int count = m_printing->QueryLabelSource(*this, fromLogSelection);
    // A filter the source dropped by itself has been told of already.
    const bool dropped = filterOn && !ActiveBar2->isChecked(Filter);
    // Also runs when Filter was off. The second query passes false, so it no longer asks for the
    // log selection.
    if (count == 0 && !dropped) {
        notice(QStringLiteral("No records found, filter has been removed."),
               QMessageBox::Information);
        LabelFilter.clear();
        LabelFilterValues.clear();
        count = m_printing->QueryLabelSource(*this, false);
        ActiveBar2->setChecked(Filter, false);
    }
    // Runs for an empty source too, so that no rows of the earlier source stay in the list.
    showQsoList();
    return count > 0;
}

void Form32::openLabelSource()
{
    // The log window's selection as it stands now, not as a copy left in
    // LogTemp by an earlier run; a source that finds nothing falls back.
    const bool selection = m_g.Report.useSelection();
    if (selection)
        m_printing->ImportLogSelection(*this);
    // All Logs widens this source past the copy; Filter keeps to the copy.
    labelSourceOrFallback(selection && !ActiveBar2->isChecked(QStringLiteral("miAllLogs")));
}

void Form32::showQsoList()
{
    // Clearing the list and setting its current row make it emit signals. The flag is up meanwhile
    // and gets its former value back when the method ends.
    const QScopedValueRollback filling(m_fillingQsoList, true);
    DBList1->clear();
    const QList<LabelContact> contacts = m_printing->Contacts(*this);
    for (const LabelContact &c : contacts) {
        // Created with the list as parent, the item is appended to the list, which then owns it.
        auto *item = new QListWidgetItem(c.call, DBList1);
        // QsoListClick reads this id back as the bookmark of the contact to select.
        item->setData(Qt::UserRole, c.id);
    }
    if (!contacts.isEmpty())
        DBList1->setCurrentRow(0);
}

void Form32::filterToggle()
{
    if (ActiveBar2->isChecked(Filter)) {
        ActiveBar2->setChecked(Filter, false);
        LabelFilter.clear();
        LabelFilterValues.clear();
        m_g.Report.setUseSelection(false);
    } else {
        ActiveBar2->setChecked(Filter, true);
        m_g.Report.setUseSelection(true);
        {
            // The block ends the busy pointer before the settings open. A failed import takes the
            // selection flag back, so the query below does not ask for a selection that was not
            // copied.
            const BusyPointer busy;
            if (!m_printing->ImportLogSelection(*this))
                m_g.Report.setUseSelection(false);
        }
        reportSettings(0);
        // Read only after reportSettings has returned, so that what was set there counts. The text
        // and its values are taken together, as they are cleared together.
        LabelFilter = m_g.Report.filterSql();
        LabelFilterValues = m_g.Report.filterValues();
    }
    labelSourceOrFallback(m_g.Report.useSelection());
    m_printing->PrintPreview(*this);
}

// Ticks Filter whatever its state and queries without the log selection. Unlike filterToggle, it
// leaves the use-selection flag alone.
void Form32::filterSettings()
{
    ActiveBar2->setChecked(Filter, true);
    reportSettings(0);
    LabelFilter = m_g.Report.filterSql();
    LabelFilterValues = m_g.Report.filterValues();
    labelSourceOrFallback(false);
}

void Form32::labelSettings()
{
    reportSettings(2);
    const qint16 stock = m_g.Reports.labelStock();
    if (!inPreview()) {
        // In the preview AppliedLabelStock stays as it was, so a changed stock still shows as a
        // difference at the next call outside the preview.
        if (stock != AppliedLabelStock)
            bDesignChanged = true;
        AppliedLabelStock = stock;
        iReportGrid = m_g.Reports.ReportGridFormat();
    }
    if (!inPreview())
        m_printing->SizeLabelCanvas(*this);
    else
        m_printing->PrintPreview(*this);
}

void Form32::reportGrid()
{
    // The dialog's OK tells this window too, whose block follows the new
    // format before the dialog returns: the design has changed all the same.
    const qint16 before = iReportGrid;
    reportSettings(4);
    const qint16 format = m_g.Reports.ReportGridFormat();
    if (format != before)
        bDesignChanged = true;
    // An index of 0 means the design has no report block. Removing and adding it again rebuilds it
    // for the new format.
    if (Pic1->ObjectIndex(QStringLiteral("report")) == 0 || iReportGrid != format) {
        bDesignChanged = true;
        iReportGrid = format;
        RemoveFieldObject(ReportEntry);
        AddFieldObject(ReportEntry);
        bIgnoreItemCheck = true;
        List1->setTicked(ReportEntry, true);
        // An unchanged tick raises no event to take the flag.
        bIgnoreItemCheck = false;
        Pic1->Redraw();
    }
    m_printing->SizeLabelCanvas(*this);
}

void Form32::setView(const QString &id)
{
    const QHash<QString, std::pair<int, QString>> &views = Views();
    QString checked;
    if (views.contains(id)) {
        previewZoomMode = views.value(id).first;
        checked = views.value(id).second;
    } else if (const std::optional<int> percent = ZoomPercentOfTool(id)) {
        previewZoom = *percent;
        // A percentage leaves `checked` empty, so the loop below unticks all four view tools.
        previewZoomMode = 0;
    } else {
        return;
    }
    for (const QString &tool : ViewGroup)
        ActiveBar2->setChecked(tool, tool == checked);
    m_printing->ShowPreviewPage(*this);
}

void Form32::turnPage(const QString &id)
{
    // The page stays on the document at its first and last page.
    previewPage = TurnedPage(id, previewPage, m_printing->PreviewPageCount(*this));
    m_printing->ShowPreviewPage(*this);
    showPageCaption();
}

void Form32::previewPageShown(int page)
{
    previewPage = std::max(1, page);
    showPageCaption();
}

void Form32::showPageCaption()
{
    // A document without pages reads "1 of 1", never "1 of 0".
    const int count = std::max(1, m_printing->PreviewPageCount(*this));
    if (QAction *page = ActiveBar2->tool(QStringLiteral("miPage")))
        page->setText(QString::number(previewPage) + QStringLiteral(" of ") +
                      QString::number(count));
    // The caption's width changes with its digits, as from "9 of 12" to "10 of 12".
    ActiveBar2->RecalcLayout();
}

void Form32::restoreDesignSelection()
{
    backToSelect();
    // The exchange empties the remembered name, so a second call cannot select the same object
    // again.
    Pic1->SelectObject(std::exchange(m_selectedBeforePreview, QString()));
}

void Form32::backToDesigner()
{
    // Withdrawn before the PrintPreview call at the end, which must find neither this request nor
    // PreviewOnce set.
    PreviewRequested = false;
    restoreDesignSelection();
    m_g.Report.setUseSelection(false);
    Pic1->setEditObjects(true);
    StatusBar1->clearMessage();
    PreviewOnce = false;
    m_printing->PrintPreview(*this);
}

void Form32::QsoListClick()
{
    if (StillLoading)
        return;
    QListWidgetItem *row = DBList1->currentItem();
    if (!row)
        return;
    PreviewOnce = true;
    SelectedQsoBookmark = row->data(Qt::UserRole).toLongLong();
    m_g.Report.pickContact(m_printing->SelectContact(*this, SelectedQsoBookmark));
    StatusBar1->showMessage(QStringLiteral("QSO Number ") +
                            QString::number(m_g.Report.SelectedQSONumber()) +
                            QStringLiteral(" in Call order"));
    // The preview is searched for the row's call. With no page found, the view and page stay as
    // they are and only the caption is written again.
    if (const int page = m_printing->FindInPreview(*this, row->text()); page > 0) {
        previewZoomMode = 4;
        for (const QString &tool : ViewGroup)
            ActiveBar2->setChecked(tool, tool == QLatin1String("miNormal"));
        previewPage = page;
        m_printing->ShowPreviewPage(*this);
    }
    showPageCaption();
}

} // namespace velorin::designers::labels
