/*
 * Shows the prefixes table of the band plan database as a sortable grid with counts in a status
 * bar, and prints it. The constructor opens a read-only connection under a name of its own, and
 * recount and reload look it up by that name. A heading click goes through NextGridSort into
 * m_sort and then reload, which runs the query again. The grid edits nothing itself: editEntity
 * emits openEditor with the row's prefix, and reread refreshes counts and rows while keeping the
 * operator's place.
 */
#include "main/settings/entitygrid.h"

#include "main/core/globals.h"
#include "main/core/widgets/rowgrid.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>

namespace velorin::settings {

namespace {

// One grid column: the heading shown, the table field read and the field to sort by, which is null
// where a heading click does not sort.
struct Column
{
    const char *heading, *field, *sortBase;
};
// The order fixes the column numbers used elsewhere: reread takes Prefix as 1 and DXCC as 7, and
// editEntity takes 1. Inserting a column before them means changing those numbers.
const Column Columns[] = {{"Entity Name", "Country", "Country"},
                          {"Prefix", "Prefix", "Prefix"},
                          {"Use", "Use", nullptr},
                          {"Delete", "Deleted", "Deleted"},
                          {"Cont", "Continent", "Continent"},
                          {"CQ", "CQ_Zone", "CQ_Zone"},
                          {"ITU", "ITU_Zone", "ITU_Zone"},
                          {"DXCC", "DXCC", "DXCC"},
                          {"Latitude", "Latitude", "Latitude"},
                          {"Longitude", "Longitude", "Longitude"},
                          {"Time", "Time_Offset", "Time_Offset"},
                          {"Abbr", "Abbreviation", nullptr},
                          {"Begin Date", "Begin_Date", nullptr},
                          {"End Date", "End_Date", nullptr}};

// A result of 0 also stands for a query that failed.
int Count(const QSqlDatabase &db, const char *sql)
{
    QSqlQuery q(db);
    return q.exec(QLatin1String(sql)) && q.next() ? q.value(0).toInt() : 0;
}

} // namespace

GridSort NextGridSort(const GridSort &current, const QString &heading)
{
    for (const Column &c : Columns)
        if (heading == QLatin1String(c.heading)) {
            if (!c.sortBase)
                return current;
            const QString base = QLatin1String(c.sortBase);
            // From Country ascending, a click on "Entity Name" gives descending and the next one
            // ascending again; a click on another sortable heading starts ascending.
            return {base, current.base == base && !current.descending};
        }
    return current;
}

Form53::Form53(Globals &g, QWidget *parent)
    : QWidget(parent), m_g(g), m_connection(QUuid::createUuid().toString())
{
    setObjectName(QStringLiteral("Form53"));
    setWindowTitle(QStringLiteral("Entity Grid"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Print and Edit Entity act on the rows chosen: a middle press chooses none.
    LeftAndRightPressesOnly(*m_grid);
    m_model = new QSqlQueryModel(this);
    m_grid->setModel(m_model);
    layout->addWidget(m_grid);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(m_status);

    // addDatabase replaces a connection of the same name, so the random name keeps several grids
    // from taking each other's.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(g.BandPlanDb);
    // Connect options take effect only if they are set before open.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    db.open();
    m_active = new QLabel(m_status);
    m_active->setObjectName(QStringLiteral("Panel1"));
    m_inactive = new QLabel(m_status);
    m_inactive->setObjectName(QStringLiteral("Panel2"));
    m_status->addWidget(m_active);
    m_status->addWidget(m_inactive);
    recount();
    reload();

    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        sortByHeading(m_model->headerData(section, Qt::Horizontal).toString());
    });
    LeftDoubleClickOnly(*m_grid);
    connect(m_grid, &QTableView::doubleClicked, this, &Form53::editEntity);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("RightMouse"));
        menu.addAction(QStringLiteral("Edit Entity..."), this, &Form53::editEntity)
            ->setObjectName(QStringLiteral("puEditEntity"));
        menu.addAction(QStringLiteral("Print Preview..."), this, &Form53::Printme53)
            ->setObjectName(QStringLiteral("puPrint"));
        // The view reports the position in viewport coordinates; mapping it from the grid itself
        // would shift the menu by the size of the headers.
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });
    // Integer division makes the width 746.
    resize(11200 / 15, 400);
}

Form53::~Form53()
{
    // The model's query must let go of the connection before removeDatabase, which would otherwise
    // find it still in use. The handle on the next line is a temporary and is gone by then as
    // well.
    m_model->clear();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void Form53::recount()
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Zeroed first, so a database that did not open shows 0 for both counts.
    m_counts = {};
    if (db.isOpen()) {
        // DISTINCT counts a number once however many rows share it. A number with one used,
        // undeleted row and one deleted row counts in both figures.
        m_counts.active = Count(db, "SELECT COUNT(DISTINCT DXCC) FROM prefixes WHERE DXCC > 0 AND "
                                    "DXCC < 1000 AND use AND NOT deleted");
        m_counts.inactive = Count(db, "SELECT COUNT(DISTINCT DXCC) FROM prefixes WHERE DXCC > 0 "
                                      "AND DXCC < 1000 AND deleted");
    }
    m_active->setText(QStringLiteral("Active: %1").arg(m_counts.active));
    m_inactive->setText(QStringLiteral("Inactive: %1").arg(m_counts.inactive));
}

void Form53::reread()
{
    const QModelIndex current = m_grid->currentIndex();
    // Row and column are copied as plain numbers because reload resets the model, which makes the
    // old index unusable.
    const int row = current.row();
    const int column = current.column();
    // An entity row is its prefix and DXCC number; a rename may move it.
    const auto key = [this](int r) {
        return std::pair(m_model->index(r, 1).data(), m_model->index(r, 7).data());
    };
    // Must be read before reload, as the lambda looks at whatever rows the model holds when it is
    // called.
    const auto kept = row >= 0 ? key(row) : std::pair<QVariant, QVariant>();
    const int scrolled = m_grid->verticalScrollBar()->value();
    recount();
    reload();
    if (row < 0 || m_model->rowCount() == 0)
        return;
    // If the row is gone, the same position is used, pulled back to the last row: index 9 with 8
    // rows left gives 7.
    int at = std::min(row, m_model->rowCount() - 1);
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (key(r) == kept) {
            at = r;
            break;
        }
    // The scroll position goes first, because setCurrentIndex may scroll again to bring the chosen
    // row into view.
    m_grid->verticalScrollBar()->setValue(scrolled);
    m_grid->setCurrentIndex(m_model->index(at, column));
}

void Form53::reload()
{
    QStringList fields;
    for (const Column &c : Columns)
        fields << QLatin1String(c.field);
    // The sort base is one of the fixed column names above. Names sort
    // without regard to letter case ("DPR of Korea" after "Denmark").
    const QString sql =
        QStringLiteral("SELECT %1 FROM prefixes ORDER BY %2 COLLATE NOCASE %3, rowid")
            .arg(fields.join(QStringLiteral(", ")), m_sort.base,
                 m_sort.descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // The trailing rowid in the query gives rows with equal sort values a fixed order, ascending
    // in both directions.
    m_model->setQuery(sql, QSqlDatabase::database(m_connection, false));
    // The SQLite driver does not report a result's size, so the model loads rows in batches.
    // Without this loop rowCount could stop at the first batch, and reread and printRows would
    // miss the rest.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    // These replace the field names as headings. NextGridSort matches on them, and a bare
    // "CQ_Zone" would match no column.
    for (int i = 0; i < int(std::size(Columns)); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, QLatin1String(Columns[i].heading));
}

void Form53::sortByHeading(const QString &heading)
{
    const GridSort next = NextGridSort(m_sort, heading);
    // A heading that does not sort gives the current order back, so the query is not run again.
    if (next.base == m_sort.base && next.descending == m_sort.descending)
        return;
    m_sort = next;
    reload();
}

void Form53::editEntity()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    emit openEditor(m_model->index(current.row(), 1).data().toString());
}

void Form53::printRows(QPagedPaintDevice &device)
{
    QList<int> rows;
    const QModelIndexList selected = m_grid->selectionModel()->selectedRows();
    // A single selected row, as a plain click leaves, prints the whole grid; only two or more
    // limit the print to the selection.
    if (selected.size() > 1)
        for (const QModelIndex &i : selected)
            rows << i.row();
    else
        for (int r = 0; r < m_model->rowCount(); ++r)
            rows << r;
    // The selection need not come in grid order, for instance when rows were picked from the
    // bottom up.
    std::sort(rows.begin(), rows.end());

    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Velorin DXCC Grid"));
    QTextTableFormat format;
    // Repeats the heading row on each page the table runs onto.
    format.setHeaderRowCount(1);
    format.setCellPadding(2);
    format.setBorder(0.5);
    const int columns = m_model->columnCount();
    QTextTable *table = cursor.insertTable(int(rows.size()) + 1, columns, format);
    for (int c = 0; c < columns; ++c)
        table->cellAt(0, c).firstCursorPosition().insertText(
            m_model->headerData(c, Qt::Horizontal).toString());
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < columns; ++c)
            table->cellAt(i + 1, c).firstCursorPosition().insertText(
                m_model->index(rows[i], c).data().toString());

    QPainter painter(&device);
    const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
    // Two text lines are kept back for the footer. With a page height of 1000 and a line height of
    // 20, the body is 960 high: the second page is drawn shifted up by 960 and clipped to 960
    // through 1920, and its footer text starts at 980.
    const qreal footer = painter.fontMetrics().height() * 2;
    doc.setPageSize(QSizeF(page.width(), page.height() - footer));
    doc.setDefaultFont(painter.font());
    // Read after the page size and font are set, since both decide where the pages break.
    const int pages = doc.pageCount();
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    for (int p = 0; p < pages; ++p) {
        // The painter has already begun the first page.
        if (p > 0)
            device.newPage();
        painter.save();
        painter.translate(0, -p * (page.height() - footer));
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, p * (page.height() - footer), page.width(), page.height() - footer);
        painter.setClipRect(ctx.clip);
        doc.documentLayout()->draw(&painter, ctx);
        // Drops the shift and the clip, so the footer is placed in page coordinates.
        painter.restore();
        const QRectF line(0, page.height() - footer / 2, page.width(), footer / 2);
        painter.drawText(line, Qt::AlignLeft, QStringLiteral("DXCC Entity Grid"));
        painter.drawText(line, Qt::AlignHCenter, QString::number(p + 1));
        painter.drawText(line, Qt::AlignRight, today);
    }
}

void Form53::Printme53()
{
    QPrintPreviewDialog preview(this);
    preview.setWindowTitle(QStringLiteral("DXCC Entity Grid Print Preview"));
    // The preview can ask for its pages more than once, so printRows builds its document anew on
    // each call and changes no member.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *printer) { printRows(*printer); });
    preview.exec();
}

} // namespace velorin::settings
