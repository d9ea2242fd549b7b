#pragma once

#include "main/website/audiofilewriter.h"

namespace velorin::website {

// The writers of the recorder's file-types module.
std::unique_ptr<AudioFileWriter> MakeSndFileWriter(AudioFileKind kind);
std::unique_ptr<AudioFileWriter> MakeAvAudioWriter(AudioFileKind kind);

} // namespace velorin::website

// The module's entry: a writer for one `AudioFileKind`, owned by the caller.
extern "C" Q_DECL_EXPORT velorin::website::AudioFileWriter *velorinMakeAudioFileWriter(int kind);
