/*
 * Plays one sound at a time and reports how loud it is at the play position. A player and a
 * separate decoder are given the same source: the decoder fills a list of peak levels by time, and
 * each position the player reports is looked up in that list and sent on as a signal. The media
 * objects are made by the first play() and kept for later ones, so code that uses them first makes
 * sure they exist.
 */
#include "main/website/liveplayer.h"

#include "main/website/livesettings.h"
#include "main/website/recordermeter.h"
#include "platform/freshsource.h"
#include "platform/mediaplayback.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QMessageBox>
#include <algorithm>
#include <array>
#include <cmath>

namespace velorin::website {

void PlaybackLevels::add(const QAudioBuffer &block)
{
    const QAudioFormat format = block.format();
    const int channels = format.channelCount();
    const int bytesPerSample = format.bytesPerSample();
    // Everything below divides the data by these counts, so a block without a usable format or
    // without frames adds nothing to the list.
    if (!block.isValid() || channels < 1 || bytesPerSample < 1 || block.frameCount() < 1)
        return;
    std::array<float, 2> peak{};
    const auto *data = block.constData<char>();
    for (qsizetype frame = 0; frame < block.frameCount(); ++frame)
        for (int c = 0; c < std::min(channels, 2); ++c) {
            // Samples are interleaved. In 16-bit stereo, frame 10 of the second channel starts at
            // byte (10 * 2 + 1) * 2 = 42. Channels past the second are stepped over but not
            // measured.
            const char *sample = data + (frame * channels + c) * bytesPerSample;
            peak[size_t(c)] =
                std::max(peak[size_t(c)], std::abs(format.normalizedSampleValue(sample)));
        }
    if (channels == 1)
        peak[1] = peak[0];
    // Float samples can go beyond full scale, so the peak is capped at 1.0 first; a peak of 0.5 is
    // passed on as 16384.
    const auto percent = [](float p) { return LevelPercent(int(std::min(p, 1.0f) * 32768)); };
    const qint64 start = block.startTime();
    m_blocks.append({start, start + block.duration(), {percent(peak[0]), percent(peak[1])}});
}

std::optional<PlaybackLevels::Levels> PlaybackLevels::at(qint64 positionMs) const
{
    // The player counts in milliseconds, the blocks in microseconds.
    const qint64 us = positionMs * 1000;
    // Blocks come in playing order; the last one that starts by then.
    const auto after = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), us,
                                        [](qint64 t, const Block &b) { return t < b.startUs; });
    // With blocks 0-100000 and 100000-200000, position 150 finds the second block, while 250 lies
    // past its end and gives nothing. An empty list ends here too.
    if (after == m_blocks.cbegin() || us > std::prev(after)->endUs)
        return std::nullopt;
    return std::prev(after)->levels;
}

MediaLivePlayer::MediaLivePlayer(QObject *parent) : QObject(parent) {}

MediaLivePlayer::~MediaLivePlayer() = default;

bool MediaLivePlayer::start()
{
    // Nothing below m_player's creation can return early, so a set m_player means the output and
    // the decoder exist as well.
    if (m_player)
        return true;
    if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty()) {
        emit unavailable(problem);
        return false;
    }
    m_player = std::make_unique<QMediaPlayer>();
    m_output = std::make_unique<QAudioOutput>();
    m_player->setAudioOutput(m_output.get());
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    emit ended();
            });
    connect(m_player.get(), &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (const auto l = m_levels.at(position))
            emit levels(l->right, l->left);
    });
    m_decoder = std::make_unique<QAudioDecoder>();
    connect(m_decoder.get(), &QAudioDecoder::bufferReady, this,
            [this] { m_levels.add(m_decoder->read()); });
    return true;
}

void MediaLivePlayer::play(const QUrl &source)
{
    if (!start())
        return;
    // The old blocks go before the new source is decoded: at() searches by start time and needs
    // one sound's blocks in rising order.
    m_decoder->stop();
    m_levels.clear();
    m_decoder->setSource(source);
    m_decoder->start();
    // A recording saved again under the same name is read afresh.
    platform::SetSourceAfresh(*m_player, source);
    m_player->play();
}

void MediaLivePlayer::stop()
{
    if (!m_player)
        return;
    m_player->stop();
    m_decoder->stop();
}

void MediaLivePlayer::reportTo(vlLiveSettings &window)
{
    connect(this, &MediaLivePlayer::ended, &window, &vlLiveSettings::playbackEnded);
    connect(this, &MediaLivePlayer::levels, &window, &vlLiveSettings::playerLevels);
    connect(this, &MediaLivePlayer::unavailable, &window, [&window](const QString &why) {
        window.context().tell(why, QMessageBox::Information);
    });
}

} // namespace velorin::website
