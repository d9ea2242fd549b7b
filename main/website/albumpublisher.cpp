/*
 * Writes the album to a local pix.xml, uploads that file and then the photos one by one, and reads
 * the site's copy back. Each upload starts from the callback of the one before it, so the first
 * failure ends the chain. Results come by signal: saved() closes the save and fetched() the fetch,
 * on failure as well as on success.
 */
#include "main/website/albumpublisher.h"

#include "main/core/tracelog.h"
#include "main/website/livesettingscontext.h"
#include "main/website/playlistfiles.h"
#include "main/website/siteclient.h"

#include "platform/privatefile.h"

#include <QDir>
#include <QSaveFile>

namespace velorin::website {

AlbumPublisher::AlbumPublisher(const LiveSettingsContext &ctx, QString bmpsFolder, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_folder(std::move(bmpsFolder))
{}

void AlbumPublisher::save(QList<SlideRow> rows, bool autoStart)
{
    QString error;
    // rows is this method's own copy, so the caller's list stays as it was and the signals carry
    // this one back.
    const std::optional<QByteArray> xml = SlideshowXml(rows, autoStart, &error);
    if (!xml) {
        emit saved(false, rows, error);
        return;
    }
    // Opening a file for writing does not create its folder.
    QDir().mkpath(m_folder);
    const QString local = QDir(m_folder).filePath(QStringLiteral("pix.xml"));
    velorin::platform::PrivateSaveFile out(local);
    // The steps stop at the first that fails, so the upload starts only after a full write and a
    // commit.
    if (!out.open(QIODevice::WriteOnly) || out.write(*xml) != xml->size() || !out.commit()) {
        DebugTrace(QStringLiteral("Save album: ") + out.errorString());
        emit saved(false, rows, QStringLiteral("write ") + local + QStringLiteral(" failed"));
        return;
    }
    m_ctx.uploadFile(local, QStringLiteral("templates"), [this, rows](int result) {
        if (result != 0) {
            emit saved(false, rows, QStringLiteral("upload xml album to host failed"));
            return;
        }
        sendPhotos(rows, 0);
    });
}

// Uploads one photo and comes back from the callback with the next index, which keeps the uploads
// in row order. For rows local, remote, local it sends row 0, returns with 1, skips to 2, returns
// with 3 and reports success. An empty list succeeds at once.
void AlbumPublisher::sendPhotos(QList<SlideRow> rows, int next)
{
    while (next < rows.size() && !IsLocalPhoto(rows.at(next).imageUrl))
        ++next;
    if (next >= rows.size()) {
        emit status(QStringLiteral("Done"));
        emit saved(true, rows, QString());
        return;
    }
    const QString photo = rows.at(next).imageUrl;
    m_ctx.uploadFile(photo, QStringLiteral("photos"), [this, rows, next, photo](int result) {
        if (result != 0) {
            emit saved(false, rows,
                       QStringLiteral("upload photo ") + FileNamePart(photo) +
                           QStringLiteral(" to host failed"));
            return;
        }
        sendPhotos(rows, next + 1);
    });
}

void AlbumPublisher::fetch()
{
    emit status(QStringLiteral("Downloading..."));
    m_ctx.client.GetSiteAnswer(
        QStringLiteral("templates/pix.xml"), [this](const SiteAnswer &answer) {
            const QString text = answer.text();
            SlideshowWalk walk;
            // Text without a "<" cannot be XML, so the reader is not started and walk.error holds
            // the reason.
            if (!text.contains(QLatin1Char('<')))
                walk.error = QStringLiteral("no album document in the answer");
            const std::optional<QList<SlideRow>> rows =
                walk.error.isEmpty() ? ReadSlideshow(text, &walk) : std::nullopt;
            if (!rows) {
                DebugTrace(QStringLiteral("Get Album error: ") + walk.error);
                DebugTrace(QStringLiteral("Get Album: ") + answer.error);
                // 500 characters show what came back without filling the trace with a whole page.
                DebugTrace(QStringLiteral("Get Album xml: ") + text.left(500));
                DebugTrace(QStringLiteral("Get Album xml count: ") + QString::number(walk.visits));
                emit status(QStringLiteral("Error"));
                emit fetched(std::nullopt, QStringLiteral("Couldn't download pix.xml from site"));
                return;
            }
            DebugTrace(QStringLiteral("Live settings, GetAlbum count: ") +
                       QString::number(walk.visits));
            emit status(QStringLiteral("Done"));
            emit fetched(rows, QString());
        });
}

} // namespace velorin::website
