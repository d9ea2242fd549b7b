#include "main/spots/manager/spotmanager.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/widgets/itemchoice.h"
#include "main/logbook/logoperations.h"
#include "main/spots/manager/awardspanel.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/incomingpanes.h"
#include "main/spots/manager/spotannouncer.h"
#include "main/spots/manager/spotcommands.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotinfo.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/rules/spotlistbuilder.h"
#include "main/spots/spotintake.h"

#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>

// The spot manager's list: the rows the list's builder hands on, the
// selected spot kept across each requery, the folder shown, the commands on
// the stored spots, the grid's look and its printout.
namespace velorin::spots::manager {

int Form6::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void Form6::moveSelection(int move)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const int row = currentRow();
    switch (move) {
    case 1:
        selectRow(rows - 1);
        break;
    case 2:
        selectRow(qMin(rows - 1, row + 1));
        break;
    case 3:
        selectRow(qMax(0, row - 1));
        break;
    case 4:
        selectRow(0);
        break;
    default:
        break;
    }
}

bool Form6::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return false;
    const int column = qMax(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_model->index(row, column));
    return true;
}

bool Form6::placeRow(int row)
{
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    return selectRow(row);
}

QString Form6::currentField(const QString &field) const
{
    return rowField(currentRow(), field);
}

int Form6::rowCount() const
{
    return m_model->rowCount();
}

QString Form6::rowField(int row, const QString &field) const
{
    return m_model->text(row, field);
}

void Form6::showListAt(const QString &key)
{
    RefreshData1();
    if (!selectRow(m_model->findRow(QStringLiteral("index"), key)))
        m_grid->setCurrentIndex({});
}

void Form6::BuildSpotListQuery(int order)
{
    {
        // The build comes back through showList, which reads the new list.
        const QScopedValueRollback<bool> own(m_ownBuild, true);
        m_list->build(order);
    }
    if (m_awardsPanel) // its pre-filter indicators follow the filters of the new list
        m_awardsPanel->SyncPreFilterButtons();
}

void Form6::showList(const SpotListQuery &query)
{
    m_listQuery = query;
    m_listEngaged = m_filter.filter().engaged;
    m_listOrder->setText(QStringLiteral("List Order: ") + query.orderName);
    if (m_ownBuild)
        RefreshData1();
    else
        RefreshSpotGrid();
    // An empty list owes the grid nothing; a flag left set would keep the
    // radio's band change from turning the antennas while spots are held.
    if (m_model->rowCount() == 0)
        m_g.SpotList->setGridRefreshOwed(false);
}

void Form6::RefreshData1()
{
    // A requery is no operator's choice of a spot: no speech, no AutoTune.
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    const QString key = currentField(QStringLiteral("index"));
    QString error;
    // The builder's connection holds the award filter's temporary tables.
    const bool read =
        !m_listQuery.sql.isEmpty() &&
        m_model->reload(m_list->connection(), m_listQuery.sql, m_listQuery.binds, &error);
    if (!read) {
        if (!error.isEmpty())
            m_status->showMessage(QStringLiteral("The spot list could not be read: ") + error);
    }
    const bool empty = m_model->rowCount() == 0;
    // White under the header page, silver below the listed rows.
    m_grid->setUncoveredColour(empty ? QColor(255, 255, 255) : QColor(192, 192, 192));
    placeHeaderPage(empty);
    m_grid->mergeCells(m_gridMerge);
    // The requery returns to the spot that was current.
    if (!key.isEmpty())
        selectRow(m_model->findRow(QStringLiteral("index"), key));
    // A list left without a chosen spot stays so when the grid takes the
    // keyboard: AutoTune would tune the first spot as if the operator had.
    if (currentRow() < 0)
        ClearCurrentEntry(m_grid);
    if (m_model->rowCount() == 0 || currentRow() < 0)
        rowChanged();
    emit listRefreshed();
}

void Form6::placeHeaderPage(bool empty)
{
    m_mainArea->setCurrentWidget(empty ? static_cast<QWidget *>(m_browser) : m_panes);
}

void Form6::RefreshSpotGrid()
{
    if (m_g.ShuttingDown)
        return;
    const int column = m_grid->horizontalScrollBar()->value();
    int row = currentRow();
    if (row < 0 && m_model->rowCount() > 0)
        row = m_model->rowCount() - 1;
    const QString key = m_model->text(row, QStringLiteral("index"));
    RefreshData1();
    if (!key.isEmpty())
        placeRow(m_model->findRow(QStringLiteral("index"), key));
    m_grid->horizontalScrollBar()->setValue(column);
}

void Form6::UpdateFolderFilter(QString &folderText)
{
    m_grid->setUpdatesEnabled(false);
    folderText = FolderFromNodeText(folderText);
    m_currentFolder = folderText;
    m_g.SpotList->setCurrentFolder(folderText);
    if (!ClearFolderCount(m_g.SpotListDb, folderText))
        m_grid->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    else
        m_grid->setStyleSheet(QString());
    int row = currentRow();
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    const QString key = m_model->text(row, QStringLiteral("index"));
    BuildSpotListQuery(m_g.SpotGrid.order());
    if (!key.isEmpty())
        placeRow(m_model->findRow(QStringLiteral("index"), key));
    m_grid->setUpdatesEnabled(true);
    m_folders->UpdateTrashFolder1();
    // ResumeSpotGrid: the focus call's first spot, unless the latest is wanted.
    const QString focus = GetFocusCallSign(m_g);
    if (!m_g.SelectLatest && !focus.isEmpty()) {
        placeRow(m_model->findRow(QStringLiteral("dx"), focus));
        // The focus call's spot is the folder's choice: a spot another window
        // asked for while the spots were held is not taken after it.
        (void)m_g.SpotList->takeSpotToSelect();
    }
    if (currentRow() < 0)
        placeRow(0);
    FixCaption();
}

void Form6::afterRulePass(bool announcerGoesOn)
{
    // The list of a completed pass came with its build; the grid returns to
    // the spot of the rule run.
    const QString key = m_rerunPending ? m_rerunKey : currentField(QStringLiteral("index"));
    m_rerunPending = false;
    if (!key.isEmpty())
        placeRow(m_model->findRow(QStringLiteral("index"), key));
    if (currentRow() < 0)
        placeRow(0);
    if (announcerGoesOn)
        m_announcer->readyAgain();
    m_g.SpotList->tell(SpotListState::MapSpots);
}

void Form6::RerunSpotRules()
{
    if (!m_presence.SpotManagerOpen() || m_g.ShuttingDown)
        return;
    // The rules act on the stored spots: a folder on show that lists none of
    // them (empty, filtered, every spot hidden) holds nothing back.
    m_rerunKey = currentField(QStringLiteral("index"));
    m_rerunPending = true;
    bool passRuns = false;
    if (m_s->rules()) {
        m_s->rules()->loadActiveRules();
        passRuns = m_s->rules()->applySpotRules();
    }
    if (m_s->intake())
        m_s->intake()->noteRuleRun();
    // A pass builds the list again as it ends; without one the list is
    // rebuilt here, so that it shows the rules as they are now.
    if (!passRuns) {
        BuildSpotListQuery(m_g.SpotGrid.order());
        afterRulePass(true);
    }
    m_refreshGridNow = true;
}

void Form6::headerClicked(int column)
{
    // The order is the list's, not the rows': an empty folder on show takes
    // it for the spots to come.
    if (column < 0 || m_moveColumns)
        return;
    const int scroll = m_grid->horizontalScrollBar()->value();
    const QString key = currentField(QStringLiteral("index"));
    const QString caption =
        m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toLower();
    BuildSpotListQuery(HeaderSortOrder(caption, m_g.SpotGrid.order()));
    placeRow(m_model->findRow(QStringLiteral("index"), key));
    m_grid->setFocus();
    m_grid->horizontalScrollBar()->setValue(scroll);
    updateCommands();
}

void Form6::Printme6()
{
    QPrintPreviewDialog preview(this);
    preview.setWindowTitle(QStringLiteral("Spot List Print Preview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *printer) { m_grid->printList(*printer); });
    preview.exec();
}

} // namespace velorin::spots::manager
