#include "main/mainwindow/mainwindow.h"

#include "main/core/globals.h"
#include "main/core/storedmessages.h"
#include "main/core/tracelog.h"
#include "platform/freshsource.h"
#include "platform/mediaplayback.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace velorin {

QString MDIForm1::playerStateText() const
{
    if (m_mp31 && m_mp31->playbackState() == QMediaPlayer::PlayingState)
        return QStringLiteral("play");
    return m_recorderRecording ? QStringLiteral("record") : QStringLiteral("stop");
}

void MDIForm1::SendStoredMessage(qint32 message)
{
    sendStoredMessage(message, 0);
}

void MDIForm1::SendStoredMessageF1(qint16 shift)
{
    sendStoredMessage(1, shift);
}

void MDIForm1::sendStoredMessage(qint32 message, qint16 shift)
{
    const StoredMessageAction action =
        ChooseStoredMessageAction(m_g.Rig().sMode, m_g.DataPath, message);
    switch (action.kind) {
    case StoredMessageAction::Kind::SendCw:
        emit sendCwMacro(action.message, shift);
        break;
    case StoredMessageAction::Kind::PlayVoice:
        emit playVoiceMacro(action.message);
        break;
    case StoredMessageAction::Kind::OutOfRange:
        DebugTrace(
            QStringLiteral("SendStoredMessage: message number %1 out of range").arg(message));
        break;
    case StoredMessageAction::Kind::None:
        break;
    }
}

void MDIForm1::playVoiceMessage(qint32 message)
{
    const QString file = VoiceMessageFile(m_g.DataPath, message);
    if (!QFileInfo::exists(file))
        return;
    if (m_voiceOutput) {
        m_voiceOutput->voicePlay(file);
        m_voiceUnderway = true;
        return;
    }
    QMediaPlayer *player = mainPlayer();
    if (!player) {
        DebugTrace(platform::MediaPlaybackProblem());
        return;
    }
    // A clip played slowly last leaves its rate on the shared player; the
    // keyer's messages go out at their own speed.
    player->setPlaybackRate(1.0);
    // A message recorded again since it last played is read afresh.
    platform::SetSourceAfresh(*player, QUrl::fromLocalFile(file));
    player->play();
    // After the calls: a new source stops what played before.
    m_voiceUnderway = true;
}

void MDIForm1::tellVoicePlayback(bool playing)
{
    if (!playing)
        m_voiceUnderway = false;
    emit voicePlaybackChanged(playing);
}

QMediaPlayer *MDIForm1::mainPlayer()
{
    // Without its plug-ins the media back end would take the program down.
    if (!platform::MediaPlaybackProblem().isEmpty())
        return nullptr;
    if (!m_mp31) {
        m_mp31 = new QMediaPlayer(this);
        m_mp31->setObjectName(QStringLiteral("mp31"));
        m_audioOut = new QAudioOutput(this);
        m_mp31->setAudioOutput(m_audioOut);
        connect(m_mp31, &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState state) {
                    tellVoicePlayback(state == QMediaPlayer::PlayingState);
                });
        connect(m_mp31, &QMediaPlayer::errorOccurred, this, [this] { tellVoicePlayback(false); });
    }
    return m_mp31;
}

void MDIForm1::stopVoiceMessage()
{
    if (m_voiceOutput)
        m_voiceOutput->voiceStop();
    if (m_mp31)
        m_mp31->stop();
    // A stop always ends the message, whoever plays it.
    tellVoicePlayback(false);
}

} // namespace velorin
