/*
 * Keeps a log's note and a contact's picture in the logbook and shows both in side panels. Free
 * functions do the database work and report a failure as text, with an empty string for success;
 * the panels turn that text into a message box. NotesPanel reads its note once, when built, and
 * writes it back on save() if it changed. ImagePanel follows the grid's current row through
 * signals, and its m_id decides which contact a dropped picture is written to.
 */
#include "main/logwindow/panels/notespanels.h"

#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/logwindowservices.h"
#include "main/logwindow/notepad/notepadstore.h"
#include "main/logwindow/panels/notehtml.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextEdit>
#include <QVBoxLayout>

namespace velorin {

namespace {

int ShowMessage(LogWindowPort &w, const QString &text)
{
    return w.services().messageBox(&w.portWidget(), text, QMessageBox::Warning, QMessageBox::Ok);
}

} // namespace

QString ReadLogNote(const QString &path, const QString &logName, bool *found)
{
    QString note;
    // The result tells a missing log row from a row with an empty note; the returned string is
    // empty in both cases.
    const bool read = ReadFirstRow(
        path, QStringLiteral("SELECT ALNote FROM LogList WHERE Log_name = ? COLLATE NOCASE"),
        {logName}, [&](const QSqlQuery &q) { note = q.value(0).toString(); });
    if (found)
        *found = read;
    return note;
}

QString StoreLogNote(const QString &path, const QString &logName, const QString &note)
{
    return UpdateLogListRow(path, logName, {QStringLiteral("ALNote")}, {note});
}

// The image stays null for a negative id, a missing row, and data that is empty or cannot be
// decoded, so callers need to test only isNull().
QImage ReadContactPicture(const QString &path, qint64 id)
{
    QImage image;
    if (id >= 0)
        ReadFirstRow(path, QStringLiteral("SELECT image FROM MainLog WHERE id = ?"), {id},
                     [&](const QSqlQuery &q) { image.loadFromData(q.value(0).toByteArray()); });
    return image;
}

QString StoreContactPicture(const QString &path, qint64 id, const QImage &picture)
{
    if (picture.isNull())
        return QStringLiteral("the picture could not be read");
    // The limit applies to the decoded pixels, not to the PNG written below. A 4000 x 3000 picture
    // at 4 bytes a pixel takes 48,000,000 bytes against a limit of 33,554,432 and is refused as
    // "45 MB; at most 32 MB", both figures rounded down.
    if (picture.sizeInBytes() > ImagePanel::MaxPictureBytes)
        return QStringLiteral("the picture is too large (%1 MB; at most %2 MB)")
            .arg(picture.sizeInBytes() / (1024 * 1024))
            .arg(ImagePanel::MaxPictureBytes / (1024 * 1024));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return QStringLiteral("the picture could not be converted");
    // The connection opens after the conversion, so a picture that fails to convert never touches
    // the logbook. The query below is declared after it and is therefore destroyed before it.
    DbConnection c(path);
    if (!c.isOpen())
        return c.errorText();
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("UPDATE MainLog SET image = ? WHERE id = ?"));
    q.addBindValue(png);
    q.addBindValue(id);
    if (!q.exec())
        return q.lastError().text();
    // An UPDATE that matches no row still succeeds in SQL; the row count is what reveals a contact
    // deleted in the meantime.
    if (q.numRowsAffected() < 1)
        return QStringLiteral("the contact is no longer in the logbook");
    return {};
}

// --- Notes ------------------------------------------------------------------

NotesPanel::NotesPanel(LogWindowPort &window, Globals &g, QWidget *parent)
    : SidePanel(QStringLiteral("alPanelNotes"), QStringLiteral("Notes"), true, parent), m_w(window),
      m_g(g)
{
    m_rt2 = new QTextEdit(this);
    m_rt2->setObjectName(QStringLiteral("rt2"));
    m_rt2->setAcceptRichText(true);
    // Drops on a text edit arrive at its viewport, and the filter sees them before the editor
    // does.
    m_rt2->viewport()->installEventFilter(this);
    m_rt2->setAcceptDrops(true);
    body()->addWidget(m_rt2, 1);
    // A logbook switched meanwhile closes the window after the switch: the
    // note still goes back to the file it came from.
    m_logbookPath = m_g.Log.path();
    m_logName = m_g.Log.logName();
    const QString note = ReadLogNote(m_logbookPath, m_logName);
    SetNoteHtml(*m_rt2, note);
    // Taken back from the editor instead of from the stored text, because Qt writes its own HTML:
    // a stored plain "73" comes back as a full document. Comparing with the stored form would make
    // an untouched note look changed.
    m_savedHtml = NoteHtml(*m_rt2);
}

// Returns true without writing when nothing changed. After a failure m_savedHtml keeps its old
// value, so the next call tries again.
bool NotesPanel::save()
{
    const QString html = NoteHtml(*m_rt2);
    if (html == m_savedHtml)
        return true;
    const QString failure = StoreLogNote(m_logbookPath, m_logName, html);
    if (failure.isEmpty()) {
        m_savedHtml = html;
        return true;
    }
    ShowMessage(m_w, QStringLiteral("The notes of the log \"%1\" could not be saved: %2")
                         .arg(m_logName, failure));
    return false;
}

// A spot with call XX0XX and frequency text 14.025 adds "DX: XX0XX 14.025"; a row from any other
// source starts with "Log: ".
bool NotesPanel::dropRow(const QMimeData *mime)
{
    const auto row = ReadGridRow(mime);
    if (!row)
        return false;
    const bool spot = row->source == DraggedRow::Source::Spot;
    const QString line = (spot ? QStringLiteral("DX: ") : QStringLiteral("Log: ")) + row->call() +
                         QLatin1Char(' ') + row->frequency();
    AppendNoteLine(*m_rt2, line);
    return true;
}

bool NotesPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps a grid row from the editor's own drop handling. Other drags fall
    // through, so the editor treats them as usual.
    if (watched == m_rt2->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so this cast holds for both event
            // types.
            auto *e = static_cast<QDragMoveEvent *>(event);
            if (ReadGridRow(e->mimeData())) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *e = static_cast<QDropEvent *>(event);
            if (dropRow(e->mimeData())) {
                e->acceptProposedAction();
                return true;
            }
        }
    }
    return SidePanel::eventFilter(watched, event);
}

// --- Image ------------------------------------------------------------------

ImagePanel::ImagePanel(LogWindowPort &window, Globals &g, QWidget *parent)
    : SidePanel(QStringLiteral("alPanelPicture"), QStringLiteral("Image"), true, parent),
      m_w(window), m_g(g)
{
    m_image2 = new QLabel(this);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // With the Ignored policy the pixmap's size does not count as a size hint; otherwise a large
    // picture would push the panel wider.
    m_image2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    body()->addWidget(m_image2, 1);
    setAcceptDrops(true);
    // Without a grid nothing is connected, and the panel stays at contact -1 with no picture.
    if (LogGrid *grid = m_w.grid()) {
        connect(grid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { showGridContact(); });
        // A requery that lists no contact leaves no current row without
        // saying so.
        connect(&grid->model(), &QAbstractItemModel::modelReset, this, [this, grid] {
            if (grid->model().rowCount() == 0)
                showContact(-1, {});
        });
        // After a query the caption names the call of the row it stands on.
        connect(grid, &LogGrid::queryPlaced, this, [this](const QString &callColumn) {
            setCaption(callColumn.isEmpty() ? QStringLiteral("Image") : callColumn);
        });
        // The signals above report later changes only; the row that is current now has to be
        // fetched once.
        showGridContact();
    }
}

void ImagePanel::showGridContact()
{
    LogGrid *grid = m_w.grid();
    const qint64 id = grid ? grid->currentId() : -1;
    const QString call =
        id >= 0 ? grid->model().value(grid->currentRow(), QStringLiteral("call")).toString()
                : QString();
    showContact(id, call);
}

// A negative id resets the caption to "Image" and leaves a null picture, for which ResizeImage
// clears the label. m_id changes here even if the contact has no picture, so that one can be
// dropped on it.
void ImagePanel::showContact(qint64 id, const QString &call)
{
    m_id = id;
    setCaption(id >= 0 && !call.isEmpty() ? QStringLiteral("Image for ") + call
                                          : QStringLiteral("Image"));
    m_picture = id >= 0 ? ReadContactPicture(m_g.Log.path(), id) : QImage();
    ResizeImage();
    // An open Photo Viewer follows the current contact, not the rows the
    // window's load or a style's reading passes through.
    if (!m_picture.isNull() && !m_w.loading())
        m_w.services().showPhoto(m_picture, false);
}

void ImagePanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second argument is true on this explicit request and false where the picture merely
    // follows a contact or a drop.
    if (event->button() == Qt::LeftButton && !m_picture.isNull())
        m_w.services().showPhoto(m_picture, true);
    SidePanel::mouseDoubleClickEvent(event);
}

// Scales from m_picture and never from the pixmap shown, so repeated calls lose no quality. With a
// label of 208 x 108 the room is 200 x 100, and a 400 x 400 picture becomes 100 x 100. The lower
// bound of 1 keeps a label under 9 pixels from giving an empty target size.
void ImagePanel::ResizeImage()
{
    if (width() == 0)
        return;
    if (m_picture.isNull()) {
        m_image2->clear();
        return;
    }
    // Fitted inside the panel's margins, its proportions kept.
    const QSize room(std::max(1, m_image2->width() - 8), std::max(1, m_image2->height() - 8));
    m_image2->setPixmap(
        QPixmap::fromImage(m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool ImagePanel::canAccept(const QMimeData *mime) const
{
    return m_id >= 0 && mime && mime->hasImage();
}

bool ImagePanel::dropPicture(const QMimeData *mime)
{
    if (!canAccept(mime)) {
        // A picture dropped with no contact selected gets an explanation; data without an image is
        // refused silently.
        if (mime && mime->hasImage() && m_id < 0)
            ShowMessage(m_w, QStringLiteral("Select a contact in the log before you drop its "
                                            "picture."));
        return false;
    }
    // Image data that does not convert gives a null QImage, which StoreContactPicture rejects with
    // its own reason.
    const QImage picture = qvariant_cast<QImage>(mime->imageData());
    const QString failure = StoreContactPicture(m_g.Log.path(), m_id, picture);
    if (!failure.isEmpty()) {
        ShowMessage(m_w,
                    QStringLiteral("The picture was not stored: ") + failure + QLatin1Char('.'));
        return false;
    }
    // Replaced only after the write succeeded, so a failed drop leaves the old picture on show.
    m_picture = picture;
    ResizeImage();
    // An open Photo Viewer shows the new picture too.
    m_w.services().showPhoto(m_picture, false);
    if (LogGrid *grid = m_w.grid())
        grid->model().refresh();
    ContactsWritten(m_g.Log, GridListing::AlreadyListed);
    return true;
}

void ImagePanel::dragEnterEvent(QDragEnterEvent *event)
{
    if (canAccept(event->mimeData())) {
        // Forces a copy even where the source proposes a move, since a source may remove its
        // original after a move.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ImagePanel::dragMoveEvent(QDragMoveEvent *event)
{
    if (canAccept(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ImagePanel::dropEvent(QDropEvent *event)
{
    if (dropPicture(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ImagePanel::resizeEvent(QResizeEvent *event)
{
    SidePanel::resizeEvent(event);
}

} // namespace velorin
