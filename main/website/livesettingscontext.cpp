/*
 * Holds the busy flag, status line and progress bar that the pages of the window share, and builds
 * their labels, grids and colour boxes. A page opens a site action with begin() or
 * beginTransfer(), and each call that returned true must be matched by end(). Questions, messages
 * and web addresses go straight on to the services object. The free functions keep no state of
 * their own: they work on the widgets, models and colour arrays handed to them. Colours travel as
 * integers with red in the lowest byte and become a QColor when a widget is painted.
 */
#include "main/website/livesettingscontext.h"

#include "main/core/widgets/itemchoice.h"
#include "main/website/siteclient.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlTableModel>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace velorin::website {

namespace {

// An event filter that is also a child of the object it watches, so Qt deletes it with that object
// and WatchEvent need not keep the pointer.
class EventWatch : public QObject
{
public:
    EventWatch(QObject *watched, int type, std::function<void()> call)
        : QObject(watched), m_type(type), m_call(std::move(call))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Qt reports a double click of any button; only the left's counts.
        if (e->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton)
            return false;
        // The call runs before the watched object handles the event itself, so it sees the
        // widget's state from before the event.
        if (e->type() == m_type)
            m_call();
        // False lets the event go on to its object; true would swallow it.
        return false;
    }

private:
    int m_type;
    std::function<void()> m_call;
};

} // namespace

void WatchEvent(QObject *watched, int eventType, std::function<void()> call)
{
    new EventWatch(watched, eventType, std::move(call));
}

bool LiveSettingsContext::begin()
{
    if (m_busy) {
        setStatus(QStringLiteral("Busy..."));
        return false;
    }
    m_busy = true;
    // Override cursors stack in Qt, so this push needs exactly one restore, which end() does.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    return true;
}

bool LiveSettingsContext::refusesChange() const
{
    // This only tests the flag and reserves nothing; an action that needs the site must still call
    // begin().
    if (m_busy)
        setStatus(QStringLiteral("Busy..."));
    return m_busy;
}

bool LiveSettingsContext::beginTransfer()
{
    // The database is tested first, so a page without one neither shows "Busy..." nor takes the
    // busy flag.
    if (!db || !begin())
        return false;
    setProgress(0);
    return true;
}

void LiveSettingsContext::end()
{
    // A second end() must do nothing, or it would pop an override cursor that begin() did not
    // push.
    if (!m_busy)
        return;
    m_busy = false;
    QApplication::restoreOverrideCursor();
}

void LiveSettingsContext::uploadFile(const QString &localFile, const QString &folder,
                                     std::function<void(int result)> done,
                                     const QString &sending) const
{
    setStatus(sending);
    setProgress(0);
    // The callback holds `this`, so the context must live until the transfer ends or is dropped.
    // The label and bar are reset before `done` runs, which lets `done` put its own text in the
    // status line. The busy flag is not touched here; a caller that wants it takes it around the
    // upload.
    client.UploadSiteFileFtp(localFile, folder, [this, done = std::move(done)](int result) {
        setStatus(QStringLiteral("Done"));
        setProgress(0);
        if (done)
            done(result);
    });
}

void LiveSettingsContext::setStatus(const QString &text) const
{
    if (status)
        status->setText(text);
}

void LiveSettingsContext::setProgress(int percent) const
{
    // Out-of-range figures are pulled to the nearest end: -5 shows as 0 and 140 as 100.
    if (progress)
        progress->setValue(qBound(0, percent, 100));
}

int LiveSettingsContext::ask(const QString &text, int buttons, int icon) const
{
    return s.ask(text, buttons, icon);
}

void LiveSettingsContext::tell(const QString &text, int icon) const
{
    s.tell(text, icon);
}

void LiveSettingsContext::tellFile(const QString &path, const QString &what, int icon) const
{
    tell(QDir::toNativeSeparators(path) + what, icon);
}

void LiveSettingsContext::cannotWrite(const QString &path, int icon) const
{
    tell(QStringLiteral("Velorin cannot write ") + QDir::toNativeSeparators(path) +
             QLatin1Char('.'),
         icon);
}

void LiveSettingsContext::internetError(const QString &what) const
{
    s.internetError(what, status);
}

void LiveSettingsContext::openWeb(const QString &address) const
{
    s.openWeb(address);
}

QString LiveSettingsContext::siteAddress(const QString &path) const
{
    return client.access().url(path);
}

qint32 ColorValue(const QColor &c)
{
    // Red fills bits 0-7, green 8-15 and blue 16-23, so red 255, green 128, blue 0 gives 0x0080FF,
    // or 33023. Alpha is dropped.
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QColor FromColorValue(qint32 v)
{
    return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff);
}

QLabel *AddLabel(QWidget *page, const char *name, const QString &text)
{
    auto *w = new QLabel(text, page);
    if (name)
        w->setObjectName(QLatin1String(name));
    w->setWordWrap(true);
    return w;
}

void AddLabelledRow(QGridLayout *grid, int row, const QString &caption, QWidget *field)
{
    grid->addWidget(AddLabel(grid->parentWidget(), nullptr, caption), row, 0);
    grid->addWidget(field, row, 1, 1, 3);
}

QTableView *AddGrid(QWidget *page, const char *name)
{
    auto *grid = Named<QTableView>(page, name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->verticalHeader()->hide();
    // Delete, the moves and Show Photo act on the rows picked with the left
    // button; these grids have no row menu for the right one.
    LeftButtonSelectsOnly(grid);
    return grid;
}

// Fields are looked up in `table` but hidden and moved by the same number in `shown`, so a view
// passed here must keep the table's column numbering.
void ShowColumns(QTableView *grid, QAbstractItemModel *shown, QSqlTableModel *table,
                 const QList<std::pair<const char *, const char *>> &columns)
{
    for (const auto &[field, header] : columns)
        table->setHeaderData(table->fieldIndex(QLatin1String(field)), Qt::Horizontal,
                             QLatin1String(header));
    // The header has sections to hide and move only once the model is set, so this comes before
    // the loops below.
    grid->setModel(shown);
    QHeaderView *h = grid->horizontalHeader();
    for (int c = 0; c < table->columnCount(); ++c)
        grid->setColumnHidden(c, true);
    int place = 0;
    for (const auto &[field, header] : columns) {
        const int c = table->fieldIndex(QLatin1String(field));
        grid->setColumnHidden(c, false);
        // moveSection takes places on screen, not column numbers, and each move shifts the others,
        // hence the fresh visualIndex. With table columns A, B, C and the list C, A, the first
        // move gives C, A, B and the second leaves A at place 1.
        h->moveSection(h->visualIndex(c), place++);
    }
    const int description = table->fieldIndex(QStringLiteral("Description"));
    if (description >= 0)
        h->setSectionResizeMode(description, QHeaderView::Stretch);
}

void MoveGridToRow(QTableView *grid, int row)
{
    const QAbstractItemModel *m = grid->model();
    if (!m || !grid->selectionModel() || row < 0 || row >= m->rowCount())
        return;
    // The first column shown: a hidden one has no cell to stand on.
    const QHeaderView *h = grid->horizontalHeader();
    int column = -1;
    // Walks the columns in screen order, since ShowColumns may have moved them; if all are hidden,
    // column 0 is used.
    for (int v = 0; v < h->count() && column < 0; ++v)
        if (!grid->isColumnHidden(h->logicalIndex(v)))
            column = h->logicalIndex(v);
    grid->selectionModel()->setCurrentIndex(m->index(row, qMax(column, 0)),
                                            QItemSelectionModel::Clear);
}

QToolButton *AddSwatch(QWidget *page, const QString &name)
{
    auto *swatch = new QToolButton(page);
    swatch->setObjectName(name);
    swatch->setFixedSize(24, 18);
    PaintSwatch(swatch, 0);
    return swatch;
}

void PaintSwatch(QToolButton *swatch, qint32 color)
{
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                              .arg(FromColorValue(color).name()));
}

void ShowLoadedColors(std::span<QToolButton *const> boxes, std::span<qint32> colors,
                      std::span<const qint32> loaded)
{
    // A box the operator has set keeps both its stored colour and its paint, so the two stay in
    // step.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (!OperatorChose(boxes[i])) {
            colors[i] = loaded[i];
            PaintSwatch(boxes[i], colors[i]);
        }
}

int ChooseFirstUnlessChosen(std::span<QRadioButton *const> options)
{
    const bool chosen = std::any_of(options.begin(), options.end(),
                                    [](const QRadioButton *o) { return OperatorChose(o); });
    if (!chosen && !options.empty())
        options.front()->setChecked(true);
    // The answer is read back from the buttons, so it is right whether the operator or the line
    // above made the choice.
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i]->isChecked())
            return int(i);
    return -1;
}

void PaintPicker(QWidget *picker, qint32 color)
{
    picker->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(FromColorValue(color).name()));
}

// The result has three cases: no value when nothing was selected, an empty list when the operator
// declined, and the row numbers after OK. The rows are those of the grid's own model, in the order
// the selection gives them, which need not be sorted.
std::optional<QList<int>> ConfirmDeletion(const LiveSettingsContext &ctx, QTableView *grid,
                                          const QString &noun)
{
    const QModelIndexList selected =
        grid->selectionModel() ? grid->selectionModel()->selectedRows() : QModelIndexList();
    if (selected.isEmpty()) {
        ctx.tell(QStringLiteral("No %1s selected.").arg(noun), QMessageBox::NoIcon);
        return std::nullopt;
    }
    const QString question = selected.size() > 1
                                 ? QStringLiteral("Delete all selected %1s?").arg(noun)
                                 : QStringLiteral("Delete selected %1?").arg(noun);
    QList<int> rows;
    if (ctx.ask(question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) ==
        QMessageBox::Ok)
        for (const QModelIndex &i : selected)
            rows << i.row();
    return rows;
}

} // namespace velorin::website
