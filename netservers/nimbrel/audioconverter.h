#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

namespace velorin::netservers {

// Converts a recorded clip (16-bit signed little-endian mono PCM at
// 22050 Hz, as the clip recorder writes it) to MP3 with LAME: mono,
// 32 kbit/s, 22050 Hz. Runs on a worker thread; progress and the end come
// back on the converter's thread.
class AudioConverter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSampleRate = 22050;
    static constexpr int kBitRate = 32;

    explicit AudioConverter(QObject *parent = nullptr);
    ~AudioConverter() override;

    // Starts converting; a conversion still running is stopped first. False
    // when the input cannot be read or the output folder is missing.
    bool start(const QString &inputPath, const QString &outputPath, const QString &artist);

signals:
    void progress(int percent);
    void failed(const QString &reason);

private:
    struct Job;
    std::shared_ptr<Job> m_job;
};

} // namespace velorin::netservers
