/*
 * Plays a stretch of a sound file and reports when it ends. A call to play records the request,
 * has ready build the player on first use, and hands over to PlayFrom, which seeks at once or
 * leaves a waiting object to do so. From then on the player's signals drive the rest: the position
 * is compared with the end, and the media status covers the end of the file and unplayable media.
 */
#include "main/mainwindow/stretchplayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "main/core/tracelog.h"
#include "platform/mediaplayback.h"

namespace velorin {

void PlayFrom(QMediaPlayer &player, const QUrl &source, qint64 startMs)
{
    // The seek still waiting for an earlier start goes with it.
    delete player.findChild<QObject *>(QStringLiteral("pendingSeek"), Qt::FindDirectChildrenOnly);
    if (player.source() != source)
        player.setSource(source);
    if (startMs > 0 && player.isSeekable()) {
        player.setPosition(startMs);
    } else if (startMs > 0) {
        // The object is both the connection's context and a child of the player, so deleting
        // either drops the waiting seek; the name lets the next call find it.
        auto *pending = new QObject(&player);
        pending->setObjectName(QStringLiteral("pendingSeek"));
        QObject::connect(&player, &QMediaPlayer::seekableChanged, pending,
                         [&player, pending, startMs](bool seekable) {
                             if (!seekable)
                                 return;
                             player.setPosition(startMs);
                             // Deleted later, since its own connection is still running this code.
                             pending->deleteLater();
                         });
    }
    player.play();
}

StretchPlayer::StretchPlayer(QObject *parent) : QObject(parent) {}

bool StretchPlayer::ready()
{
    // The player doubles as the mark of success: after a failure it stays null, and the next play
    // checks again.
    if (m_player)
        return true;
    // Without its plug-ins the media back end would take the program down.
    if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty()) {
        DebugTrace(problem);
        return false;
    }
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (m_end > 0 && position >= m_end) {
            m_player->pause();
            // Clearing the end disarms the check, so later position reports do not announce the
            // same stretch again.
            m_end = 0;
            emit finished();
        }
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                    emit finished();
            });
    return true;
}

void StretchPlayer::play(const QString &file, qint64 start, qint64 end)
{
    m_file = file;
    m_start = start;
    m_end = end;
    if (!ready())
        return;
    PlayFrom(*m_player, QUrl::fromLocalFile(file), start);
}

void StretchPlayer::stop()
{
    m_end = 0;
    if (m_player)
        m_player->stop();
}

} // namespace velorin
