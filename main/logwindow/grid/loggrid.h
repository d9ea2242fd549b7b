#pragma once

#include "main/core/griddrag.h"
#include "main/logwindow/carryover.h"
#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/grid/logquery.h"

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
struct Globals;
class LogWindowServices;
struct LabelContact;
struct LabelRun;
enum class QslItem;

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
    QToolBar *commandBar() const { return m_bar; }       // CommandBars1
    QMenu *popup() const { return m_popup; }             // puLogGridPopup
    QTreeWidget *historyTree() const { return m_tree; }  // TreeView1
    QComboBox *styleChooser() const { return m_styles; } // Combo1
    QAction *command(int id) const;
    // The print server has said which label queues there are.
    bool labelQueuesKnown() const { return m_queuesKnown; }
    QAction *popupItem(const QString &name) const;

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
    void setNextQueryFilter(const QList<QueryCondition> &conditions) { sQueryFilter = conditions; }
    void addNextQueryCondition(const QueryCondition &c) { sQueryFilter.append(c); }
    const QList<QueryCondition> &nextQueryFilter() const { return sQueryFilter; }
    // The award windows' next query: a cell of entity, band and mode
    // (`filter` "band,modegroup[,state]", one query only); what is not given
    // stays as the request before left it.
    void setAwardQuery(std::optional<qint32> dxcc, qint32 qslFilter,
                       std::optional<QString> filter = std::nullopt);
    // An award window's request waits for the next query.
    bool awardQueryWaiting() const { return bAwardQuery; }

    // Sorting (header click, composite sort) and the grid's right click.
    void HeadClick(int column);
    void HeaderRightClick();
    void RowsRightClick(const QPoint &globalPos);
    SortOrder sortOrder() const { return m_order; }

    // The context menu and the bars.
    void refreshPopup();
    // Lists the logbook's styles in the chooser without raising a choice.
    void fillStyleChooser();
    // The grid's row colours and font of the current log style.
    void applyStyleLook();
    // The grid's named layout: its columns in display order with width and
    // visibility, and its font. Fields the logbook lacks are left out.
    QJsonObject currentLayout() const;
    void applyLayout(const QJsonObject &layout);
    // Adds the default column of that caption at the end when the grid has
    // none; true when it was added.
    bool addColumnIfMissing(const QString &caption);
    // The columns as the entry arrangement reads them, in column order.
    QList<GridColumnInfo> columnInfos() const;
    // Each column as wide as its caption's sample in the window's font.
    void SetGridColumnWidths();
    void popupChosen(const QString &item);
    // Whether the eQSL account has a password (and, when asked, a user).
    bool eqslPasswordSet(bool userNeeded);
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
    bool movingColumns() const { return bMoveColumns; }
    void setMovingColumns(bool on);
    // A column was moved or hidden since the layout was last taken.
    bool takeColumnsMoved() { return std::exchange(bPositionChange, false); }
    // QSO History: the partial check, the tree to be filled again, and the
    // list held while it is filled.
    bool partialCheck() const { return bSPC; }
    void setPartialCheck(bool on) { bSPC = on; }
    void historyChanged() { bLogChanged = true; }
    bool historyHeld() const { return bHoldList; }
    void setHistoryHeld(bool held) { bHoldList = held; }
    // The side panels show (in the window or outside): the tree is filled.
    bool sidePanelsShown() const { return bALFolderShows; }
    void setSidePanelsShown(bool shown) { bALFolderShows = shown; }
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
    const QString &clipboardIds() const { return sClipboard; }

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
    QList<QueryCondition> sQueryFilter;
    bool bAwardQuery = false;
    qint32 iAwardDxcc = 0;
    qint32 iAwardQslFilter = 1;
    QString sAwardFilter;
    bool bUseSelected = false;
    bool bModeBandOnly = false;
    bool bMoveColumns = false;
    bool bGridReady = false;
    bool bSkipCarryOver = false;
    // A query of this window has listed a contact.
    bool m_listedContacts = false;
    bool bBypassUpdate = false;
    bool bGridClicked = false;
    bool bPositionChange = false;
    bool bDupeFound = false;
    bool bSPC = false;       // QSO History shows the partial check
    bool bLogChanged = true; // the history must be filled again
    bool bALFolderShows = true;
    bool bHoldList = false;
    bool bEQSLAnswerBox = false;
    bool bLookupShowedAll = false;
    qint32 QSLNowMode = 0;
    QString sClipboard;

    // The contact list mail once its recipient is known (empty: asked).
    void emailQsoListTo(const QStringList &lines, QString recipient);
    void buildBars();
    void buildPopup();
    void qslItemChosen(QslItem item, QAction *action);
    void markEqslReceived();
    QStringList logbookColumns() const;
    QueryInputs queryInputs(const QString &call) const;
    int message(const QString &text, int icon, int buttons = 0x400) const;
    bool openWindow(const QString &window, const QString &page = {}) const;
    void speak(const QString &text, bool purge) const;
    bool gridHasFocus() const;
    bool keyDown(QKeyEvent *key);
    bool keyUp(QKeyEvent *key);
    void highlight(bool dupe);
    void trace(const QString &text) const;
    // A label run aside; its contacts are marked and the grid refreshed
    // when it is done.
    void runLabels(std::function<LabelRun()> run, const QList<LabelContact> &contacts);
    void storeOrder();
    void requery();
    // The rows changed in place: reads them again and stands on the contact.
    void reloadKeeping(qint64 id);
    void selectAgain(const QList<qint64> &ids);
    // The contact a query comes back to in the all-contacts view.
    qint64 rememberedId() const;
    void tune();
    void hideColumns();
    void toggleMoveColumns();
    void toggleSatelliteMode();
    void showSelectedToggled();
    QString boxText(const QString &box) const;
    bool startBoxBlack() const;

    LogWindowPort &m_w;
    Globals &m_g;
    LogWindowServices &m_s;
    LogGridView *m_view = nullptr;
    LogGridModel *m_model = nullptr;
    QToolBar *m_bar = nullptr;
    QMenu *m_popup = nullptr;
    QMenu *m_qslMenu = nullptr;
    QTreeWidget *m_tree = nullptr;
    QComboBox *m_styles = nullptr;
    QHash<int, QAction *> m_commands;
    QHash<QString, QAction *> m_items;
    QStringList m_columns; // MainLog's columns, read once
    SortOrder m_order;     // sComplexOrder as keys
    SortOrder m_sortFields;
    bool bSortDescNext = true;
    bool bCompositeSort = false;
    bool m_positioning = false;
    bool m_listIsCut = false;
    bool m_mailing = false; // a contact list mail (or its recipient's look-up) is out
    // The label queues the print server named when the window opened; "" for none.
    QString m_dymoQueue, m_brotherQueue;
    bool m_queuesKnown = false; // the print server has answered
    // What the held (sealed) eQSL account was last seen to hold.
    QString m_eqslSeen;
    bool m_eqslKnown = false, m_eqslHasUser = false, m_eqslHasPassword = false;
    bool m_labelRun = false; // labels are being printed
};

} // namespace velorin
