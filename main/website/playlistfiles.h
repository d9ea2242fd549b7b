#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace velorin::website {

// A row of the clip table (MainPlaylist).
struct PlaylistRow
{
    QString dxCall, owner, description, link, audioUrl;
};

// One clip of the player's playlist and one song of its song list.
struct PlaylistEntry
{
    QString src, artist, title, description, link;
};
struct Song
{
    int id = 0;
    QString title, url;
};

// A value for an attribute between apostrophes or for element text: the
// ampersand, less-than, greater-than, apostrophe and quotation mark as entities.
QString XmlText(const QString &value);

// A clip still on the operator's disk (a local path: "C:\..." or "/...").
bool IsLocalClip(const QString &audioUrl);
// The file name of a local path, behind its last "\" or "/".
QString FileNamePart(const QString &path);

// The playlist document from "<root" to its end, on one line.
QString PlaylistDocument(const QList<PlaylistEntry> &entries, int delay);
// The song list document with its declaration.
QString SongListDocument(const QList<Song> &songs);
// audioplayer.php: the stream entry while the stream file is fresh, the
// buffering entry a little later, else the playlist, in which each
// "audioplayer.php" gets the server's time so the player never caches it
// (not in the intro playlist).
QString PlayerPageText(const QString &playlistDocument, const QString &streamArtist,
                       const QString &host, bool stampPlaylist = true);

// The three player files: audioPlayer.xml, audioPlayer05.xml and the page.
struct PlayerFiles
{
    QByteArray playlist, songList, page;
};
// The clips page's files from its table: clips not yet uploaded first (the
// newest row first), then the uploaded ones in table order. Nothing, with
// the operator's message in `error`, when a row has no DX call.
std::optional<PlayerFiles> ClipsPlayerFiles(const QList<PlaylistRow> &rows,
                                            const QString &accountCall, const QString &host,
                                            QString *error = nullptr);
// The files of an empty table: the service's intro clip.
PlayerFiles IntroPlayerFiles(const QString &accountCall, const QString &host);
// Writes audioPlayer.xml, audioPlayer05.xml and the page's work file
// 18-1.xml into the audio folder, each replaced whole.
bool WritePlayerFiles(const QString &audioFolder, const PlayerFiles &files,
                      QString *error = nullptr);

// The clips of a downloaded audioPlayer.xml, the intro left out; nothing
// for a document that does not parse or holds no playlist.
std::optional<QList<PlaylistRow>> ReadPlaylist(const QString &xml);

} // namespace velorin::website
