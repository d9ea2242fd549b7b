/*
 * Shows the BandDetails table in a grid over a private SQLite connection and writes a changed cell
 * straight to it. Moving the current cell stores that row's edge in lTuneFrequency, which Tune
 * hands to the rig scaled by 100. New and Delete write to the table, tell the plan's holders
 * through stored(), then read the plan again with reselect(). That reread resets the model, so the
 * current cell and the stored edge are lost and newRow() must look for its line afresh. OK closes
 * once check() finds no fault, while Esc closes without checking.
 */
#include "main/radio/bandplan/bandplanwindow.h"

#include "main/core/widgets/windowhelpers.h"

#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/rowgrid.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace velorin::radio::bandplan {

namespace {

// The values serve as index into Fields and Captions and as the column's place on screen, so the
// three lists must keep one order. The numeric columns come first because the constructor tests i
// <= FreqH.
enum Column { Band, FreqL, FreqH, Mode, Rig, Priv, Notes, ColumnCount };
constexpr const char *Fields[] = {"Band", "FreqL", "FreqH", "Mode", "Rig", "Priv", "Notes"};
constexpr const char *Captions[] = {"Band",         "Low Freq",      "High Freq", "Legal Mode",
                                    "Favored Mode", "License Class", "Notes"};

bool Empty(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Text that does not read as a number converts to 0, so "abc" counts as zero here as well.
bool ZeroOrEmpty(const QVariant &v)
{
    return Empty(v) || v.toDouble() == 0;
}

// The plan in band order, lower edges rising within a band.
class BandDetailsModel : public QSqlTableModel
{
public:
    using QSqlTableModel::QSqlTableModel;

    // The table has no key of its own: a row is told apart by its rowid, so
    // an edit or a delete reaches the row on show and not an equal one.
    void keyByRowid()
    {
        // The model builds the WHERE clause of its updates and deletes from this key. It finds the
        // values in the row it read, which is why selectStatement() must fetch rowid too.
        QSqlIndex key(tableName(), QStringLiteral("rowid"));
        key.append(QSqlField(QStringLiteral("rowid"), QMetaType(QMetaType::LongLong), tableName()));
        setPrimaryKey(key);
    }
    // Qt reads an edited row back matching the table's own fields, which can
    // find an equal row first; the row keeps the values it just wrote.
    bool selectRow(int) override { return true; }

    // Checks values from any editor and from direct calls, whatever the delegate let through. The
    // column is looked up by name, since rowid shifts the positions.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        const QString field = record().fieldName(index.column());
        const bool numeric = field.compare(QLatin1String("Band"), Qt::CaseInsensitive) == 0 ||
                             field.compare(QLatin1String("FreqL"), Qt::CaseInsensitive) == 0 ||
                             field.compare(QLatin1String("FreqH"), Qt::CaseInsensitive) == 0;
        // Blank text skips the number check, so a cell can be cleared.
        if (numeric && role == Qt::EditRole && !value.toString().trimmed().isEmpty()) {
            bool ok = false;
            const double v = value.toString().trimmed().toDouble(&ok);
            // "nan" reads as a number but is no band edge.
            if (!ok || !std::isfinite(v) || v < 0 || v > 1e7)
                return false; // the cell keeps its value
        }
        return QSqlTableModel::setData(index, value, role);
    }

protected:
    QString selectStatement() const override
    {
        // In SQLite "*" leaves out an implicit rowid, so it is named here. It becomes column 0 and
        // moves the table's own columns up by one.
        return QStringLiteral("SELECT rowid, * FROM ") +
               database().driver()->escapeIdentifier(tableName(), QSqlDriver::TableName) +
               QLatin1Char(' ') + orderByClause();
    }
    QString orderByClause() const override
    {
        // SQLite sorts NULL as the smallest value: a line without a band comes last, and a line
        // without a lower edge comes first within its band.
        return QStringLiteral("ORDER BY Band DESC, FreqL ASC");
    }
};

// Frequency and band cells take numbers only.
class NumberDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The base class picks the editor by the cell's type. One that is not a line edit goes
        // back unchanged, and setData() still checks what it yields.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            auto *v = new QDoubleValidator(0, 1e7, 3, line);
            v->setLocale(QLocale::c());
            line->setValidator(v);
        }
        return editor;
    }
};

} // namespace

// Rounds to whole kHz, with halves going to the even number: 7000.5 gives 7000 and 7001.5 gives
// 7002. Unreadable, negative or too large values give 0, which tune() does not send. The range is
// tested before the cast because converting an out-of-range double to an integer is undefined.
qint32 TuneEdgeKhz(const QVariant &lower, const QVariant &upper, int column)
{
    const QVariant &edge = column == FreqH ? upper : lower;
    if (Empty(edge))
        return 0;
    bool ok = false;
    const double v = edge.toString().trimmed().toDouble(&ok);
    // "nan" reads as a number; no whole number stands for it.
    if (!ok || !std::isfinite(v) || v > std::numeric_limits<qint32>::max() || v < 0)
        return 0;
    return qint32(std::nearbyint(v));
}

// The order of the tests decides the message: a new line with nothing but its band reports the low
// frequency first.
QString BandPlanRowFault(const QVariant &lower, const QVariant &upper, const QVariant &mode,
                         const QVariant &rig)
{
    if (ZeroOrEmpty(lower))
        return QStringLiteral("Low frequency not found.");
    if (ZeroOrEmpty(upper))
        return QStringLiteral("High frequency not found.");
    if (Empty(mode))
        return QStringLiteral("Legal Mode not found.");
    if (Empty(rig))
        return QStringLiteral("Favored Mode not found.");
    return {};
}

// The connection name carries a fresh UUID, because addDatabase() with a name already in use would
// replace that other connection.
BandPlanWindow::BandPlanWindow(Globals &g, const QString &databasePath, QWidget *parent)
    : QWidget(parent), m_g(g),
      m_connection(QStringLiteral("bandplan-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setObjectName(QStringLiteral("frmBandPlan"));
    setWindowTitle(QStringLiteral("Ham Band Plan"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(databasePath);
    // A failed open does not stop the construction; isOpen() reports the result.
    m_open = db.open();

    auto *plan = new BandDetailsModel(this, db);
    Data1 = plan;
    Data1->setTable(QStringLiteral("BandDetails"));
    // setTable() fills in the key from the table itself, so the rowid key must be set after it.
    plan->keyByRowid();
    Data1->setEditStrategy(QSqlTableModel::OnFieldChange);
    // The select must come before record() is read below, as it brings rowid into the columns. It
    // also runs before modelReset is connected, since currentCellChanged() needs TDBGrid1.
    reselect();

    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(Data1);
    // All columns are hidden first and the named ones shown again, which keeps rowid and the
    // "ignore" flag out of sight.
    const QSqlRecord rec = Data1->record();
    for (int c = 0; c < rec.count(); ++c)
        TDBGrid1->setColumnHidden(c, true);
    for (int i = 0; i < ColumnCount; ++i) {
        const int c = rec.indexOf(QLatin1String(Fields[i]));
        if (c < 0)
            continue;
        TDBGrid1->setColumnHidden(c, false);
        // Moves the section on screen while the model's column number stays. With rowid at 0, Band
        // is column 1 and moves to place 0, then FreqL is column 2 and moves to place 1.
        TDBGrid1->horizontalHeader()->moveSection(TDBGrid1->horizontalHeader()->visualIndex(c), i);
        Data1->setHeaderData(c, Qt::Horizontal, QLatin1String(Captions[i]));
        // The view does not own a column's delegate, so the grid is made its parent to have it
        // deleted.
        if (i <= FreqH)
            TDBGrid1->setItemDelegateForColumn(c, new NumberDelegate(TDBGrid1));
    }
    if (m_g.DisplayToolTips)
        TDBGrid1->setToolTip(QStringLiteral("Band list"));
    // The selection model exists once setModel() has run, so this connection has to follow it.
    connect(TDBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &BandPlanWindow::currentCellChanged);
    LeftAndRightPressesOnly(*TDBGrid1);
    // A refresh (after Delete or New) drops the current cell without telling
    // the selection: the edge Tune sends goes with it.
    connect(Data1, &QAbstractItemModel::modelReset, this, &BandPlanWindow::currentCellChanged);
    // Each edit is in the table as the cell is left; the plan's holders
    // read it again before their next use.
    connect(Data1, &QAbstractItemModel::dataChanged, this, [this] { stored(); });

    Command1 = NamedChild<QPushButton>("Command1", "Tune", this);
    Command2 = NamedChild<QPushButton>("Command2", "OK", this);
    Command3 = NamedChild<QPushButton>("Command3", "Esc", this);
    Command4 = NamedChild<QPushButton>("Command4", "Delete", this);
    Command5 = NamedChild<QPushButton>("Command5", "New", this);
    Command2->setDefault(true);
    Command3->setShortcut(Qt::Key_Escape);
    if (m_g.DisplayToolTips)
        Command1->setToolTip(QStringLiteral("Tune rig to selected frequency"));
    connect(Command1, &QPushButton::clicked, this, &BandPlanWindow::tune);
    connect(Command2, &QPushButton::clicked, this, [this] { ok(); });
    connect(Command3, &QPushButton::clicked, this, &BandPlanWindow::cancel);
    connect(Command4, &QPushButton::clicked, this, &BandPlanWindow::deleteRow);
    connect(Command5, &QPushButton::clicked, this, &BandPlanWindow::newRow);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Command1, Command4, Command5})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TDBGrid1);
    layout->addLayout(buttons);
    resize(640, 420);
}

BandPlanWindow::~BandPlanWindow()
{
    {
        // This handle must be gone before removeDatabase(), hence the inner block. The false keeps
        // the lookup from opening a closed connection.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        // The model holds a query on the connection, so it goes before the close instead of
        // waiting for the parent to delete its children.
        delete Data1;
        Data1 = nullptr;
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// The icon and buttons are QMessageBox values passed as int. When messageBox is set it answers in
// place of the dialog.
int BandPlanWindow::ask(const QString &text, int icon, int buttons)
{
    if (messageBox)
        return messageBox(text, icon, buttons);
    return ShowProgramMessage(this, QMessageBox::Icon(icon), text,
                              QMessageBox::StandardButtons(buttons));
}

void BandPlanWindow::currentCellChanged()
{
    const QModelIndex current = TDBGrid1->currentIndex();
    if (!current.isValid()) {
        lTuneFrequency = 0;
        return;
    }
    const QSqlRecord r = Data1->record(current.row());
    // The grid counts rowid while Column does not: with the columns rowid, Band, FreqL, FreqH, the
    // upper edge is column 3 here but FreqH is 2. Comparing by name bridges the two.
    const int column = current.column() == r.indexOf(QStringLiteral("FreqH")) ? FreqH : FreqL;
    lTuneFrequency =
        TuneEdgeKhz(r.value(QStringLiteral("FreqL")), r.value(QStringLiteral("FreqH")), column);
}

void BandPlanWindow::tune()
{
    // The pending frequency is in hundredths of a kHz, so 14150 becomes 1415000. The upper bound,
    // 21474836, keeps the product within qint32, and 0, meaning no edge, sends nothing.
    if (lTuneFrequency > 1 && lTuneFrequency <= std::numeric_limits<qint32>::max() / 100)
        WritableRig(m_g).lPendingFrequency = lTuneFrequency * 100;
}

void BandPlanWindow::reselect()
{
    // SQLite does not report a result's size, so the model fetches rows in batches and rowCount()
    // covers just those read so far. Without the loop, check() and the search in newRow() could
    // miss later rows.
    Data1->select();
    while (Data1->canFetchMore())
        Data1->fetchMore();
}

void BandPlanWindow::stored()
{
    // Changed cells arrive here through dataChanged; deleteRow() and newRow() call it themselves
    // after a successful write.
    m_g.Tables->tellSaved(StoredTable::BandPlan);
}

bool BandPlanWindow::check()
{
    // Stops at the first faulty row in grid order, so one message is shown per OK. An empty plan
    // passes.
    for (int row = 0; row < Data1->rowCount(); ++row) {
        const QSqlRecord r = Data1->record(row);
        const QString fault =
            BandPlanRowFault(r.value(QStringLiteral("FreqL")), r.value(QStringLiteral("FreqH")),
                             r.value(QStringLiteral("Mode")), r.value(QStringLiteral("Rig")));
        if (!fault.isEmpty()) {
            ask(fault, QMessageBox::Warning, QMessageBox::Ok);
            TDBGrid1->setCurrentIndex(Data1->index(row, r.indexOf(QStringLiteral("Band"))));
            return false;
        }
    }
    return true;
}

bool BandPlanWindow::ok()
{
    if (!check())
        return false;
    // The frame goes with the window: the menu then opens a fresh one.
    HostWindowOf(this)->close();
    return true;
}

void BandPlanWindow::cancel()
{
    // The edits are in the table already: Esc only closes.
    HostWindowOf(this)->close();
}

void BandPlanWindow::deleteRow()
{
    const QModelIndex current = TDBGrid1->currentIndex();
    if (!current.isValid())
        return;
    const QSqlRecord r = Data1->record(current.row());
    // Band 20 with Rig "USB" reads "Are you sure you want to delete the 20 meter USB line?".
    const QString text = QStringLiteral("Are you sure you want to delete the ") +
                         r.value(QStringLiteral("Band")).toString() + QStringLiteral(" meter ") +
                         r.value(QStringLiteral("Rig")).toString() + QStringLiteral(" line?");
    if (ask(text, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) ==
        QMessageBox::Cancel)
        return;
    // The delete reaches the table at once, but the model keeps a blank row in its place until the
    // next select. The holders are told only if it succeeded.
    if (Data1->removeRow(current.row()))
        stored();
    reselect();
}

void BandPlanWindow::newRow()
{
    const QModelIndex current = TDBGrid1->currentIndex();
    // With no current cell the band stays null, and the line is made without one.
    const QVariant band =
        current.isValid() ? Data1->record(current.row()).value(QStringLiteral("Band")) : QVariant();
    // Only the band is written: the other columns take the table's defaults
    // (the hidden "ignore" flag may not be left empty).
    QSqlRecord rec = Data1->record();
    // Fields not marked as generated are left out of the INSERT, so SQLite also assigns the rowid
    // itself.
    for (int i = 0; i < rec.count(); ++i)
        rec.setGenerated(i, false);
    rec.setValue(QStringLiteral("Band"), band);
    rec.setGenerated(QStringLiteral("Band"), true);
    if (!Data1->insertRecord(-1, rec)) {
        // The error text is read before reselect() runs another query on the model.
        ask(QStringLiteral("The new line could not be added: ") + Data1->lastError().text(),
            QMessageBox::Warning, QMessageBox::Ok);
        reselect();
        return;
    }
    stored();
    // The new line was appended, but the reread sorts it into place, so its row number has to be
    // searched for. A new band 40 line lands above the 40 line starting at 7000.
    reselect();
    // The new row: the remembered band without edges.
    for (int row = Data1->rowCount() - 1; row >= 0; --row) {
        const QSqlRecord r = Data1->record(row);
        // A line made with no band to copy has an empty band.
        const bool sameBand = band.isNull() ? r.isNull(QStringLiteral("Band"))
                                            : r.value(QStringLiteral("Band")) == band;
        if (sameBand && r.isNull(QStringLiteral("FreqL"))) {
            // Makes the empty lower edge current, the first value to fill in; lTuneFrequency
            // becomes 0 with it.
            TDBGrid1->setCurrentIndex(Data1->index(row, r.indexOf(QStringLiteral("FreqL"))));
            break;
        }
    }
}

} // namespace velorin::radio::bandplan
