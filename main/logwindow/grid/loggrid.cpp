/*
 * Puts the log window's contact grid together and turns the operator's clicks, keys, menu choices
 * and bar buttons into calls on the parts that do the work. Keys arrive through eventFilter and
 * runKey, context menu items through popupChosen, and bar commands through Execute and a table of
 * handlers; these three roads store a half-typed cell before they act. A row change must pass
 * rowChangeIgnored before it may touch the entry, and bGridClicked, set around a left press, tells
 * it whether a click was the cause. The query reports back by signals, which keep the stored sort
 * order, the column-moving mode and the spoken row in step. The parts are handed one another in
 * the constructor, so their order of creation matters.
 */
#include "main/logwindow/grid/loggrid.h"

#include "main/core/contactchanges.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/rowgrid.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logwindow/grid/griddisplay.h"
#include "main/logwindow/grid/gridkeys.h"
#include "main/logwindow/grid/gridspeech.h"
#include "main/logwindow/grid/logcommands.h"
#include "main/logwindow/grid/qslmarks.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/logwindowservices.h"

#include <QAction>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>
#include <utility>

namespace velorin {

// The parts held in std::optional are built here in order of need: the selection takes the view
// and model, the query takes the selection, the styles take the menus and the history tree, and
// the listing comes last because it takes the selected-contacts view. Moving an emplace above a
// part it dereferences would read an empty optional or a null pointer.
LogGrid::LogGrid(LogWindowPort &window, Globals &g, LogWindowServices &services)
    : QObject(&window.portWidget()), m_host{window, g, window.logView(), services}, m_w(window),
      m_g(g), m_s(services), m_eqsl(g)
{
    // The grid is passed twice because it fills two roles, one of them the WriteCheck whose
    // mayWrite judges a typed value. That base is private, so the conversion works only inside
    // this class.
    m_model = new LogGridModel(this, this);
    m_model->setDisplay(GridDisplayOf(g));
    m_view = new LogGridView(*this, &window.portWidget());
    m_view->setObjectName(QStringLiteral("TDBGrid1"));
    m_view->setModel(m_model);
    m_layout.emplace(*m_view, *m_model);
    m_selection.emplace(*m_view, *m_model);
    m_query.emplace(m_host, *m_view, *m_model, *m_selection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double click is left out of the triggers on purpose: doubleClicked is connected to
    // DblClick, which opens the contact for editing instead of the cell.
    m_view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // The message box takes the focus, so the grid gets it back once the box is closed.
    connect(m_model, &LogGridModel::writeFailed, this, [this](const QString &error) {
        m_host.message(error, QMessageBox::Warning, QMessageBox::Ok);
        m_view->setFocus();
    });
    connect(m_model, &LogGridModel::cellWritten, this,
            [this] { ContactsWritten(m_g.Log, GridListing::AlreadyListed); });
    m_view->setAlternatingRowColors(true);
    // A row dragged onto the Notes panels or the Notepad carries the contact.
    m_view->setDragEnabled(true);
    // Rows can be dragged out, but the view accepts no drop.
    m_view->setDragDropMode(QAbstractItemView::DragOnly);
    FitRowsToFont(*m_view);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees the view's keys before the view handles them, so eventFilter can keep a key
    // from it.
    m_view->installEventFilter(this);
    m_ownKeys = new OwnKeyPresses(m_view);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &LogGrid::HeadClick);
    connect(m_view->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this] { HeaderRightClick(); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this] { m_layout->noteMoved(); });
    // For a scroll area Qt gives this position in the viewport's coordinates, so the viewport does
    // the mapping; mapping from the view itself would be off by the headers.
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { RowsRightClick(m_view->viewport()->mapToGlobal(p)); });
    LeftDoubleClickOnly(*m_view);
    // Another button's row change would fill the entry with that row's
    // entity under the call it shows.
    LeftAndRightPressesOnly(*m_view);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { DblClick(); });
    // The row change a click causes must know it came from a click: the
    // view moves the current row before it emits pressed(). A click also
    // gives the current row the system's highlight back.
    connect(m_view, &LogGridView::rowPressed, this, [this] {
        bGridClicked = true;
        m_query->highlight(false);
    });
    // A press on the current row moves nothing: a later row change by key
    // is no click.
    connect(m_view, &LogGridView::pressDone, this, [this] { bGridClicked = false; });
    // setModel gives the view a new selection model, so this connection has to come after it.
    // Another setModel later would leave RowColChange without its signal.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RowColChange(); });
    // A query ends the moving of columns.
    connect(&*m_query, &LogGridQuery::started, this, [this] { setMovingColumns(false); });
    connect(&*m_query, &LogGridQuery::dupeAlert, this, &LogGrid::dupeAlert);
    connect(&*m_query, &LogGridQuery::noContactListed, this, &LogGrid::noContactListed);
    connect(&*m_query, &LogGridQuery::placed, this, &LogGrid::placed);
    connect(&*m_query, &LogGridQuery::orderChanged, this, &LogGrid::storeOrder);

    m_history = new CallHistoryTree(m_host, this);
    connect(m_history, &CallHistoryTree::listed, this, &LogGrid::historyListed);
    m_output.emplace(m_host, *m_model, *m_selection, *m_query);
    m_menus = new LogGridMenus(window.portWidget(), *m_view, this);
    // The table is filled before the bar's commandChosen is connected to Execute, so the first
    // command already finds its handler.
    routeCommands();
    connect(m_menus, &LogGridMenus::commandChosen, this, &LogGrid::Execute);
    connect(m_menus, &LogGridMenus::itemChosen, this, &LogGrid::popupChosen);
    connect(m_menus, &LogGridMenus::aboutToShow, this, &LogGrid::refreshPopup);
    // Closing the menu ends the entry-area state, so the next opening starts as a plain grid menu
    // unless EntryAreaRightClick sets the flag again.
    connect(m_menus->popup(), &QMenu::aboutToHide, this, [this] { m_entryAreaPopup = false; });
    m_styles.emplace(m_host, *m_view, *m_menus, *m_history);
    connect(&*m_styles, &GridStyleLook::savedAs, this, &LogGrid::styleSavedAs);
    m_clipboard.emplace(m_host, *m_view, *m_model, *m_selection, *m_query, *m_history);
    connect(&*m_clipboard, &GridClipboard::contactsDeleted, this, &LogGrid::contactsDeleted);
    m_current.emplace(m_host, *m_model, *m_selection, *m_query);
    m_selectedView.emplace(m_host, *m_selection, *m_query,
                           *m_menus->item(QStringLiteral("puShowSelected")));
    m_listing.emplace(m_host, *m_model, *m_selection, *m_query, *m_history, *m_selectedView);
    fillStyleChooser();
    // The grid shows the current log once the window is up, unless an award
    // window's request waits for the window's activation to list it.
    QTimer::singleShot(0, this, [this] {
        // A zero timer runs when control returns to the event loop, so whoever creates the grid
        // can still make a query or leave an award request first, and this one then stands back.
        // Giving the grid as context drops the call if the grid is gone by then.
        if (!m_model->hasQuery() && !awardQueryWaiting() && !nextQueryCellWaiting())
            m_query->requery();
    });
    m_host.logView.setWindowOpen(true);
    connect(&*m_output, &GridQslOutput::eqslUploadAsked, this, &LogGrid::eqslUploadAsked);
    connect(&*m_output, &GridQslOutput::queuesAnswered, this, &LogGrid::updateCommands);
    connect(&*m_output, &GridQslOutput::labelsDone, this,
            [this] { m_query->resyncTo(m_selection->currentId()); });
    // Reads the QSL output, the query's model and the menus, so it stands after they all exist.
    updateCommands();
}

// Only an empty Call is refused. The name is compared without case and the value is trimmed, so
// \"CALL\" with three blanks is turned down, while an emptied field of another name passes.
bool LogGrid::mayWrite(const QString &field, const QVariant &value)
{
    if (field.compare(QLatin1String("call"), Qt::CaseInsensitive) != 0 ||
        !value.toString().trimmed().isEmpty())
        return true;
    const QString text = QStringLiteral("Call field must not be empty.");
    m_s.speakDialog(text, true, false);
    m_host.message(text, QMessageBox::Warning, QMessageBox::Ok);
    m_view->setFocus();
    return false;
}

LogGrid::~LogGrid()
{
    // The order was stored as it changed (storeOrder).
    m_host.logView.setWindowOpen(false);
}

// The value in memory changes even when there is no settings store; only the lasting copy is then
// skipped.
void LogGrid::storeOrder(const QString &order)
{
    m_g.LogComplexOrder = order;
    if (m_g.Settings)
        StoreSetting(*m_g.Settings, QStringLiteral("LogComplexOrder"), order);
}

// A control for which FieldSpeechName has no text stays silent.
void LogGrid::speakFieldName(const QString &controlName) const
{
    if (const QString spoken = FieldSpeechName(controlName); !spoken.isEmpty())
        m_host.speak(spoken, true);
}

std::optional<DraggedRow> LogGrid::currentDraggedRow() const
{
    return m_selection->currentDragged(GridDisplayOf(m_g));
}

// --- Sorting ----------------------------------------------------------------

void LogGrid::HeadClick(int column)
{
    // While columns are being moved, a press on a header belongs to the dragging and must not
    // reorder the rows.
    if (!m_layout->moving())
        m_query->sortBy(column);
}

void LogGrid::HeaderRightClick()
{
    if (m_layout->moving()) {
        m_host.message(QStringLiteral("Right-click over grid to leave Move Column mode."),
                       QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    m_host.message(QStringLiteral("Click Header to add column to composite sort."),
                   QMessageBox::Information, QMessageBox::Ok);
    // The changed pointer shows that header clicks now add to the composite sort.
    m_view->setCursor(Qt::WhatsThisCursor);
    m_query->sort().startComposite();
}

void LogGrid::EntryAreaRightClick(const QPoint &globalPos)
{
    // Must be set before popup(), which emits aboutToShow on its way: refreshPopup runs then and
    // reads the flag to switch off the items that need a row.
    m_entryAreaPopup = true;
    m_menus->popup()->popup(globalPos);
    // popup() returns at once without waiting for a choice, so the pointer set by HeaderRightClick
    // goes back to normal while the menu is still open.
    m_view->unsetCursor();
}

void LogGrid::RowsRightClick(const QPoint &globalPos)
{
    m_entryAreaPopup = false;
    // Hiding works on selected columns, so the item is offered only when there are some.
    if (QAction *hide = popupItem(QStringLiteral("puLogHide")))
        hide->setEnabled(!m_layout->selectedColumns().isEmpty());
    m_menus->popup()->popup(globalPos);
}

// --- Events of the grid ----------------------------------------------------

bool LogGrid::rowChangeIgnored() const
{
    // One true condition is enough. Radio entry blocks only while the start box is not black: with
    // LogFromRadio on and the box black, that term is false and the row change goes through if
    // nothing else holds it.
    return m_query->positioning() || m_g.LeaveQSOData == 2 ||
           (m_g.LogFromRadio && !m_host.startBoxBlack()) || m_w.spotCallWaiting() ||
           m_w.entryHeldForSave();
}

void LogGrid::noContactListed()
{
    // The flag is taken and cleared before the test below, so leaving a listed contact counts
    // once. Of two empty results in a row, the first finds true and may speak, the second finds
    // false and stays quiet.
    const bool leftRow = std::exchange(m_onListedRow, false);
    if (rowChangeIgnored())
        return;
    // Comments of a contact no longer listed would stand for none.
    m_w.clearCallComments();
    bGridClicked = false;
    // Worked by ear, leaving the last listed contact is said as a row is.
    if (leftRow)
        SpeakGridRow();
}

void LogGrid::placed(const QString &callColumn)
{
    // The query may have changed which contacts are shown without going through the button, so its
    // check is taken from the log view again here.
    if (QAction *all = command(1025))
        all->setChecked(m_host.logView.allContacts());
    emit queryPlaced(callColumn);
}

void LogGrid::RowColChange()
{
    // Noted before the test below, because moves the query makes itself are ignored there and
    // noContactListed still has to know whether the grid stood on a contact.
    m_onListedRow = currentRow() >= 0 && m_model->rowCount() > 0;
    if (rowChangeIgnored())
        return;
    const int row = currentRow();
    const bool rows = m_model->rowCount() > 0;
    if (row >= 0 && rows) {
        const QString call = m_model->value(row, QStringLiteral("call")).toString();
        // Only a click carries the row's call into the entry. Moving by key leaves the typed call
        // alone.
        if (bGridClicked) {
            // Another call's row must not leave the entity of the call before.
            m_w.setCallAsTyped(call);
            SetFocusCallSign(m_g, call);
        }
        m_host.logView.tellRowMoved();
        // The comments follow the call in the entry box, which after a move by key may differ from
        // the row's call.
        m_w.ShowCallComments(m_host.boxText(QStringLiteral("Calltext")));
    }
    // While the operator is typing in the call box, a row change that is no click must not
    // overwrite the entry with the row's data. With the focus elsewhere, moving by key fills it as
    // a click does.
    if (row >= 0 && (bGridClicked || !m_w.entryBox(QStringLiteral("Calltext"))->hasFocus())) {
        m_w.FillEntityBoxes(m_model->value(row, QStringLiteral("call")).toString());
        m_w.ShowContactEntity(currentId());
        m_w.CopyPreviousContact(CarryFrom::CurrentRow);
    }
    // The click is used up here, so a following row change by key is not taken for one.
    bGridClicked = false;
    SpeakGridRow();
}

void LogGrid::DblClick()
{
    bGridClicked = false;
    if (m_model->rowCount() == 0)
        return;
    EditCurrentContact();
}

// Runs the grid's key commands on press or on release, each from its own table. Returning true
// ends the event here; all other cases go on to the base class, and so to the view.
bool LogGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Whichever road sets the grid's font (the style, its stored layout, the
    // program settings), the rows take a line of it.
    if (watched == m_view && event->type() == QEvent::FontChange)
        FitRowsToFont(*m_view);
    const bool press = event->type() == QEvent::KeyPress;
    if (watched == m_view && (press || event->type() == QEvent::KeyRelease)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A held key comes up once, when it is let go, whatever releases
        // the window system sends with its repeats.
        if (!press && key->isAutoRepeat())
            return QObject::eventFilter(watched, event);
        // The key that answered a dialog over the grid comes up here.
        if (!press && !m_ownKeys->cameUpHere(*key))
            return QObject::eventFilter(watched, event);
        const GridKeyAction action = press ? GridKeyPressed(key->key(), key->modifiers())
                                           : GridKeyReleased(key->key(), key->modifiers());
        // A command held down acts once: each repeat would cut, paste or
        // delete the row the grid landed on after the one before.
        if (!key->isAutoRepeat())
            runKey(action.command);
        // Checked outside the repeat test: a repeat of a consumed key runs no command but is still
        // kept from the view, which would otherwise act on it by itself.
        if (action.consumed)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void LogGrid::focusBox(const QString &box) const
{
    // With the shortcut reason a Qt line edit selects its text on taking the focus, so typing
    // replaces the old content. A name without a box does nothing.
    if (QWidget *w = m_w.entryBox(box))
        w->setFocus(Qt::ShortcutFocusReason);
}

void LogGrid::runKey(GridKeyCommand command)
{
    using C = GridKeyCommand;
    // Keys a cell's editor leaves reach the grid: the cell goes in before
    // the command reads the contact or lists the grid anew.
    if (command != C::None)
        m_selection->commitTypedCell();
    // Counted after the cell is stored, so the commands below judge the list as it then stands.
    const bool rows = m_model->rowCount() > 0;
    switch (command) {
    case C::None:
        break;
    case C::DeleteSelected:
        DeleteSelectedContacts();
        break;
    case C::FirstRow:
        setCurrentRow(0);
        break;
    case C::LastRow:
        setCurrentRow(m_model->rowCount() - 1);
        break;
    case C::EndTimeStamp:
        EndTimeStamp();
        break;
    case C::FindQso:
        DoFindQSO();
        break;
    case C::SelectAll:
        DoTBDSelectAll();
        break;
    case C::Cut:
        DoCut();
        break;
    case C::Copy:
        DoCopy();
        break;
    case C::Paste:
        DoPaste();
        break;
    case C::NextStation:
        emit nextStationAsked();
        break;
    case C::LogLookup:
        // The call is put in capitals before the signal, so a slot that reads the box finds it
        // that way. The focus is set last, as the look-up may have moved it.
        m_w.setBoxText(QStringLiteral("Calltext"),
                       m_host.boxText(QStringLiteral("Calltext")).toUpper());
        emit logLookupAsked();
        focusBox(QStringLiteral("Calltext"));
        break;
    case C::PrintOrSubmit:
        if (rows)
            PrintOrSubmitCurrent();
        break;
    case C::ToggleAllLogs:
        ToggleAllLogs();
        break;
    case C::AllContacts:
        LogAllContacts();
        break;
    case C::EditContact:
        if (rows)
            EditCurrentContact();
        break;
    case C::StyleEditor:
        OpenLogStyleEditor();
        break;
    case C::FocusBand:
        focusBox(QStringLiteral("Bandtext"));
        break;
    case C::FocusCall:
        focusBox(QStringLiteral("Calltext"));
        break;
    case C::FocusName:
        focusBox(QStringLiteral("His_Nametext"));
        break;
    }
}

// --- Menus and bars ----------------------------------------------------------

void LogGrid::refreshPopup()
{
    PopupState state;
    state.hasQuery = m_model->hasQuery();
    // Without a query the model has no rows to describe, so the state keeps its defaults, whatever
    // the settings say.
    if (state.hasQuery) {
        state.rows = m_model->rowCount() > 0;
        state.outside = m_g.outside().holdsLogWindows();
        state.localTime = m_g.UseLocalTime;
        state.satelliteMode = m_w.satelliteMode();
        state.showsSelected = m_query->narrowing().selectedOnly;
        state.selected = selectedCount();
        state.gridFocus = m_view->hasFocus();
        state.cutWaiting = m_clipboard->cutWaiting();
        if (state.rows) {
            const int row = currentRow();
            state.qsl =
                QslChecksFor(m_model->value(row, QStringLiteral("qsl_sent")).toString(),
                             m_model->value(row, QStringLiteral("qsl_received")).toString());
        }
        state.eqslReady = eqslPasswordSet();
    }
    m_menus->showPopupState(state);
    // Has to follow showPopupState, which may enable these items again. Over the entry area there
    // is no column or row under the pointer for them to act on.
    if (m_entryAreaPopup)
        for (const char *item : {"puLogHide", "tbLogEditQSO", "puLogTune"})
            if (QAction *a = popupItem(QLatin1String(item)))
                a->setEnabled(false);
}

namespace {

// The QSL Status items and the mark each sets.
const QHash<QString, QslItem> &QslItems()
{
    // Both knowsTool and popupChosen read this table, so an item added here is known and handled
    // in one step.
    static const QHash<QString, QslItem> qsl{{"tbLogSent", QslItem::SentReceivedYY},
                                             {"puQSLPY", QslItem::SentReceivedPY},
                                             {"puQSLSentPOnly", QslItem::SentP},
                                             {"puQSLSentOnly", QslItem::SentY},
                                             {"puQSLReceivedOnly", QslItem::ReceivedY}};
    return qsl;
}

} // namespace

bool LogGrid::knowsTool(const QString &name) const
{
    // This list and the branches in popupChosen must agree. A name missing here is turned away
    // before its branch is reached; a name without a branch passes and does nothing.
    static const QSet<QString> names{
        "tbOutside",   "puShowSelected",         "puUseLocalTime",  "puManualEntry",
        "puDeleteQSO", "tbLogEditQSO",           "puLogEditDesign", "puLogSaveLogStyleAs",
        "puLogHide",   "puMoveColumns",          "puSatelliteMode", "puEmail",
        "puLogTune",   "puSendSpotAnnouncement", "pueQSLReceived",  "pueQSLSend",
        "puDiscardCut"};
    return names.contains(name) || QslItems().contains(name);
}

void LogGrid::popupChosen(const QString &name)
{
    if (!KnowsOrReportsTool(*m_view, *this, name))
        return;
    // The menu leaves a cell's editor open: the typed cell goes in before a
    // command reads the contact or lists the grid anew.
    m_selection->commitTypedCell();
    const QHash<QString, QslItem> &qsl = QslItems();
    if (qsl.contains(name))
        return m_current->markQsl(qsl.value(name), *m_menus->item(name));
    if (name == QLatin1String("tbOutside")) {
        // Only a request: the main window's tick reopens the window a moment later.
        // The old token goes first, or it would keep the window outside.
        m_g.outside().renumberQuickLog();
        ToggleWindowOutside(m_g, 23);
        m_s.reopenWindow();
    } else if (name == QLatin1String("puShowSelected")) {
        m_selectedView->toggle();
    } else if (name == QLatin1String("puUseLocalTime")) {
        toggleLocalTime();
    } else if (name == QLatin1String("puManualEntry")) {
        // Manual entry is the opposite of LogFromRadio, so the value before the switch is the
        // right check after it: with LogFromRadio true the item is checked, then the toggle makes
        // it false and manual entry is on.
        m_menus->item(name)->setChecked(m_g.LogFromRadio);
        toggleManualEntry();
    } else if (name == QLatin1String("puDeleteQSO")) {
        DeleteSelectedContacts();
    } else if (name == QLatin1String("tbLogEditQSO")) {
        if (m_model->rowCount() > 0)
            EditCurrentContact();
    } else if (name == QLatin1String("puLogEditDesign")) {
        OpenLogStyleEditor();
    } else if (name == QLatin1String("puLogSaveLogStyleAs")) {
        SaveLogStyleAs();
    } else if (name == QLatin1String("puLogHide")) {
        m_layout->hideSelected();
    } else if (name == QLatin1String("puMoveColumns")) {
        toggleMoveColumns();
    } else if (name == QLatin1String("puSatelliteMode")) {
        emit satelliteModeToggled();
    } else if (name == QLatin1String("puEmail")) {
        EmailQSOList();
    } else if (name == QLatin1String("puLogTune")) {
        m_current->tune();
    } else if (name == QLatin1String("puSendSpotAnnouncement")) {
        m_s.sendSpot(false, 0, m_g.SpotDestination);
    } else if (name == QLatin1String("pueQSLReceived")) {
        m_current->markEqslReceived();
    } else if (name == QLatin1String("pueQSLSend")) {
        SubmitCurrentToEQSL();
    } else if (name == QLatin1String("puDiscardCut")) {
        m_clipboard->discardCut();
    }
}

void LogGrid::setMovingColumns(bool on)
{
    // Toggles only when the mode differs, so the query's started signal can ask for \"off\" each
    // time without switching the mode on.
    if (on != m_layout->moving())
        toggleMoveColumns();
}

void LogGrid::toggleMoveColumns()
{
    m_layout->toggleMoving();
    // Qt may already have flipped the item by itself on the click; the layout's own state decides
    // what it shows.
    if (QAction *a = m_menus->item(QStringLiteral("puMoveColumns")))
        a->setChecked(m_layout->moving());
}

void LogGrid::SetGridColumnWidths()
{
    // 200 twips of margin at the screen's resolution.
    m_layout->setColumnWidths(m_w.measureFont(), m_w.twipsToPixels(200));
}

void LogGrid::toggleManualEntry()
{
    // The station's entry mode, which the station settings set too.
    m_g.LogFromRadio = !m_g.LogFromRadio;
}

void LogGrid::toggleLocalTime()
{
    m_g.UseLocalTime = !m_g.UseLocalTime;
    // The model works with the display options last handed to it, so changing the global flag
    // alone would leave the times in the cells as they were.
    m_model->setDisplay(GridDisplayOf(m_g));
}

void LogGrid::routeCommands()
{
    // Each id gets a handler that Execute later looks up. The settings handlers capture their page
    // by value, since the loop's variable is gone when the command runs.
    CommandTable &t = m_commandTable;
    // The settings pages the bar opens.
    for (const LogCommand &c : LogCommands())
        if (const SettingsPage page = SettingsPageOf(c.id); !page.window.isEmpty())
            t.route(c.id, [this, page](int) { m_host.openWindow(page.window, page.page); });
    // The station is closed first and the list brought back after it; the other way round, the
    // listing would still meet the old entry.
    t.route(1020, [this](int) {
        emit nextStationAsked();
        ReturnToAllContacts();
    });
    t.route(1021, [this](int) {
        if (QWidget *w = m_w.entryBox(QStringLiteral("Calltext")))
            w->setFocus();
        emit logContactAsked();
    });
    t.route(1022, [this](int) { emit lookupAsked(); });
    // Prints or submits in the mode chosen last. Mode 1 asks for the answer box first, as command
    // 1031 does when it selects that mode.
    t.route(1023, [this](int) {
        if (m_output->nowMode() == 1)
            m_output->askAnswerBox();
        PrintOrSubmitCurrent();
    });
    t.route(1024, [this](int) {
        ToggleAllLogs();
        CallTree();
    });
    t.route(1025, [this](int) {
        // The second argument is worked out before the step runs, so it is the state the toggle is
        // heading for: true when all contacts are not shown yet.
        m_query->withoutRowEffects([this] { LogAllContacts(); }, !m_host.logView.allContacts());
    });
    t.route(1026, [this](int) { DoFindQSO(); });
    t.route({1027, 1033}, [this](int) {
        if (m_model->rowCount() > 0)
            EditCurrentContact();
    });
    t.route(1028, [this](int) { toggleManualEntry(); });
    // A black start box begins the contact's timing. Otherwise, in radio entry, the timing is
    // dropped and the focus call is taken from the box again. Without radio entry and with another
    // colour, nothing happens.
    t.route(1029, [this](int) {
        if (m_host.startBoxBlack()) {
            m_g.focus().setContactInProgress(true);
            emit timingStartAsked();
        } else if (m_g.LogFromRadio) {
            m_g.focus().setContactInProgress(false);
            emit timingResetAsked();
            SetFocusCallSign(m_g, m_host.boxText(QStringLiteral("Calltext")));
        }
    });
    t.route(1030, [this](int) { toggleLocalTime(); });
    // Commands 1064, 1031, 1032 and 1040 set modes 0, 1, 2 and 3 and act at once. The mode stays
    // set, so 1023 repeats the last choice.
    t.route(1031, [this](int) {
        m_output->askAnswerBox();
        m_output->setNowMode(1);
        PrintOrSubmitCurrent();
    });
    t.route(1032, [this](int) {
        m_output->setNowMode(2);
        PrintOrSubmitCurrent();
    });
    // Both open the Log Style Editor; what it may have changed is read again.
    t.route({1034, 1037}, [this](int) { OpenLogStyleEditor(); });
    t.route(1035, [this](int) { m_host.openWindow(QStringLiteral("LogbookEditor")); });
    t.route(1038, [this](int) { m_w.setSidePaneOpen(!m_w.sidePaneOpen()); });
    t.route(1039, [this](int) {
        emit logContactAsked();
        SetFocusCallSign(m_g, m_host.boxText(QStringLiteral("Calltext")));
    });
    t.route(1040, [this](int) {
        m_output->setNowMode(3);
        PrintOrSubmitCurrent();
    });
    t.route(1041, [this](int) { m_s.sendSpot(false, 0, m_g.SpotDestination); });
    // The tree is marked as changed before it is filled, so the fill belongs to the log now open.
    // Only the new-log command, 1063, also resets the timing.
    t.route({1062, 1063}, [this](int id) {
        m_host.openWindow(id == 1062 ? QStringLiteral("OpenLog") : QStringLiteral("NewLog"));
        m_history->changed();
        CallTree();
        if (id == 1063)
            emit timingResetAsked();
    });
    t.route(1064, [this](int) {
        m_output->setNowMode(0);
        PrintOrSubmitCurrent();
    });
}

void LogGrid::Execute(int id)
{
    // The bar's buttons leave the focus in a cell being typed; the command
    // may read the contact or list the grid anew, which would drop the text.
    m_selection->commitTypedCell();
    RunOrReportCommand(m_w.portWidget(), m_commandTable, id);
    // Runs after unknown ids too. A checkable button flips itself when clicked, and this sets it
    // back to what the settings and the query really hold.
    updateCommands();
}

void LogGrid::updateCommands()
{
    CommandState state;
    state.qslNowMode = m_output->nowMode();
    state.allLogs = m_g.Log.allLogsView();
    state.allContacts = m_host.logView.allContacts();
    state.fromRadio = m_g.LogFromRadio;
    state.inProgress = m_g.focus().contactInProgress();
    // Needs a password and a listed contact: with a password and no rows the button stays off. The
    // context menu carries the two facts separately.
    state.eqslReady = eqslPasswordSet() && m_model->rowCount() > 0;
    state.dymoReady = m_g.labelPrinters().dymoReady();
    state.brotherReady = m_output->brotherReady();
    state.sidePaneShows = m_w.sidePaneShows();
    m_menus->showCommandState(state);
}

// --- Drag ---------------------------------------------------------------------

LogGridView::LogGridView(const LogGrid &grid, QWidget *parent) : QTableView(parent), m_grid(grid) {}

QMimeData *LogGridView::dragData() const
{
    // Gives nullptr without a current row. Otherwise the new object belongs to the caller, which
    // startDrag passes on to the drag.
    const std::optional<DraggedRow> row = m_grid.currentDraggedRow();
    return row ? GridRowMimeData(*row) : nullptr;
}

void LogGridView::mousePressEvent(QMouseEvent *event)
{
    // A right click moves to its row for the menu, but is no click on it.
    const bool onRow =
        event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid();
    // The base class moves the current row inside its own handler, so the signals must stand on
    // either side of it. A press below the last row sends neither.
    if (onRow)
        emit rowPressed();
    QTableView::mousePressEvent(event);
    if (onRow)
        emit pressDone();
}

// Replaces the view's own drag, which would carry the model's data for the whole selection; here
// only the current row goes out.
void LogGridView::startDrag(Qt::DropActions)
{
    QMimeData *mime = dragData();
    if (!mime)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // Copy is the sole action offered, so a drop never counts as a move and the contact stays in
    // the log. Qt deletes the drag object itself afterwards.
    drag->exec(Qt::CopyAction);
}

// --- Speech -----------------------------------------------------------------

void LogGrid::SpeakGridRow()
{
    // The bars are part of the search, so only the whole entry matches: \"|al|\" is found in
    // \"|al|\" but not in \"|all|\".
    if (!m_g.Sound.speechAvailable() || !m_g.SpeakControl.contains(QLatin1String("|al|")))
        return;
    QList<SpokenCell> cells;
    // May be -1 when noContactListed calls this on an empty list; the row test passed to
    // GridRowSpeech below tells it that case.
    const int row = currentRow();
    const QHeaderView *h = m_view->horizontalHeader();
    const QVariantMap values = m_model->rowValues(row);
    const GridDisplay display = GridDisplayOf(m_g);
    // Runs in the model's column order and hands over each column's place on screen. A first
    // column dragged to third place comes first here with index 2, which lets the speech follow
    // what is seen.
    for (int c = 0; c < m_model->columnCount(); ++c)
        cells.append({m_model->columns().at(c).caption, h->visualIndex(c),
                      GridCellText(m_model->columns().at(c), values, display)});
    // Inside the main window the log window is its active child, not the frame.
    const bool logActive = ActiveFormCaption().contains(QLatin1String("Log: "));
    m_s.speak(GridRowSpeech(cells, m_model->rowCount() > 0), logActive);
}

} // namespace velorin
