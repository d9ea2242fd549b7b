#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

namespace velorin::platform {

// What goes into the MP3 encoder (16-bit signed little-endian PCM) and what
// comes out. A mono input for a stereo output is heard on both channels.
struct Mp3Format
{
    int inRate = 22050;
    int inChannels = 1;
    int outRate = 22050;
    int outChannels = 1;
    int bitRate = 32; // kbit/s
};

// The clip recorder's raw file to the web server's clip: mono, 32 kbit/s,
// 22050 Hz.
constexpr Mp3Format kClipMp3{};

// LAME, fed block by block. The file is replaced only by finish(); a
// encoder dropped before that leaves the old file as it was.
class Mp3Encoder
{
public:
    Mp3Encoder();
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder &) = delete;
    Mp3Encoder &operator=(const Mp3Encoder &) = delete;

    // Empty text when the encoder is ready to take blocks for `outputPath`;
    // the artist and album go into the file's tag.
    QString open(const QString &outputPath, const Mp3Format &format,
                 const QString &artist = QString(), const QString &album = QString());
    bool isOpen() const;
    // PCM as the format's input says; false when encoding or writing failed.
    bool write(const QByteArray &pcm);
    // Flushes and replaces the file; empty text when it did.
    QString finish();
    // Drops what was written; the old file stays.
    void cancel();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Converts a whole raw PCM file to MP3 on a worker thread; progress and the
// end come back on the converter's thread.
class AudioConverter : public QObject
{
    Q_OBJECT
public:
    explicit AudioConverter(QObject *parent = nullptr);
    ~AudioConverter() override;

    // Starts converting; a conversion still running is stopped first. False
    // when the input cannot be read or the output folder is missing.
    bool start(const QString &inputPath, const QString &outputPath, const QString &artist,
               const Mp3Format &format = kClipMp3);

signals:
    void progress(int percent);
    void failed(const QString &reason);

private:
    struct Job;
    std::shared_ptr<Job> m_job;
};

} // namespace velorin::platform
