#pragma once

#include <QString>

namespace velorin {

// The recorder's stored choices: the sound card and its input line, the
// recording level, the MP3 format of a clip, and the captions of the voice
// keyer's nine messages, kept as "A|B|...|I|". The settings table fills
// them at the start; the recorder pages of the live site settings change
// them.
class RecorderSettings
{
public:
    qint32 card() const { return SoundCardIdx; }
    void chooseCard(qint32 card) { SoundCardIdx = card; }

    qint32 line() const { return MixerIdx; }
    void chooseLine(qint32 line) { MixerIdx = line; }
    // A card with fewer lines than the stored one records from its last.
    void fitLineTo(int lineCount)
    {
        if (MixerIdx > lineCount - 1)
            MixerIdx = lineCount - 1;
    }

    qint32 level() const { return AudioRecordLevel; }
    void setLevel(qint32 level) { AudioRecordLevel = level; }

    qint32 format() const { return WaveFormatIdx; }
    void chooseFormat(qint32 format) { WaveFormatIdx = format; }

    const QString &keyerLabels() const { return VoiceKeyerLabels; }
    void setKeyerLabels(const QString &labels) { VoiceKeyerLabels = labels; }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct RecorderSettingFields;

    qint32 SoundCardIdx = 0;
    qint32 MixerIdx = 0;
    qint32 AudioRecordLevel = 0;
    qint32 WaveFormatIdx = 0;
    QString VoiceKeyerLabels;
};

} // namespace velorin
