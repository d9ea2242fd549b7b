#pragma once

#include <QByteArray>
#include <optional>

namespace velorin::recorder {

// What the MP3 frames of a clip hold.
struct Mp3Info
{
    int sampleRate = 0;
    int channels = 0;
    quint32 sampleCount = 0;
    QByteArray frames; // the frames alone, ID3 tags left out
};

// Walks the MP3 frames (MPEG 1, 2 and 2.5, layer III); nothing when no
// frame is found.
std::optional<Mp3Info> ReadMp3(const QByteArray &mp3);

// A one-frame Flash movie that plays the clip: its MP3 frames as an event
// sound (DefineSound, StartSound). Empty when the input holds no MP3 frame.
QByteArray SwfFromMp3(const QByteArray &mp3);

} // namespace velorin::recorder
