#include "main/mainwindow/stretchplayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "main/core/tracelog.h"
#include "platform/mediaplayback.h"

namespace velorin {

StretchPlayer::StretchPlayer(QObject *parent) : QObject(parent) {}

bool StretchPlayer::ready()
{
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
    m_player->setSource(QUrl::fromLocalFile(file));
    m_player->setPosition(start);
    m_player->play();
}

void StretchPlayer::stop()
{
    m_end = 0;
    if (m_player)
        m_player->stop();
}

} // namespace velorin
