#pragma once

#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/grid/logquery.h"

#include <QObject>
#include <QPointer>
#include <QTableView>
#include <functional>

class QMimeData;
class QAction;
class QComboBox;
class QMenu;
class QTimer;
class QToolBar;
class QTreeWidget;

namespace velorin {

class Form23;
struct Globals;
struct LogWindowServices;
struct LabelContact;
struct LabelRun;
enum class QslItem;

// The grid view of the log window: keys, clicks and the header reach the
// LogGrid that owns it.
class LogGridView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    // What a row dragged out of the grid carries; nothing starts without it.
    std::function<QMimeData *()> dragData;
    // A press on a row, told before the press moves the current row.
    std::function<void()> rowPressed;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The log window's grid of contacts with its query, sort, menus, command
// bars, history tree and the commands on selected contacts.
class LogGrid : public QObject
{
    Q_OBJECT

public:
    LogGrid(Form23 &window, Globals &g, LogWindowServices &services);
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
    // The conditions of the next query only (Find QSO, the Filter panel).
    QList<QueryCondition> sQueryFilter;
    // The award windows' next query: a cell of entity, band and mode.
    bool bAwardQuery = false;
    qint32 iAwardDxcc = 0;
    qint32 iAwardQslFilter = 1;
    QString sAwardFilter; // "band,modegroup[,state]", one query only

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

    // State other parts read.
    bool bUseSelected = false;
    bool bModeBandOnly = false;
    bool bMoveColumns = false;
    bool bGridReady = false;
    bool bSkipCarryOver = false;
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
    QString sClipboard; // the id list of Copy, Cut and the delete

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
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
    void tune();
    void hideColumns();
    void toggleMoveColumns();
    void toggleSatelliteMode();
    void showSelectedToggled();
    QString boxText(const QString &box) const;
    bool startBoxBlack() const;

    Form23 &m_w;
    Globals &m_g;
    LogWindowServices &m_s;
    LogGridView *m_view = nullptr;
    LogGridModel *m_model = nullptr;
    QToolBar *m_bar = nullptr;
    QMenu *m_popup = nullptr;
    QMenu *m_qslMenu = nullptr;
    QTreeWidget *m_tree = nullptr;
    QComboBox *m_styles = nullptr;
    QTimer *m_updateTimer = nullptr;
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
    bool m_labelRun = false;    // labels are being printed
};

} // namespace velorin
