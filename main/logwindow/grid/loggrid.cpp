#include "main/logwindow/grid/loggrid.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/canvas/canvasattributes.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/mailclient.h"
#include "main/core/namedlayouts.h"
#include "main/core/settingsstore.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/sendemail.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/calltree.h"
#include "main/logwindow/grid/contactreports.h"
#include "main/logwindow/grid/contacttransfer.h"
#include "main/logwindow/grid/dupecriteria.h"
#include "main/logwindow/grid/gridspeech.h"
#include "main/logwindow/grid/labelprinting.h"
#include "main/logwindow/grid/labelqueue.h"
#include "main/logwindow/grid/logcommands.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/grid/qslmarks.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/logwindowservices.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QFileInfo>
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
#include <QTreeWidget>
#include <algorithm>

namespace velorin {

namespace {

// The sort class of a column by its caption.
SortKey::Kind KindOf(const QString &caption)
{
    static const QStringList numeric{"ITU Zone",    "CQ Zone",     "DXCC Num",
                                     "Frequency R", "Frequency T", "Band"};
    if (numeric.contains(caption))
        return SortKey::Kind::Numeric;
    if (caption == QLatin1String("Photo"))
        return SortKey::Kind::Length;
    return SortKey::Kind::Plain;
}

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
    : QObject(&window.portWidget()), m_w(window), m_g(g), m_s(services)
{
    m_model = new LogGridModel(this, this);
    m_model->setDisplay({g.FrequencyFormat, g.DateFormat, g.UseLocalTime, g.UtcOffsetHours});
    m_view = new LogGridView(*this, &window.portWidget());
    m_view->setObjectName(QStringLiteral("TDBGrid1"));
    m_view->setModel(m_model);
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
            [this] { bPositionChange = true; });
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { RowsRightClick(m_view->viewport()->mapToGlobal(p)); });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { DblClick(); });
    // The row change a click causes must know it came from a click: the
    // view moves the current row before it emits pressed().
    connect(m_view, &LogGridView::rowPressed, this, [this] { bGridClicked = true; });
    connect(m_view, &QAbstractItemView::pressed, this, [this] { highlight(false); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RowColChange(); });

    m_tree = new QTreeWidget(&window.portWidget());
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (bHoldList || !item)
            return;
        m_w.setBoxText(QStringLiteral("Calltext"), item->text(0));
    });

    m_columns = logbookColumns();
    m_order = ParseSortOrder(m_g.LogComplexOrder, m_columns);
    if (!m_g.LogComplexOrder.trimmed().isEmpty() && m_order.isEmpty())
        trace(QStringLiteral("AL sort: stored order ignored"));
    if (m_g.Settings)
        QSLNowMode =
            m_g.Settings->get(QStringLiteral("Settings"), QStringLiteral("ALQSLNow"), 0).toInt();
    buildBars();
    buildPopup();
    // The grid shows the current log once the window is up.
    QTimer::singleShot(0, this, [this] {
        if (!m_model->hasQuery())
            requery();
    });
    m_g.LogWindowOpen = true;
    // The label queues are asked for once, aside: the print server may be
    // slow or far away. The label commands stay off until it answers.
    const auto answer = [this](const QList<PrintQueue> &queues) {
        m_dymoQueue = ChooseLabelQueue(queues, LabelMaker::Dymo);
        m_brotherQueue = ChooseLabelQueue(queues, LabelMaker::Brother);
        if (!m_g.DymoReady)
            m_g.DymoReady = !m_dymoQueue.isEmpty();
        m_queuesKnown = true;
        updateCommands();
    };
    m_s.askPrintQueues(this, answer);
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
    m_g.LogWindowOpen = false;
    if (m_g.Settings) {
        m_g.Settings->save(QStringLiteral("Settings"), QStringLiteral("ALQSLNow"), QSLNowMode);
        m_g.Settings->save(QStringLiteral("Settings"), QStringLiteral("LogComplexOrder"),
                           m_g.LogComplexOrder);
    }
}

QStringList LogGrid::logbookColumns() const
{
    QStringList out;
    ForEachRow(m_g.LogbookPath, QStringLiteral("SELECT name FROM pragma_table_info('MainLog')"), {},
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
    m_g.LogComplexOrder = SortOrderText(m_order);
    if (m_g.Settings)
        m_g.Settings->save(QStringLiteral("Settings"), QStringLiteral("LogComplexOrder"),
                           m_g.LogComplexOrder);
}

void LogGrid::HeadClick(int column)
{
    if (bMoveColumns || !m_model->hasQuery() || column < 0 || column >= m_model->columns().size())
        return;
    const GridColumn &c = m_model->columns().at(column);
    const SortKey::Kind kind = KindOf(c.caption);
    QString field = c.field;
    const bool start = c.caption == QLatin1String("Time") || c.caption == QLatin1String("Date");
    const bool end =
        c.caption == QLatin1String("Time End") || c.caption == QLatin1String("Date End");
    if (start)
        field = QStringLiteral("time_start");
    else if (end)
        field = QStringLiteral("time_end");
    else if (kind == SortKey::Kind::Length)
        field = QStringLiteral("image");
    field = KnownColumn(field, m_columns);
    if (field.isEmpty())
        return;
    const SortKey plainKey{field, start || end ? SortKey::Kind::Plain : kind};
    const auto toggle = [this] {
        const SortKey::Dir d = bSortDescNext ? SortKey::Dir::Desc : SortKey::Dir::Asc;
        bSortDescNext = !bSortDescNext;
        return d;
    };
    const bool sameField = m_sortFields.size() == 1 && m_sortFields.first().column == field;
    SortOrder shown; // what the grid sorts by now
    if (!bCompositeSort || m_order.isEmpty()) {
        SortKey k = plainKey;
        if (start)
            k.dir = toggle();
        else if (sameField)
            k.dir = toggle();
        else if (!end && kind != SortKey::Kind::Length)
            bSortDescNext = true;
        m_sortFields = {k};
        shown = {k};
        // A Photo sort is shown but not kept.
        if (kind != SortKey::Kind::Length || start || end)
            m_order = shown;
    } else {
        SortKey k = plainKey;
        m_sortFields << k;
        shown = m_order;
        if (kind == SortKey::Kind::Length && !start && !end) {
            shown << k;
        } else {
            const bool seen = std::any_of(m_order.cbegin(), m_order.cend(),
                                          [&](const SortKey &o) { return o.column == k.column; });
            if (!seen)
                m_order << k;
            shown = m_order;
        }
    }
    bCompositeSort = false;
    m_view->setCursor(Qt::ArrowCursor);
    storeOrder();
    // Same rows, new order; the same contact stays current and the columns
    // scrolled to stay in view.
    const qint64 id = currentId();
    const int across = m_view->horizontalScrollBar()->value();
    bBypassUpdate = true;
    BuiltQuery q = m_model->query();
    q.order = shown;
    m_positioning = true;
    m_model->setQuery(m_g.LogbookPath, q);
    setCurrentRow(m_model->rowOfId(id));
    m_view->horizontalScrollBar()->setValue(across);
    m_positioning = false;
    bBypassUpdate = false;
    m_g.LogGridOrder = SortOrderText(shown).remove(QStringLiteral("mainlog."));
}

void LogGrid::HeaderRightClick()
{
    if (bMoveColumns) {
        message(QStringLiteral("Right-click over grid to leave Move Column mode."),
                QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    message(QStringLiteral("Click Header to add column to composite sort."),
            QMessageBox::Information, QMessageBox::Ok);
    m_view->setCursor(Qt::WhatsThisCursor);
    bCompositeSort = true;
}

void LogGrid::RowsRightClick(const QPoint &globalPos)
{
    if (QAction *hide = popupItem(QStringLiteral("puLogHide")))
        hide->setEnabled(!m_view->selectionModel()->selectedColumns().isEmpty());
    m_popup->popup(globalPos);
}

// --- Events of the grid ----------------------------------------------------

bool LogGrid::rowChangeIgnored() const
{
    // A spot's call waits for the window's clock to take it over.
    return m_positioning || bBypassUpdate || m_g.LeaveQSOData == 2 ||
           (m_g.LogFromRadio && !startBoxBlack()) || m_g.NewFocusPending;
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
        m_g.LogGridRowChanged = true;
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
    if (WriteContactColumns(m_g.LogbookPath, id,
                            {{QStringLiteral("time_end"), MainLogDateTimeText(MinuteNow())}},
                            &error))
        m_g.LogChanged = true;
    else if (!error.isEmpty())
        message(QStringLiteral("The end time was not stored.\n\n") + error, QMessageBox::Warning);
    reloadKeeping(id);
}

bool LogGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::KeyPress && keyDown(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::KeyRelease && keyUp(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool LogGrid::keyDown(QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Delete:
        DeleteSelectedContacts();
        return true;
    case Qt::Key_Home:
        if (mods != Qt::ShiftModifier)
            return false;
        setCurrentRow(0);
        return true;
    case Qt::Key_End:
        if (mods != Qt::ShiftModifier)
            return false;
        setCurrentRow(m_model->rowCount() - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::ShiftModifier)
            EndTimeStamp();
        return false;
    default:
        break;
    }
    // Ctrl shortcuts act when the key goes down; the window's own take the release.
    if (mods == Qt::ControlModifier) {
        switch (key->key()) {
        case Qt::Key_F:
            DoFindQSO();
            return true;
        case Qt::Key_A:
            DoTBDSelectAll();
            return true;
        case Qt::Key_X:
            DoCut();
            return true;
        case Qt::Key_C:
            DoCopy();
            return true;
        case Qt::Key_V:
            DoPaste();
            return true;
        default:
            break;
        }
    }
    return false;
}

bool LogGrid::keyUp(QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::AltModifier)
        return false;
    const bool rows = m_model->rowCount() > 0;
    const auto focus = [this](const char *box) {
        if (QWidget *w = m_w.entryBox(QLatin1String(box)))
            w->setFocus(Qt::ShortcutFocusReason);
    };
    switch (key->key()) {
    case Qt::Key_N:
        emit nextStationAsked();
        emit timingResetAsked();
        return true;
    case Qt::Key_U:
        m_w.setBoxText(QStringLiteral("Calltext"), boxText(QStringLiteral("Calltext")).toUpper());
        emit logLookupAsked();
        focus("Calltext");
        return true;
    case Qt::Key_Q:
        if (rows)
            PrintOrSubmitCurrent();
        return true;
    case Qt::Key_G:
        ToggleAllLogs();
        return true;
    case Qt::Key_O:
        LogAllContacts();
        return true;
    case Qt::Key_D:
        if (rows)
            EditCurrentContact();
        return true;
    case Qt::Key_S:
        OpenLogStyleEditor();
        return true;
    case Qt::Key_I:
        DoFindQSO();
        return true;
    case Qt::Key_B:
        focus("Bandtext");
        return true;
    case Qt::Key_C:
        focus("Calltext");
        return true;
    case Qt::Key_M:
        focus("His_Nametext");
        return true;
    default:
        return false;
    }
}

// --- Menus and bars ----------------------------------------------------------

QAction *LogGrid::command(int id) const
{
    return m_commands.value(id);
}

QAction *LogGrid::popupItem(const QString &name) const
{
    return m_items.value(name);
}

void LogGrid::buildBars()
{
    m_bar = new QToolBar(&m_w.portWidget());
    m_bar->setObjectName(QStringLiteral("CommandBars1"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The bar's overflow (>>) holds buttons the keyboard reaches.
    LetReturnPressButtons(m_bar);
    QMenu *options = nullptr;
    for (const LogCommand &c : LogCommands()) {
        auto *a = new QAction(c.caption, m_bar);
        a->setObjectName(c.name);
        a->setData(c.id);
        a->setCheckable(c.checkable);
        connect(a, &QAction::triggered, this, [this, id = c.id] { Execute(id); });
        m_commands.insert(c.id, a);
        if (c.id >= 1043) {
            if (!options) {
                options = new QMenu(QStringLiteral("&Options"), m_bar);
                options->setObjectName(QStringLiteral("LogOptionsMenu"));
                m_bar->addAction(options->menuAction());
            }
            options->addAction(a);
        } else {
            m_bar->addAction(a);
        }
    }
    m_styles = new QComboBox(m_bar);
    m_styles->setObjectName(QStringLiteral("Combo1"));
    m_styles->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_bar->addWidget(m_styles);
    fillStyleChooser();
}

void LogGrid::fillStyleChooser()
{
    const QSignalBlocker quiet(m_styles);
    m_styles->clear();
    // The layouts in their stored order, then styles that have no layout yet.
    QStringList names = m_w.layoutStore().names();
    for (const QString &n : LogStyleNames(m_g.LogbookPath, m_g.CurrentLogStyle))
        if (!names.contains(n, Qt::CaseInsensitive))
            names << n;
    m_styles->addItems(names);
    m_styles->setCurrentIndex(m_styles->findText(m_g.CurrentLogStyle, Qt::MatchFixedString));
}

void LogGrid::applyStyleLook()
{
    const StyleGridColours colours = LogStyleGridColours(m_g.LogbookPath, m_g.CurrentLogStyle);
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

void LogGrid::buildPopup()
{
    m_popup = new QMenu(m_view);
    m_popup->setObjectName(QStringLiteral("puLogGridPopup"));
    m_qslMenu = new QMenu(QStringLiteral("&QSL Status"), m_popup);
    m_qslMenu->setObjectName(QStringLiteral("puQSLStatus"));
    for (const PopupItem &p : LogGridPopupItems()) {
        QAction *a = nullptr;
        if (p.name == QLatin1String("mnuQSLStatus")) {
            a = m_qslMenu->menuAction();
            m_popup->addAction(a);
        } else {
            a = m_popup->addAction(p.caption);
            a->setCheckable(p.checkable);
            connect(a, &QAction::triggered, this, [this, name = p.name] { popupChosen(name); });
        }
        a->setObjectName(p.name);
        m_items.insert(p.name, a);
    }
    for (const PopupItem &p : QslStatusItems()) {
        QAction *a = m_qslMenu->addAction(p.caption);
        a->setObjectName(p.name);
        a->setCheckable(p.checkable);
        // The command reads the mark as it was before the choice.
        connect(a, &QAction::triggered, this, [this, a, name = p.name] {
            a->setChecked(!a->isChecked());
            popupChosen(name);
        });
        m_items.insert(p.name, a);
    }
    // Discarding cut contacts that wait for their paste is the operator's decision.
    QAction *discard = m_popup->addAction(QStringLiteral("Discard &Cut QSO's"));
    discard->setObjectName(QStringLiteral("puDiscardCut"));
    m_items.insert(discard->objectName(), discard);
    connect(discard, &QAction::triggered, this,
            [this] { popupChosen(QStringLiteral("puDiscardCut")); });
    connect(m_popup, &QMenu::aboutToShow, this, &LogGrid::refreshPopup);
    connect(m_qslMenu, &QMenu::aboutToShow, this, &LogGrid::refreshPopup);
}

void LogGrid::refreshPopup()
{
    const bool hasQuery = m_model->hasQuery();
    const bool rows = m_model->rowCount() > 0;
    const QStringList qslItems{"tbLogSent", "puQSLPY", "puQSLSentPOnly", "puQSLSentOnly",
                               "puQSLReceivedOnly"};
    const auto item = [this](const QString &n) { return m_items.value(n); };
    if (!hasQuery) {
        for (const QString &n : qslItems)
            item(n)->setEnabled(false);
        for (const char *n : {"pueQSLReceived", "puDeleteQSO", "tbLogEditQSO"})
            item(QLatin1String(n))->setEnabled(false);
        return;
    }
    item(QStringLiteral("tbOutside"))->setChecked(m_g.MoveOutside.contains(QLatin1String("|23|")));
    item(QStringLiteral("puUseLocalTime"))->setChecked(m_g.UseLocalTime);
    item(QStringLiteral("puSatelliteMode"))->setChecked(m_w.satelliteMode());
    QAction *showSel = item(QStringLiteral("puShowSelected"));
    showSel->setChecked(bUseSelected);
    showSel->setEnabled(selectedCount() >= 1 || showSel->isChecked());
    item(QStringLiteral("puDeleteQSO"))->setEnabled(selectedCount() > 0 && gridHasFocus());
    item(QStringLiteral("tbLogEditQSO"))->setEnabled(rows);
    item(QStringLiteral("puLogTune"))->setEnabled(rows);
    item(QStringLiteral("puDiscardCut"))->setEnabled(!HeldContactIds(m_g.LogbookPath).isEmpty());
    // The QSL marks of the current contact.
    for (const QString &n : qslItems) {
        item(n)->setEnabled(rows);
        item(n)->setChecked(false);
    }
    if (rows) {
        const int row = currentRow();
        const QslChecks c =
            QslChecksFor(m_model->value(row, QStringLiteral("qsl_sent")).toString(),
                         m_model->value(row, QStringLiteral("qsl_received")).toString());
        item(QStringLiteral("tbLogSent"))->setChecked(c.yy);
        item(QStringLiteral("puQSLPY"))->setChecked(c.py);
        item(QStringLiteral("puQSLSentPOnly"))->setChecked(c.sentP);
        item(QStringLiteral("puQSLSentOnly"))->setChecked(c.sentY);
        item(QStringLiteral("puQSLReceivedOnly"))->setChecked(c.received);
    }
    item(QStringLiteral("pueQSLReceived"))->setEnabled(rows);
    item(QStringLiteral("pueQSLSend"))->setEnabled(eqslPasswordSet(false) && rows);
}

bool LogGrid::eqslPasswordSet(bool userNeeded)
{
    // Opened once per change of the held account, not at every refresh.
    if (m_eqslSeen != m_g.EQSLParms || !m_eqslKnown) {
        m_eqslSeen = m_g.EQSLParms;
        m_eqslKnown = true;
        const QString eqsl = OpenSecret(m_g, QStringLiteral("EQSLParms"), m_g.EQSLParms);
        const qsizetype bar = eqsl.indexOf(QLatin1Char('|'));
        m_eqslHasUser = bar >= 0;
        m_eqslHasPassword = bar >= 0 ? !eqsl.mid(bar + 1).isEmpty() : !eqsl.isEmpty();
    }
    return m_eqslHasPassword && (m_eqslHasUser || !userNeeded);
}

void LogGrid::popupChosen(const QString &name)
{
    static const QHash<QString, QslItem> qsl{{"tbLogSent", QslItem::SentReceivedYY},
                                             {"puQSLPY", QslItem::SentReceivedPY},
                                             {"puQSLSentPOnly", QslItem::SentP},
                                             {"puQSLSentOnly", QslItem::SentY},
                                             {"puQSLReceivedOnly", QslItem::ReceivedY}};
    if (qsl.contains(name))
        return qslItemChosen(qsl.value(name), m_items.value(name));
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
        m_items.value(name)->setChecked(m_g.LogFromRadio);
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
        hideColumns();
    } else if (name == QLatin1String("puMoveColumns")) {
        toggleMoveColumns();
    } else if (name == QLatin1String("puSatelliteMode")) {
        toggleSatelliteMode();
    } else if (name == QLatin1String("puEmail")) {
        EmailQSOList();
    } else if (name == QLatin1String("puLogTune")) {
        tune();
    } else if (name == QLatin1String("puSendSpotAnnouncement")) {
        m_s.sendSpot(false, 0);
    } else if (name == QLatin1String("pueQSLReceived")) {
        markEqslReceived();
    } else if (name == QLatin1String("pueQSLSend")) {
        SubmitCurrentToEQSL();
    } else if (name == QLatin1String("puDiscardCut")) {
        const QList<qint64> held = HeldContactIds(m_g.LogbookPath);
        if (held.isEmpty())
            return;
        if (message(QStringLiteral("Discard %1 cut QSO's that were not pasted?").arg(held.size()),
                    QMessageBox::Question,
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        const TransferResult r = DeleteContacts(m_g.LogbookPath, held);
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
        if (WriteContactColumns(m_g.LogbookPath, id, QslItemWrite(item, set, QDate::currentDate()),
                                &error))
            m_g.LogbookChanged = true;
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
        WriteContactColumns(m_g.LogbookPath, id,
                            {{QStringLiteral("qsl_received_via"), QStringLiteral("eQSL")}});
    reloadKeeping(id);
}

void LogGrid::EndShowSelected()
{
    m_items.value(QStringLiteral("puShowSelected"))->setChecked(false);
    m_g.ShowSelectedActive = false;
    bUseSelected = false;
}

void LogGrid::showSelectedToggled()
{
    QAction *item = m_items.value(QStringLiteral("puShowSelected"));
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
    MakeQuery(m_g.CurrentLogName, true, call);
    if (bUseSelected)
        m_g.LogAllContacts = false;
}

void LogGrid::hideColumns()
{
    const QModelIndexList cols = m_view->selectionModel()->selectedColumns();
    for (const QModelIndex &i : cols)
        m_view->setColumnHidden(i.column(), true);
    m_view->clearSelection();
    if (!cols.isEmpty())
        bPositionChange = true;
}

void LogGrid::withoutRowEffects(const std::function<void()> &step)
{
    const bool keep = std::exchange(bBypassUpdate, true);
    step();
    bBypassUpdate = keep;
}

void LogGrid::setAwardQuery(std::optional<qint32> dxcc, qint32 qslFilter,
                            std::optional<QString> filter)
{
    bAwardQuery = true;
    iAwardQslFilter = qslFilter;
    if (dxcc)
        iAwardDxcc = *dxcc;
    if (filter)
        sAwardFilter = *filter;
}

void LogGrid::setMovingColumns(bool on)
{
    if (on != bMoveColumns)
        toggleMoveColumns();
}

void LogGrid::toggleMoveColumns()
{
    bMoveColumns = !bMoveColumns;
    if (QAction *a = m_items.value(QStringLiteral("puMoveColumns")))
        a->setChecked(bMoveColumns);
    m_view->horizontalHeader()->setSectionsMovable(bMoveColumns);
    m_view->setSelectionBehavior(bMoveColumns ? QAbstractItemView::SelectColumns
                                              : QAbstractItemView::SelectRows);
}

void LogGrid::toggleSatelliteMode()
{
    emit satelliteModeToggled();
}

void LogGrid::tune()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QVariant rx = m_model->value(row, QStringLiteral("rx_frequency"));
    bool ok = false;
    const qint32 f = rx.toString().remove(QLatin1Char('.')).toInt(&ok);
    if (rx.isNull() || !ok || f <= 0)
        return;
    m_g.Rig.lPendingFrequency = f;
    const QVariant tx = m_model->value(row, QStringLiteral("tx_frequency"));
    const qint32 t = tx.toString().remove(QLatin1Char('.')).toInt(&ok);
    if (!tx.isNull() && ok && t > 0 && t != f)
        m_g.Rig.lPendingSplit = t;
    else
        m_g.Rig.bEndSplitPending = true;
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
        bBypassUpdate = !m_g.LogAllContacts;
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
            m_g.ContactInProgress = true;
            emit timingStartAsked();
        } else if (m_g.LogFromRadio) {
            m_g.ContactInProgress = false;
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
        m_s.sendSpot(false, 0);
        break;
    case 1062:
    case 1063:
        openWindow(id == 1062 ? QStringLiteral("OpenLog") : QStringLiteral("NewLog"));
        bLogChanged = true;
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
    const auto set = [this](int id, auto apply) {
        if (QAction *a = command(id))
            apply(a);
    };
    set(1023, [this](QAction *a) {
        if (const QString c = PrintNowCaption(QSLNowMode); !c.isEmpty())
            a->setText(c);
    });
    set(1024, [this](QAction *a) { a->setChecked(m_g.AllLogsView); });
    set(1025, [this](QAction *a) { a->setChecked(m_g.LogAllContacts); });
    set(1028, [this](QAction *a) {
        a->setCheckable(true);
        a->setChecked(!m_g.LogFromRadio);
    });
    set(1029, [this](QAction *a) { a->setChecked(m_g.ContactInProgress); });
    set(1031, [this](QAction *a) {
        a->setChecked(QSLNowMode == 1);
        a->setEnabled(eqslPasswordSet(true) && m_model->rowCount() > 0);
    });
    set(1032, [this](QAction *a) {
        a->setChecked(QSLNowMode == 2);
        a->setEnabled(m_g.DymoReady);
    });
    set(1038, [this](QAction *a) { a->setChecked(m_w.sidePaneShows()); });
    set(1040, [this](QAction *a) {
        a->setChecked(QSLNowMode == 3);
        a->setEnabled(!m_brotherQueue.isEmpty());
    });
    set(1064, [this](QAction *a) { a->setChecked(QSLNowMode == 0); });
}

// --- Commands ---------------------------------------------------------------

bool LogGrid::ShowCallContacts()
{
    const QString text = boxText(QStringLiteral("Calltext"));
    if (text != QLatin1String("NEW")) {
        m_w.setFilterCall(text.toUpper());
        m_w.setBoxText(QStringLiteral("Calltext"), m_w.filterCall());
        QString call = text.toUpper().trimmed();
        MakeQuery(m_g.CurrentLogName, true, call);
    }
    return false;
}

void LogGrid::ShowNextStation()
{
    if (m_g.LogAllContacts) {
        const int count = m_model->rowCount();
        if (count > 0)
            setCurrentRow(SortOrderText(m_order).contains(QLatin1String("DESC")) ? 0 : count - 1);
        // With the Worked Before window open its view stays as it is.
        if (m_g.WorkedBeforeIsOpen)
            return;
    }
    QString call = boxText(QStringLiteral("Calltext")).trimmed().toUpper();
    MakeQuery(m_g.CurrentLogName, true, call);
}

bool LogGrid::CopySelectionToLogTemp()
{
    if (!m_g.ShowSelectedActive || !m_g.LogWindowOpen)
        return false;
    if (!RecreateLogTemp(m_g.LogbookPath))
        trace(QStringLiteral("AL copy to LogTemp: LogTemp not made anew"));
    const QList<qint64> ids = selectedIds();
    DbConnection c(m_g.LogbookPath);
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
    if (m_model->hasQuery() && m_g.LogAllContacts) {
        if (!openWindow(QStringLiteral("FindQSO")))
            return;
        if (selectedCount() == 0)
            return;
        bUseSelected = true;
        m_g.LogAllContacts = false;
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
    if (m_g.LogAllContacts) {
        m_g.LogAllContacts = false;
        if (call != QLatin1String("NEW"))
            SetFocusCallSign(m_g, call);
        m_w.AcceptCallEntry();
        MakeQuery(m_g.CurrentLogName, false, call);
        speak(QStringLiteral("Log now shows contacts with ") + boxText(QStringLiteral("Calltext")),
              true);
    } else {
        EndShowSelected();
        m_g.LogAllContacts = true;
        if (call != QLatin1String("NEW"))
            SetFocusCallSign(m_g, call);
        m_w.AcceptCallEntry();
        MakeQuery(m_g.CurrentLogName, false, call);
        speak(QStringLiteral("Log now shows all contacts."), true);
    }
    updateCommands();
}

void LogGrid::ReturnToAllContacts()
{
    if (m_g.WorkedBeforeIsOpen || !bLookupShowedAll)
        return;
    m_g.LogAllContacts = true;
    QString call = boxText(QStringLiteral("Calltext")).trimmed().toUpper();
    MakeQuery(m_g.CurrentLogName, true, call);
}

void LogGrid::ShowCurrentLog()
{
    BusyCursor busy;
    QString call = boxText(QStringLiteral("Calltext")).trimmed();
    const bool noCall = IsNoCall(call);
    // No call to show the contacts of: this query shows the log's contacts,
    // not none; the operator's All Contacts choice stays as it was.
    const bool allContacts = m_g.LogAllContacts;
    if (noCall)
        m_g.LogAllContacts = true;
    MakeQuery(m_g.CurrentLogName, false, call);
    if (noCall)
        m_g.LogAllContacts = allContacts;
    updateCommands();
}

void LogGrid::ToggleAllLogs()
{
    BusyCursor busy;
    m_g.AllLogsView = !m_g.AllLogsView;
    QString call = m_w.filterCall();
    MakeQuery(m_g.CurrentLogName, false, call);
    bLogChanged = true;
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
        id >= 0 ? ReadContacts(m_g.LogbookPath, {id}) : QList<ContactValues>{};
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
    SetHotTracking(*m_tree, m_w.historyHotTracking());
}

void LogGrid::SaveLogStyleAs()
{
    const QString before = m_g.CurrentLogStyle;
    if (!openWindow(QStringLiteral("SaveLogStyleAs")))
        return;
    // The dialog leaves the saved name in the chooser; after Cancel the
    // chooser still shows the style in effect.
    const QString style = m_styles->currentText();
    if (style.isEmpty()) {
        m_g.CurrentLogStyle = before;
        return;
    }
    // A layout saved under a new name takes the look it was saved from.
    if (!LogStyleRow(m_g.LogbookPath, style) && !before.isEmpty() &&
        !CopyLogStyle(m_g.LogbookPath, before, style))
        trace(QStringLiteral("AL style copy failed: ") + style);
    m_g.CurrentLogStyle = style;
    emit styleSavedAs();
    applyStyleLook();
}

// --- Copy, cut, paste and delete ------------------------------------------------

void LogGrid::DoCopy()
{
    if (gridHasFocus() && selectedCount() > 0) {
        BusyCursor busy;
        sClipboard = IdListText(selectedIds());
        m_listIsCut = false;
        if (m_g.Devel)
            message(sClipboard, QMessageBox::NoIcon, QMessageBox::Ok);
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
        const QList<qint64> ids = selectedIds();
        // Cut rows wait in the holding log until they are pasted or discarded.
        const TransferResult r = MoveContactsToLog(m_g.LogbookPath, ids, HoldingLogName());
        if (!r.ok()) {
            message(QStringLiteral("The QSO's were not cut.\n\n") + r.error, QMessageBox::Warning);
            return;
        }
        sClipboard = IdListText(r.ids);
        m_listIsCut = true;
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
        QList<qint64> ids = ParseIdList(sClipboard);
        const bool cut = m_listIsCut || ids.isEmpty();
        sClipboard.clear();
        m_listIsCut = false;
        TransferResult r;
        if (cut) {
            // Everything that waits in the holding log comes to this log.
            const QList<qint64> held = HeldContactIds(m_g.LogbookPath);
            r = MoveContactsToLog(m_g.LogbookPath, held, m_g.CurrentLogName);
        } else {
            r = CopyContactsToLog(m_g.LogbookPath, ids, m_g.CurrentLogName);
        }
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
        // Only the selected rows go; cut contacts waiting for a paste stay.
        const TransferResult r = DeleteContacts(m_g.LogbookPath, ids);
        if (!r.ok()) {
            message(QStringLiteral("The QSO's were not deleted.\n\n") + r.error,
                    QMessageBox::Warning);
        } else {
            sClipboard = IdListText(ids);
            m_listIsCut = false;
            m_g.LogChanged = true;
        }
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
    bLogChanged = true;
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
    if (m_mailing)
        return;
    if (selectedCount() == 0) {
        message(QStringLiteral("No contacts have been selected."), QMessageBox::NoIcon,
                QMessageBox::Ok);
        return;
    }
    QStringList lines;
    for (const ContactValues &row : ReadContacts(m_g.LogbookPath, selectedIds()))
        lines << QsoListLine(row, m_g.FrequencyFormat);
    // The callbook may be on the web: the grid goes on while it answers, and
    // a second command meanwhile starts nothing.
    m_mailing = true;
    const QString call = m_g.FocusCall;
    const auto withAddress = [self = QPointer<LogGrid>(this), lines](const QString &found) {
        if (self)
            self->emailQsoListTo(lines, found);
    };
    QPointer<calldata::PellumControl> pellum(m_s.pellum());
    if (!pellum || call.trimmed().isEmpty())
        return withAddress(QString());
    pellum->LookupLater(call, true, [pellum, call, withAddress] {
        withAddress(pellum ? pellum->GetEmailAddress(call) : QString());
    });
}

void LogGrid::emailQsoListTo(const QStringList &lines, QString recipient)
{
    m_mailing = false;
    const auto usable = [](const QString &r) {
        return !r.trimmed().isEmpty() && r.contains(QLatin1Char('@'));
    };
    if (!usable(recipient)) {
        const QString prompt =
            QStringLiteral("Recipient's e-mail address not found. Please enter it below:");
        recipient = m_s.askText(&m_w.portWidget(), prompt, recipient).value_or(QString());
        if (!usable(recipient)) {
            message(QStringLiteral("Email address not found."), QMessageBox::NoIcon,
                    QMessageBox::Ok);
            return;
        }
    }
    const QString subject = QsoListSubject(m_g.MyCall);
    const QString body = QsoListBody(lines, m_g.MyCall, m_g.MyName);
    m_mailing = true;
    const auto sent = [self = QPointer<LogGrid>(this)](const QString &result) {
        if (!self)
            return;
        self->m_mailing = false;
        self->message(result.toLower() == QLatin1String("ok")
                          ? QStringLiteral("QSO list was sent.")
                          : QStringLiteral("QSO list was NOT sent. Please check your email "
                                           "settings."),
                      QMessageBox::NoIcon, QMessageBox::Ok);
    };
    m_s.sendEmail(this, MailSettingsFromStore(m_g.MailHost, m_g.MailMyAddress), recipient, subject,
                  body, sent);
}

namespace {

QList<LabelContact> LabelContactsOf(Globals &g, const QList<qint64> &ids)
{
    QList<LabelContact> out;
    for (const ContactValues &row : ReadContacts(g.LogbookPath, ids))
        out << LabelContactFor(row, [&g](qint32 f) { return GetBandFromFrequency(g, f); });
    return out;
}

} // namespace

void LogGrid::PrintDymoLabel()
{
    // One label run at a time; the first one reports when it is done.
    if (m_labelRun)
        return;
    const QString path = m_g.QSLDymoLabel;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        message(QStringLiteral("Can't find Dymo QSL label template."), QMessageBox::NoIcon,
                QMessageBox::Ok);
        return;
    }
    if (selectedCount() == 0) {
        // The Dymo path's own wording, as operators know it.
        message(QStringLiteral("No slected QSO's found for printing."), QMessageBox::NoIcon,
                QMessageBox::Ok);
        return;
    }
    // The queue the print server named: the window does not ask it again.
    std::unique_ptr<DymoSdk> sdk = CreateDymoSdk(m_dymoQueue);
    if (!sdk) {
        trace(QStringLiteral("Unable to create OLE objects"));
        message(QStringLiteral("Can't find Dymo label printer."), QMessageBox::NoIcon,
                QMessageBox::Ok);
        return;
    }
    const QList<LabelContact> contacts = LabelContactsOf(m_g, selectedIds());
    std::shared_ptr<DymoSdk> printer = std::move(sdk);
    runLabels([printer, path, contacts] { return PrintDymoLabels(*printer, path, contacts); },
              contacts);
}

void LogGrid::runLabels(std::function<LabelRun()> run, const QList<LabelContact> &contacts)
{
    m_labelRun = true;
    RunLabelsAside(this, std::move(run), [this, contacts](const LabelRun &done) {
        m_labelRun = false;
        if (m_g.ConvertPtoYLabel &&
            MarkPrintedLabelsSent(m_g.LogbookPath, contacts, done.printed) > 0)
            m_g.LogbookChanged = true;
        m_model->refresh();
        if (!done.message.isEmpty())
            message(done.message, QMessageBox::NoIcon, QMessageBox::Ok);
    });
}

void LogGrid::PrintBrotherLabel()
{
    if (m_labelRun)
        return;
    const QString path = m_g.DataPath + QStringLiteral("/QSL/QSLBrother.lbx");
    if (selectedCount() == 0) {
        message(QStringLiteral("No selected QSO's found for printing."), QMessageBox::NoIcon,
                QMessageBox::Ok);
        return;
    }
    std::unique_ptr<BrotherSdk> sdk = CreateBrotherSdk(m_brotherQueue);
    if (!sdk) {
        message(QStringLiteral("Can't open QSL label template."), QMessageBox::NoIcon,
                QMessageBox::Ok);
        return;
    }
    const QList<LabelContact> contacts = LabelContactsOf(m_g, selectedIds());
    std::shared_ptr<BrotherSdk> printer = std::move(sdk);
    runLabels([printer, path, contacts] { return PrintBrotherLabels(*printer, path, contacts); },
              contacts);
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

// --- History tree and speech -----------------------------------------------------

void LogGrid::CallTree()
{
    bHoldList = true;
    if (!bALFolderShows)
        return;
    const QString typed = boxText(QStringLiteral("Calltext"));
    if (typed.isEmpty() && bSPC) {
        m_tree->clear();
        bHoldList = false;
        return;
    }
    if (!bSPC && !bLogChanged) {
        bHoldList = false;
        return;
    }
    bLogChanged = false;
    SetHotTracking(*m_tree, m_w.historyHotTracking());
    const AllLogsFilter all = BuildAllLogsFilter(m_g.AllLogSelected, m_g.CurrentLogName);
    const QStringList logs = bSPC || m_g.AllLogsView ? all.names : QStringList{m_g.CurrentLogName};
    const QList<CallTreeNode> nodes = bSPC ? PartialCheckNodes(m_g.LogbookPath, logs, typed)
                                           : HistoryNodes(m_g.LogbookPath, logs);
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    m_tree->setEnabled(false);
    QFont bold = m_tree->font();
    bold.setBold(true);
    // Calls of other logs show in their own log's style colours.
    QHash<QString, std::optional<LogStyleColours>> otherLogs;
    const auto colour = [](QTreeWidgetItem *item, qint32 fore, qint32 back) {
        item->setForeground(0, canvas::ColourFromNumber(fore));
        item->setBackground(0, canvas::ColourFromNumber(back));
    };
    int key = 0;
    for (const CallTreeNode &n : nodes) {
        auto *item = new QTreeWidgetItem(m_tree, {n.call});
        item->setData(0, Qt::UserRole, key++);
        item->setFont(0, bold);
        if (!bSPC)
            continue;
        if (n.logName.compare(m_g.CurrentLogName, Qt::CaseInsensitive) == 0) {
            item->setData(0, CallTreeIconRole, 7);
            colour(item, m_w.gridColours().first, m_w.gridColours().second);
            continue;
        }
        item->setToolTip(0, n.logName);
        const QString log = n.logName.toLower();
        if (!otherLogs.contains(log))
            otherLogs.insert(log, GetLogStyleColors(m_g.LogbookPath, n.logName));
        if (const std::optional<LogStyleColours> c = otherLogs.value(log))
            colour(item, c->fore, c->back);
    }
    m_tree->setEnabled(true);
    m_tree->setUpdatesEnabled(true);
    bHoldList = false;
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
