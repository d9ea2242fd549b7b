#pragma once

#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <memory>
#include <optional>

namespace tavrix {

// The samples of an in-memory wave file and their format.
struct WaveImage
{
    QAudioFormat format;
    QByteArray samples;
};

// Nothing when the bytes are not a PCM wave file (RIFF, "fmt ", "data").
std::optional<WaveImage> parseWaveImage(const QByteArray &image);

// The default output when it takes the format and playback works on this
// desktop; null otherwise.
std::unique_ptr<QAudioSink> openWaveSink(const QAudioFormat &format);

// A source made from a wave image's samples, read by the default output.
template <class Source> class WaveOutput
{
public:
    ~WaveOutput() { stop(); }

    // False, holding nothing, when the image is no wave file, no output takes
    // its format or the output did not start. make(wave) gives the source.
    template <class Make> bool start(const QByteArray &image, QIODevice::OpenMode mode, Make make)
    {
        stop();
        const auto wave = parseWaveImage(image);
        if (!wave)
            return false;
        m_sink = openWaveSink(wave->format);
        if (!m_sink)
            return false;
        m_source = make(*wave);
        m_source->open(mode);
        m_sink->start(m_source.get());
        if (m_sink->error() == QAudio::NoError)
            return true;
        stop();
        return false;
    }

    void stop()
    {
        if (m_sink)
            m_sink->stop();
        m_sink.reset();
        m_source.reset();
    }

    bool isPlaying() const { return bool(m_sink); }
    Source *source() const { return m_source.get(); }

private:
    std::unique_ptr<Source> m_source;
    std::unique_ptr<QAudioSink> m_sink;
};

class LoopingSource;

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
    WaveOutput<LoopingSource> m_output;
};

} // namespace tavrix
