#pragma once

#include <QList>
#include <QString>

namespace velorin::recorder {

// One of the desktop's audio inputs: its name on the sound server (a
// PulseAudio/PipeWire source such as "alsa_input.pci-0000_00_1f.3.analog-stereo")
// and its description.
struct AudioInput
{
    QString id;
    QString description;
};

// A sound card and its lines: the inputs (indexes into the input list) whose
// source names differ only after their last dot; any other input is a card
// of one line. Cards in the order of their first input.
struct InputCard
{
    QString name; // the description of its first input
    QList<int> inputs;
};
QList<InputCard> GroupInputCards(const QList<AudioInput> &inputs);

// The input of line `line` of card `card` (the settings SoundCardIdx and
// MixerIdx); -1 when there is no such card, -2 when the card has no such line.
int InputOfCardLine(const QList<AudioInput> &inputs, int card, int line);

// The desktop's audio inputs now.
QList<AudioInput> DesktopAudioInputs();

} // namespace velorin::recorder
