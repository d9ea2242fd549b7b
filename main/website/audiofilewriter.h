#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace velorin::website {

// The recorder's file types beside WAV and MP3.
enum class AudioFileKind { Au, Aiff, Flac, OggVorbis, Vox, Wma, Mp4 };

// One recording of 16-bit PCM frames into a file of one type. The file
// replaces the old one only when finish() succeeds; a writer dropped
// before leaves the old file as it was.
class AudioFileWriter
{
public:
    virtual ~AudioFileWriter() = default;
    // Empty text when the writer takes frames for `path`. Dialogic VOX
    // files are mono only.
    virtual QString open(const QString &path, int channels, int rate) = 0;
    // Interleaved 16-bit little-endian frames of the opened channel count.
    virtual bool write(const QByteArray &frames) = 0;
    // Completes the file and puts it in place; empty text when it did.
    virtual QString finish() = 0;
};

// AU, AIFF, FLAC, Ogg Vorbis and VOX through libsndfile; WMA (in ASF) and
// AAC (in MP4) through FFmpeg's encoders. Both live in a module loaded on
// the first such recording (FFmpeg brings scores of libraries); without it
// the writer's open() says why.
std::unique_ptr<AudioFileWriter> MakeAudioFileWriter(AudioFileKind kind);

} // namespace velorin::website
