/*
 * Shows worked, pending and confirmed counts per DXCC entity, with a small list of the calls
 * behind a count. Form54 copies its band, mode and log choices into a request, counts on a pool
 * thread, and on completion reads the rows back from the band plan database into EntityStatsModel.
 * The first count waits for the window to be activated; a request made during a count is
 * remembered and run afterwards. Sorting only rereads the rows. Editing an entity, showing
 * contacts and messages go out through the services object handed to the constructor.
 */
#include "main/awards/dxccgrid.h"

#include "main/awards/awardwindowframe.h"
#include "main/awards/statusprintout.h"
#include "main/awards/summarysheets.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/storedtables.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/rowgrid.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/printing/previewpane.h"
#include "main/printing/printsurface.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace velorin::awards {

namespace {

// The counted columns carry a small button that opens the calls behind the count.
class CellButtonDelegate : public QStyledItemDelegate
{
public:
    // The callback is given the column only; its receiver takes the row from the grid's current
    // index.
    CellButtonDelegate(std::function<void(int column)> pressed, QObject *parent)
        : QStyledItemDelegate(parent), m_pressed(std::move(pressed))
    {}

    // Shared by painting and hit testing, so the drawn button and the area that reacts cannot
    // drift apart. A cell 60 pixels wide starting at 0 has right() 59, which puts the button on
    // pixels 45 to 58.
    static QRect button(const QRect &cell)
    {
        return QRect(cell.right() - 14, cell.top() + 1, 14, cell.height() - 2);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (index.column() < 3) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem count = option;
        // Keeps the right-aligned number clear of the button: 16 pixels for the button's 14 and a
        // small gap.
        count.rect.adjust(0, 0, -16, 0);
        QStyledItemDelegate::paint(painter, count, index);
        const QRect b = button(option.rect);
        painter->save();
        painter->setPen(Qt::gray);
        painter->setBrush(QColor(236, 236, 236));
        // An outline drawn with a one pixel pen is one pixel larger than its rectangle each way,
        // hence the shrinking.
        painter->drawRect(b.adjusted(0, 0, -1, -1));
        painter->setPen(Qt::black);
        painter->drawText(b, Qt::AlignCenter, QStringLiteral("\u25BE"));
        painter->restore();
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // The event is consumed here; elsewhere in the cell it goes on to the normal handling.
        if (index.column() >= 3 && IsLeftReleaseIn(event, button(option.rect))) {
            m_pressed(index.column());
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    std::function<void(int)> m_pressed;
};

const QStringList &Headers()
{
    static const QStringList h = {"Prefix", "Entity Name", "DXCC",
                                  "Worked", "Pending",     "Confirmed"};
    return h;
}

} // namespace

// --- Model ---------------------------------------------------------------------------

EntityStatsModel::EntityStatsModel(QObject *parent) : QAbstractTableModel(parent) {}

// The reset makes the view drop its selection and current cell, so after each refill or sort
// currentDxcc returns 0 until a row is picked again.
void EntityStatsModel::setRows(const QList<EntityStatsRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int EntityStatsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EntityStatsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant EntityStatsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const EntityStatsRow &r = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return r.prefix;
        case 1:
            return r.country;
        case 2:
            return r.dxcc;
        case 3:
            return r.worked;
        case 4:
            return r.pending;
        default:
            return r.confirmed;
        }
    }
    if (role == Qt::ToolTipRole && m_tips) {
        // Indexed by column, so its order must follow Headers. The null entry leaves the prefix
        // column without a tip.
        static const char *const tips[] = {nullptr,
                                           "Entity Name: Click header to set order.",
                                           "DXCC Reference Number: Click header to set order.",
                                           "Number of contacts made",
                                           "Number QSL's pending (sent but not received)",
                                           "Number of QSL's received"};
        const char *tip = tips[index.column()];
        return tip ? QVariant(QLatin1String(tip)) : QVariant();
    }
    // From the DXCC number on, the columns hold numbers.
    if (role == Qt::TextAlignmentRole && index.column() >= 2)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant EntityStatsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Headers().value(section);
    return {};
}

// --- Window ----------------------------------------------------------------------------

Form54::Form54(Globals &g, std::unique_ptr<Form54Services> services, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services))
{
    Q_ASSERT(m_s);
    NameAwardWindow(this, QStringLiteral("Form54"),
                    QStringLiteral("DXCC Entity Status Grid: Mixed"));
    // Stays set until the first activation, which uses it to ask for the first count; until then
    // Check2_Click does nothing.
    m_loading = true;
    buildControls();
    // Every count takes a copy of m_modes, so a saved change to the modes table shows in the next
    // count and starts none itself.
    const auto readModes = [this] { m_modes = ReadWazModes(m_g.BandPlanDb); };
    readModes();
    RereadWhenSaved(*m_g.Tables, StoredTable::Modes, this, readModes);
    resize(TwipsToPixels(7195), TwipsToPixels(5000));
    // Setting the tick from code does not emit clicked, so this starts no count.
    m_check2->setChecked(m_g.AwardLayouts.entityStatusAll());
    m_model->setTips(m_g.DisplayToolTips);
    // Fills the grid before anything has been counted. This is the one call that passes true for
    // loadForm.
    showRows(true, QString());
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &Form54::rebuildDone);
    m_frame = new AwardWindowFrame(this);
    connect(m_frame, &AwardWindowFrame::firstShown, this, [this] {
        const WindowPlace &kept = m_g.places().of(PlacedWindow::AwardDxccSummary);
        PlaceSummaryWindow(this, m_frame->host(), kept.left, kept.top);
    });
    connect(m_frame, &AwardWindowFrame::activated, this, [this] { Form_Activate(); });
    // Ticks to no effect until Form_Activate has asked for the first count.
    m_timer->start();
}

// The rebuild works on a copy of its request and its own connection: it
// finishes in the pool on its own.
Form54::~Form54() = default;

// Creates every child the other methods use without a null check, so it has to run before showRows
// and before the first resize event. The places set by resizeEvent are not set here.
void Form54::buildControls()
{
    m_model = new EntityStatsModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->verticalHeader()->setFixedWidth(16);
    m_grid->setItemDelegate(new CellButtonDelegate([this](int c) { CellButton(c); }, m_grid));
    const int widths[] = {60, 190, 50, 60, 60, 70};
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // On the grid itself the filter sees the keys; the one on the viewport, below, sees the mouse
    // presses.
    m_grid->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &Form54::HeaderClick);
    LeftDoubleClickOnly(*m_grid);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { EditEntity(); });
    // A press anywhere in the grid closes the list (eventFilter), below the
    // last row too.
    m_grid->viewport()->installEventFilter(this);
    // A press on a heading is a click in the grid too: a sort would move
    // the row the list was opened for.
    for (QHeaderView *heading : {m_grid->horizontalHeader(), m_grid->verticalHeader()})
        connect(heading, &QHeaderView::sectionPressed, this, [this] { m_list->hide(); });
    // Scrolled either way, the cell the list was opened below moves away.
    for (QScrollBar *bar : {m_grid->verticalScrollBar(), m_grid->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { m_list->hide(); });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_rightMouse->popup(m_grid->viewport()->mapToGlobal(at)); });

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->resize(TwipsToPixels(1215), TwipsToPixels(1815));
    m_list->hide();
    // Only the left button takes a call or moves the selection.
    LeftButtonSelectsOnly(m_list);
    // A call chosen with the keys is taken as a clicked one.
    OnItemChosen(m_list, this, [this](QListWidgetItem *item) { List1_Click(m_list->row(item)); });

    // Makes a label and its combo box, handing the label back through the last argument. No signal
    // of the combos is connected here: a new band or mode is picked up by the next count, a new
    // status by the next reading of the rows.
    const auto box = [this](const char *label, const char *name, const QString &caption,
                            const QStringList &items, int width, QLabel **l) {
        *l = new QLabel(caption, this);
        (*l)->setObjectName(QLatin1String(label));
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        c->resize(TwipsToPixels(width), c->sizeHint().height());
        return c;
    };
    m_combo1 = box("Label1", "Combo1", QStringLiteral("Band"),
                   {"All", "160M", "80M", "40M", "30M", "20M", "17M", "15M", "12M", "10M", "6M",
                    "2M", "Satellite"},
                   975, &m_label1);
    m_combo2 = box("Label2", "Combo2", QStringLiteral("Status"),
                   {"All", "Confirmed", "Needed", "Pending", "Not Pending", "Worked", "Not Worked"},
                   1215, &m_label2);
    m_combo3 = box("Label3", "Combo3", QStringLiteral("Mode"), {"Mixed", "CW", "Phone", "RTTY"},
                   975, &m_label3);
    m_check1 = NamedChild<QCheckBox>("Check1", "Deleted", this);
    m_check1->resize(std::max(TwipsToPixels(855), m_check1->sizeHint().width()),
                     TwipsToPixels(375));
    m_check2 = NamedChild<QCheckBox>("Check2", "All Logs", this);
    m_check2->resize(std::max(TwipsToPixels(855), m_check2->sizeHint().width()),
                     TwipsToPixels(375));
    m_command2 = NamedChild<QPushButton>("Command2", "Refresh", this);
    m_command2->resize(TwipsToPixels(855), TwipsToPixels(375));
    connect(m_check1, &QCheckBox::clicked, this, &Form54::Check1_Click);
    connect(m_check2, &QCheckBox::clicked, this, &Form54::Check2_Click);
    connect(m_command2, &QPushButton::clicked, this, &Form54::Command2_Click);
    // The window is no dialog: a button the focus is on takes Enter only so.
    LetReturnPressButtons(this);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Bar"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(8);
    m_bar->hide();
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    // The panels from the left: the number of entities, then the worked, pending and confirmed
    // totals.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(m_status);
        l->setMinimumWidth(100);
        m_status->addWidget(l, 1);
        m_panels << l;
    }

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &Form54::Timer1_Timer);

    m_rightMouse = new QMenu(this);
    m_rightMouse->setObjectName(QStringLiteral("RightMouse"));
    QAction *edit = m_rightMouse->addAction(QStringLiteral("Edit Entity..."));
    edit->setObjectName(QStringLiteral("puEditEntity"));
    connect(edit, &QAction::triggered, this, &Form54::EditEntity);
    QAction *print = m_rightMouse->addAction(QStringLiteral("Print..."));
    print->setObjectName(QStringLiteral("puPrint"));
    connect(print, &QAction::triggered, this, &Form54::Printme54);

    // Never shown: it holds the page setup between previews, so the setup dialog works with no
    // preview open.
    m_printSettings = new printing::PrintSurface(this);
    m_printSettings->hide();
}

// Numbered from 1, so panel(1) is m_panels[0]; a number outside 1 to 4 gives an empty string.
QString Form54::panel(int number) const
{
    return number >= 1 && number <= 4 ? m_panels.at(number - 1)->text() : QString();
}

// tell allows a message when all logs are asked for but none is selected; the scope is returned
// either way.
LogScope Form54::scope(bool tell)
{
    if (!m_check2->isChecked())
        return LogScope::current(m_g.Log.logName());
    LogScope s = LogScope::all(m_g.Log.allLogSelected(), m_g.Log.logName());
    if (tell && s.noneSelected)
        m_s->inform(NoLogsSelectedMessage());
    return s;
}

// Reads the rows already stored and counts nothing. The deleted box and the status are taken from
// the controls at this moment, so a sort also picks up a status changed since the last count. A
// failed read is traced and leaves the grid empty.
void Form54::showRows(bool loadForm, const QString &order)
{
    QString error;
    const auto rows = ReadEntityStats(m_g.BandPlanDb, loadForm, m_check1->isChecked(),
                                      m_combo2->currentText(), order, &error);
    if (!rows)
        DebugTrace(QStringLiteral("DXCC Entity Status Grid: ") + error);
    m_model->setRows(rows.value_or(QList<EntityStatsRow>{}));
}

void Form54::Form_Activate()
{
    // Only the first activation finds m_loading set, so coming back to the window later starts no
    // new count.
    if (m_loading)
        m_firstCount = true;
    // Columns 1 to 5 sort ascending on their next click; the prefix column keeps its direction.
    for (int c = 1; c < 6; ++c)
        m_direction[size_t(c)] = true;
    m_loading = false;
    m_grid->setFocus();
}

// Separates the first count from the activation that asked for it, so the count starts from the
// event loop, up to one interval later.
void Form54::Timer1_Timer()
{
    if (!m_firstCount)
        return;
    m_firstCount = false;
    // The first count is all the timer waits for.
    m_timer->stop();
    RebuildEntityStats();
}

// Starts a count with the controls as they stand. The work needs a self-contained request, since
// the pool thread must not touch widgets; rebuildDone takes over in the window's thread.
void Form54::RebuildEntityStats()
{
    if (m_watcher.isRunning()) {
        // One flag, not a queue: three requests during a count lead to a single further one, which
        // reads the controls when it starts.
        m_rebuildAgain = true;
        return;
    }
    EntityStatsRequest r;
    r.logbookPath = m_g.Log.path();
    r.bandPlanPath = m_g.BandPlanDb;
    r.band = m_combo1->currentText();
    r.mode = m_combo3->currentText();
    r.scope = scope(true);
    r.modes = m_modes;
    r.list = m_list_form;
    // The window stays usable while the rebuild runs off its thread: the
    // arrow with the hourglass over it, and the bar, say it is working.
    setCursor(Qt::BusyCursor);
    m_bar->setRange(0, 0); // one statement: its progress is not known
    m_bar->show();
    // The old rows go at once, so nobody takes them for the new band or mode.
    m_model->setRows({});
    // r is captured by value, so the job does not depend on the window still being there.
    m_watcher.setFuture(QtConcurrent::run([r] {
        QString error;
        // The qualifier is needed: inside the class the plain name finds the member function,
        // which takes no arguments.
        std::optional<EntityStatsTotals> t = awards::RebuildEntityStats(r, &error);
        if (!t)
            DebugTrace(QStringLiteral("DXCC Entity Status Grid rebuild: ") + error);
        // Band and mode travel with the totals because the combo boxes can be changed while the
        // count runs.
        return CountedStats{t, r.band, r.mode};
    }));
}

// Runs after success and failure alike: the cursor and bar are put back and the rows read again in
// both cases, while the caption and totals change only after success.
void Form54::rebuildDone()
{
    const CountedStats counted = m_watcher.result();
    const std::optional<EntityStatsTotals> &totals = counted.totals;
    unsetCursor();
    m_bar->setRange(0, 100);
    m_bar->setValue(100);
    m_bar->hide();
    showRows(false, QString());
    // Taken from the rows now in the grid, so it must follow showRows.
    m_panels[0]->setText(QString::number(m_model->rowCount()) + QStringLiteral(" Entities Found"));
    if (totals) {
        // The caption names what the counts are for; a failed count leaves
        // the caption and totals of the counts still shown.
        const QString caption = QStringLiteral("DXCC Entity Status Grid: ") + counted.band +
                                QLatin1Char(' ') + counted.mode;
        setWindowTitle(caption);
        // The window may sit inside a host; then the visible title belongs to the host and needs
        // the caption too.
        if (m_frame && m_frame->host() != this)
            m_frame->host()->setWindowTitle(caption);
        m_panels[1]->setText(QStringLiteral("W: ") + QString::number(totals->worked));
        m_panels[2]->setText(QStringLiteral("P: ") + QString::number(totals->pending));
        m_panels[3]->setText(QStringLiteral("C: ") + QString::number(totals->confirmed));
    } else {
        m_s->inform(QStringLiteral("The entity counts could not be rebuilt; the grid shows the "
                                   "counts as they were."));
    }
    emit rebuilt();
    // Last, once this result is on show. The flag is cleared first, or the next completion would
    // start yet another count.
    if (m_rebuildAgain) {
        m_rebuildAgain = false;
        RebuildEntityStats();
    }
}

// Sorts by the column's remembered direction and then turns it round: the first click on "Worked"
// after an activation sorts ascending, the second descending.
void Form54::HeaderClick(int column)
{
    if (column < 0 || column > 5)
        return;
    const bool ascending = m_direction[size_t(column)];
    m_direction[size_t(column)] = !ascending;
    showRows(false, EntityStatsOrder(column, ascending));
}

// 0 stands for no current row; EditEntity does nothing on it.
int Form54::currentDxcc() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? m_model->rows().at(i.row()).dxcc : 0;
}

// Opens the list of calls under the pressed cell. Entity and kind are kept in members because the
// choice from the list comes later, in List1_Click, when they are needed again.
void Form54::CellButton(int column)
{
    if (column < 3 || column > 5)
        return;
    // Worked, pending and confirmed, columns 3, 4 and 5, become kinds 1, 2 and 3.
    m_callsKind = column - 2;
    m_callsDxcc = currentDxcc();
    QString error;
    const auto calls =
        EntityStatsCalls(m_g.Log.path(), m_callsDxcc, m_callsKind, m_combo1->currentText(),
                         m_combo3->currentText(), m_modes, scope(true), &error);
    m_list->clear();
    m_calls = calls.value_or(QStringList{});
    // A failed reading and an entity without calls end alike: a list still open from another cell
    // is closed.
    if (m_calls.isEmpty()) {
        m_list->hide();
        return;
    }
    m_list->addItem(QStringLiteral("All"));
    m_list->addItems(m_calls);
    // The first entry current, none chosen: an arrow key reaching the list
    // steps from there, however often the list was filled before.
    m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    const QModelIndex current = m_grid->currentIndex();
    // The column comes from the press and not from the current index, so the list opens below the
    // button that was used.
    const QRect cell = m_grid->visualRect(current.sibling(current.row(), column));
    // The cell's rectangle is in viewport coordinates, but the list is a child of the window.
    const QPoint at = m_grid->viewport()->mapTo(this, cell.bottomLeft());
    m_list->move(at.x(), at.y() + 1);
    // Controls created after the list would otherwise cover it.
    m_list->raise();
    m_list->show();
}

void Form54::List1_Click(int row)
{
    // Row 0 is "All" and the calls follow, so with three calls rows 0 to 3 are valid and row 3 is
    // m_calls[2]. Hence the upper limit is the size itself.
    if (m_calls.isEmpty() || row < 0 || row > m_calls.size())
        return;
    m_list->hide();
    // One call or all of them, on the band and in the mode group counted.
    const QString filter = m_combo1->currentText() + QLatin1Char(',') + m_combo3->currentText();
    if (row == 0) {
        // The entity's first call stands for it as the focus call.
        SetFocusCallSign(m_g, m_calls.first().trimmed());
        AwardContactsRequest r;
        // The entity and kind are those the list was opened for, not those of the row current now.
        r.dxcc = m_callsDxcc;
        r.qslFilter = m_callsKind;
        r.filter = filter;
        r.allLogs = m_check2->isChecked();
        m_s->showContacts(r);
    } else {
        m_s->showCall(m_calls.at(row - 1).trimmed(), filter);
    }
}

// Reached from both the menu and a double click; without a current row, or with DXCC number 0,
// nothing opens.
void Form54::EditEntity()
{
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid() || currentDxcc() == 0)
        return;
    const QString prefix = m_model->rows().at(i.row()).prefix;
    m_s->editEntity(prefix);
}

// Deleted and current entities are separate forms of the list, so the tick needs a new count and
// not just another reading.
void Form54::Check1_Click()
{
    m_list_form = m_check1->isChecked() ? EntityListForm::Deleted : EntityListForm::Current;
    RebuildEntityStats();
    m_grid->setFocus();
}

void Form54::Check2_Click()
{
    if (m_loading)
        return;
    RebuildEntityStats();
    m_grid->setFocus();
}

// The finished count shows the rows in their default order, so the sort directions start over as
// well.
void Form54::Command2_Click()
{
    RebuildEntityStats();
    m_grid->setFocus();
    for (int c = 1; c < 6; ++c)
        m_direction[size_t(c)] = true;
}

// Opens a preview of the grid as it stands, its title built from the band and mode: "All Bands
// Mixed" or, for one band, "20M CW".
void Form54::Printme54()
{
    const QString band = m_combo1->currentText();
    const QString title =
        (band == QLatin1String("All") ? QStringLiteral("All Bands ") : band + QLatin1Char(' ')) +
        m_combo3->currentText();
    const QString footer = AwardStatusTitle(title, m_g.Log.logName(), m_check2->isChecked());
    printing::PreviewPane *pane =
        printing::MakePreviewWindow(QStringLiteral("DXCC Entity Grid Print Preview"), this);
    TakePageSetup(*m_printSettings, *pane->surface());
    QList<int> rows;
    const QModelIndexList selected = m_grid->selectionModel()->selectedRows();
    // Only a selection of two or more rows is passed on. A single selected row, as a plain click
    // leaves it, gives an empty list.
    if (selected.size() > 1)
        for (const QModelIndex &i : selected)
            rows << i.row();
    // The selection need not come in grid order, for instance after rows are added to it one by
    // one from the bottom up.
    std::sort(rows.begin(), rows.end());
    RenderAwardStatus(
        *pane->surface(), *m_grid,
        AwardStatusFooter(footer, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)),
        rows, title + QStringLiteral(" DXCC Status for ") + m_g.MyCall);
    pane->window()->show();
    m_printout = pane;
}

void Form54::Printsetup()
{
    m_printSettings->PageSetupDialog(this);
}

// Lays the controls out by hand in an order that matters: first widths and horizontal places, from
// the right edge leftwards, then heights, and the labels at the end.
void Form54::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int statusHeight = m_status->sizeHint().height();
    m_grid->move(0, 0);
    m_grid->resize(w - TwipsToPixels(200) + TwipsToPixels(120), m_grid->height());
    // From the right: "Deleted", "All Logs", "Refresh".
    m_check1->move(w - m_check1->width() - TwipsToPixels(300) + TwipsToPixels(120), m_check1->y());
    // Each control is placed from its right-hand neighbour. The larger of the fixed step and the
    // real width keeps a wide caption from running into the "Deleted" box.
    m_check2->move(m_check1->x() - std::max(TwipsToPixels(900), m_check2->width() + 6),
                   m_check1->y());
    m_command2->move(m_check2->x() - TwipsToPixels(900), m_check1->y());
    m_combo2->move(m_command2->x() - m_combo2->width() - TwipsToPixels(50), m_combo2->y());
    m_combo3->move(m_combo2->x() - TwipsToPixels(1000), m_combo3->y());
    m_combo1->move(m_combo3->x() - TwipsToPixels(1000), m_combo1->y());
    m_bar->setGeometry(0, m_bar->y(), w - TwipsToPixels(80) + TwipsToPixels(120), m_bar->height());
    m_status->setGeometry(0, h - statusHeight, w, statusHeight);
    // The rows follow the height only above 3000 twips.
    if (h * TwipsPerPixel > 3000) {
        // The sums allow for a title bar of 19 pixels: half of what the real
        // one is taller brings the row that much nearer the status bar.
        const int top = h - m_check1->height() - TwipsToPixels(300) - statusHeight +
                        TwipsToPixels(m_g.CaptionHeightDelta / 2);
        // Leaves 450 twips between the grid and the row of controls; the bar goes into that gap,
        // 300 twips above the row.
        m_grid->resize(m_grid->width(), top - TwipsToPixels(450));
        for (QWidget *b : {static_cast<QWidget *>(m_check1), static_cast<QWidget *>(m_check2),
                           static_cast<QWidget *>(m_command2)})
            b->move(b->x(), top);
        // The combos sit two pixels lower than the buttons and boxes.
        for (QWidget *c : {m_combo1, m_combo2, m_combo3})
            c->move(c->x(), top + 2);
        m_bar->move(0, top - TwipsToPixels(300));
    }
    // Must come last, since the labels take their place from where the combos have ended up.
    m_label1->move(m_combo1->x(), m_combo1->y() - m_label1->sizeHint().height());
    m_label2->move(m_combo2->x(), m_combo2->y() - m_label2->sizeHint().height());
    m_label3->move(m_combo3->x(), m_combo3->y() - m_label3->sizeHint().height());
}

// Handles presses in the viewport and keys in the grid. What it does not consume goes on to the
// view, including the press that closes the list.
bool Form54::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress)
        m_list->hide();
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Not consumed: after closing the list, Escape still reaches the grid.
        if (key->key() == Qt::Key_Escape) {
            m_list->hide();
        } else if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z &&
                   !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Qt's codes for the letter keys equal the capital letters, so the key converts
            // directly. Shift is allowed; combinations with Ctrl or Alt are left to others.
            const QChar letter(key->key());
            const QList<EntityStatsRow> &rows = m_model->rows();
            // A name as the operator typed it in the Entity Editor: its
            // initial in either case.
            for (int r = 0; r < rows.size(); ++r)
                if (rows.at(r).country.startsWith(letter, Qt::CaseInsensitive)) {
                    m_grid->setCurrentIndex(m_model->index(r, 1));
                    break;
                }
            // Consumed even when no name matches, or the view would start its own search. The scan
            // begins at the top each time, so pressing the same letter again stays on the first
            // match.
            return true;
        } else if (IsTypeAheadKey(*key)) {
            // Only a letter finds a row: the view's own type-ahead would
            // jump on a digit in whichever column it stands in.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Keeps the "All Logs" tick and the window's corner for the next opening; its size is not kept. A
// count still running is not waited for.
void Form54::closeEvent(QCloseEvent *event)
{
    m_g.AwardLayouts.keepEntityStatusAll(m_check2->isChecked());
    const QRect t = m_frame->twipsGeometry();
    m_g.places().keepCorner(PlacedWindow::AwardDxccSummary, t.x(), t.y());
    // Matters when the window closes before the first count, while the timer is still ticking.
    m_timer->stop();
    event->accept();
}

} // namespace velorin::awards
