#pragma once

#include "main/logwindow/panels/sidepanel.h"

#include <QImage>

class QMimeData;

class QLabel;
class QTextEdit;

namespace velorin {

class LogWindowPort;
struct Globals;

// The log window's note (`alPanelNotes`): rich text kept in `ALNote` of the
// current log's row of LogList; grid rows dropped on it add a line.
class NotesPanel : public SidePanel
{
    Q_OBJECT

public:
    NotesPanel(LogWindowPort &window, Globals &g, QWidget *parent = nullptr);

    QTextEdit *editor() const { return m_rt2; }
    // Writes the note to the log it was read from; a failure is shown.
    bool save();
    QString logName() const { return m_logName; }
    // A grid row dropped on the note: its line at the end.
    bool dropRow(const QMimeData *mime);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LogWindowPort &m_w;
    Globals &m_g;
    QTextEdit *m_rt2 = nullptr;
    QString m_logbookPath; // the logbook the note was read from
    QString m_logName;     // the log whose note the editor holds
    QString m_savedHtml;   // the note as last read or written
};

// The picture of a contact (`alPanelPicture`): the grid's current contact's
// `image`, fitted to the panel; an image dropped on it becomes that
// contact's picture.
class ImagePanel : public SidePanel
{
    Q_OBJECT

public:
    // The largest picture stored: a decoded image of more bytes is refused.
    static constexpr qint64 MaxPictureBytes = 32LL * 1024 * 1024;

    ImagePanel(LogWindowPort &window, Globals &g, QWidget *parent = nullptr);

    // Follows the grid: the contact shown and its stored picture.
    void showContact(qint64 id, const QString &call);
    void showGridContact();
    qint64 contactId() const { return m_id; }
    const QImage &picture() const { return m_picture; }
    QLabel *pictureArea() const { return m_image2; }

    // Whether a drag may drop here, and the drop itself: false (with a
    // message for a picture that cannot be stored) when refused.
    bool canAccept(const QMimeData *mime) const;
    bool dropPicture(const QMimeData *mime);
    void ResizeImage();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A double-click on the picture shows it in the Photo Viewer.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    LogWindowPort &m_w;
    Globals &m_g;
    QLabel *m_image2 = nullptr;
    QImage m_picture;
    qint64 m_id = -1;
};

// The stored picture of a contact (PNG in MainLog.image); null when none.
QImage ReadContactPicture(const QString &logbookPath, qint64 id);
// Stores a picture on a contact by id; the reason when it was not stored.
QString StoreContactPicture(const QString &logbookPath, qint64 id, const QImage &picture);

// The stored note of a log (`ALNote`) and its write.
QString ReadLogNote(const QString &logbookPath, const QString &logName, bool *found = nullptr);
QString StoreLogNote(const QString &logbookPath, const QString &logName, const QString &note);

} // namespace velorin
