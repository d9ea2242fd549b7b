/*
 * Turns the plain int back into a kind, picks FFmpeg for Wma and Mp4 and libsndfile otherwise, and
 * gives the caller ownership.
 */
#include "main/website/audiowriters/audiowriters.h"

extern "C" Q_DECL_EXPORT velorin::website::AudioFileWriter *velorinMakeAudioFileWriter(int kind)
{
    using velorin::website::AudioFileKind;
    const auto k = static_cast<AudioFileKind>(kind);
    auto writer = k == AudioFileKind::Wma || k == AudioFileKind::Mp4
                      ? velorin::website::MakeAvAudioWriter(k)
                      : velorin::website::MakeSndFileWriter(k);
    return writer.release();
}
