#include "main/mainwindow/recorder/inputcards.h"

#include <gtest/gtest.h>

using namespace velorin::recorder;

// The clip recorder records the card and line the recorder page chose: a
// card's number counts cards, not the desktop's inputs.
TEST(InputCards, CardAndLineNameTheDesktopsInput)
{
    const QList<AudioInput> inputs = {
        {"alsa_input.pci-0000_00_1f.3.analog-stereo", "Built-in Audio Analog Stereo"},
        {"alsa_input.pci-0000_00_1f.3.analog-mono", "Built-in Audio Analog Mono"},
        {"alsa_input.usb-Burr-Brown_USB_Audio_CODEC-00.analog-stereo", "USB Audio CODEC"},
        {"bluez", "Headset"},
    };
    const struct
    {
        int card, line, input;
    } cases[] = {
        {0, 0, 0},  {0, 1, 1},   {1, 0, 2},  {2, 0, 3}, // the USB card is card 1, input 2
        {1, 1, -2}, {0, -1, -2}, {3, 0, -1}, {-1, 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InputOfCardLine(inputs, c.card, c.line), c.input) << c.card << " " << c.line;
    EXPECT_EQ(InputOfCardLine({}, 0, 0), -1);
}
