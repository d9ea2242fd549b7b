#include "main/logwindow/grid/loggrid.h"

#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/namedlayouts.h"
#include "main/core/settingsstore.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/contactreports.h"
#include "main/logwindow/grid/contacttransfer.h"
#include "main/logwindow/grid/dupecriteria.h"
#include "main/logwindow/grid/gridkeys.h"
#include "main/logwindow/grid/gridspeech.h"
#include "main/logwindow/grid/logcommands.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/grid/qslmarks.h"
#include "main/logwindow/grid/qsolistmailer.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/logwindowservices.h"
#include "main/radio/rigdesk.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace velorin {

namespace {

// The UTC time now to the minute: the end time stamped from the keyboard.
QDateTime MinuteNow()
{
    QDateTime t = QDateTime::currentDateTimeUtc();
    t.setTime(QTime(t.time().hour(), t.time().minute()));
    return t;
}

// RAII for the hourglass of a command.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

LogGrid::LogGrid(LogWindowPort &window, Globals &g, LogWindowServices &services)
    : QObject(&window.portWidget()), m_w(window), m_g(g), m_logView(window.logView()),
      m_s(services), m_contacts(g.Log.path()), m_eqsl(g)
{
    m_model = new LogGridModel(this, this);
    m_model->setDisplay({g.FrequencyFormat, g.DateFormat, g.UseLocalTime, g.UtcOffsetHours});
    m_view = new LogGridView(*this, &window.portWidget());
    m_view->setObjectName(QStringLiteral("TDBGrid1"));
    m_view->setModel(m_model);
    m_layout.emplace(*m_view, *m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    connect(m_model, &LogGridModel::writeFailed, this, [this](const QString &error) {
        message(error, QMessageBox::Warning, QMessageBox::Ok);
        m_view->setFocus();
    });
    m_view->setAlternatingRowColors(true);
    // A row dragged onto the Notes panels or the Notepad carries the contact.
    m_view->setDragEnabled(true);
    m_view->setDragDropMode(QAbstractItemView::DragOnly);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->installEventFilter(this);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &LogGrid::HeadClick);
    connect(m_view->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this] { HeaderRightClick(); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this] { m_layout->noteMoved(); });
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { RowsRightClick(m_view->viewport()->mapToGlobal(p)); });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { DblClick(); });
    // The row change a click causes must know it came from a click: the
    // view moves the current row before it emits pressed().
    connect(m_view, &LogGridView::rowPressed, this, [this] { bGridClicked = true; });
    connect(m_view, &QAbstractItemView::pressed, this, [this] { highlight(false); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RowColChange(); });

    m_history = new CallHistoryTree(window, g, this);

    m_columns = logbookColumns();
    m_sort = LogGridSort(ParseSortOrder(m_g.LogComplexOrder, m_columns));
    if (!m_g.LogComplexOrder.trimmed().isEmpty() && m_sort.order().isEmpty())
        trace(QStringLiteral("AL sort: stored order ignored"));
    if (m_g.Settings)
        QSLNowMode =
            m_g.Settings->get(QStringLiteral("Settings"), QStringLiteral("ALQSLNow"), 0).toInt();
    m_menus = new LogGridMenus(window.portWidget(), *m_view, this);
    connect(m_menus, &LogGridMenus::commandChosen, this, &LogGrid::Execute);
    connect(m_menus, &LogGridMenus::itemChosen, this, &LogGrid::popupChosen);
    connect(m_menus, &LogGridMenus::aboutToShow, this, &LogGrid::refreshPopup);
    fillStyleChooser();
    // The grid shows the current log once the window is up.
    QTimer::singleShot(0, this, [this] {
        if (!m_model->hasQuery())
            requery();
    });
    m_logView.setWindowOpen(true);
    m_labels = new GridLabelPrinter(g, services, window.portWidget(), this);
    m_mailer = new QsoListMailer(g, services, window.portWidget(), this);
    connect(m_labels, &GridLabelPrinter::queuesAnswered, this, &LogGrid::updateCommands);
    connect(m_labels, &GridLabelPrinter::runDone, this, [this] { m_model->refresh(); });
    updateCommands();
}

bool LogGrid::mayWrite(const QString &field, const QVariant &value)
{
    if (field.compare(QLatin1String("call"), Qt::CaseInsensitive) != 0 ||
        !value.toString().trimmed().isEmpty())
        return true;
    const QString text = QStringLiteral("Call field must not be empty.");
    m_s.speakDialog(text, true, false);
    message(text, QMessageBox::Warning, QMessageBox::Ok);
    m_view->setFocus();
    return false;
}

LogGrid::~LogGrid()
{
    m_logView.setWindowOpen(false);
    if (m_g.Settings) {
        m_g.Settings->save(QStringLiteral("Settings"), QStringLiteral("ALQSLNow"), QSLNowMode);
        m_g.Settings->save(QStringLiteral("Settings"), QStringLiteral("LogComplexOrder"),
                           m_g.LogComplexOrder);
    }
}

QStringList LogGrid::logbookColumns() const
{
    QStringList out;
    ForEachRow(m_g.Log.path(), QStringLiteral("SELECT name FROM pragma_table_info('MainLog')"), {},
               [&](const QSqlQuery &q) { out << q.value(0).toString(); });
    return out;
}

void LogGrid::trace(const QString &text) const
{
    DebugTrace(text);
}

int LogGrid::message(const QString &text, int icon, int buttons) const
{
    return m_s.messageBox(&m_w.portWidget(), text, icon, buttons);
}

bool LogGrid::openWindow(const QString &window, const QString &page) const
{
    if (m_s.openWindow(window, page))
        return true;
    trace(QStringLiteral("AL window not available: ") + window);
    return false;
}

void LogGrid::speakFieldName(const QString &controlName) const
{
    if (const QString spoken = FieldSpeechName(controlName); !spoken.isEmpty())
        speak(spoken, true);
}

void LogGrid::speak(const QString &text, bool purge) const
{
    if (m_g.SpeechAvailable && m_g.SpeakControl.contains(QLatin1String("|al|")))
        m_s.speak(text, purge);
}

QString LogGrid::boxText(const QString &box) const
{
    return m_w.boxText(box);
}

bool LogGrid::startBoxBlack() const
{
    const QWidget *w = m_w.entryBox(QStringLiteral("Time_starttext"));
    return !w || w->palette().color(QPalette::Text) == QColor(Qt::black);
}

bool LogGrid::gridHasFocus() const
{
    return m_view->hasFocus();
}

// --- Selection ------------------------------------------------------------

std::optional<DraggedRow> LogGrid::currentDraggedRow() const
{
    const int current = currentRow();
    if (current < 0 || currentId() < 0)
        return std::nullopt;
    const QVariantMap values = m_model->rowValues(current);
    const GridDisplay display{m_g.FrequencyFormat, m_g.DateFormat, m_g.UseLocalTime,
                              m_g.UtcOffsetHours};
    DraggedRow row;
    for (const GridColumn &c : m_model->columns()) {
        const QString text = GridCellText(c, values, display);
        row.cells.insert(c.caption, text);
        if (!c.field.isEmpty())
            row.cells.insert(c.field, text);
    }
    return row;
}

QList<qint64> LogGrid::selectedIds() const
{
    QList<qint64> ids;
    for (const QItemSelectionRange &r : m_view->selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (const qint64 id = m_model->idAt(row); id >= 0)
                ids << id;
    return ids;
}

int LogGrid::selectedCount() const
{
    int n = 0;
    for (const QItemSelectionRange &r : m_view->selectionModel()->selection())
        n += r.height();
    return n;
}

int LogGrid::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

qint64 LogGrid::currentId() const
{
    return m_model->idAt(currentRow());
}

void LogGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const int column = std::max(0, m_view->currentIndex().column());
    const QModelIndex i = m_model->index(row, column);
    m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    m_view->scrollTo(i);
}

// --- Sorting ----------------------------------------------------------------

void LogGrid::storeOrder()
{
    m_g.LogComplexOrder = SortOrderText(m_sort.order());
    if (m_g.Settings)
        m_g.Settings->save(QStringLiteral("Settings"), QStringLiteral("LogComplexOrder"),
                           m_g.LogComplexOrder);
}

void LogGrid::HeadClick(int column)
{
    if (m_layout->moving() || !m_model->hasQuery() || column < 0 ||
        column >= m_model->columns().size())
        return;
    const std::optional<SortOrder> shown = m_sort.click(m_model->columns().at(column), m_columns);
    if (!shown)
        return;
    m_view->setCursor(Qt::ArrowCursor);
    storeOrder();
    // Same rows, new order; the same contact stays current and the columns
    // scrolled to stay in view.
    const qint64 id = currentId();
    const int across = m_view->horizontalScrollBar()->value();
    bBypassUpdate = true;
    BuiltQuery q = m_model->query();
    q.order = *shown;
    m_positioning = true;
    m_model->setQuery(m_g.Log.path(), q);
    setCurrentRow(m_model->rowOfId(id));
    m_view->horizontalScrollBar()->setValue(across);
    m_positioning = false;
    bBypassUpdate = false;
    m_logView.setGridOrder(SortOrderText(*shown).remove(QStringLiteral("mainlog.")));
}

void LogGrid::HeaderRightClick()
{
    if (m_layout->moving()) {
        message(QStringLiteral("Right-click over grid to leave Move Column mode."),
                QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    message(QStringLiteral("Click Header to add column to composite sort."),
            QMessageBox::Information, QMessageBox::Ok);
    m_view->setCursor(Qt::WhatsThisCursor);
    m_sort.startComposite();
}

void LogGrid::RowsRightClick(const QPoint &globalPos)
{
    if (QAction *hide = popupItem(QStringLiteral("puLogHide")))
        hide->setEnabled(!m_view->selectionModel()->selectedColumns().isEmpty());
    m_menus->popup()->popup(globalPos);
}

// --- Events of the grid ----------------------------------------------------

bool LogGrid::rowChangeIgnored() const
{
    return m_positioning || bBypassUpdate || m_g.LeaveQSOData == 2 ||
           (m_g.LogFromRadio && !startBoxBlack()) || m_w.spotCallWaiting();
}

void LogGrid::noContactListed()
{
    if (rowChangeIgnored())
        return;
    // Comments of a contact no longer listed would stand for none.
    m_w.clearCallComments();
    bGridClicked = false;
}

void LogGrid::RowColChange()
{
    if (rowChangeIgnored())
        return;
    const int row = currentRow();
    const bool rows = m_model->rowCount() > 0;
    if (row >= 0 && rows) {
        const QString call = m_model->value(row, QStringLiteral("call")).toString();
        if (bGridClicked) {
            // Another call's row must not leave the entity of the call before.
            m_w.setCallAsTyped(call);
            SetFocusCallSign(m_g, call);
        }
        m_logView.tellRowMoved();
        m_w.ShowCallComments(boxText(QStringLiteral("Calltext")));
    }
    if (row >= 0 && (bGridClicked || !m_w.entryBox(QStringLiteral("Calltext"))->hasFocus())) {
        m_w.FillEntityBoxes(m_model->value(row, QStringLiteral("call")).toString());
        m_w.CopyPreviousContact(CarryFrom::CurrentRow);
    }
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

void LogGrid::EndTimeStamp()
{
    const qint64 id = currentId();
    if (id < 0)
        return;
    QString error;
    if (WriteContactColumns(m_g.Log.path(), id,
                            {{QStringLiteral("time_end"), MainLogDateTimeText(MinuteNow())}},
                            &error))
        m_g.Log.markChanged();
    else if (!error.isEmpty())
        message(QStringLiteral("The end time was not stored.\n\n") + error, QMessageBox::Warning);
    reloadKeeping(id);
}

bool LogGrid::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (watched == m_view && (press || event->type() == QEvent::KeyRelease)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const GridKeyAction action = press ? GridKeyPressed(key->key(), key->modifiers())
                                           : GridKeyReleased(key->key(), key->modifiers());
        runKey(action.command);
        if (action.consumed)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void LogGrid::runKey(GridKeyCommand command)
{
    using C = GridKeyCommand;
    const bool rows = m_model->rowCount() > 0;
    const auto focus = [this](const char *box) {
        if (QWidget *w = m_w.entryBox(QLatin1String(box)))
            w->setFocus(Qt::ShortcutFocusReason);
    };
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
        emit timingResetAsked();
        break;
    case C::LogLookup:
        m_w.setBoxText(QStringLiteral("Calltext"), boxText(QStringLiteral("Calltext")).toUpper());
        emit logLookupAsked();
        focus("Calltext");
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
        focus("Bandtext");
        break;
    case C::FocusCall:
        focus("Calltext");
        break;
    case C::FocusName:
        focus("His_Nametext");
        break;
    }
}

// --- Menus and bars ----------------------------------------------------------

void LogGrid::fillStyleChooser()
{
    // The layouts in their stored order, then styles that have no layout yet.
    QStringList names = m_w.layoutStore().names();
    for (const QString &n : LogStyleNames(m_g.Log.path(), m_g.Log.style()))
        if (!names.contains(n, Qt::CaseInsensitive))
            names << n;
    m_menus->fillStyles(names, m_g.Log.style());
}

void LogGrid::applyStyleLook()
{
    const StyleGridColours colours = LogStyleGridColours(m_g.Log.path(), m_g.Log.style());
    // A colour the style leaves empty falls back to the desktop's.
    QPalette p = QApplication::palette(m_view);
    if (colours.fore)
        p.setColor(QPalette::Text, *colours.fore);
    if (colours.back)
        p.setColor(QPalette::Base, *colours.back);
    if (colours.odd)
        p.setColor(QPalette::AlternateBase, *colours.odd);
    m_view->setPalette(p);
    m_view->setFont(LogGridFont(m_g));
    m_view->viewport()->update();
}

void LogGrid::refreshPopup()
{
    PopupState state;
    state.hasQuery = m_model->hasQuery();
    if (state.hasQuery) {
        state.rows = m_model->rowCount() > 0;
        state.outside = m_g.MoveOutside.contains(QLatin1String("|23|"));
        state.localTime = m_g.UseLocalTime;
        state.satelliteMode = m_w.satelliteMode();
        state.showsSelected = bUseSelected;
        state.selected = selectedCount();
        state.gridFocus = gridHasFocus();
        state.cutWaiting = !m_contacts.held().isEmpty();
        if (state.rows) {
            const int row = currentRow();
            state.qsl =
                QslChecksFor(m_model->value(row, QStringLiteral("qsl_sent")).toString(),
                             m_model->value(row, QStringLiteral("qsl_received")).toString());
        }
        state.eqslReady = eqslPasswordSet(false);
    }
    m_menus->showPopupState(state);
}

void LogGrid::popupChosen(const QString &name)
{
    static const QHash<QString, QslItem> qsl{{"tbLogSent", QslItem::SentReceivedYY},
                                             {"puQSLPY", QslItem::SentReceivedPY},
                                             {"puQSLSentPOnly", QslItem::SentP},
                                             {"puQSLSentOnly", QslItem::SentY},
                                             {"puQSLReceivedOnly", QslItem::ReceivedY}};
    if (qsl.contains(name))
        return qslItemChosen(qsl.value(name), m_menus->item(name));
    if (name == QLatin1String("tbOutside")) {
        // Only a request: the main window's tick reopens the window a moment later.
        ToggleWindowOutside(m_g, 23);
        m_s.reopenWindow();
    } else if (name == QLatin1String("puShowSelected")) {
        showSelectedToggled();
    } else if (name == QLatin1String("puUseLocalTime")) {
        m_g.UseLocalTime = !m_g.UseLocalTime;
        m_model->setDisplay(
            {m_g.FrequencyFormat, m_g.DateFormat, m_g.UseLocalTime, m_g.UtcOffsetHours});
    } else if (name == QLatin1String("puManualEntry")) {
        m_menus->item(name)->setChecked(m_g.LogFromRadio);
        m_g.LogFromRadio = !m_g.LogFromRadio;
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
        toggleSatelliteMode();
    } else if (name == QLatin1String("puEmail")) {
        EmailQSOList();
    } else if (name == QLatin1String("puLogTune")) {
        tune();
    } else if (name == QLatin1String("puSendSpotAnnouncement")) {
        m_s.sendSpot(false, 0, m_g.SpotDestination);
    } else if (name == QLatin1String("pueQSLReceived")) {
        markEqslReceived();
    } else if (name == QLatin1String("pueQSLSend")) {
        SubmitCurrentToEQSL();
    } else if (name == QLatin1String("puDiscardCut")) {
        const QList<qint64> held = m_contacts.held();
        if (held.isEmpty())
            return;
        if (message(QStringLiteral("Discard %1 cut QSO's that were not pasted?").arg(held.size()),
                    QMessageBox::Question,
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        const TransferResult r = m_contacts.discard(held);
        if (!r.ok())
            message(QStringLiteral("The cut QSO's were not discarded.\n\n") + r.error,
                    QMessageBox::Warning);
    }
}

void LogGrid::qslItemChosen(QslItem item, QAction *action)
{
    const bool set = !action->isChecked();
    action->setChecked(set);
    const qint64 id = currentId();
    if (id >= 0) {
        QString error;
        if (WriteContactColumns(m_g.Log.path(), id, QslItemWrite(item, set, QDate::currentDate()),
                                &error))
            m_g.Log.tellLogbookChanged();
        else if (!error.isEmpty())
            message(QStringLiteral("The QSL status was not stored.\n\n") + error,
                    QMessageBox::Warning);
    }
    reloadKeeping(id);
}

void LogGrid::markEqslReceived()
{
    const qint64 id = currentId();
    if (id >= 0)
        WriteContactColumns(m_g.Log.path(), id,
                            {{QStringLiteral("qsl_received_via"), QStringLiteral("eQSL")}});
    reloadKeeping(id);
}

void LogGrid::EndShowSelected()
{
    m_menus->item(QStringLiteral("puShowSelected"))->setChecked(false);
    m_g.ShowSelectedActive = false;
    bUseSelected = false;
}

void LogGrid::showSelectedToggled()
{
    QAction *item = m_menus->item(QStringLiteral("puShowSelected"));
    // The mark as it stood when the item was chosen.
    const bool wasOn = bUseSelected;
    if (wasOn) {
        m_g.ShowSelectedActive = false;
        bUseSelected = false;
    } else {
        if (selectedCount() < 1) {
            item->setChecked(false);
            return;
        }
        m_g.ShowSelectedActive = true;
        CopySelectionToLogTemp();
        bUseSelected = true;
    }
    item->setChecked(bUseSelected);
    QString call = m_w.filterCall();
    MakeQuery(m_g.Log.logName(), true, call);
    if (bUseSelected)
        m_logView.setAllContacts(false);
}

void LogGrid::withoutRowEffects(const std::function<void()> &step)
{
    const bool keep = std::exchange(bBypassUpdate, true);
    step();
    bBypassUpdate = keep;
}

void LogGrid::setMovingColumns(bool on)
{
    if (on != m_layout->moving())
        toggleMoveColumns();
}

void LogGrid::toggleMoveColumns()
{
    m_layout->toggleMoving();
    if (QAction *a = m_menus->item(QStringLiteral("puMoveColumns")))
        a->setChecked(m_layout->moving());
}

void LogGrid::SetGridColumnWidths()
{
    // 200 twips of margin at the screen's resolution.
    m_layout->setColumnWidths(m_w.measureFont(), m_w.twipsToPixels(200));
}

void LogGrid::toggleSatelliteMode()
{
    emit satelliteModeToggled();
}

void LogGrid::tune()
{
    radio::RigDesk desk(m_g);
    const int row = currentRow();
    if (row < 0)
        return;
    const QVariant rx = m_model->value(row, QStringLiteral("rx_frequency"));
    bool ok = false;
    const qint32 f = rx.toString().remove(QLatin1Char('.')).toInt(&ok);
    if (rx.isNull() || !ok || f <= 0)
        return;
    desk.tune(f);
    const QVariant tx = m_model->value(row, QStringLiteral("tx_frequency"));
    const qint32 t = tx.toString().remove(QLatin1Char('.')).toInt(&ok);
    if (!tx.isNull() && ok && t > 0 && t != f)
        desk.tuneSplit(t);
    else
        desk.endSplit();
}

void LogGrid::Execute(int id)
{
    const SettingsPage page = SettingsPageOf(id);
    if (!page.window.isEmpty()) {
        openWindow(page.window, page.page);
        return updateCommands();
    }
    switch (id) {
    case 1020: {
        emit nextStationAsked();
        emit timingResetAsked();
        ReturnToAllContacts();
        break;
    }
    case 1021:
        if (QWidget *w = m_w.entryBox(QStringLiteral("Calltext")))
            w->setFocus();
        emit logContactAsked();
        break;
    case 1022:
        emit lookupAsked();
        break;
    case 1023:
        if (QSLNowMode == 1)
            bEQSLAnswerBox = true;
        PrintOrSubmitCurrent();
        break;
    case 1024:
        ToggleAllLogs();
        CallTree();
        break;
    case 1025: {
        const bool keep = bBypassUpdate;
        bBypassUpdate = !m_logView.allContacts();
        LogAllContacts();
        bBypassUpdate = keep;
        break;
    }
    case 1026:
        DoFindQSO();
        break;
    case 1027:
    case 1033:
        if (m_model->rowCount() > 0)
            EditCurrentContact();
        break;
    case 1028:
        m_g.LogFromRadio = !m_g.LogFromRadio;
        break;
    case 1029:
        if (startBoxBlack()) {
            m_g.focus().setContactInProgress(true);
            emit timingStartAsked();
        } else if (m_g.LogFromRadio) {
            m_g.focus().setContactInProgress(false);
            emit timingResetAsked();
            SetFocusCallSign(m_g, boxText(QStringLiteral("Calltext")));
        }
        break;
    case 1030:
        m_g.UseLocalTime = !m_g.UseLocalTime;
        m_model->setDisplay(
            {m_g.FrequencyFormat, m_g.DateFormat, m_g.UseLocalTime, m_g.UtcOffsetHours});
        break;
    case 1031:
        bEQSLAnswerBox = true;
        QSLNowMode = 1;
        PrintOrSubmitCurrent();
        break;
    case 1032:
        QSLNowMode = 2;
        PrintOrSubmitCurrent();
        break;
    case 1034:
        OpenLogStyleEditor();
        break;
    case 1035:
        openWindow(QStringLiteral("LogbookEditor"));
        break;
    case 1037:
        openWindow(QStringLiteral("LogStyleEditor"));
        break;
    case 1038:
        m_w.setSidePaneOpen(!m_w.sidePaneOpen());
        break;
    case 1039:
        emit logContactAsked();
        SetFocusCallSign(m_g, boxText(QStringLiteral("Calltext")));
        break;
    case 1040:
        QSLNowMode = 3;
        PrintOrSubmitCurrent();
        break;
    case 1041:
        m_s.sendSpot(false, 0, m_g.SpotDestination);
        break;
    case 1062:
    case 1063:
        openWindow(id == 1062 ? QStringLiteral("OpenLog") : QStringLiteral("NewLog"));
        m_history->changed();
        CallTree();
        if (id == 1063)
            emit timingResetAsked();
        break;
    case 1064:
        QSLNowMode = 0;
        PrintOrSubmitCurrent();
        break;
    default:
        break;
    }
    updateCommands();
}

void LogGrid::updateCommands()
{
    CommandState state;
    state.qslNowMode = QSLNowMode;
    state.allLogs = m_g.Log.allLogsView();
    state.allContacts = m_logView.allContacts();
    state.fromRadio = m_g.LogFromRadio;
    state.inProgress = m_g.focus().contactInProgress();
    state.eqslReady = eqslPasswordSet(true) && m_model->rowCount() > 0;
    state.dymoReady = m_g.labelPrinters().dymoReady();
    state.brotherReady = m_labels->brotherReady();
    state.sidePaneShows = m_w.sidePaneShows();
    m_menus->showCommandState(state);
}

// --- Commands ---------------------------------------------------------------

bool LogGrid::ShowCallContacts()
{
    const QString text = boxText(QStringLiteral("Calltext"));
    if (text != QLatin1String("NEW")) {
        m_w.setFilterCall(text.toUpper());
        m_w.setBoxText(QStringLiteral("Calltext"), m_w.filterCall());
        QString call = text.toUpper().trimmed();
        MakeQuery(m_g.Log.logName(), true, call);
    }
    return false;
}

void LogGrid::ShowNextStation()
{
    if (m_logView.allContacts()) {
        const int count = m_model->rowCount();
        if (count > 0)
            setCurrentRow(
                SortOrderText(m_sort.order()).contains(QLatin1String("DESC")) ? 0 : count - 1);
        // With the Worked Before window open its view stays as it is.
        if (m_g.focus().workedBeforeOpen())
            return;
    }
    QString call = boxText(QStringLiteral("Calltext")).trimmed().toUpper();
    MakeQuery(m_g.Log.logName(), true, call);
}

bool LogGrid::CopySelectionToLogTemp()
{
    if (!m_g.ShowSelectedActive || !m_logView.windowOpen())
        return false;
    if (!RecreateLogTemp(m_g.Log.path()))
        trace(QStringLiteral("AL copy to LogTemp: LogTemp not made anew"));
    const QList<qint64> ids = selectedIds();
    DbConnection c(m_g.Log.path());
    if (!c.isOpen())
        return true;
    QSqlDatabase db = c.db();
    QStringList cols;
    QSqlQuery info(db);
    if (info.exec(QStringLiteral("SELECT name FROM pragma_table_info('LogTemp')")))
        while (info.next())
            cols << QuoteIdentifier(info.value(0).toString());
    const QString list = cols.join(QStringLiteral(", "));
    db.transaction();
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("INSERT INTO LogTemp (%1) SELECT %1 FROM MainLog WHERE id = ?").arg(list));
    for (const qint64 id : ids) {
        q.addBindValue(id);
        q.exec();
    }
    db.commit();
    return true;
}

void LogGrid::DoFindQSO()
{
    m_w.setBoxText(QStringLiteral("Calltext"),
                   boxText(QStringLiteral("Calltext")).trimmed().toUpper());
    if (m_model->hasQuery() && m_logView.allContacts()) {
        if (!openWindow(QStringLiteral("FindQSO")))
            return;
        if (selectedCount() == 0)
            return;
        bUseSelected = true;
        m_logView.setAllContacts(false);
        updateCommands();
    } else {
        message(QStringLiteral("Please select All Contacts before searching."), QMessageBox::NoIcon,
                QMessageBox::Ok);
    }
}

void LogGrid::LogAllContacts()
{
    BusyCursor busy;
    m_w.setFilterCall(boxText(QStringLiteral("Calltext")).trimmed().toUpper());
    QString call = m_w.filterCall();
    if (m_logView.allContacts()) {
        m_logView.setAllContacts(false);
        if (call != QLatin1String("NEW"))
            SetFocusCallSign(m_g, call);
        m_w.AcceptCallEntry();
        MakeQuery(m_g.Log.logName(), false, call);
        speak(QStringLiteral("Log now shows contacts with ") + boxText(QStringLiteral("Calltext")),
              true);
    } else {
        EndShowSelected();
        m_logView.setAllContacts(true);
        if (call != QLatin1String("NEW"))
            SetFocusCallSign(m_g, call);
        m_w.AcceptCallEntry();
        MakeQuery(m_g.Log.logName(), false, call);
        speak(QStringLiteral("Log now shows all contacts."), true);
    }
    updateCommands();
}

void LogGrid::ReturnToAllContacts()
{
    if (m_g.focus().workedBeforeOpen() || !bLookupShowedAll)
        return;
    m_logView.setAllContacts(true);
    QString call = boxText(QStringLiteral("Calltext")).trimmed().toUpper();
    MakeQuery(m_g.Log.logName(), true, call);
}

void LogGrid::ShowCurrentLog()
{
    BusyCursor busy;
    QString call = boxText(QStringLiteral("Calltext")).trimmed();
    const bool noCall = IsNoCall(call);
    // No call to show the contacts of: this query shows the log's contacts,
    // not none; the operator's All Contacts choice stays as it was.
    const bool allContacts = m_logView.allContacts();
    if (noCall)
        m_logView.setAllContacts(true);
    MakeQuery(m_g.Log.logName(), false, call);
    if (noCall)
        m_logView.setAllContacts(allContacts);
    updateCommands();
}

void LogGrid::ToggleAllLogs()
{
    BusyCursor busy;
    m_g.Log.setAllLogsView(!m_g.Log.allLogsView());
    QString call = m_w.filterCall();
    MakeQuery(m_g.Log.logName(), false, call);
    m_history->changed();
    updateCommands();
}

void LogGrid::EditCurrentContact()
{
    if (!m_model->hasQuery())
        return;
    openWindow(QStringLiteral("QSOEdit"));
    m_model->refresh();
    ShowRecordCount();
    // The edit may have added a mode to the mode table.
    m_w.FillModeList();
    m_w.ClearEditBoxes();
    m_w.setBoxText(QStringLiteral("Calltext"), QString());
    m_w.CopyPreviousContact(CarryFrom::CurrentRow);
}

void LogGrid::PrintOrSubmitCurrent()
{
    switch (QSLNowMode) {
    case 0:
        if (m_model->rowCount() > 0)
            openWindow(QStringLiteral("QSLDesigner"), QString::number(currentId()));
        break;
    case 1:
        SubmitCurrentToEQSL();
        break;
    case 2:
    case 3:
        if (selectedCount() == 0) {
            message(QStringLiteral("Please select a QSO to print."), QMessageBox::NoIcon,
                    QMessageBox::Ok);
            break;
        }
        if (QSLNowMode == 2)
            PrintDymoLabel();
        else
            PrintBrotherLabel();
        break;
    default:
        break;
    }
}

void LogGrid::SubmitCurrentToEQSL()
{
    // The contact is taken by its id now: a later move of the grid does not
    // change which contact the answer marks.
    const qint64 id = currentId();
    const QList<ContactValues> rows =
        id >= 0 ? ReadContacts(m_g.Log.path(), {id}) : QList<ContactValues>{};
    if (rows.isEmpty()) {
        message(QStringLiteral("Record not found, data not submitted."), QMessageBox::Warning,
                QMessageBox::Ok);
        return;
    }
    reloadKeeping(id);
    const bool asked = bEQSLAnswerBox;
    bEQSLAnswerBox = false;
    Q_UNUSED(asked)
    emit eqslUploadAsked(id);
}

void LogGrid::OpenLogStyleEditor()
{
    openWindow(QStringLiteral("LogStyleEditor"));
    // The editor may have added, renamed or removed styles.
    fillStyleChooser();
    m_history->applyHotTracking();
}

void LogGrid::SaveLogStyleAs()
{
    const QString before = m_g.Log.style();
    if (!openWindow(QStringLiteral("SaveLogStyleAs")))
        return;
    // The dialog leaves the saved name in the chooser; after Cancel the
    // chooser still shows the style in effect.
    const QString style = m_menus->styles()->currentText();
    if (style.isEmpty()) {
        m_g.Log.setStyle(before);
        return;
    }
    // A layout saved under a new name takes the look it was saved from.
    if (!LogStyleRow(m_g.Log.path(), style) && !before.isEmpty() &&
        !CopyLogStyle(m_g.Log.path(), before, style))
        trace(QStringLiteral("AL style copy failed: ") + style);
    m_g.Log.setStyle(style);
    emit styleSavedAs();
    applyStyleLook();
}

// --- Copy, cut, paste and delete ------------------------------------------------

void LogGrid::DoCopy()
{
    if (gridHasFocus() && selectedCount() > 0) {
        BusyCursor busy;
        m_contacts.copy(selectedIds());
        if (m_g.Devel)
            message(m_contacts.clipboard(), QMessageBox::NoIcon, QMessageBox::Ok);
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        QApplication::clipboard()->setText(e->selectedText());
}

void LogGrid::DoCut()
{
    if (gridHasFocus()) {
        if (selectedCount() == 0)
            return; // nothing chosen: nothing moves
        BusyCursor busy;
        const TransferResult r = m_contacts.cut(selectedIds());
        if (!r.ok()) {
            message(QStringLiteral("The QSO's were not cut.\n\n") + r.error, QMessageBox::Warning);
            return;
        }
        requery();
        ShowRecordCount();
        m_s.refreshLatestContacts();
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        if (!e->hasSelectedText())
            return;
        QApplication::clipboard()->setText(e->selectedText());
        e->del();
    }
}

void LogGrid::DoPaste()
{
    if (gridHasFocus()) {
        BusyCursor busy;
        const TransferResult r = m_contacts.paste(m_g.Log.logName());
        if (!r.ok())
            message(QStringLiteral("The QSO's were not pasted.\n\n") + r.error,
                    QMessageBox::Warning);
        const qint64 id = currentId();
        reloadKeeping(id);
        ShowRecordCount();
        m_s.refreshLatestContacts();
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        e->insert(QApplication::clipboard()->text());
}

void LogGrid::DeleteSelectedContacts()
{
    const int n = selectedCount();
    if (gridHasFocus() && n > 0 &&
        message(QStringLiteral("Delete %1 selected records?").arg(n), QMessageBox::Question,
                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
        m_view->setFocus();
        BusyCursor busy;
        const QList<qint64> ids = selectedIds();
        QStringList calls;
        for (const qint64 id : ids)
            calls << m_model->value(m_model->rowOfId(id), QStringLiteral("call")).toString();
        const int row = currentRow();
        const qint64 above = row > 0 ? m_model->idAt(row - 1) : -1;
        const TransferResult r = m_contacts.remove(ids);
        if (!r.ok())
            message(QStringLiteral("The QSO's were not deleted.\n\n") + r.error,
                    QMessageBox::Warning);
        else
            m_g.Log.markChanged();
        if (row >= 0) {
            requery();
            if (above >= 0 && !ids.contains(above))
                setCurrentRow(m_model->rowOfId(above));
        }
        ShowRecordCount();
        // After the landing: its row change must not refill the entry.
        if (r.ok())
            emit contactsDeleted(calls);
    }
    m_s.refreshLatestContacts();
    m_history->changed();
    CallTree();
}

void LogGrid::DoTBDSelectAll()
{
    if (!gridHasFocus()) {
        QWidget *w = QApplication::focusWidget();
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            QWidget *box = qobject_cast<QWidget *>(e->parent());
            const QString name =
                (box && !m_w.entryBox(e->objectName()) ? box->objectName() : e->objectName());
            if (!name.toLower().contains(QLatin1String("modetext")))
                e->setSelection(0, 100);
        }
        return;
    }
    DoTBDSelectAllFind();
}

void LogGrid::DoTBDSelectAllFind()
{
    if (m_model->rowCount() < 1)
        return;
    const int row = currentRow();
    m_view->selectionModel()->select(
        QItemSelection(m_model->index(0, 0),
                       m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (row >= 0)
        m_view->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                  QItemSelectionModel::NoUpdate);
}

// --- E-mail and labels ----------------------------------------------------------

void LogGrid::EmailQSOList()
{
    // One list at a time: the window takes input while a mail goes out.
    if (m_mailer->busy())
        return;
    if (selectedCount() == 0) {
        message(QStringLiteral("No contacts have been selected."), QMessageBox::NoIcon,
                QMessageBox::Ok);
        return;
    }
    QStringList lines;
    for (const ContactValues &row : ReadContacts(m_g.Log.path(), selectedIds()))
        lines << QsoListLine(row, m_g.FrequencyFormat);
    m_mailer->send(lines);
}

void LogGrid::PrintDymoLabel()
{
    m_labels->printDymo(selectedCount() == 0 ? QList<qint64>{} : selectedIds());
}

void LogGrid::PrintBrotherLabel()
{
    m_labels->printBrother(selectedCount() == 0 ? QList<qint64>{} : selectedIds());
}

// --- Drag ---------------------------------------------------------------------

LogGridView::LogGridView(const LogGrid &grid, QWidget *parent) : QTableView(parent), m_grid(grid) {}

QMimeData *LogGridView::dragData() const
{
    const std::optional<DraggedRow> row = m_grid.currentDraggedRow();
    return row ? GridRowMimeData(*row) : nullptr;
}

void LogGridView::mousePressEvent(QMouseEvent *event)
{
    if (indexAt(event->position().toPoint()).isValid())
        emit rowPressed();
    QTableView::mousePressEvent(event);
}

void LogGridView::startDrag(Qt::DropActions)
{
    QMimeData *mime = dragData();
    if (!mime)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

// --- History and speech -----------------------------------------------------

void LogGrid::CallTree()
{
    m_history->fill();
}

void LogGrid::SpeakGridRow()
{
    if (!m_g.SpeechAvailable || !m_g.SpeakControl.contains(QLatin1String("|al|")))
        return;
    QList<SpokenCell> cells;
    const int row = currentRow();
    const QHeaderView *h = m_view->horizontalHeader();
    const QVariantMap values = m_model->rowValues(row);
    const GridDisplay display{m_g.FrequencyFormat, m_g.DateFormat, m_g.UseLocalTime,
                              m_g.UtcOffsetHours};
    for (int c = 0; c < m_model->columnCount(); ++c)
        cells.append({m_model->columns().at(c).caption, h->visualIndex(c),
                      GridCellText(m_model->columns().at(c), values, display)});
    // Inside the main window the log window is its active child, not the frame.
    const bool logActive = ActiveFormCaption().contains(QLatin1String("Log: "));
    m_s.speak(GridRowSpeech(cells, m_model->rowCount() > 0), logActive);
}

} // namespace velorin
