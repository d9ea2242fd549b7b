#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velorin::stationweb {

// One clip of the site's list of the station's last ten.
struct ClipEntry
{
    QString file, title, artist, description;
};

// The site's list: ten clips of four fields from the first 40 "|" fields; an
// empty artist becomes "Recorded by " + own call. Nothing for a short list.
std::optional<QList<ClipEntry>> ParseClipList(const QString &answer, const QString &myCall);

// The operator's description: call (upper case), text and credit line.
struct ClipDescription
{
    QString call, text, credit;
};
std::optional<ClipDescription> ParseClipDescription(const QString &joined);

// "VEDE_05-Mar-2024_1432.mp3" and "05-Mar-2024_1432" for a local time.
QString ClipFileName(const QDateTime &local);
QString QsoTimeText(const QDateTime &local);

// The player files of the station's site.
QByteArray SongListXml(const ClipDescription &d, const QString &fileName,
                       const QList<ClipEntry> &clips);
QByteArray PlaylistXml(const ClipDescription &d, const QString &fileName,
                       const QList<ClipEntry> &clips, const QString &host);
// The PHP page that plays the stream while it is fresh, else the playlist;
// empty when the playlist holds no "<root".
QByteArray PlayerPage(const QByteArray &playlist, const QString &myCall, const QString &host);

// The clip announcement, every value form-encoded.
struct ClipAnnouncement
{
    QString host, fileName, myCall, mode, entity, qsoTime, latitude, longitude;
    qint32 frequency = 0;
    ClipDescription description;
};
QString ClipAnnouncementUrl(const ClipAnnouncement &a);

// The number of clips a search answer names; 0 without "CLIPS".
qint32 ClipCountFromAnswer(const QString &answer);

// What a publication needs; it runs off the window thread.
struct ClipPublication
{
    QString audioFolder; // the data folder's audio folder
    QString myCall;
    bool streamMode = false;
    ClipAnnouncement announcement; // host, call, mode, entity, position, frequency
    QDateTime now;
};

struct PublicationResult
{
    QString announcementUrl; // to queue on the web server; empty: nothing to announce
    QStringList trace;
};

// Stores a local file in the station's site folder ("" or "audio"); true
// when it was stored.
using SiteUpload = std::function<bool(const QString &localPath, const QString &folder)>;

// Publishes the clip (or the stream piece) as the site's player expects:
// the player files with the new clip on top, the clip files, and the
// announcement to send. `clipList` fetches the site's list of clips.
PublicationResult PublishClip(const ClipPublication &p, const SiteUpload &upload,
                              const std::function<QString()> &clipList);

} // namespace velorin::stationweb
