/*
 * Runs the edit window for one logged contact: the columns shown in the log grid become the rows
 * of aQSOData, which the field grid displays and edits. LoadQSOGrid fills the rows and keeps the
 * contact's id in m_shownId; saving and deleting that contact go by this id, not by the log grid's
 * current row. OK, Next and Previous take over pending input and then call SaveQSOEdits, which
 * checks the fields and writes if bQSOChanged is set. Deletes of the shown or selected contacts
 * end in afterDelete. The log window is fetched anew where it is needed, since it can close while
 * a question is open.
 */
#include "main/logcompanions/qsoedit/qsoedit.h"
#include "main/core/hookmembers.h"

#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/rowgrid.h"
#include "main/logbook/contactfields.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"
#include "main/logbook/modetable.h"
#include "main/logcompanions/qsoedit/deleteconfirm.h"
#include "main/logcompanions/qsoedit/qsoeditmodel.h"
#include "main/logcompanions/qsoedit/qsofieldchecks.h"
#include "main/logcompanions/qsoedit/qsolookup.h"
#include "main/logcompanions/qsoedit/qsosave.h"
#include "main/logwindow/countylist.h"
#include "main/logwindow/grid/contacttransfer.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <tuple>

namespace velorin {

namespace {

// The columns the log grid shows, with their display positions.
QList<ShownLogColumn> ShownColumns(LogGrid &grid)
{
    QList<ShownLogColumn> out;
    const QHeaderView *header = grid.view()->horizontalHeader();
    const QList<GridColumn> &columns = grid.model().columns();
    // Columns are walked in model order, but the position comes from the header, which the
    // operator may have rearranged. Hidden columns keep their visual index, so positions can have
    // gaps: with the second of three columns hidden they are 0 and 2.
    for (int logical = 0; logical < columns.size(); ++logical)
        if (!grid.view()->isColumnHidden(logical))
            out.append({columns.at(logical).caption, columns.at(logical).field,
                        header->visualIndex(logical)});
    return out;
}

// The contact stored just before `id` in MainLog, whatever its log.
qint64 PrecedingId(const QString &logbookPath, qint64 id)
{
    qint64 preceding = -1;
    // MAX over no rows still returns one row, holding NULL. The isNull test keeps -1 for the first
    // contact in the logbook.
    ReadFirstRow(logbookPath, QStringLiteral("SELECT MAX(id) FROM MainLog WHERE id < ?"), {id},
                 [&](const QSqlQuery &q) {
                     if (!q.value(0).isNull())
                         preceding = q.value(0).toLongLong();
                 });
    return preceding;
}

// The contact before the one that deleting rows leaves current: the first
// row listed after `anchor` (the last row deleted) that is still there, or
// the last row when none is; -1 when that row is the first.
qint64 IdBeforeLanding(const QList<qint64> &listedBefore, qint64 anchor, const LogGridModel &now)
{
    const int count = now.rowCount();
    if (count == 0)
        return -1;
    // With the list 10, 11, 12, 13, rows 11 and 12 deleted and 12 as anchor, the search starts at
    // 13, finds it at row 1 and returns the id at row 0, which is 10. An anchor not in the list
    // gives indexOf -1, so i starts at 0, the loop does not run and the last row is taken.
    int landing = count - 1;
    for (qsizetype i = listedBefore.indexOf(anchor) + 1; i > 0 && i < listedBefore.size(); ++i)
        if (const int row = now.rowOfId(listedBefore.at(i)); row >= 0) {
            landing = row;
            break;
        }
    return landing > 0 ? now.idAt(landing - 1) : -1;
}

// The list is a child of the window, not of the grid, and starts hidden; openPicker moves it under
// a cell and shows it.
QListWidget *Picker(QWidget *parent, const char *name, int widthTwips, int heightTwips)
{
    auto *list = NamedChild<QListWidget>(name, parent);
    list->resize(widthTwips / TwipsPerPixel, heightTwips / TwipsPerPixel);
    list->hide();
    return list;
}

} // namespace

Form34::Form34(Globals &g, LogViewState &view, std::unique_ptr<QsoEditServices> services,
               QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      m_g(g), m_logView(view), m_s(std::move(services))
{
    Q_ASSERT(m_s);
    setObjectName(QStringLiteral("Form34"));
    setWindowTitle(QStringLiteral("QSO Edit"));
    setSizeGripEnabled(true);
    // The widgets must exist before LoadQSOGrid fills them and before the event filters are
    // installed.
    buildWindow();
    new WindowKeyPreview(this, *this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_address, m_comment, m_grid})
        w->installEventFilter(this);

    bBusy = false;
    // done() releases this hold, so each way of closing the window has to pass through done().
    m_g.SpotList->setHold(true);
    const WindowPlace &kept = m_g.places().of(PlacedWindow::EditQso);
    QSize size(4965 / TwipsPerPixel, 4380 / TwipsPerPixel);
    // A kept width or height of 0 or less counts as not kept, and the default for that side stays.
    // Each side is decided on its own.
    if (kept.width > 0)
        size.setWidth(kept.width / TwipsPerPixel);
    if (kept.height > 0)
        size.setHeight(kept.height / TwipsPerPixel);
    resize(size);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Zero stands for no kept position: that coordinate is then chosen so that a window of the
    // default size sits in the middle of the screen.
    move(kept.left != 0 ? kept.left / TwipsPerPixel : area.center().x() - 4965 / TwipsPerPixel / 2,
         kept.top != 0 ? kept.top / TwipsPerPixel : area.center().y() - 4380 / TwipsPerPixel / 2);

    LoadQSOGrid();
    // Runs after LoadQSOGrid because the height needed depends on the number of rows loaded. A
    // height the operator left behind is not overruled.
    if (kept.height <= 0)
        fitToFields();
    bQSOChanged = false;
    m_modes->addItems(ModeShortNames(m_g.BandPlanDb));
    // LoadQSOGrid has just set tState and tCounty. A county list is looked up for two-character
    // states; anything else leaves the list empty.
    if (tState.size() == 2) {
        fillCounties(tState, tCounty);
    } else {
        m_counties->clear();
    }
    moveToFieldRow(m_logView.editRow());
}

Form34::~Form34()
{
    qApp->removeEventFilter(this);
}

void Form34::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_bar = NamedChild<QToolBar>("ActiveBar1", this);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_bar);
    // Each tool is kept in m_tools under its object name and reports that name to toolClicked. A
    // new tool therefore needs its name in knowsTool and a branch in toolClicked as well.
    const auto addTool = [this](const char *name, const char *caption) {
        auto *a = NamedChild<QAction>(name, caption, this);
        m_tools.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, a] { toolClicked(a->objectName()); });
        return a;
    };
    for (const auto &[name, caption] :
         {std::pair{"mnuNext", "&Next QSO"}, std::pair{"mnuPrevious", "&Previous QSO"},
          std::pair{"mnuLookup", "Look&up"}, std::pair{"mnuDXCC", "D&XCC Num"}})
        m_bar->addAction(addTool(name, caption));
    m_popup = NamedChild<QMenu>("PopupBand1", this);
    m_popup->addAction(addTool("puDeleteAll", "&Delete All"));
    m_popup->addAction(addTool("puDeleteSelected", "Delete &Selected"));
    // The selection belongs to the log window and can change at any time, so the entry is switched
    // on or off each time the menu opens.
    connect(m_popup, &QMenu::aboutToShow, this, [this] {
        LogGrid *lg = logGrid();
        m_tools.value(QStringLiteral("puDeleteSelected"))
            ->setEnabled(lg && lg->selectedCount() > 0);
    });
    // The button itself deletes the contact shown; the arrow beside it opens the menu with the
    // other two deletes. The tool button exists only once the action is in the bar, hence
    // addAction before widgetForAction.
    QAction *del = addTool("tbEditDelete", "&Delete QSO");
    del->setMenu(m_popup);
    m_bar->addAction(del);
    if (auto *b = qobject_cast<QToolButton *>(m_bar->widgetForAction(del)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    // The key handler below runs the Alt keys: no shortcut of the tools may
    // run them a second time.
    for (QAction *a : std::as_const(m_tools))
        a->setShortcut(QKeySequence());

    m_grid = NamedChild<QTableView>("TDBGrid1", this);
    // The model works on aQSOData, which other methods also change directly. LoadQSOGrid calls
    // reload() afterwards for a new set of rows, PickDXCCNumber calls valuesChanged() for new
    // values in the same rows.
    m_model = new QsoEditModel(aQSOData, this);
    connect(m_model, &QsoEditModel::edited, this, [this](int row) { cellEdited(row); });
    m_grid->setModel(m_model);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // Rows as high as their text: most fields are in view at once.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    layout->addWidget(m_grid, 1);
    // Must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { currentFieldChanged(); });
    // Keys typed go to the current field.
    LeftAndRightPressesOnly(*m_grid);
    // A pop-up does not move with the rows, so scrolling closes it and takes over its value.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { commitPicker(true); });
    connect(m_grid, &QTableView::clicked, this, [this] {
        if (const int row = currentFieldRow(); row >= 0)
            m_logView.setEditRow(row);
    });
    // As a child of the viewport the button is placed in the same coordinates as the cells.
    // Without a focus policy, a click on it leaves the focus where it is.
    m_cellButton = new QToolButton(m_grid->viewport());
    m_cellButton->setObjectName(QStringLiteral("CellButton"));
    m_cellButton->setArrowType(Qt::DownArrow);
    m_cellButton->setFocusPolicy(Qt::NoFocus);
    m_cellButton->hide();
    connect(m_cellButton, &QToolButton::clicked, this, [this] { openPicker(); });

    auto *label = NamedChild<QLabel>("Label1", "Comment", this);
    layout->addWidget(label);
    m_comment = NamedChild<QPlainTextEdit>("Text1", this);
    m_comment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_comment->setMaximumHeight(80);
    m_comment->setTabChangesFocus(true);
    // Filling the box for a new contact fires this signal too; m_loading keeps that from counting
    // as an edit.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            markEdited();
    });
    layout->addWidget(m_comment);

    // What the contact brought along from another program's file without a
    // column of its own (SUBMODE, NOTES, ...): shown, written back on export.
    m_adifLabel = NamedChild<QLabel>("AdifFieldsLabel", "Other ADIF fields", this);
    layout->addWidget(m_adifLabel);
    m_adifFields = new QTableWidget(0, 2, this);
    m_adifFields->setObjectName(QStringLiteral("AdifFields"));
    m_adifFields->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Data")});
    m_adifFields->verticalHeader()->hide();
    m_adifFields->horizontalHeader()->setStretchLastSection(true);
    m_adifFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_adifFields->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_adifFields);
    m_adifLabel->hide();
    m_adifFields->hide();

    auto *buttons = new QHBoxLayout;
    // Enter on a focused Cancel cancels; elsewhere it is OK.
    m_cancel = NamedChild<QPushButton>("Command5", "Cancel", this);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    m_ok = NamedChild<QPushButton>("Command1", "OK", this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { OK(); });
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    m_modes = Picker(this, "List1", 1335, 1035);
    m_flags = Picker(this, "List2", 1095, 645);
    // The cell receives just the first character of the chosen item: "C (Checked)" is stored as C,
    // "--" as a single dash.
    m_flags->addItems(
        {QStringLiteral("--"), QStringLiteral("S (Submtted)"), QStringLiteral("C (Checked)")});
    m_counties = Picker(this, "List3", 1335, 1230);
    // What a list shows current goes into the cell when it closes: only the
    // left button moves it.
    for (QListWidget *list : {m_modes, m_flags, m_counties}) {
        LeftButtonSelectsOnly(list);
        LeftDoubleClickOnly(*list);
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { listChosen(list); });
    }
    m_address = NamedChild<QPlainTextEdit>("Text2", this);
    m_address->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_address->resize(3975 / TwipsPerPixel, 1095 / TwipsPerPixel);
    m_address->hide();
}

Form23 *Form34::logWindow() const
{
    return m_s->logWindow();
}

// Null once the log window is gone. Callers test the result and fetch it again after a question,
// instead of holding the pointer across it.
LogGrid *Form34::logGrid() const
{
    Form23 *w = logWindow();
    return w ? w->grid() : nullptr;
}

// Const so that CheckQsoFields can call it through a const reference; the box needs a non-const
// parent, hence the cast.
int Form34::message(const QString &text, int icon, int buttons) const
{
    return m_s->messageBox(const_cast<Form34 *>(this), text, icon, buttons);
}

bool Form34::speechOn() const
{
    return m_g.Sound.speechAvailable() && m_g.SpeakControl.contains(QLatin1String("|al|"));
}

void Form34::speak(const QString &text) const
{
    Form23 *w = logWindow();
    if (speechOn() && w)
        w->services().speak(text, true);
}

int Form34::currentFieldRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Brings any row number into range: with 12 rows, 99 becomes 11 and -1 becomes 0. The empty case
// has to return first, because std::clamp needs its lower bound not to exceed the upper. The
// current column is kept.
void Form34::moveToFieldRow(int row)
{
    if (aQSOData.isEmpty())
        return;
    row = std::clamp(row, 0, int(aQSOData.size()) - 1);
    const int column = std::max(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_model->index(row, column));
    m_grid->scrollTo(m_grid->currentIndex());
}

// --- Loading ----------------------------------------------------------------

void Form34::LoadQSOGrid()
{
    // Cleared first, so that a load that ends early leaves no state or county of the previous
    // contact for the county list.
    tState.clear();
    tCounty.clear();
    LogGrid *lg = logGrid();
    if (!lg || lg->model().rowCount() == 0)
        return;
    if (lg->currentRow() < 0)
        lg->setCurrentRow(0);
    const qint64 id = lg->currentId();
    const QVariantMap contact = ReadContact(m_g.Log.path(), id);
    if (contact.isEmpty())
        return;
    // From here on this id names the contact being edited, even if the log window moves to another
    // row meanwhile.
    m_shownId = id;
    // Until it is cleared below, textChanged, cellEdited and the speech all stay quiet: filling
    // the window is neither an edit nor a move by the operator.
    m_loading = true;
    // Read before reload(), which leaves the grid without a current cell.
    const int keepColumn = std::max(0, m_grid->currentIndex().column());
    aQSOData = BuildQsoEditRows(ShownColumns(*lg), contact, m_g.FrequencyFormat);
    for (const QsoEditRow &r : std::as_const(aQSOData)) {
        if (r.caption == QLatin1String("State") && !r.value.toString().isEmpty())
            tState = r.value.toString();
        if (r.caption == QLatin1String("County") && !r.value.toString().isEmpty())
            tCounty = r.value.toString();
    }
    m_model->reload();
    // The new rows leave the grid without a current cell: it stands on the
    // row it stood on before, the first one included.
    if (!aQSOData.isEmpty())
        m_grid->setCurrentIndex(m_model->index(
            std::clamp<int>(m_logView.editRow(), 0, int(aQSOData.size()) - 1), keepColumn));
    sCall = contact.value(QStringLiteral("call")).toString();
    setWindowTitle(QStringLiteral("Edit QSO: ") + sCall + QStringLiteral("  ID") +
                   QString::number(id) + QStringLiteral(" Log: ") +
                   contact.value(QStringLiteral("log_name")).toString());
    const QString comment = contact.value(QStringLiteral("comment")).toString();
    // setPlainText() would reset the cursor and the undo history even for an equal text.
    if (m_comment->toPlainText() != comment)
        m_comment->setPlainText(comment);
    showAdifFields(id);
    // Kept for PickDXCCNumber, which hands it to the entity choice.
    sWPX = m_s->facts()(QStringLiteral("GetPrefixMasterPrefix"), sCall);
    m_loading = false;
    m_grid->viewport()->update();
    // Repeats what was held back while loading: the cell button is placed, the row remembered and
    // the current value spoken once.
    currentFieldChanged();
}

void Form34::showAdifFields(qint64 id)
{
    QList<ContactField> fields;
    {
        // The inner block closes the connection before the table is filled. If the logbook does
        // not open, the list stays empty and the table is hidden.
        DbConnection c(m_g.Log.path());
        if (c.isOpen())
            fields = ReadContactFields(c.db(), id);
    }
    m_adifFields->setRowCount(int(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        m_adifFields->setItem(i, 0, new QTableWidgetItem(fields[i].name));
        // A value over several lines shows them side by side.
        QString value = fields[i].value;
        // The pair goes first; otherwise its \r would stay behind. "a\r\nb\nc" becomes "a / b /
        // c", while the tooltip keeps the original lines.
        value.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
        value.replace(QLatin1Char('\n'), QStringLiteral(" / "));
        auto *item = new QTableWidgetItem(value);
        item->setToolTip(fields[i].value);
        m_adifFields->setItem(i, 1, item);
    }
    m_adifFields->resizeColumnToContents(0);
    // Up to three rows show at once; the window grows by the table rather
    // than taking the room from the field grid, and gives it back after.
    const int shown = int(qMin<qsizetype>(fields.size(), 3));
    const int tableHeight = m_adifFields->horizontalHeader()->sizeHint().height() +
                            shown * m_adifFields->verticalHeader()->defaultSectionSize() +
                            2 * m_adifFields->frameWidth();
    m_adifFields->setFixedHeight(tableHeight);
    const int extra =
        fields.isEmpty() ? 0
                         : tableHeight + m_adifLabel->sizeHint().height() + 2 * layout()->spacing();
    m_adifLabel->setVisible(!fields.isEmpty());
    m_adifFields->setVisible(!fields.isEmpty());
    // Takes off the height added for the previous contact and adds the new one: going from 90 to
    // 60 pixels makes the window 30 lower. With an equal height nothing is resized.
    if (extra != m_adifExtraHeight) {
        resize(width(), height() - m_adifExtraHeight + extra);
        m_adifExtraHeight = extra;
    }
}

void Form34::fillCounties(const QString &state, const QString &select)
{
    m_counties->clear();
    m_counties->addItems(CountiesOfState(m_g.DataPath, state));
    if (select.isEmpty())
        return;
    // A county that the state's list does not contain leaves the list without a choice.
    const QList<QListWidgetItem *> found = m_counties->findItems(select, Qt::MatchExactly);
    if (!found.isEmpty())
        m_counties->setCurrentItem(found.first());
}

// --- The grid and its pop-ups ------------------------------------------------

void Form34::currentFieldChanged()
{
    // Comes before the range check because the button has to be hidden when there is no current
    // row.
    placeCellButton();
    const int row = currentFieldRow();
    if (row < 0 || row >= aQSOData.size())
        return;
    m_logView.setEditRow(row);
    const QsoEditRow &r = aQSOData.at(row);
    if (!m_loading && speechOn())
        speak(CurrentValueSpeech(r.caption, r.value.toString()));
}

void Form34::placeCellButton()
{
    const int row = currentFieldRow();
    if (row < 0 || row >= aQSOData.size() || PickerOf(aQSOData.at(row).caption).isEmpty()) {
        m_cellButton->hide();
        return;
    }
    const QRect cell = m_grid->visualRect(m_model->index(row, 1));
    const int side = cell.height();
    // A square as high as the cell, flush with its right edge. QRect::right() is the last pixel
    // inside, hence the + 1: with right 199 and side 20 it covers 180 to 199.
    m_cellButton->setGeometry(cell.right() - side + 1, cell.top(), side, side);
    m_cellButton->show();
    m_cellButton->raise();
}

void Form34::openPicker()
{
    const int row = currentFieldRow();
    if (row < 0 || row >= aQSOData.size())
        return;
    // PickerOf answers with the object name of the pop-up for this caption; an empty or unknown
    // name leaves picker null and nothing opens.
    const QString which = PickerOf(aQSOData.at(row).caption);
    QWidget *picker = nullptr;
    if (which == QLatin1String("Text2"))
        picker = m_address;
    else if (which == QLatin1String("List1"))
        picker = m_modes;
    else if (which == QLatin1String("List2"))
        picker = m_flags;
    else if (which == QLatin1String("List3"))
        picker = m_counties;
    // A pop-up still open under another row, or another pop-up, first puts
    // its value into its own row: the commit of two open at once would put
    // both into one.
    const std::array<const QWidget *, 4> pickers{m_address, m_modes, m_flags, m_counties};
    if (std::any_of(pickers.begin(), pickers.end(), [&](const QWidget *open) {
            return open->isVisible() && (open != picker || m_pickerRow != row);
        }))
        commitPicker();
    if (picker == m_address)
        m_address->setPlainText(aQSOData.at(row).value.toString());
    // A list opens on the cell's own value (none when it offers no such
    // item): leaving it without a choice then takes nothing over.
    if (auto *list = qobject_cast<QListWidget *>(picker)) {
        const QString value = aQSOData.at(row).value.toString();
        int at = -1;
        // Stops at the first match. Flags are compared by their first character, so the value C
        // finds "C (Checked)"; the other lists compare the whole text.
        for (int i = 0; i < list->count() && at < 0; ++i) {
            const QString item = list->item(i)->text();
            if (list == m_flags ? !value.isEmpty() && item.left(1) == value : item == value)
                at = i;
        }
        list->clearSelection();
        // An invalid index leaves the list without a current item, and commitPicker then writes
        // nothing.
        list->setCurrentIndex(at >= 0 ? list->model()->index(at, 0) : QModelIndex());
    }
    if (picker) {
        // Remembered because the grid's current cell can move while the pop-up is open;
        // pickerRow() uses it to bring the value back to this row.
        m_pickerRow = row;
        const QRect cell = m_grid->visualRect(m_model->index(row, 1));
        // The cell is measured in the grid's viewport but the pop-up is a child of the window, so
        // the point is translated. It opens one pixel below the cell.
        picker->move(m_grid->viewport()->mapTo(this, cell.bottomLeft() + QPoint(0, 1)));
        picker->show();
        picker->raise();
        picker->setFocus();
    }
    m_logView.setEditRow(row);
}

void Form34::setCell(int row, const QString &text)
{
    if (row < 0 || row >= aQSOData.size())
        return;
    m_model->setData(m_model->index(row, 1), text);
}

int Form34::pickerRow() const
{
    // Falls back to the current row when the remembered one is unset or lies beyond rows that have
    // been reloaded since.
    return m_pickerRow >= 0 && m_pickerRow < aQSOData.size() ? m_pickerRow : currentFieldRow();
}

// Closes whatever pop-up is open and puts its value into the row it was opened for. Each pop-up is
// hidden before its value is set, so a second commitPicker started by the model's edited signal
// finds it closed already. With nothing open the call does nothing, so it can precede any command.
void Form34::commitPicker(bool scrolled)
{
    const int row = pickerRow();
    const QString cell =
        row >= 0 && row < aQSOData.size() ? aQSOData.at(row).value.toString() : QString();
    if (m_address->isVisible()) {
        m_address->hide();
        const QString text = m_address->toPlainText();
        // A scroll takes a changed address only, cut to 100 characters.
        if (!scrolled) {
            // Outside a scroll the address goes in uncut and the contact counts as edited, even
            // when the text is the same.
            setCell(row, text);
            markEdited();
        } else if (text != cell) {
            setCell(row, text.left(100));
            markEdited();
        }
    }
    if (m_flags->isVisible()) {
        m_flags->hide();
        // A flag equal to the cell is not written, so opening the list and leaving it does not
        // mark the contact edited. The loop below follows the same rule for modes and counties.
        if (QListWidgetItem *item = m_flags->currentItem(); item && item->text().left(1) != cell)
            setCell(row, item->text().left(1));
    }
    for (QListWidget *list : {m_modes, m_counties}) {
        if (!list->isVisible())
            continue;
        list->hide();
        if (QListWidgetItem *item = list->currentItem(); item && item->text() != cell)
            setCell(row, item->text());
    }
}

// A double click takes the item over at once. The list is hidden here, so a later commitPicker
// does not handle it again.
void Form34::listChosen(QListWidget *list)
{
    const int row = pickerRow();
    list->hide();
    QListWidgetItem *item = list->currentItem();
    if (!item || row < 0 || row >= aQSOData.size())
        return;
    const QString text = list == m_flags ? item->text().left(1) : item->text();
    if (text != aQSOData.at(row).value.toString())
        setCell(row, text);
    m_grid->setFocus();
}

void Form34::cellEdited(int row)
{
    if (m_loading)
        return;
    // A pop-up still open for another field is taken over before the state below can rebuild the
    // county list under it.
    commitPicker();
    markEdited();
    if (row < 0 || row >= aQSOData.size() || aQSOData.at(row).caption != QLatin1String("State"))
        return;
    // "oh" becomes "OH", and its two characters bring up that state's counties. The value goes
    // straight into aQSOData and not through setCell, which would report another edit. No county
    // is preselected, as the old one belongs to the former state.
    tState = aQSOData.at(row).value.toString().toUpper();
    aQSOData[row].value = tState;
    if (tState.size() == 2)
        fillCounties(tState, QString());
    else
        m_counties->clear();
}

void Form34::SetQsoFieldValue(const QString &caption, const QVariant &value)
{
    LogGrid *lg = logGrid();
    if (!lg || !lg->model().hasQuery())
        return;
    // The qualified name is needed: inside the class, the plain one would find this method and not
    // the free function.
    velorin::SetQsoFieldValue(aQSOData, caption, value);
}

// --- Checks and save -----------------------------------------------------------

QString Form34::CheckQsoFields()
{
    // The window's own boxes and, while the log window speaks, its voice.
    class WindowPrompts final : public CheckPrompts
    {
    public:
        // A local class has the access rights of the enclosing method, so it may use the window's
        // private members.
        explicit WindowPrompts(const Form34 &w) : m_w(w) {}
        void warn(const QString &text) const override
        {
            m_w.message(text, QMessageBox::Warning, QMessageBox::Ok);
        }
        bool askReplace(const QString &text) const override
        {
            // Every answer but No counts as consent to the replacement.
            return m_w.message(text, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No) !=
                   QMessageBox::No;
        }
        int askUpdate(const QString &text) const override
        {
            return m_w.message(text, QMessageBox::Question,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        void speak(const QString &text) const override { m_w.speak(text); }

    private:
        const Form34 &m_w;
    };
    const WindowPrompts p(*this);
    const CheckResult r = velorin::CheckQsoFields(aQSOData, m_s->facts(), p);
    // The checks can correct values themselves. Marking that as an edit makes SaveQSOEdits write
    // the corrections even if the operator typed nothing.
    if (r.changed)
        markEdited();
    if (r.focusRow >= 0) {
        // The grid steps to the refused field from its first row.
        m_model->reload();
        moveToFieldRow(r.focusRow);
        m_grid->setFocus();
    } else {
        // Fixed values are no move of the current cell: nothing is spoken.
        m_model->valuesChanged();
    }
    return r.outcome;
}

// True means the caller may go on, not that something was written: an unchanged contact and a
// logbook without logs also give true. False keeps the window on this contact, with the edits
// still in place.
bool Form34::SaveQSOEdits()
{
    LogGrid *lg = logGrid();
    if (!lg || !lg->model().hasQuery())
        return false;
    // The shown contact's id is used and not the log grid's current row, which may have moved
    // since.
    const qint64 id = m_shownId;
    // The contact may have gone since it was shown: nothing goes elsewhere.
    if (id < 0 || ReadContact(m_g.Log.path(), id).isEmpty()) {
        message(QStringLiteral("The QSO was not saved: it is no longer in the logbook."),
                QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    if (!LogbookHasLogs(m_g.Log.path()))
        return true;
    const QString outcome = CheckQsoFields();
    if (!ChecksAllowSave(outcome)) {
        // After a cancel the log grid goes back to the contact that is still open here.
        if (outcome.toLower() == QLatin1String("cancelled"))
            lg->setCurrentRow(lg->model().rowOfId(id));
        return false;
    }
    // Tested after the checks, not before them, because CheckQsoFields may have set it.
    if (!bQSOChanged)
        return true;
    // Besides the rows shown, the write takes those that EntityFollowers derives from them and
    // from the contact as it is stored now.
    const QsoSaveResult r = WriteContactEdits(
        m_g.Log.path(), id,
        aQSOData + EntityFollowers(aQSOData, ReadContact(m_g.Log.path(), id), m_s->facts()),
        m_comment->toPlainText());
    if (!r.written) {
        message(r.problem, QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    // OK, Next and Previous all save here: each marks the logbook changed.
    ContactsWritten(m_g.Log, GridListing::AlreadyListed);
    refreshLogWindow(id);
    // Cleared only after a successful write, so that a refused save is tried again on the next OK,
    // Next or Previous.
    bQSOChanged = false;
    return true;
}

void Form34::refreshLogWindow(qint64 id)
{
    LogGrid *lg = logGrid();
    if (!lg)
        return;
    lg->withoutRowEffects([lg] { lg->model().refresh(); });
    // The id is looked up again because the refreshed list may have moved the contact or no longer
    // contain it; row 0 is then taken.
    const int row = lg->model().rowOfId(id);
    lg->setCurrentRow(row >= 0 ? row : 0);
    lg->view()->viewport()->update();
    lg->ShowRecordCount();
}

// --- Window and tools --------------------------------------------------------

void Form34::OK()
{
    // Both kinds of pending input must reach aQSOData before the save reads it: first an open
    // pop-up, then text still being typed in a cell.
    commitPicker();
    CommitTypedCell(*m_grid);
    const bool saved = SaveQSOEdits();
    // Marks the log changed whether or not the save went through. The window closes only if it
    // did.
    m_g.Log.markChanged();
    if (saved)
        accept();
}

void Form34::NextQSO()
{
    stepContact(1);
}

void Form34::PreviousQSO()
{
    stepContact(-1);
}

void Form34::stepContact(int direction)
{
    CommitTypedCell(*m_grid);
    if (!SaveQSOEdits())
        return;
    LogGrid *lg = logGrid();
    // Counted after the save, which refreshes the log grid and may change the number of rows.
    const int count = lg ? lg->model().rowCount() : 0;
    if (count == 0)
        return;
    // Steps wrap around: with 12 contacts, row 11 plus 1 gives 12 and becomes 0, and row 0 minus 1
    // gives -1 and becomes 11.
    int row = lg->currentRow() + direction;
    if (row >= count)
        row = 0;
    if (row < 0)
        row = count - 1;
    lg->setCurrentRow(row);
    LoadQSOGrid();
    m_grid->setFocus();
    // Replaces the title LoadQSOGrid has just set with a shorter one that has no log name.
    setStepCaption();
}

void Form34::setStepCaption()
{
    LogGrid *lg = logGrid();
    if (!lg || lg->currentRow() < 0)
        return;
    setWindowTitle(QStringLiteral("Edit QSO: ") +
                   lg->model().value(lg->currentRow(), QStringLiteral("call")).toString() +
                   QStringLiteral("  ID") + QString::number(lg->currentId()));
}

void Form34::PickDXCCNumber()
{
    iNewDXCC = 0;
    sNewCountry.clear();
    std::tie(iNewDXCC, sNewCountry) = m_s->pickEntity(sWPX);
    // Zero or less means no entity was picked: rows and edit mark stay as they are.
    if (iNewDXCC <= 0)
        return;
    for (QsoEditRow &r : aQSOData) {
        if (r.caption == QLatin1String("DXCC Num"))
            r.value = QString::number(iNewDXCC);
        else if (r.caption == QLatin1String("Country"))
            r.value = sNewCountry;
    }
    // The rows are the same and just their values are new, so the current cell can stay where it
    // is.
    m_model->valuesChanged();
    markEdited();
    iNewDXCC = 0;
    sNewCountry.clear();
}

bool Form34::knowsTool(const QString &name) const
{
    static const QSet<QString> names{"mnuNext",      "mnuPrevious", "mnuLookup",       "mnuDXCC",
                                     "tbEditDelete", "puDeleteAll", "puDeleteSelected"};
    return names.contains(name);
}

void Form34::toolClicked(const QString &name)
{
    if (!KnowsOrReportsTool(*this, *this, name))
        return;
    // An open pop-up belongs to the contact shown now. It has to be taken over before a command
    // loads another contact or replaces the rows.
    commitPicker();
    if (name == QLatin1String("mnuNext"))
        NextQSO();
    else if (name == QLatin1String("mnuPrevious"))
        PreviousQSO();
    else if (name == QLatin1String("mnuLookup"))
        FillFromCallLookup();
    else if (name == QLatin1String("mnuDXCC"))
        PickDXCCNumber();
    else if (name == QLatin1String("tbEditDelete"))
        DeleteShownContact();
    else if (name == QLatin1String("puDeleteAll"))
        DeleteAllListedContacts();
    else if (name == QLatin1String("puDeleteSelected"))
        DeleteSelectedContacts();
}

// --- Deletes and the look-up ---------------------------------------------------

void Form34::DeleteShownContact()
{
    LogGrid *lg = logGrid();
    if (!lg || lg->model().rowCount() == 0)
        return;
    // The id is tested first, so no question appears when no contact is shown.
    if (m_shownId < 0 ||
        !ConfirmContactDelete(m_g, [this] { return m_s->deleteConfirmation(m_g, this); }))
        return;
    const qint64 id = m_shownId;
    // The call, the log name and the preceding id are needed after the delete, when the row can no
    // longer be read.
    const QVariantMap contact = ReadContact(m_g.Log.path(), id);
    const qint64 neighbour = PrecedingId(m_g.Log.path(), id);
    const TransferResult r = DeleteContacts(m_g.Log.path(), {id});
    if (!r.ok()) {
        message(QStringLiteral("The QSO was not deleted.\n\n") + r.error, QMessageBox::Warning,
                QMessageBox::Ok);
    } else if (!r.ids.isEmpty()) {
        // Told as every road that deletes contacts tells it: the log
        // window's history and the latest contacts follow.
        ContactsWritten(m_g.Log, GridListing::AlreadyListed);
        const QDateTime start =
            ParseMainLogDateTime(contact.value(QStringLiteral("time_start")).toString());
        m_g.DeletedContactNotice = {
            contact.value(QStringLiteral("log_name")).toString().trimmed(),
            contact.value(QStringLiteral("call")).toString().trimmed(),
            contact.value(QStringLiteral("rx_frequency")).toString().trimmed() + QLatin1Char('0'),
            start.date().toString(QStringLiteral("yyyy-MM-dd")),
            start.time().toString(QStringLiteral("hh:mm:ss"))};
    }
    // The calls are passed on only if something was deleted. A neighbour of -1, for the logbook's
    // first contact, makes the log grid go to row 0.
    afterDelete(neighbour, false,
                r.ok() && !r.ids.isEmpty()
                    ? QStringList{contact.value(QStringLiteral("call")).toString()}
                    : QStringList{});
    // A delete the logbook refused is not announced as done.
    if (r.ok())
        speak(QStringLiteral("Current QSO has been deleted."));
}

void Form34::afterDelete(qint64 keepId, bool requery, const QStringList &deletedCalls)
{
    LogGrid *lg = logGrid();
    Form23 *w = logWindow();
    if (!lg || !w)
        return;
    // The entry forgets the deleted contacts once the grid stands where it lands.
    const auto forget = qScopeGuard([w, &deletedCalls] {
        if (!deletedCalls.isEmpty())
            w->ForgetDeletedCalls(deletedCalls);
    });
    lg->withoutRowEffects([&] {
        // Either the log window's query is run anew with the call typed there, or the existing
        // list is refreshed. withoutRowEffects wraps both, since the current row is set explicitly
        // right after.
        if (requery) {
            QString call = w->boxText(QStringLiteral("Calltext"));
            w->MakeQuery(m_g.Log.logName(), true, call);
        } else {
            lg->model().refresh();
        }
    });
    const int row = keepId >= 0 ? lg->model().rowOfId(keepId) : -1;
    lg->setCurrentRow(row >= 0 ? row : 0);
    lg->view()->viewport()->update();
    lg->ShowRecordCount();
    w->services().refreshLatestContacts();
    // With no contact left there is nothing to edit, so the window closes instead of loading.
    if (lg->model().rowCount() == 0) {
        done(QDialog::Accepted);
        return;
    }
    LoadQSOGrid();
    m_grid->setFocus();
    setStepCaption();
}

void Form34::DeleteAllListedContacts()
{
    LogGrid *lg = logGrid();
    if (!lg)
        return;
    const int n = lg->model().rowCount();
    // The contacts listed when the question counts them, as for the selected.
    QStringList calls;
    for (int i = 0; i < n; ++i)
        calls << lg->model().value(i, QStringLiteral("call")).toString();
    // Ids and calls are fixed before the question. A contact logged while the box is open is
    // therefore not deleted with the rest.
    const QList<qint64> ids = ListedContactIds(m_g.Log.path(), lg->model().query());
    speak(QStringLiteral("Press Enter to delete %1 QSO's from your log.").arg(n));
    if (message(QStringLiteral("Click OK to delete %1 QSO's from your log.").arg(n),
                QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The log window may have closed during the question, so the grid is fetched again before it
    // is used.
    lg = logGrid();
    if (!lg)
        return;
    const TransferResult r = DeleteContacts(m_g.Log.path(), ids);
    if (!r.ok()) {
        message(QStringLiteral("The QSO's were not deleted.\n\n") + r.error, QMessageBox::Warning,
                QMessageBox::Ok);
    } else {
        ContactsWritten(m_g.Log, GridListing::AlreadyListed);
    }
    lg->withoutRowEffects([lg] { lg->model().refresh(); });
    lg->ShowRecordCount();
    if (Form23 *w = logWindow(); w && r.ok())
        w->ForgetDeletedCalls(calls);
    if (Form23 *w = logWindow())
        w->services().refreshLatestContacts();
    // The window closes after a refused delete too; only Cancel in the question keeps it open.
    done(QDialog::Accepted);
}

void Form34::DeleteSelectedContacts()
{
    LogGrid *lg = logGrid();
    if (!lg)
        return;
    const int k = lg->selectedCount();
    // What the question counts is what goes: the log window may list its
    // grid anew while the question is open (a call handed over).
    const QList<qint64> ids = lg->selectedIds();
    QStringList calls;
    for (const qint64 id : ids)
        calls << lg->model().value(lg->model().rowOfId(id), QStringLiteral("call")).toString();
    // The order before the delete is needed later: IdBeforeLanding follows it from the anchor to
    // the next contact that is still there.
    QList<qint64> listed;
    for (int i = 0; i < lg->model().rowCount(); ++i)
        listed << lg->model().idAt(i);
    // The grid moves on from the last contact deleted (from the current one
    // when none was selected).
    const qint64 anchor = ids.isEmpty() ? lg->currentId() : ids.last();
    speak(QStringLiteral("Press Enter to delete %1 QSO's from your log.").arg(k));
    if (message(QStringLiteral("Click OK to delete %1 QSO's from your log.").arg(k),
                QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The window may have gone with the log window while the question was open.
    lg = logGrid();
    if (!lg)
        return;
    const TransferResult r = DeleteContacts(m_g.Log.path(), ids);
    if (!r.ok()) {
        message(QStringLiteral("The QSO's were not deleted.\n\n") + r.error, QMessageBox::Warning,
                QMessageBox::Ok);
    } else if (!ids.isEmpty()) {
        ContactsWritten(m_g.Log, GridListing::AlreadyListed);
    }
    lg->view()->clearSelection();
    lg->withoutRowEffects([lg] { lg->model().refresh(); });
    const int count = lg->model().rowCount();
    const qint64 keep = IdBeforeLanding(listed, anchor, lg->model());
    // The query runs again only if rows remain. With none left, afterDelete refreshes the empty
    // list and closes the window.
    afterDelete(keep, count > 0, r.ok() && !ids.isEmpty() ? calls : QStringList{});
}

void Form34::FillFromCallLookup()
{
    // Set until the answer arrives, this keeps Alt+U and the Lookup tool from starting a second
    // look-up.
    if (bBusy)
        return;
    bBusy = true;
    const int row = currentFieldRow();
    // Reads the call as stored in the logbook, so a call typed here but not yet saved is not the
    // one looked up.
    if (m_shownId >= 0)
        sCall = ReadContact(m_g.Log.path(), m_shownId).value(QStringLiteral("call")).toString();
    LookupFill fill;
    fill.fullName = m_g.LogLookupFullName;
    fill.goListUse = m_g.GoListUse;
    // The answer can come after the window is destroyed. The callbacks therefore hold a QPointer
    // and test it before touching any member.
    const QPointer<Form34> self(this);
    fill.goListManager = [self](const QString &call) {
        if (!self)
            return QString();
        self->sDXManager = self->m_s->goListManager(call);
        return self->sDXManager;
    };
    fill.countyList = [self](const QString &state, const QString &county) {
        if (!self)
            return;
        if (state.isEmpty())
            self->m_counties->clear();
        else
            self->fillCounties(state, county);
    };
    CheckHooksSet(fill);
    // The callbook may be on the web: the window goes on while it answers,
    // and a second Lookup meanwhile starts nothing.
    const qint64 shownId = m_shownId;
    // Disabling the window takes the keyboard focus away; it comes back.
    const QPointer<QWidget> focused = focusWidget() ? focusWidget() : m_grid;
    setEnabled(false); // no edit, save or move while the callbook answers
    setCursor(Qt::WaitCursor);
    FillRowsFromCallLater(aQSOData, sCall, m_s->facts(), fill,
                          [self, row, shownId, focused](QsoEditRows rows, bool changed) {
                              if (!self)
                                  return;
                              // The window is released before the contact is compared, so an
                              // answer for another contact still gives back input, cursor and
                              // focus. Enabling comes before setFocus because a disabled widget
                              // cannot take the focus.
                              self->bBusy = false;
                              self->setEnabled(true);
                              self->unsetCursor();
                              if (QWidget *back = focused ? focused.data() : self->m_grid)
                                  back->setFocus();
                              // The rows belong to the contact that was shown when asked.
                              if (self->m_shownId != shownId)
                                  return;
                              // With the same number of rows the current cell can stay. Otherwise
                              // the model is reloaded, which drops the current cell, and the row
                              // noted at the start is made current again.
                              const bool sameRows = rows.size() == self->aQSOData.size();
                              self->aQSOData = std::move(rows);
                              if (changed)
                                  self->markEdited();
                              if (sameRows) {
                                  self->m_model->valuesChanged();
                              } else {
                                  self->m_model->reload();
                                  self->moveToFieldRow(row);
                              }
                          });
}

// --- Keys, focus and closing -------------------------------------------------

bool Form34::altKey(QKeyEvent *key, bool release)
{
    static const QList<int> keys{Qt::Key_N, Qt::Key_P, Qt::Key_U, Qt::Key_X, Qt::Key_D};
    // Alt must be the one modifier held: Alt+Shift+N is left to others.
    if (key->modifiers() != Qt::AltModifier || !keys.contains(key->key()))
        return false;
    // Repeats of a held key are taken but run nothing, so holding Alt+N moves on by one contact.
    if (key->isAutoRepeat())
        return true;
    if (!release) {
        // A press is just noted; the command runs on the release of the same key.
        m_pressedAltKey = key->key();
        return true;
    }
    // A release whose press this window did not see (the Alt+D that opened
    // it) runs nothing; each press runs its command once.
    if (m_pressedAltKey != key->key())
        return true;
    // Cleared before the command, which may open a question and process further key events while
    // it runs.
    m_pressedAltKey = 0;
    commitPicker();
    switch (key->key()) {
    case Qt::Key_N:
        NextQSO();
        break;
    case Qt::Key_P:
        PreviousQSO();
        break;
    case Qt::Key_U:
        FillFromCallLookup();
        break;
    case Qt::Key_X:
        PickDXCCNumber();
        break;
    case Qt::Key_D:
        DeleteShownContact();
        break;
    }
    return true;
}

void Form34::setText2Roles(bool inBox)
{
    // While the address box has the focus OK is not the default button, so Enter belongs to the
    // text.
    m_ok->setDefault(!inBox);
}

bool Form34::windowKeyPressed(QKeyEvent &event)
{
    if (altKey(&event, false))
        return true;
    // Escape in the address box closes just the box and keeps its text. Left to QDialog, it would
    // reject the whole window.
    if (event.key() == Qt::Key_Escape && m_address->hasFocus()) {
        m_address->hide();
        setCell(pickerRow(), m_address->toPlainText());
        markEdited();
        m_grid->setFocus();
        return true;
    }
    return IsAltCharacter(event);
}

bool Form34::windowKeyReleased(QKeyEvent &event)
{
    return altKey(&event, true);
}

bool Form34::eventFilter(QObject *watched, QEvent *event)
{
    // Moving into the comment closes an open pop-up and takes over its value. The address box
    // switches the default button as it gains and loses the focus. The events are watched, not
    // consumed: each goes on to QDialog.
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == m_address)
            setText2Roles(true);
        else if (watched == m_comment)
            commitPicker();
        break;
    case QEvent::FocusOut:
        if (watched == m_address)
            setText2Roles(false);
        else if (watched == m_grid)
            m_grid->viewport()->update();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void Form34::fitToFields()
{
    // A first opening shows every field, as far as the screen allows.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int rows = m_model->rowCount();
    // Everything around the field grid plus the rows themselves. A window of 400 with a viewport
    // of 150 and 20 rows of 20 wants 400 - 150 + 400 + 4 = 654; a screen area 700 high allows 630.
    // The window only grows here and is centred again, not above the top of the screen.
    const int wanted = height() - m_grid->viewport()->height() +
                       rows * m_grid->verticalHeader()->defaultSectionSize() + 4;
    const int fitted = std::min(wanted, area.height() * 9 / 10);
    if (fitted > height()) {
        resize(width(), fitted);
        move(x(), std::max(area.top(), area.center().y() - fitted / 2));
    }
}

void Form34::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only the cell's button follows: the field has not changed.
    placeCellButton();
}

void Form34::done(int result)
{
    // The operator's height, without the room the ADIF fields took.
    m_g.places().keep(PlacedWindow::EditQso,
                      {.left = x() * TwipsPerPixel,
                       .top = y() * TwipsPerPixel,
                       .width = width() * TwipsPerPixel,
                       .height = (height() - m_adifExtraHeight) * TwipsPerPixel});
    if (const int row = currentFieldRow(); row >= 0)
        m_logView.setEditRow(row);
    // Ends the hold the constructor began. accept() and reject() both come through here, so Cancel
    // and the close box release it as well.
    m_g.SpotList->setHold(false);
    QDialog::done(result);
}

bool OpenQsoEdit(Globals &g, std::unique_ptr<QsoEditServices> services, QWidget *parent)
{
    // Fetched before the services are moved into the window, after which this pointer would be the
    // only way left to reach the log window from here.
    Form23 *log = services->logWindow();
    if (!log || !log->grid()->model().hasQuery() || log->grid()->model().rowCount() == 0)
        return false;
    Form34 window(g, log->logView(), std::move(services), parent ? parent : log);
    window.exec();
    // Tells that the window was shown, not that anything was saved.
    return true;
}

int QsoEditServices::messageBox(QWidget *parent, const QString &text, int icon, int buttons)
{
    // The log window's own message service is used while that window exists; otherwise the box is
    // shown directly with the same icon and buttons.
    if (Form23 *w = logWindow())
        return w->services().messageBox(parent, text, icon, buttons);
    return ShowProgramMessage(parent, QMessageBox::Icon(icon), text,
                              QMessageBox::StandardButtons(buttons));
}

bool QsoEditServices::deleteConfirmation(Globals &g, QWidget *parent)
{
    return AskContactDelete(g, parent);
}

} // namespace velorin
