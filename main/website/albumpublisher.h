#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "main/website/slideshow.h"

namespace velorin::website {

class LiveSettingsContext;

// The photo album on the site: the save writes pix.xml into the BMPs folder,
// uploads it to the site's templates folder and every photo still on the
// disk to its photos folder; the fetch reads the site's pix.xml back.
class AlbumPublisher : public QObject
{
    Q_OBJECT
public:
    AlbumPublisher(const LiveSettingsContext &ctx, QString bmpsFolder, QObject *parent = nullptr);

    // SaveAlbumToSite: saved() follows.
    void save(QList<SlideRow> rows, bool autoStart);
    // GetAlbumFromSite: fetched() follows.
    void fetch();

signals:
    // "Downloading...", "Done", "Error" for the status label; each upload
    // shows its own "Uploading..." and "Done".
    void status(const QString &text);
    // Whether the save ran to its end; `rows` with the transitions it set;
    // `error` for the operator (the internet-error report's text or the
    // missing description).
    void saved(bool ranToEnd, const QList<velorin::website::SlideRow> &rows, const QString &error);
    // The album as the site holds it; nothing (keep the table) with `error`.
    void fetched(const std::optional<QList<velorin::website::SlideRow>> &rows,
                 const QString &error);

private:
    void sendPhotos(QList<SlideRow> rows, int next);

    const LiveSettingsContext &m_ctx;
    QString m_folder;
};

} // namespace velorin::website
