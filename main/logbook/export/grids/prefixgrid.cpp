#include "main/logbook/export/grids/prefixgrid.h"

#include <QAtomicInt>
#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace velorin {

namespace {

// The picker shades retired links ("y" exactly) in the menu colour.
class PrefixRows : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    bool shadeInactive = false;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole && shadeInactive) {
            const int column = record().indexOf(QStringLiteral("inactive"));
            if (column >= 0 && QSqlQueryModel::data(this->index(index.row(), column)).toString() ==
                                   QLatin1String("y"))
                return QBrush(QPalette().color(QPalette::Window));
        }
        return QSqlQueryModel::data(index, role);
    }
};

const char *const OrdersOneTable[] = {"l.prefix, p.Country", "p.DXCC, l.prefix, p.Country",
                                      "p.Country, l.prefix"};
const char *const OrdersBoth[] = {"prefix, country", "dxcc, prefix, country", "country, prefix"};

} // namespace

QString PrefixGridQuery(PrefixLinks links, int order)
{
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
    return QStringLiteral("SELECT l.prefix AS prefix, p.DXCC AS dxcc, p.Country AS country, "
                          "p.master_prefix AS master FROM ") +
           table +
           QStringLiteral(" l JOIN prefixes p ON l.plink = p.ID WHERE l.plink > 0 ORDER BY ") +
           QLatin1String(OrdersOneTable[order]);
}

int FindPrefixRow(const QStringList &prefixes, const QString &wpx)
{
    if (wpx.isEmpty())
        return -1;
    const qsizetype n = wpx.size();
    for (qsizetype cut = 0; cut <= 2; ++cut) {
        if (cut > 0 && (n <= 1 || n - cut < 1))
            break;
        const int row = int(prefixes.indexOf(wpx.left(n - cut)));
        if (row >= 0)
            return row;
    }
    return -1;
}

PrefixGridView::PrefixGridView(const QString &bandPlanPath, PrefixLinks links, QWidget *parent)
    : QTableView(parent), m_links(links)
{
    static QAtomicInt counter;
    m_connection = QStringLiteral("velorin-prefixgrid-%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(bandPlanPath);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        m_error = db.lastError().text();
    auto *model = new PrefixRows(this);
    model->shadeInactive = links == PrefixLinks::Both;
    m_model = model;
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    setAlternatingRowColors(links != PrefixLinks::Both);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &PrefixGridView::sortBy);
    run();
}

PrefixGridView::~PrefixGridView()
{
    m_model->clear();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void PrefixGridView::sortBy(int column)
{
    if (column >= 0 && column <= 2)
        m_order = column;
    run();
}

void PrefixGridView::run()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    m_model->setQuery(PrefixGridQuery(m_links, m_order), db);
    while (m_model->canFetchMore())
        m_model->fetchMore();
    if (m_model->lastError().isValid())
        m_error = m_model->lastError().text();
    const bool picker = m_links == PrefixLinks::Both;
    m_model->setHeaderData(0, Qt::Horizontal, QStringLiteral("Prefix"));
    m_model->setHeaderData(1, Qt::Horizontal,
                           picker ? QStringLiteral("DXCC Number") : QStringLiteral("DXCC"));
    m_model->setHeaderData(2, Qt::Horizontal, QStringLiteral("Country"));
    for (int c = 3; c < m_model->columnCount(); ++c)
        hideColumn(c);
    horizontalHeader()->setStretchLastSection(picker);
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
}

PrefixGridWindow::PrefixGridWindow(const QString &bandPlanPath, PrefixLinks links,
                                   std::function<void(const QString &prefix)> openEditor,
                                   QWidget *parent)
    : QWidget(parent), m_openEditor(std::move(openEditor))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new PrefixGridView(bandPlanPath, links, this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    layout->addWidget(m_grid);
    resize(400, 400);
    connect(m_grid, &QTableView::doubleClicked, this, &PrefixGridWindow::openCurrent);
}

void PrefixGridWindow::openCurrent()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid() || !m_openEditor)
        return;
    m_openEditor(m_grid->rows()->index(current.row(), 0).data().toString());
}

Form58::Form58(const QString &bandPlanPath, std::function<void(const QString &)> openEditor,
               QWidget *parent)
    : PrefixGridWindow(bandPlanPath, PrefixLinks::Active, std::move(openEditor), parent)
{
    setObjectName(QStringLiteral("Form58"));
    setWindowTitle(QStringLiteral("Active Prefix Grid"));
}

Form59::Form59(const QString &bandPlanPath, std::function<void(const QString &)> openEditor,
               QWidget *parent)
    : PrefixGridWindow(bandPlanPath, PrefixLinks::Inactive, std::move(openEditor), parent)
{
    setObjectName(QStringLiteral("Form59"));
    setWindowTitle(QStringLiteral("Inactive Prefix Grid"));
}

Form66::Form66(const QString &bandPlanPath, const QString &wpx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form66"));
    setWindowTitle(QStringLiteral("Prefix Grid"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new PrefixGridView(bandPlanPath, PrefixLinks::Both, this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_grid);
    resize(400, 400);
    QStringList prefixes;
    for (int r = 0; r < m_grid->rows()->rowCount(); ++r)
        prefixes << m_grid->rows()->index(r, 0).data().toString();
    const int row = FindPrefixRow(prefixes, wpx);
    if (row >= 0) {
        m_grid->setCurrentIndex(m_grid->rows()->index(row, 0));
        m_grid->scrollTo(m_grid->currentIndex());
    }
    connect(m_grid, &QTableView::doubleClicked, this, &Form66::pickCurrent);
}

void Form66::pickCurrent()
{
    if (editorLoaded && !editorLoaded())
        return;
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    iNewDXCC = qint16(m_grid->rows()->index(current.row(), 1).data().toInt());
    sNewCountry = m_grid->rows()->index(current.row(), 2).data().toString();
    accept();
}

void Form66::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        iNewDXCC = 0;
        sNewCountry.clear();
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

} // namespace velorin
