#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace velorin::website {

// The sound file types that libsndfile writes for the recorder.
enum class SoundFileKind { Au, Aiff, Flac, OggVorbis, Vox };

// One recording of 16-bit PCM frames written through libsndfile. The file
// replaces the old one only when finish() succeeds; a writer dropped before
// leaves the old file as it was.
class SoundFileWriter
{
public:
    SoundFileWriter();
    ~SoundFileWriter();
    SoundFileWriter(const SoundFileWriter &) = delete;
    SoundFileWriter &operator=(const SoundFileWriter &) = delete;

    // Empty text when the writer takes frames for `path`. Dialogic VOX
    // files are mono only.
    QString open(const QString &path, SoundFileKind kind, int channels, int rate);
    // Interleaved 16-bit little-endian frames of the opened channel count.
    bool write(const QByteArray &frames);
    // Completes the file and puts it in place; empty text when it did.
    QString finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace velorin::website
