#pragma once

#include "main/website/livesettingscontext.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

class QAudioBuffer;
class QAudioDecoder;
class QAudioOutput;
class QMediaPlayer;

namespace velorin::website {

class vlLiveSettings;

// The peak of each channel over each decoded block of a sound, in percent
// of full scale: what the level bars show while that block plays. A mono
// sound gives both channels the same level.
class PlaybackLevels
{
public:
    struct Levels
    {
        int left = 0, right = 0;
    };

    void clear() { m_blocks.clear(); }
    void add(const QAudioBuffer &block);
    // The levels of the block playing at `positionMs`; none while that
    // part is not decoded yet.
    std::optional<Levels> at(qint64 positionMs) const;

private:
    struct Block
    {
        qint64 startUs = 0, endUs = 0;
        Levels levels;
    };
    QList<Block> m_blocks;
};

// The Live Settings window's player: a local file or a clip streamed from
// the site, through the desktop's media back end, which comes when
// something plays and only where it can start. The same source is decoded
// beside the playback, so the levels of what plays are known at each
// position the player reports.
class MediaLivePlayer final : public QObject, public LivePlayer
{
    Q_OBJECT
public:
    explicit MediaLivePlayer(QObject *parent = nullptr);
    ~MediaLivePlayer() override;

    void play(const QUrl &source) override;
    void stop() override;
    // Its end, levels and why it cannot play go to the window.
    void reportTo(vlLiveSettings &window);

signals:
    void ended();
    // The levels at the play position: `a` of the right channel, `b` of the
    // left, in percent.
    void levels(int a, int b);
    // Nothing can play on this desktop, and why.
    void unavailable(const QString &why);

private:
    bool start();

    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioDecoder> m_decoder;
    PlaybackLevels m_levels;
};

} // namespace velorin::website
