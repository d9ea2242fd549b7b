#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <memory>
#include <optional>

class QAudioSink;

namespace tavrix {

// The samples of an in-memory wave file and their format.
struct WaveImage
{
    QAudioFormat format;
    QByteArray samples;
};

// Nothing when the bytes are not a PCM wave file (RIFF, "fmt ", "data").
std::optional<WaveImage> parseWaveImage(const QByteArray &image);

// Plays one wave image over and over, without blocking, until stopped or
// replaced; the sidetone's looped sound.
class WaveLoopPlayer : public QObject
{
    Q_OBJECT
public:
    explicit WaveLoopPlayer(QObject *parent = nullptr);
    ~WaveLoopPlayer() override;

    // False when the image is empty or not a wave file, or when no audio
    // output accepts its format.
    bool play(const QByteArray &image);
    void stop();

private:
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<class LoopingSource> m_source;
};

} // namespace tavrix
