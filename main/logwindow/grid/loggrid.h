#pragma once

#include "main/core/widgets/windowhelpers.h"

#include "main/core/griddrag.h"
#include "main/core/widgets/commandtable.h"
#include "main/logwindow/carryover.h"
#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/grid/callhistorytree.h"
#include "main/logwindow/grid/currentcontactcommands.h"
#include "main/logwindow/grid/eqslaccountcheck.h"
#include "main/logwindow/grid/gridclipboard.h"
#include "main/logwindow/grid/gridqsloutput.h"
#include "main/logwindow/grid/gridselection.h"
#include "main/logwindow/grid/gridstylelook.h"
#include "main/logwindow/grid/listingcommands.h"
#include "main/logwindow/grid/loggridhost.h"
#include "main/logwindow/grid/loggridlayout.h"
#include "main/logwindow/grid/loggridmenus.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/grid/loggridquery.h"
#include "main/logwindow/grid/logquery.h"
#include "main/logwindow/grid/selectedcontactsview.h"

#include <QObject>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <optional>
#include <utility>

class QMimeData;
class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class QTreeWidget;

namespace velorin {

class LogWindowPort;
class OwnKeyPresses;
struct Globals;
class LogWindowServices;
enum class GridKeyCommand;

// The grid view of the log window: keys, clicks and the header reach the
// LogGrid that owns it.
class LogGrid;

class LogGridView : public QTableView
{
    Q_OBJECT
public:
    LogGridView(const LogGrid &grid, QWidget *parent);
    // What a row dragged out of the grid carries; nothing starts without it.
    QMimeData *dragData() const;

signals:
    // A left press on a row, told before the press moves the current row.
    void rowPressed();
    // The press has moved the current row, or found it there already.
    void pressDone();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    const LogGrid &m_grid;
};

// The log window's grid of contacts. Its parts do the work: the query and
// sort, the selection, the clipboard commands, the commands on the current
// contact, the QSL output, the style look, the selected-contacts view, the
// columns' layout, the menus and bars and the history tree; the grid wires
// them to its view and turns the operator's commands into their calls.
class LogGrid : public QObject, private LogGridModel::WriteCheck, public ToolDispatch
{
    Q_OBJECT

public:
    LogGrid(LogWindowPort &window, Globals &g, LogWindowServices &services);
    ~LogGrid() override;

    QTableView *view() const { return m_view; } // TDBGrid1
    LogGridModel &model() { return *m_model; }
    QToolBar *commandBar() const { return m_menus->bar(); }        // CommandBars1
    QMenu *popup() const { return m_menus->popup(); }              // puLogGridPopup
    QTreeWidget *historyTree() const { return m_history->tree(); } // TreeView1
    QComboBox *styleChooser() const { return m_menus->styles(); }  // Combo1
    QAction *command(int id) const { return m_menus->command(id); }
    // The print server has said which label queues there are.
    bool labelQueuesKnown() const { return m_output->labelQueuesKnown(); }
    QAction *popupItem(const QString &name) const { return m_menus->item(name); }

    // The grid query: which rows the grid shows and where it stands.
    bool MakeQuery(const QString &logName, bool qsoOnly, QString &call)
    {
        Q_UNUSED(qsoOnly)
        return m_query->make(logName, call);
    }
    // Reads the rows of the current query again after a change made elsewhere
    // (another window, a link) and stands on the contact `id` when listed;
    // the selected contacts stay selected.
    void resyncTo(qint64 id) { m_query->resyncTo(id); }
    // Runs `step` (a refresh or query made elsewhere, a move to its row)
    // without what a row change does to the entry.
    void withoutRowEffects(const std::function<void()> &step) { m_query->withoutRowEffects(step); }
    // The conditions of the next query only (Find QSO, the Filter panel).
    void setNextQueryFilter(const QList<QueryCondition> &conditions)
    {
        m_query->request().setFilter(conditions);
    }
    void addNextQueryCondition(const QueryCondition &c) { m_query->request().addCondition(c); }
    const QList<QueryCondition> &nextQueryFilter() const { return m_query->request().filter(); }
    // The award windows' next query: a cell of entity, band and mode
    // (`filter` "band,modegroup[,state]", one query only); what is not given
    // stays as the request before left it.
    void setAwardQuery(std::optional<qint32> dxcc, qint32 qslFilter,
                       std::optional<QString> filter = std::nullopt)
    {
        m_query->request().setAward(dxcc, qslFilter, std::move(filter));
    }
    // The band and mode an award window's list narrows one call's next
    // query to ("band,modegroup").
    void setNextQueryCell(const QString &filter) { m_query->request().setCell(filter); }
    bool nextQueryCellWaiting() const { return m_query->request().cellWaiting(); }
    // An award window's request waits for the next query.
    bool awardQueryWaiting() const { return m_query->request().awardWaiting(); }

    // Sorting (header click, composite sort) and the grid's right click.
    void HeadClick(int column);
    void HeaderRightClick();
    void RowsRightClick(const QPoint &globalPos);
    // The grid's menu over the entry area's background: hiding a column,
    // editing and tuning to a contact stay off, also through the menu's
    // own refresh.
    void EntryAreaRightClick(const QPoint &globalPos);
    SortOrder sortOrder() const { return m_query->order(); }

    // The context menu and the bars.
    void refreshPopup();
    // Lists the logbook's styles in the chooser without raising a choice.
    void fillStyleChooser() { m_styles->fillChooser(); }
    // The grid's row colours and font of the current log style.
    void applyStyleLook() { m_styles->apply(); }
    // The grid's named layout: its columns in display order with width and
    // visibility, and its font. Fields the logbook lacks are left out.
    QJsonObject currentLayout() const { return m_layout->current(); }
    void applyLayout(const QJsonObject &layout)
    {
        m_layout->apply(layout, m_query->logbookColumns());
    }
    // Adds the default column of that caption at the end when the grid has
    // none; true when it was added.
    bool addColumnIfMissing(const QString &caption)
    {
        return m_layout->addColumnIfMissing(caption);
    }
    // The columns as the entry arrangement reads them, in column order.
    QList<GridColumnInfo> columnInfos() const { return m_layout->columnInfos(); }
    // Each column as wide as its caption's sample in the window's font.
    void SetGridColumnWidths();
    void popupChosen(const QString &item);
    // Whether the eQSL account has a password.
    bool eqslPasswordSet() { return m_eqsl.passwordSet(); }
    void Execute(int id);
    bool knowsCommand(int id) const { return m_commandTable.routes(id); }
    bool knowsTool(const QString &name) const override;
    void updateCommands();

    // Commands on the grid and the entry boxes.
    bool ShowCallContacts()
    {
        m_listing->showCallContacts();
        return false;
    }
    // After Next Station: the all-contacts view on its newest contact, or
    // the query for the empty call box.
    void ShowNextStation() { m_listing->showNextStation(); }
    bool CopySelectionToLogTemp() { return m_selectedView->copyToLogTemp(); }
    void DoFindQSO()
    {
        if (m_listing->findContacts())
            updateCommands();
    }
    void LogAllContacts()
    {
        m_listing->toggleAllContacts();
        updateCommands();
    }
    // The current log as a new log or a new window shows it: the contacts
    // of the call in the box, or all of them when the box holds no call
    // (the All Contacts choice is left as it is).
    void ShowCurrentLog()
    {
        m_listing->showCurrentLog();
        updateCommands();
    }
    // The all-contacts view that the last look-up left, back after a
    // contact is logged or the entry is cleared (not while Worked Before is
    // open).
    void ReturnToAllContacts() { m_listing->returnToAllContacts(); }
    // Leaves the selected-contacts view (its menu item unchecked).
    void EndShowSelected() { m_selectedView->end(); }
    // The selected-contacts view is on (its menu item checked).
    bool selectedViewActive() const { return m_selectedView->active(); }
    void ToggleAllLogs()
    {
        m_listing->toggleAllLogs();
        updateCommands();
    }
    void EditCurrentContact() { m_current->edit(); }
    // Stores a cell still being typed and closes its editor.
    void commitTypedCell() const { m_selection->commitTypedCell(); }
    void PrintOrSubmitCurrent() { m_output->printOrSubmitCurrent(); }
    void SubmitCurrentToEQSL() { m_output->submitCurrentToEqsl(); }
    void OpenLogStyleEditor()
    {
        m_styles->openEditor();
        emit styleEditorClosed();
    }
    // Stores the grid's layout under a new style name (the dialog
    // "SaveLogStyleAs") and makes it the current log's style.
    void SaveLogStyleAs() { m_styles->saveAs(); }
    void DoCopy() { m_clipboard->copy(); }
    void DoCut() { m_clipboard->cut(); }
    void DoPaste() { m_clipboard->paste(); }
    void DeleteSelectedContacts() { m_clipboard->deleteSelected(); }
    void DoTBDSelectAll() { m_clipboard->selectAll(); }
    void DoTBDSelectAllFind() { m_selection->selectAll(); }
    void EmailQSOList() { m_output->emailList(); }
    void PrintDymoLabel() { m_output->printDymo(); }
    void PrintBrotherLabel() { m_output->printBrother(); }
    void CallTree() { m_history->fill(); }
    void SpeakGridRow();
    // Working by ear: the name of the entry box that took the focus.
    void speakFieldName(const QString &controlName) const;
    void ShowRecordCount() { m_query->showRecordCount(); }

    // The grid's events.
    void RowColChange();
    void DblClick();
    void EndTimeStamp() { m_current->stampEndTime(); }

    // The selected contacts in selection order (SelBks).
    QList<qint64> selectedIds() const { return m_selection->ids(); }
    int selectedCount() const { return m_selection->count(); }
    int currentRow() const { return m_selection->currentRow(); }
    qint64 currentId() const { return m_selection->currentId(); }
    void setCurrentRow(int row) { m_selection->setCurrentRow(row); }
    // The current row as a drag onto a note carries it; nullopt without one.
    std::optional<DraggedRow> currentDraggedRow() const;

    // The view's narrowing: the selected contacts only (their menu item),
    // the mode and band of the entry only; a look-up ends both.
    bool showsSelected() const { return m_query->narrowing().selectedOnly; }
    void endNarrowing()
    {
        m_query->narrowing().selectedOnly = false;
        m_query->narrowing().modeBandOnly = false;
    }
    void setShowsSelected(bool on) { m_query->narrowing().selectedOnly = on; }
    bool modeBandOnly() const { return m_query->narrowing().modeBandOnly; }
    void setModeBandOnly(bool on) { m_query->narrowing().modeBandOnly = on; }
    // The last look-up showed all contacts: logging or clearing the entry
    // brings that view back.
    void setLookupShowedAll(bool all) { m_query->narrowing().lookupShowedAll = all; }
    bool lookupShowedAll() const { return m_query->narrowing().lookupShowedAll; }
    // The columns may be dragged around (puMoveColumns).
    bool movingColumns() const { return m_layout->moving(); }
    void setMovingColumns(bool on);
    // A column was moved or hidden since the layout was last taken.
    bool takeColumnsMoved() { return m_layout->takeMoved(); }
    // QSO History: the partial check, the tree to be filled again, and the
    // list held while it is filled.
    bool partialCheck() const { return m_history->partialCheck(); }
    void setPartialCheck(bool on) { m_history->setPartialCheck(on); }
    void historyChanged() { m_history->changed(); }
    bool historyHeld() const { return m_history->held(); }
    void setHistoryHeld(bool held) { m_history->setHeld(held); }
    // The side panels show (in the window or outside): the tree is filled.
    bool sidePanelsShown() const { return m_history->panelsShown(); }
    void setSidePanelsShown(bool shown) { m_history->setPanelsShown(shown); }
    // The Print/Submit QSL Now choice (ALQSLNow): 0 labels .. 3.
    qint32 qslNowMode() const { return m_output->nowMode(); }
    void setQslNowMode(qint32 mode) { m_output->setNowMode(mode); }
    // The carry-over's row (CopyPreviousContact): the contact it reads, -1
    // without one; for the last row the grid moves there.
    qint64 carryOverContact(CarryFrom from) { return m_query->carryOverContact(from); }
    // A query asked that the next carry-over copies nothing: true once.
    bool takeCarryOverSkip() { return m_query->takeCarryOverSkip(); }
    // The last query found the entry's duplicate; the grid stands on a
    // contact that is no duplicate.
    bool dupeFound() const { return m_query->dupeFound(); }
    bool gridReady() const { return m_query->gridReady(); }
    // The id list of Copy, Cut and the delete.
    const QString &clipboardIds() const { return m_clipboard->ids(); }

signals:
    // What the grid asks of the entry: the save, the look-ups, the next
    // station (its timing ended), the contact's timing, an eQSL upload of a
    // stored contact.
    void logContactAsked();
    void lookupAsked();
    void logLookupAsked();
    void nextStationAsked();
    void timingStartAsked();
    void timingResetAsked();
    void eqslUploadAsked(qint64 id);
    // The query found the entry's duplicate (the alert sound).
    void dupeAlert();
    // The satellite-mode menu item was chosen.
    void satelliteModeToggled();
    // A style was saved under a new name and made the log's own.
    void styleSavedAs();
    // The Log Style Editor has closed, whatever road opened it.
    void styleEditorClosed();
    // Contacts of these calls were deleted, the current row's among them
    // or not.
    void contactsDeleted(const QStringList &calls, bool currentAmong);
    // A query has placed the grid: the text of the current row's Call
    // column (empty without a row or without that column).
    void queryPlaced(const QString &callColumn);
    // A fill of the history tree gave rows.
    void historyListed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A typed call may not be emptied.
    bool mayWrite(const QString &field, const QVariant &value) override;
    // The row change has nothing to do: the window moves the grid itself, the
    // entry keeps what it holds, or a spot's call waits.
    bool rowChangeIgnored() const;
    // What the row change does when the grid lists no contact.
    void noContactListed();
    void placed(const QString &callColumn);
    // The sort order the setting keeps, stored at once.
    void storeOrder(const QString &order);
    void runKey(GridKeyCommand command);
    void toggleMoveColumns();
    // The grid's switches of two settings the station settings hold too.
    void toggleManualEntry();
    void toggleLocalTime();
    void routeCommands();
    void focusBox(const QString &box) const;

    LogGridHost m_host;
    LogWindowPort &m_w;
    Globals &m_g;
    LogWindowServices &m_s;
    LogGridView *m_view = nullptr;
    // Its Alt keys act when they come up: only those that went down in it.
    OwnKeyPresses *m_ownKeys = nullptr;
    LogGridModel *m_model = nullptr;
    std::optional<LogGridLayout> m_layout;
    std::optional<GridSelection> m_selection;
    std::optional<LogGridQuery> m_query;
    LogGridMenus *m_menus = nullptr;
    CallHistoryTree *m_history = nullptr;
    std::optional<GridStyleLook> m_styles;
    std::optional<GridClipboard> m_clipboard;
    std::optional<CurrentContactCommands> m_current;
    std::optional<GridQslOutput> m_output;
    std::optional<SelectedContactsView> m_selectedView;
    std::optional<ListingCommands> m_listing;
    EqslAccountCheck m_eqsl;
    bool bGridClicked = false;
    // Whether the view stands on a listed contact: a result without rows is a
    // row change only when it takes the view off one.
    bool m_onListedRow = false;
    bool m_entryAreaPopup = false; // the menu shows over the entry area
    CommandTable m_commandTable;
};

} // namespace velorin
