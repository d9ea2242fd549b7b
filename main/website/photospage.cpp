/*
 * Runs the photo album page: its buttons and grid edit the slideshow table through the database
 * held by the shared context, and an AlbumPublisher carries the album to the site and back. Cell
 * edits go straight through the table model, while adding, deleting, moving and fetching use
 * database methods with m_filling raised, so that the page's own refreshes don't count as operator
 * edits. m_changed remembers that the album was edited. Site work sits between begin or
 * beginTransfer and end on the context, and its result arrives later in a callback. bindGrid needs
 * an open database, so it is separate from the constructor.
 */
#include "main/website/photospage.h"

#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/rowgrid.h"
#include "main/website/albumpublisher.h"
#include "main/website/livesettingscontext.h"
#include "main/website/playlistdatabase.h"
#include "main/website/playlistfiles.h"
#include "main/website/siteclient.h"
#include "main/website/sitelayout.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStandardPaths>
#include <QTableView>
#include <memory>

namespace velorin::website {

// These texts are shown in the list and also written unchanged into the Transition column on a
// double click, so rewording one changes what new edits store, while rows saved earlier keep the
// old text.
QStringList SlideTransitions()
{
    return {QStringLiteral("None"),          QStringLiteral("Dissolve"),
            QStringLiteral("Fade to black"), QStringLiteral("Fade to white"),
            QStringLiteral("Drop"),          QStringLiteral("Spin"),
            QStringLiteral("Zoom"),          QStringLiteral("Push right"),
            QStringLiteral("Push left"),     QStringLiteral("Push top"),
            QStringLiteral("Push bottom"),   QStringLiteral("Cover right"),
            QStringLiteral("Cover left"),    QStringLiteral("Cover up"),
            QStringLiteral("Cover down"),    QStringLiteral("Reveal right"),
            QStringLiteral("Reveal left"),   QStringLiteral("Reveal up"),
            QStringLiteral("Reveal down"),   QStringLiteral("Squeeze right"),
            QStringLiteral("Squeeze left"),  QStringLiteral("Squeeze up"),
            QStringLiteral("Squeeze down")};
}

PhotosPage::PhotosPage(LiveSettingsContext &ctx, QWidget *page)
    : QObject(page), m_ctx(ctx), m_publisher(new AlbumPublisher(ctx, ctx.paths.bmps(), this))
{
    m_grid = AddGrid(page, "TDBGrid2");
    m_transitions = Named<QListWidget>(page, "List1");
    m_transitions->addItems(SlideTransitions());
    // The list stays out of the layout below because it floats over the page; showTransitions
    // places it under the clicked cell.
    m_transitions->hide();
    m_autoStart = Named<QCheckBox>(page, "Check5", QStringLiteral("AutoStart"));
    m_showAlbum = Named<QCheckBox>(page, "Check4", QStringLiteral("Show Album on my site"));
    // Pairs with the OperatorChose test in showAlbumOption, which leaves the box alone once the
    // operator has chosen.
    KeepOperatorChoice(m_showAlbum);
    m_preview = AddLabel(page, "Image1", QString());
    m_preview->setFixedSize(160, 120);
    m_preview->setScaledContents(true);
    m_preview->setFrameShape(QFrame::Box);
    m_getAlbum = Named<QPushButton>(page, "Button30", QStringLiteral("Get Album"));
    QPushButton *save = Named<QPushButton>(page, "Button29", QStringLiteral("Save Album"));
    QPushButton *view = Named<QPushButton>(page, "Button28", QStringLiteral("View My Site"));
    QPushButton *add = Named<QPushButton>(page, "Button31", QStringLiteral("Add Photo"));
    QPushButton *remove = Named<QPushButton>(page, "Button32", QStringLiteral("Delete Photo"));
    QPushButton *up = Named<QPushButton>(page, "Button33", QStringLiteral("Move  Up"));
    QPushButton *down = Named<QPushButton>(page, "Button34", QStringLiteral("Move Down"));
    QPushButton *show = Named<QPushButton>(page, "Button39", QStringLiteral("Show Photo"));
    QPushButton *option = Named<QPushButton>(page, "Button15", QStringLiteral("Save Option"));
    auto *guide = AddLabel(page, "Label7",
                           QStringLiteral("Images should be 240 pixels high by 320 pixels wide "
                                          "(3 x 4) to fill the photo page.  You must use JPG "
                                          "format photos."));

    auto *g = new QGridLayout(page);
    g->addWidget(m_grid, 0, 0, 6, 2);
    g->addWidget(m_preview, 0, 2, 1, 2);
    g->addWidget(add, 1, 2);
    g->addWidget(remove, 1, 3);
    g->addWidget(up, 2, 2);
    g->addWidget(down, 2, 3);
    g->addWidget(show, 3, 2);
    g->addWidget(m_autoStart, 3, 3);
    g->addWidget(m_getAlbum, 4, 2);
    g->addWidget(save, 4, 3);
    g->addWidget(m_showAlbum, 5, 2);
    g->addWidget(option, 5, 3);
    g->addWidget(guide, 6, 0, 1, 3);
    g->addWidget(view, 6, 3);
    g->setColumnStretch(0, 1);

    connect(m_publisher, &AlbumPublisher::status, this,
            [this](const QString &text) { m_ctx.setStatus(text); });
    // The button stays disabled while the fetch runs. GetAlbumFromSite calls its callback on the
    // early return too, so a refused start also enables the button again.
    connect(m_getAlbum, &QPushButton::clicked, this, [this] {
        m_getAlbum->setEnabled(false);
        GetAlbumFromSite([this] { m_getAlbum->setEnabled(true); });
    });
    connect(save, &QPushButton::clicked, this, &PhotosPage::saveAlbum);
    connect(view, &QPushButton::clicked, this, [this] {
        m_ctx.openWeb(m_ctx.siteAddress(QLatin1Char('/') + m_ctx.client.access().folder() +
                                        QStringLiteral("/subabout.php")));
    });
    connect(add, &QPushButton::clicked, this, &PhotosPage::addPhoto);
    connect(remove, &QPushButton::clicked, this, &PhotosPage::DeleteSelectedPhotos);
    connect(up, &QPushButton::clicked, this, &PhotosPage::moveUp);
    connect(down, &QPushButton::clicked, this, &PhotosPage::moveDown);
    connect(show, &QPushButton::clicked, this, &PhotosPage::showPhoto);
    connect(option, &QPushButton::clicked, this, &PhotosPage::saveOption);
    connect(m_grid, &QTableView::clicked, this, &PhotosPage::showTransitions);
    LeftDoubleClickOnly(*m_transitions);
    // setData goes through the model, which writes each field at once, and its dataChanged marks
    // the album as changed because m_filling is false here. Without a current row nothing is
    // written and the list just closes.
    connect(m_transitions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        QSqlTableModel *m = m_ctx.db ? m_ctx.db->slides() : nullptr;
        const int row = currentRow();
        if (m && row >= 0)
            m->setData(m->index(row, m->fieldIndex(QStringLiteral("Transition"))), item->text());
        m_transitions->hide();
    });
}

// Returns without binding when there is no open database, so the page then keeps an empty grid.
void PhotosPage::bindGrid()
{
    QSqlTableModel *m = m_ctx.db ? m_ctx.db->slides() : nullptr;
    if (!m)
        return;
    ShowColumns(m_grid, m, m, {{"Description", "Photo Description"}, {"Transition", "Transition"}});
    // Any edit in the grid is a change of the album.
    connect(m, &QSqlTableModel::dataChanged, this, [this] {
        // The page raises m_filling around its own inserts, deletes and reloads; a dataChanged
        // seen meanwhile is not an operator edit.
        if (!m_filling)
            m_changed = true;
    });
    // Has to follow ShowColumns, since a view gets a new selection model whenever its model is
    // set. On a click in another cell, the current cell changes on the press and hides the list,
    // then clicked arrives on the release and may show it again in the new place.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { m_transitions->hide(); });
    // The album kept here stands on its first photo also when the site's
    // album never comes (a stopped load, a new station's site).
    if (m->rowCount() > 0)
        MoveGridToRow(m_grid, 0);
}

void PhotosPage::showAlbumOption(bool shown)
{
    // Shown late, once the site has answered: a click made meanwhile stays.
    if (!OperatorChose(m_showAlbum))
        m_showAlbum->setChecked(shown);
}

// Gives -1 when no cell is current, which the callers test before they touch the model.
int PhotosPage::currentRow() const
{
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

// Opens the list under a cell of the Transition column; a click in another column closes it.
void PhotosPage::showTransitions(const QModelIndex &index)
{
    QSqlTableModel *m = m_ctx.db ? m_ctx.db->slides() : nullptr;
    if (!m || index.column() != m->fieldIndex(QStringLiteral("Transition"))) {
        m_transitions->hide();
        return;
    }
    // visualRect is in viewport coordinates, but the list is placed in its parent's, so the corner
    // is mapped across; otherwise the list would be off by the grid's position and header.
    const QRect cell = m_grid->visualRect(index);
    const QPoint below =
        m_grid->viewport()->mapTo(m_transitions->parentWidget(), cell.bottomLeft());
    // The list is at least 140 pixels wide: a cell of 90 gives 140, a cell of 200 gives 200.
    m_transitions->setGeometry(below.x(), below.y(), qMax(cell.width(), 140), 120);
    m_transitions->show();
    m_transitions->raise();
    m_transitions->setFocus();
}

// Appends the chosen file to the local album; nothing is sent to the site until the album is
// saved.
void PhotosPage::addPhoto()
{
    if (!m_ctx.db || m_ctx.refusesChange())
        return;
    const QString path =
        m_ctx.s.openFile(QStringLiteral("Photo"), QStringLiteral("Image (*.gif *.jpg)"),
                         QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (path.isEmpty())
        return;
    SlideRow row;
    row.description = FileNamePart(path);
    // The column holds a path on this computer here, while fetched rows may hold a site address;
    // showPhoto tells them apart with IsLocalPhoto.
    row.imageUrl = path;
    // Orders count from 0, so the number of photos is the next free place: with three photos at 0,
    // 1 and 2, the new one gets 3.
    row.photoOrder = int(m_ctx.db->slideIds().size());
    m_filling = true;
    const std::optional<qint64> added = m_ctx.db->addSlide(row);
    m_filling = false;
    if (!added)
        return;
    m_preview->setPixmap(QPixmap(path));
    // The insert refreshes the model, so the new row is looked up by its id instead of being taken
    // as the last one.
    m_grid->selectRow(PlaylistDatabase::rowOf(m_ctx.db->slides(), *added));
    m_changed = true;
}

void PhotosPage::DeleteSelectedPhotos()
{
    QSqlTableModel *m = m_ctx.db ? m_ctx.db->slides() : nullptr;
    if (!m || m_ctx.refusesChange())
        return;
    const std::optional<QList<int>> rows = ConfirmDeletion(m_ctx, m_grid, QStringLiteral("photo"));
    // No list and an empty list both mean there is nothing to delete.
    if (!rows || rows->isEmpty())
        return;
    m_grid->setFocus();
    const BusyPointer busy;
    // Rows are turned into ids before the first delete, because the refresh that follows shifts
    // the row numbers.
    QList<qint64> ids;
    for (const int row : *rows)
        ids << PlaylistDatabase::idOf(m, row);
    m_filling = true;
    m_ctx.db->deleteSlides(ids);
    m_filling = false;
    m_changed = true;
}

// Swaps the current photo with its neighbour, step being -1 for up and 1 for down. It counts on
// photoorder running 0, 1, 2 without gaps, as addPhoto and deleteSlides keep it.
void PhotosPage::move(int step)
{
    QSqlTableModel *m = m_ctx.db ? m_ctx.db->slides() : nullptr;
    const int row = currentRow();
    if (!m || row < 0 || m_ctx.refusesChange())
        return;
    const QList<qint64> ids = m_ctx.db->slideIds();
    const int order = m->record(row).value(QStringLiteral("photoorder")).toInt();
    const int other = order + step;
    // At the ends the move does nothing: order 0 with step -1 gives -1, and in an album of four,
    // order 3 with step 1 gives 4.
    if (other < 0 || other >= ids.size() || order >= ids.size())
        return;
    const qint64 moved = PlaylistDatabase::idOf(m, row);
    // Both ids are fixed before either order is written. Moving up the photo at order 2 finds the
    // neighbour at place 1; then the moved photo gets 1 and the neighbour gets 2.
    const qint64 neighbour = ids.at(ids.indexOf(moved) + step);
    const BusyPointer busy;
    m_filling = true;
    m_ctx.db->setSlideOrder(moved, other);
    m_ctx.db->setSlideOrder(neighbour, order);
    // setSlideOrder writes by SQL behind the model's back, so the model is read again to show the
    // new order.
    m->select();
    m_filling = false;
    m_changed = true;
    // Selection follows the photo, not the row number, so pressing the button again moves the same
    // photo further.
    m_grid->selectRow(PlaylistDatabase::rowOf(m, moved));
}

void PhotosPage::moveUp()
{
    move(-1);
}

void PhotosPage::moveDown()
{
    move(1);
}

// Shows the current photo in the preview: a local file is loaded at once, another one is first
// downloaded to a temporary file.
void PhotosPage::showPhoto()
{
    QSqlTableModel *m = m_ctx.db ? m_ctx.db->slides() : nullptr;
    const int row = currentRow();
    if (!m || row < 0)
        return;
    const QString url = m->record(row).value(QStringLiteral("ImageURL")).toString();
    if (IsLocalPhoto(url)) {
        m_preview->setPixmap(QPixmap(url));
        return;
    }
    if (!m_ctx.begin())
        return;
    m_ctx.setStatus(QStringLiteral("Downloading..."));
    m_ctx.setProgress(0);
    const QString temp = m_ctx.paths.bmps() + QStringLiteral("/temp.jpg");
    m_ctx.client.DownloadSiteFile(url, temp, [this, temp](bool ok) {
        // The action is ended before the result is looked at, so the failure returns below can't
        // leave it open.
        m_ctx.end();
        if (!ok) {
            m_ctx.internetError(QStringLiteral("Download image file failed"));
            return;
        }
        m_ctx.setStatus(QStringLiteral("Done"));
        // A download reported as good may still have left no file, which gets its own message.
        if (!QFileInfo::exists(temp)) {
            m_ctx.tell(QStringLiteral("Image not found."), QMessageBox::NoIcon);
            return;
        }
        m_preview->setPixmap(QPixmap(temp));
    });
}

// The answer is put into the check box first, because SaveAlbumToSite reads the box when it starts
// the publisher. A save that ran to its end is followed by a fetch, so the local table then holds
// what the site returned.
void PhotosPage::saveAlbum()
{
    const int answer = m_ctx.ask(QStringLiteral("Do you want the slideshow to start by itself?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
    m_autoStart->setChecked(answer == QMessageBox::Yes);
    SaveAlbumToSite([this](bool ranToEnd) {
        if (ranToEnd)
            GetAlbumFromSite();
    });
}

void PhotosPage::SaveAlbumToSite(std::function<void(bool)> done)
{
    // done may be the empty default, and calling an empty std::function throws, so what Told
    // returns is called instead.
    const auto finish = Told(std::move(done));
    if (!m_ctx.beginTransfer()) {
        finish(false);
        return;
    }
    // Cleared at the start rather than at the end, so an edit made while the save runs marks the
    // album as changed again.
    m_changed = false;
    // slideIds and slideRows sort alike, by photoorder and then id, so position i in the returned
    // rows belongs to ids.at(i). Both orders must stay the same.
    const QList<qint64> ids = m_ctx.db->slideIds();
    // Makes the connection serve one save. The lambda needs the handle to disconnect itself, but
    // connect returns it after the lambda is built, so both share it through the pointer.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_publisher, &AlbumPublisher::saved, this,
                          [this, ids, connection, finish](
                              bool ranToEnd, const QList<SlideRow> &rows, const QString &error) {
                              disconnect(*connection);
                              // The save gives rows without a transition "dissolve".
                              for (int i = 0; i < rows.size() && i < ids.size(); ++i)
                                  m_ctx.db->setSlideTransition(ids.at(i), rows.at(i).transition);
                              m_filling = true;
                              m_ctx.db->slides()->select();
                              m_filling = false;
                              // A completed save stands on the first photo, whether
                              // or not the album then comes back from the site.
                              if (ranToEnd && m_ctx.db->slides()->rowCount() > 0)
                                  MoveGridToRow(m_grid, 0);
                              m_ctx.end();
                              if (!error.isEmpty()) {
                                  // This text concerns the operator's input, not the connection,
                                  // so it is told plainly. The match is exact: another wording
                                  // would be reported as an internet error.
                                  if (error == QLatin1String("Description must be entered."))
                                      m_ctx.tell(error, QMessageBox::NoIcon);
                                  else
                                      m_ctx.internetError(error);
                              }
                              // Comes after end, because saveAlbum's callback starts
                              // GetAlbumFromSite, which calls begin for itself.
                              finish(ranToEnd);
                          });
    // Started after the connect, so that a result given at once is still heard.
    m_publisher->save(m_ctx.db->slideRows(), m_autoStart->isChecked());
}

// With ownAction false the caller already holds the action, so neither begin nor end is called
// here.
void PhotosPage::GetAlbumFromSite(std::function<void()> done, bool ownAction)
{
    const auto finish = Told(std::move(done));
    if (!m_ctx.db || (ownAction && !m_ctx.begin())) {
        finish();
        return;
    }
    m_ctx.setProgress(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_publisher, &AlbumPublisher::fetched, this,
                          [this, connection, finish, ownAction](
                              const std::optional<QList<SlideRow>> &rows, const QString &error) {
                              disconnect(*connection);
                              if (ownAction)
                                  m_ctx.end();
                              // A present but empty list is a valid album and empties the table; a
                              // missing list means the fetch failed, and the local photos stay as
                              // they were.
                              if (rows) {
                                  m_filling = true;
                                  m_ctx.db->replaceSlides(*rows);
                                  m_filling = false;
                                  if (m_ctx.db->slides()->rowCount() > 0)
                                      MoveGridToRow(m_grid, 0);
                              } else {
                                  m_ctx.setProgress(0);
                                  m_ctx.internetError(error);
                              }
                              finish();
                          });
    m_publisher->fetch();
}

// Writes the album field of the site layout, "A" for a ticked box and "B" for a clear one. The
// action is ended whatever the result.
void PhotosPage::saveOption()
{
    if (!m_ctx.begin())
        return;
    LayoutWrite w;
    w.fields.insert(layout::Album,
                    m_showAlbum->isChecked() ? QStringLiteral("A") : QStringLiteral("B"));
    w.createMissing = true;
    UpdateSiteLayout(m_ctx, w, [this](LayoutResult) { m_ctx.end(); });
}

} // namespace velorin::website
