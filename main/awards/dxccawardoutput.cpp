// The award window's order preview, removal of contacts, record sheets,
// status printout and application forms.
#include "main/awards/awardcategories.h"
#include "main/awards/awardlinkedits.h"
#include "main/awards/dxccaward.h"
#include "main/awards/dxccforms.h"
#include "main/awards/entitygrid.h"
#include "main/awards/entitymodel.h"
#include "main/awards/logviewgrid.h"
#include "main/awards/logviewmodel.h"
#include "main/awards/statusprintout.h"
#include "main/core/globals.h"
#include "main/core/widgets/busypointer.h"
#include "main/mainwindow/links/awardforms.h"
#include "main/printing/previewpane.h"
#include "main/printing/printsurface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>

namespace velorin::awards {

// --- The DXCC order preview ------------------------------------------------------

void Form70::Check1_Click()
{
    // One-shot flag: the click that finds bBypass set only clears it and returns, so the next
    // click is handled in full. Code that wants another click ignored has to set it again.
    if (bBypass) {
        bBypass = false;
        return;
    }
    const bool preview = m_check1->isChecked();
    m_combo1->setEnabled(!preview);
    m_command1->setEnabled(!preview);
    // The preview reads its rows from the log file, not from the model, so changed choices are
    // stored first; otherwise the list would show the state before them.
    if (preview && m_award->selectionsChanged())
        m_award->saveSelections();
    // The contact is remembered before ShowDxccOrderPreview replaces the model's rows, and
    // goToCallLink looks for it afterwards. A row number would not do, as the preview lists other
    // rows in another order.
    rememberCurrentLink();
    ShowDxccOrderPreview();
    goToCallLink();
}

void Form70::ShowDxccOrderPreview()
{
    hidePrt1();
    EnableDxccTools(true);
    const bool preview = m_check1->isChecked();
    if (preview) {
        // This has to run before reselectEntities reads the table, or the duplicates would still
        // be listed. A failure is reported and the preview goes on with the rows as they are.
        const LinkEdit pass = RemoveDuplicateContactRows(m_g.Log.path());
        if (!pass.ok)
            notice(QStringLiteral("The award table could not be cleaned of duplicate "
                                  "contacts: ") +
                       pass.error,
                   QMessageBox::Warning);
    }
    // Ending the preview lists the whole table again, in the composite too.
    reselectEntities(preview ? EntitySelection::OrderPreview : EntitySelection::Normal);
    if (m_award->entityModel()->rowCount() == 0)
        notice(QStringLiteral("No QSO's to submit."), QMessageBox::Information);
    m_award->showTotals();
}

// Reads the table afresh, filters and sorts it for the selection, and replaces the model's rows in
// one call.
void Form70::reselectEntities(EntitySelection selection)
{
    // The header clicks follow the box even when the table cannot be read.
    m_award->setOrderPreview(selection == EntitySelection::OrderPreview);
    bool ok = false;
    // The preview and the composite list contacts whatever the menu says; only the normal list
    // follows mnuHide0. Normal with mnuHide0 unticked gives false, so entities without a contact
    // are read too.
    const bool contactsOnly = selection != EntitySelection::Normal || checked("mnuHide0");
    const QVector<EntityRow> rows = ReadEntityRows(m_g.Log.path(), contactsOnly, &ok);
    // Returning here leaves the model untouched, so the grid keeps the rows it had.
    if (!ok) {
        notice(QStringLiteral("The award table cannot be read."), QMessageBox::Warning);
        return;
    }
    EntityTableModel *model = m_award->entityModel();
    switch (selection) {
    case EntitySelection::OrderPreview:
        // The order is that of the record sheet for the category, so the preview lists contacts
        // the way SelectDxccSheetRows sorts them for the sheet.
        model->setOrderedRows(
            UnsubmittedRows(rows, DxccSheetOrder(DxccSheetFor(m_award->categoryCaption()))));
        break;
    case EntitySelection::Composite:
        model->setOrderedRows(UnsubmittedRows(rows, EntityRowOrder::Prefix));
        break;
    case EntitySelection::Normal:
        model->setOrderedRows(OrderEntityRows(rows, EntityRowOrder::Prefix));
        break;
    }
}

void Form70::Command1_Click()
{
    // The guard comes first so that a running job leaves the box and the preview as they are.
    if (busy())
        return;
    m_check1->setChecked(false);
    hidePrt1();
    EnableDxccTools(true);
    m_award->autoSelect();
}

// --- Taking contacts out of the award --------------------------------------------

void Form70::RemoveSubmittedStatus(bool clearAll)
{
    // Takes one of three paths: the log view row, all unsubmitted links of the table, or the
    // current entity row. The log view is tested first, so clearAll has no effect there.
    if (busy())
        return;
    m_award->saveSelections();
    // The position is noted before anything changes, for finishRemoval to restore. rowAt gives -1
    // when no row lies at the top of the grid.
    const int firstVisible = m_grid1->rowAt(0);
    const int currentRow = m_grid1->currentIndex().row();
    const qint32 item = m_award->categoryItemData();
    const EntityTableState &table = m_award->tableState();
    // A valid table state names the slot the table was built for, which is preferred to the
    // current award reference because the links to delete belong to the rows on show.
    const qint32 slot = table.valid ? table.slot : m_award->currentAwardRef();
    LinkEdit edit;
    // Starts as a success, so a path that edits no link, such as no current row or a row without a
    // contact, raises no warning below.
    edit.ok = true;
    // Item 7091 and above take the log view path; 7090 still belongs to the entity table.
    if (item > 7090) {
        LogViewModel *model = m_award->logViewModel();
        const int row = m_grid2->currentIndex().row();
        if (row >= 0 && row < model->rowCount()) {
            // The marks of the variant the log view shows.
            const AwardView view{checked("mnuWorkedEntities"), checked("mnuAllLogs")};
            edit = UnsubmitContact(m_g.Log.path(), model->logRow(row).callLink.toLongLong(),
                                   view.offset());
            // The ticks are cleared only after the links were changed, so a failed edit leaves the
            // row showing what is stored.
            if (edit.ok)
                for (int award = 0; award < LogViewAwardCount; ++award)
                    model->setAward(row, award, false);
        }
    } else if (clearAll) {
        // The rebuild at the end replaces temp70 in one transaction.
        const LogScope scope = table.valid ? table.scope : m_award->currentContext().scope;
        edit = DeleteUnsubmittedLinks(m_g.Log.path(), slot, scope);
    } else if (const int row = currentEntityRow(); row >= 0) {
        EntityTableModel *model = m_award->entityModel();
        EntityRow r = model->entityRow(row);
        // A link of 0 means the row holds no contact: nothing is deleted, but the row is still
        // blanked below.
        if (r.link() > 0)
            edit = DeleteContactLink(m_g.Log.path(), r.link(), slot);
        if (edit.ok) {
            // r is a copy, so the contact fields emptied here reach the table only through
            // writeRows. The fields that are not reset keep the entity itself in the list.
            r.call.clear();
            r.callLink = 0;
            r.wrkDate = QVariant();
            r.band = QVariant();
            r.mode.clear();
            r.sub = false;
            r.subDate = QVariant();
            r.chk = false;
            r.chkDate = QVariant();
            r.added = false;
            r.multiQso = false;
            r.dupeCall.clear();
            QString error;
            // This failure has its own message because the link edit has already succeeded; the
            // warning further down says that the links are unchanged.
            if (!model->writeRows({r}, &error))
                notice(QStringLiteral("The change could not be stored: ") + error,
                       QMessageBox::Warning);
        }
    }
    if (!edit.ok)
        notice(QStringLiteral("The award links could not be changed; they are as they "
                              "were.\r\n\r\n") +
                   edit.error,
               QMessageBox::Warning);
    finishRemoval(firstVisible, currentRow);
}

void Form70::finishRemoval(int firstVisible, int currentRow)
{
    const QAbstractItemModel *model = m_grid1->model();
    // Skips the scroll for -1 and for a row past the end of the model.
    if (firstVisible >= 0 && firstVisible < model->rowCount())
        m_grid1->scrollTo(model->index(firstVisible, 0), QAbstractItemView::PositionAtTop);
    if (currentRow >= 0)
        m_grid1->goToRow(currentRow);
    m_award->showTotals();
    if (m_grid1->isVisible())
        m_grid1->setFocus();
    RefreshAwardGrid();
}

// --- Record sheets ----------------------------------------------------------------

int Form70::SelectDxccSheetRows()
{
    // Returns the number of rows, 0 when there is nothing to submit and -1 when the table cannot
    // be read. The sheet and its rows stay in m_sheet and m_sheetRows for CreateDoc, which
    // therefore has to be called after this.
    bool ok = false;
    const QVector<EntityRow> rows = ReadEntityRows(m_g.Log.path(), true, &ok);
    if (!ok) {
        notice(QStringLiteral("The award table cannot be read."), QMessageBox::Warning);
        // Emptied so that rows from an earlier selection cannot be drawn after a failed read.
        m_sheetRows.clear();
        return -1;
    }
    m_sheet = DxccSheetFor(m_combo1->currentText());
    m_sheetRows = UnsubmittedRows(rows, DxccSheetOrder(m_sheet));
    return int(m_sheetRows.size());
}

void Form70::CreateDoc()
{
    EnableDxccTools(false);
    // A named local keeps the wait pointer up until the sheet is drawn and the method returns.
    const BusyPointer busy;
    const QString date = QLocale().toString(today(), QLocale::ShortFormat);
    printing::PrintSurface *surface = m_prt1->surface();
    surface->setZoomMode(4);
    m_prt1->show();
    m_prt1->raise();
    RenderRecordSheet(*surface,
                      DxccSheetSpec(m_sheet, DxccSheetFooter(m_g.VersionText, date), m_g.MyCall),
                      DxccSheetBody(m_sheet, m_sheetRows));
}

// --- The status printout ------------------------------------------------------------

void Form70::Printme70(QTableView *grid)
{
    if (!grid)
        return;
    const QString title =
        AwardStatusTitle(m_combo1->currentText(), m_g.Log.logName(), checked("mnuAllLogs"));
    printing::PreviewPane *pane =
        printing::MakePreviewWindow(QStringLiteral("DXCC Award Print Preview"), this);
    // The page setup is taken over before rendering, so choices made in SetupPrinter apply from
    // the next printout on.
    TakePageSetup(*m_gridPrintSettings, *pane->surface());
    RenderAwardStatus(*pane->surface(), *grid,
                      AwardStatusFooter(title, QLocale().toString(today(), QLocale::ShortFormat)));
    pane->window()->show();
    m_printout = pane;
}

printing::PreviewPane *Form70::statusPrintout() const
{
    return m_printout;
}

void Form70::SetupPrinter()
{
    m_gridPrintSettings->PageSetupDialog(this);
}

// --- Application forms --------------------------------------------------------------

void Form70::FillDxccApplicationForm(int choice)
{
    const DxccForm form = DxccApplicationForm(choice);
    StationIdentity station;
    station.call = m_g.MyCall;
    station.name = m_g.MyName;
    station.address1 = m_g.MyAddress1;
    station.address2 = m_g.MyAddress2;
    station.city = m_g.MyCity;
    station.state = m_g.MyState;
    station.zip = m_g.MyZip;
    station.country = m_g.MyCountry;
    station.email = m_g.MailMyAddress;
    AwardFormRequest request;
    request.pdfPath = awardFolderFile(form.pdf);
    request.fdfPath = awardFolderFile(form.fdf);
    request.fields =
        DxccIdentityFields(choice, station, QLocale().toString(today(), QLocale::ShortFormat));
    // Only choice 1 gets the category counts; the other forms carry just the identity fields.
    if (choice == 1) {
        const AwardLinkCounter count = [this](qint32 base, bool submitted) {
            const bool allLogs = checked("mnuAllLogs");
            const AwardView view{checked("mnuWorkedEntities"), allLogs};
            const LogScope scope = m_award->logScope(allLogs);
            // The offset turns the base slot into the one for the ticked view, so the counts
            // follow the Worked Entities and All Logs checks.
            return CountAwardLinks(m_g.Log.path(), base + view.offset(), submitted, scope);
        };
        const std::optional<FormFields> boxes = DxccCategoryFields(sActiveAwards(), count);
        // No value means that counting failed, and leaving here keeps a form without its counts
        // from being written.
        if (!boxes) {
            notice(QStringLiteral("The award links cannot be counted, so the form is not "
                                  "filled."),
                   QMessageBox::Warning);
            return;
        }
        request.fields += *boxes;
    }
    AwardFormHost host;
    host.openUrl = [this](const QUrl &url) { return m_s->openUrl(url); };
    host.message = [this](const QString &text, int icon) { notice(text, QMessageBox::Icon(icon)); };
    FillAwardForm(request, host);
}

} // namespace velorin::awards
