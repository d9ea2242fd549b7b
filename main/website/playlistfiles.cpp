/*
 * Builds the XML and PHP texts of the web player from rows of the clip table, and reads such a
 * playlist back into rows. ClipsPlayerFiles turns the rows into entries and songs,
 * PlaylistDocument and SongListDocument write these out, and PlayerPageText places the same
 * playlist inside a PHP page. IntroPlayerFiles gives the same three results from fixed text, and
 * WritePlayerFiles puts them on the disk. Values from the rows pass through XmlText on the way,
 * because the attributes stand between apostrophes.
 */
#include "main/website/playlistfiles.h"

#include "platform/privatefile.h"

#include <QDir>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace velorin::website {

namespace {

// Holds a PHP tag, so it must go into text that is already escaped; passed through XmlText its
// angle brackets would turn into entities and the server would print the tag instead of running
// it.
const QString kStamp = QStringLiteral("audioplayer.php?t=<?php echo microtime(); ?>");
const QString kIntroCredit = QStringLiteral("Recorded by the VelorinLive team");

// The leading blank lets calls be chained straight behind an element's name. A title of K'1A comes
// out as title='K&apos;1A', so the value cannot end its own attribute.
QString Attribute(const char *name, const QString &value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("='") + XmlText(value) +
           QLatin1Char('\'');
}

// An empty field still writes its attribute, so each element carries the same five in the same
// order.
QString FileElement(const PlaylistEntry &e)
{
    return QStringLiteral("<FILE") + Attribute("src", e.src) + Attribute("artist", e.artist) +
           Attribute("title", e.title) + Attribute("description", e.description) +
           Attribute("link", e.link) + QStringLiteral("/>");
}

// The stream and buffering documents of the page; the PHP inside stays as it is.
QString StreamDocument(const QString &delayAndSrc, const QString &title, const QString &artist,
                       const QString &host)
{
    // The first argument has to end inside an open artist attribute, because the text added here
    // starts with that attribute's value and closes it. The title goes in unescaped, so it must be
    // fixed text without markup, as it is at both calls.
    return delayAndSrc + XmlText(artist) + QStringLiteral("' title='") + title +
           QStringLiteral("' description='Click RIGHT ARROW to play' link='") + XmlText(host) +
           QStringLiteral("'></FILE></playlist></root>");
}

// The commit is reached only when the file opened and every byte was taken, so a short write ends
// in the error branch and is never committed.
bool WriteWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    velorin::platform::PrivateSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    if (error)
        *error = path + QStringLiteral(": ") + out.errorString();
    return false;
}

} // namespace

// The apostrophe has to come last: replaced first, the ampersand of its entity would be escaped
// again and the reader would see the entity's letters.
QString XmlText(const QString &value)
{
    // Qt's escape covers all but the apostrophe.
    return value.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;"));
}

bool IsLocalClip(const QString &audioUrl)
{
    // The colon must be followed by a backslash, so the colon and slash of an http address do not
    // count as a local path.
    return audioUrl.contains(QLatin1String(":\\")) || audioUrl.startsWith(QLatin1Char('/'));
}

QString FileNamePart(const QString &path)
{
    // Without a separator both searches give -1, and -1 + 1 = 0 keeps the whole text. In
    // C:\clips\a.mp3 the last backslash is at 8, so the name starts at 9: a.mp3.
    return path.mid(qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) +
                    1);
}

// Leaves out the XML declaration, since the result is also embedded in the middle of the PHP page.
// No entries give an empty playlist element, which ReadPlaylist reads as an empty list and not as
// a failure.
QString PlaylistDocument(const QList<PlaylistEntry> &entries, int delay)
{
    QString doc = QStringLiteral("<root><playerSettings autostart='no' continuousPlay='no' "
                                 "loop='no' shuffle='no' xmlFile='audioplayer.php' delay='") +
                  QString::number(delay) + QStringLiteral("' stop_play='false'/><playlist>");
    for (const PlaylistEntry &e : entries)
        doc += FileElement(e);
    return doc + QStringLiteral("</playlist></root>");
}

QString SongListDocument(const QList<Song> &songs)
{
    QString doc = QStringLiteral("<?xml version='1.0' encoding='utf-8' ?><songlist>");
    for (const Song &s : songs)
        doc += QStringLiteral("<song id='") + QString::number(s.id) + QStringLiteral("'><title>") +
               XmlText(s.title) + QStringLiteral("</title><songURL>") + XmlText(s.url) +
               QStringLiteral("</songURL></song>");
    return doc + QStringLiteral("</songlist>");
}

// The page decides at each request by the age of the stream file: up to 5 seconds gives the stream
// entry, 6 to 30 the buffering entry, and anything older, or no file at all, the playlist. A file
// aged 12 seconds therefore gives the buffering entry.
QString PlayerPageText(const QString &playlistDocument, const QString &streamArtist,
                       const QString &host, bool stampPlaylist)
{
    // Cuts off whatever stands before the root element, such as a declaration. When there is no
    // root element the search gives -1, and the 0 keeps the text whole.
    QString list =
        playlistDocument.mid(qMax<qsizetype>(0, playlistDocument.indexOf(QLatin1String("<root"))));
    if (stampPlaylist)
        list.replace(QStringLiteral("audioplayer.php"), kStamp);
    // StreamDocument closes the root element but does not open it, so both stream branches must
    // supply the opening tag themselves.
    return QStringLiteral("<?php $filename='audio/stream.mp3'; if (file_exists($filename)) { ") +
           QStringLiteral("$streamlastmodified=filectime($filename); $streamtime=(time() - "
                          "$streamlastmodified); ") +
           QStringLiteral("if ($streamtime > 30) { $usefull='Y'; }elseif ($streamtime > 5) { "
                          "$usefull='S';  ") +
           QStringLiteral("}else{ $usefull='N'; ") +
           QStringLiteral("} }else{ $usefull='Y'; } if ($usefull=='N') { ?> ") +
           QStringLiteral("<root>") +
           StreamDocument(QStringLiteral("<playerSettings autostart='yes' continuousPlay='yes' "
                                         "loop='no' shuffle='no' xmlFile='") +
                              kStamp +
                              QStringLiteral("' delay='2' stop_play='false'></playerSettings>"
                                             "<playlist><FILE src='audio/stream.mp3?t=<?php echo "
                                             "microtime(); ?>' artist='"),
                          QStringLiteral("Audio Stream (Delayed)"), streamArtist, host) +
           QStringLiteral("<?php }elseif ($usefull=='S') { ?> ") +
           StreamDocument(
               QStringLiteral("<root><playerSettings autostart='yes' continuousPlay='yes' "
                              "loop='no' shuffle='no' ") +
                   QStringLiteral("xmlFile='") + kStamp + QStringLiteral("' delay='1' ") +
                   QStringLiteral("stop_play='false'></playerSettings><playlist>") +
                   QStringLiteral("<FILE src='./audio/buffer.mp3?t=<?php echo "
                                  "microtime(); ?>' artist='"),
               QStringLiteral("Audio Stream (Buffering)"), streamArtist, host) +
           QStringLiteral("<?php }else{ ?>") + list + QStringLiteral(" <?php } ?>");
}

std::optional<PlayerFiles> ClipsPlayerFiles(const QList<PlaylistRow> &rows,
                                            const QString &accountCall, const QString &host,
                                            QString *error)
{
    // All rows are checked before anything is built, so one row without a call gives no files at
    // all rather than a partial set.
    for (const PlaylistRow &r : rows)
        if (r.dxCall.isEmpty()) {
            if (error)
                *error = QStringLiteral("DX Call must be entered.");
            return std::nullopt;
        }
    QList<PlaylistEntry> entries;
    QList<Song> songs;
    // Signed on purpose of the downward walk below: it ends when i reaches -1, and with no rows it
    // starts there.
    const qsizetype n = rows.size();
    // Clips still on the disk, newest row first; a song's id is its place in the walk.
    for (qsizetype i = n - 1; i >= 0; --i) {
        const PlaylistRow &r = rows.at(i);
        if (!IsLocalClip(r.audioUrl))
            continue;
        // The player is given the clip's place in the audio folder, not its path on the operator's
        // disk: C:\clips\a.mp3 becomes audio/a.mp3.
        const QString src = QStringLiteral("audio/") + FileNamePart(r.audioUrl);
        entries << PlaylistEntry{src, r.owner, r.dxCall, r.description, r.link};
        songs << Song{int(n - 1 - i), r.description, src};
    }
    // The second walk takes the rows the first one skipped and keeps their address. Rows A
    // (local), B (uploaded), C (local) end up in the order C, A, B.
    for (qsizetype i = 0; i < n; ++i) {
        const PlaylistRow &r = rows.at(i);
        if (IsLocalClip(r.audioUrl))
            continue;
        entries << PlaylistEntry{r.audioUrl, r.owner, r.dxCall, r.description, r.link};
        songs << Song{int(i), r.description, r.audioUrl};
    }
    const QString playlist = PlaylistDocument(entries, 2);
    PlayerFiles files;
    // Only the file gets the declaration; the page below is built from the bare document.
    files.playlist =
        (QStringLiteral("<?xml version='1.0' encoding='utf-8' ?>\r\n") + playlist).toUtf8();
    files.songList = SongListDocument(songs).toUtf8();
    files.page = PlayerPageText(playlist, accountCall.toUpper(), host).toUtf8();
    return files;
}

// The title written here is the one ReadPlaylist recognises and leaves out, so a change to it has
// to be made in both places.
PlayerFiles IntroPlayerFiles(const QString &accountCall, const QString &host)
{
    const QString playlist =
        QStringLiteral("<root><playerSettings autostart='no' continuousPlay='no' loop='no' "
                       "shuffle='no' xmlFile='audioplayer.php' delay='10' "
                       "stop_play='false'></playerSettings>") +
        QStringLiteral("<playlist><FILE src='audio/vllive.mp3' artist='") + XmlText(kIntroCredit) +
        QStringLiteral("' title='VelorinLive Intro' description='This intro will be replaced by "
                       "your first clip.' link='") +
        XmlText(host) + QStringLiteral("'></FILE>") + QStringLiteral("</playlist></root>");
    PlayerFiles files;
    files.playlist = playlist.toUtf8();
    files.songList = QByteArrayLiteral("<?xml version='1.0' encoding='utf-8' ?><songlist><song "
                                       "id='0'><title>Welcome to VelorinLive!</title>"
                                       "<songURL>audio/vllive.mp3</songURL></song></songlist>");
    // The intro list is served as it is, without the time stamp.
    files.page = PlayerPageText(playlist, accountCall.toUpper(), host, false).toUtf8();
    return files;
}

// The first failure ends the run and `error` names that file. Files before it have been replaced
// by then, while those after it are untouched.
bool WritePlayerFiles(const QString &audioFolder, const PlayerFiles &files, QString *error)
{
    const QDir dir(audioFolder);
    return WriteWhole(dir.filePath(QStringLiteral("audioPlayer.xml")), files.playlist, error) &&
           WriteWhole(dir.filePath(QStringLiteral("18-1.xml")), files.page, error) &&
           WriteWhole(dir.filePath(QStringLiteral("audioPlayer05.xml")), files.songList, error);
}

// An empty list means a readable playlist with no clips of the operator's own, while no value
// means the text could not be used; callers must keep the two apart.
std::optional<QList<PlaylistRow>> ReadPlaylist(const QString &xml)
{
    QList<PlaylistRow> rows;
    QXmlStreamReader r(xml);
    bool playlist = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Stays true once a playlist element has been seen, so the check after the loop holds for
        // the whole document.
        playlist = playlist || r.name() == QLatin1String("playlist");
        if (r.name() != QLatin1String("FILE"))
            continue;
        const QXmlStreamAttributes a = r.attributes();
        PlaylistRow row;
        row.dxCall = a.value(QLatin1String("title")).toString();
        if (row.dxCall.compare(QLatin1String("velorinlive intro"), Qt::CaseInsensitive) == 0)
            continue;
        row.owner = a.value(QLatin1String("artist")).toString();
        row.description = a.value(QLatin1String("description")).toString();
        // A missing or empty description becomes a single blank, so the rows returned never hold
        // an empty one.
        if (row.description.isEmpty())
            row.description = QStringLiteral(" ");
        row.link = a.value(QLatin1String("link")).toString();
        row.audioUrl = a.value(QLatin1String("src")).toString();
        rows << row;
    }
    // A page that is no playlist (an error page) lists no clips either.
    if (r.hasError() || !playlist)
        return std::nullopt;
    return rows;
}

} // namespace velorin::website
