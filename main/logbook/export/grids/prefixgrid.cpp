/*
 * Shows the prefix links of a band plan database in a sortable grid, as two editable windows and
 * one picker dialog. PrefixGridView owns a database connection of its own and fills a PrefixRows
 * model from the query that PrefixGridQuery builds; the windows and the picker wrap that view.
 * Edits are written to the database at once and then laid over the fetched rows, which stay
 * unchanged until the query runs again. A refused edit leaves its reason in the model, and the
 * view collects it after the commit.
 */
#include "main/logbook/export/grids/prefixgrid.h"

#include "main/core/conversions.h"
#include "main/core/widgets/escapeonrelease.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/rowgrid.h"
#include "main/core/widgets/screencentre.h"

#include <QAtomicInt>
#include <QBrush>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace velorin {

namespace {

// The rows of a grid. The picker shades retired links ("y" exactly) in the
// menu colour; the active and inactive grids take edits in place: a link's
// prefix goes to its own table, a DXCC number or country to the entity's
// row, and every row of that entity shows the new value.
class PrefixRows : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    // Set for the picker, whose query supplies the "inactive" column that the shading reads.
    bool shadeInactive = false;
    QString linkTable; // empty: read-only
    QString connection;
    // True while an edit in place is stored: the grid already shows it.
    bool storing = false;

    // Edits are keyed by row number, so they must go whenever the query is run again: the same
    // number may then belong to another link.
    void forgetEdits() { m_edits.clear(); }
    // Why the last edit was not stored; empty when it was.
    QString takeRefusal() { return std::exchange(m_refusal, QString()); }

    // Edited cells are answered from m_edits before the fetched rows are asked, since a query
    // model does not change its own rows. An edited value therefore appears without a new query,
    // and the row keeps its place in the sort order until then.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole && shadeInactive) {
            const int column = record().indexOf(QStringLiteral("inactive"));
            if (column >= 0 && QSqlQueryModel::data(this->index(index.row(), column)).toString() ==
                                   QLatin1String("y"))
                return QBrush(QPalette().color(QPalette::Window));
        }
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && !m_edits.isEmpty()) {
            const auto it = m_edits.constFind(key(index));
            if (it != m_edits.cend())
                return *it;
        }
        return QSqlQueryModel::data(index, role);
    }

    // Just the three visible columns can be edited; those after them hold keys that the updates
    // rely on.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QSqlQueryModel::flags(index);
        if (!linkTable.isEmpty() && index.column() <= 2)
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Checks the text, writes it to the database and, once that has succeeded, records it in
    // m_edits and signals the change. A refused value or a failed write returns false with the
    // reason in m_refusal, and the cell keeps its old value.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || linkTable.isEmpty() || index.column() > 2)
            return false;
        // dataChanged is delivered during this call, and a receiver may ask the view to reread.
        // The flag makes reread() return at once, so the model is not reset in the middle of the
        // loop below. The rollback restores it on each return path.
        const QScopedValueRollback<bool> inEdit(storing, true);
        const int linkColumn = record().indexOf(QStringLiteral("link_row"));
        const int entityColumn = record().indexOf(QStringLiteral("entity"));
        // The keys are read from the fetched row by column name: link_row finds the link in its
        // own table, entity the row in prefixes.
        const QVariant link = QSqlQueryModel::data(this->index(index.row(), linkColumn));
        const QVariant entity = QSqlQueryModel::data(this->index(index.row(), entityColumn));
        QVariant stored = value.toString().trimmed();
        QString sql;
        QVariant where = entity;
        switch (index.column()) {
        case 0:
            if (stored.toString().isEmpty()) {
                m_refusal = QStringLiteral("A link needs a prefix; the prefix stays as it was.");
                return false;
            }
            sql = QStringLiteral("UPDATE ") + linkTable +
                  QStringLiteral(" SET prefix = ? WHERE rowid = ?");
            where = link;
            break;
        case 1: {
            // " 291 " is trimmed and stored as the number 291; "", "12a" and "40000" are refused
            // with a message.
            bool ok = false;
            const int dxcc = stored.toString().toInt(&ok);
            if (!ok || dxcc < 0 || dxcc > 32767) {
                m_refusal = QStringLiteral("\"") + stored.toString() +
                            QStringLiteral("\" is no DXCC number (a whole number from 0 to "
                                           "32767); the number stays as it was.");
                return false;
            }
            stored = dxcc;
            sql = QStringLiteral("UPDATE prefixes SET DXCC = ? WHERE ID = ?");
            break;
        }
        // Column 2, the country, is the one left here, as higher columns were turned away above.
        // Its text is not checked, so an empty country is stored too.
        default:
            sql = QStringLiteral("UPDATE prefixes SET Country = ? WHERE ID = ?");
            break;
        }
        QSqlQuery q(QSqlDatabase::database(connection, false));
        bool ok = q.prepare(sql);
        if (ok) {
            q.addBindValue(stored);
            q.addBindValue(where);
            ok = q.exec();
        }
        if (!ok) {
            m_refusal = QStringLiteral("The change was not stored: ") + q.lastError().text();
            return false;
        }
        // A prefix belongs to one link, so a single cell changes.
        if (index.column() == 0) {
            m_edits.insert(key(index), stored);
            Q_EMIT dataChanged(index, index);
            return true;
        }
        // Number and country belong to the entity, which several links can share. If rows 3 and 9
        // have the same entity, a new number typed in row 3 is also recorded and signalled for row
        // 9. This relies on run() having fetched all rows.
        for (int r = 0; r < rowCount(); ++r)
            if (QSqlQueryModel::data(this->index(r, entityColumn)) == entity) {
                const QModelIndex cell = this->index(r, index.column());
                m_edits.insert(key(cell), stored);
                Q_EMIT dataChanged(cell, cell);
            }
        return true;
    }

private:
    // Packs row and column into one number: row 3, column 1 gives 3 * 256 + 1 = 769. Keys stay
    // distinct as long as there are fewer than 256 columns.
    static qint64 key(const QModelIndex &i) { return (qint64(i.row()) << 8) | i.column(); }
    QHash<qint64, QVariant> m_edits;
    QString m_refusal;
};

// The index is the visible column sorted by: 0 prefix, 1 DXCC number, 2 country. The further terms
// settle ties.
const char *const OrdersOneTable[] = {"l.prefix, p.Country", "p.DXCC, l.prefix, p.Country",
                                      "p.Country, l.prefix"};
// A UNION is sorted by the names of its result columns, so the table aliases used above cannot
// appear here.
const char *const OrdersBoth[] = {"prefix, country", "dxcc, prefix, country", "country, prefix"};

} // namespace

// Each variant puts prefix, number and country in columns 0 to 2, because the grid addresses those
// by position; the remaining columns are looked up by name or hidden. The inner join leaves out
// links whose entity is not in prefixes. In the combined query, UNION also merges rows that are
// equal in every column.
QString PrefixGridQuery(PrefixLinks links, int order)
{
    // Keeps the index inside the three-element order arrays.
    order = qBound(0, order, 2);
    // Retired links (plinkold) keep no "inactive" flag of their own.
    if (links == PrefixLinks::Both)
        return QStringLiteral(
                   "SELECT l.prefix AS prefix, p.DXCC AS dxcc, p.Country AS country, l.plink AS "
                   "plink, '' AS inactive FROM plinkold l JOIN prefixes p ON l.plink = p.ID "
                   "WHERE l.plink > 0 UNION SELECT l.prefix, p.DXCC, p.Country, l.plink, "
                   "l.inactive FROM plink l JOIN prefixes p ON l.plink = p.ID WHERE l.plink > 0 "
                   "ORDER BY ") +
               QLatin1String(OrdersBoth[order]);
    const QString table =
        links == PrefixLinks::Active ? QStringLiteral("plink") : QStringLiteral("plinkold");
    // The rowid is selected as link_row so that an edited prefix updates exactly one link, even
    // where two links have the same prefix.
    return QStringLiteral("SELECT l.prefix AS prefix, p.DXCC AS dxcc, p.Country AS country, "
                          "p.master_prefix AS master, l.rowid AS link_row, p.ID AS entity FROM ") +
           table +
           QStringLiteral(" l JOIN prefixes p ON l.plink = p.ID WHERE l.plink > 0 ORDER BY ") +
           QLatin1String(OrdersOneTable[order]);
}

// Tries the whole text, then the text short of one and of two characters, against all rows each
// time. The longer match therefore wins whatever the row order: for "EA8X" with rows "EA" and
// "EA8", "EA8X" fails and "EA8" is found before "EA" is tried. Answers -1 when nothing fits.
int FindPrefixRow(const QStringList &prefixes, const QString &wpx)
{
    if (wpx.isEmpty())
        return -1;
    const qsizetype n = wpx.size();
    for (qsizetype cut = 0; cut <= 2; ++cut) {
        // Stops before the text becomes empty: "K1" is tried as "K1" and "K", then the search
        // ends.
        if (cut > 0 && (n <= 1 || n - cut < 1))
            break;
        // Prefixes compare as the band plan's database compares text: in any case.
        const QString wanted = wpx.left(n - cut);
        for (qsizetype row = 0; row < prefixes.size(); ++row)
            if (prefixes.at(row).compare(wanted, Qt::CaseInsensitive) == 0)
                return int(row);
    }
    return -1;
}

PrefixGridView::PrefixGridView(const QString &bandPlanPath, PrefixLinks links, QWidget *parent)
    : QTableView(parent), m_links(links)
{
    LeftDoubleClickOnly(*this);
    // Each view needs its own connection name, since adding a connection under a name already in
    // use replaces the existing one.
    static QAtomicInt counter;
    m_connection = QStringLiteral("velorin-prefixgrid-%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(bandPlanPath);
    // The picker only reads; the other two grids take edits in place.
    const bool picker = links == PrefixLinks::Both;
    // Connect options take effect when the connection opens, so this must come before open().
    if (picker)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    // A failed open does not stop the construction; the reason is kept in m_error and the grid
    // stays without rows.
    if (!db.open())
        m_error = db.lastError().text();
    auto *model = new PrefixRows(this);
    model->shadeInactive = picker;
    model->connection = m_connection;
    if (!picker)
        model->linkTable =
            links == PrefixLinks::Active ? QStringLiteral("plink") : QStringLiteral("plinkold");
    m_model = model;
    setModel(m_model);
    // A double-click opens the Entity Editor; typing or F2 edits the cell.
    setEditTriggers(picker ? QAbstractItemView::NoEditTriggers
                           : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(picker ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    setAlternatingRowColors(links != PrefixLinks::Both);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &PrefixGridView::sortBy);
    run();
}

// The model's query must let go of the connection before it is removed. The model is a child
// object and would otherwise live until the base class destructor, with its query still using the
// connection.
PrefixGridView::~PrefixGridView()
{
    m_model->clear();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

// The base call passes the editor's text to the model's setData() before it returns, so a refusal
// can be picked up right after it. Taking the refusal once beforehand discards any older one,
// which would otherwise be reported for this edit.
void PrefixGridView::commitData(QWidget *editor)
{
    auto *rows = static_cast<PrefixRows *>(m_model);
    rows->takeRefusal();
    QTableView::commitData(editor);
    // Told once the editor has closed, over the grid.
    if (const QString why = rows->takeRefusal(); !why.isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this, why] { ShowProgramMessage(this, QMessageBox::Warning, why, QMessageBox::Ok); },
            Qt::QueuedConnection);
}

// The column number doubles as the sort order. Clicking the same header again repeats the query
// and does not reverse the order.
void PrefixGridView::sortBy(int column)
{
    if (column >= 0 && column <= 2)
        m_order = column;
    run();
}

// Runs the query again while keeping the operator's place: the current link is found by its key,
// and the scroll position and column are restored.
void PrefixGridView::reread()
{
    auto *rows = static_cast<PrefixRows *>(m_model);
    if (rows->storing)
        return;
    // Position, key and scroll value have to be taken before run(), which replaces the rows and
    // makes the first cell current.
    const QModelIndex current = currentIndex();
    const int currentRow = current.row();
    const int currentColumn = current.column();
    // The picker's rows have no link key; its row number stands for the link.
    const int keyColumn = rows->record().indexOf(QStringLiteral("link_row"));
    const QVariant link =
        currentRow >= 0 && keyColumn >= 0 ? rows->index(currentRow, keyColumn).data() : QVariant();
    const int scrolled = verticalScrollBar()->value();
    run();
    if (currentRow < 0 || rows->rowCount() == 0)
        return;
    // Fallback when the link is gone or has no key: the old row number, limited to the last row.
    // Row 9 of a list that shrank to 8 rows becomes row 7.
    int row = std::min(currentRow, rows->rowCount() - 1);
    if (link.isValid())
        for (int r = 0; r < rows->rowCount(); ++r)
            if (rows->index(r, keyColumn).data() == link) {
                row = r;
                break;
            }
    // Scrolling back comes first; making the cell current afterwards moves the view only if that
    // cell lies outside it.
    verticalScrollBar()->setValue(scrolled);
    setCurrentIndex(rows->index(row, currentColumn));
}

// Loads the rows for the current links and order, drops the recorded edits and sets up headers and
// hidden columns. It leaves the first cell current, so a caller that wants another row must select
// it afterwards.
void PrefixGridView::run()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    static_cast<PrefixRows *>(m_model)->forgetEdits();
    m_model->setQuery(PrefixGridQuery(m_links, m_order), db);
    // SQLite does not report a result's size, so the model loads rows in portions. Fetching to the
    // end makes rowCount() complete for the prefix search, the reread and the update of shared
    // entities.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    if (m_model->lastError().isValid())
        m_error = m_model->lastError().text();
    const bool picker = m_links == PrefixLinks::Both;
    m_model->setHeaderData(0, Qt::Horizontal, QStringLiteral("Prefix"));
    m_model->setHeaderData(1, Qt::Horizontal,
                           picker ? QStringLiteral("DXCC Number") : QStringLiteral("DXCC"));
    m_model->setHeaderData(2, Qt::Horizontal, QStringLiteral("Country"));
    // Hidden columns remain readable in the model, where the edits, the shading and the reread
    // find their keys and flags.
    for (int c = 3; c < m_model->columnCount(); ++c)
        hideColumn(c);
    horizontalHeader()->setStretchLastSection(picker);
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
}

PrefixGridWindow::PrefixGridWindow(const QString &bandPlanPath, PrefixLinks links, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new PrefixGridView(bandPlanPath, links, this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    layout->addWidget(m_grid);
    resize(400, 400);
    // A double-click first makes the clicked cell current, so openCurrent() can go by the current
    // index.
    connect(m_grid, &QTableView::doubleClicked, this, &PrefixGridWindow::openCurrent);
    // The model tells of a cell only once its write is stored.
    connect(m_grid->rows(), &QAbstractItemModel::dataChanged, this,
            &PrefixGridWindow::entitiesEdited);
}

// Uses column 0 whichever cell was clicked, and reads it through the model so that a prefix edited
// just before is passed on in its new form.
void PrefixGridWindow::openCurrent()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    emit openEditor(m_grid->rows()->index(current.row(), 0).data().toString());
}

Form58::Form58(const QString &bandPlanPath, QWidget *parent)
    : PrefixGridWindow(bandPlanPath, PrefixLinks::Active, parent)
{
    setObjectName(QStringLiteral("Form58"));
    setWindowTitle(QStringLiteral("Active Prefix Grid"));
}

Form59::Form59(const QString &bandPlanPath, QWidget *parent)
    : PrefixGridWindow(bandPlanPath, PrefixLinks::Inactive, parent)
{
    setObjectName(QStringLiteral("Form59"));
    setWindowTitle(QStringLiteral("Inactive Prefix Grid"));
}

Form66::Form66(const QString &bandPlanPath, const QString &wpx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form66"));
    setWindowTitle(QStringLiteral("Prefix Grid"));
    OpenInTheScreenCentre(*this);
    // Releasing Escape closes it, whichever control has the focus.
    CloseOnEscapeRelease(*this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new PrefixGridView(bandPlanPath, PrefixLinks::Both, this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    // Keyboard focus stays off the grid, so a row is picked by double-click.
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_grid);
    resize(400, 400);
    QStringList prefixes;
    for (int r = 0; r < m_grid->rows()->rowCount(); ++r)
        prefixes << m_grid->rows()->index(r, 0).data().toString();
    // Searches the rows in displayed order. Without a match the first row, made current by the
    // view, stays current.
    const int row = FindPrefixRow(prefixes, wpx);
    if (row >= 0) {
        m_grid->setCurrentIndex(m_grid->rows()->index(row, 0));
        m_grid->scrollTo(m_grid->currentIndex());
    }
    connect(m_grid, &QTableView::doubleClicked, this, &Form66::pickCurrent);
}

// When editorLoaded is set and answers false, the double-click has no effect and the dialog stays
// open; when it is not set, the pick goes ahead.
void Form66::pickCurrent()
{
    if (editorLoaded && !editorLoaded())
        return;
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    // Number and country are filled in before accept(), so whatever reacts to the dialog's
    // acceptance already finds them.
    iNewDXCC = DxccOrNone(m_grid->rows()->index(current.row(), 1).data().toLongLong());
    sNewCountry = m_grid->rows()->index(current.row(), 2).data().toString();
    accept();
}

void Form66::reject()
{
    // Escape or the close box: no pick.
    iNewDXCC = 0;
    sNewCountry.clear();
    QDialog::reject();
}

} // namespace velorin
