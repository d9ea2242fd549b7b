#pragma once

#include "main/core/griddrag.h"
#include "main/logwindow/carryover.h"
#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/grid/callhistorytree.h"
#include "main/logwindow/grid/eqslaccountcheck.h"
#include "main/logwindow/grid/gridlabelprinter.h"
#include "main/logwindow/grid/loggridlayout.h"
#include "main/logwindow/grid/loggridmenus.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/grid/loggridsort.h"
#include "main/logwindow/grid/logquery.h"
#include "main/logwindow/grid/nextqueryrequest.h"
#include "main/logwindow/grid/selectedcontactcommands.h"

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
class LogViewState;
struct Globals;
class LogWindowServices;
class QsoListMailer;
enum class QslItem;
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
    // A press on a row, told before the press moves the current row.
    void rowPressed();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    const LogGrid &m_grid;
};

// The log window's grid of contacts with its query, sort, menus, command
// bars, history tree and the commands on selected contacts.
class LogGrid : public QObject, private LogGridModel::WriteCheck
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
    bool labelQueuesKnown() const { return m_labels->queuesKnown(); }
    QAction *popupItem(const QString &name) const { return m_menus->item(name); }

    // The grid query: which rows the grid shows and where it stands.
    bool MakeQuery(const QString &logName, bool qsoOnly, QString &call);
    // Reads the rows of the current query again after a change made elsewhere
    // (another window, a link) and stands on the contact `id` when listed;
    // the selected contacts stay selected.
    void resyncTo(qint64 id);
    // Runs `step` (a refresh or query made elsewhere, a move to its row)
    // without what a row change does to the entry.
    void withoutRowEffects(const std::function<void()> &step);
    // The conditions of the next query only (Find QSO, the Filter panel).
    void setNextQueryFilter(const QList<QueryCondition> &conditions)
    {
        m_request.setFilter(conditions);
    }
    void addNextQueryCondition(const QueryCondition &c) { m_request.addCondition(c); }
    const QList<QueryCondition> &nextQueryFilter() const { return m_request.filter(); }
    // The award windows' next query: a cell of entity, band and mode
    // (`filter` "band,modegroup[,state]", one query only); what is not given
    // stays as the request before left it.
    void setAwardQuery(std::optional<qint32> dxcc, qint32 qslFilter,
                       std::optional<QString> filter = std::nullopt)
    {
        m_request.setAward(dxcc, qslFilter, std::move(filter));
    }
    // An award window's request waits for the next query.
    bool awardQueryWaiting() const { return m_request.awardWaiting(); }

    // Sorting (header click, composite sort) and the grid's right click.
    void HeadClick(int column);
    void HeaderRightClick();
    void RowsRightClick(const QPoint &globalPos);
    SortOrder sortOrder() const { return m_sort.order(); }

    // The context menu and the bars.
    void refreshPopup();
    // Lists the logbook's styles in the chooser without raising a choice.
    void fillStyleChooser();
    // The grid's row colours and font of the current log style.
    void applyStyleLook();
    // The grid's named layout: its columns in display order with width and
    // visibility, and its font. Fields the logbook lacks are left out.
    QJsonObject currentLayout() const { return m_layout->current(); }
    void applyLayout(const QJsonObject &layout) { m_layout->apply(layout, logbookColumns()); }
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
    // Whether the eQSL account has a password (and, when asked, a user).
    bool eqslPasswordSet(bool userNeeded) { return m_eqsl.passwordSet(userNeeded); }
    void Execute(int id);
    void updateCommands();

    // Commands on the grid and the entry boxes.
    bool ShowCallContacts();
    // After Next Station: the all-contacts view on its newest contact, or
    // the query for the empty call box.
    void ShowNextStation();
    bool CopySelectionToLogTemp();
    void DoFindQSO();
    void LogAllContacts();
    // The current log as a new log or a new window shows it: the contacts
    // of the call in the box, or all of them when the box holds no call
    // (the All Contacts choice is left as it is).
    void ShowCurrentLog();
    // The all-contacts view that the last look-up left, back after a
    // contact is logged or the entry is cleared (not while Worked Before is
    // open).
    void ReturnToAllContacts();
    // Leaves the selected-contacts view (its menu item unchecked).
    void EndShowSelected();
    void ToggleAllLogs();
    void EditCurrentContact();
    void PrintOrSubmitCurrent();
    void SubmitCurrentToEQSL();
    void OpenLogStyleEditor();
    // Stores the grid's layout under a new style name (the dialog
    // "SaveLogStyleAs") and makes it the current log's style.
    void SaveLogStyleAs();
    void DoCopy();
    void DoCut();
    void DoPaste();
    void DeleteSelectedContacts();
    void DoTBDSelectAll();
    void DoTBDSelectAllFind();
    void EmailQSOList();
    void PrintDymoLabel();
    void PrintBrotherLabel();
    void CallTree();
    void SpeakGridRow();
    // Working by ear: the name of the entry box that took the focus.
    void speakFieldName(const QString &controlName) const;
    void ShowRecordCount();

    // The grid's events.
    void RowColChange();
    void DblClick();
    void EndTimeStamp();

    // The selected contacts in selection order (SelBks).
    QList<qint64> selectedIds() const;
    int selectedCount() const;
    int currentRow() const;
    qint64 currentId() const;
    void setCurrentRow(int row);
    // The current row as a drag onto a note carries it; nullopt without one.
    std::optional<DraggedRow> currentDraggedRow() const;

    // The view's narrowing: the selected contacts only (their menu item),
    // the mode and band of the entry only; a look-up ends both.
    bool showsSelected() const { return bUseSelected; }
    void endNarrowing()
    {
        bUseSelected = false;
        bModeBandOnly = false;
    }
    void setShowsSelected(bool on) { bUseSelected = on; }
    bool modeBandOnly() const { return bModeBandOnly; }
    void setModeBandOnly(bool on) { bModeBandOnly = on; }
    // The last look-up showed all contacts: logging or clearing the entry
    // brings that view back.
    void setLookupShowedAll(bool all) { bLookupShowedAll = all; }
    bool lookupShowedAll() const { return bLookupShowedAll; }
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
    qint32 qslNowMode() const { return QSLNowMode; }
    void setQslNowMode(qint32 mode) { QSLNowMode = mode; }
    // The carry-over's row (CopyPreviousContact): the contact it reads, -1
    // without one; for the last row the grid moves there.
    qint64 carryOverContact(CarryFrom from);
    // A query asked that the next carry-over copies nothing: true once.
    bool takeCarryOverSkip();
    // The last query found the entry's duplicate; the grid stands on a
    // contact that is no duplicate.
    bool dupeFound() const { return bDupeFound; }
    bool gridReady() const { return bGridReady; }
    // The id list of Copy, Cut and the delete.
    const QString &clipboardIds() const { return m_contacts.clipboard(); }

signals:
    // What the grid asks of the entry: the save, the look-ups, the next
    // station, the contact's timing, an eQSL upload of a stored contact.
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
    // Contacts of these calls were deleted.
    void contactsDeleted(const QStringList &calls);
    // A query has placed the grid: the text of the current row's Call
    // column (empty without a row or without that column).
    void queryPlaced(const QString &callColumn);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A typed call may not be emptied.
    bool mayWrite(const QString &field, const QVariant &value) override;
    // The row change has nothing to do: the window moves the grid itself, the
    // entry keeps what it holds, or a spot's call waits.
    bool rowChangeIgnored() const;
    QString currentCallColumnText() const;
    // What the row change does when the grid lists no contact.
    void noContactListed();
    NextQueryRequest m_request;
    bool bUseSelected = false;
    bool bModeBandOnly = false;
    bool bGridReady = false;
    bool bSkipCarryOver = false;
    // A query of this window has listed a contact.
    bool m_listedContacts = false;
    bool bBypassUpdate = false;
    bool bGridClicked = false;
    bool bDupeFound = false;
    bool bEQSLAnswerBox = false;
    bool bLookupShowedAll = false;
    qint32 QSLNowMode = 0;

    void qslItemChosen(QslItem item, QAction *action);
    void markEqslReceived();
    QStringList logbookColumns() const;
    QueryInputs queryInputs(const QString &call) const;
    int message(const QString &text, int icon, int buttons = 0x400) const;
    bool openWindow(const QString &window, const QString &page = {}) const;
    void speak(const QString &text, bool purge) const;
    bool gridHasFocus() const;
    void runKey(GridKeyCommand command);
    void highlight(bool dupe);
    void trace(const QString &text) const;
    void storeOrder();
    void requery();
    // The rows changed in place: reads them again and stands on the contact.
    void reloadKeeping(qint64 id);
    void selectAgain(const QList<qint64> &ids);
    // The contact a query comes back to in the all-contacts view.
    qint64 rememberedId() const;
    void tune();
    void toggleMoveColumns();
    void toggleSatelliteMode();
    void showSelectedToggled();
    QString boxText(const QString &box) const;
    bool startBoxBlack() const;

    LogWindowPort &m_w;
    Globals &m_g;
    LogViewState &m_logView;
    LogWindowServices &m_s;
    LogGridView *m_view = nullptr;
    LogGridModel *m_model = nullptr;
    std::optional<LogGridLayout> m_layout;
    LogGridMenus *m_menus = nullptr;
    CallHistoryTree *m_history = nullptr;
    GridLabelPrinter *m_labels = nullptr;
    QsoListMailer *m_mailer = nullptr;
    QStringList m_columns; // MainLog's columns, read once
    LogGridSort m_sort;
    SelectedContactCommands m_contacts;
    bool m_positioning = false;
    EqslAccountCheck m_eqsl;
};

} // namespace velorin
