/*
 * Keeps one contact against each of 50 states for a chosen award and endorsement, and turns the
 * result into a printed sheet or a filled form. The model's rows are the working copy: edits pass
 * through Form87::setRows, which resets the model and writes the rows to the work table. The
 * lasting store is the award links, filed under a slot made from m_award, m_band and the all-logs
 * mark. A change of award, endorsement or scope must therefore save under the old slot, then move
 * to the new one, then load. Until the first activation m_loading holds back those saves and
 * loads.
 */
#include "main/awards/wasawardwindow.h"

#include "main/awards/awardwindowframe.h"
#include "main/awards/recordsheet.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/storedtables.h"
#include "main/core/textencoders.h"
#include "main/core/widgets/altmenukeys.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/modetable.h"
#include "main/mainwindow/links/awardforms.h"
#include "main/printing/previewpane.h"
#include "main/printing/printsurface.h"
#include "platform/filecase.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>

namespace velorin::awards {

namespace {

// The last two values are sizes, not right and bottom edges, and each of the four is converted on
// its own.
QRect PxRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// The Call column's cell button: a small drop-down mark at the cell's right.
class CellButtonDelegate : public QStyledItemDelegate
{
public:
    CellButtonDelegate(std::function<void(int row)> pressed, QObject *parent)
        : QStyledItemDelegate(parent), m_pressed(std::move(pressed))
    {}

    // Both paint() and editorEvent() take the mark's place from here, so what is drawn and what
    // reacts stay together. QRect::right() is the last pixel inside the cell, hence the + 1: a
    // cell 20 high whose right edge is 99 gets side 16 and a button from 84 to 99. A cell only 12
    // high gets a button 12 wide.
    static QRect button(const QRect &cell)
    {
        const int side = std::min(cell.height(), 16);
        return {cell.right() - side + 1, cell.top(), side, cell.height()};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The base class paints first, so the mark lies over the end of a long call and over the
        // selection colour.
        QStyledItemDelegate::paint(painter, option, index);
        const QRect b = button(option.rect).adjusted(1, 1, -1, -1);
        // The view uses one painter for many cells; without save and restore the pen and brush set
        // here would leak into the next ones.
        painter->save();
        painter->fillRect(b, option.palette.button());
        painter->setPen(option.palette.buttonText().color());
        const QPoint c = b.center();
        // A triangle pointing down, 6 pixels across and 3 high around the button's centre.
        const QPoint arrow[] = {{c.x() - 3, c.y() - 1}, {c.x() + 3, c.y() - 1}, {c.x(), c.y() + 2}};
        painter->setBrush(option.palette.buttonText());
        painter->drawPolygon(arrow, 3);
        painter->restore();
    }

    // The view offers mouse events to the delegate even though the grid has no edit triggers,
    // which is how the button works in a read-only grid. Events outside the button go on to the
    // base class.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (IsLeftReleaseIn(event, button(option.rect))) {
            m_pressed(index.row());
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    std::function<void(int row)> m_pressed;
};

} // namespace

// --- The grid's model ------------------------------------------------------------------

int WasRowsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell, and cells of a table have no children. The same holds for the
    // columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WasRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Gives the grid its text and row colour; roles other than these two get an empty value, so the
// view falls back on its defaults.
QVariant WasRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const WasRow &r = m_rows.at(index.row());
    // Asked for each cell, but decided by the row alone, so a confirmed row is grey across its
    // whole width.
    if (role == Qt::BackgroundRole)
        return r.isConfirmed() ? QVariant(QColor(224, 224, 224)) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case StateColumn:
        return r.state;
    case NameColumn:
        return r.stateName;
    case CallColumn:
        return r.call;
    case DateColumn:
        // A row with no contact has no valid date and shows an empty cell.
        return r.worked.isValid() ? QLocale().toString(r.worked, QLocale::ShortFormat) : QString();
    case BandColumn:
        return r.band;
    case ModeColumn:
        return r.mode;
    case ConfirmedColumn:
        return r.confirmed.toString();
    default:
        return {};
    }
}

QVariant WasRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The order must follow the Column enum, and there must be ColumnCount entries, since the
    // section number is the index.
    static const char *const captions[] = {"State", "Name", "Call",     "Date",
                                           "Band",  "Mode", "confirmed"};
    // The range test guards the array. Row headings fall through to the base class, which numbers
    // them from 1.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return QLatin1String(captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// A full reset makes views drop their current cell and selection, so Form87::setRows puts the
// current row back afterwards. The reset's first signal also hides the contact list.
void WasRowsModel::setRows(const QVector<WasRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// --- The window ------------------------------------------------------------------------

Form87::Form87(Globals &g, std::unique_ptr<Form87Services> services, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services))
{
    // The services are used later without a null test; this check works in debug builds only.
    Q_ASSERT(m_s);
    NameAwardWindow(this, QStringLiteral("Form87"), QStringLiteral("WAS Award"));
    buildControls();
    // The window is 6500 by 4000 twips, its frame included.
    m_frame = new AwardWindowFrame(this);
    connect(m_frame, &AwardWindowFrame::firstShown, this,
            [this] { m_frame->host()->resize(TwipsToPixels(6500), TwipsToPixels(4000)); });
    connect(m_frame, &AwardWindowFrame::activated, this, [this] { Form_Activate(); });
    // Load.
    m_loading = true;
    resize(TwipsToPixels(6500), TwipsToPixels(4000));
    // Setting the text from code does not emit activated, so Combo1_Click is called by hand. With
    // m_loading set it only fills the endorsements and remembers "Mixed" and "Initial"; nothing is
    // saved or loaded.
    m_combo1->setCurrentText(QStringLiteral("Mixed"));
    Combo1_Click();
    // The short mode names are kept as members because search() hands them to each query. The same
    // lambda serves the first read and the later ones after the modes table is saved.
    const auto readModes = [this] {
        m_digitalModes = AwardModeShorts(m_g.BandPlanDb, QStringLiteral("RTTY"));
        m_phoneModes = AwardModeShorts(m_g.BandPlanDb, QStringLiteral("PHONE"));
    };
    readModes();
    RereadWhenSaved(*m_g.Tables, StoredTable::Modes, this, readModes);
    m_prt1->hide();
    EnableWasTools(true);
    // Declared outside the block so that the failure can be told after the wait pointer is gone.
    QString error;
    bool made = false;
    {
        // The work table is made under the wait pointer, however the window
        // is opened.
        const BusyPointer busy;
        m_progress->setValue(0);
        m_progress->show();
        // Rows become percent of 50: row 25 gives 2500 / 50 = 50.
        made = CreateWasWorkTable(m_g.Log.path(), &error,
                                  [this](int row) { m_progress->setValue(row * 100 / 50); });
        // Goes straight to the model, not through setRows, so the empty rows are not written back
        // to the table just made.
        m_model->setRows(EmptyWasRows());
    }
    m_progress->hide();
    // The fresh table's counts, until the first activation counts the links.
    showCounts({});
    // A failure here does not stop the window; the rows in the model can still be filled and
    // shown.
    if (!made)
        notice(QStringLiteral("The WAS work table cannot be made: ") + error);
    // Combo1_Click skipped the load while m_loading was set, so the first slot is read here.
    LoadWasSelections(GetWasAwardRef());
    new AltMenuKeys(
        this, m_bar,
        {{Qt::Key_V, m_tools.value(QStringLiteral("mnuView")), band(QStringLiteral("puView")), 5},
         {Qt::Key_M, m_tools.value(QStringLiteral("mnuMaintenance")),
          band(QStringLiteral("puMaintenance")), 50},
         {Qt::Key_P, m_tools.value(QStringLiteral("mnuReports")), band(QStringLiteral("puReports")),
          120},
         {Qt::Key_C, m_tools.value(QStringLiteral("mnuClose")), nullptr}},
        m_grid, false);
}

Form87::~Form87() = default;

// Makes the child controls and fills m_tools and m_bands. Other methods look tools up by name and
// use the result without a null test, so a name changed here must be changed wherever it is looked
// up.
void Form87::buildControls()
{
    m_bar = new QMenuBar(this);
    m_bar->setObjectName(QStringLiteral("ActiveBar1"));
    // Keeps the bar inside the window on each platform; layOut places it by hand and shifts the
    // other controls down by its height.
    m_bar->setNativeMenuBar(false);
    // Registers one menu twice: its action under the tool name, for enabling, and the menu itself
    // under the band name.
    const auto menu = [this](const char *tool, const char *caption, const char *band) {
        QMenu *m = m_bar->addMenu(QLatin1String(caption));
        m->setObjectName(QLatin1String(band));
        m->menuAction()->setObjectName(QLatin1String(tool));
        m_tools.insert(QLatin1String(tool), m->menuAction());
        m_bands.insert(QLatin1String(band), m);
        // aboutToShow comes before the menu appears, so BandOpening can still enable or disable
        // its entries.
        connect(m, &QMenu::aboutToShow, this,
                [this, name = QString::fromLatin1(band)] { BandOpening(name); });
        return m;
    };
    QMenu *view = menu("mnuView", "&View", "puView");
    QMenu *maintenance = menu("mnuMaintenance", "&Maintenance", "puMaintenance");
    QMenu *reports = menu("mnuReports", "Re&ports", "puReports");
    // Close is an action on the bar with no menu under it, so it is wired to ToolClick here.
    QAction *close = m_bar->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("mnuClose"));
    m_tools.insert(QStringLiteral("mnuClose"), close);
    connect(close, &QAction::triggered, this, [this] { ToolClick(QStringLiteral("mnuClose")); });
    // The checked state of this tool is the only record of the scope; allLogs() reads it directly.
    addTool(view, "puAllLogs", "&Use All Logs", true);
    addTool(maintenance, "puRemoveAllContacts", "&Remove All Contacts");
    addTool(maintenance, "puUnconfirmed", "Remove &Unconfirmed Contacts");
    addTool(reports, "puARRLApplication", "&WAS Application...");
    addTool(reports, "puRecordSheet", "WAS Record Sheet...");
    // Not on the bar: Grid_RightButton opens it at the pointer.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("puRightMouse"));
    m_bands.insert(QStringLiteral("puRightMouse"), m_popup);
    addTool(m_popup, "puDisplayContacts", "&Display Contacts for this Call");

    m_model = new WasRowsModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setFont(QFont(QStringLiteral("Arial"), 10));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Has to follow setFont, because the row height is measured from the grid's font.
    m_grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_grid->font()).height() + 4);
    // A view does not take ownership of its delegate; the grid as parent is what frees it.
    m_grid->setItemDelegateForColumn(
        WasRowsModel::CallColumn,
        new CellButtonDelegate([this](int row) { Grid_CellButton(row); }, m_grid));
    // A press in the grid closes the contact list (eventFilter), below the
    // last row too; the Call cell's button opens it again as its click ends.
    m_grid->viewport()->installEventFilter(this);
    // A press on a column or row heading is a click in the grid too.
    for (QHeaderView *heading : {m_grid->horizontalHeader(), m_grid->verticalHeader()})
        connect(heading, &QHeaderView::sectionPressed, this, [this] { m_list->hide(); });
    // The position arrives in viewport coordinates, as indexAt needs it. A right click on a row
    // makes it current first, so the menu acts on the row under the pointer; below the last row
    // the current row stays, and with none the row passed is -1.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex index = m_grid->indexAt(at);
        if (index.isValid())
            m_grid->setCurrentIndex(index);
        Grid_RightButton(m_grid->currentIndex().row(), m_grid->viewport()->mapToGlobal(at));
    });

    // A child of the window, not of the grid, so it can reach past the grid's edge;
    // Grid_CellButton moves it below the cell.
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->resize(TwipsToPixels(3255), TwipsToPixels(1035));
    m_list->hide();
    // Only the left button picks or moves the selection.
    LeftButtonSelectsOnly(m_list);
    // A contact chosen with the keys is picked as a clicked one.
    OnItemChosen(m_list, this, [this](QListWidgetItem *item) { List1_Click(m_list->row(item)); });
    // The list names contacts for the award and band it was opened in;
    // rows read again for another choice leave it nothing to choose for.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, m_list, &QWidget::hide);

    m_command1 = NamedChild<QPushButton>("Command1", "Auto Select", this);
    connect(m_command1, &QPushButton::clicked, this, &Form87::Command1_Click);
    // The window is no dialog: a button the focus is on takes Enter only so.
    LetReturnPressButtons(this);
    m_label1 = NamedChild<QLabel>("Label1", "Award", this);
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    // Free text can be typed, but NoInsert keeps it from being added to the choices.
    m_combo1->setEditable(true);
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->addItems(WasAwardList());
    m_label2 = NamedChild<QLabel>("Label2", "Endorsement", this);
    m_combo2 = new QComboBox(this);
    m_combo2->setObjectName(QStringLiteral("Combo2"));
    m_combo2->setEditable(true);
    m_combo2->setInsertPolicy(QComboBox::NoInsert);
    // A choice from the list, or a text typed and entered.
    connect(m_combo1, &QComboBox::activated, this, &Form87::Combo1_Click);
    // activated is sent for the user's choices only, not for texts set from code.
    connect(m_combo2, &QComboBox::activated, this, &Form87::Combo2_Click);
    // Both the box and its drop-down list are watched, since eventFilter notes the award when
    // either the focus arrives or the list opens.
    m_combo1->installEventFilter(this);
    m_combo1->view()->installEventFilter(this);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    // Panels are named from 1 but stored from 0; panel(1) returns m_panels[0].
    for (int i = 1; i <= 3; ++i) {
        auto *label = new QLabel(m_statusBar);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        m_statusBar->addWidget(label, 1);
        m_panels << label;
    }
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);

    m_prt1 = new printing::PreviewPane(QStringLiteral("prt1"), this);
    m_prt1->setObjectName(QStringLiteral("prt1Pane"));
    connect(m_prt1->surface(), &printing::PrintSurface::BeforeHeader, this,
            [this] { m_prt1->surface()->setHeaderFontSize(14); });
    connect(m_prt1->surface(), &printing::PrintSurface::BeforeFooter, this,
            [this] { m_prt1->surface()->setHeaderFontSize(6); });
    connect(m_prt1, &printing::PreviewPane::printFailed, this,
            [this](const QString &reason) { notice(reason); });
    // The window watches itself, so Escape reaches eventFilter when the focused control has left
    // it unhandled.
    installEventFilter(this);
}

// Puts a tool into a menu and into m_tools, with its click led to ToolClick under the same name.
QAction *Form87::addTool(QMenu *band, const char *name, const char *caption, bool check)
{
    return AddBandTool(band, name, caption, check, m_tools,
                       [this](const QString &tool) { ToolClick(tool); });
}

bool Form87::allLogs() const
{
    return m_tools.value(QStringLiteral("puAllLogs"))->isChecked();
}

// Built anew at each call, so a change in the chosen logs counts from the next search or notice.
LogScope Form87::scope() const
{
    return allLogs() ? LogScope::all(m_g.Log.allLogSelected(), m_g.Log.logName())
                     : LogScope::current(m_g.Log.logName());
}

// Takes the texts the boxes show now, not m_award and m_band, which may still name the choice
// being left.
WasSearch Form87::search() const
{
    return WasSearch{m_combo1->currentText(), m_combo2->currentText(), scope(), m_digitalModes,
                     m_phoneModes};
}

// Called at the start of a search and not from contacts(), which Auto Select may call for many
// states in a row.
void Form87::tellWhenNoLogsChosen() const
{
    if (allLogs() && scope().noneSelected)
        m_s->message(NoLogsSelectedMessage(), QMessageBox::Information);
}

// Reads either the confirmed or the unconfirmed contacts of one state, and notes in
// m_foundConfirmed which kind was asked for last. List1_Click relies on that flag, so the last
// call before the list is shown must be the one that filled it.
QVector<WasContact> Form87::contacts(const QString &state, bool unconfirmed)
{
    QString error;
    const auto found = SelectStateContacts(m_g.Log.path(), state, unconfirmed, search(), &error);
    m_foundConfirmed = !unconfirmed;
    if (!found) {
        notice(QStringLiteral("The contacts of ") + state + QStringLiteral(" cannot be read: ") +
               error);
        // To the caller a failed read looks like a state without contacts; the operator has been
        // told by then.
        return {};
    }
    return *found;
}

void Form87::notice(const QString &text) const
{
    m_s->message(text, QMessageBox::Warning);
}

// The one way for edits to reach both the grid and the work table. If the write fails, the grid
// still shows the new rows.
void Form87::setRows(const QVector<WasRow> &rows)
{
    // Noted before the reset, which clears it. With row 12 current, row 12 is current again
    // afterwards, in the first column; -1 means there was none.
    const int current = m_grid->currentIndex().row();
    m_model->setRows(rows);
    if (current >= 0)
        m_grid->setCurrentIndex(m_model->index(current, 0));
    QString error;
    if (!WriteWasRows(m_g.Log.path(), rows, &error))
        notice(QStringLiteral("The WAS work table cannot be written: ") + error);
}

void Form87::fillEndorsements(const QString &award)
{
    // While the list is cleared and filled, the flag makes Combo2_Click return at once, so a
    // half-filled box cannot cause a save or a load.
    m_refilling = true;
    m_combo2->clear();
    m_combo2->addItems(WasEndorsementList(award));
    m_combo2->setCurrentText(QStringLiteral("Initial"));
    m_refilling = false;
}

// --- Events ------------------------------------------------------------------------

void Form87::Form_Activate()
{
    // The first activation ends loading. Before it, Combo1_Click neither saves nor loads and
    // Combo2_Click does nothing.
    m_loading = false;
    m_award = m_combo1->currentText();
    m_band = m_combo2->currentText();
    // Also gives the third panel its first text, which showCounts leaves alone.
    ShowWasCounts();
}

// Notes the award before the operator changes it, so that the save in Combo1_Click goes to the
// slot being left.
void Form87::Combo1_GotFocus()
{
    m_award = m_combo1->currentText();
}

// When this runs the box already shows the new award while m_award still holds the old one.
// Leaving Mixed with Initial, the rows are first saved to the slot of Mixed and Initial; only then
// do the remembered names change and the new slot load. Saving later would file the old rows under
// the new award.
void Form87::Combo1_Click()
{
    if (!m_loading)
        SaveWasSelections();
    fillEndorsements(m_combo1->currentText());
    m_award = m_combo1->currentText();
    // Must equal the text fillEndorsements has just put in the box, as each award starts at that
    // endorsement.
    m_band = QStringLiteral("Initial");
    if (!m_loading) {
        LoadWasSelections(GetWasAwardRef());
        ShowWasCounts();
    }
}

// The same order as for the award: save under the old m_band, take the new one, load, count.
// m_award does not change here.
void Form87::Combo2_Click()
{
    if (m_loading || m_refilling)
        return;
    SaveWasSelections();
    m_band = m_combo2->currentText();
    LoadWasSelections(GetWasAwardRef());
    ShowWasCounts();
}

void Form87::Command1_Click()
{
    AutoSelectWasQsos();
}

// Must list each tool that ToolClick handles. A new tool needs its name here, a menu entry in
// buildControls and a branch in ToolClick.
bool Form87::knowsTool(const QString &name) const
{
    static const QSet<QString> names{"puAllLogs",         "puRemoveAllContacts", "puUnconfirmed",
                                     "puARRLApplication", "puRecordSheet",       "mnuClose",
                                     "puDisplayContacts"};
    return names.contains(name);
}

void Form87::ToolClick(const QString &tool)
{
    if (!KnowsOrReportsTool(*this, *this, tool))
        return;
    if (tool == QLatin1String("puAllLogs")) {
        // The mark is already inverted: save under the scope that was.
        QAction *a = m_tools.value(tool);
        // For a click that turns the mark on: it is set back to off, the rows are saved to the
        // current-log slot, the mark is set on again and the all-logs slot is loaded.
        // GetWasAwardRef reads the mark, so the slot follows it each time.
        a->setChecked(!a->isChecked());
        m_award = m_combo1->currentText();
        m_band = m_combo2->currentText();
        SaveWasSelections();
        a->setChecked(!a->isChecked());
        LoadWasSelections(GetWasAwardRef());
        ShowWasCounts();
    } else if (tool == QLatin1String("puRemoveAllContacts")) {
        ClearWasSelections(true);
        ShowWasCounts();
    } else if (tool == QLatin1String("puUnconfirmed")) {
        RemoveUnconfirmedWasQsos(true);
        ShowWasCounts();
    } else if (tool == QLatin1String("puARRLApplication")) {
        FillWasApplicationForm();
    } else if (tool == QLatin1String("puRecordSheet")) {
        // Fills m_sheetBody, which CreateDoc then renders; the order matters.
        SelectWasSheetRows();
        CreateDoc();
    } else if (tool == QLatin1String("mnuClose")) {
        // Closes the print preview, not the window, and undoes the locking CreateDoc did.
        const BusyPointer busy;
        m_prt1->hide();
        EnableWasTools(true);
    } else if (tool == QLatin1String("puDisplayContacts")) {
        const int row = m_grid->currentIndex().row();
        // Without a current row the call is empty, and it is passed on as such.
        const QString call = row >= 0 && row < rows().size() ? rows().at(row).call : QString();
        m_s->displayContacts(call);
    }
}

// Only the reports menu depends on something outside the window. The form file is looked for at
// each opening, so a file added or removed meanwhile is noticed.
void Form87::BandOpening(const QString &band)
{
    if (band != QLatin1String("puReports"))
        return;
    const QString form =
        platform::FindPathAnyCase(m_g.DataPath + QStringLiteral("/award/WASApplication.pdf"));
    m_tools.value(QStringLiteral("puARRLApplication"))->setEnabled(QFileInfo(form).isFile());
}

void Form87::Grid_CellButton(int row)
{
    if (row < 0 || row >= rows().size())
        return;
    tellWhenNoLogsChosen();
    m_grid->setCurrentIndex(m_model->index(row, WasRowsModel::CallColumn));
    // The pick comes later, in List1_Click, which needs to know the row the list was opened for.
    m_listRow = row;
    m_list->clear();
    m_list->addItem(QStringLiteral("None"));
    const QString state = rows().at(row).state;
    // Unconfirmed contacts are offered only when there are no confirmed ones. The two kinds are
    // never mixed in one list, so the single flag m_foundConfirmed holds for each contact in it.
    QVector<WasContact> found = contacts(state, false);
    if (found.isEmpty())
        found = contacts(state, true);
    for (const WasContact &k : found) {
        // Giving the list as parent appends the item, so contacts follow "None" at index 0.
        auto *item = new QListWidgetItem(WasContactItem(k), m_list);
        // List1_Click reads these values back by the same role offsets: 0 id, 1 day, 2 band, 3
        // mode, 4 call. Change both places together.
        item->setData(Qt::UserRole, k.id);
        item->setData(Qt::UserRole + 1, QVariant::fromValue(k.day));
        item->setData(Qt::UserRole + 2, k.band);
        item->setData(Qt::UserRole + 3, k.mode);
        item->setData(Qt::UserRole + 4, k.call);
    }
    // The first entry current, none chosen: an arrow key reaching the list
    // steps from there, however often the list was filled before.
    m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // The cell's rectangle is in viewport coordinates and the list is placed in the window's,
    // hence the mapping. A cell whose bottom is at 59 gets the list's top at 60.
    const QRect cell = m_grid->visualRect(m_model->index(row, WasRowsModel::CallColumn));
    const QPoint at = m_grid->viewport()->mapTo(this, QPoint(cell.left(), cell.bottom() + 1));
    m_list->move(at);
    m_list->raise();
    m_list->show();
}

// Puts the picked contact, or nothing for "None", into the row the list was opened for.
void Form87::List1_Click(int index)
{
    m_list->hide();
    QListWidgetItem *item = m_list->item(index);
    // item() gives null for an index outside the list, and the rows are checked again because the
    // pick comes after the opening.
    if (!item || m_listRow < 0 || m_listRow >= rows().size())
        return;
    // The model hands out a const reference, so the change is made on a copy and given back
    // through setRows.
    QVector<WasRow> r = rows();
    WasRow &row = r[m_listRow];
    if (item->text().toLower() == QLatin1String("none")) {
        row.clear();
    } else {
        // The parts come from the contact itself, so an empty band or mode
        // cannot shift them.
        row.call = item->data(Qt::UserRole + 4).toString();
        row.worked = item->data(Qt::UserRole + 1).toDate();
        row.band = item->data(Qt::UserRole + 2).toString();
        row.mode = item->data(Qt::UserRole + 3).toString();
        row.confirmed = m_foundConfirmed ? QStringLiteral("Y") : QString(QLatin1String(""));
        // The contact's id. SaveWasSelections takes a value above 0 as a sign that the row holds a
        // pick.
        row.callLink = item->data(Qt::UserRole).toLongLong();
    }
    // Changes the grid and the work table only. The award links follow at the next save: on a
    // change of award, endorsement or scope, or on closing.
    setRows(r);
    ShowWasCounts();
}

// The menu opens even over a row without a call; its entry is then disabled.
void Form87::Grid_RightButton(int row, const QPoint &globalPos)
{
    const bool hasCall = row >= 0 && row < rows().size() && rows().at(row).hasCall();
    m_tools.value(QStringLiteral("puDisplayContacts"))->setEnabled(hasCall);
    m_popup->popup(globalPos);
}

// --- Links, Auto Select, counts ----------------------------------------------------

qint32 Form87::GetWasAwardRef()
{
    // An empty remembered name is filled from its box. Otherwise the remembered names count, which
    // lets a caller choose the old or the new slot by calling before or after it updates them.
    if (m_award.isEmpty())
        m_award = m_combo1->currentText();
    if (m_band.isEmpty())
        m_band = m_combo2->currentText();
    return WasSlot(m_award, m_band, allLogs());
}

void Form87::LoadWasSelections(qint32 slot)
{
    // Starts from the rows at hand when there are 50 of them, else from an empty set.
    QVector<WasRow> r = rows().size() == 50 ? rows() : EmptyWasRows();
    QString error;
    // Cleared before each load, so a failure on an earlier slot does not hold back saves after a
    // good read.
    m_unreadSlot.reset();
    // The namespace is needed: inside the class the bare name would mean the member function.
    if (!awards::LoadWasSelections(m_g.Log.path(), slot, allLogs(), m_g.Log.logName(), r, &error)) {
        notice(QStringLiteral("The WAS award choices cannot be read: ") + error);
        // The rows may still hold the slot just left. Kept, they would be saved under the new slot
        // later.
        ClearWasRows(r);
        m_unreadSlot = slot;
    }
    setRows(r);
}

// Stores the rows under the remembered choice, so callers run it before they change m_award,
// m_band or the mark.
void Form87::SaveWasSelections()
{
    const qint32 slot = GetWasAwardRef();
    // Rows emptied by a failed read would empty the slot: its stored links
    // stay until the operator picks contacts for it.
    if (m_unreadSlot == slot && std::none_of(rows().cbegin(), rows().cend(),
                                             [](const WasRow &r) { return r.callLink > 0; }))
        return;
    QString error;
    if (!awards::SaveWasSelections(m_g.Log.path(), slot, allLogs(), m_g.Log.logName(), rows(),
                                   &error))
        notice(QStringLiteral("The WAS award choices could not be saved; the award links are as "
                              "they were.\n\n") +
               error);
}

void Form87::AutoSelectWasQsos()
{
    tellWhenNoLogsChosen();
    {
        const BusyPointer busy;
        m_progress->setValue(0);
        m_progress->show();
        // Worked out on a copy, so the grid resets and the table is written once at the end, not
        // for each state.
        QVector<WasRow> r = rows();
        // The rows ask for contacts through the callback, which also moves m_foundConfirmed. A
        // list opened earlier could no longer trust that flag; the reset in setRows hides it.
        AutoSelectWasRows(
            r,
            [this](const QString &state, bool unconfirmed) { return contacts(state, unconfirmed); },
            [this](int done) { m_progress->setValue(done * 100 / 50); });
        setRows(r);
    }
    // After the block, so the pointer is already back to normal.
    m_progress->hide();
    ShowWasCounts();
}

// Clears the rows in the grid and the work table; the stored links change only when the slot is
// next saved.
void Form87::ClearWasSelections(bool)
{
    editRows(ClearWasRows);
}

void Form87::RemoveUnconfirmedWasQsos(bool)
{
    editRows(RemoveUnconfirmedWasRows);
}

// A plain function pointer is enough, since the edits need nothing but the rows. With no rows
// nothing is written or counted.
void Form87::editRows(void (*edit)(QVector<WasRow> &rows))
{
    if (rows().isEmpty())
        return;
    QVector<WasRow> r = rows();
    edit(r);
    setRows(r);
    ShowWasCounts();
}

void Form87::showCounts(const WasCounts &c)
{
    m_panels[0]->setText(QStringLiteral("Confirmed: ") + QString::number(c.confirmed));
    m_panels[1]->setText(QStringLiteral("Worked (not confirmed): ") + QString::number(c.worked));
}

// Call it after a change to the rows or to the all-logs mark; the third panel shows the mark.
void Form87::ShowWasCounts()
{
    showCounts(CountWasRows(rows()));
    m_panels[2]->setText(allLogs() ? QStringLiteral("All Logs Used")
                                   : QStringLiteral("Current Log"));
}

// Switches between editing (true) and print preview (false). Close is enabled only in preview,
// while the menus, Auto Select and both boxes are locked, so the choice cannot change under a
// sheet being shown.
void Form87::EnableWasTools(bool normal)
{
    for (const char *t : {"mnuView", "mnuMaintenance", "mnuReports"})
        m_tools.value(QLatin1String(t))->setEnabled(normal);
    m_tools.value(QStringLiteral("mnuClose"))->setEnabled(!normal);
    m_command1->setEnabled(normal);
    m_combo1->setEnabled(normal);
    m_combo2->setEnabled(normal);
}

// --- Output ------------------------------------------------------------------------

int Form87::SelectWasSheetRows()
{
    QString error;
    const auto table = ReadWasRows(m_g.Log.path(), &error);
    if (!table) {
        notice(QStringLiteral("The WAS work table cannot be read: ") + error);
        m_sheetBody = WasSheetBody(rows());
        return int(rows().size());
    }
    m_sheetBody = WasSheetBody(*table);
    return int(table->size());
}

void Form87::CreateDoc()
{
    // The tools stay locked after this returns; the Close tool frees them.
    EnableWasTools(false);
    const BusyPointer busy;
    printing::PrintSurface *surface = m_prt1->surface();
    surface->setZoomMode(4);
    m_prt1->show();
    // The preview has the same place as the grid, so it must be on top to be seen.
    m_prt1->raise();
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    RenderRecordSheet(*surface, WasSheetSpec(DxccSheetFooter(m_g.VersionText, date), m_g.MyCall),
                      m_sheetBody);
}

void Form87::FillWasApplicationForm()
{
    // The values are given by position, so their order must match the members of WasIdentity.
    WasIdentity id{m_g.MyCall, m_g.MyName,  m_g.MyAddress1, m_g.MyAddress2,
                   m_g.MyCity, m_g.MyState, m_g.MyZip};
    AwardFormRequest request;
    request.pdfPath =
        platform::FindPathAnyCase(m_g.DataPath + QStringLiteral("/Award/WASApplication.pdf"));
    // The field data goes into the folder where the form itself was found.
    request.fdfPath =
        QFileInfo(request.pdfPath).absolutePath() + QStringLiteral("/WASApplication.fdf");
    request.fields = WasApplicationFields(id, m_combo1->currentText(), m_combo2->currentText());
    AwardFormHost host;
    host.openUrl = [this](const QUrl &url) { return m_s->openUrl(url); };
    host.message = [this](const QString &text, int icon) { m_s->message(text, icon); };
    FillAwardForm(request, host);
}

// --- Frame -------------------------------------------------------------------------

void Form87::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Works in twips and converts at the end. The positions live in m_bottom between calls, so below a
// limit the last ones computed stay, or the designed ones if there were none.
void Form87::layOut()
{
    // Twips, as the window was designed: the bottom row keeps its places
    // when the window is too narrow or too low for the rule.
    const int w = width() * TwipsPerPixel;
    const int h = height() * TwipsPerPixel;
    BottomRow &b = m_bottom;
    // The labels as wide as their text needs, at the least as designed.
    const int label1Width = qMax(450, m_label1->sizeHint().width() * TwipsPerPixel);
    const int label2Width = qMax(975, m_label2->sizeHint().width() * TwipsPerPixel);
    // The row is built from the right edge leftwards with gaps of 200. For w = 9000 and labels at
    // their least widths: second box 7585, its label 6410, first box 4995, its label 4345, button
    // 3050.
    if (w > 6000) {
        b.combo2Left = w - 1215 - 200;
        b.label2Left = b.combo2Left - label2Width - 200;
        b.combo1Left = b.label2Left - 1215 - 200;
        b.label1Left = b.combo1Left - label1Width - 200;
        b.command1Left = b.label1Left - 1095 - 200;
    }
    // h = 4000 gives a grid 2400 high and the row at 2475, the same as the designed values.
    if (h > 3000) {
        b.gridHeight = h - 1600;
        b.top = b.gridHeight + 75;
    }
    const int bar = m_bar->sizeHint().height();
    m_bar->setGeometry(0, 0, width(), bar);
    // The bar's height is in pixels, so it is added after the conversion from twips.
    const auto place = [bar](QWidget *control, int left, int top, int width, int height) {
        control->setGeometry(PxRect(left, top, width, height).translated(0, bar));
    };
    place(m_combo2, b.combo2Left, b.top, 1215, 315);
    place(m_label2, b.label2Left, b.top + 30, label2Width, 255);
    place(m_combo1, b.combo1Left, b.top, 1215, 315);
    place(m_label1, b.label1Left, b.top + 30, label1Width, 255);
    place(m_command1, b.command1Left, b.top, 1095, 375);
    const QRect grid = PxRect(0, 0, w - 150, b.gridHeight).translated(0, bar);
    m_grid->setGeometry(grid);
    m_prt1->setGeometry(grid);
    // Lies across the grid's lower edge: from 50 twips above it to 55 below, which ends before the
    // bottom row at 75.
    m_progress->setGeometry(grid.left(), bar + TwipsToPixels(b.gridHeight - 50), grid.width(),
                            TwipsToPixels(105));
    const int status = m_statusBar->sizeHint().height();
    m_statusBar->setGeometry(0, height() - status, width(), status);
}

// Only Escape is consumed here. The other events are noted and passed on, so the boxes and the
// grid behave as usual.
bool Form87::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_combo1 && event->type() == QEvent::FocusIn) ||
        (watched == m_combo1->view() && event->type() == QEvent::Show))
        Combo1_GotFocus();
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress)
        m_list->hide();
    // Escape is taken even when the list is already hidden, so it goes no further than this
    // window.
    if (watched == this && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_list->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The last chance to store the rows as links. The window closes even if the save fails; the
// operator gets the notice first.
void Form87::closeEvent(QCloseEvent *event)
{
    SaveWasSelections();
    event->accept();
}

} // namespace velorin::awards
