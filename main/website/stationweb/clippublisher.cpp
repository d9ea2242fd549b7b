/*
 * Builds the player files for a new audio clip, uploads them with the clip, and prepares the
 * address that announces it. PublishClip() drives the work: it fetches and parses the site's clip
 * list, writes the files locally, uploads them and returns the announcement address without
 * requesting it. The functions before it only parse or build text and touch no files. Clip name
 * and contact time both come from the publication's `now`, so they agree.
 */
#include "main/website/stationweb/clippublisher.h"

#include "main/core/conversions.h"
#include "main/core/filecopy.h"

#include "main/website/playlistfiles.h"
#include "main/website/stationweb/sitetexts.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace velorin::stationweb {

std::optional<QList<ClipEntry>> ParseClipList(const QString &answer, const QString &myCall)
{
    const QStringList f = answer.split(QLatin1Char('|'));
    // The last clip (k = 9) reads fields 36 to 39, so 40 fields must exist; they may be empty, and
    // further ones are ignored. An empty answer splits into a single field and is refused.
    if (f.size() < 40)
        return std::nullopt;
    QList<ClipEntry> clips;
    for (int k = 0; k < 10; ++k) {
        ClipEntry c{f.at(4 * k), f.at(4 * k + 1), f.at(4 * k + 2), f.at(4 * k + 3)};
        if (c.artist.isEmpty())
            c.artist = QStringLiteral("Recorded by ") + myCall;
        clips << c;
    }
    return clips;
}

// The order is call, text, credit: "x1yz|Loud signal|Club" gives the call "X1YZ". A "|" typed
// inside the text would shift the credit, as fields after the third are dropped.
std::optional<ClipDescription> ParseClipDescription(const QString &joined)
{
    const QStringList f = joined.split(QLatin1Char('|'));
    if (f.size() < 3)
        return std::nullopt;
    return ClipDescription{f.at(0).toUpper(), f.at(1), f.at(2)};
}

QString QsoTimeText(const QDateTime &local)
{
    // The C locale keeps the month name English whatever the user's language, and hours run from
    // 00 to 23.
    return QLocale::c().toString(local, QStringLiteral("dd-MMM-yyyy_hhmm"));
}

QString ClipFileName(const QDateTime &local)
{
    return QStringLiteral("VEDE_") + QsoTimeText(local) + QStringLiteral(".mp3");
}

QByteArray SongListXml(const ClipDescription &d, const QString &fileName,
                       const QList<ClipEntry> &clips)
{
    // The new clip takes number 0, so the site's clips move to 1 and up.
    QList<website::Song> songs{
        {0, d.call + QLatin1Char(' ') + d.text, QStringLiteral("audio/") + fileName}};
    for (int k = 0; k < clips.size(); ++k)
        songs << website::Song{k + 1, clips.at(k).title, clips.at(k).file};
    return website::SongListDocument(songs).toUtf8();
}

QByteArray PlaylistXml(const ClipDescription &d, const QString &fileName,
                       const QList<ClipEntry> &clips, const QString &host)
{
    QList<website::PlaylistEntry> entries{{QStringLiteral("audio/") + fileName, d.credit, d.call,
                                           d.call + QLatin1Char(' ') + d.text, host}};
    for (const ClipEntry &c : clips)
        entries << website::PlaylistEntry{QStringLiteral("audio/") + c.file, c.artist, c.title,
                                          c.description, host};
    return (QStringLiteral("<?xml version='1.0' encoding='utf-8' ?>\r\n") +
            website::PlaylistDocument(entries, 10))
        .toUtf8();
}

QByteArray PlayerPage(const QByteArray &playlist, const QString &myCall, const QString &host)
{
    if (!playlist.contains("<root"))
        return {};
    return website::PlayerPageText(QString::fromUtf8(playlist), myCall, host).toUtf8();
}

QString ClipAnnouncementUrl(const ClipAnnouncement &a)
{
    // The folder uses the call in lower case while "Owner" keeps its case: "X1YZ" gives a path
    // ending in "/x1yz/audio".
    const QString folder = QStringLiteral("https://") + a.host + QLatin1Char('/') +
                           a.myCall.toLower() + QStringLiteral("/audio");
    const QList<std::pair<const char *, QString>> pairs = {
        {"Fname", a.fileName},
        {"Owner", a.myCall},
        {"Callsign", a.description.call},
        {"Mode", a.mode},
        {"Entity", a.entity},
        {"QSOTime", a.qsoTime},
        {"Frequency", QString::number(a.frequency)},
        {"FilePath", folder},
        {"lat", a.latitude},
        {"lon", a.longitude},
        {"Credit", a.description.credit},
        {"Note", a.description.text},
    };
    QStringList joined;
    for (const auto &[key, value] : pairs)
        joined << QLatin1String(key) + QLatin1Char('=') + FormEncode(value);
    // Values are encoded one by one before joining, so a "&" or "=" typed in a note cannot split
    // the query.
    return QStringLiteral("https://") + a.host + QStringLiteral("/programs/uploaddxclip.php?") +
           joined.join(QLatin1Char('&'));
}

qint32 ClipCountFromAnswer(const QString &answer)
{
    if (!answer.contains(QLatin1String("CLIPS")))
        return 0;
    // Reads the digits after the first ": ", so "CLIPS: 12 found" gives 12. Without that mark it
    // skips one character and reads from there, so "#5 CLIPS" gives 5.
    const qsizetype colon = answer.indexOf(QLatin1String(": "));
    const QString rest = colon >= 0 ? answer.mid(colon + 2) : answer.mid(1);
    qsizetype n = 0;
    // Nine digits at most keep the number within qint32; no digit at all gives 0.
    while (n < rest.size() && IsDigit09(rest.at(n)) && n < 9)
        ++n;
    return rest.left(n).toInt();
}

PublicationResult PublishClip(const ClipPublication &p, const SiteUpload &upload,
                              const std::function<QString()> &clipList)
{
    PublicationResult r;
    const QString dir = p.audioFolder + QLatin1Char('/');
    const QString clip = dir + QStringLiteral("output.mp3");
    // The second attempt runs only when the first one failed.
    auto twice = [&upload](const QString &path, const QString &folder) {
        return upload(path, folder) || upload(path, folder);
    };
    // Stream mode sends just the piece: the clip list is not fetched, and the announcement address
    // stays empty so that nothing is announced.
    if (p.streamMode) {
        const QString stream = dir + QStringLiteral("stream.mp3");
        if (CopyFileOver(clip, stream))
            twice(stream, QStringLiteral("audio"));
        else
            r.trace << QStringLiteral("Audio stream: no clip to send");
        return r;
    }
    const std::optional<QList<ClipEntry>> clips = ParseClipList(clipList(), p.myCall);
    if (!clips) {
        r.trace << QStringLiteral("Audio clip: the site's clip list is too short");
        return r;
    }
    const ClipDescription &d = p.announcement.description;
    const QString fileName = ClipFileName(p.now);
    const QString host = p.announcement.host;
    const QString songs = dir + QStringLiteral("audioPlayer05.xml");
    const QString playlist = dir + QStringLiteral("audioPlayer.xml");
    const QString page = dir + QStringLiteral("audioplayer.php");
    // Kept in memory because the same bytes go into 18.xml and into the player page.
    const QByteArray list = PlaylistXml(d, fileName, *clips, host);
    // The chain stops at the first failure, and each copy needs the file written just before it.
    // Nothing is uploaded until all six steps have succeeded, so a local failure leaves the site's
    // player files as they were.
    if (!WriteWholeFile(dir + QStringLiteral("05.xml"), SongListXml(d, fileName, *clips)) ||
        !CopyFileOver(dir + QStringLiteral("05.xml"), songs) ||
        !WriteWholeFile(dir + QStringLiteral("18.xml"), list) ||
        !CopyFileOver(dir + QStringLiteral("18.xml"), playlist) ||
        !WriteWholeFile(dir + QStringLiteral("18-1.xml"), PlayerPage(list, p.myCall, host)) ||
        !CopyFileOver(dir + QStringLiteral("18-1.xml"), page)) {
        r.trace << QStringLiteral("Audio clip: the player files could not be written");
        return r;
    }
    twice(songs, QString());
    twice(playlist, QString());
    // Remembers whether the page went through at the first try, as this sets the tries for the
    // files below: one each if it did, two each if the page needed its second try. If both tries
    // fail, that block is skipped.
    bool first = upload(page, QString());
    const bool pageSent = first || upload(page, QString());
    const QString named = dir + fileName;
    if (pageSent) {
        auto send = [&](const QString &path) {
            return first ? upload(path, QStringLiteral("audio"))
                         : twice(path, QStringLiteral("audio"));
        };
        // Without the clip itself the service would be told of a clip the
        // site does not hold.
        if (!CopyFileOver(clip, named)) {
            r.trace << QStringLiteral("Audio clip: no clip to send");
            return r;
        }
        send(named);
        // output1.swf is the fallback, and its existence is not checked before the upload.
        const QString swf = QFile::exists(dir + QStringLiteral("output.swf"))
                                ? dir + QStringLiteral("output.swf")
                                : dir + QStringLiteral("output1.swf");
        send(swf);
    }
    // Works on a copy because `p` is const; a file name or contact time already set by the caller
    // is replaced.
    ClipAnnouncement a = p.announcement;
    a.fileName = fileName;
    a.qsoTime = QsoTimeText(p.now);
    r.announcementUrl = ClipAnnouncementUrl(a);
    r.trace << QStringLiteral("Audio clip data: ") + r.announcementUrl;
    if (CopyFileOver(clip, named))
        upload(named, QStringLiteral("audio"));
    return r;
}

} // namespace velorin::stationweb
